#pragma once
// A camera-facing sprite of an explosion, a spark or a splash. Minimal form:
// it keeps its fields and releases itself on its first act; the full sprite
// replaces it with the effects work.
#include "engine/actor.h"
#include "engine/node.h"

class Explo : public Node, public virtual Actor {
public:
  Vec3 velocity;
  f32 riseAccel;
  u8 moving;
  u16 phase = 0;
  u32 texture;
  f32 size = 0.0f;
  f32 growRate;
  f32 targetSize;
  f32 angle = 0.0f;
  f32 age = 0.0f;
  f32 ageRate;

  Explo(u32 seed, const Vec3* velocity, const Vec3* position, f32 targetSize, f32 growRate,
        f32 lifeSeconds, u32 texture, f32 riseAccel);

  void act() override;
  void release() override;
};

QD_POOLED(Explo);
