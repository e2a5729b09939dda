/*
 * Fills the spawn table with makers that build StandInUnit nodes where the city asks for ground
 * units, so city tests run without the forces. The makers build units through one helper, which
 * fixes the box, collision kinds and model, and then add what their kind needs. A persistent
 * unit's release leaves an egg in its parent's basket, and hatching that egg rebuilds the unit
 * under the same id. A static initialiser installs the table before the tests run, and fixtures
 * install it again. One counter, raised on construction and lowered on release, tells tests how
 * many units are alive.
 */
#include "tests/city/stand_in_units.h"

#include "engine/collision.h"
#include "engine/egg.h"
#include "engine/mesh_data.h"

// ---- stand-ins ----

namespace {

// Lowered in release(), not in a destructor, so a unit freed by any other way would stay in the
// count.
i32 gStandInsAlive = 0;

constexpr u32 kCarKinds = 0x2038;     // Unit, Solid, Metal, Glass
constexpr u32 kBoatKinds = 0x2438;    // the car's kinds + Hostile
constexpr u32 kPersonKinds = 0x2208;  // Unit, Solid, NoDecal
constexpr u32 kCannonKinds = 0x2428;  // Solid, Metal, Hostile, Unit
constexpr u32 kContainerKinds = 0x28; // Solid, Metal

// What a sleeping stand-in keeps: enough to rebuild it as it was.
class StandInEgg : public Egg {
public:
  UnitKind kind;
  VehicleType vehicleType;
  u8 look;
  i32 colour;
  RandomState seed;
  Box localBox;
  u32 kinds;
  // World-independent copies of the unit's roaming limits; both stay zero for parked cars, guns
  // and containers.
  Vec3 areaMin, areaMax;
  f32 speed, health;
  // Saved for all kinds, but hatch() applies them to cars and containers alone.
  f32 pitch, yaw, roll;

