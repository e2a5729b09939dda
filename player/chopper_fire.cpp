// The helicopter's aiming, missile lock, aim assist, weapon input and firing.
#include <cmath>

#include "effects/canisters.h"
#include "effects/effects.h"
#include "effects/smoke.h"
#include "engine/delayed.h"
#include "engine/globals.h"
#include "engine/input.h"
#include "player/chopper.h"
#include "rules/governor.h"
#include "weapons/bomb.h"
#include "weapons/bullet.h"
#include "weapons/mine.h"
#include "weapons/missile.h"
#include "weapons/rocket.h"

namespace {

Vec3 unit(Vec3 v) {
  const f32 len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  if (len == 0.0f) return v;
  return {v.x / len, v.y / len, v.z / len};
}

void stopTone(Chopper* c) {
  if (c->lockTone && gSound) gSound->stop(c->lockTone);
  c->lockTone = 0;
}

Node* observedNode(const Chopper* c) { return c->proxy ? c->proxy->parent : nullptr; }

Vec3 observedPosition(const Chopper* c) {
  Vec3 out = c->targetPosition;
  if (c->proxy) c->proxy->observedPosition(&out);
  return out;
}

void dropProxy(Chopper* c) {
  if (c->proxy) Node::notifyAndRelease(c->proxy);
  c->proxy = nullptr;
}

// --- Firing ---

// Where this tick's shot leaves from: the position, the scaled heading
// vectors, the muzzle, and what the thrown weapons aim with.
struct Launch {
  Placement from;  // the helicopter's position and angles
  Vec3 pos, F, S, muzzle;
  Vec3 dv;   // aim point - position
  f32 qy, s; // sqrt(|dv.y|) and half of it
  Vec3 v;    // the helicopter's velocity
};

const Vec3 kUp = {0, 1, 0};

Launch launchOf(const Chopper* c) {
  Launch l;
  l.from = c->placement;
  l.pos = {l.from.x, l.from.y, l.from.z};
  scaledHeadingAxes(c->heading, &l.F, &l.S);
  l.muzzle = add(l.pos, kUp);
  l.dv = sub(c->aimPoint, l.pos);
  l.qy = std::sqrt(std::fabs(l.dv.y));
  l.s = l.qy / 2.0f;
  l.v = c->velocity;
  return l;
}

// A point with the helicopter's angles.
Placement placed(const Launch& l, Vec3 at) { return Placement{at.x, at.y, at.z, l.from.pitch, l.from.yaw, l.from.roll}; }

// k forward vectors ahead of the muzzle.
Placement ahead(const Launch& l, f32 k) { return placed(l, add(add(l.pos, scaled(l.F, k)), kUp)); }

// The throw toward the aim point, with the gain on the aim and k over all.
Vec3 thrown(const Launch& l, f32 gain, f32 k) {
  return Vec3{k * (gain * l.dv.x + l.s * l.v.x), k * (l.s * l.v.y), k * (gain * l.dv.z + l.s * l.v.z)};
}

// The pods take turns, the right one first.
Vec3 podOffset(Chopper* c, const Launch& l) {
  c->podSide ^= 1u;
  return scaled(l.S, c->podSide == 1 ? 50.0f : -50.0f);
}

void fireRifle(Chopper* c, const Launch& l) {
  const Vec3 d = unit(sub(c->leadTarget(5.0f), l.pos));
  const Vec3 v1 = scaled(d, 0.5f), v2 = scaled(d, 0.4f);
  attachEffect(GameGlobals::effectsLayer,
               poolNew<Smoke>(randNext(&c->seed), &v1, &l.muzzle, 0.3f, 0.25f, 1.5f, 1.0f, 1.0f, 1.0f, 0.95f));
  attachEffect(GameGlobals::effectsLayer,
               poolNew<Smoke>(randNext(&c->seed), &v2, &l.muzzle, 0.3f, 0.2f, 1.0f, 1.0f, 1.0f, 1.0f, 0.95f));
  const Placement at = placed(l, l.muzzle);
  const Vec3 bv = scaled(d, 5.0f);
  attachEffect(GameGlobals::effectsLayer, poolNew<Bullet>(&at, &bv, (u8)0, 1.0f, 1.0f, c));
  if (gSound) gSound->play3D(&l.pos, &c->velocity, SoundId::Gunshot, 0.4f, 1.0f, 50.0f);
}

void fireRocket(Chopper* c, const Launch& l) {
  const Vec3 d = unit(sub(c->leadTarget(2.0f), l.pos));
  const Vec3 o = podOffset(c, l);
  const Placement at = ahead(l, 2.0f);
  const Placement from = placed(l, add({at.x, at.y, at.z}, o));
  const Vec3 acc = scaled(d, 0.2f), launch = scaled(c->velocity, 0.5f);
  attachEffect(GameGlobals::unitsLayer, poolNew<Rocket>(&from, &acc, &launch));
}

// Homing with the lock complete, else aimed at the aim point.
void launchMissile(Chopper* c, const Launch& l) {
  const Vec3 o = podOffset(c, l);
  const Placement at = placed(l, add(add(l.pos, kUp), o));
  const Vec3 w = add(c->velocity, scaled(l.F, 250.0f));
  Missile* m;
  if (c->lockCountdown == 0 && c->proxy)
    m = poolNew<Missile>(c->proxy->parent, &at, &c->velocity, &w, 0.025f, (Node*)nullptr, (u8)1);
  else
    m = poolNew<Missile>(&at, &c->velocity, &w, 0.025f, c->aimPoint.x, c->aimPoint.y, c->aimPoint.z);
  attachEffect(GameGlobals::unitsLayer, m);
}

// A mine, gas grenade or bomb: two forward vectors ahead, thrown with the
// gain and k = scale / (q + 1).
template <class T>
void throwAhead(Node* layer, const Launch& l, f32 gain, f32 scale) {
  const Placement at = ahead(l, 2.0f);
  const Vec3 v = thrown(l, gain, scale / (l.qy + 1.0f));
  attachEffect(layer, poolNew<T>(&at, &v));
}

void throwOilCan(const Launch& l) {
  const Placement at = ahead(l, 3.0f);
  const f32 k = 0.08f / (l.qy + 1.0f);
  const Vec3 ov = {2.0f * k * (1.3f * l.dv.x + l.s * l.v.x), -0.8f, 2.0f * k * (1.3f * l.dv.z + l.s * l.v.z)};
  attachEffect(GameGlobals::debrisLayer, poolNew<OilBomb>(&at, &ov));
}

// The sounds after a launch, by weapon (volume 0: none).
struct LaunchSound {
  u16 id;
  f32 volume, pitch;
};
const LaunchSound kLaunchSounds[WeaponSlot::Count][2] = {
    {},
    {},
    {},
    {{SoundId::Click, 0.8f, 0.5f}, {SoundId::Bounce, 0.4f, 1.0f}},  // mine
    {},
    {{SoundId::Click, 0.8f, 0.5f}, {}},  // gas grenade
    {{SoundId::Click, 0.8f, 0.5f}, {SoundId::Bounce, 0.7f, 0.5f}},  // bomb
    {{SoundId::Click, 0.8f, 0.5f}, {}},  // oil can
};

}  // namespace

