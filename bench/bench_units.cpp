// Cost of the enemies' acts per tick: awake gun emplacements firing at a
// hovering helicopter and aircraft orbiting it, with the bullets, missiles
// and smoke they make acting too, and street traffic on a loop of four
// streets, half of it in view (queueing, knock-about physics). Printed as milliseconds per tick and as a
// share of the 33 ms tick.
#include <chrono>
#include <cstdio>

#include "effects/effects.h"
#include "engine/actor.h"
#include "engine/globals.h"
#include "engine/gfx/renderer.h"
#include "engine/node.h"
#include "engine/platform_state.h"
#include "engine/pool.h"
#include "forces/aircraft.h"
#include "forces/cannon.h"
#include "forces/driving_car.h"
#include "city/road.h"
#include "city/xing.h"
#include "forces/people.h"
#include "rules/mission.h"

namespace {

constexpr int kPeople = 200;  // half roaming (a quarter of those alarmed), half on squares
constexpr int kCannons = 20;
constexpr int kAircraft = 6;
constexpr int kDrivingCars = 60;
constexpr int kWarmTicks = 300;
constexpr int kTicks = 3000;

Mission gQuietMission;

}  // namespace

int main() {
  gPoolTable = new PoolTable;
  Platform::renderTargetSupported = 0;  // acts only: no GL here
  gRenderer = new Renderer;
  GameGlobals::skillFactor = 1.0f;
  GameGlobals::effectDensity = 1.0f;
  GameGlobals::mission = &gQuietMission;

  Node* heli = poolNew<Node>();
  placementAt(&heli->placement, 0.0f, 40.0f, 0.0f);
  Node::addChild(GameGlobals::unitsLayer, heli, false, -1, true);
  GameGlobals::player = reinterpret_cast<Chopper*>(heli);
  playerNodeOf = [](Chopper* c) { return reinterpret_cast<Node*>(c); };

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
  // A clockwise loop of one-way streets, 200 units a side, 15 cars on each.
  Node* streets = poolNew<Node>();
  Node::addChild(GameGlobals::worldRoot, streets, false, -1, true);
  Xing* corner[4] = {poolNew<Xing>(-10, -10, 1u), poolNew<Xing>(10, -10, 1u), poolNew<Xing>(10, 10, 1u),
                     poolNew<Xing>(-10, 10, 1u)};
  Road* loop[4];
  for (int i = 0; i < 4; ++i) {
    Xing* a = corner[i];
    Xing* b = corner[(i + 1) & 3];
    Vec3 start{a->x * 10.0f, 0.0f, a->z * 10.0f};
    Vec3 d{(f32)(b->x - a->x), 0.0f, (f32)(b->z - a->z)};
    normalize(&d);
    loop[i] = poolNew<Road>(&start, &d, a, b, (u16)200, 7.0f, (u8)0);
    a->roads[loop[i]->direction] = loop[i];
    Node::addChild(streets, loop[i], false, -1, true);
  }
  for (int i = 0; i < kDrivingCars; ++i) {
    Road* r = loop[i & 3];
    DrivingCar* car = poolNew<DrivingCar>((VehicleType)(i % 3), RandomState{(u32)(2000 + i)}, r, r->direction,
                                          (f32)(i / 4) * 13.0f);
    Node::addChild(r, car, false, 0, true);
  }

  for (int i = 0; i < kWarmTicks; ++i) {
    ++GameGlobals::tick;
    runActors();
  }
  int actors = 0;
  for (Actor* a = GameGlobals::actors; a; a = a->next) ++actors;
  const auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < kTicks; ++i) {
    ++GameGlobals::tick;
    ++GameGlobals::frame;
    // The renderer marks the near people drawn each frame, and half the cars.
    for (Node* c = GameGlobals::unitsLayer->firstChild; c; c = c->nextSibling)
      if (ManMoving* m = dynamic_cast<ManMoving*>(c)) {
        m->seen = 1;
        m->lastDrawnFrame = GameGlobals::frame;
      }
    for (Road* r : loop)
      for (Node* c = r->firstChild; c; c = c->nextSibling)
        if (DrivingCar* car = dynamic_cast<DrivingCar*>(c))
          if (car->colour & 1) car->noteDrawn();
    runActors();
  }
  const auto t1 = std::chrono::steady_clock::now();
  const double ms = std::chrono::duration<double, std::milli>(t1 - t0).count() / kTicks;
  std::printf("units: %d people, %d emplacements, %d aircraft, %d driving cars; %d actors with their shots and smoke\n",
              kPeople, kCannons, kAircraft, kDrivingCars, actors);
  std::printf("act time per tick: %.4f ms (%.2f %% of the 33 ms tick)\n", ms, ms / 33.0 * 100.0);
  return 0;
}
