#pragma once
// The enemy load shared by the act-time benchmarks: a hovering helicopter
// stand-in, awake gun emplacements firing at it, aircraft orbiting it and a
// crowd of people, all seeded alike so the runs compare; then a timed run of
// ticks with the renderer's marks imitated each frame.
#include <chrono>
#include <cstdio>
#include <functional>

#include "effects/effects.h"
#include "engine/actor.h"
#include "engine/globals.h"
#include "engine/gfx/renderer.h"
#include "engine/node.h"
#include "engine/platform_state.h"
#include "engine/pool.h"
#include "forces/aircraft.h"
#include "forces/cannon.h"
#include "forces/people.h"
#include "rules/mission.h"

namespace bench {

constexpr int kPeople = 200;  // half roaming (a quarter of those alarmed), half on squares
constexpr int kCannons = 20;
constexpr int kAircraft = 6;
constexpr int kDrivingCars = 60;  // street traffic, placed by each bench
constexpr int kWarmTicks = 300;
constexpr int kTicks = 3000;

// Globals for acts without GL, and the helicopter stand-in at 40 units up.
inline void setUpActWorld() {
  static Mission quietMission;
  gPoolTable = new PoolTable;
  Platform::renderTargetSupported = 0;  // acts only: no GL here
  gRenderer = new Renderer;
  GameGlobals::skillFactor = 1.0f;
  GameGlobals::effectDensity = 1.0f;
  GameGlobals::mission = &quietMission;

  Node* heli = poolNew<Node>();
  placementAt(&heli->placement, 0.0f, 40.0f, 0.0f);
  Node::addChild(GameGlobals::unitsLayer, heli, false, -1, true);
  GameGlobals::player = heli;
}

inline void spawnEnemyLoad() {
  for (int i = 0; i < kCannons; ++i) {
    const Placement p = {(f32)((i % 5) - 2) * 30.0f, 0.0f, (f32)((i / 5) - 2) * 30.0f, 0.0f, 0.0f, 0.0f};
    Cannon* c = poolNew<Cannon>(RandomState{(u32)(100 + i)}, &p);
    c->phase = 1;
    Node::addChild(GameGlobals::unitsLayer, c, false, -1, true);
  }
  for (int i = 0; i < kAircraft; ++i) {
    const Placement p = {(f32)(i - 3) * 40.0f, 60.0f, 80.0f, 0.0f, 0.0f, 0.0f};
    const RandomState s{(u32)(500 + i)};
    Bogey* b = nullptr;
    if (i % 3 == 0) {
      b = poolNew<F35>(s, &p);
      Node::addChild(GameGlobals::debrisLayer, b, true, -1, true);
    } else if (i % 3 == 1) {
      b = poolNew<Apache>(s, &p);
      Node::addChild(GameGlobals::unitsLayer, b, true, -1, true);
    } else {
      b = poolNew<Cayuse>(s, &p);
      Node::addChild(GameGlobals::unitsLayer, b, true, -1, true);
    }
    b->hitPoints = 1e9f;  // they keep flying for the whole run
  }

  for (int i = 0; i < kPeople; ++i) {
    const f32 x = (f32)((i % 20) - 10) * 6.0f, z = (f32)((i / 20) - 5) * 6.0f;
    const Vec3 lo{x, 0.0f, z}, hi{x + 5.0f, 0.0f, z + 5.0f};
    Node* n;
    if (i % 2 == 0) {
      ManRoaming* m = poolNew<ManRoaming>(RandomState{(u32)(900 + i)}, &lo, &hi, (u8)(i & 7), 2.0f);
      m->alarmed = (i % 8) == 0;
      m->seen = 1;  // as if drawn: the alarmed ones aim and fire
      n = m;
    } else {
      n = poolNew<ManDummySquare>(RandomState{(u32)(900 + i)}, &lo, &hi, 1.0f);
    }
    Node::addChild(GameGlobals::unitsLayer, n, false, -1, true);
  }
}

struct ActRun {
  int actors = 0;  // counted after the warm-up
  double msPerTick = 0;
};

// Warms up, then times kTicks ticks. Each frame the near people are marked
// drawn, as the renderer would, and markDrawn adds the bench's own marks.
inline ActRun timeActs(const std::function<void()>& markDrawn) {
  ActRun run;
  for (int i = 0; i < kWarmTicks; ++i) {
    ++GameGlobals::tick;
    runActors();
  }
  for (Actor* a = GameGlobals::actors; a; a = a->next) ++run.actors;
  const auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < kTicks; ++i) {
    ++GameGlobals::tick;
    ++GameGlobals::frame;
    for (Node* c = GameGlobals::unitsLayer->firstChild; c; c = c->nextSibling)
      if (ManMoving* m = dynamic_cast<ManMoving*>(c)) {
        m->seen = 1;
        m->lastDrawnFrame = GameGlobals::frame;
      }
    if (markDrawn) markDrawn();
    runActors();
  }
  const auto t1 = std::chrono::steady_clock::now();
  run.msPerTick = std::chrono::duration<double, std::milli>(t1 - t0).count() / kTicks;
  return run;
}

inline void printActTime(double ms) {
  std::printf("act time per tick: %.4f ms (%.2f %% of the 33 ms tick)\n", ms, ms / 33.0 * 100.0);
}

}  // namespace bench
