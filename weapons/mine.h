#pragma once
// The proximity mine: tumbles down trailing brown smoke, bounces until it
// rests, counts down about 30 seconds (faster with hostile units near) and
// detonates with the strongest blast of the game. Blasts and impacts push
// it and knock it loose.
#include "effects/effect_node.h"
#include "effects/projectile.h"

class Line3D;

class Mine : public Node, public ProjectileHit, public virtual Actor {
public:
  Line3D* trail;
  u8 settled;
  RandomState seed;
  Vec3 velocity;
  Vec3 previousPosition;
  Vec3 spin;  // degrees per tick on pitch, yaw, roll while it moves
  u16 countdown;

  Mine(const Placement* placement, const Vec3* velocity);
  void act() override;
  void receive(Message* msg) override { receiveImpactsAndBlasts(this, msg); }
  void onMessage(Message* msg) override;
  void release() override;
  void draw() override;
  void drawTranslucent() override { queueByHeight(this); }
  void drawSorted() override;
  static void detonate(Mine* self, const Vec3* position, const Vec3* direction);
  // Whether the act that starts with c ticks left beeps: once a second,
  // and every 8 ticks over the last second.
  static bool beepsAt(u16 c) { return (c + 20) / 30 != (c + 21) / 30 || (c < 30 && c % 8 == 0); }
  // The seconds shown above it.
  u32 secondsShown() const { return (countdown + 20u) / 30u; }
};
QD_POOLED(Mine);
