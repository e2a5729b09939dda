// The test platform. The window is a hidden SDL window on the offscreen
// video driver (Mesa's software renderer) unless the environment picks
// another driver; everything else is under the test's control.
#include "platform/scripted/scripted.h"

#include <SDL.h>

#include "platform/gl_request.h"
#include <cstdlib>
#include <deque>

namespace {

// The one state behind both halves of this platform: the scripted functions set and read it, the
// platform functions act on it. It outlives the window, so a test can prepare the size, the
// failure or the events before the window exists.
struct Scripted {
  u64 counter = 1000 * kScriptedFrequency;  // an arbitrary non-zero start
  std::deque<PlatformEvent> events;
  std::vector<std::string> links;
  std::vector<ScriptedMessageBox> boxes;
  i32 width = 900, height = 600;
  // The step to fail at stays set until a test changes it, while failure holds the result of the
  // last platformCreateWindow.
  WindowFailure failAt = WindowFailure::None;
  WindowFailure failure = WindowFailure::None;
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  bool videoStarted = false;
  bool windowOpen = false;
  bool captured = false;
  bool cursorShown = true;
  u32 swaps = 0;
  u32 waits = 0;
  u32 eventWaits = 0;
  u64 lastWaitTarget = 0;
  std::string hiddenEntryPoint;
};

Scripted& S() {
  // Built on first use, so it is ready even for a call made during static initialisation.
  static Scripted s;
  return s;
}

bool fail(WindowFailure step) {
  S().failure = step;
  return false;
}

}  // namespace

void scriptedSetClock(u64 counter) { S().counter = counter; }
u64 scriptedClock() { return S().counter; }
// One millisecond is 1000 ticks, so 16 ms adds 16000. The product is formed in 64 bits and can't
// wrap for a large ms.
void scriptedAdvanceMs(u32 ms) { S().counter += static_cast<u64>(ms) * (kScriptedFrequency / 1000); }
void scriptedPushEvent(const PlatformEvent& e) { S().events.push_back(e); }
size_t scriptedPendingEvents() { return S().events.size(); }
void scriptedSetClientSize(i32 width, i32 height) {
  S().width = width;
  S().height = height;
}
void scriptedFailWindowAt(WindowFailure step) { S().failAt = step; }
// A std::string can't be assigned a null pointer, so null is turned into an empty name first.
void scriptedHideGlEntryPoint(const char* name) { S().hiddenEntryPoint = name ? name : ""; }
const std::vector<std::string>& scriptedOpenedLinks() { return S().links; }
const std::vector<ScriptedMessageBox>& scriptedMessageBoxes() { return S().boxes; }
// Only what was recorded is cleared; the clock, queued events, client size, chosen failure and
// capture state stay as they are.
void scriptedClearRecords() {
  S().links.clear();
  S().boxes.clear();
  S().swaps = 0;
  S().waits = 0;
  S().eventWaits = 0;
  S().lastWaitTarget = 0;
}
u32 scriptedSwapCount() { return S().swaps; }
u32 scriptedWaitCount() { return S().waits; }
u32 scriptedEventWaitCount() { return S().eventWaits; }
u64 scriptedLastWaitTarget() { return S().lastWaitTarget; }
bool scriptedMouseCaptured() { return S().captured; }
bool scriptedCursorShown() { return S().cursorShown; }
bool scriptedWindowOpen() { return S().windowOpen; }

// The size arguments are ignored in favour of the one set by scriptedSetClientSize. An injected
// failure returns at its own step and leaves what was built before it, as a real failure would,
// for the release and destroy calls to take down.
bool platformCreateWindow(const char* title, i32, i32) {
  Scripted& s = S();
  s.failure = WindowFailure::None;
  // These two fail before SDL is touched, so there is nothing to shut down afterwards.
  if (s.failAt == WindowFailure::RegisterClass || s.failAt == WindowFailure::NoDisplay) return fail(s.failAt);
  if (!std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    SDL_Log("scripted platform: %s", SDL_GetError());
    return fail(WindowFailure::RegisterClass);
  }
  // Set as soon as SDL_Init succeeds, so that platformDestroyWindow shuts video down even when a
  // later step fails.
  s.videoStarted = true;
  if (s.failAt == WindowFailure::CreateWindow) return fail(s.failAt);
  requestGlAttributes();
  s.window = SDL_CreateWindow(title, 0, 0, s.width, s.height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!s.window) {
    SDL_Log("scripted platform: %s", SDL_GetError());
    return fail(WindowFailure::CreateWindow);
  }
  s.windowOpen = true;
  // SDL handles the device context and pixel format inside its own calls, so these steps share one
  // stopping point: a window exists, a context does not.
  if (s.failAt == WindowFailure::DeviceContext || s.failAt == WindowFailure::ChoosePixelFormat ||
      s.failAt == WindowFailure::SetPixelFormat || s.failAt == WindowFailure::CreateContext)
    return fail(s.failAt);
  s.context = SDL_GL_CreateContext(s.window);
  if (!s.context) {
    SDL_Log("scripted platform: %s", SDL_GetError());
    return fail(WindowFailure::CreateContext);
  }
  // Here the context already exists, and platformReleaseContext still has to delete it.
  if (s.failAt == WindowFailure::MakeCurrent) return fail(s.failAt);
  if (SDL_GL_MakeCurrent(s.window, s.context) != 0) return fail(WindowFailure::MakeCurrent);
  return true;
}

