// The window with its GL context: creation, the fatal-error path, tear-down
// and resizes, which wait while the window is being built.
#include "base/types.h"
#include "engine/gfx/viewport.h"
#include "engine/globals.h"
#include "engine/platform_state.h"
#include "engine/screen_metrics.h"
#include "platform/platform.h"
#include "run/program.h"

namespace {

constexpr i32 kWindowWidth = 900;
constexpr i32 kWindowHeight = 600;

const char* windowFailureText(WindowFailure f) {
  switch (f) {
    case WindowFailure::RegisterClass: return "Failed To Register The Window Class";
    case WindowFailure::CreateWindow: return "Window Creation Error";
    case WindowFailure::DeviceContext: return "Can't Create A GL Device Context";
    case WindowFailure::ChoosePixelFormat: return "Can't Find A Suitable PixelFormat";
    case WindowFailure::SetPixelFormat: return "Can't Set The PixelFormat";
    case WindowFailure::CreateContext: return "Can't Create A GL Rendering Context";
    case WindowFailure::MakeCurrent: return "Can't Activate The GL Rendering Context";
    case WindowFailure::NoDisplay:
    case WindowFailure::None: break;
  }
  return "Window Creation Error";
}

}  // namespace

bool fatalError(const char* text) {
  destroyGLWindow();
  platformMessageBox(text, "Error");
  return false;
}

bool createGLWindow() {
  if (!platformCreateWindow("Quorvel Dantz", kWindowWidth, kWindowHeight)) {
    WindowFailure f = platformWindowFailure();
    // The platform said what is missing; a message box needs that display.
    if (f == WindowFailure::NoDisplay) return false;
    if (f == WindowFailure::RegisterClass) {
      // Nothing was built, so nothing to tear down.
      platformMessageBox(windowFailureText(f), "Error");
      return false;
    }
    return fatalError(windowFailureText(f));
  }
  // The size the window system reports while the window is built; SDL sends
  // none of its own during creation, so report it here. It is recorded and
  // applied once creation has ended.
  i32 w = 0, h = 0;
  platformGetClientSize(&w, &h);
  onResize(w, h);
  startEngine();
  setStartGLState();
  applyPendingResize();
  return true;
}

void destroyGLWindow() {
  if (!platformReleaseContext()) platformMessageBox("Release Of DC And RC Failed", "Error");
  platformDestroyWindow();
}

void applyPendingResize() {
  Platform::creating = 0;
  if (Platform::pendingResize) {
    Platform::pendingResize = 0;
    onResize(Platform::pendingWidth, Platform::pendingHeight);
  }
}

void onResize(i32 width, i32 height) {
  if (Platform::creating) {
    Platform::pendingResize = 1;
    Platform::pendingWidth = width;
    Platform::pendingHeight = height;
    return;
  }
  // A minimised window reports 0 x 0; a width of 0 would make the metrics
  // infinite and the input's pixel conversions divide by zero. Keep the last
  // good size instead.
  if (width <= 0) return;
  if (height <= 0) height = 1;
  Platform::centreX = width / 2;
  Platform::centreY = height / 2;
  setViewport(width, height);
  GameGlobals::portrait = width < height ? 1 : 0;
  setScreenSize(width, height);
}
