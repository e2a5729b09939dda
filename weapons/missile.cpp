/*
 * Steers a self-propelled projectile toward an aim point and explodes it on contact, at the end of
 * its life or, when homing, close to that point. Each act first refreshes the aim point from the
 * observed target, then moves, eases the velocity toward desiredVelocity and turns desiredVelocity
 * toward the aim point for the next tick. Both constructors share start, and without a proxy the
 * aim point simply stays as it is. The sweep comes last and hands its result through impactBlast
 * to explode, which removes the missile.
 */
#include "weapons/missile.h"

#include <GL/gl.h>

#include "effects/line3d.h"
#include "effects/scale_transparent_mesh.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/renderer.h"
#include "engine/globals.h"
#include "engine/message.h"
#include "engine/sound/sound.h"
#include "weapons/shell_flight.h"

f32 interceptTicks(f32 distance, f32 speed) {
  // Written as a negated comparison so that zero, negative and NaN speeds all take this branch and
  // never reach the division.
  if (!(speed > 0)) return 20.0f;
  const f32 t = distance / speed;
  // Distance 30 at speed 3 gives 10 ticks; distance 100 at speed 2 would give 50 and is cut to 20.
  if (t > 1.0f) return t < 20.0f ? t : 20.0f;
  return 1.0f;  // also a NaN distance
}

Missile::Missile(Node* target, const Placement* p, const Vec3* v, const Vec3* dv, f32 steer_, Node* owner_,
                 u8 predict)
    : Actor(Actor::kLinkAtBirth),
      Node(p),
      trail(nullptr),
      predictAcceleration(predict),
      targetVelocity{0.0f, 0.0f, 0.0f},
      owner(owner_),
      velocity(*v),
      desiredVelocity(*dv),
      previousPosition{p->x, p->y, p->z},
      steer(steer_) {
  // The target must not be null. Its placement is relative to its parent, so it is brought into
  // world space before it is compared with observed positions or used as the aim point.
  const Vec3 tp{target->placement.x, target->placement.y, target->placement.z};
  if (target->parent)
    transformPoint(&lastTargetPosition, &target->parent->world, &tp);
  else
    lastTargetPosition = tp;
  aimPoint = lastTargetPosition;
  PosObserverProxy::create(&proxy, target);
  start();
}

Missile::Missile(const Placement* p, const Vec3* v, const Vec3* dv, f32 steer_, f32 aimX, f32 aimY, f32 aimZ)
    : Actor(Actor::kLinkAtBirth),
      Node(p),
      trail(nullptr),
      predictAcceleration(0),
      lastTargetPosition{0.0f, 0.0f, 0.0f},
      targetVelocity{0.0f, 0.0f, 0.0f},
      owner(nullptr),
      velocity(*v),
      desiredVelocity(*dv),
      previousPosition{p->x, p->y, p->z},
      aimPoint{aimX, aimY, aimZ},
      steer(steer_) {
  start();
}

void Missile::start() {
  life = 150;
  trail = poolNew<Line3D>(&trail, 3u, missileTrailGradient, 0.1f, 3.0f, 0.03f, 2.0f, (u8)1, 4.0f, 4.0f);
  attachEffect(GameGlobals::effectsLayer, trail);
  // Due at once, so the first act starts the flight sound.
  nextSoundTick = GameGlobals::tick;
}

