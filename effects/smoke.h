#pragma once
// A drifting smoke puff. Minimal form of the short puff: it keeps its
// colour and releases itself on its first act; the effects work replaces it.
#include "engine/actor.h"
#include "engine/node.h"

class Smoke : public Node, public virtual Actor {
public:
  Vec3 velocity{0.0f, 0.0f, 0.0f};
  u16 life = 0;
  u16 phase = 0;
  f32 colour[3];

  Smoke(const Vec3* position, u32 seed, f32 r, f32 g, f32 b);

  void act() override;
  void release() override;
};

QD_POOLED(Smoke);
