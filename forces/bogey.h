#pragma once
// The shared base of the enemy aircraft: the orbit around the helicopter
// that alternates a distant hold-off with a close attack run, the look-ahead
// probe that lifts the path over obstacles, damage and smoke, the dying
// spiral and the crash. Subclasses add the model, the weapons and the sound
// and call fly() from their act.

#include "base/math.h"
#include "base/types.h"
#include "engine/actor.h"
#include "engine/collision.h"
#include "engine/marker.h"
#include "engine/node.h"

class SmokeEmitter;

class Bogey : public Node, public ColCallback, public Marker, public virtual Actor {
 public:
  RandomState seed;
  u8 dyingTicks = 0;  // 210 once the hit points fall below 0, then down by 1 a tick
  u8 attacking = 1;
  i8 powerUpKind = -1;
  i8 missionTag = -1;
  u32 kinds = 0x2628;  // unit, hostile, no decal, metal, solid
  u16 engineSound = 0;
  u32 nextEngineSoundTick = 0;
  f32 hitPoints = 0.0f;
  f32 maxHitPoints = 0.0f;
  f32 armour = 0.5f;
  f32 speed = 0.0f;
  Vec3 push{0.0f, 0.0f, 0.0f};
  SmokeEmitter* smoke = nullptr;
  f32 distanceEstimate = 0.0f;
  i32 probeWait = 0;
  f32 nearRadius = 0.0f;
  f32 attackTurnRate = 0.0f;
  f32 farRadius = 0.0f;
  f32 holdTurnRate = 0.0f;
  f32 orbitAngle = 0.0f;
  f32 leash = 0.0f;
  f32 spin = 0.0f;
  f32 engineVolume = 0.0f;
  f32 enginePitch = 0.0f;
  i32 modeTicks = 1;
  Vec3 heading{0.0f, 0.0f, 0.0f};
  Vec3 aimPoint{0.0f, 0.0f, 0.0f};
  Vec3 anchor{0.0f, 0.0f, 0.0f};
  Vec3 smoothedVelocity{0.0f, 0.0f, 0.0f};
  u8 hasHit = 0;
  CollisionHit hit{};

  void receive(Message* msg) override;
  void onMessage(Message* msg) override;
  void release() override;
  void onHit(const CollisionHit* h) override;
  void getPosition(Vec3* out) override;
  void act() override;

  // One tick of flight. False when the aircraft crashed and has been
  // released: the caller must not touch it any more.
  bool fly();
  bool inFiringCone(f32 cone);
  void crash();

 protected:
  // The most-derived class links the actor before this runs.
  Bogey(RandomState seed, const Placement* placement);

 private:
  void worldPosition(Vec3* out) const;
  bool blockedAlong(const Vec3* from, const Vec3* p);
};
