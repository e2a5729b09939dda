#pragma once
// Vehicles that wander freely inside a box of their parent's frame instead
// of following streets: cars on plots, police let loose by missions, armed
// speedboats that rock, spray and sink, and slow trucks carrying a container.
// They steer by small random impulses, keep clear of the nearest obstacle
// ahead and never leave their box.
#include "base/math.h"
#include "base/types.h"
#include "engine/egg.h"
#include "engine/marker.h"
#include "engine/pool.h"
#include "forces/moving_car.h"

// Which class an EggRoamingCar hatches. Kept beside the state because a
// mission may rewrite the vehicle-type byte of a live target.
struct RoamingClass {
  static constexpr u8 Boat = 7;
  static constexpr u8 Car = 8;  // RoamingCar (types 8-10)
  static constexpr u8 Truck = 13;
  static constexpr u8 None = 0xff;
};

class RoamingCar : public MovingCar {
 public:
  f32 radius = 0.0f;  // margin of the soft walls and of the clamp
  Vec3 course{0.0f, 0.0f, 0.0f};
  Vec3 steer{0.0f, 0.0f, 0.0f};

  // The creator attaches it under the node whose frame the box is given in.
  RoamingCar(VehicleType type, RandomState seed, const Vec3* areaMin, const Vec3* areaMax);
  // Rebuilt from a kept state at a position of the parent's frame, on a new course.
  RoamingCar(const Vec3* position, const CarState* state);

  // Persistent ones leave an EggRoamingCar.
  void release() override;

  void worldPosition(Vec3* out) override;
  void pathPosition(Vec3* out) override;
  void heading(Vec3* out) override;

  void act() override;

  virtual u8 eggClass() const { return RoamingClass::Car; }

 protected:
  // A fresh random course, the path point ahead and the margin.
  void startCourse();
};
QD_POOLED(RoamingCar);

class SpeedBoat : public RoamingCar {
 public:
  SpeedBoat(RandomState seed, const Vec3* areaMin, const Vec3* areaMax);
  SpeedBoat(const Vec3* position, const CarState* state);

  void act() override;
  void draw() override;
  void drawShadow() override;
  u8 eggClass() const override { return RoamingClass::Boat; }
};
QD_POOLED(SpeedBoat);

class RoamingTruck : public RoamingCar {
 public:
  RoamingTruck(RandomState seed, const Vec3* areaMin, const Vec3* areaMax);
  RoamingTruck(const Vec3* position, const CarState* state);

  void draw() override;
  void drawShadow() override;
  u8 eggClass() const override { return RoamingClass::Truck; }
};
QD_POOLED(RoamingTruck);

class EggRoamingCar : public Egg, public Marker {
 public:
  CarState state;
  u32 markerKind = 0;
  u8 vehicleClass = RoamingClass::Car;

  explicit EggRoamingCar(const Vec3* position);

  // Rebuilds by the class byte; an unknown class builds nothing.
  void hatch(Node* parent, int childId) override;
  bool diesWithNode() override { return false; }
  bool isModifier() override { return false; }
  void release() override { releaseMarkedEgg(this); }
  void getPosition(Vec3* out) override { *out = position; }
};
QD_POOLED(EggRoamingCar);

// Fills the spawn table's roaming-car, speedboat and roaming-truck entries.
void registerRoamingVehicles();
