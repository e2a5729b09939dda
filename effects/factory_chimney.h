#pragma once
// A tall factory stack on a roof that puffs pale smoke from its top.
#include "engine/actor.h"
#include "engine/gfx/genmesh.h"

class FactoryChimney : public GenMeshShadow, public virtual Actor {
public:
  u32 seed;  // RandomState

  FactoryChimney(const Placement* placement, u32 seed);

  void release() override;
  void act() override;
};

QD_POOLED(FactoryChimney);
