#pragma once
// A camera-facing additive sprite (flash, sparks, fire, spray) that grows
// toward its target size and fades out as it ages.
#include "effects/effect_node.h"

class Explo : public EffectNode {
public:
  Vec3 velocity;
  f32 riseAccel;  // added to velocity.y per tick
  u8 moving;
  u16 phase;
  u32 texture;  // TextureId
  f32 size, growRate, targetSize;
  f32 angle;
  f32 age, ageRate;  // ends once age passes 1

  Explo(u32 seed, const Vec3* velocity, const Vec3* position, f32 targetSize, f32 growRate, f32 lifeSeconds,
        u32 texture, f32 riseAccel);

  void drawTranslucent() override;
  void drawSorted() override;
  void act() override;
};

QD_POOLED(Explo);
