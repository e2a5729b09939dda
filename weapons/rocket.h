#pragma once
// The unguided rocket: a grey smoke trail, a motor pushing along a fixed
// acceleration while the launch velocity dies away, and a look-ahead like
// the enemy bullet's. No owner: the launcher answers no solid query.
#include "effects/effect_node.h"
#include "effects/projectile.h"

class Line3D;

class Rocket : public Node, public ProjectileHit, public virtual Actor {
public:
  Line3D* trail;
  u32 nextSoundTick;
  RandomState seed;  // sparks, flame flicker and the explosion
  Vec3 launchVelocity;
  Vec3 thrustVelocity;
  Vec3 previousPosition;
  Vec3 acceleration;
  u16 life;
  i16 lookAhead;

  Rocket(const Placement* placement, const Vec3* accelerationPerTick, const Vec3* launchVelocity);
  void act() override;
  void release() override;
  void draw() override;
  void drawTranslucent() override { queueByHeight(this); }
  void drawSorted() override;
  static void explode(Rocket* self, const Vec3* position, const Vec3* normal, u8 glass, u8 metal, u8 splinter,
                      u8 water, f32 floorY);
};
QD_POOLED(Rocket);
