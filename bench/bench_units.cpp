// Cost of the enemies' acts per tick: awake gun emplacements firing at a
// hovering helicopter and aircraft orbiting it, with the bullets, missiles
// and smoke they make acting too, and street traffic on a loop of four
// streets, half of it in view (queueing, knock-about physics). Printed as milliseconds per tick and as a
// share of the 33 ms tick.
#include <cstdio>

#include "bench/unit_load.h"
#include "city/road.h"
#include "city/xing.h"
#include "forces/driving_car.h"

int main() {
  using namespace bench;
  setUpActWorld();
  spawnEnemyLoad();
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

  // Half the cars are in view.
  const ActRun run = timeActs([&] {
    for (Road* r : loop)
      for (Node* c = r->firstChild; c; c = c->nextSibling)
        if (DrivingCar* car = dynamic_cast<DrivingCar*>(c))
          if (car->colour & 1) car->noteDrawn();
  });
  std::printf("units: %d people, %d emplacements, %d aircraft, %d driving cars; %d actors with their shots and smoke\n",
              kPeople, kCannons, kAircraft, kDrivingCars, run.actors);
  printActTime(run.msPerTick);
  return 0;
}
