#pragma once
// The head of a fire line thrown out by an explosion: it flies, slows and
// feeds its own Line3D, then lets the line fade out by itself.
#include "engine/actor.h"
#include "base/math.h"
#include "engine/pool.h"

class Line3D;

class FireballTrail : public Object, public virtual Actor {
public:
  Line3D* line;         // cleared by the line when it goes first
  Placement placement;  // its position is the head of the trail
  u32 seed;             // RandomState
  Vec3 velocity;
  f32 gravity;
  f32 age, ageRate;

  // Creates and attaches its line under the effects layer.
  FireballTrail(const Placement* placement, const Vec3* velocity, u32 seed, f32 gravity, f32 lifeSeconds);

  void act() override;
};

QD_POOLED(FireballTrail);
