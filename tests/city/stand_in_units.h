#pragma once
// Stand-ins for the ground units, for the tests that build the city without
// the forces: nodes with the unit's real box and collision kinds that keep
// the spawn table's attachment contract. Every test program starts with them
// in the table (tests link this file whole).
#include "rules/spawn_table.h"

// Puts the stand-ins back (every test fixture's reset).
void spawnTableUseStandIns();

enum class UnitKind : u8 {
  Car,
  ManRoaming,
  ManDummySquare,
  RoamingCar,
  SpeedBoat,
  RoamingTruck,
  Cannon,
  Container,
};
const char* unitKindName(UnitKind kind);

// The stand-in unit: a node with the unit's real local box and collision
// kinds. It draws only through drawHook, which a test sets so its pictures
// show where units stand. With `persistent` set (a test's modifier, later the
// damage rules) its release leaves a plain egg under its child id, so it
// comes back at the same id when its parent is rebuilt.
class StandInUnit : public Node {
public:
  UnitKind kind;
  VehicleType vehicleType = VehicleType::SmallCar;
  u8 look = 0;
  u8 persistent = 0;
  i32 colour = -1;
  RandomState seed;
  Box localBox;
  u32 kinds;
  Vec3 areaMin{0.0f, 0.0f, 0.0f};
  Vec3 areaMax{0.0f, 0.0f, 0.0f};
  f32 speed = 0.0f;        // ManState speed, or CarState::speedFactor
  f32 health = 0.0f;       // ManState::health
  u16 model = 0;           // MeshId of the unit's model, for drawHook

  static inline void (*drawHook)(StandInUnit* unit) = nullptr;

  StandInUnit(UnitKind kind, RandomState seed, const Placement* placement, const Box* localBox, u32 kinds);

  void onTransformed() override;
  void draw() override;
  void collide(CollisionQuery* query) override;
  void release() override;
};

// The stand-in behind a node, or null when the node is something else.
StandInUnit* asStandInUnit(Node* node);

// The number of stand-in nodes alive (the pool-return checks count them).
i32 standInUnitsAlive();

QD_POOLED(StandInUnit);
