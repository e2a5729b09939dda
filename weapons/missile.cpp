#include "weapons/missile.h"

#include <GL/gl.h>

#include "effects/explo.h"
#include "effects/fireball.h"
#include "effects/lens_flare_flash.h"
#include "effects/line3d.h"
#include "effects/scale_transparent_mesh.h"
#include "effects/smoke.h"
#include "engine/delayed.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/renderer.h"
#include "engine/globals.h"
#include "engine/message.h"
#include "engine/sound/sound.h"

f32 interceptTicks(f32 distance, f32 speed) {
  if (!(speed > 0)) return 20.0f;
  const f32 t = distance / speed;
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
  nextSoundTick = GameGlobals::tick;
}

void Missile::act() {
  const Vec3 pos{placement.x, placement.y, placement.z};
  if (proxy) {
    Vec3 T;
    proxy->observedPosition(&T);
    const Vec3 v{(f32)((targetVelocity.x + (T.x - lastTargetPosition.x)) * 0.5),
                 (f32)((targetVelocity.y + (T.y - lastTargetPosition.y)) * 0.5),
                 (f32)((targetVelocity.z + (T.z - lastTargetPosition.z)) * 0.5)};
    Vec3 a{0.0f, 0.0f, 0.0f};
    if (predictAcceleration) a = Vec3{v.x - targetVelocity.x, v.y - targetVelocity.y, v.z - targetVelocity.z};
    const Vec3 toTarget{T.x - pos.x, T.y - pos.y, T.z - pos.z};
    const f32 t = interceptTicks(approxLength(&toTarget), approxLength(&velocity));
    const f32 t2 = t * t;
    aimPoint = Vec3{(f32)(T.x + v.x * t + a.x * t2 / 3.0), (f32)(T.y + v.y * t + a.y * t2 / 3.0),
                    (f32)(T.z + v.z * t + a.z * t2 / 3.0)};
    lastTargetPosition = T;
    targetVelocity = v;
  }
  life -= 1;
  const Vec3 gap{aimPoint.x - pos.x, aimPoint.y - pos.y, aimPoint.z - pos.z};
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
  velocity.x += (desiredVelocity.x - velocity.x) * steer;
  velocity.y += (desiredVelocity.y - velocity.y) * steer;
  velocity.z += (desiredVelocity.z - velocity.z) * steer;
  updateTransform(true);
  const Vec3 now{placement.x, placement.y, placement.z};
  const f32 s = floatSqrt(desiredVelocity.x * desiredVelocity.x + desiredVelocity.y * desiredVelocity.y +
                          desiredVelocity.z * desiredVelocity.z);
  Vec3 u{aimPoint.x - now.x, aimPoint.y - now.y, aimPoint.z - now.z};
  vecScaled(&u, &u, invLength(&u));
  const Vec3 d{(f32)(desiredVelocity.x + (s * u.x - desiredVelocity.x) * 0.75),
               (f32)(desiredVelocity.y + (s * u.y - desiredVelocity.y) * 0.75),
               (f32)(desiredVelocity.z + (s * u.z - desiredVelocity.z) * 0.75)};
  const f32 dl = floatSqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  if (dl > 0) vecScaled(&desiredVelocity, &d, s / dl);
  if (trail) {
    const Vec3 tp{(f32)(now.x - 0.7 * desiredVelocity.x), (f32)(now.y - 0.7 * desiredVelocity.y),
                  (f32)(now.z - 0.7 * desiredVelocity.z)};
    trail->addPoint(&tp);
  }
  if ((i32)(GameGlobals::tick - nextSoundTick) >= 0 && gSound)
    nextSoundTick = GameGlobals::tick + (u32)gSound->loop3D(SoundId::MissileFlight, this, &now, &velocity, 0.3f, 1.0f, 16.0f);
  if (!sweep(&previousPosition, &now, CollisionKind::Solid)) return;
  if (hit.node && hit.node == owner) return;
  const Blast b = impactBlast(this, &now, &velocity, 1.4f, 500.0, 4.0f);
  explode(this, &b.at, &b.normal, b.glass, b.metal, b.splinter, b.water, b.floorY);
}

