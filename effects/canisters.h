#pragma once
// Thrown canisters that work where they land: the gas grenade pours out gas
// for 20 seconds, the oil can spills slicks as it bounces on flat ground.
// Both are projectiles (their sweep finds what they strike) and can be
// kicked around by impacts and blasts.
#include "effects/effect_node.h"
#include "effects/projectile.h"

class SmokeWindDetector;

class GasBomb : public Node, public ProjectileHit, public virtual Actor {
public:
  u32 nextHissTick;
  SmokeWindDetector* windDetector;  // null when none could be made
  u8 settled;
  RandomState seed;
  Vec3 velocity, previousPosition, spin;
  u16 life;

  GasBomb(const Placement* placement, const Vec3* velocity);
  void act() override;
  void receive(Message* msg) override { receiveImpactsAndBlasts(this, msg); }
  void onMessage(Message* msg) override;
  void release() override;
  void draw() override;
};
QD_POOLED(GasBomb);

class OilBomb : public Node, public ProjectileHit, public virtual Actor {
public:
  u8 settled;
  RandomState seed;
  f32 oil;
  Vec3 velocity, previousPosition, spin;
  u16 life;

  OilBomb(const Placement* placement, const Vec3* velocity);
  void act() override;
  void receive(Message* msg) override { receiveImpactsAndBlasts(this, msg); }
  void onMessage(Message* msg) override;
  void release() override;
  void draw() override;
};
QD_POOLED(OilBomb);

// The push of an impact or blast on a loose body, and the hop that frees it.
// Shared by the canisters and the mine.
void kickLooseBody(const Vec3* position, Vec3* velocity, u8* settled, Message* msg);
