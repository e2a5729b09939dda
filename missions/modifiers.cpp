/*
 * Carries out the changes a mission wants on city objects once they exist. Target records cast the
 * node they receive and alter it in place, or swap it for a destroyable part; launch records treat
 * the node as a parent and hang new vehicles, people or a pad under it. A record's own marker
 * stands in until then, and apply usually hands its kind on to the object. Release comes last on
 * each path because the record's fields are read up to that point.
 */
#include "missions/modifiers.h"

#include <cmath>

#include "city/helipad.h"
#include "city/road.h"
#include "engine/globals.h"
#include "engine/node.h"
#include "engine/gfx/genmesh.h"
#include "engine/mesh_data.h"
#include "forces/cannon.h"
#include "forces/container.h"
#include "forces/mesh_target.h"
#include "forces/people.h"
#include "forces/roaming_car.h"
#include "forces/vehicle.h"
#include "missions/mission2.h"
#include "missions/traffic.h"
#include "rules/spawn_table.h"

namespace {
const Vec3 kOrigin{0.0f, 0.0f, 0.0f};

// Mission points are in world space, but a child's placement is relative to its parent, hence the
// parent's inverse matrix.
void toLocal(Vec3* out, Node* node, const Vec3* world) { transformPoint(out, &node->inverseWorld, world); }
} // namespace

// ---- the record ----

EggMod::EggMod(const Vec3* at, u32 markerKind) {
  nextEgg = nullptr;
  // The subclasses here all pass the origin; placeAtAnchor writes the real anchor position before
  // it applies or queues the record.
  position = *at;
  childId = 0;
  if (markerKind != 0) Marker::setKind(this, markerKind);
}

void EggMod::hatch(Node*, int) {}
bool EggMod::diesWithNode() { return false; }
Basket* EggMod::asBasket() { return nullptr; }
void EggMod::release() { releaseMarkedEgg(this); }
bool EggMod::isModifier() { return true; }
void EggMod::apply(Node*) { release(); }
void EggMod::getPosition(Vec3* out) { *out = position; }

// ---- target modifiers ----
// A node of another class is left as it is; the record is released all the
// same, so its marker does not stay on the radar for a target that never comes.

EggHelipadMustLand::EggHelipadMustLand() : EggMod(&kOrigin, MarkerKind::LandingPad) {}

void EggHelipadMustLand::apply(Node* target) {
  if (Helipad* pad = dynamic_cast<Helipad*>(target)) {
    Marker::setKind(pad, kind);
    pad->mustLand = 1;
  }
  release();
}

EggCarTarget::EggCarTarget(i8 colour_, i8 vehicleType_, i8 occupantLook_)
    : EggMod(&kOrigin, MarkerKind::Target), colour(colour_), vehicleType(vehicleType_), occupantLook(occupantLook_) {}

void EggCarTarget::apply(Node* target) {
  if (Car* car = dynamic_cast<Car*>(target)) {
    Marker::setKind(car, kind);
    car->missionTag = 1;
    car->persistent = 1;
    if (colour >= 0) car->colour = (u8)colour;
    if (vehicleType >= 0) car->vehicleType = (VehicleType)vehicleType;
    if (occupantLook >= 0) car->occupantLook = occupantLook;
    // Raises the maximum first and then fills up to it, so a car with a maximum of 50 ends with
    // 200 hit points whatever damage it had.
    car->maxHitPoints *= 4.0f;
    car->hitPoints = car->maxHitPoints;
  }
  release();
}

EggCannonTarget::EggCannonTarget(f32 factor) : EggMod(&kOrigin, MarkerKind::Target), hitPointFactor(factor) {}

void EggCannonTarget::apply(Node* target) {
  if (Cannon* cannon = dynamic_cast<Cannon*>(target)) {
    Marker::setKind(cannon, kind);
    cannon->missionTag = 1;
    if (cannon->phase == 0) cannon->phase = 1;
    cannon->persistent = 1;
    cannon->maxHealth *= hitPointFactor;
    cannon->health = cannon->maxHealth;
  }
  release();
}

