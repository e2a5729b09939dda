#pragma once
// The roles a mission gives to objects of the generated city. A modifier is
// placed at an anchor's id path (placeAtAnchor), waits in the egg lists until
// the city builds its object, then does its work once in apply and releases
// itself. Byte overrides are signed: a negative value keeps the object's own.
#include "base/math.h"
#include "base/types.h"
#include "engine/egg.h"
#include "engine/marker.h"

class EggMod : public Egg, public Marker {
public:
  // Links the marker at the head of GameGlobals::markers when kind is non-zero.
  EggMod(const Vec3* position, u32 kind);

  void hatch(Node* parent, int childId) override;
  bool diesWithNode() override;
  Basket* asBasket() override;
  void release() override;
  bool isModifier() override;
  // The base releases the modifier; subclasses do their work, then release.
  void apply(Node* target) override;
  void getPosition(Vec3* out) override;
};

// The home pad (or any pad) becomes the pad the player must land on.
class EggHelipadMustLand : public EggMod {
public:
  EggHelipadMustLand();
  void apply(Node* target) override;
};

class EggCarTarget : public EggMod {
public:
  i8 colour;
  i8 vehicleType;
  i8 occupantLook;
  EggCarTarget(i8 colour, i8 vehicleType, i8 occupantLook);
  void apply(Node* target) override;
};

class EggCannonTarget : public EggMod {
public:
  f32 hitPointFactor;
  explicit EggCannonTarget(f32 hitPointFactor);
  void apply(Node* target) override;
};

class EggManTarget : public EggMod {
public:
  f32 hitPointFactor;
  explicit EggManTarget(f32 hitPointFactor);
  void apply(Node* target) override;
};

class EggContainerTarget : public EggMod {
public:
  i8 colour = -1;
  f32 hitPointFactor;
  explicit EggContainerTarget(f32 hitPointFactor);
  void apply(Node* target) override;
};

// Replaces a building part by a destroyable one under the same child id.
class EggGenMeshShadowTargetTarget : public EggMod {
public:
  f32 hitPoints;
  explicit EggGenMeshShadowTargetTarget(f32 hitPoints);
  void apply(Node* target) override;
};

// One vehicle on the street at the end of the path: a SmallCar, LargeCar or
// PoliceCar driving, a Tank or TankVariant (the tank's two variants), a
// Motorcycle or a Truck (vehicleType holds the VehicleType).
class EggLaunchDrivingCar : public EggMod {
public:
  i8 colour;
  i8 colour2;
  i8 vehicleType;
  u8 missionTag;
  i8 occupantLook;
  f32 speedFactor;
  f32 hitPointFactor;
  u32 seed;
  u8 oilOnly = 0; // set by the scripts that want it
  EggLaunchDrivingCar(u32 seed, i8 vehicleType, i8 occupantLook, i8 colour, u8 missionTag, f32 hitPointFactor,
                      f32 speedFactor, i8 colour2, u32 kind);
  void apply(Node* target) override;
};

// One vehicle roaming a flat square around point: a Speedboat, a
// RoamingSmallCar, RoamingLargeCar or RoamingPoliceCar, or a RoamingTruck.
class EggLaunchRoamingCar : public EggMod {
public:
  i8 colour = -1;
  i8 colour2 = -1;
  i8 vehicleType;
  u8 missionTag;
  i8 occupantLook;
  f32 speedFactor;
  f32 hitPointFactor;
  f32 halfSize;
  u32 seed;
  Vec3 point;
  EggLaunchRoamingCar(u32 seed, f32 halfSize, i8 vehicleType, i8 occupantLook, u8 missionTag, f32 hitPointFactor,
                      f32 speedFactor, u32 kind, const Vec3* point);
  void apply(Node* target) override;
};

// A crowd of wandering people around the anchor (or on a ring round it).
class EggLaunchMob : public EggMod {
public:
  i8 look;
  u8 missionTag;
  u8 count;
  u8 alarmed;
  f32 speed;
  f32 hitPointFactor;
  f32 spread;
  f32 ringRadius = -1.0f; // none; set by the scripts that want a ring
  u32 seed;
  EggLaunchMob(u32 seed, u8 count, f32 spread, i8 look, u8 alarmed, u8 missionTag, f32 hitPointFactor, f32 speed,
               u32 kind);
  void apply(Node* target) override;
};

// An undrawn must-land pad at the anchor's position on the node below it.
class EggLaunchHelipad : public EggMod {
public:
  EggLaunchHelipad();
  void apply(Node* target) override;
};

QD_POOLED(EggHelipadMustLand);
QD_POOLED(EggCarTarget);
QD_POOLED(EggCannonTarget);
QD_POOLED(EggManTarget);
QD_POOLED(EggContainerTarget);
QD_POOLED(EggGenMeshShadowTargetTarget);
QD_POOLED(EggLaunchDrivingCar);
QD_POOLED(EggLaunchRoamingCar);
QD_POOLED(EggLaunchMob);
QD_POOLED(EggLaunchHelipad);
