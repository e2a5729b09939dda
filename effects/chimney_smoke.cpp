/*
 * Keeps a point-sized box and sphere at the node's world position, refreshed on each transform,
 * and leaves the actor list before the node itself is released.
 */
#include "effects/chimney_smoke.h"

ChimneySmoke::ChimneySmoke(const Placement* p, u32 s) : seed(s) {
  placement = *p;
  // Not drawn; the smoke it makes is.
  passFlags = 0;
}

void ChimneySmoke::onTransformed() {
  worldPosition = Vec3{world.m[12], world.m[13], world.m[14]};
  for (int i = 0; i < 3; ++i) {
    box.min[i] = (&worldPosition.x)[i];
    box.max[i] = (&worldPosition.x)[i];
  }
  box.valid = 1;
  sphereFromBox(&sphere, &box);
}

void ChimneySmoke::act() {}

void ChimneySmoke::release() {
  Actor::unlink(this);
  Node::release();
}
