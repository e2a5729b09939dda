#pragma once
// A rooftop or funnel smoke source: an invisible point that puffs smoke.
// Minimal form: it keeps its seed and its point box and puffs nothing yet.
#include "engine/actor.h"
#include "engine/node.h"

class ChimneySmoke : public Node, public virtual Actor {
public:
  u32 seed;
  Vec3 worldPosition{0.0f, 0.0f, 0.0f};

  ChimneySmoke(const Placement* placement, u32 seed);

  void onTransformed() override;
  void act() override;
  void release() override;
};

QD_POOLED(ChimneySmoke);
