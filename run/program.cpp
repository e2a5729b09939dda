// The message loop: one event, then one pass of the frame step, and the
// sleep until the next tick is due.
#include "run/program.h"

#include <GL/gl.h>

#include "engine/gfx/gl_entry_points.h"
#include "engine/gfx/renderer.h"
#include "engine/platform_state.h"
#include "platform/platform.h"
#include "run/framestep.h"
#include "run/shell_state.h"
#include "ui/app.h"
#include "ui/screens.h"

void resetProgramState() {
  ShellState::resetToStart();
  Platform::resetToStart();
  GlEntryPoints::resetToStart();
}

int programMain() {
  // Without a display the program has nothing to run on: a failure, unlike
  // the window errors, which were shown and then end the program quietly.
  if (!createGLWindow()) return platformWindowFailure() == WindowFailure::NoDisplay ? 1 : 0;
  while (messageLoopPass()) {
  }
  stopEngine();
  destroyGLWindow();
  return programExitCode();
}

i32 programExitCode() { return ShellState::quitCode; }

bool appFrame() {
  u64 perMs = Platform::timerFrequency / 1000;
  u32 now = static_cast<u32>(platformCounter() / perMs);
  if (!ShellState::firstFrameDone) {
    gApp->lastStepMs = now;
    gRenderer->fadeAlpha = 0;
    switchScreen(ScreenId::Logo, gApp, 0);
    ShellState::firstFrameDone = true;
  }
  return frameStep(now);
}

bool messageLoopPass() {
  syncMouseCapture();
  PlatformEvent e;
  if (platformPollEvent(&e)) {
    windowProc(e);
  } else if (ShellState::quitPosted) {
    // The quit message comes after everything queued before it.
    ShellState::quitTaken = true;
  }
  // Not once the window was closed: the quit comes next, and nothing might
  // ever wake a minimised window.
  if (!Platform::active && !ShellState::quitPosted) platformWaitEvent();

  platformMakeCurrent();
  glEnable(GL_TEXTURE_2D);
  bool drawn = appFrame();
  glDisable(GL_TEXTURE_2D);
  if (drawn) platformSwapBuffers();
  if (ShellState::quitTaken) return false;

  // Sleep until the next tick is due instead of spinning: after a pass that
  // drew nothing, and while paused (which draws every pass).
  if (!drawn || gApp->paused) {
    u64 perMs = Platform::timerFrequency / 1000;
    u64 nowCounter = platformCounter();
    u32 nowMs = static_cast<u32>(nowCounter / perMs);
    i32 untilDue = static_cast<i32>(gApp->lastStepMs + static_cast<u32>(currentTickMs()) - nowMs);
    if (untilDue > 0) platformWaitUntil(nowCounter + static_cast<u64>(untilDue) * perMs);
  }
  return true;
}
