#include "engine/run/program.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include "engine/globals.h"
#include "engine/gfx/renderer.h"
#include "engine/gfx/text.h"
#include "engine/gfx/texture.h"
#include "engine/input.h"
#include "engine/platform_state.h"
#include "engine/pool.h"
#include "engine/run/framestep.h"
#include "engine/run/hooks.h"
#include "engine/run/weblink.h"
#include "engine/sound/sound.h"
#include "menus/app.h"
#include "menus/menu_screens.h"
#include "menus/screens.h"
#include "menus/story_menu.h"
#include "platform/platform.h"
#include "platform/platform_audio.h"

namespace {

constexpr i32 kWindowWidth = 900;
constexpr i32 kWindowHeight = 600;

struct Shell {
  bool firstFrameDone = false;
  bool quitPosted = false;   // Close was seen: the quit message is queued
  i32 quitCode = 0;
  bool quitTaken = false;    // the loop ends after this pass
  bool focused = true;
  bool captureApplied = false;
};
Shell shell;

// Capture follows the game screen's request, but only while we have the
// focus: losing it hands the mouse back to the desktop.
void syncMouseCapture() {
  bool want = Platform::mouseCaptured && shell.focused;
  if (want != shell.captureApplied) {
    platformSetMouseCapture(want);
    shell.captureApplied = want;
  }
}

void onMouseMove(const PlatformEvent& e) {
  // While captured the cursor stands still at the centre and only the
  // motion counts: the new position is the centre moved by it, which is
  // what re-centring after every move gives.
  i32 x = e.a, y = e.b;
  if (shell.captureApplied) {
    x = Platform::pointerX + e.dx;
    y = Platform::pointerY + e.dy;
  }
  i32 oldX = Platform::pointerX, oldY = Platform::pointerY;
  Platform::pointerX = x;
  Platform::pointerY = y;
  if (e.c) onPointerDrag();
  if (gInput) {
    gInput->mouseDelta[0] += static_cast<f32>(x - oldX);
    gInput->mouseDelta[1] += static_cast<f32>(oldY - y);  // y up
  }
  if (shell.captureApplied) {
    // The cursor is held at the centre; the next move is measured from it.
    Platform::pointerX += Platform::centreX - x;
    Platform::pointerY += Platform::centreY - y;
  }
}

void onFocusLost() {
  shell.focused = false;
  syncMouseCapture();
  // Key and button releases that happen elsewhere never reach us.
  if (gInput) {
    for (int i = 0; i < 7; ++i) gInput->keys[i] = 0;
  }
}

const char* windowFailureText(WindowFailure f) {
  switch (f) {
    case WindowFailure::RegisterClass: return "Failed To Register The Window Class";
    case WindowFailure::CreateWindow: return "Window Creation Error";
    case WindowFailure::DeviceContext: return "Can't Create A GL Device Context";
    case WindowFailure::ChoosePixelFormat: return "Can't Find A Suitable PixelFormat";
    case WindowFailure::SetPixelFormat: return "Can't Set The PixelFormat";
    case WindowFailure::CreateContext: return "Can't Create A GL Rendering Context";
    case WindowFailure::MakeCurrent: return "Can't Activate The GL Rendering Context";
    case WindowFailure::None: break;
  }
  return "Window Creation Error";
}

}  // namespace

void resetProgramState() {
  shell = Shell();
  Platform::active = 1;
  Platform::creating = 1;
  Platform::pendingResize = 0;
  Platform::pendingWidth = 0;
  Platform::pendingHeight = 0;
  Platform::pointerX = 0;
  Platform::pointerY = 0;
  Platform::mouseCaptured = 0;
  Platform::renderTargetSupported = 1;
}

int programMain() {
  if (!createGLWindow()) return 0;
  while (messageLoopPass()) {
  }
  stopEngine();
  destroyGLWindow();
  return programExitCode();
}

i32 programExitCode() { return shell.quitCode; }

bool fatalError(const char* text) {
  destroyGLWindow();
  platformMessageBox(text, "Error");
  return false;
}

