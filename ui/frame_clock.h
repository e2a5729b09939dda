#pragma once
// The frame clock: what the frame step reads and writes between calls. It is
// App's base, so the App keeps these names; the game screen pauses through
// it and the fast-forward easing changes timeScale.
#include "base/types.h"

struct FrameClock {
  u8 paused = 0;            // no ticks run, only drawing
  u8 forceStep = 0;         // run another tick at once, whatever the clock says
  u32 lastStepMs = 0;       // time of the last tick
  f32 timeScale = 1.0f;     // a tick lasts (int)(kTickMs / timeScale) ms
  u32 tickAtLastDraw = 0;   // GameGlobals::tick at the last drawn frame
};