void Missile::act() {
  const Vec3 pos{placement.x, placement.y, placement.z};
  if (proxy) {
    Vec3 T;
    proxy->observedPosition(&T);
    // Averages the old estimate with the motion just seen, which smooths jerky targets. For a
    // target moving steadily at 2 per tick the estimate goes 1, 1.5, 1.75 and closes in on 2.
    const Vec3 v{(f32)((targetVelocity.x + (T.x - lastTargetPosition.x)) * 0.5),
                 (f32)((targetVelocity.y + (T.y - lastTargetPosition.y)) * 0.5),
                 (f32)((targetVelocity.z + (T.z - lastTargetPosition.z)) * 0.5)};
    Vec3 a{0.0f, 0.0f, 0.0f};
    // The change in the smoothed velocity serves as acceleration, so it must be taken before
    // targetVelocity is overwritten below.
    if (predictAcceleration) a = Vec3{v.x - targetVelocity.x, v.y - targetVelocity.y, v.z - targetVelocity.z};
    const Vec3 toTarget{T.x - pos.x, T.y - pos.y, T.z - pos.z};
    const f32 t = interceptTicks(approxLength(&toTarget), approxLength(&velocity));
    const f32 t2 = t * t;
    // Leads the target by its motion over t ticks. With t = 10, a velocity of 1 and no
    // acceleration, the aim point lies 10 units ahead of it.
    aimPoint = Vec3{(f32)(T.x + v.x * t + a.x * t2 / 3.0), (f32)(T.y + v.y * t + a.y * t2 / 3.0),
                    (f32)(T.z + v.z * t + a.z * t2 / 3.0)};
    lastTargetPosition = T;
    targetVelocity = v;
  }
  life -= 1;
  const Vec3 gap{aimPoint.x - pos.x, aimPoint.y - pos.y, aimPoint.z - pos.z};
  // The homing form goes off within 5 units (25 squared) of the aim point, which is the predicted
  // place and not the target itself. The aimed form has no such fuse and needs a contact or the
  // end of its life.
  if (life == 0 || (proxy && gap.x * gap.x + gap.y * gap.y + gap.z * gap.z < 25)) {
    Vec3 n = velocity;
    normalize(&n);
    explode(this, &pos, &n, 0, 0, 0, 0, 0.25f);
    return;
  }
  previousPosition = pos;
  placement.x += velocity.x;
  placement.y += velocity.y;
  placement.z += velocity.z;
  // Closes the fraction steer of the gap each tick: 0 keeps the launch velocity, 1 takes over the
  // desired one at once.
  velocity.x += (desiredVelocity.x - velocity.x) * steer;
  velocity.y += (desiredVelocity.y - velocity.y) * steer;
  velocity.z += (desiredVelocity.z - velocity.z) * steer;
  updateTransform(true);
  const Vec3 now{placement.x, placement.y, placement.z};
  const f32 s = floatSqrt(desiredVelocity.x * desiredVelocity.x + desiredVelocity.y * desiredVelocity.y +
                          desiredVelocity.z * desiredVelocity.z);
  Vec3 u{aimPoint.x - now.x, aimPoint.y - now.y, aimPoint.z - now.z};
  vecScaled(&u, &u, invLength(&u));
  // Moves three quarters of the way to the aim direction, then restores the length s. With s = 4,
  // heading along x and aiming along y, the mix is (1, 3, 0), rescaled to about (1.26, 3.79, 0),
  // so the cruise speed survives the turn.
  const Vec3 d{(f32)(desiredVelocity.x + (s * u.x - desiredVelocity.x) * 0.75),
               (f32)(desiredVelocity.y + (s * u.y - desiredVelocity.y) * 0.75),
               (f32)(desiredVelocity.z + (s * u.z - desiredVelocity.z) * 0.75)};
  const f32 dl = floatSqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  // The test avoids a division by zero when the desired velocity is zero, and leaves it unchanged
  // then.
  if (dl > 0) vecScaled(&desiredVelocity, &d, s / dl);
  if (trail) {
    const Vec3 tp{(f32)(now.x - 0.7 * desiredVelocity.x), (f32)(now.y - 0.7 * desiredVelocity.y),
                  (f32)(now.z - 0.7 * desiredVelocity.z)};
    trail->addPoint(&tp);
  }
  // The signed difference stays right when the tick counter wraps. loop3D's result is used as the
  // number of ticks until the next call.
  if ((i32)(GameGlobals::tick - nextSoundTick) >= 0 && gSound)
    nextSoundTick = GameGlobals::tick + (u32)gSound->loop3D(SoundId::MissileFlight, this, &now, &velocity, 0.3f, 1.0f, 16.0f);
  if (!sweep(&previousPosition, &now, CollisionKind::Solid)) return;
  // Lets the missile leave its owner's boxes after launch; it flies on and sweeps again next tick.
  if (hit.node && hit.node == owner) return;
  const Blast b = impactBlast(this, &now, &velocity, 1.4f, 500.0, 4.0f);
  explode(this, &b.at, &b.normal, b.glass, b.metal, b.splinter, b.water, b.floorY);
}

void Missile::explode(Missile* self, const Vec3* position, const Vec3* normal, u8 glass, u8 metal, u8 splinter,
                      u8 water, f32 floorY) {
  RandomState r{GameGlobals::tick};
  endSmokingFlight(&self->trail, self);
  sound3D(SoundId::Explosion, position, 2.0f, 1.0f);
  attachEffect(GameGlobals::effectsLayer,
               poolNew<ScaleTransparentMesh>(position, meshById(MeshId::ExplosionDome), TextureId::Fire, 1.0f, 20.0f,
                                             0.1f, 0.5f, 1.0f, 1.0f, 1.0f, 1.0f));
  static const ShellBlast kBlast = {{0.5f, 10, 1.5f, 1.0f, 8.0f, 3, 7},  // surface
                                    4,  {0.4f, 0.3f, 0.3f},                 // smoke
                                    10, 0.5, 0.3,                           // trails
                                    4,  &kBlastFlashes,
                                    0.2f, 30, 15, 8};  // the delayed blast
  shellBlast(position, normal, glass, metal, splinter, water, floorY, kBlast, &r);
  // The observer is let go here and in release, which also covers a missile removed without
  // exploding.
  if (self->proxy) Node::notifyAndRelease(self->proxy);
  removeProjectile(self, self);
}

void Missile::release() {
  if (proxy) Node::notifyAndRelease(proxy);
  endSmokingFlight(&trail, this);
  Actor::unlink(this);
  Node::release();
}

void Missile::draw() {
  drawShellBody(this, &velocity, MeshId::Missile);
  // The flare sits behind the body along the desired heading, while the body itself is turned
  // along the actual velocity.
  const Vec3 tail{(f32)(placement.x - 0.2 * desiredVelocity.x), (f32)(placement.y - 0.2 * desiredVelocity.y),
                  (f32)(placement.z - 0.2 * desiredVelocity.z)};
  gRenderer->addLensFlare(tail, 4 * GameGlobals::effectDensity, 2.0f);
}

void Missile::drawSorted() {
  drawShellFlame(this, 0.25f, 1, 1);
  glEnable(GL_LIGHTING);
}
