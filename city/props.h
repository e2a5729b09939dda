#pragma once
// Stand-ins for the roof and garden props that the tower builders place:
// each with its class's constructor, model, texture and collision kinds,
// drawn still (the fans and lights come with the towers).
#include "city/placeholders.h"
#include "city/water.h"

class Sunchair : public MeshProp {
public:
  Sunchair(const Placement* placement, RandomState seed);  // the seed sets the yaw
};

class Ventilator : public MeshProp {
public:
  RandomState seed;
  Ventilator(const Placement* placement, RandomState seed);
};

class Ventilator2 : public MeshProp {
public:
  explicit Ventilator2(const Placement* placement);
};

class Skylight : public MeshProp {
public:
  Skylight(const Placement* placement, u8 ridge);
};

class Pole : public MeshProp {
public:
  u8 phase;
  Pole(const Placement* placement, RandomState seed);
};

class CarExit : public MeshProp {
public:
  explicit CarExit(const Placement* placement);
};

class RoofExit : public MeshProp {
public:
  explicit RoofExit(const Placement* placement);
};

class WaterTank : public MeshProp {
public:
  explicit WaterTank(const Placement* placement);
};

// Shop awning: no bounds and no collision.
class Awning : public Node {
public:
  u8 stripe;
  f32 colour[3];
  Awning(const Placement* placement, u8 stripe, const Vec3* colour);
  void draw() override;
};


QD_POOLED(Sunchair);
QD_POOLED(Ventilator);
QD_POOLED(Ventilator2);
QD_POOLED(Skylight);
QD_POOLED(Pole);
QD_POOLED(CarExit);
QD_POOLED(RoofExit);
QD_POOLED(WaterTank);
QD_POOLED(Awning);
