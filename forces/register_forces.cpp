#include "forces/register_forces.h"

#include "forces/cannon.h"
#include "forces/people.h"
#include "forces/vehicle.h"
#include "rules/spawn_table.h"

namespace {

// What the table held before: units whose classes are not registered yet keep their own accessors.
SpawnTable gBefore{};

Node* spawnManRoaming(RandomState seed, const Vec3* lo, const Vec3* hi, u8 look, f32 speed) {
  return poolNew<ManRoaming>(seed, lo, hi, look, speed);
}

Node* spawnManDummySquare(RandomState seed, const Vec3* a, const Vec3* b, f32 margin) {
  return poolNew<ManDummySquare>(seed, a, b, margin);
}

Node* spawnCannon(RandomState seed, const Placement* p) { return poolNew<Cannon>(seed, p); }

f32* manSpeedOf(Node* n) {
  Man* m = dynamic_cast<Man*>(n);
  if (m) return &m->speed;
  return gBefore.manSpeed ? gBefore.manSpeed(n) : nullptr;
}

f32* manHealthOf(Node* n) {
  Man* m = dynamic_cast<Man*>(n);
  if (m) return &m->health;
  return gBefore.manHealth ? gBefore.manHealth(n) : nullptr;
}

f32* carSpeedFactorOf(Node* n) {
  Car* c = dynamic_cast<Car*>(n);
  if (c) return &c->speedFactor;
  return gBefore.carSpeedFactor ? gBefore.carSpeedFactor(n) : nullptr;
}

}  // namespace

void registerForces() {
  SpawnTable& t = spawnTable();
  if (t.manSpeed != manSpeedOf) gBefore = t;
  t.manRoaming = spawnManRoaming;
  t.manDummySquare = spawnManDummySquare;
  t.cannon = spawnCannon;
  t.manSpeed = manSpeedOf;
  t.manHealth = manHealthOf;
  t.carSpeedFactor = carSpeedFactorOf;
  registerVehicles();
}
