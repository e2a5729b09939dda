/*
 * A sprite that links its actor by hand at birth and lasts until its first act, which releases it.
 */
#include "effects/explo.h"

#include "engine/globals.h"

// At density 1, a life of 2 seconds gives an ageRate of 1/60.
Explo::Explo(u32, const Vec3* v, const Vec3* p, f32 target, f32 grow, f32 lifeSeconds, u32 tex, f32 rise)
    : velocity(*v), riseAccel(rise), moving(0), texture(tex), growRate(grow), targetSize(target),
      ageRate(static_cast<f32>(1.0 / (lifeSeconds * GameGlobals::effectDensity * 30.0))) {
  Actor::link(this);
  placementAt(&placement, p->x, p->y, p->z);
  passFlags = PassFlag::Translucent;
}

void Explo::act() { release(); }

void Explo::release() {
  Actor::unlink(this);
  Node::release();
}
