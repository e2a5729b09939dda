#pragma once
// A dark splinter that tumbles away from a hit and is gone below the ground.
#include "effects/effect_node.h"

class Debris : public EffectNode {
public:
  Vec3 velocity;
  Vec3 spin;  // degrees per tick: pitch, yaw, roll
  u16 life;
  u16 phase;

  Debris(const Vec3* position, const Vec3* direction, u32 seed);

  void draw() override;
  void act() override;
};

QD_POOLED(Debris);
