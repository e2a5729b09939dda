#pragma once
// The units of the ground forces that the city places (parked and roaming
// cars, people, boats, trucks, gun emplacements, containers). The city sits
// below the forces, so it builds them only through this table, which forces/
// fills at start-up (registerForces); the city's own tests fill it with
// stand-ins (tests/city/stand_in_units.h). Every unit keeps the attachment contract,
// because the missions' child-id paths run through these objects:
//  - a constructor returns an unattached node; the caller attaches it (and
//    runs the spawner step first where its rule says so);
//  - a constructor never draws from the caller's generator (it gets its own
//    seed by value);
//  - placeContainer runs the whole spawner step itself.
#include "base/math.h"
#include "engine/node.h"
#include "base/types.h"
#include "rules/vehicle_type.h"

class Egg;

struct SpawnTable {
  // Parked vehicle of that type at the placement (SmallCar or LargeCar, the two car models).
  Node* (*car)(VehicleType type, RandomState seed, const Placement* placement);
  // Person wandering in the box areaMin..areaMax of the parent's frame.
  Node* (*manRoaming)(RandomState seed, const Vec3* areaMin, const Vec3* areaMax, u8 look, f32 speed);
  // Person walking round the rectangle cornerA - margin .. cornerB + margin; leaves no egg.
  Node* (*manDummySquare)(RandomState seed, const Vec3* cornerA, const Vec3* cornerB, f32 margin);
  // Vehicle wandering in a box; its speed factor is already halved once.
  Node* (*roamingCar)(VehicleType type, RandomState seed, const Vec3* areaMin, const Vec3* areaMax);
  Node* (*speedBoat)(RandomState seed, const Vec3* areaMin, const Vec3* areaMax);
  Node* (*roamingTruck)(RandomState seed, const Vec3* areaMin, const Vec3* areaMax);
  Node* (*cannon)(RandomState seed, const Placement* placement);
  // The spawner step for a container under parent's next id; colour 0-7, -1 random.
  void (*placeContainer)(Node* parent, RandomState seed, const Placement* placement, i32 colour);

  // Unit state the builders touch right after construction.
  f32* (*carSpeedFactor)(Node* car);  // CarState::speedFactor of a roaming car
  f32* (*manSpeed)(Node* man);        // ManState speed (units per second)
  f32* (*manHealth)(Node* man);       // ManState::health
};

// The live table: empty until the forces fill it.
SpawnTable& spawnTable();

// Shorthands the builders call.
inline Node* newCar(VehicleType type, RandomState seed, const Placement* p) {
  return spawnTable().car(type, seed, p);
}
inline Node* newManRoaming(RandomState seed, const Vec3* lo, const Vec3* hi, u8 look, f32 speed) {
  return spawnTable().manRoaming(seed, lo, hi, look, speed);
}
inline Node* newManDummySquare(RandomState seed, const Vec3* a, const Vec3* b, f32 margin) {
  return spawnTable().manDummySquare(seed, a, b, margin);
}
inline Node* newRoamingCar(VehicleType type, RandomState seed, const Vec3* lo, const Vec3* hi) {
  return spawnTable().roamingCar(type, seed, lo, hi);
}
inline Node* newSpeedBoat(RandomState seed, const Vec3* lo, const Vec3* hi) {
  return spawnTable().speedBoat(seed, lo, hi);
}
inline Node* newRoamingTruck(RandomState seed, const Vec3* lo, const Vec3* hi) {
  return spawnTable().roamingTruck(seed, lo, hi);
}
inline Node* newCannon(RandomState seed, const Placement* p) { return spawnTable().cannon(seed, p); }
inline void placeContainer(Node* parent, RandomState seed, const Placement* p, i32 colour) {
  spawnTable().placeContainer(parent, seed, p, colour);
}

// --- The spawner step, shared by every builder that places a saveable object. ---
// Looks at the egg waiting under parent's next child id. A plain egg stands
// for an object that slept there: the id counter advances, the egg is hatched
// at that id and spawnBegin returns true (build nothing). Otherwise it returns
// false with *modifier = the waiting modifier (or null): the caller builds the
// object (its own draws already taken) and hands it to spawnAttach.
bool spawnBegin(Node* parent, Egg** modifier);
// Attaches the fresh object with the next id (updateChildren 1), then applies
// the modifier taken by spawnBegin. Only the first egg with the id is taken;
// further eggs with that id stay in the list. A modifier may replace the
// object by another under the same id (and release it): the node standing at
// the id afterwards is returned, never a released one.
Node* spawnAttach(Node* parent, Node* object, bool growBounds, Egg* modifier);
// Both halves for an object made by a function of the table or a builder:
// null when the step hatched an egg, else the attached object.
template <class Make>
Node* spawnStep(Node* parent, bool growBounds, Make make) {
  Egg* modifier = nullptr;
  if (spawnBegin(parent, &modifier)) return nullptr;
  Node* object = make();
  return spawnAttach(parent, object, growBounds, modifier);
}

