#include "effects/explo.h"

#include "engine/globals.h"

Explo::Explo(u32 seed, const Vec3* v, const Vec3* p, f32 targetSize_, f32 growRate_, f32 lifeSeconds, u32 texture_,
             f32 riseAccel_)
    : Actor(Actor::kLinkAtBirth) {
  RandomState rs{seed};
  velocity = *v;
  placementAtPoint(&placement, p);
  faceCamera(&placement);
  angle = (f32)randByte16(&rs);
  texture = texture_;
  targetSize = targetSize_;
  size = 0.0f;
  growRate = growRate_;
  age = 0.0f;
  ageRate = (f32)(1.0 / ((f64)(lifeSeconds * GameGlobals::effectDensity) * 30.0));
  riseAccel = riseAccel_;
  moving = (approxLength(&velocity) > 0.01 || riseAccel != 0) ? 1 : 0;
  phase = randPhase(&rs);
}

void Explo::drawTranslucent() { queueByHeight(this); }

void Explo::act() {
  age += ageRate;
  if (age > 1) {
    release();
    return;
  }
  if (moving) {
    placement.x += velocity.x;
    placement.y += velocity.y;
    placement.z += velocity.z;
    velocity.y += riseAccel;
    effectTransform(this, phase);
  }
  size += (targetSize - size) * growRate;
  faceCamera(&placement);
}

void Explo::drawSorted() {
  spriteBegin((TextureId)(i32)texture, true, 1, 1, 1, 1 - age);
  drawFacingQuad(this, angle, size);
  spriteEnd();
}
