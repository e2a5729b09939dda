/*
 * Keeps units as small records on a parent node and rebuilds them on hatching. Positions are
 * stored in world space and converted to the parent's frame at that moment. Each hatch() frees its
 * egg, so the egg must not be used afterwards.
 */
#include "forces/unit_eggs.h"

#include "engine/node.h"

// Pushes onto the front of the parent's list, so the newest egg comes first.
void keepEgg(Node* parent, Egg* egg, u16 childId) {
  egg->childId = childId;
  egg->nextEgg = parent->eggs;
  parent->eggs = egg;
}

MarkedUnitEgg::MarkedUnitEgg(const Vec3* worldPosition) {
  nextEgg = nullptr;
  position = *worldPosition;
  childId = 0;
}

void MarkedUnitEgg::localPlacement(Placement* out, const Node* parent) const {
  Vec3 local;
  transformPoint(&local, &parent->inverseWorld, &position);
  placementAt(out, local.x, local.y, local.z);
}

void MarkedUnitEgg::handOver(Marker* object) {
  // Copied first, because clearing the egg's marker overwrites kind. The egg gives up its marker
  // before being freed, even when the pool supplied no object.
  const u32 kept = kind;
  if (kind != MarkerKind::None) Marker::setKind(this, MarkerKind::None);
  if (object && object->kind != kept) Marker::setKind(object, kept);
  poolFree(this);
}

EggMan::EggMan(const Vec3* at) : MarkedUnitEgg(at), state{} {}

void EggMan::hatch(Node* parent, int id) {
  Placement p;
  localPlacement(&p, parent);
  ManRoaming* man = poolNew<ManRoaming>(&state, &p);
  if (man) Node::addChild(parent, man, false, id, true);
  handOver(man);
}

EggCannon::EggCannon(const Vec3* at) : MarkedUnitEgg(at), state{} {}

void EggCannon::hatch(Node* parent, int id) {
  Placement p;
  localPlacement(&p, parent);
  Cannon* cannon = poolNew<Cannon>(&state, &p);
  if (cannon) Node::addChild(parent, cannon, true, id, true);
  handOver(cannon);
}

EggCarWreck::EggCarWreck(const Vec3* at, const CarWreckState* saved) : state(*saved) {
  nextEgg = nullptr;
  position = *at;
  childId = 0;
}

void EggCarWreck::hatch(Node* parent, int id) {
  Vec3 local;
  transformPoint(&local, &parent->inverseWorld, &position);
  // A wreck egg carries no marker, so it is freed directly without handOver().
  if (CarWreck* wreck = poolNew<CarWreck>(&local, &state)) Node::addChild(parent, wreck, false, id, true);
  poolFree(this);
}
