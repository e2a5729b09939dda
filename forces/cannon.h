#pragma once
// The gun emplacement: dormant until hit, blasted or alarmed; then it aims
// at the helicopter and fires volleys, and missiles once badly hurt. Only
// explosions hurt it. Below three quarters it smokes; at zero it counts down
// and explodes, leaving a tilted, smoking ruin.

#include "base/math.h"
#include "base/types.h"
#include "engine/actor.h"
#include "engine/marker.h"
#include "engine/node.h"
#include "engine/pool.h"
#include "forces/turret.h"

class SmokeEmitter;

// What a sleeping emplacement keeps; copied whole.
struct CannonState {
  RandomState seed;
  f32 health;
  f32 maxHealth;
  u16 deathCountdown;  // ticks until the explosion; 0 = not dying
  u16 twinBarrels;
  u8 phase;            // 0 dormant, 1 awake, 2 destroyed
  u8 missionTag;
  u8 persistent;
};

class Cannon : public Node, public CannonState, public Turret, public Marker, public virtual Actor {
 public:
  static const TurretParams& turretParams;

  Cannon(RandomState seed, const Placement* placement);
  // Rebuilt from a kept state: a damaged emplacement comes back smoking.
  Cannon(const CannonState* saved, const Placement* placement);

  void receive(Message* msg) override;
  void onMessage(Message* msg) override;
  void release() override;
  void onTransformed() override;
  void draw() override;
  void collide(CollisionQuery* query) override;

  void fire() override;
  const Mat4* ownerWorld() override { return &world; }
  const Mat4* ownerInverseWorld() override { return &inverseWorld; }

  void getPosition(Vec3* out) override;
  void act() override;

  void explode();

  SmokeEmitter* smoke = nullptr;  // the damage smoke, made on first need

 private:
  void worldPosition(Vec3* out) const;
  void smokeRule(f32 h);
};

QD_POOLED(Cannon);
