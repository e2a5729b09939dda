// Cost of the units' acts per tick in the generated city: the load of
// bench_units (emplacements, aircraft, people) plus 60 cars driving the
// streets of the real city window around the helicopter, with the window's
// own people, emplacements and boats acting too. Printed as milliseconds per tick and as a
// share of the 33 ms tick.
#include <cstdio>
#include <vector>

#include "bench/unit_load.h"
#include "city/city_world.h"
#include "forces/driving_car.h"
#include "forces/register_forces.h"

int main() {
  using namespace bench;
  setUpActWorld();
  spawnEnemyLoad();
  // The streets of the window under the helicopter, with a car every 15
  // units along the longer ones until there are 60.
  registerForces();
  CityWorld city;
  city.create();
  city.streamTo(0.0f, 0.0f);
  city.forceLazyBuilds();
  std::vector<Road*> roads;
  std::vector<Node*> stack{city.root};
  while (!stack.empty()) {
    Node* n = stack.back();
    stack.pop_back();
    if (Road* r = dynamic_cast<Road*>(n)) {
      if (r->length >= 30) roads.push_back(r);
    }
    for (Node* c = n->firstChild; c; c = c->nextSibling) stack.push_back(c);
  }
  int cars = 0;
  for (int round = 0; cars < kDrivingCars && !roads.empty() && round < 64; ++round)
    for (Road* r : roads) {
      const f32 d = 5.0f + 15.0f * (f32)round;
      if (cars == kDrivingCars || d > (f32)r->length - 5.0f) continue;
      DrivingCar* car = poolNew<DrivingCar>((VehicleType)(cars % 3), RandomState{(u32)(2000 + cars)}, r, r->direction, d);
      Node::addChild(r, car, false, 0, true);
      ++cars;
    }

  const ActRun run = timeActs(nullptr);
  std::printf("units: %d people, %d emplacements, %d aircraft, %d driving cars on %zu streets, and the window's own;"
              " %d actors with their shots and smoke\n",
              kPeople, kCannons, kAircraft, cars, roads.size(), run.actors);
  printActTime(run.msPerTick);
  city.destroy();
  return 0;
}