  void hatch(Node* parent, int id) override;
};
QD_POOLED(StandInEgg);

Box boxOf(f32 x0, f32 y0, f32 z0, f32 x1, f32 y1, f32 z1) {
  Box b;
  b.min[0] = x0; b.min[1] = y0; b.min[2] = z0;
  b.max[0] = x1; b.max[1] = y1; b.max[2] = z1;
  b.valid = 1;
  return b;
}

// Taken from the mesh data, so the collision box follows the model when the mesh changes.
Box meshBox(MeshId id) {
  Box b;
  meshBounds(&b, meshById(id));
  return b;
}

Box personBox() { return boxOf(-2.0f, 0.0f, -2.0f, 2.0f, 2.5f, 2.0f); }

MeshId carModel(VehicleType type) { return type == VehicleType::LargeCar ? MeshId::LargeCar : MeshId::SmallCar; }

Placement centreOf(const Vec3* lo, const Vec3* hi) {
  Placement p;
  placementAt(&p, (lo->x + hi->x) * 0.5f, (lo->y + hi->y) * 0.5f, (lo->z + hi->z) * 0.5f);
  return p;
}

// The vehicle type matters for the two car kinds alone. The return after the switch catches values
// outside the enum.
MeshId modelOf(UnitKind kind, VehicleType type) {
  switch (kind) {
    case UnitKind::Car:
    case UnitKind::RoamingCar: return carModel(type);
    case UnitKind::ManRoaming:
    case UnitKind::ManDummySquare: return MeshId::PersonStand;
    case UnitKind::SpeedBoat: return MeshId::Speedboat;
    case UnitKind::RoamingTruck: return MeshId::Truck;
    case UnitKind::Cannon: return MeshId::GunBody;
    case UnitKind::Container: return MeshId::Container;
  }
  return MeshId::SmallCar;
}

// Makers and hatch() both come through here, so the model always matches kind and type. The box
// may be a temporary because the constructor copies it.
StandInUnit* make(UnitKind kind, RandomState seed, const Placement* p, const Box& box, u32 kinds,
                  VehicleType type = VehicleType::SmallCar) {
  StandInUnit* u = poolNew<StandInUnit>(kind, seed, p, &box, kinds);
  u->vehicleType = type;
  u->model = static_cast<u16>(modelOf(kind, type));
  return u;
}

Node* standInCar(VehicleType type, RandomState seed, const Placement* p) {
  return make(UnitKind::Car, seed, p, meshBox(carModel(type)), kCarKinds, type);
}

Node* standInManRoaming(RandomState seed, const Vec3* lo, const Vec3* hi, u8 look, f32 speed) {
  Placement p = centreOf(lo, hi);
  StandInUnit* u = make(UnitKind::ManRoaming, seed, &p, personBox(), kPersonKinds);
  u->areaMin = *lo;
  u->areaMax = *hi;
  u->look = look;
  u->speed = speed;
  u->health = 2.0f;
  return u;
}

// With a at x 0, b at x 10 and a margin of 2, the walk spans x -2 to 12 and the man starts at -2.
Node* standInManDummySquare(RandomState seed, const Vec3* a, const Vec3* b, f32 margin) {
  // Stands on the first corner of the walked rectangle.
  Placement p;
  placementAt(&p, a->x - margin, a->y, a->z - margin);
  StandInUnit* u = make(UnitKind::ManDummySquare, seed, &p, personBox(), kPersonKinds);
  u->areaMin = Vec3{a->x - margin, a->y, a->z - margin};
  u->areaMax = Vec3{b->x + margin, b->y, b->z + margin};
  u->speed = 2.0f;
  u->health = 2.0f;
  return u;
}

// The model given here sets the box alone; make() picks the drawn model through modelOf(), so the
// two must agree.
StandInUnit* roaming(UnitKind kind, VehicleType type, RandomState seed, const Vec3* lo, const Vec3* hi,
                     MeshId model, u32 kinds) {
  Placement p = centreOf(lo, hi);
  StandInUnit* u = make(kind, seed, &p, meshBox(model), kinds, type);
  u->areaMin = *lo;
  u->areaMax = *hi;
  u->speed = 0.5f;  // the roaming constructor halves the speed factor
  return u;
}

Node* standInRoamingCar(VehicleType type, RandomState seed, const Vec3* lo, const Vec3* hi) {
  return roaming(UnitKind::RoamingCar, type, seed, lo, hi, carModel(type), kCarKinds);
}

Node* standInSpeedBoat(RandomState seed, const Vec3* lo, const Vec3* hi) {
  return roaming(UnitKind::SpeedBoat, VehicleType::Speedboat, seed, lo, hi, MeshId::Speedboat, kBoatKinds);
}

Node* standInRoamingTruck(RandomState seed, const Vec3* lo, const Vec3* hi) {
  return roaming(UnitKind::RoamingTruck, VehicleType::RoamingTruck, seed, lo, hi, MeshId::Truck, kCarKinds);
}

Node* standInCannon(RandomState seed, const Placement* p) {
  return make(UnitKind::Cannon, seed, p, boxOf(-3.0f, 0.0f, -3.0f, 3.0f, 3.0f, 3.0f), kCannonKinds);
}

// The other makers return an unattached node. This one gets the parent and leaves attaching to
// spawnStep, so the colour is set inside the callback, before the node is handed over.
void standInPlaceContainer(Node* parent, RandomState seed, const Placement* p, i32 colour) {
  spawnStep(parent, false, [&]() -> Node* {
    StandInUnit* u = make(UnitKind::Container, seed, p, meshBox(MeshId::Container), kContainerKinds);
    u->colour = colour;
    return u;
  });
}

f32* standInSpeed(Node* n) {
  StandInUnit* u = asStandInUnit(n);
  return u ? &u->speed : nullptr;
}

f32* standInHealth(Node* n) {
  StandInUnit* u = asStandInUnit(n);
  return u ? &u->health : nullptr;
}

// Filled by position, so the order must follow SpawnTable's members. Both speed slots share one
// function because men and cars keep their speed in the same field here.
const SpawnTable kStandIns = {
    standInCar,         standInManRoaming,   standInManDummySquare, standInRoamingCar,
    standInSpeedBoat,   standInRoamingTruck, standInCannon,         standInPlaceContainer,
    standInSpeed,       standInSpeed,        standInHealth,
};


void StandInEgg::hatch(Node* parent, int id) {
  Vec3 local;
  // The egg holds a world position, while a child's placement is relative to its parent, so the
  // parent's inverse matrix must be current.
  transformPoint(&local, &parent->inverseWorld, &position);
  Placement p;
  placementAt(&p, local.x, local.y, local.z);
  // Parked cars and containers keep their angles; people, boats and guns come back upright.
  bool keepAngles = kind == UnitKind::Car || kind == UnitKind::Container;
  if (keepAngles) {
    p.pitch = pitch;
    p.yaw = yaw;
    p.roll = roll;
  }
  StandInUnit* u = make(kind, seed, &p, localBox, kinds, vehicleType);
  u->look = look;
  u->colour = colour;
  u->areaMin = areaMin;
  u->areaMax = areaMax;
  u->speed = speed;
  u->health = health;
  // Without this the unit would come back once and then vanish for good at its next release.
  u->persistent = 1;
  bool grow = kind == UnitKind::Car || kind == UnitKind::Container || kind == UnitKind::Cannon;
  // The explicit id puts the unit back under its old number. The egg frees itself last, since its
  // fields are read up to here.
  Node::addChild(parent, u, grow, id, true);
  poolFree(this);
}

}  // namespace

