/*
 * Turns SDL events into PlatformEvents. sdlPollEvent takes events off SDL's queue and passes each
 * to sdlTranslateEvent, which either fills in the result or returns false, and then the loop tries
 * the next one. Once a move comes out, the poll folds the motion events directly behind it into
 * the same result. Nothing is remembered between calls: the queue is SDL's and the client size
 * comes from the caller.
 */
#include "platform/sdl/sdl_events.h"

namespace {

i32 clampTo(i32 v, i32 lo, i32 hi) { return v < lo ? lo : (v > hi ? hi : v); }

// SDL keeps reporting positions outside the window while a button is held;
// the input model stores them in 16 bits, so keep them on the client area.
void clientPosition(i32 x, i32 y, i32 w, i32 h, PlatformEvent* out) {
  // The last valid pixel is w - 1: with w = 900, x = 950 becomes 899 and x = -5 becomes 0. An area
  // without width gives 0 instead of a negative limit.
  out->a = clampTo(x, 0, w > 0 ? w - 1 : 0);
  out->b = clampTo(y, 0, h > 0 ? h - 1 : 0);
}

}  // namespace

i32 sdlVirtualKey(SDL_Keycode k) {
  // SDL's letter keycodes are lowercase ASCII and virtual keys are uppercase: W is 119 - 97 = 22,
  // and 65 + 22 = 87.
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

bool sdlTranslateEvent(const SDL_Event& e, i32 w, i32 h, PlatformEvent* out) {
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
        // Several of these can follow one another, so a receiver may see Activate with a = 1
        // repeatedly.
        case SDL_WINDOWEVENT_EXPOSED:
          out->kind = PlatformEventKind::Activate;
          out->a = 1;
          return true;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          out->kind = PlatformEventKind::Size;
          out->a = e.window.data1;
          out->b = e.window.data2;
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
      // A held key is one press: a repeated key-down would toggle the pause
      // on and off while Escape is held.
      if (e.type == SDL_KEYDOWN && e.key.repeat) return false;
      out->kind = e.type == SDL_KEYDOWN ? PlatformEventKind::KeyDown : PlatformEventKind::KeyUp;
      out->a = sdlVirtualKey(e.key.keysym.sym);
      return true;
    case SDL_MOUSEMOTION:
      out->kind = PlatformEventKind::MouseMove;
      clientPosition(e.motion.x, e.motion.y, w, h, out);
      out->c = (e.motion.state & SDL_BUTTON_LMASK) ? 1 : 0;
      // The motion is not clamped, so it still counts when the position is pinned to an edge.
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
      // Flipped scrolling reports the opposite sign, so y = 2 becomes -2 and a = -240. A purely
      // horizontal scroll has y = 0 and is dropped.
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

bool sdlPollEvent(i32 w, i32 h, PlatformEvent* out) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (!sdlTranslateEvent(e, w, h, out)) continue;
    if (out->kind == PlatformEventKind::MouseMove) {
      SDL_Event next;
      // Peeks at the head of the queue whatever its type, so a click between two moves ends the
      // run and keeps its place. Moves of 3 and 4 in a row give dx = 7.
      while (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
             next.type == SDL_MOUSEMOTION) {
        SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_MOUSEMOTION, SDL_MOUSEMOTION);
        clientPosition(next.motion.x, next.motion.y, w, h, out);
        out->c = (next.motion.state & SDL_BUTTON_LMASK) ? 1 : 0;
        out->dx += next.motion.xrel;
        out->dy += next.motion.yrel;
      }
    }
    return true;
  }
  // Ignored events may have reset *out, so only the return value tells whether it holds an event.
  return false;
}
