#include "run/player_hooks.h"

// gRenderer->renderShadowMap(player), the helicopter seen as its ShadowBaker base
// (needs the Chopper class; helicopter).
void hookRenderShadowMap(Chopper*) {}
// drawHud(player) (cockpit HUD).
void hookDrawHud(Chopper*) {}