void Missile::explode(Missile* self, const Vec3* position, const Vec3* normal, u8 glass, u8 metal, u8 splinter,
                      u8 water, f32 floorY) {
  RandomState r{GameGlobals::tick};
  if (self->trail) {
    self->trail->letGo();
    self->trail = nullptr;
  }
  if (gSound) gSound->stopLoop(SoundId::MissileFlight, self);
  sound3D(SoundId::Explosion, position, 2.0f, 1.0f);
  attachEffect(GameGlobals::effectsLayer, poolNew<ScaleTransparentMesh>(position, meshById(MeshId::ExplosionDome), 46u,
                                                                         1.0f, 20.0f, 0.1f, 0.5f, 1.0f, 1.0f, 1.0f, 1.0f));
  const f64 density = GameGlobals::effectDensity;
  if (glass) {
    sound3D(SoundId::GlassBreak, position, 0.5f, 1.0f);
    throwGlass(position, normal, 0.25f, pieceCount(10 * density), floorY, &r);
  }
  if (metal) sound3D(SoundId::MetalHit, position, 0.5f, 1.0f);
  if (splinter) sound3D(SoundId::DebrisHit, position, 0.5f, 1.0f);
  if (water) {
    sound3D(SoundId::Splash, position, 0.5f, 1.0f);
    waterPlumes(position, 1.5f, 1.0f, 8.0f, 3, &r);
  } else {
    throwDebris(position, normal, 0.25f, pieceCount(7 * density), &r);
  }
  attachEffect(GameGlobals::debrisLayer, poolNew<LensFlareFlash>(position, 0.0f, 0.0f, 0.0f, 10.0f, 0.3f, 4.0f, 0.0f));
  for (int i = 0; i < 4; i++)
    attachEffect(GameGlobals::effectsLayer, poolNew<Smoke>(position, randNext(&r), 0.4f, 0.3f, 0.3f));
  throwFireballTrails(position, normal, 10, 1.0f, -0.0007f, 0.5, 0.3, &r);
  for (int i = 0; i < 4; i++) {
    Vec3 v;
    randVector(&v, &r);
    const Vec3 at{(f32)(position->x + 0.5 * v.x), (f32)(position->y + 0.5 * v.y), (f32)(position->z + 0.5 * v.z)};
    const u32 seed = randNext(&r);
    const f32 life = (f32)(0.5 + randUnit(&r)), size = (f32)(0.5 + randUnit(&r)), heat = (f32)(0.5 + randUnit(&r));
    attachEffect(GameGlobals::effectsLayer, poolNew<Fireball>(seed, &at, life, size, heat));
  }
  sixExplos(position, kBlastFlashes, &r);
  DelayedMessageBlast::create(0.2f, position, 30.0f, 15.0f, 8.0f);
  if (self->proxy) Node::notifyAndRelease(self->proxy);
  removeProjectile(self, self);
}

void Missile::release() {
  if (proxy) Node::notifyAndRelease(proxy);
  if (trail) trail->letGo();
  trail = nullptr;
  if (gSound) gSound->stopLoop(SoundId::MissileFlight, this);
  Actor::unlink(this);
  Node::release();
}

void Missile::draw() {
  faceAlong(&placement, &velocity);
  gRenderer->bindTextureClamped(25);
  meshDrawAt(&world, meshById(MeshId::Missile));
  const Vec3 tail{(f32)(placement.x - 0.2 * desiredVelocity.x), (f32)(placement.y - 0.2 * desiredVelocity.y),
                  (f32)(placement.z - 0.2 * desiredVelocity.z)};
  gRenderer->addLensFlare(tail, 4 * GameGlobals::effectDensity, 2.0f);
}

void Missile::drawSorted() {
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  gRenderer->bindTexture(44, true);
  glDisable(GL_LIGHTING);
  glColor4f(1, 1, 1, 1);
  glPushMatrix();
  glMultMatrixf(world.m);
  glRotatef(180, 0, 1, 0);
  glScalef(0.25f, 1, 1);
  glTranslatef(0, 0, -1);
  meshDraw(unitQuad());
  glPopMatrix();
  glEnable(GL_LIGHTING);
}
