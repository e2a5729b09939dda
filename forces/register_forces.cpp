/*
 * Connects the city's spawn table to the pooled people and cannons, and lets the other unit kinds
 * add their own entries. The spawn functions return a node that they have not hung anywhere, so
 * placing it in the tree is left to the caller.
 */
#include "forces/register_forces.h"

#include "forces/cannon.h"
#include "forces/container.h"
#include "forces/people.h"
#include "forces/roaming_car.h"
#include "forces/vehicle.h"
#include "rules/spawn_table.h"

namespace {

Node* spawnManRoaming(RandomState seed, const Vec3* lo, const Vec3* hi, u8 look, f32 speed) {
  return poolNew<ManRoaming>(seed, lo, hi, look, speed);
}

Node* spawnManDummySquare(RandomState seed, const Vec3* a, const Vec3* b, f32 margin) {
  return poolNew<ManDummySquare>(seed, a, b, margin);
}

Node* spawnCannon(RandomState seed, const Placement* p) { return poolNew<Cannon>(seed, p); }

// Points straight into the man, so it is good only while he lives. Writing through it bypasses
// setSpeed(), and a walk under way keeps its old timing.
f32* manSpeedOf(Node* n) {
  Man* m = dynamic_cast<Man*>(n);
  return m ? &m->speed : nullptr;
}

f32* manHealthOf(Node* n) {
  Man* m = dynamic_cast<Man*>(n);
  return m ? &m->health : nullptr;
}

}  // namespace

void registerForces() {
  SpawnTable& t = spawnTable();
  t.manRoaming = spawnManRoaming;
  t.manDummySquare = spawnManDummySquare;
  t.cannon = spawnCannon;
  t.manSpeed = manSpeedOf;
  t.manHealth = manHealthOf;
  registerVehicles();
  registerContainers();
  registerRoamingVehicles();
}
