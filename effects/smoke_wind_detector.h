#pragma once
// Measures the helicopter's rotor downwash at a point, so that gas puffs
// drift away from it. Shared by a grenade and its puffs through a reference
// count; the last holder to let go frees it.
#include "engine/actor.h"
#include "base/math.h"
#include "engine/pool.h"

class SmokeWindDetector : public Object, public virtual Actor {
public:
  Vec3 wind;      // horizontal, units per tick
  Vec3 position;  // where the downwash is measured; the owner moves it
  u32 refCount;

  explicit SmokeWindDetector(const Vec3* position);

  // Drops one reference; the last one unlinks the actor and frees the block.
  void release();
  void act() override;
};

QD_POOLED(SmokeWindDetector);
