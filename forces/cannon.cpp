/*
 * Runs a gun emplacement through three phases: 0 asleep, 1 awake and 2 wrecked. Messages wake it,
 * and blasts alone take its health; once that drops below zero a countdown runs in act and ends in
 * explode() and phase 2. On release a persistent cannon copies its CannonState into an egg kept by
 * the parent, and the second constructor takes such a state back. The effects draw on the seed in
 * that state, so the order of draws matters.
 */
#include "forces/cannon.h"

#include <GL/gl.h>

#include "effects/effects.h"
#include "engine/collision.h"
#include "engine/delayed.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/renderer.h"
#include "engine/globals.h"
#include "engine/mesh_data.h"
#include "engine/message.h"
#include "engine/sound/sound.h"
#include "forces/unit_eggs.h"
#include "rules/mission.h"
#include "weapons/weapons.h"

static_assert(sizeof(Cannon) <= 2048, "Cannon must fit the largest pool class");

const TurretParams& Cannon::turretParams = kCannonTurretParams;

namespace {

constexpr u32 kSolidKinds = CollisionKind::Solid | CollisionKind::Metal;
constexpr u32 kLiveKinds = 0x2400;  // hostile and unit: the helicopter's guns lock onto it

// One expanding shell of the explosion; the fields after texture are passed on in this order,
// behind a starting value of 1.
struct ShellSpec {
  MeshId mesh;
  u32 texture;
  f32 target, grow, life, alpha, r, g, b;
};

}  // namespace

Cannon::Cannon(RandomState s, const Placement* p)
    : Actor(Actor::kLinkAtBirth), Node(p), CannonState{}, Turret(s.seed, &kCannonTurretParams) {
  CannonState::seed = s;
  health = 40.0f;
  maxHealth = 40.0f;
  // Three of the four values of the low two bits give twin barrels.
  twinBarrels = (randNext(&this->CannonState::seed) & 3u) != 0 ? 1 : 0;
  enableCollide();
}

Cannon::Cannon(const CannonState* saved, const Placement* p)
    : Actor(Actor::kLinkAtBirth), Node(p), CannonState(*saved), Turret(saved->seed.seed, &kCannonTurretParams) {
  enableCollide();
  // Health may have gone below zero from blasts after the countdown started.
  const f32 h = health / maxHealth;
  // A cannon saved with damage smokes again from the start: health 20 of 40 gives 0.5.
  if (h < 0.75) smokeRule(h < 0.0f ? 0.0f : h);
}

void Cannon::worldPosition(Vec3* out) const {
  const Vec3 local{placement.x, placement.y, placement.z};
  if (parent) {
    transformPoint(out, &parent->world, &local);
  } else {
    *out = local;
  }
}

void Cannon::getPosition(Vec3* out) { *out = Vec3{world.m[12], world.m[13], world.m[14]}; }

void Cannon::receive(Message* msg) {
  if (msg->type != MessageType::Impact && msg->type != MessageType::Blast && msg->type != MessageType::Hostile)
    return;
  // Health is set to exactly 0 when the countdown starts, so messages still pass then; a further
  // blast takes it below zero, and from there the cannon is deaf.
  if (health >= 0.0f) Node::receive(msg);
}

void Cannon::onMessage(Message* msg) {
  if (msg->type == MessageType::Hostile) {
    const MessageHostile* m = static_cast<const MessageHostile*>(msg);
    Vec3 wp;
    worldPosition(&wp);
    Vec3 d{wp.x - m->centre.x, wp.y - m->centre.y, wp.z - m->centre.z};
    if (approxLength(&d) > m->radius) return;
    if (m->activate && phase == 0) phase = 1;
    if (m->persistent) persistent = 1;
    // missionTag leaves 0 here, so repeated messages add the target once. The target marker must
    // be set before the hostile one below, which only fills an empty marker.
    if (m->makeTarget && missionTag == 0) {
      Marker::setKind(this, MarkerKind::Target);
      if (GameGlobals::mission) GameGlobals::mission->addTargets(1);
      missionTag = 1;
    }
    if (m->activate && kind == MarkerKind::None) Marker::setKind(this, MarkerKind::Hostile);
    return;
  }
  if (msg->type != MessageType::Impact && msg->type != MessageType::Blast) return;
  // Being hit makes a living cannon persistent, so that release keeps its state.
  if (deathCountdown == 0 && phase != 2) {
    persistent = 1;
    if (kind == MarkerKind::None) Marker::setKind(this, MarkerKind::Hostile);
  }
  if (phase == 0) phase = 1;
  if (msg->type == MessageType::Impact) return;  // bullets and missile hits only wake it

  const MessageBlast* b = static_cast<const MessageBlast*>(msg);
  Vec3 wp;
  worldPosition(&wp);
  Vec3 d{wp.x - b->centre.x, wp.y - b->centre.y, wp.z - b->centre.z};
  f32 dist = approxLength(&d);
  if (dist > b->radius) return;
  if (dist < 1.0f) dist = 1.0f;
  // The loss falls with the square of f: at half the radius a blast of 40 costs 10.
  const f64 f = 1.0 - static_cast<f64>(dist) / b->radius;
  const f32 damage = static_cast<f32>(b->damage * f * f);
  if (damage > 0.0f) health -= damage;
  f32 h = health / maxHealth;
  // A nonzero deathCountdown blocks a second start, in the wreck as well, because act leaves the
  // counter at 1. The start value lies between 25 and 50 ticks.
  if (h < 0.0f && deathCountdown == 0) {
    health = 0.0f;
    deathCountdown = static_cast<u16>(randLerp(&this->CannonState::seed, 0.5f, 1.0f) * 50.0);
    smokeRule(0.0f);
  } else if (h < 0.75) {
    smokeRule(h < 0.0f ? 0.0f : h);
  }
}

