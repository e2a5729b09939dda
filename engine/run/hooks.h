#pragma once
// Calls of the frame step and of engine start-up into parts of the game that
// are still being built. Each has an empty body in hooks.cpp with a note on
// what replaces it; the area that provides the real function removes its
// hook here and the caller calls the real thing directly.
#include "engine/types.h"

class Chopper;

// Engine singletons, created and deleted by startEngine/stopEngine.
void hookCreateTextureBank();
void hookDeleteTextureBank();
void hookCreateTextBuffer();
void hookDeleteTextBuffer();
void hookCreateDebugOverlay();
void hookDeleteDebugOverlay();
void hookCreateRenderer();
void hookDeleteRenderer();

// The first frame: the fade is cleared and the logo screen starts.
void hookClearFade();
void hookSwitchScreen(i32 screenId);

// The tick: the debug channels are emptied.
void hookClearDebugText();

// The frame.
void hookRenderShadowMap(Chopper* player);
void hookRenderFrame();
void hookDrawDebugOverlay();
void hookDrawLensFlares();
void hookDrawTextBuffer();
void hookDrawHud(Chopper* player);
bool hookFadeActive();
void hookDrawFade();
void hookForgetBoundTexture();
void hookDrawText(f32 x, f32 y, f32 size, u32 flags, f32 r, f32 g, f32 b, f32 alpha, const char* text);
