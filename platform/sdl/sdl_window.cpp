// The shipped platform: one SDL window with a GL compatibility context, its
// event stream in the game's shape, the clock, capture, dialogs and links.
#include "platform/platform.h"

#include <SDL.h>

#include "platform/gl_request.h"
#include <cstdio>

namespace {

SDL_Window* gWindow = nullptr;
SDL_GLContext gContext = nullptr;
bool gVideoStarted = false;
WindowFailure gFailure = WindowFailure::None;

// Virtual-key numbers the input model knows; every other key gets a code it
// ignores (never 0 or 1, which stand for the mouse buttons).
i32 virtualKey(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return 'A' + (k - SDLK_a);
  if (k >= SDLK_0 && k <= SDLK_9) return '0' + (k - SDLK_0);
  switch (k) {
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return 16;
    case SDLK_ESCAPE: return 27;
    case SDLK_SPACE: return 32;
    case SDLK_RETURN: return 13;
    default: return 255;
  }
}

i32 clampTo(i32 v, i32 lo, i32 hi) { return v < lo ? lo : (v > hi ? hi : v); }

// SDL keeps reporting positions outside the window while a button is held;
// the input model stores them in 16 bits, so keep them on the client area.
void clientPosition(i32 x, i32 y, i32* cx, i32* cy) {
  i32 w = 1, h = 1;
  if (gWindow) SDL_GetWindowSize(gWindow, &w, &h);
  *cx = clampTo(x, 0, w > 0 ? w - 1 : 0);
  *cy = clampTo(y, 0, h > 0 ? h - 1 : 0);
}

bool translate(const SDL_Event& e, PlatformEvent* out) {
  *out = PlatformEvent();
  switch (e.type) {
    case SDL_QUIT:
      out->kind = PlatformEventKind::Close;
      return true;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          out->kind = PlatformEventKind::Close;
          return true;
        case SDL_WINDOWEVENT_MINIMIZED:
          out->kind = PlatformEventKind::Activate;
          out->a = 0;
          return true;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_EXPOSED:
          out->kind = PlatformEventKind::Activate;
          out->a = 1;
          return true;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          out->kind = PlatformEventKind::Size;
          platformGetClientSize(&out->a, &out->b);
          return true;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          out->kind = PlatformEventKind::FocusLost;
          return true;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          out->kind = PlatformEventKind::FocusGained;
          return true;
        default:
          return false;
      }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      out->kind = e.type == SDL_KEYDOWN ? PlatformEventKind::KeyDown : PlatformEventKind::KeyUp;
      out->a = virtualKey(e.key.keysym.sym);
      return true;
    case SDL_MOUSEMOTION:
      out->kind = PlatformEventKind::MouseMove;
      clientPosition(e.motion.x, e.motion.y, &out->a, &out->b);
      out->c = (e.motion.state & SDL_BUTTON_LMASK) ? 1 : 0;
      out->dx = e.motion.xrel;
      out->dy = e.motion.yrel;
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      bool down = e.type == SDL_MOUSEBUTTONDOWN;
      if (e.button.button == SDL_BUTTON_LEFT) {
        out->kind = down ? PlatformEventKind::LeftDown : PlatformEventKind::LeftUp;
      } else if (e.button.button == SDL_BUTTON_RIGHT) {
        out->kind = down ? PlatformEventKind::RightDown : PlatformEventKind::RightUp;
      } else {
        return false;
      }
      return true;
    }
    case SDL_MOUSEWHEEL: {
      i32 y = e.wheel.y;
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) y = -y;
      if (y == 0) return false;
      out->kind = PlatformEventKind::Wheel;
      out->a = y * 120;
      return true;
    }
    default:
      return false;
  }
}

}  // namespace

bool platformCreateWindow(const char* title, i32 clientWidth, i32 clientHeight) {
  gFailure = WindowFailure::None;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
    gFailure = WindowFailure::RegisterClass;
    return false;
  }
  gVideoStarted = true;
  requestGlAttributes();
  // The window is created hidden and shown once its context works, like the
  // original's creation order.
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
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (!translate(e, out)) continue;
    if (out->kind == PlatformEventKind::MouseMove) {
      // A run of queued motion becomes one move, as the original's window
      // system coalesces it: the last position, the summed motion.
      SDL_Event next;
      while (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
             next.type == SDL_MOUSEMOTION) {
        SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_MOUSEMOTION, SDL_MOUSEMOTION);
        clientPosition(next.motion.x, next.motion.y, &out->a, &out->b);
        out->c = (next.motion.state & SDL_BUTTON_LMASK) ? 1 : 0;
        out->dx += next.motion.xrel;
        out->dy += next.motion.yrel;
      }
    }
    return true;
  }
  return false;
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
}

void platformShowCursor(bool shown) { SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE); }

void platformMessageBox(const char* text, const char* caption) {
  std::fprintf(stderr, "%s: %s\n", caption, text);
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption, text, nullptr);
}

bool platformOpenUrl(const char* url) { return SDL_OpenURL(url) == 0; }
