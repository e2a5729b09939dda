#pragma once
// The hooks through which the city, the units, the power-ups and the
// helicopter report to the running mission (reached through
// GameGlobals::mission, null outside a mission). Callers do not test the
// pointer: units exist only while a mission is set.
#include "base/types.h"
#include "engine/pool.h"

class Node;
class Road;

class Mission : public Object {
public:
  // A highrise placed on the special site; random15 is a 15-bit value.
  virtual void onSiteBuilding(u32 random15, Node* building, i32 ordinal) {}
  // The special site is being built; node is its ground node.
  virtual void onSiteArea(u32 random15, Node* node, i32 index) {}
  // The helicopter left the ground (also bumps and rotor strikes).
  virtual void onTakeOff() {}
  // The helicopter landed on a must-land pad (flag and marker already cleared).
  virtual void onMustLandLanding() {}
  // A watched power-up (PowerUpKind 0-9) was picked up.
  virtual void onPowerUpCollected(i32 kind) {}
  // Objects turned into targets at run time.
  virtual void addTargets(i32 count) {}
  // An object with a non-zero MissionTag was destroyed.
  virtual void onTaggedDestroyed(i32 tag) {}
  // A street segment that is neither a water side nor closed was laid.
  virtual void populateRoad(Road* road) {}
  // Which PowerUpKind a new destroyable object drops (-1: none); an
  // implementation steps the caller's seed.
  virtual i32 pickPowerUp(u32* seed) { return -1; }
};

// The byte a targetable object reports when destroyed.
// Small values other than 1 are group numbers chosen by a mission script.
struct MissionTag {
  static constexpr u8 None = 0;
  static constexpr u8 Target = 1;
  static constexpr u8 RandomCayuse = 120;
  static constexpr u8 RandomApache = 121;
  static constexpr u8 RandomF35 = 122;
};
