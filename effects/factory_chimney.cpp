/*
 * Each act steps the stack's random seed and now and then attaches a smoke puff to the effects
 * layer, which then owns its own course.
 */
#include "effects/factory_chimney.h"

#include "effects/smoke.h"
#include "engine/collision.h"
#include "engine/globals.h"
#include "engine/mesh_data.h"

FactoryChimney::FactoryChimney(const Placement* p, u32 seed_)
    : Actor(Actor::kLinkAtBirth),
      GenMeshShadow(p, meshById(MeshId::FactoryChimney), TextureId::FanDisc,
                    CollisionKind::Solid | CollisionKind::Metal | CollisionKind::Obstacle),
      seed(seed_) {}

void FactoryChimney::release() { releaseActorNode(this, this); }

void FactoryChimney::act() {
  RandomState rs{seed};
  const u32 s = randStepSeed(&rs);
  // Three bits must all be zero, so a puff comes on average once in eight acts.
  if (((s >> 16) & 7u) == 0) {
    const u32 puffSeed = randNext(&rs);
    const Vec3 drift{0.3f, 0.1f, 0.15f};
    // From the top of the stack; the puff speeds up as it rises.
    const Vec3 top{(box.min[0] + box.max[0]) / 2, box.max[1], (box.min[2] + box.max[2]) / 2};
    Smoke* puff = poolNew<Smoke>(puffSeed, &drift, &top, 1.0f, 1.0f, 3.0f, 0.9f, 0.8f, 1.0f, 1.02f);
    // Without a puff from the pool this turn is skipped.
    if (puff) Node::addChild(GameGlobals::effectsLayer, puff, false, -1, true);
  }
  // Stored back so the next act continues the sequence instead of repeating this draw.
  seed = rs.seed;
}
