#pragma once
// Drives the whole program on the scripted platform: a real GL context on an
// offscreen surface, a clock that moves only when told, injected input.
//
//   Harness h;              // window, engine, first frame (the logo screen)
//   h.ticks(30);            // one second of game time
//   h.click(450, 300);      // window pixels, y down
//   h.tap(0.0f, -0.5f);     // the same in 2-D drawing units
//   h.screenshot("logo");   // $QD_TEST_OUTPUT/logo.png
//
// Game state is read straight from GameGlobals, gApp, gInput and friends.
// One Harness at a time; a test program may make several in turn.
#include "base/types.h"
#include "platform/platform.h"

#include <string>
#include <vector>

// Every global block of the game back at its start, as a fresh process has
// them. Harness does it first; picture tests that start the program window
// themselves call it before.
void resetGlobalBlocks();

struct HarnessOptions {
  i32 width = 900;  // client size of the window
  i32 height = 600;
  WindowFailure failAt = WindowFailure::None;  // make window creation fail
  bool firstPass = true;  // run the first pass (clock start, logo screen)
};

class Harness {
public:
  explicit Harness(const HarnessOptions& options = HarnessOptions());
  ~Harness();
  Harness(const Harness&) = delete;
  Harness& operator=(const Harness&) = delete;

  bool started() const { return started_; }  // the window and engine are up
  bool running() const { return running_; }  // no quit message taken yet

  // One message-loop pass at the present fake time.
  bool pass();
  // Moves the clock by ms, then one pass.
  bool advanceMs(u32 ms);
  // Runs until n more ticks ran (the clock moves one tick length per pass,
  // or up to ticksPerPass lengths). Returns the ticks that ran; fewer only
  // while paused or after quitting.
  u32 ticks(u32 n);
  // Ticks run per drawn frame by ticks() (1 to the loop's catch-up limit):
  // long software-rendered runs draw fewer frames.
  void setTicksPerPass(u32 n);
  // Runs until n more frames were drawn (swapped). Returns the frames drawn.
  u32 frames(u32 n);

  // Input. Each call queues the event and lets the game take it (one event
  // per pass, the clock standing still), so no tick runs inside it.
  void keyDown(u32 virtualKey);
  void keyUp(u32 virtualKey);
  void mouseMove(i32 x, i32 y);                 // window pixels, y down
  void mouseMoveBy(i32 dx, i32 dy);             // relative (as while captured)
  void leftDown();
  void leftUp();
  void rightDown();
  void rightUp();
  void click(i32 x, i32 y);                     // move there, press, release
  // A click at a point of the 2-D drawing space (the units of popTap and
  // drawText: the shorter side spans -1..1, y up).
  void tap(f32 x, f32 y);
  // The window pixel (y down) of a point of the 2-D drawing space.
  static void toWindow(f32 x, f32 y, i32* windowX, i32* windowY);
  void wheel(i32 notches);                      // 120 per notch
  void resize(i32 width, i32 height);
  void send(const PlatformEvent& e);            // any event
  void close();                                 // the user closes the window

  // The last drawn frame, RGBA, top row first.
  std::vector<u8> readPixels() const;
  // Writes the last drawn frame to $QD_TEST_OUTPUT/<name>.png; returns the
  // path, empty on failure.
  std::string screenshot(const char* name) const;

  i32 width() const { return width_; }
  i32 height() const { return height_; }

private:
  void drain();
  bool started_ = false;
  bool running_ = false;
  i32 width_, height_;
  i32 pointerX_ = 0, pointerY_ = 0;
  bool leftHeld_ = false;
  u32 ticksPerPass_ = 1;
};
