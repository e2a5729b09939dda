#pragma once
// What the menus keep beyond one screen: the cheat code's tap ring, the
// mission book's visible text and the guide models' rotor angle. The game
// never puts it back (the tap ring is kept for the whole run); tests do.
#include "base/types.h"

struct MenuState {
  // The latest sixteen taps recordOptionTap stored, and the slot of the next.
  static inline u8 tapRing[16] = {};
  static inline u8 tapWrite = 0;
  // The book's visible rows as lines separated by newlines; only the book
  // writes and reads it.
  static inline char bookText[256] = {};
  // Degrees; turns the rotors of every guide model, once per drawn frame.
  static inline f32 guideRotorAngle = 0;

  // Every field back to the value above.
  static void resetToStart();
};