void Cannon::smokeRule(f32 h) {
  if (!smoke) {
    const Vec3 local{0.0f, 1.2f, -2.0f};
    Vec3 at;
    transformPoint(&at, &world, &local);
    smoke = poolNew<SmokeEmitter>(&at, randNext(&this->CannonState::seed));
    smoke->attachTo(this, 0.0f, 1.0f, 0.0f);
  }
  // h of 0.25 gives grey 63 and alpha 191, so worse damage means darker and denser smoke. Callers
  // clamp h at 0, since a negative value would not fit a u8.
  const u8 g = static_cast<u8>(255.0 * h);
  const u8 a = static_cast<u8>(255.0 * (1.0 - h));
  smoke->setColour(g, g, g, a);
  smoke->sparkRate = static_cast<f32>(1.0 - h);
}

void Cannon::act() {
  if (phase != 1) return;
  if (deathCountdown == 0) {
    update();
    return;
  }
  // While this runs the turret no longer updates. From 30, the 29th tick reaches 1 and explodes.
  if (deathCountdown > 1) {
    --deathCountdown;
    if (deathCountdown == 1) {
      explode();
      phase = 2;
      if (kind != MarkerKind::None) Marker::setKind(this, MarkerKind::None);
      if (missionTag != 0) {
        if (GameGlobals::mission) GameGlobals::mission->onTaggedDestroyed(missionTag);
        missionTag = 0;
      }
    }
  }
}

void Cannon::fire() {
  // The seed goes in by pointer, so draws made through it advance this cannon's own sequence; the
  // other values are copies.
  const CannonFireState s{&this->CannonState::seed, static_cast<u8>(twinBarrels), health, maxHealth};
  fireCannon(this, yaw, pitch, &s);
}

void Cannon::explode() {
  Vec3 base;
  getPosition(&base);
  const Vec3 p1{base.x, base.y + 1.0f, base.z};
  if (gSound) gSound->play3D(&base, nullptr, SoundId::Explosion, 3.0f, 0.6f, 50.0f);
  for (int i = 0; i < 5; ++i) {
    Vec3 r;
    randVector(&r, &this->CannonState::seed);
    const Vec3 at{base.x + 1.7f * r.x, base.y, base.z + 1.7f * r.z};
    StuckDebris* d = poolNew<StuckDebris>(&at, randNext(&this->CannonState::seed), 2.0f);
    // Hung on the parent and not on the cannon, so the debris is no child of the node that blew
    // up.
    d->attachTo(parent, 0.0f, 1.0f, 0.0f);
  }
  static const ShellSpec kShells[4] = {
      {MeshId::ExplosionDome, TextureId::Fire, 60, 0.06f, 0.7f, 1.0f, 1, 1, 1},
      {MeshId::ExplosionDome, TextureId::Fire, 40, 0.06f, 0.7f, 1.0f, 1, 1, 1},
      {MeshId::ShockRing, TextureId::GreyStreaks, 80, 0.1f, 0.4f, 0.8f, 0.5f, 0.6f, 0.7f},
      {MeshId::ShockRing, TextureId::GreyStreaks, 60, 0.1f, 0.4f, 0.6f, 0.7f, 0.6f, 0.5f},
  };
  for (const ShellSpec& s : kShells) {
    randNext(&this->CannonState::seed);  // each shell takes a draw, as the sequence of later draws expects
    attachEffect(GameGlobals::effectsLayer,
                 poolNew<ScaleTransparentMesh>(&p1, meshById(s.mesh), s.texture, 1.0f, s.target, s.grow, s.life,
                                               s.alpha, s.r, s.g, s.b));
  }
  attachEffect(GameGlobals::debrisLayer, poolNew<LensFlareFlash>(&p1, 0.0f, 0.0f, 0.0f, 10.0f, 0.3f, 4.0f, 0.0f));
  for (int i = 0; i < 20 * GameGlobals::effectDensity; ++i) {
    Vec3 r;
    randVector(&r, &this->CannonState::seed);
    // Adding 2 to y before scaling throws the pieces upward.
    const Vec3 dir{r.x * 0.2f, (r.y + 2.0f) * 0.2f, r.z * 0.2f};
    attachEffect(GameGlobals::debrisLayer, poolNew<Debris>(&p1, &dir, randNext(&this->CannonState::seed)));
  }
  for (int i = 0; i < 10; ++i) {
    const f32 life = static_cast<f32>(0.5 + 0.3 * randUnit(&this->CannonState::seed));
    Vec3 r;
    randVector(&r, &this->CannonState::seed);
    const Vec3 v{r.x * 1.5f, (r.y + 1.0f) * 1.5f, r.z * 1.5f};
    Placement p;
    placementAtPoint(&p, &p1);
    poolNew<FireballTrail>(&p, &v, randNext(&this->CannonState::seed), -0.0007f, life);
  }
  for (int i = 0; i < 4; ++i) {
    const f32 heat = static_cast<f32>(0.5 + randUnit(&this->CannonState::seed));
    const f32 size = static_cast<f32>(0.5 + randUnit(&this->CannonState::seed));
    const f32 life = static_cast<f32>(0.5 + randUnit(&this->CannonState::seed));
    Vec3 r;
    randVector(&r, &this->CannonState::seed);
    const Vec3 at{p1.x + 0.5f * r.x, p1.y + 0.5f * r.y, p1.z + 0.5f * r.z};
    attachEffect(GameGlobals::effectsLayer, poolNew<Fireball>(randNext(&this->CannonState::seed), &at, life, size, heat));
  }
  sixExplos(&p1, kBlastFlashes, &this->CannonState::seed);
  // The blast message for things nearby comes later, centred 1 above the base.
  DelayedMessageBlast::create(static_cast<f32>(0.1 + 0.1 * randUnit(&this->CannonState::seed)), &p1, 50.0f, 20.0f, 25.0f);
}