EggManTarget::EggManTarget(f32 factor) : EggMod(&kOrigin, MarkerKind::Target), hitPointFactor(factor) {}

void EggManTarget::apply(Node* target) {
  if (ManRoaming* man = dynamic_cast<ManRoaming*>(target)) {
    Marker::setKind(man, kind);
    man->missionTag = 1;
    man->alarmed = 1;
    man->persistent = 1;
    man->health *= hitPointFactor;
  }
  release();
}

EggContainerTarget::EggContainerTarget(f32 factor) : EggMod(&kOrigin, MarkerKind::Target), hitPointFactor(factor) {}

void EggContainerTarget::apply(Node* target) {
  if (Container* box = dynamic_cast<Container*>(target)) {
    Marker::setKind(box, kind);
    box->missionTag = 1;
    box->persistent = 1;
    if (colour >= 0) box->colour = (u8)colour;
    // A factor of 0 or less keeps the container's own hit points. Otherwise the scaled current
    // value also becomes the maximum, so 100 with a factor of 2.5 gives 250 for both.
    if (hitPointFactor > 0.0f) {
      box->hitPoints *= hitPointFactor;
      box->maxHitPoints = box->hitPoints;
    }
  }
  release();
}

EggGenMeshShadowTargetTarget::EggGenMeshShadowTargetTarget(f32 hp)
    : EggMod(&kOrigin, MarkerKind::Target), hitPoints(hp) {}

// The building part that was just built is released here; the builders keep
// no pointer to it (spawnStep hands back what stands at the id afterwards).
void EggGenMeshShadowTargetTarget::apply(Node* target) {
  // The new part is hung where the old one was, so a node without a parent, or one of another
  // class, is left alone.
  GenMeshShadow* old = dynamic_cast<GenMeshShadow*>(target);
  Node* parent = old ? old->parent : nullptr;
  if (!old || !parent) {
    release();
    return;
  }
  const Mesh* wreck = old->mesh == meshById(MeshId::Barn) ? meshById(MeshId::BarnWreck) : nullptr;
  // Built before the old part is released, because it reads that part's mesh, texture, placement
  // and kinds, and because an empty pool must leave the old part standing.
  GenMeshShadowTarget* part = poolNew<GenMeshShadowTarget>(RandomState{GameGlobals::tick}, old->mesh, wreck, hitPoints,
                                                           old->texture, old->texture, old->repeat, &old->placement,
                                                           old->kinds);
  if (!part) {
    release();
    return;
  }
  // Saved first, since old must not be read after its release; the new part then takes over the
  // id, so later paths through this id reach it.
  u16 id = old->childId;
  old->release();
  Node::addChild(parent, part, true, id, true);
  Marker::setKind(part, kind);
  part->persistent = 1;
  // The constructor sets kind to Target, which gives tag 1; a record whose kind was changed yields
  // a part with tag 0.
  part->missionTag = kind == MarkerKind::Target ? 1 : 0;
  part->hitPoints = hitPoints;
  part->maxHitPoints = hitPoints;
  release();
}

// ---- launch modifiers ----

EggLaunchDrivingCar::EggLaunchDrivingCar(u32 seed_, i8 vehicleType_, i8 occupantLook_, i8 colour_, u8 missionTag_,
                                         f32 hitPointFactor_, f32 speedFactor_, i8 colour2_, u32 markerKind)
    : EggMod(&kOrigin, markerKind), colour(colour_), colour2(colour2_), vehicleType(vehicleType_),
      missionTag(missionTag_), occupantLook(occupantLook_), speedFactor(speedFactor_),
      hitPointFactor(hitPointFactor_), seed(seed_) {}

