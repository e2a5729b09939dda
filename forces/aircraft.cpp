/*
 * Arms, draws and voices three enemy aircraft on top of Bogey's flight. An act method first
 * decides on shots, then calls fly(), and the two aircraft with a gun loop refresh it only if that
 * returned true. The free functions at the top do the shared work of aiming, launching, box tests
 * and the rotor disc. Chance, spread and rotor jitter draw on the aircraft's one seed, so adding
 * or moving a draw changes what follows.
 */
#include "forces/aircraft.h"

#include <GL/gl.h>

#include "effects/effects.h"
#include "engine/delayed.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/renderer.h"
#include "engine/globals.h"
#include "engine/mesh_data.h"
#include "engine/sound/sound.h"
#include "forces/hit_points.h"
#include "weapons/weapons.h"

static_assert(sizeof(F35) <= 2048, "F35 must fit the largest pool class");
static_assert(sizeof(Apache) <= 2048, "Apache must fit the largest pool class");
static_assert(sizeof(Cayuse) <= 2048, "Cayuse must fit the largest pool class");

namespace {


// 1 in 4 / 1 in 16: the new seed's bits 16 and up are 0.
bool oneIn4(RandomState* r) { return ((randStepSeed(r) >> 16) & 3u) == 0; }
bool oneIn16(RandomState* r) { return ((randStepSeed(r) >> 16) & 15u) == 0; }

Vec3 playerPosition() {
  const Placement& p = playerNode()->placement;
  return Vec3{p.x, p.y, p.z};
}

// The aim from a muzzle at the player, with an optional spread.
Vec3 aimFrom(const Vec3* muzzle, f32 spread, RandomState* seed) {
  const Vec3 P = playerPosition();
  Vec3 u{P.x - muzzle->x, P.y - muzzle->y, P.z - muzzle->z};
  const f32 inv = invLength(&u);
  vecScaled(&u, &u, inv);
  // The spread is added after normalising, so u may then be off unit length. A spread of 0 takes
  // no draw from the seed.
  if (spread != 0.0f) {
    Vec3 r;
    randVector(&r, seed);
    u.x += r.x * spread;
    u.y += r.y * spread;
    u.z += r.z * spread;
  }
  return u;
}

// Starts the bullet one u beyond the muzzle. Yaw 0 faces -z: u = (0, 0, -1) gives yaw 0 and pitch
// 0. When the pool yields nothing the shot is dropped.
void shoot(Bogey* self, const Vec3* muzzle, const Vec3* u, f32 speedFactor, f32 damage, f32 impulse, bool grow) {
  Placement p;
  p.x = muzzle->x + u->x;
  p.y = muzzle->y + u->y;
  p.z = muzzle->z + u->z;
  p.pitch = fastAtan2Deg(u->y, floatSqrt(u->x * u->x + u->z * u->z));
  p.yaw = fastAtan2Deg(-u->x, -u->z);
  p.roll = 0.0f;
  Vec3 v;
  vecScaled(&v, u, speedFactor);
  Bullet* b = poolNew<Bullet>(&p, &v, u8(1), damage, impulse, static_cast<Node*>(self));
  if (b) Node::addChild(GameGlobals::effectsLayer, b, grow, -1, true);
}

// The nose is local -z. The missile leaves from 3 below and 1 behind the aircraft's origin.
void launchMissile(Bogey* self) {
  Vec3 f;
  const Vec3 ahead{0.0f, 0.0f, -1.0f}, rack{0.0f, -3.0f, 1.0f};
  rotateVector(&f, &self->world, &ahead);
  Vec3 at;
  transformPoint(&at, &self->world, &rack);
  Placement p;
  placementAtPoint(&p, &at);
  Vec3 v, want;
  vecScaled(&v, &f, 2.0f);
  vecScaled(&want, &f, 3.0f);
  Missile* m = poolNew<Missile>(playerNode(), &p, &v, &want, 0.025f, static_cast<Node*>(self), u8(0));
  if (m) Node::addChild(GameGlobals::unitsLayer, m, false, -1, true);
  playDelayed(0.3f, SoundId::MissileWarning, 1.0f, 1.0f);
}

void worldPoint(Vec3* out, const Bogey* self, f32 x, f32 y, f32 z) {
  const Vec3 local{x, y, z};
  transformPoint(out, &self->world, &local);
}

void scaledBounds(Box* out, MeshId mesh, f32 factor) {
  meshBounds(out, meshById(mesh));
  for (int i = 0; i < 3; ++i) {
    out->min[i] *= factor;
    out->max[i] *= factor;
  }
  out->valid = 1;
}

// The sphere is built from the world box, so the box has to be transformed first.
void boxUpdate(Node* self, const Box* local) {
  boxTransform(local, &self->box, &self->world);
  sphereFromBox(&self->sphere, &self->box);
}

void collideBox(Bogey* self, CollisionQuery* query, const Box* local) {
  // Its own probes never see it.
  if (query->callback == static_cast<ColCallback*>(self) || (query->mask & self->kinds) == 0) return;
  queryToLocal(query, &self->inverseWorld);
  collideQueryBox(query, &self->world, self, local, self->kinds);
}

void drawRotor(Bogey* self, f32 scale) {
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  gRenderer->bindTextureClamped(TextureId::EnemyRotorDisc);
  glPushMatrix();
  glMultMatrixf(self->world.m);
  // Height stays unscaled, so the lift of 2.5 that follows is the same for both rotor sizes.
  glScalef(scale, 1.0f, scale);
  glTranslatef(0.0f, 2.5f, 0.0f);
  glRotatef(rotorFlickerAngle(&self->seed), 0.0f, 1.0f, 0.0f);
  meshDraw(meshById(MeshId::SmallQuad));
  glPopMatrix();
}

// Does nothing until the tick reaches *next. The signed difference keeps working when the u32 tick
// wraps: tick 5 against 0xFFFFFFFE gives 7, which is due. loop3D's answer is used as the number of
// ticks to the next call.
void refreshGunLoop(Bogey* self, u8 on, u32* next, f32 volume, f32 pitch) {
  if (!on || static_cast<i32>(GameGlobals::tick - *next) < 0) return;
  const Vec3 at{self->placement.x, self->placement.y, self->placement.z};
  const i32 wait = gSound ? gSound->loop3D(SoundId::MachineGun, self, &at, &self->smoothedVelocity, volume, pitch, 16.0f) : 1;
  *next = GameGlobals::tick + wait;
}

}  // namespace

