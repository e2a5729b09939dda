#pragma once
// A glass shard thrown by a hit. Minimal form: it keeps where it would come
// to rest and releases itself on its first act; the effects work replaces it.
#include "engine/actor.h"
#include "engine/node.h"

class GlassDebris : public Node, public virtual Actor {
public:
  Vec3 velocity;
  f32 floorY;

  GlassDebris(const Vec3* position, const Vec3* direction, u32 seed, f32 floorY);

  void act() override;
  void release() override;
};

QD_POOLED(GlassDebris);
