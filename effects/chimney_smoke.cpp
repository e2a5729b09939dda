#include "effects/chimney_smoke.h"

#include "effects/smoke.h"
#include "engine/globals.h"

ChimneySmoke::ChimneySmoke(const Placement* p, u32 seed_)
    : Actor(Actor::kLinkAtBirth),
      Node(p),
      seed(seed_),
      worldPosition{0.0f, 0.0f, 0.0f} {}

void ChimneySmoke::onTransformed() {
  worldPosition = {world.m[12], world.m[13], world.m[14]};
  box = Box{{worldPosition.x, worldPosition.y, worldPosition.z}, {worldPosition.x, worldPosition.y, worldPosition.z}, 1};
  sphereFromBox(&sphere, &box);
}

void ChimneySmoke::release() { releaseActorNode(this, this); }

void ChimneySmoke::act() {
  RandomState rs{seed};
  const u32 s = randStepSeed(&rs);
  if (((s >> 16) & 3u) == 0) {
    const u32 puffSeed = randNext(&rs);
    const Vec3 drift{0.3f, 0.1f, 0.15f};
    Smoke* puff = poolNew<Smoke>(puffSeed, &drift, &worldPosition, 0.7f, 0.5f, 1.0f, 0.8f, 0.8f, 0.8f, 1.02f);
    if (puff) Node::addChild(GameGlobals::effectsLayer, puff, false, -1, true);
  }
  seed = rs.seed;
}