// With a draw of 0.5 on an odd frame at tick 40 the angle is 0 + 45 + 10 = 55 degrees.
f32 rotorFlickerAngle(RandomState* seed) {
  return static_cast<f32>(10.0 * randUnit(seed) - 5.0 + 45.0 * (GameGlobals::frame & 1u) + (GameGlobals::tick >> 2));
}

// --- The jet ---

F35::F35(RandomState s, const Placement* p) : Actor(Actor::kLinkAtBirth), Bogey(s, p) {
  // Bogey's constructor has already run, so these lines replace its defaults and double the speed
  // it drew.
  hitPoints = maxHitPoints = scaledHitPoints(25.0);
  speed *= 2.0f;
  armour = 0.75f;
  engineSound = SoundId::JetEngine;
  engineVolume = 1.0f;
  enginePitch = 1.0f;
  nextGunSoundTick = GameGlobals::tick;
}

void F35::stopGunLoop() {
  if (gSound) gSound->stopLoop(SoundId::MachineGun, this);
  gunLoopOn = 0;
}

// Bogey::release stops the engine loop only, so the gun loop, which is tied to this pointer, must
// be ended here first.
void F35::release() {
  if (gunLoopOn && gSound) gSound->stopLoop(SoundId::MachineGun, this);
  Bogey::release();
}

void F35::onTransformed() {
  Box local;
  meshBounds(&local, meshById(MeshId::JetBody));
  boxUpdate(this, &local);
}

void F35::collide(CollisionQuery* query) {
  Box local;
  meshBounds(&local, meshById(MeshId::JetBody));
  collideBox(this, query, &local);
}

