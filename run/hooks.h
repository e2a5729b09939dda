#pragma once
// Calls of the frame step into parts of the game that are still being built.
// Each has an empty body in hooks.cpp with a note on what replaces it; the
// area that provides the real function removes its hook here and the caller
// calls the real thing directly.
#include "base/types.h"

class Chopper;

// The frame.
void hookRenderShadowMap(Chopper* player);
void hookDrawHud(Chopper* player);
