#pragma once
// SDL's event stream in the game's shape: virtual-key numbers, wheel steps
// of 120, positions kept on the client area, runs of motion coalesced.
// Apart from the window code so that tests can feed it SDL events directly.
#include <SDL.h>

#include "platform/platform.h"

// The virtual-key number of a key; keys the input model doesn't know get
// 255, never 0 or 1 (the codes of the mouse buttons).
i32 sdlVirtualKey(SDL_Keycode key);

// One SDL event as the game's; false for events the game ignores.
// Positions are clamped to a client area of the given size.
bool sdlTranslateEvent(const SDL_Event& e, i32 clientWidth, i32 clientHeight, PlatformEvent* out);

// Takes SDL events until one means something to the game; a run of queued
// motion becomes one move (the last position, the summed motion).
bool sdlPollEvent(i32 clientWidth, i32 clientHeight, PlatformEvent* out);
