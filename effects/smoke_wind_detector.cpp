#include "effects/smoke_wind_detector.h"

#include "effects/effect_node.h"

SmokeWindDetector::SmokeWindDetector(const Vec3* p)
    : Actor(Actor::kLinkAtBirth), wind{0.0f, 0.0f, 0.0f}, position(*p), refCount(1) {}

void SmokeWindDetector::release() {
  if (refCount > 0) refCount--;
  if (refCount > 0) return;
  Actor::unlink(this);
  poolFree(this);
}

void SmokeWindDetector::act() {
  const Node* player = playerNode();
  if (!player) {
    // No helicopter to measure: stop acting, but the holders still point at
    // this block, so it is freed only when the last of them lets go.
    Actor::unlink(this);
    return;
  }
  Vec3 d{position.x - player->placement.x, position.y - player->placement.y, position.z - player->placement.z};
  // Below the rotor the downwash reaches eight times as far.
  if (d.y < 0) d.y = (f32)(d.y * 0.125);
  const f32 dist = approxLength(&d);
  if (dist > 30) {
    wind.x = (f32)(wind.x * 0.8);
    wind.y = (f32)(wind.y * 0.8);
    wind.z = (f32)(wind.z * 0.8);
    return;
  }
  Vec3 push{0.0f, 0.0f, 0.0f};
  if (dist > 0) {
    push.x = d.x / dist;
    push.z = d.z / dist;
  }
  const f64 f = (30 - dist) / 25.0;
  if (f < 1.0) {
    push.x = (f32)(push.x * f);
    push.z = (f32)(push.z * f);
  }
  push.x = (f32)(push.x * 0.75);
  push.z = (f32)(push.z * 0.75);
  wind.x = (f32)(wind.x * 0.8 + push.x * 0.2);
  wind.y = (f32)(wind.y * 0.8 + push.y * 0.2);
  wind.z = (f32)(wind.z * 0.8 + push.z * 0.2);
}
