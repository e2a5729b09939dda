#pragma once
// What hits and damage leave behind: burning fragments stuck in what was
// hit, bullet holes, smoke columns over damaged units, blood, and oil
// slicks that make vehicles skid. Fragments and holes are bounded by the
// two decal budgets of GameGlobals; the oldest goes when a new one comes.
#include "effects/effect_node.h"
#include "engine/budget.h"

class Line3D;

class StuckDebris : public Node, public BudgetObject, public virtual Actor {
public:
  Line3D* smoke;
  u32 life;  // ticks of smoking left
  u32 seed;
  u32 lastDrawnFrame;
  f32 size;

  StuckDebris(const Vec3* position, u32 seed, f32 size);
  // Null target: under the debris layer in world coordinates.
  void attachTo(Node* target, f32 dirX, f32 dirY, f32 dirZ);
  void act() override;
  void draw() override;
  void release() override;
  void evict() override;
};
QD_POOLED(StuckDebris);

class Bullethole : public Node, public virtual BudgetObject {
public:
  f32 size;

  Bullethole(const Vec3* position, f32 size);
  void attachTo(Node* target, f32 dirX, f32 dirY, f32 dirZ);
  void draw() override;
  void release() override;
  void evict() override;
};
QD_POOLED(Bullethole);

class SmokeEmitter : public Node, public virtual Actor {
public:
  u8 colours[2][4];
  f32 sparkRate;
  Line3D* column;
  u32 seed;
  u32 skipTicks;

  SmokeEmitter(const Vec3* position, u32 seed);
  void attachTo(Node* target, f32 dirX, f32 dirY, f32 dirZ);
  void setColour(u8 r, u8 g, u8 b, u8 alpha);
  void act() override;
  void release() override;
};
QD_POOLED(SmokeEmitter);

class BloodPool : public Node {
public:
  f32 colour[3];
  i8 spreadSeconds;
  f32 size;
  u32 birthTick;

  BloodPool(const Vec3* position, f32 r, f32 g, f32 b, i8 spreadSeconds, f32 size);
  void draw() override;
};
QD_POOLED(BloodPool);

class OilPool : public Node, public virtual Actor {
public:
  f32 colour[3];
  i8 spreadSeconds;
  f32 radius, alpha, spin;
  u32 birthTick;
  u32 seed;

  OilPool(const Vec3* position, u32 seed, f32 r, f32 g, f32 b, f32 radius);
  // The radius grown so far: it spreads over the first 60 ticks.
  f32 grownRadius() const;
  void act() override;
  void release() override;
  void drawTranslucent() override;
  void drawSorted() override;
};
QD_POOLED(OilPool);

class BloodSplatter : public Node {
public:
  u32 birthTick;
  f32 scaleX, scaleZ;
  Vec3 offset;

  BloodSplatter(u32 seed, const Vec3* position, const Vec3* from);
  void draw() override;
};
QD_POOLED(BloodSplatter);
