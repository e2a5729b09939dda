#pragma once
// The platform layer's state as the rest of the game sees it: the window
// procedure and the loop (minimised, creation, resizes, the client centre,
// the counter's rate), the input model (the pointer), the game screen (the
// capture request) and the renderer (whether a render target can be built).
// Pure data: no SDL or GL here. The GL entry points themselves are in
// engine/gfx/gl_entry_points.h.
#include "base/types.h"

struct Platform {
  static inline u8 active = 1;    // 0 while minimised: the loop waits for events
  static inline u8 creating = 1;  // while set a resize is only recorded
  static inline u8 pendingResize = 0;
  static inline i32 pendingWidth = 0;
  static inline i32 pendingHeight = 0;
  static inline i32 pointerX = 0;  // last pointer position, client pixels, y down
  static inline i32 pointerY = 0;
  static inline i32 centreX = 0;  // half the client size, set by every applied resize
  static inline i32 centreY = 0;
  static inline u8 mouseCaptured = 0;          // a mission runs unpaused
  static inline u8 renderTargetSupported = 1;  // cleared when an entry point is missing
  static inline u64 timerFrequency = 0;

  // Every field back to the value above.
  static void resetToStart();
};
