#pragma once
// A factory chimney stack on a roof. Minimal form: the static model with its
// collision; the puffs come with the effects work.
#include "engine/actor.h"
#include "engine/gfx/genmesh.h"

class FactoryChimney : public GenMeshShadow, public virtual Actor {
public:
  u32 seed;

  FactoryChimney(const Placement* placement, u32 seed);

  void act() override;
  void release() override;
};

QD_POOLED(FactoryChimney);