void F35::draw() {
  glPushMatrix();
  glMultMatrixf(world.m);
  gRenderer->bindTextureClamped(TextureId::WarshipLivery);
  meshDraw(meshById(MeshId::JetBody));
  gRenderer->bindTextureClamped(TextureId::Reflection);
  glDisable(GL_LIGHTING);
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  gRenderer->drawMeshReflective(this, meshById(MeshId::JetCanopy));
  glEnable(GL_LIGHTING);
  glPopMatrix();
}

void F35::act() {
  if ((dyingTicks > 0 || !attacking) && gunLoopOn) stopGunLoop();
  bool missileFired = false;
  // Tried on one tick in 32, with one chance in four. The cone is tested last, so the draw is
  // spent even when the player is out of aim. A missile tick is also a gun tick, hence the flag
  // that holds the guns back.
  if ((modeTicks & 31) == 0 && oneIn4(&seed) && inFiringCone(0.05f)) {
    launchMissile(this);
    missileFired = true;
  }
  if (!missileFired && (modeTicks & 3) == 0) {
    if (inFiringCone(0.03f)) {
      gunLoopOn = 1;
      nextGunSoundTick = GameGlobals::tick;
      Vec3 left, right;
      worldPoint(&left, this, -4.0f, 0.0f, 2.0f);
      worldPoint(&right, this, 4.0f, 0.0f, 2.0f);
      // Both bullets take the aim of the left muzzle, so they fly parallel instead of meeting at
      // the player.
      const Vec3 u = aimFrom(&left, 0.0f, &seed);
      shoot(this, &left, &u, 4.0f, 4.0f, 0.25f, true);
      shoot(this, &right, &u, 4.0f, 4.0f, 0.25f, true);
    } else if (gunLoopOn) {
      stopGunLoop();
    }
  }
  // Exhaust puffs appear only near the player, with a one in four chance per tick for each outlet.
  // Their drift is built in the jet's own space, 0.5 outward and 2 down plus jitter, then turned
  // into the world.
  if (distanceEstimate < 100.0f) {
    for (int i = 0; i < 2; ++i) {
      if (!oneIn4(&seed)) continue;
      const f32 side = i == 0 ? 1.0f : -1.0f;
      Vec3 at;
      worldPoint(&at, this, side, -3.0f, 1.0f);
      Vec3 r;
      randVector(&r, &seed);
      const Vec3 local{r.x * 0.2f + 0.5f * side, r.y * 0.2f - 2.0f, r.z * 0.2f + 0.2f};
      Vec3 v;
      rotateVector(&v, &world, &local);
      attachEffect(GameGlobals::effectsLayer,
                   poolNew<Smoke>(randNext(&seed), &v, &at, 0.7f, 2.5f, 0.75f, 0.8f, 0.8f, 0.8f, 0.95f));
    }
  }
  // A crash releases the jet inside the flight: nothing of it may be read after.
  if (!fly()) return;
  refreshGunLoop(this, gunLoopOn, &nextGunSoundTick, 3.5f, 0.8f);
}

// --- The attack helicopter ---

Apache::Apache(RandomState s, const Placement* p) : Actor(Actor::kLinkAtBirth), Bogey(s, p) {
  hitPoints = maxHitPoints = scaledHitPoints(15.0);
  speed *= 1.5f;
  armour = 0.6f;
  engineSound = SoundId::Rotor;
  engineVolume = 1.5f;
  enginePitch = 0.8f;
  scaledBounds(&bounds, MeshId::ApacheBody, 1.5f);
  nextGunSoundTick = GameGlobals::tick;
}

void Apache::stopGunLoop() {
  if (gSound) gSound->stopLoop(SoundId::MachineGun, this);
  gunLoopOn = 0;
}

void Apache::release() {
  if (gunLoopOn && gSound) gSound->stopLoop(SoundId::MachineGun, this);
  Bogey::release();
}

void Apache::onTransformed() { boxUpdate(this, &bounds); }
void Apache::collide(CollisionQuery* query) { collideBox(this, query, &bounds); }

void Apache::draw() {
  glPushMatrix();
  glMultMatrixf(world.m);
  gRenderer->bindTextureClamped(TextureId::ApacheBody);
  meshDraw(meshById(MeshId::ApacheBody));
  glPopMatrix();
}

