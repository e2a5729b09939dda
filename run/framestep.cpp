#include "run/framestep.h"

#include "engine/actor.h"
#include "engine/gfx/renderer.h"
#include "engine/gfx/text.h"
#include "engine/globals.h"
#include "engine/input.h"
#include "rules/governor.h"
#include "player/chopper.h"
#include "player/hud.h"
#include "ui/app.h"

namespace {

void drawOverlays() {
  drawDebugOverlay();
  gRenderer->drawLensFlares();
  drawTextBuffer();
  if (Chopper* c = playerChopper()) drawHud(c);
}

bool pausedFrame(FrameClock& app, u32 nowMs) {
  // The clock follows the present so that resuming never replays the pause.
  app.tickAtLastDraw = GameGlobals::tick;
  app.lastStepMs = nowMs;
  gInput->tick();
  gRenderer->renderFrame();
  drawOverlays();
  // Only the governor pauses the game; without one there is no menu to draw.
  if (GameGlobals::governor) GameGlobals::governor->drawPauseMenu();
  if (gRenderer->fadeAlpha > 0) gRenderer->drawFade(gRenderer->fadeColour, gRenderer->fadeAlpha);
  return true;
}

void drawFrame(FrameClock& app) {
  u32 ticksThisFrame = GameGlobals::tick - app.tickAtLastDraw;
  GameGlobals::frameLoad = static_cast<f32>(GameGlobals::frameLoad * 0.99 + ticksThisFrame * 0.01);
  f64 density = 1.25 - 0.25 * GameGlobals::frameLoad;
  GameGlobals::effectDensity = static_cast<f32>(density < 0.25 ? 0.25 : density);
  app.tickAtLastDraw = GameGlobals::tick;
  GameGlobals::frame += 1;

  if (ShadowBaker* baker = dynamic_cast<ShadowBaker*>(GameGlobals::player)) gRenderer->renderShadowMap(baker);
  gRenderer->renderFrame();
  drawOverlays();
  if (GameGlobals::governor) GameGlobals::governor->drawOverlay();
  if (gRenderer->fadeAlpha > 0) gRenderer->drawFade(gRenderer->fadeColour, gRenderer->fadeAlpha);
  if (GameGlobals::cheatMode && (GameGlobals::tick & 16) == 0) {
    gRenderer->boundTexture = -1;
    drawText(-GameGlobals::orthoHalfWidth, static_cast<f32>(0.2 - GameGlobals::orthoHalfHeight), 0.2f,
             TextFlags::Shadow, 1.0f, 0.0f, 0.0f, 1.0f, "CHEAT MODE");
  }
}

}  // namespace

i32 currentTickMs() { return static_cast<i32>(static_cast<f64>(kTickMs) / gApp->timeScale); }

bool frameStep(u32 nowMs) {
  FrameClock& app = *gApp;
  if (app.paused) return pausedFrame(app, nowMs);

  i32 elapsed = static_cast<i32>(nowMs - app.lastStepMs);
  if (elapsed < kClockResetMs) {
    app.lastStepMs = nowMs - kTickMs;
    elapsed = kTickMs;
  }
  GameGlobals::actorCursor = nullptr;
  u32 ticks = 0;
  const i32 tickMs = currentTickMs();
  app.forceStep = 0;  // a request made between calls is dropped
  while (elapsed >= tickMs || app.forceStep) {
    app.lastStepMs += static_cast<u32>(tickMs);
    app.forceStep = 0;
    GameGlobals::tick += 1;
    elapsed -= tickMs;

    gInput->tick();
    gApp->tick(gInput->pointerDown != 0);
    // Debug output written by the actors of the last tick before a draw is
    // what that frame shows.
    gDebugOverlay->lineCount = 0;
    gDebugOverlay->pointCount = 0;
    gTextBuffer->text[0] = 0;
    // The walk survives actors releasing themselves or their neighbours
    // (Actor::unlink moves the cursor); new actors first act next tick.
    runActors();
    // Taps nobody took during this tick are dropped.
    gInput->tapRingRead = gInput->tapRingWrite;

    ticks += 1;
    if (ticks >= kMaxTicksPerCall) {
      app.lastStepMs = nowMs;
      elapsed = 0;
    }
  }
  if (ticks == 0) return false;
  drawFrame(app);
  return true;
}
