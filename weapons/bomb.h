#pragma once
// The helicopter's bomb: falls with a whistle and a glow, and ends in the
// game's largest explosion. No owner, no trail, no look-ahead.
#include "effects/effect_node.h"
#include "effects/projectile.h"

class Bomb : public Node, public ProjectileHit, public virtual Actor {
public:
  u32 nextSoundTick;
  RandomState seed;
  Vec3 velocity;      // the drop velocity, keeping 99 % per tick
  Vec3 fallVelocity;  // gains 0.02 downward per tick
  Vec3 previousPosition;
  u16 life;

  Bomb(const Placement* placement, const Vec3* velocity);
  void act() override;
  void release() override;
  void draw() override;
  void drawTranslucent() override { queueByHeight(this); }
  void drawSorted() override;
  static void explode(Bomb* self, const Vec3* position, const Vec3* normal, u8 glass, u8 metal, u8 splinter, u8 water,
                      f32 floorY);
};
QD_POOLED(Bomb);
