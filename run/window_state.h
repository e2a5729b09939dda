#pragma once
// The window's state as the program shell keeps it: minimised or not, a
// resize held back while the window is built, the client centre (where a
// captured pointer is held) and the counter's rate.
#include "base/types.h"

struct WindowState {
  static inline u8 active = 1;    // 0 while minimised: the loop waits for events
  static inline u8 creating = 1;  // while set a resize is only recorded
  static inline u8 pendingResize = 0;
  static inline i32 pendingWidth = 0;
  static inline i32 pendingHeight = 0;
  static inline i32 centreX = 0;  // half the client size, set by every applied resize
  static inline i32 centreY = 0;
  static inline u64 timerFrequency = 0;

  static void resetToStart() {
    active = 1;
    creating = 1;
    pendingResize = 0;
    pendingWidth = 0;
    pendingHeight = 0;
    centreX = 0;
    centreY = 0;
    timerFrequency = 0;
  }
};