Vec3 Chopper::leadTarget(f32 speed) {
  if (!proxy) return aimPoint;
  const f32 t = (placement.y - targetPosition.y) / speed;
  return add(targetPosition, scaled(sub(targetPosition, prevTargetPosition), t));
}

void Chopper::aimAndFire() {
  const u32 tick = GameGlobals::tick;
  // The aiming ray: from the eye through the point 0.75 ahead of the centre.
  const Vec3 pos = {placement.x, placement.y, placement.z};
  Vec3 f, r;
  headingAxes(&f, &r);
  const Vec3 eye = gRenderer ? gRenderer->eyePosition : pos;
  const Vec3 axis = gRenderer ? gRenderer->frustum.cone.axis : Vec3{0, 0, -1};
  const f32 focal = gRenderer && gRenderer->focalLength != 0.0f ? gRenderer->focalLength : 1.0f;
  const Vec3 aimEnd = add(eye, scaled(add(axis, scaled(f, 0.75f / focal)), 200.0f));

  findAimPoint(eye, aimEnd);
  if (lockCountdown != -2) {
    if ((tick & 31u) == 0) searchLockTarget(eye, aimEnd);
    countDownLock(tick);
  }
  assistAim(eye, aimEnd, tick);
  readWeaponInput();
  fireBurst(tick);
  regrowRifle(tick);
}

