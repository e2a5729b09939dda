#include "engine/run/hooks.h"

#include "engine/gfx/texture.h"

// gTextureBank = new TextureBank() (texture bank).
void hookCreateTextureBank() { gTextureBank = new TextureBank(); }
// delete gTextureBank.
void hookDeleteTextureBank() {
  delete gTextureBank;
  gTextureBank = nullptr;
}


// gRenderer->renderShadowMap(player), the helicopter seen as its ShadowBaker base
// (needs the Chopper class; helicopter).
void hookRenderShadowMap(Chopper*) {}
// drawHud(player) (cockpit HUD).
void hookDrawHud(Chopper*) {}
