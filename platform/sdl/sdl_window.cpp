// The shipped platform: one SDL window with a GL compatibility context, its
// event stream in the game's shape, the clock, capture, dialogs and links.
#include "platform/platform.h"

#include <SDL.h>
#include <cstdio>
#include <cstring>

#include "platform/gl_request.h"
#include "platform/sdl/sdl_events.h"

namespace {

SDL_Window* gWindow = nullptr;
SDL_GLContext gContext = nullptr;
bool gVideoStarted = false;
WindowFailure gFailure = WindowFailure::None;

// Finding no display, SDL falls back to a driver that draws into memory:
// the game would then run, unseen, for ever. Tests and tools ask for such a
// driver by name and keep it.
bool fellBackToNoDisplay() {
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if (!driver || (asked && *asked)) return false;
  return std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
}

void reportNoDisplay() {
  const char* display = SDL_getenv("DISPLAY");
  if (display && *display)
    std::fprintf(stderr, "Quorvel Dantz: no display found: the display \"%s\" named by DISPLAY can't be opened.\n",
                 display);
  else
    std::fprintf(stderr, "Quorvel Dantz: no display found: DISPLAY is not set. The game needs a desktop to show its window.\n");
}

}  // namespace

bool platformCreateWindow(const char* title, i32 clientWidth, i32 clientHeight) {
  gFailure = WindowFailure::None;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
    gFailure = WindowFailure::RegisterClass;
    return false;
  }
  if (fellBackToNoDisplay()) {
    reportNoDisplay();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    gFailure = WindowFailure::NoDisplay;
    return false;
  }
  gVideoStarted = true;
  requestGlAttributes();
  // The window is created hidden and shown once its context works.
  gWindow = SDL_CreateWindow(title, 0, 0, clientWidth, clientHeight,
                             SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
  if (!gWindow) {
    std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
    gFailure = WindowFailure::CreateWindow;
    return false;
  }
  gContext = SDL_GL_CreateContext(gWindow);
  if (!gContext) {
    std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
    gFailure = WindowFailure::CreateContext;
    return false;
  }
  if (SDL_GL_MakeCurrent(gWindow, gContext) != 0) {
    std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
    gFailure = WindowFailure::MakeCurrent;
    return false;
  }
  // Swap on the display's refresh where the driver supports it; elsewhere
  // the loop's own sleeping keeps the frame rate at the tick rate.
  SDL_GL_SetSwapInterval(1);
  SDL_ShowWindow(gWindow);
  SDL_RaiseWindow(gWindow);
  return true;
}

WindowFailure platformWindowFailure() { return gFailure; }

void platformGetClientSize(i32* width, i32* height) {
  *width = 0;
  *height = 0;
  if (gWindow) SDL_GL_GetDrawableSize(gWindow, width, height);
}

bool platformReleaseContext() {
  if (!gContext) return true;
  bool ok = SDL_GL_MakeCurrent(gWindow, nullptr) == 0;
  SDL_GL_DeleteContext(gContext);
  gContext = nullptr;
  return ok;
}

void platformDestroyWindow() {
  if (gWindow) {
    SDL_SetRelativeMouseMode(SDL_FALSE);
    SDL_DestroyWindow(gWindow);
    gWindow = nullptr;
  }
  if (gVideoStarted) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    gVideoStarted = false;
  }
}

bool platformHasExtension(const char* name) {
  return gContext && SDL_GL_ExtensionSupported(name) == SDL_TRUE;
}

void platformMakeCurrent() {
  if (gWindow && gContext) SDL_GL_MakeCurrent(gWindow, gContext);
}

void platformSwapBuffers() {
  if (gWindow) SDL_GL_SwapWindow(gWindow);
}

void* platformGetProcAddress(const char* name) { return SDL_GL_GetProcAddress(name); }

bool platformPollEvent(PlatformEvent* out) {
  i32 w = 1, h = 1;
  if (gWindow) SDL_GetWindowSize(gWindow, &w, &h);
  return sdlPollEvent(w, h, out);
}

void platformWaitEvent() { SDL_WaitEvent(nullptr); }

void platformWaitUntil(u64 counterValue) {
  u64 now = SDL_GetPerformanceCounter();
  if (counterValue <= now) return;
  u64 freq = SDL_GetPerformanceFrequency();
  // Round up so the wake comes at or after the due time, not 1 ms early
  // (which would cost an extra pass that finds nothing due).
  u64 ms = ((counterValue - now) * 1000 + freq - 1) / freq;
  if (ms > 1000) ms = 1000;
  SDL_WaitEventTimeout(nullptr, static_cast<int>(ms));
}

u64 platformCounter() { return SDL_GetPerformanceCounter(); }
u64 platformCounterFrequency() { return SDL_GetPerformanceFrequency(); }

void platformSetMouseCapture(bool captured) {
  SDL_SetRelativeMouseMode(captured ? SDL_TRUE : SDL_FALSE);
  if (!captured) return;
  // SDL flushes the motion it has queued, but raw motion still waiting in
  // the window system's queue would be read as relative motion made after
  // the capture: fetch it now and drop it too.
  SDL_PumpEvents();
  SDL_FlushEvent(SDL_MOUSEMOTION);
}

void platformShowCursor(bool shown) { SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE); }

void platformMessageBox(const char* text, const char* caption) {
  std::fprintf(stderr, "%s: %s\n", caption, text);
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption, text, nullptr);
}

bool platformOpenUrl(const char* url) { return SDL_OpenURL(url) == 0; }