void Chopper::findAimPoint(const Vec3& eye, const Vec3& aimEnd) {
  aimPoint = aimEnd;
  Vec3 n = {0, 1, 0};
  CollisionQuery q;
  makeSweepQuery(&q, eye, aimEnd, {0, 0, 0}, this, CollisionKind::Solid);
  if (queryWorld(&q, ContactMode::FirstHit)) {
    aimPoint = contact.point;
    n = contact.normal;
  }
  aimNormal = add(scaled(aimNormal, 0.8f), scaled(n, 0.2f));
}

// A hostile unit on the ray starts (or keeps) the lock; none drops it.
void Chopper::searchLockTarget(const Vec3& eye, const Vec3& aimEnd) {
  if (!GameGlobals::worldRoot) return;
  CollisionQuery q;
  makeSweepQuery(&q, eye, aimEnd, {10, 10, 10}, this, CollisionKind::Hostile);
  const bool hit = queryWorld(&q, ContactMode::FirstHit);
  if (hit && contact.node) {
    Node* target = contact.node;
    if (proxy && observedNode(this) == target) {
      // Observed already (the aim assist may have found it first): a
      // search still starts the count, a lock in progress goes on.
      if (lockCountdown == -1) lockCountdown = 60;
    } else {
      if (proxy) {
        dropProxy(this);
        if (lockCountdown == 0) stopTone(this);
      }
      PosObserverProxy::create(&proxy, target);
      lockCountdown = 60;
    }
  } else if (proxy) {
    if (lockCountdown == 0) stopTone(this);
    dropProxy(this);
  }
}

void Chopper::countDownLock(u32 tick) {
  if (!proxy) {
    if (lockCountdown == 0) stopTone(this);
    lockCountdown = -1;
  }
  if (lockCountdown > 0) {
    --lockCountdown;
    if (lockCountdown == 0) {
      if (gSound) lockTone = gSound->play(SoundId::LockTone, 0.05f, 1.2f);
      playDelayed(0.1f, SoundId::LockConfirmed, 1.0f, 1.0f);
    } else if ((tick & 7u) == 0 && gSound) {
      gSound->play(SoundId::Beep, 0.1f, 1.0f);
    }
  }
  if (lockCountdown >= 0) targetPosition = observedPosition(this);
}

// For the direct-fire weapons: the unit nearest the ray becomes the target.
void Chopper::assistAim(const Vec3& eye, const Vec3& aimEnd, u32 tick) {
  const bool direct =
      weapon == WeaponSlot::Rifle || weapon == WeaponSlot::MachineGun || weapon == WeaponSlot::Rocket;
  if (!direct || weapon >= WeaponSlot::Count || ammo[weapon] == 0) return;
  if ((tick & 15u) == 0 && GameGlobals::worldRoot) {
    const f32 h = 5.0f / GameGlobals::skillFactor;
    CollisionQuery q;
    makeSweepQuery(&q, eye, aimEnd, {h, h, h}, this, CollisionKind::Unit);
    q.clipToHit = 0;
    const bool found = queryWorld(&q, ContactMode::FirstNearest);
    if (found && contact.node) {
      Node* target = contact.node;
      if (!(proxy && observedNode(this) == target)) {
        dropProxy(this);
        PosObserverProxy::create(&proxy, target);
        targetPosition = observedPosition(this);
      }
    } else {
      dropProxy(this);
    }
  }
  if (proxy) {
    prevTargetPosition = targetPosition;
    targetPosition = observedPosition(this);
  }
}