void spawnTableUseStandIns() { spawnTable() = kStandIns; }

namespace {
// Every test program starts with the stand-ins, as the city's tests expect.
const bool gInstalled = (spawnTableUseStandIns(), true);
}  // namespace

const char* unitKindName(UnitKind kind) {
  switch (kind) {
    case UnitKind::Car: return "Car";
    case UnitKind::ManRoaming: return "ManRoaming";
    case UnitKind::ManDummySquare: return "ManDummySquare";
    case UnitKind::RoamingCar: return "RoamingCar";
    case UnitKind::SpeedBoat: return "SpeedBoat";
    case UnitKind::RoamingTruck: return "RoamingTruck";
    case UnitKind::Cannon: return "Cannon";
    case UnitKind::Container: return "Container";
  }
  return "?";
}

StandInUnit* asStandInUnit(Node* node) { return dynamic_cast<StandInUnit*>(node); }
i32 standInUnitsAlive() { return gStandInsAlive; }

StandInUnit::StandInUnit(UnitKind k, RandomState s, const Placement* p, const Box* b, u32 kindSet)
    : kind(k), seed(s), localBox(*b), kinds(kindSet) {
  placement = *p;
  // Collision and the box for culling and queries; drawn only through the hook.
  passFlags = PassFlag::Collide | PassFlag::Draw;
  ++gStandInsAlive;
}

void StandInUnit::onTransformed() {
  // The world box has to come first, because the sphere is made from it.
  boxTransform(&localBox, &box, &world);
  sphereFromBox(&sphere, &box);
}

void StandInUnit::draw() {
  if (drawHook) drawHook(this);
  else clearPassFlags(PassFlag::Draw);
}

void StandInUnit::collide(CollisionQuery* query) { collideLocalBox(query, this, &localBox, kinds); }

void StandInUnit::release() {
  // No egg is left without a parent to hold it, under id 0, or for a square walker, even when it
  // is persistent.
  if (persistent && parent && childId != 0 && kind != UnitKind::ManDummySquare) {
    StandInEgg* e = poolNew<StandInEgg>();
    e->position = Vec3{world.m[12], world.m[13], world.m[14]};
    e->childId = childId;
    e->kind = kind;
    e->vehicleType = vehicleType;
    e->look = look;
    e->colour = colour;
    e->seed = seed;
    e->localBox = localBox;
    e->kinds = kinds;
    e->areaMin = areaMin;
    e->areaMax = areaMax;
    e->speed = speed;
    e->health = health;
    e->pitch = placement.pitch;
    e->yaw = placement.yaw;
    e->roll = placement.roll;
    // The basket is a linked list and the new egg goes to its head.
    e->nextEgg = parent->eggs;
    parent->eggs = e;
  }
  --gStandInsAlive;
  // Comes last, since the code above still reads the parent, the id and the world matrix.
  Node::release();
}
