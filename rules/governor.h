#pragma once
// The outcome and overlay interface of the running game screen, reached
// through GameGlobals::governor (null outside a mission). A mission is
// decided once: after either complete or fail, both refuse.
#include "base/types.h"

class App;

class Governor {
public:
  App* owner = nullptr;
  u8 completed = 0;   // read directly by moving vehicles
  u8 failed = 0;

  // The mission is won; how is 2 for the last mission (on to the end
  // scene), else 1. False when the mission was already decided.
  virtual bool complete(i32 how);
  // The mission is lost. False when it was already decided.
  virtual bool fail();
  virtual void pause() {}
  virtual void drawPauseMenu() {}
  virtual void drawOverlay() {}
  virtual bool isPaused() = 0;
  virtual void showMessage(const char* text, f32 seconds) = 0;

protected:
  // The shared guard of complete and fail: false when decided already.
  bool decided() const { return completed || failed; }
};