void Cannon::release() {
  // The egg has to be filled first: it takes the marker kind, which is cleared below. Without an
  // egg from the pool the state is not kept.
  if (persistent && parent) {
    Vec3 at;
    getPosition(&at);
    if (EggCannon* egg = poolNew<EggCannon>(&at)) {
      egg->state = *static_cast<CannonState*>(this);
      keepEgg(parent, egg, childId);
      Marker::setKind(egg, kind);
    }
  }
  Actor::unlink(this);
  if (kind != MarkerKind::None) Marker::setKind(this, MarkerKind::None);
  smoke = nullptr;  // a child: goes with the node
  Node::release();
}

void Cannon::onTransformed() {
  // A fixed box, 6 wide and 3 high, serves for the bounds; collide tests the box of the gun body
  // mesh instead.
  static const Box local{{-3.0f, 0.0f, -3.0f}, {3.0f, 3.0f, 3.0f}, 1};
  boxTransform(&local, &box, &world);
  sphereFromBox(&sphere, &box);
}

void Cannon::collide(CollisionQuery* query) {
  u32 kinds = kSolidKinds;
  // A wreck still counts as solid metal but no longer as hostile or unit.
  if (phase != 2) kinds |= kLiveKinds;
  if ((query->mask & kinds) == 0) return;
  queryToLocal(query, &inverseWorld);
  Box local;
  meshBounds(&local, meshById(MeshId::GunBody));
  collideQueryBox(query, &world, this, &local, kinds);
}

void Cannon::draw() {
  const bool ruined = phase == 2;
  gRenderer->bindTexture(TextureId::WarshipLivery, false);
  glPushMatrix();
  glMultMatrixf(world.m);
  glRotatef(yaw, 0.0f, 1.0f, 0.0f);
  if (ruined) glRotatef(35.0f, 0.5f, 0.1f, 0.2f);
  meshDraw(meshById(MeshId::GunBody));
  // A wreck's barrel hangs at a fixed angle and ignores pitch.
  if (ruined) {
    glRotatef(-5.0f, 1.0f, 0.0f, 0.2f);
  } else {
    glRotatef(pitch, 1.0f, 0.0f, 0.0f);
  }
  const Mesh* barrel = meshById(MeshId::GunBarrel);
  if (twinBarrels) {
    // The moves add up: -0.6 and then 1.2 put the second barrel at 0.6. In a wreck the 10 degree
    // turn stays in force, so it also turns the second barrel and its offset.
    glTranslatef(-0.6f, 0.0f, 0.0f);
    if (ruined) glRotatef(-10.0f, 0.0f, 1.0f, 0.0f);
    meshDraw(barrel);
    glTranslatef(1.2f, 0.0f, 0.0f);
    meshDraw(barrel);
  } else {
    meshDraw(barrel);
  }
  glPopMatrix();
}