// What every launched vehicle gets: the record's marker, tag and overrides.
static void launchedVehicle(Car* car, u32 markerKind, u8 missionTag, i8 colour, i8 colour2, i8 occupantLook,
                            f32 speedFactor, f32 hitPointFactor, u8 oilOnly) {
  Marker::setKind(car, markerKind);
  car->missionTag = missionTag;
  car->persistent = 1;
  if (colour >= 0) car->colour = (u8)colour;
  if (colour2 >= 0) car->colour2 = (u8)colour2;
  if (occupantLook >= 0) car->occupantLook = occupantLook;
  if (speedFactor > 0.0f) car->speedFactor = speedFactor;
  if (hitPointFactor > 0.0f) {
    car->hitPoints *= hitPointFactor;
    car->maxHitPoints = car->hitPoints;
  }
  if (oilOnly) car->oilOnly = 1;
}

void EggLaunchDrivingCar::apply(Node* target) {
  Road* road = dynamic_cast<Road*>(target);
  Node* vehicle = nullptr;
  if (road) {
    u8 dir = road->direction;
    // The stored seed is stepped once for the vehicle's own random state and, for cars, once more
    // for the distance, so the two use separate draws.
    u32 s1 = nextSeed(seed);
    // A kept type (-1) reads as 255 and builds nothing.
    const VehicleType type = (VehicleType)vehicleType;
    switch (type) {
    case VehicleType::SmallCar:
    case VehicleType::LargeCar:
    case VehicleType::PoliceCar: {
      u32 s2 = nextSeed(s1);
      // Keeps the car off the road's ends by choosing between 10 and 90 percent of its length. An
      // output of 0 on a road of length 200 gives 20, and 32767 gives 180.
      f32 distance = (f32)((0.1f + 0.8f * (f32)seedOutput(s2) / 32767.0f) * (f32)road->length);
      vehicle = newTrafficDrivingCar(type, RandomState{seedOutput(s1)}, road, dir, distance);
      break;
    }
    case VehicleType::Tank:
    case VehicleType::TankVariant:
      vehicle = newTrafficTank(RandomState{seedOutput(s1)}, road, dir, type == VehicleType::TankVariant ? 1 : 0);
      break;
    case VehicleType::Motorcycle: vehicle = newTrafficMotorcycle(RandomState{seedOutput(s1)}, road, dir); break;
    case VehicleType::Truck: vehicle = newTrafficTruck(RandomState{seedOutput(s1)}, road, dir); break;
    default: break;
    }
  }
  // Null if the node is not a road, the type is not listed or the pool gave nothing; the record is
  // then released without a launch.
  if (vehicle) {
    Node::addChild(road, vehicle, false, 0, true);
    if (Car* car = dynamic_cast<Car*>(vehicle))
      launchedVehicle(car, kind, missionTag, colour, colour2, occupantLook, speedFactor, hitPointFactor, oilOnly);
  }
  release();
}

EggLaunchRoamingCar::EggLaunchRoamingCar(u32 seed_, f32 halfSize_, i8 vehicleType_, i8 occupantLook_, u8 missionTag_,
                                         f32 hitPointFactor_, f32 speedFactor_, u32 markerKind, const Vec3* point_)
    : EggMod(&kOrigin, markerKind), vehicleType(vehicleType_), missionTag(missionTag_), occupantLook(occupantLook_),
      speedFactor(speedFactor_), hitPointFactor(hitPointFactor_), halfSize(halfSize_), seed(seed_), point(*point_) {}

