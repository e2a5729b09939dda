#pragma once
// The armoured street vehicle: a driving car with a turret and gun that aim
// at the helicopter. The variant is read from the texture (37 or 38), which
// the egg keeps, so a rebuilt tank keeps its armament.
#include "base/math.h"
#include "base/types.h"
#include "engine/pool.h"
#include "forces/driving_car.h"

class Tank : public DrivingCar {
public:
  Tank(RandomState seed, Road* road, u8 direction, f32 distance, u32 variant);
  Tank(Node* parent, const CarState* saved);

  void draw() override;
  void fire() override;
  u8 eggClass() const override { return DrivingClass::Tank; }
};
QD_POOLED(Tank);
