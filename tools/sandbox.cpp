// A free flight over the streamed city: the real window, the helicopter at
// (X, Z) (default 0, 0) flown with the mission controls (mouse turns and
// climbs, W A S D with Shift, Escape quits), no mission rules. For looking
// at flight, effects and the city by eye. --aircraft puts a jet, an attack
// helicopter and a light helicopter in the air around the helicopter; K (or
// --down TICK) shoots the next of them down. --shots DIR writes a picture
// every 25 ticks, --ticks N quits after N ticks (for runs without a player),
// --eye H looks straight down from H units above the helicopter.
//   sandbox [X Z] [--aircraft] [--down TICK] [--shots DIR] [--ticks N] [--eye H]
#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/ticks.h"
#include "city/city_view.h"
#include "engine/actor.h"
#include "engine/globals.h"
#include "engine/input.h"
#include "engine/message.h"
#include "engine/png.h"
#include "engine/platform_state.h"
#include "platform/platform.h"
#include "forces/aircraft.h"
#include "player/chopper.h"
#include "run/program.h"
#include "player/hud.h"
#include "run/shell_state.h"

namespace {

constexpr u32 kShotEvery = 25;  // ticks between pictures with --shots
constexpr i32 kKeyK = 75;

// Bogey* of a node that is an aircraft still flying, else null.
Bogey* flying(Node* n) {
  Bogey* b = dynamic_cast<Bogey*>(n);
  return b && b->dyingTicks == 0 && b->hitPoints >= 0.0f ? b : nullptr;
}

// The next aircraft still flying (the helicopters first) takes a killing hit
// from the helicopter and goes into its dying spiral. Found in the layers,
// not kept: a crashed aircraft has gone back to its pool.
void shootDownNext(Chopper* chopper) {
  Bogey* target = nullptr;
  for (Node* layer : {GameGlobals::unitsLayer, GameGlobals::debrisLayer})
    for (Node* n = layer->firstChild; n && !target; n = n->nextSibling) target = flying(n);
  if (!target) return;
  MessageImpact hit(nullptr);
  hit.damage = 10000.0f;
  hit.source = chopper;
  target->receive(&hit);
  std::printf("sandbox: shot down an aircraft at tick %u\n", GameGlobals::tick);
}

bool writeShot(const std::string& dir, u32 tick) {
  GLint vp[4];
  glGetIntegerv(GL_VIEWPORT, vp);
  std::vector<u8> rgba((size_t)vp[2] * (size_t)vp[3] * 4);
  glReadPixels(vp[0], vp[1], vp[2], vp[3], GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  char name[32];
  std::snprintf(name, sizeof name, "/sandbox_%05u.png", tick);
  return writePngRgba((dir + name).c_str(), (u32)vp[2], (u32)vp[3], rgba.data(), true);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<const char*> pos;
  bool withAircraft = false;
  u32 downAt = 0, quitAt = 0;
  f32 eyeHeight = 0.0f;
  std::string shots;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--aircraft")) {
      withAircraft = true;
    } else if (!std::strcmp(argv[i], "--down") && i + 1 < argc) {
      downAt = (u32)std::strtoul(argv[++i], nullptr, 10);
    } else if (!std::strcmp(argv[i], "--shots") && i + 1 < argc) {
      shots = argv[++i];
    } else if (!std::strcmp(argv[i], "--eye") && i + 1 < argc) {
      eyeHeight = std::strtof(argv[++i], nullptr);
    } else if (!std::strcmp(argv[i], "--ticks") && i + 1 < argc) {
      quitAt = (u32)std::strtoul(argv[++i], nullptr, 10);
    } else {
      pos.push_back(argv[i]);
    }
  }
  const f32 x = pos.size() >= 2 ? std::strtof(pos[0], nullptr) : 0.0f;
  const f32 z = pos.size() >= 2 ? std::strtof(pos[1], nullptr) : 0.0f;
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

  // The jet flies in the debris layer, the helicopters in the units layer, as
  // the aircraft base places them.
  if (withAircraft) {
    Bogey* aircraft[3];
    const Placement a = {x + 35.0f, 66.0f, z, 0, 0, 0}, b = {x - 30.0f, 62.0f, z + 20.0f, 0, 0, 0},
                    c = {x, 64.0f, z - 35.0f, 0, 0, 0};
    aircraft[0] = poolNew<F35>(RandomState{31}, &a);
    aircraft[1] = poolNew<Apache>(RandomState{32}, &b);
    aircraft[2] = poolNew<Cayuse>(RandomState{33}, &c);
    Node::addChild(GameGlobals::debrisLayer, aircraft[0], true, -1, true);
    Node::addChild(GameGlobals::unitsLayer, aircraft[1], true, -1, true);
    Node::addChild(GameGlobals::unitsLayer, aircraft[2], true, -1, true);
  }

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
      if (withAircraft && e.kind == PlatformEventKind::KeyDown && e.a == kKeyK)
        shootDownNext(chopper);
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
      if (withAircraft && GameGlobals::tick == downAt) shootDownNext(chopper);
    }
    if ((i32)(now - last) >= kTickMs) last = now;
    if (eyeHeight > 0.0f) {
      const f32 none[3] = {0.0f, 0.0f, 0.0f};
      const Placement eye = {chopper->placement.x, chopper->placement.y + eyeHeight, chopper->placement.z, -90.0f, 0.0f,
                             90.0f};
      gRenderer->setCamera(none, &eye);
    }
    ++GameGlobals::frame;
    platformMakeCurrent();
    glEnable(GL_TEXTURE_2D);
    gRenderer->renderShadowMap(chopper);
    gRenderer->renderFrame();
    drawHud(chopper);
    glDisable(GL_TEXTURE_2D);
    static u32 lastShot = 0;
    if (!shots.empty() && GameGlobals::tick / kShotEvery != lastShot / kShotEvery) {
      lastShot = GameGlobals::tick;
      if (!writeShot(shots, GameGlobals::tick)) std::fprintf(stderr, "sandbox: cannot write into %s\n", shots.c_str());
    }
    platformSwapBuffers();
    if (quitAt && GameGlobals::tick >= quitAt) quit = true;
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
