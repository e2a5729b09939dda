#include "engine/run/hooks.h"

#include "engine/gfx/texture.h"

// gTextureBank = new TextureBank() (texture bank).
void hookCreateTextureBank() { gTextureBank = new TextureBank(); }
// delete gTextureBank.
void hookDeleteTextureBank() {
  delete gTextureBank;
  gTextureBank = nullptr;
}
// gTextBuffer = new TextBuffer() with its first byte 0 (text).
void hookCreateTextBuffer() {}
// delete gTextBuffer.
void hookDeleteTextBuffer() {}
// gDebugOverlay = new DebugOverlay() with both counts 0 (text).
void hookCreateDebugOverlay() {}
// delete gDebugOverlay.
void hookDeleteDebugOverlay() {}
// gRenderer = new Renderer(): scene roots, layers, shadow target (renderer).
void hookCreateRenderer() {}
// delete gRenderer.
void hookDeleteRenderer() {}

// gRenderer->fadeAlpha = 0 (renderer).
void hookClearFade() {}
// switchScreen(screenId, gApp, 0) (menus' screen switcher).
void hookSwitchScreen(i32) {}

// gDebugOverlay line and point counts = 0, gTextBuffer first byte = 0 (text).
void hookClearDebugText() {}

// gRenderer->renderShadowMap(player as ShadowBaker) (renderer).
void hookRenderShadowMap(Chopper*) {}
// gRenderer->renderFrame() (renderer).
void hookRenderFrame() {}
// drawDebugOverlay() (text).
void hookDrawDebugOverlay() {}
// gRenderer->drawLensFlares() (renderer).
void hookDrawLensFlares() {}
// drawTextBuffer() (text).
void hookDrawTextBuffer() {}
// drawHud(player) (cockpit HUD).
void hookDrawHud(Chopper*) {}
// gRenderer->fadeAlpha > 0 (renderer).
bool hookFadeActive() { return false; }
// gRenderer->drawFade(gRenderer->fadeColour, gRenderer->fadeAlpha) (renderer).
void hookDrawFade() {}
// gRenderer->boundTexture = -1 (renderer).
void hookForgetBoundTexture() {}
// drawText(...) (text).
void hookDrawText(f32, f32, f32, u32, f32, f32, f32, f32, const char*) {}
