#pragma once
// The two street vehicles with bodies of their own. A truck is slow, heavy
// and tough and carries a container in a second paint; a motorcycle is light
// and fast, leans into its sideways movement and, when destroyed, throws its
// rider, who runs off armed and carries the machine's mission role on.
#include "base/math.h"
#include "base/types.h"
#include "engine/pool.h"
#include "forces/driving_car.h"

class Road;

class Truck : public DrivingCar {
 public:
  Truck(RandomState seed, Road* road, u8 direction, f32 distance);
  Truck(Road* road, const CarState* state);

  void draw() override;
  void drawShadow() override;
  u8 eggClass() const override { return DrivingClass::Truck; }
};
QD_POOLED(Truck);

class MC : public DrivingCar {
 public:
  MC(RandomState seed, Road* road, u8 direction);
  MC(Road* road, const CarState* state);

  void act() override;
  void draw() override;
  void drawShadow() override;
  u8 eggClass() const override { return DrivingClass::MC; }

 private:
  void throwRider();
};
QD_POOLED(MC);

// The truck's body with its container load, shared with the roaming truck
// (which has no level-of-detail test).
void drawTruckBody(MovingCar* truck, bool testFar);
// The projected shadow of a truck body, only while near.
void drawTruckShadow(Car* truck);
// The container colour of a truck: a paint row 1-6 never equal to the body's.
u8 drawLoadColour(RandomState* seed, u8 bodyColour);
