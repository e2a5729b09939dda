#pragma once
// A glass shard that tumbles, falls and comes to rest flat at the floor
// height of the hit; brightest lying flat, black on edge.
#include "effects/effect_node.h"

class GlassDebris : public EffectNode {
public:
  Vec3 velocity;
  Vec3 spin;  // degrees per tick: pitch, yaw, roll
  f32 floorY;
  u16 life;
  u16 phase;
  u8 moving;

  GlassDebris(const Vec3* position, const Vec3* direction, u32 seed, f32 floorY);

  void draw() override;
  void act() override;
};

QD_POOLED(GlassDebris);
