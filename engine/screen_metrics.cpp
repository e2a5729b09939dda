/*
 * Derives the 2-D metrics from a client size, storing all of them in GameGlobals before the input
 * model is told to lay itself out again.
 */
#include "engine/screen_metrics.h"

#include "engine/globals.h"
#include "engine/input.h"

void setScreenSize(i32 width, i32 height) {
  GameGlobals::screenWidth = static_cast<u16>(width);
  GameGlobals::screenHeight = static_cast<u16>(height);
  bool portrait = GameGlobals::portrait != 0;
  if (portrait) {
    GameGlobals::orthoHalfWidth = 1.0f;
    GameGlobals::orthoHalfHeight = static_cast<f32>(height) / static_cast<f32>(width);
  } else {
    // 900 x 600 gives half extents 1.5 and 1.
    GameGlobals::orthoHalfWidth = static_cast<f32>(width) / static_cast<f32>(height);
    GameGlobals::orthoHalfHeight = 1.0f;
  }
  f64 inset = width / 7.5;
  // Width 600 gives 80; from 750 up it stays 100.
  GameGlobals::stickInset = static_cast<u16>(inset < 100.0 ? inset : 100.0);
  i32 stickHeight;
  if (portrait) {
    stickHeight = static_cast<i32>(height * 0.25);
    // This floor wins above height 512: 800 gives 272, not 200.
    if (stickHeight < height / 2 - 128) stickHeight = height / 2 - 128;
  } else {
    stickHeight = static_cast<i32>(height / 3.0);
  }
  GameGlobals::stickHeight = static_cast<u16>(stickHeight);
  if (gInput) gInput->relayout();
}
