/*
 * Links the puff for ticking at birth and limits it to the translucent pass.
 */
#include "effects/smoke.h"

Smoke::Smoke(const Vec3* p, u32, f32 r, f32 g, f32 b) : colour{r, g, b} {
  Actor::link(this);
  placementAt(&placement, p->x, p->y, p->z);
  passFlags = PassFlag::Translucent;
}

void Smoke::act() { release(); }

void Smoke::release() {
  Actor::unlink(this);
  Node::release();
}