// Queued by the rotor's height: the body's world y plus the 2.5 by which drawRotor lifts the disc.
void Apache::drawTranslucent() { gRenderer->pushSorted(this, world.m[13] + 2.5f); }
void Apache::drawSorted() { drawRotor(this, 7.0f); }

void Apache::act() {
  if ((dyingTicks > 0 || !attacking) && gunLoopOn) stopGunLoop();
  if ((modeTicks & 3) == 0) {
    if (inFiringCone(0.1f)) {
      gunLoopOn = 1;
      nextGunSoundTick = GameGlobals::tick;
      Vec3 muzzle;
      worldPoint(&muzzle, this, 0.0f, 0.0f, -6.0f);
      // The spread shrinks as skill rises: a skillFactor of 2 gives 0.0125.
      const Vec3 u = aimFrom(&muzzle, 0.025f / GameGlobals::skillFactor, &seed);
      shoot(this, &muzzle, &u, 2.0f, 12.0f, 0.5f, false);
    } else if (gunLoopOn) {
      stopGunLoop();
    }
  }
  // Missiles wait for heavy damage: with a maximum of 20 the hit points must be below 6. Unlike
  // the jet's, one may leave on the same tick as a bullet.
  if (hitPoints < 0.3 * maxHitPoints && (modeTicks & 31) == 0 && oneIn4(&seed) && inFiringCone(0.1f))
    launchMissile(this);
  if (!fly()) return;
  refreshGunLoop(this, gunLoopOn, &nextGunSoundTick, 2.5f, 1.1f);
}

// --- The light helicopter ---

Cayuse::Cayuse(RandomState s, const Placement* p) : Actor(Actor::kLinkAtBirth), Bogey(s, p) {
  hitPoints = maxHitPoints = scaledHitPoints(11.0);
  armour = 0.1f;
  engineSound = SoundId::Rotor;
  engineVolume = 0.8f;
  enginePitch = 1.2f;
  scaledBounds(&bounds, MeshId::CayuseBody, 2.0f);
}

void Cayuse::onTransformed() { boxUpdate(this, &bounds); }
void Cayuse::collide(CollisionQuery* query) { collideBox(this, query, &bounds); }

void Cayuse::draw() {
  glPushMatrix();
  glMultMatrixf(world.m);
  gRenderer->bindTextureClamped(TextureId::CayuseBody);
  if (black) {
    glDisable(GL_LIGHTING);
    glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
    meshDraw(meshById(MeshId::CayuseBody));
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glEnable(GL_LIGHTING);
  } else {
    meshDraw(meshById(MeshId::CayuseBody));
  }
  gRenderer->bindTextureClamped(TextureId::Reflection);
  glDisable(GL_LIGHTING);
  glColor4f(0.8f, 0.8f, 0.9f, 1.0f);
  gRenderer->drawMeshReflective(this, meshById(MeshId::CayuseCanopy));
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  glEnable(GL_LIGHTING);
  glPopMatrix();
}

void Cayuse::drawTranslucent() { gRenderer->pushSorted(this, world.m[13] + 1.0f); }
void Cayuse::drawSorted() { drawRotor(this, 4.0f); }

void Cayuse::act() {
  // One draw is spent on each tick, and a shot needs both that 1 in 16 and the player in the cone.
  // Shots play single sounds, so there is no gun loop to stop on release.
  if (oneIn16(&seed) && inFiringCone(0.2f)) {
    const Vec3 at{placement.x, placement.y, placement.z};
    if (gSound) gSound->play3D(&at, nullptr, SoundId::Gunshot, 0.6f, 1.2f, 50.0f);
    Vec3 muzzle;
    worldPoint(&muzzle, this, 0.0f, 0.0f, -4.0f);
    const Vec3 u = aimFrom(&muzzle, 0.1f / GameGlobals::skillFactor, &seed);
    shoot(this, &muzzle, &u, 4.0f, 4.0f, 0.25f, false);
  }
  // The result can be ignored because nothing of the aircraft is read after this.
  fly();
}
