#pragma once
// The small fast projectile of the helicopter's guns and of every armed
// unit: a straight 40-tick flight, a sweep per tick (enemy bullets look
// ahead and skip sweeps while their path is clear), a hole and a burst
// where it strikes.
#include "effects/effect_node.h"
#include "effects/projectile.h"

class Bullet : public Node, public ProjectileHit, public virtual Actor {
public:
  u8 enemy;
  f32 damage;
  f32 impulseFactor;
  Node* shooter;  // may be null; its own boxes never stop the bullet
  Vec3 velocity;  // per tick
  Vec3 previousPosition;
  u16 life;
  i16 lookAhead;  // > 0: ticks without a sweep left; < 0: ticks of sweeping left

  Bullet(const Placement* placement, const Vec3* velocityPerTick, u8 enemy, f32 damage, f32 impulseFactor,
         Node* shooter);
  void act() override;
  void release() override;
  void drawTranslucent() override { queueByHeight(this); }
  void drawSorted() override;
  static void impactEffects(Bullet* self, const Vec3* position, const Vec3* normal, u8 glass, u8 metal, u8 splinter,
                            f32 floorY);
};
QD_POOLED(Bullet);
