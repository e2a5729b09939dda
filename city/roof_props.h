#pragma once
// The roof furniture the parcel palettes place, and the shop awnings.
#include "city/mesh_prop.h"
#include "engine/actor.h"

class Sunchair : public MeshProp {
public:
  Sunchair(const Placement* placement, RandomState seed);  // the seed sets the yaw
};

// A fan box whose fan turns, changing speed now and then, while it is seen.
class Ventilator : public MeshProp, public virtual Actor {
public:
  RandomState seed;
  f32 angle;        // degrees
  f32 speed;        // degrees per tick
  f32 targetSpeed;
  u32 lastDrawFrame;
  u16 ticksToChange;
  u8 awake;

  Ventilator(const Placement* placement, RandomState seed);
  void pickTarget();
  void release() override;
  void draw() override;
  void drawShadow() override;
  void act() override;
};

// The same box with a closed lid.
class Ventilator2 : public MeshProp {
public:
  explicit Ventilator2(const Placement* placement);
  void draw() override;
  void drawShadow() override;
};

// Glass over a reflection layer, like the tower walls.
class Skylight : public MeshProp {
public:
  Skylight(const Placement* placement, u8 ridge);
  void draw() override;
  void drawShadow() override;
};

// A mast with a warning light lit for 16 ticks of every 32.
class Pole : public MeshProp {
public:
  u8 phase;
  Pole(const Placement* placement, RandomState seed);
  void drawTranslucent() override;
  void drawSorted() override;
};

class CarExit : public MeshProp {
public:
  explicit CarExit(const Placement* placement);
  void drawShadow() override;
};

class RoofExit : public MeshProp {
public:
  explicit RoofExit(const Placement* placement);
  void drawShadow() override;
};

class WaterTank : public MeshProp {
public:
  explicit WaterTank(const Placement* placement);
  void drawShadow() override;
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