// Weapon changes, the pause and the fire tap; none of it while frozen.
void Chopper::readWeaponInput() {
  if (frozen || !gInput) return;
  if (gInput->taps[0]) cycleWeapon(1);
  if (gInput->wheel > 240) {
    cycleWeapon(1);
    gInput->wheel -= 240;
  }
  if (gInput->wheel < -240) {
    cycleWeapon(-1);
    gInput->wheel += 240;
  }
  if (gInput->keys[InputState::kEscape]) {
    pause();
  } else if (gInput->taps[1]) {
    // The corner where the HUD draws the pause button.
    const i32 w = GameGlobals::screenWidth, h = GameGlobals::screenHeight;
    if (gInput->pressPosition[0] >= w - 32 && gInput->pressPosition[1] >= h - 32)
      pause();
    else if (canFire())
      fire();
  }
}

void Chopper::pause() {
  gInput->keys[InputState::kEscape] = 0;
  if (windSound && gSound) gSound->stop(windSound);
  windSound = 0;
  if (GameGlobals::governor) GameGlobals::governor->pause();
}

void Chopper::fireBurst(u32 tick) {
  if (burstTicks <= 0 || weapon != WeaponSlot::MachineGun) return;
  const Placement& p = placement;
  const Vec3 pos = {p.x, p.y, p.z};
  if (gSound) gSound->loop3D(SoundId::MachineGun, this, &pos, &velocity, 0.35f, 1.0f, 16.0f);
  if (--burstTicks == 0 && gSound) gSound->stopLoop(SoundId::MachineGun, this);
  if ((tick & 3u) != 0) return;
  Vec3 jitter;
  randVector(&jitter, &seed);
  const Vec3 d = add(unit(sub(leadTarget(4.0f), pos)), scaled(jitter, 0.03f));
  const Vec3 muzzle = add(pos, kUp);
  const Vec3 sv = scaled(d, 0.4f);
  attachEffect(GameGlobals::effectsLayer,
               poolNew<Smoke>(randNext(&seed), &sv, &muzzle, 0.3f, 0.2f, 0.7f, 1.0f, 1.0f, 1.0f, 0.95f));
  const Placement at = {muzzle.x, muzzle.y, muzzle.z, p.pitch, p.yaw, p.roll};
  const Vec3 bv = scaled(d, 4.0f);
  attachEffect(GameGlobals::effectsLayer, poolNew<Bullet>(&at, &bv, (u8)0, 1.0f, 1.0f, this));
  lastShotTick = tick;
  if (!GameGlobals::cheatMode && ammo[WeaponSlot::MachineGun] > 0) --ammo[WeaponSlot::MachineGun];
  if (ammo[WeaponSlot::MachineGun] == 0) {
    burstTicks = 0;
    if (gSound) gSound->stopLoop(SoundId::MachineGun, this);
  }
}

void Chopper::regrowRifle(u32 tick) {
  if (rifleRegen && ammo[WeaponSlot::Rifle] < 20 && (tick & 31u) == 0) ++ammo[WeaponSlot::Rifle];
}

void Chopper::fire() {
  if (weapon == WeaponSlot::MachineGun) {
    burstTicks = 60;
    return;  // the burst takes its shots
  }
  if (weapon >= WeaponSlot::Count) return;
  const Launch l = launchOf(this);
  switch (weapon) {
    case WeaponSlot::Rifle: fireRifle(this, l); break;
    case WeaponSlot::Rocket: fireRocket(this, l); break;
    case WeaponSlot::Mine: throwAhead<Mine>(GameGlobals::unitsLayer, l, 1.3f, 0.08f); break;
    case WeaponSlot::HomingMissile: launchMissile(this, l); break;
    case WeaponSlot::GasGrenade: throwAhead<GasBomb>(GameGlobals::debrisLayer, l, 1.3f, 0.1f); break;
    case WeaponSlot::Bomb: throwAhead<Bomb>(GameGlobals::unitsLayer, l, 1.5f, 0.1f); break;
    case WeaponSlot::OilCan: throwOilCan(l); break;
  }
  for (const LaunchSound& s : kLaunchSounds[weapon])
    if (s.volume != 0) play(s.id, s.volume, s.pitch);
  consumeShot();
}