// Moves point into the target node's space and builds a square with no height round it: a local x
// of 10 and a halfSize of 50 give -40 to 60.
void EggLaunchRoamingCar::apply(Node* target) {
  Vec3 l;
  toLocal(&l, target, &point);
  Vec3 lo{l.x - halfSize, l.y, l.z - halfSize};
  Vec3 hi{l.x + halfSize, l.y, l.z + halfSize};
  RandomState rs{seed};
  Node* vehicle = nullptr;
  const VehicleType type = (VehicleType)vehicleType;
  switch (type) {
  case VehicleType::Speedboat: vehicle = poolNew<SpeedBoat>(rs, &lo, &hi); break;
  case VehicleType::RoamingSmallCar:
  case VehicleType::RoamingLargeCar:
  case VehicleType::RoamingPoliceCar: vehicle = poolNew<RoamingCar>(type, rs, &lo, &hi); break;
  case VehicleType::RoamingTruck: vehicle = poolNew<RoamingTruck>(rs, &lo, &hi); break;
  default: break;
  }
  if (vehicle) {
    Node::addChild(target, vehicle, false, 0, true);
    if (Car* car = dynamic_cast<Car*>(vehicle))
      launchedVehicle(car, kind, missionTag, colour, colour2, occupantLook, speedFactor, hitPointFactor, 0);
  }
  release();
}

EggLaunchMob::EggLaunchMob(u32 seed_, u8 count_, f32 spread_, i8 look_, u8 alarmed_, u8 missionTag_,
                           f32 hitPointFactor_, f32 speed_, u32 markerKind)
    : EggMod(&kOrigin, markerKind), look(look_), missionTag(missionTag_), count(count_), alarmed(alarmed_),
      speed(speed_), hitPointFactor(hitPointFactor_), spread(spread_), seed(seed_) {}

void EggLaunchMob::apply(Node* target) {
  // One running seed feeds the ring angle, the look and the person in that order, so setting a
  // ring or a fixed look changes the draws that follow.
  u32 s = seed;
  Vec3 c;
  toLocal(&c, target, &position);
  for (u32 i = 0; i < count; i++) {
    Vec3 p = c;
    if (ringRadius > 0.0f) {
      s = nextSeed(s);
      // The range of 360 radians is about 57 turns, so the points still reach all round the ring.
      // Converting to degrees would move the people each seed now places.
      f32 a = 360.0f * (f32)seedOutput(s) / 32767.0f; // radians, as the scripts were tuned
      p.x = c.x + ringRadius * std::cos(a);
      p.z = c.z + ringRadius * std::sin(a);
    }
    f32 manSpeed = speed >= 0.0f ? speed : 2.0f;
    u8 manLook;
    if (look >= 0) {
      manLook = (u8)look;
    } else {
      s = nextSeed(s);
      // Scales the 15-bit output to a look from 0 to 3: 16384 times 4 is 65536, and shifting by 15
      // gives 2.
      manLook = (u8)((seedOutput(s) * 4) >> 15);
    }
    s = nextSeed(s);
    Vec3 lo{p.x - spread, p.y, p.z - spread};
    Vec3 hi{p.x + spread, p.y, p.z + spread};
    ManRoaming* man = poolNew<ManRoaming>(RandomState{seedOutput(s)}, &lo, &hi, manLook, manSpeed);
    // An empty pool skips this person only; the seed has already moved on.
    if (!man) continue;
    Node::addChild(target, man, true, 0, true);
    man->alarmed = alarmed;
    man->persistent = 1;
    Marker::setKind(man, kind);
    man->missionTag = missionTag;
    if (hitPointFactor > 0.0f) man->health *= hitPointFactor;
  }
  release();
}

EggLaunchHelipad::EggLaunchHelipad() : EggMod(&kOrigin, MarkerKind::Target) {}

void EggLaunchHelipad::apply(Node* target) {
  Vec3 l;
  toLocal(&l, target, &position);
  Placement p{l.x, l.y, l.z, 0.0f, 0.0f, 0.0f};
  if (Helipad* pad = poolNew<Helipad>(&p)) {
    Node::addChild(target, pad, true, 0, true);
    // Clearing only the draw pass hides the pad but keeps the node and its must-land role.
    pad->clearPassFlags(PassFlag::Draw);
    Marker::setKind(pad, MarkerKind::LandingPad);
    pad->mustLand = 1;
  }
  release();
}
