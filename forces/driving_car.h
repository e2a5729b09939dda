#pragma once
// The moving vehicle of the street graph. It is a child of the road it is on;
// its path is one lane of that road, measured by distance from the road's
// start, and at the road's end it takes an exit at the crossing. The path is
// analytic, so an unseen car keeps its place in the traffic without physics.
#include "base/math.h"
#include "base/types.h"
#include "engine/egg.h"
#include "engine/marker.h"
#include "engine/pool.h"
#include "forces/moving_car.h"

class Road;

// Which class an EggDrivingCar hatches. Kept beside the state because a
// mission may rewrite the vehicle-type byte of a live target.
struct DrivingClass {
  static constexpr u8 Car = 0;    // DrivingCar (types 0-2)
  static constexpr u8 Tank = 3;
  static constexpr u8 MC = 5;
  static constexpr u8 Truck = 6;
  static constexpr u8 None = 0xff;
};

class DrivingCar : public MovingCar {
public:
  Road* road = nullptr;

  // The creator attaches it under road afterwards.
  DrivingCar(VehicleType type, RandomState seed, Road* road, u8 direction, f32 distance);
  // Rebuilt from a kept state on that road, at the kept distance and direction.
  DrivingCar(Road* road, const CarState* state);

  // Persistent ones leave an EggDrivingCar.
  void release() override;

  void chooseLane();

  void worldPosition(Vec3* out) override;
  void pathPosition(Vec3* out) override;
  void heading(Vec3* out) override;

  void act() override;

  // The class byte kept in this vehicle's egg; subclasses that hatch as
  // themselves answer their own.
  virtual u8 eggClass() const { return DrivingClass::Car; }
};
QD_POOLED(DrivingCar);

class EggDrivingCar : public Egg, public Marker {
public:
  CarState state;
  u32 markerKind = 0;
  u8 vehicleClass = DrivingClass::Car;

  explicit EggDrivingCar(const Vec3* position);

  // Rebuilds by the class byte on the road that holds it; a holder that is
  // not a road, or an unknown class, builds nothing.
  void hatch(Node* parent, int childId) override;
  bool diesWithNode() override { return false; }
  bool isModifier() override { return false; }
  void release() override;
  void getPosition(Vec3* out) override { *out = position; }
};
QD_POOLED(EggDrivingCar);