bool createGLWindow() {
  if (!platformCreateWindow("Quorvel Dantz", kWindowWidth, kWindowHeight)) {
    WindowFailure f = platformWindowFailure();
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
  initGL();
  applyPendingResize();
  return true;
}

void destroyGLWindow() {
  if (!platformReleaseContext()) platformMessageBox("Release Of DC And RC Failed", "Error");
  platformDestroyWindow();
}

bool initGL() {
  startEngine();
  glEnable(GL_TEXTURE_2D);
  glShadeModel(GL_SMOOTH);
  glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
  glClearDepth(1.0);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  return true;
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
  glViewport(0, 0, width, height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(45.0, static_cast<f32>(width) / static_cast<f32>(height), 0.1, 100.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  GameGlobals::portrait = width < height ? 1 : 0;
  setScreenSize(width, height);
}

void setScreenSize(i32 width, i32 height) {
  GameGlobals::screenWidth = static_cast<u16>(width);
  GameGlobals::screenHeight = static_cast<u16>(height);
  bool portrait = GameGlobals::portrait != 0;
  if (portrait) {
    GameGlobals::orthoHalfWidth = 1.0f;
    GameGlobals::orthoHalfHeight = static_cast<f32>(height) / static_cast<f32>(width);
  } else {
    GameGlobals::orthoHalfWidth = static_cast<f32>(width) / static_cast<f32>(height);
    GameGlobals::orthoHalfHeight = 1.0f;
  }
  f64 inset = width / 7.5;
  GameGlobals::stickInset = static_cast<u16>(inset < 100.0 ? inset : 100.0);
  i32 stickHeight;
  if (portrait) {
    stickHeight = static_cast<i32>(height * 0.25);
    if (stickHeight < height / 2 - 128) stickHeight = height / 2 - 128;
  } else {
    stickHeight = static_cast<i32>(height / 3.0);
  }
  GameGlobals::stickHeight = static_cast<u16>(stickHeight);
  if (gInput) gInput->relayout();
}

void startEngine() {
  fetchFramebufferEntryPoints(platformGetProcAddress);
  // Linux's GL loader hands out entry points for names the driver lacks.
  if (!platformHasExtension("GL_EXT_framebuffer_object")) Platform::renderTargetSupported = 0;
  Platform::timerFrequency = platformCounterFrequency();

  gTextureBank = new TextureBank();
  gTextBuffer = new TextBuffer();
  gDebugOverlay = new DebugOverlay();
  gInput = new InputState();
  gPoolTable = new PoolTable();
  gSound = new Sound(platformAudio());
  gRenderer = new Renderer();
  gApp = new App();
  screenOpenWebLink = openWebLink;
  registerMenuScreens();
  registerStoryScreens();
}

void stopEngine() {
  // The pool's blocks are never handed back; the App lives to the end.
  delete gPoolTable;
  gPoolTable = nullptr;
  delete gRenderer;
  gRenderer = nullptr;
  delete gSound;
  gSound = nullptr;
  delete gInput;
  gInput = nullptr;
  delete gTextBuffer;
  gTextBuffer = nullptr;
  delete gDebugOverlay;
  gDebugOverlay = nullptr;
  delete gTextureBank;
  gTextureBank = nullptr;
}

bool appFrame() {
  u64 perMs = Platform::timerFrequency / 1000;
  u32 now = static_cast<u32>(platformCounter() / perMs);
  if (!shell.firstFrameDone) {
    gApp->lastStepMs = now;
    gRenderer->fadeAlpha = 0;
    switchScreen(ScreenId::Logo, gApp, 0);
    shell.firstFrameDone = true;
  }
  return frameStep(now);
}

void windowProc(const PlatformEvent& e) {
  switch (e.kind) {
    case PlatformEventKind::Close:
      shell.quitPosted = true;
      shell.quitCode = 0;
      break;
    case PlatformEventKind::Activate:
      Platform::active = e.a ? 1 : 0;
      break;
    case PlatformEventKind::Size:
      onResize(e.a, e.b);
      break;
    case PlatformEventKind::KeyDown:
      onKey(1, static_cast<u32>(e.a));
      break;
    case PlatformEventKind::KeyUp:
      onKey(0, static_cast<u32>(e.a));
      break;
    case PlatformEventKind::MouseMove:
      onMouseMove(e);
      break;
    // The buttons' key bytes go through onKey (left 0, right 1), which keeps
    // a press latched until the next tick takes it. The position is the
    // last move's, not the button event's.
    case PlatformEventKind::LeftDown:
      if (gInput) {
        onPointerDown(static_cast<i16>(Platform::pointerX), static_cast<i16>(Platform::pointerY));
        onKey(1, 0);
      }
      break;
    case PlatformEventKind::LeftUp:
      if (gInput) {
        onPointerUp(static_cast<i16>(Platform::pointerX), static_cast<i16>(Platform::pointerY));
        onKey(0, 0);
      }
      break;
    case PlatformEventKind::RightDown:
      onKey(1, 1);
      break;
    case PlatformEventKind::RightUp:
      onKey(0, 1);
      break;
    case PlatformEventKind::Wheel:
      if (gInput) gInput->wheel += e.a;
      break;
    case PlatformEventKind::FocusLost:
      onFocusLost();
      break;
    case PlatformEventKind::FocusGained:
      shell.focused = true;
      syncMouseCapture();
      break;
    case PlatformEventKind::None:
      break;
  }
}

bool messageLoopPass() {
  syncMouseCapture();
  PlatformEvent e;
  if (platformPollEvent(&e)) {
    windowProc(e);
  } else if (shell.quitPosted) {
    // The quit message comes after everything queued before it.
    shell.quitTaken = true;
  }
  // Not once the window was closed: the quit comes next, and nothing might
  // ever wake a minimised window.
  if (!Platform::active && !shell.quitPosted) platformWaitEvent();

  platformMakeCurrent();
  glEnable(GL_TEXTURE_2D);
  bool drawn = appFrame();
  glDisable(GL_TEXTURE_2D);
  if (drawn) platformSwapBuffers();
  if (shell.quitTaken) return false;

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
