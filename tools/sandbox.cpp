// A free flight over the streamed city: the real window, the helicopter at
// (X, Z) (default 0, 0) flown with the mission controls (mouse turns and
// climbs, W A S D with Shift, Escape quits), no mission rules. For looking
// at flight, effects and the city by eye.
//   sandbox [X Z]
#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>

#include "base/ticks.h"
#include "city/city_view.h"
#include "engine/actor.h"
#include "engine/globals.h"
#include "engine/input.h"
#include "engine/platform_state.h"
#include "platform/platform.h"
#include "player/chopper.h"
#include "run/program.h"
#include "player/hud.h"
#include "run/shell_state.h"

int main(int argc, char** argv) {
  const f32 x = argc > 2 ? std::strtof(argv[1], nullptr) : 0.0f;
  const f32 z = argc > 2 ? std::strtof(argv[2], nullptr) : 0.0f;
  if (!createGLWindow()) return 1;
  platformMakeCurrent();
  gRenderer->setFocalLength(2.0f);
  gRenderer->fadeAlpha = 0;

  CityWorld city;
  city.create();
  GameGlobals::skillFactor = 1.0f;
  gRenderer->eyePosition = {x, 72.0f, z};
  const Placement spawn = {x, 60.0f, z, 0, 0, 0};
  Chopper* chopper = poolNew<Chopper>(&spawn, (u8)0);
  Node::addChild(GameGlobals::worldRoot, chopper, false, -1, true);
  GameGlobals::player = chopper;
  // Every weapon loaded: the left button fires, the right button or the wheel
  // changes weapon, as in a mission.
  chopper->setLoadout(100, 999, 50, 20, 20, 20, 20, 20);

  Platform::mouseCaptured = 1;
  gInput->relayout();
  const u64 perMs = Platform::timerFrequency / 1000;
  u32 last = (u32)(platformCounter() / perMs);
  bool quit = false;
  while (!quit) {
    syncMouseCapture();
    PlatformEvent e;
    while (platformPollEvent(&e)) {
      windowProc(e);
      if (gInput->keys[InputState::kEscape]) quit = true;
    }
    if (ShellState::quitPosted) quit = true;
    const u32 now = (u32)(platformCounter() / perMs);
    if ((i32)(now - last) < kTickMs) {
      platformWaitUntil((u64)(last + kTickMs) * perMs);
      continue;
    }
    // Catch up at most a few ticks after a stall, then draw once.
    for (int n = 0; (i32)(now - last) >= kTickMs && n < 4; ++n) {
      last += kTickMs;
      ++GameGlobals::tick;
      gInput->tick();
      GameGlobals::actorCursor = nullptr;
      runActors();
      gInput->tapRingRead = gInput->tapRingWrite;
    }
    if ((i32)(now - last) >= kTickMs) last = now;
    ++GameGlobals::frame;
    platformMakeCurrent();
    glEnable(GL_TEXTURE_2D);
    gRenderer->renderShadowMap(chopper);
    gRenderer->renderFrame();
    drawHud(chopper);
    glDisable(GL_TEXTURE_2D);
    platformSwapBuffers();
  }
  Platform::mouseCaptured = 0;
  syncMouseCapture();
  std::printf("sandbox: left at %.1f %.1f %.1f after %u ticks\n", chopper->placement.x, chopper->placement.y,
              chopper->placement.z, GameGlobals::tick);
  chopper->release();
  city.destroy();
  stopEngine();
  destroyGLWindow();
  return 0;
}