WindowFailure platformWindowFailure() { return S().failure; }

// Reports the scripted size rather than asking SDL, and 0 x 0 while no window is open.
void platformGetClientSize(i32* width, i32* height) {
  *width = S().windowOpen ? S().width : 0;
  *height = S().windowOpen ? S().height : 0;
}

// Has to come before platformDestroyWindow, because detaching uses the window. Clearing the
// pointer makes a second call do nothing.
bool platformReleaseContext() {
  Scripted& s = S();
  if (!s.context) return true;
  SDL_GL_MakeCurrent(s.window, nullptr);
  SDL_GL_DeleteContext(s.context);
  s.context = nullptr;
  return true;
}

// Each part is checked on its own, so this works after a creation that failed halfway and when
// called twice. The capture and cursor go back to their starting values for the next window.
void platformDestroyWindow() {
  Scripted& s = S();
  if (s.window) SDL_DestroyWindow(s.window);
  s.window = nullptr;
  s.windowOpen = false;
  if (s.videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  s.videoStarted = false;
  s.captured = false;
  s.cursorShown = true;
}

bool platformHasExtension(const char* name) {
  return S().context && SDL_GL_ExtensionSupported(name) == SDL_TRUE;
}

void platformMakeCurrent() {
  if (S().window && S().context) SDL_GL_MakeCurrent(S().window, S().context);
}

// The offscreen surface keeps what was drawn, so a test reads the frame
// after the "swap".
void platformSwapBuffers() { ++S().swaps; }

void* platformGetProcAddress(const char* name) {
  // The name is compared as a C string and must not be null once a context exists.
  if (!S().context || S().hiddenEntryPoint == name) return nullptr;
  return SDL_GL_GetProcAddress(name);
}

// Events come out in the order they were pushed, one per call; *out is left alone when the queue
// is empty.
bool platformPollEvent(PlatformEvent* out) {
  Scripted& s = S();
  if (s.events.empty()) return false;
  *out = s.events.front();
  s.events.pop_front();
  return true;
}

// Waiting never blocks a test: the clock stands still until the test moves it.
void platformWaitEvent() { ++S().eventWaits; }

void platformWaitUntil(u64 counterValue) {
  // A target already reached is not counted as a wait. With the clock at 1000000000, a target of
  // 1000016000 counts and 1000000000 does not.
  if (counterValue <= S().counter) return;
  ++S().waits;
  S().lastWaitTarget = counterValue;
}

u64 platformCounter() { return S().counter; }
u64 platformCounterFrequency() { return kScriptedFrequency; }

// As on the shipped platform, starting the capture drops the queued motion.
void platformSetMouseCapture(bool captured) {
  Scripted& s = S();
  // Only the change from free to captured drops motion; a repeated true keeps moves that were
  // queued during the capture. The other events keep their order.
  if (captured && !s.captured) {
    std::deque<PlatformEvent> kept;
    for (const PlatformEvent& e : s.events)
      if (e.kind != PlatformEventKind::MouseMove) kept.push_back(e);
    s.events.swap(kept);
  }
  s.captured = captured;
}
void platformShowCursor(bool shown) { S().cursorShown = shown; }

void platformMessageBox(const char* text, const char* caption) {
  S().boxes.push_back({text ? text : "", caption ? caption : ""});
}

bool platformOpenUrl(const char* url) {
  S().links.push_back(url ? url : "");
  return true;
}
