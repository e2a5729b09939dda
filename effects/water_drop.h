#pragma once
// A splash ring lying flat on the water, widening and fading.
#include "effects/effect_node.h"

class WaterDrop : public EffectNode {
public:
  u16 life;  // ticks left
  f32 size;
  f32 alpha;
  f32 fade;  // alpha lost per tick

  WaterDrop(const Vec3* position, f32 startAlpha, f32 lifeSeconds);

  void drawTranslucent() override;
  void drawSorted() override;
  void act() override;
};

QD_POOLED(WaterDrop);
