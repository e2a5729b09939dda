#pragma once
// Spawner records of the persistent people, emplacements and wrecks. A kept
// object turns into its egg when its area streams out and the egg turns back
// into the object when the area is rebuilt, so damage, deaths, alarms and
// mission tags survive the trip. The marked eggs keep the object on the radar
// at its last position while it sleeps.
#include "engine/egg.h"
#include "engine/marker.h"
#include "engine/pool.h"
#include "forces/cannon.h"
#include "forces/car_wreck.h"
#include "forces/people.h"

// The egg header and radar marker every marked unit egg shares.
class MarkedUnitEgg : public Egg, public Marker {
 public:
  bool diesWithNode() override { return false; }
  bool isModifier() override { return false; }
  void release() override { releaseMarkedEgg(this); }
  void getPosition(Vec3* out) override { *out = position; }

 protected:
  explicit MarkedUnitEgg(const Vec3* worldPosition);
  // The egg's position in the parent's frame, angles 0.
  void localPlacement(Placement* out, const Node* parent) const;
  // The object takes over the kept marker kind; the egg leaves the radar and its block goes back.
  void handOver(Marker* object);
};

class EggMan : public MarkedUnitEgg {
 public:
  ManState state;

  explicit EggMan(const Vec3* position);
  void hatch(Node* parent, int childId) override;
};

class EggCannon : public MarkedUnitEgg {
 public:
  CannonState state;

  explicit EggCannon(const Vec3* position);
  void hatch(Node* parent, int childId) override;
};

// A wreck has no marker: it is neither a target nor hostile.
class EggCarWreck : public Egg {
 public:
  CarWreckState state;

  EggCarWreck(const Vec3* position, const CarWreckState* saved);
  void hatch(Node* parent, int childId) override;
  bool diesWithNode() override { return false; }
  bool isModifier() override { return false; }
};

// Pushes egg at the head of parent's egg list under the object's child id
// (the release steps shared by every unit that sleeps).
void keepEgg(Node* parent, Egg* egg, u16 childId);

QD_POOLED(EggMan);
QD_POOLED(EggCannon);
QD_POOLED(EggCarWreck);
