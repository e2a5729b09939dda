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

}  // namespace

Vec3 Chopper::leadTarget(f32 speed) {
  if (!proxy) return aimPoint;
  const f32 t = (placement.y - targetPosition.y) / speed;
  return add(targetPosition, scaled(sub(targetPosition, prevTargetPosition), t));
}

void Chopper::aimAndFire() {
  const u32 tick = GameGlobals::tick;
  const Placement& p = placement;
  const Vec3 pos = {p.x, p.y, p.z};
  Vec3 f, r;
  headingAxes(&f, &r);
  Node* root = GameGlobals::worldRoot;
  const Vec3 eye = gRenderer ? gRenderer->eyePosition : pos;
  const Vec3 axis = gRenderer ? gRenderer->frustum.cone.axis : Vec3{0, 0, -1};
  const f32 focal = gRenderer && gRenderer->focalLength != 0.0f ? gRenderer->focalLength : 1.0f;
  const Vec3 aimEnd = add(eye, scaled(add(axis, scaled(f, 0.75f / focal)), 200.0f));

  // 1. The aim point under the reticle.
  CollisionQuery q;
  aimPoint = aimEnd;
  Vec3 n = {0, 1, 0};
  if (root) {
    contactMode = ContactMode::FirstHit;
    makeSweepQuery(&q, eye, aimEnd, {0, 0, 0}, this, CollisionKind::Solid);
    root->collideTree(&q);
    if (contactMode == ContactMode::LatestHit) {
      aimPoint = contact.point;
      n = contact.normal;
    }
    contactMode = ContactMode::FirstHit;
  }
  aimNormal = add(scaled(aimNormal, 0.8f), scaled(n, 0.2f));

  // 2. Missile lock.
  if (lockCountdown != -2) {
    if ((tick & 31u) == 0 && root) {
      contactMode = ContactMode::FirstHit;
      makeSweepQuery(&q, eye, aimEnd, {10, 10, 10}, this, CollisionKind::Hostile);
      root->collideTree(&q);
      const bool hit = contactMode == ContactMode::LatestHit;
      contactMode = ContactMode::FirstHit;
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
    if (!proxy) {
      if (lockCountdown == 0) stopTone(this);
      lockCountdown = -1;
    }
    if (lockCountdown > 0) {
      --lockCountdown;
      if (lockCountdown == 0) {
        if (gSound) lockTone = gSound->play(8, 0.05f, 1.2f);
        playDelayed(0.1f, 43, 1.0f, 1.0f);
      } else if ((tick & 7u) == 0 && gSound) {
        gSound->play(7, 0.1f, 1.0f);
      }
    }
    if (lockCountdown >= 0) targetPosition = observedPosition(this);
  }

  // 3. Aim assist for the direct-fire weapons.
  const bool direct =
      weapon == WeaponSlot::Rifle || weapon == WeaponSlot::MachineGun || weapon == WeaponSlot::Rocket;
  if (direct && weapon < WeaponSlot::Count && ammo[weapon] > 0) {
    if ((tick & 15u) == 0 && root) {
      const f32 h = 5.0f / GameGlobals::skillFactor;
      contactMode = ContactMode::FirstNearest;
      makeSweepQuery(&q, eye, aimEnd, {h, h, h}, this, CollisionKind::Unit);
      q.clipToHit = 0;
      root->collideTree(&q);
      const bool found = contactMode == ContactMode::Nearest;
      contactMode = ContactMode::FirstHit;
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

  // 4. Input.
  if (!frozen && gInput) {
    if (gInput->taps[0]) cycleWeapon(1);
    if (gInput->wheel > 240) {
      cycleWeapon(1);
      gInput->wheel -= 240;
    }
    if (gInput->wheel < -240) {
      cycleWeapon(-1);
      gInput->wheel += 240;
    }
    bool pause = false;
    if (gInput->keys[InputState::kEscape]) {
      pause = true;
    } else if (gInput->taps[1]) {
      const i32 w = GameGlobals::screenWidth, h = GameGlobals::screenHeight;
      if (gInput->pressPosition[0] >= w - 32 && gInput->pressPosition[1] >= h - 32)
        pause = true;
      else if (canFire())
        fire();
    }
    if (pause) {
      gInput->keys[InputState::kEscape] = 0;
      if (windSound && gSound) gSound->stop(windSound);
      windSound = 0;
      if (GameGlobals::governor) GameGlobals::governor->pause();
    }
  }

  // 5. The machine-gun burst.
  if (burstTicks > 0 && weapon == WeaponSlot::MachineGun) {
    if (gSound) gSound->loop3D(32, this, &pos, &velocity, 0.35f, 1.0f, 16.0f);
    if (--burstTicks == 0 && gSound) gSound->stopLoop(32, this);
    if ((tick & 3u) == 0) {
      Vec3 jitter;
      randVector(&jitter, &seed);
      const Vec3 d = add(unit(sub(leadTarget(4.0f), pos)), scaled(jitter, 0.03f));
      const Vec3 muzzle = add(pos, {0, 1, 0});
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
        if (gSound) gSound->stopLoop(32, this);
      }
    }
  }

  // 6. The rifle grows back slowly.
  if (rifleRegen && ammo[WeaponSlot::Rifle] < 20 && (tick & 31u) == 0) ++ammo[WeaponSlot::Rifle];
}

void Chopper::fire() {
  const Placement& p = placement;
  const Vec3 pos = {p.x, p.y, p.z};
  Vec3 f, r;
  headingAxes(&f, &r);
  const Vec3 F = scaled(f, 1.0f / 64.0f), S = scaled(r, 1.0f / 64.0f);
  const Vec3 up = {0, 1, 0};
  const Vec3 muzzle = add(pos, up);
  auto placed = [&](Vec3 at) { return Placement{at.x, at.y, at.z, p.pitch, p.yaw, p.roll}; };
  auto P = [&](f32 k) { return placed(add(add(pos, scaled(F, k)), up)); };
  const Vec3 dv = sub(aimPoint, pos);
  const f32 qy = std::sqrt(std::fabs(dv.y)), s = qy / 2.0f;
  const Vec3 v = velocity;
  auto thrown = [&](f32 gain, f32 k) {
    return Vec3{k * (gain * dv.x + s * v.x), k * (s * v.y), k * (gain * dv.z + s * v.z)};
  };
  auto podOffset = [&]() {
    podSide ^= 1u;
    return scaled(S, podSide == 1 ? 50.0f : -50.0f);
  };
  auto sound = [](u16 id, f32 volume, f32 pitch) {
    if (gSound) gSound->play(id, volume, pitch);
  };

  switch (weapon) {
    case WeaponSlot::Rifle: {
      const Vec3 d = unit(sub(leadTarget(5.0f), pos));
      const Vec3 v1 = scaled(d, 0.5f), v2 = scaled(d, 0.4f);
      attachEffect(GameGlobals::effectsLayer,
                   poolNew<Smoke>(randNext(&seed), &v1, &muzzle, 0.3f, 0.25f, 1.5f, 1.0f, 1.0f, 1.0f, 0.95f));
      attachEffect(GameGlobals::effectsLayer,
                   poolNew<Smoke>(randNext(&seed), &v2, &muzzle, 0.3f, 0.2f, 1.0f, 1.0f, 1.0f, 1.0f, 0.95f));
      const Placement at = placed(muzzle);
      const Vec3 bv = scaled(d, 5.0f);
      attachEffect(GameGlobals::effectsLayer, poolNew<Bullet>(&at, &bv, (u8)0, 1.0f, 1.0f, this));
      if (gSound) gSound->play3D(&pos, &velocity, 36, 0.4f, 1.0f, 50.0f);
      break;
    }
    case WeaponSlot::MachineGun:
      burstTicks = 60;
      return;  // the burst takes its shots
    case WeaponSlot::Rocket: {
      const Vec3 d = unit(sub(leadTarget(2.0f), pos));
      const Vec3 o = podOffset();
      const Placement at = P(2.0f);
      const Placement from = placed(add({at.x, at.y, at.z}, o));
      const Vec3 acc = scaled(d, 0.2f), launch = scaled(velocity, 0.5f);
      attachEffect(GameGlobals::unitsLayer, poolNew<Rocket>(&from, &acc, &launch));
      break;
    }
    case WeaponSlot::Mine: {
      const Placement at = P(2.0f);
      const Vec3 mv = thrown(1.3f, 0.08f / (qy + 1.0f));
      attachEffect(GameGlobals::unitsLayer, poolNew<Mine>(&at, &mv));
      sound(6, 0.8f, 0.5f);
      sound(29, 0.4f, 1.0f);
      break;
    }
    case WeaponSlot::HomingMissile: {
      const Vec3 o = podOffset();
      const Placement at = placed(add(add(pos, up), o));
      const Vec3 w = add(velocity, scaled(F, 250.0f));
      Missile* m;
      if (lockCountdown == 0 && proxy)
        m = poolNew<Missile>(proxy->parent, &at, &velocity, &w, 0.025f, (Node*)nullptr, (u8)1);
      else
        m = poolNew<Missile>(&at, &velocity, &w, 0.025f, aimPoint.x, aimPoint.y, aimPoint.z);
      attachEffect(GameGlobals::unitsLayer, m);
      break;
    }
    case WeaponSlot::GasGrenade: {
      const Placement at = P(2.0f);
      const Vec3 gv = thrown(1.3f, 0.1f / (qy + 1.0f));
      attachEffect(GameGlobals::debrisLayer, poolNew<GasBomb>(&at, &gv));
      sound(6, 0.8f, 0.5f);
      break;
    }
    case WeaponSlot::Bomb: {
      const Placement at = P(2.0f);
      const Vec3 bv = thrown(1.5f, 0.1f / (qy + 1.0f));
      attachEffect(GameGlobals::unitsLayer, poolNew<Bomb>(&at, &bv));
      sound(6, 0.8f, 0.5f);
      sound(29, 0.7f, 0.5f);
      break;
    }
    case WeaponSlot::OilCan: {
      const Placement at = P(3.0f);
      const f32 k = 0.08f / (qy + 1.0f);
      const Vec3 ov = {2.0f * k * (1.3f * dv.x + s * v.x), -0.8f, 2.0f * k * (1.3f * dv.z + s * v.z)};
      attachEffect(GameGlobals::debrisLayer, poolNew<OilBomb>(&at, &ov));
      sound(6, 0.8f, 0.5f);
      break;
    }
    default:
      return;
  }
  consumeShot();
}
