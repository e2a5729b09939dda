#pragma once
// The frame step's two calls into the helicopter, which is not built yet:
// the shadow bake before the scene and the HUD over it. When player/ has its
// public header, the frame step calls those directly and this file goes.
#include "base/types.h"

class Chopper;

void hookRenderShadowMap(Chopper* player);
void hookDrawHud(Chopper* player);
