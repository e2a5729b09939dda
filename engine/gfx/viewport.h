#pragma once
// The GL state every frame starts from, and the 3-D projection for a client
// size.
#include "base/types.h"

// Texturing, smooth shading, a black clear colour, depth test (less).
void setStartGLState();

// Viewport over the whole client area with a 45-degree perspective (near
// 0.1, far 100); leaves the model-view matrix current and identity.
void setViewport(i32 width, i32 height);
