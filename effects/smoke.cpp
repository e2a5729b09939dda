#include "effects/smoke.h"

#include <GL/gl.h>

#include "effects/smoke_wind_detector.h"
#include "engine/globals.h"

Smoke::Smoke(const Vec3* p, u32 seed, f32 r, f32 g, f32 b) : Actor(Actor::kLinkAtBirth), windDetector(nullptr) {
  RandomState rs{seed};
  Vec3 v;
  randVector(&v, &rs);
  velocity = {(f32)(0.2 * v.x), (f32)(0.2 * v.y), (f32)(0.2 * v.z)};
  randVector(&v, &rs);
  placement.x = (f32)(p->x + 2.0 * v.x);
  placement.y = (f32)(p->y + 2.0 * v.y);
  placement.z = (f32)(p->z + 2.0 * v.z);
  faceCamera(&placement);
  angle = (f32)randByte16(&rs);
  spin = (f32)(((i32)randByte16(&rs) - 128) * 0.015625);
  life = (u16)(GameGlobals::effectDensity * 90.0);
  size = 1.0f;
  growth = 0.4f;
  phase = randPhase(&rs);
  colour[0] = r;
  colour[1] = g;
  colour[2] = b;
  fadeRate = (f32)(1.0 / life);
  damping = 0.95f;
}

Smoke::Smoke(u32 seed, const Vec3* v, const Vec3* p, f32 startOpacity, f32 size_, f32 lifeSeconds, f32 r, f32 g,
             f32 b, f32 damping_)
    : Actor(Actor::kLinkAtBirth), windDetector(nullptr) {
  RandomState rs{seed};
  velocity = *v;
  placementAtPoint(&placement, p);
  faceCamera(&placement);
  angle = (f32)randByte16(&rs);
  spin = (f32)(((i32)randByte16(&rs) - 128) * 0.0078125);
  size = growth = (f32)(size_ * 0.5);
  const f64 x = (f64)(lifeSeconds * GameGlobals::effectDensity) * 30.0;
  life = (u16)x;
  fadeRate = (f32)(startOpacity / x);
  colour[0] = r;
  colour[1] = g;
  colour[2] = b;
  phase = randPhase(&rs);
  damping = damping_;
}

void Smoke::release() {
  if (windDetector) {
    SmokeWindDetector* w = windDetector;
    windDetector = nullptr;
    w->release();
  }
  releaseActorNode(this, this);
}

void Smoke::drawTranslucent() { queueByHeight(this); }

void Smoke::act() {
  life--;
  if (life == 0) {
    release();
    return;
  }
  placement.x += velocity.x;
  placement.y += velocity.y;
  placement.z += velocity.z;
  if (windDetector) {
    placement.x = (f32)(placement.x + 1.5 * windDetector->wind.x);
    placement.y = (f32)(placement.y + 1.5 * windDetector->wind.y);
    placement.z = (f32)(placement.z + 1.5 * windDetector->wind.z);
  }
  velocity.x *= damping;
  velocity.y *= damping;
  velocity.z *= damping;
  faceCamera(&placement);
  effectTransform(this, phase);
  angle += spin;
  size += growth;
  growth = (f32)(growth * 0.93);
}

void Smoke::drawSorted() {
  f32 a = fadeRate * life;
  if (a > 1.0) a = 1.0f;
  spriteBegin(20, false, colour[0], colour[1], colour[2], a);
  drawFacingQuad(this, angle, size);
  spriteEnd();
}
