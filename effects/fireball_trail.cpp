/*
 * An unseen moving point that feeds its position to a ribbon each tick. The ribbon is a separate
 * node that outlives it and fades by itself.
 */
#include "effects/fireball_trail.h"

#include "effects/effect_node.h"
#include "effects/line3d.h"
#include "engine/globals.h"

FireballTrail::FireballTrail(const Placement* p, const Vec3* v, u32 seed_, f32 gravity_, f32 lifeSeconds)
    : Actor(Actor::kLinkAtBirth), line(nullptr), placement(*p), seed(seed_), velocity(*v), gravity(gravity_), age(0.0f) {
  ageRate = (f32)(1.0 / ((f64)(lifeSeconds * GameGlobals::effectDensity) * 30.0));
  // Linked first, so its line (linked after) acts ahead of it in a tick.
  RandomState rs{seed};
  const f32 r1 = randUnit(&rs);
  const f32 r2 = randUnit(&rs);
  seed = rs.seed;
  // The line gets the address of this field and clears it if it goes first, hence the null tests
  // in act. Its target width is 5 to 20 and its life 0.8 to 1.2 seconds.
  line = poolNew<Line3D>(&line, 8u, fireTrailGradient, 0.1f, (f32)(5 + 15 * r2), 0.002f, (f32)(0.8 + 0.4 * r1),
                         (u8)3, 5.0f, 1.5f);
  if (line) Node::addChild(GameGlobals::effectsLayer, line, false, -1, true);
}

void FireballTrail::act() {
  age += ageRate;
  if (age > 1 || !GameGlobals::player) {
    // letGo makes the line forget the address of our field, which must happen before this object's
    // memory returns to the pool.
    if (line) line->letGo();
    line = nullptr;
    Actor::unlink(this);
    poolFree(this);
    return;
  }
  placement.x += velocity.x;
  placement.y += velocity.y;
  placement.z += velocity.z;
  velocity.y += gravity;
  velocity.x = (f32)(velocity.x * 0.8);
  velocity.y = (f32)(velocity.y * 0.8);
  velocity.z = (f32)(velocity.z * 0.8);
  if (line) {
    const Vec3 head{placement.x, placement.y, placement.z};
    line->addPoint(&head);
  }
}
