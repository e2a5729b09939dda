#pragma once
// The guided rocket: a white smoke trail, a desired velocity turned toward
// the aim point every tick, the actual velocity easing after it. The homing
// form follows a target through a position observer and predicts where to
// meet it; the aimed form flies at a fixed point.
#include "effects/effect_node.h"
#include "effects/projectile.h"
#include "engine/observer.h"

class Line3D;

class Missile : public Node, public ProjectileHit, public virtual Actor, public virtual PosObserver {
public:
  Line3D* trail;
  u32 nextSoundTick;
  u8 predictAcceleration;
  Vec3 lastTargetPosition;
  Vec3 targetVelocity;  // smoothed motion per tick
  Node* owner;          // its hits are ignored; null for the aimed form
  Vec3 velocity;
  Vec3 desiredVelocity;  // its length is the cruise speed
  Vec3 previousPosition;
  Vec3 aimPoint;
  f32 steer;
  u16 life;

  Missile(Node* target, const Placement* placement, const Vec3* velocity, const Vec3* desiredVelocity, f32 steer,
          Node* owner, u8 predictAcceleration);
  Missile(const Placement* placement, const Vec3* velocity, const Vec3* desiredVelocity, f32 steer, f32 aimX,
          f32 aimY, f32 aimZ);
  void act() override;
  void release() override;
  void draw() override;
  void drawTranslucent() override { queueByHeight(this); }
  void drawSorted() override;
  static void explode(Missile* self, const Vec3* position, const Vec3* normal, u8 glass, u8 metal, u8 splinter,
                      u8 water, f32 floorY);

private:
  void start();
};
QD_POOLED(Missile);

// Ticks for the missile to reach the target: distance over speed, within
// [1, 20]. A missile at rest (launched from a standing helicopter) takes the
// longest lead, and a NaN never reaches the aim point.
f32 interceptTicks(f32 distance, f32 speed);
