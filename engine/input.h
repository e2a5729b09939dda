#pragma once
// The touch-screen input model fed from mouse and keyboard: two screen
// halves that are tapped, two on-screen sticks and four stick values.
// Positions are window pixels with y up from the bottom edge.
//
// The window procedure reports keys through onKey, left presses and
// releases through onPointerDown/Up (and the left-button byte of keys),
// adds motion to mouseDelta and wheel steps (120 per notch) to wheel.
// Every press is seen by exactly one tick, also when it was released before
// that tick came:
//  - a button press is latched in buttonPressed until the next tick takes it,
//    so the click still fires: onPointerDown latches the left button,
//    onKey(1, 1) the right one (onKey(1, 0) the left);
//  - pointerDown, which the mission book and the HUD watch, stays set until a
//    tick has seen the press; a release that came earlier takes effect at the
//    following tick (pressUnseen, releaseDeferred);
//  - the Escape byte is set by its press and cleared only by its reader, not
//    by the key's release.
#include "base/math.h"
#include "base/types.h"

class InputState {
 public:
  // Indices of keys[].
  static constexpr int kShift = 0, kW = 1, kS = 2, kD = 3, kA = 4;
  static constexpr int kRightButton = 5, kLeftButton = 6, kEscape = 7;

  f32 stickReturn;     // glide of the sticks home: 0 while a half is held, up to 1.0
  i16 stickFrom[4];    // left x, y, right x, y when the glide started
  u8 leftHeld;         // a press on that half is older than 8 ticks
  u8 rightHeld;
  f32 mouseDelta[2];   // pixels since the last tick, x right, y up
  u8 keys[8];
  u8 taps[2];          // taps of the last tick, left and right half
  Vec3 tilt[3];        // raw, slow filter, fast filter (no sensor here: stays 0)
  f32 sticks[4];       // turn, forward, sideways, climb
  u32 ticks;           // the input's own counter
  u32 lastRelease[2];
  u32 lastPress[2];
  i16 stickCentre[4];  // current centres of the left and right stick
  struct {
    i16 x[4];
    i16 y[4];
  } tapRing;           // latest presses; holds at most three
  u8 pendingTaps[2];   // counted since the last tick
  u8 tapRingWrite;
  u8 tapRingRead;      // empty when equal to tapRingWrite
  u8 tapLatch[2];
  u8 pointerDown;
  i16 pointer[2];
  i16 pressPosition[2];
  i16 releasePosition[2];
  i32 wheel;           // readers take out what they use
  u8 buttonPressed[2]; // right, left button pressed since the last tick
  u8 pressUnseen;      // the left press of pointerDown came after the last tick
  u8 releaseDeferred;  // its release came too, before a tick saw the press

  InputState();
  void relayout();  // after a resize and when the game screen starts
  void tick();      // once per game tick, before the actors act
  void updateSticks();
};

extern InputState* gInput;

// These act on gInput and do nothing while it does not exist.
void onPointerDown(i16 x, i16 windowY);
void onPointerUp(i16 x, i16 windowY);
void onPointerDrag();  // reads Platform::pointerX/Y
void onKey(u8 down, u32 key);
// The oldest recorded press in 2-D drawing units; false when none is left.
bool popTap(f32* x, f32* y);
void tiltDelta(Vec3* out);
