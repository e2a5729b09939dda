#pragma once
// A short light flash, drawn by the renderer as a lens flare. It keeps no
// bounds, so it is never culled.
#include "effects/effect_node.h"

class LensFlareFlash : public EffectNode {
public:
  Vec3 velocity;
  f32 brightness, fadeRate;
  f32 gravity;
  f32 size;

  LensFlareFlash(const Vec3* position, f32 vx, f32 vy, f32 vz, f32 brightness, f32 lifeSeconds, f32 size,
                 f32 gravity);

  void draw() override;
  void act() override;
};

QD_POOLED(LensFlareFlash);
