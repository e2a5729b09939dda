#pragma once
// An invisible source of chimney smoke on a funnel or a roof stack: every
// few ticks a light grey puff rises from its world position.
#include "effects/effect_node.h"

class ChimneySmoke : public Node, public virtual Actor {
public:
  u32 seed;  // RandomState
  Vec3 worldPosition;

  ChimneySmoke(const Placement* placement, u32 seed);

  void onTransformed() override;
  void release() override;
  void act() override;
};

QD_POOLED(ChimneySmoke);
