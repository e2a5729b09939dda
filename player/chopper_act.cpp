// The helicopter's tick: flight, contacts, camera, sound and streaming.
#include <cmath>

#include "effects/effects.h"
#include "effects/power_up.h"
#include "engine/globals.h"
#include "engine/input.h"
#include "engine/message.h"
#include "player/chopper.h"
#include "rules/governor.h"
#include "rules/mission.h"

namespace {

SoundHandle play(u16 id, f32 volume, f32 pitch) { return gSound ? gSound->play(id, volume, pitch) : 0; }

void onTakeOff() {
  if (GameGlobals::mission) GameGlobals::mission->onTakeOff();
}

f32 moveToward(f32 value, f32 target, f32 step) {
  if (value < target) return value + step > target ? target : value + step;
  if (value > target) return value - step < target ? target : value - step;
  return value;
}


Vec3 directionTo(const Vec3* from, const Node* node) {
  Vec3 d = {node->world.m[12] - from->x, node->world.m[13] - from->y, node->world.m[14] - from->z};
  const f32 k = invLength(&d);
  return {d.x * k, d.y * k, d.z * k};
}

void touchImpact(Node* sender, Node* target, const Vec3* point, const Vec3* from, f32 damage) {
  MessageImpact m(sender);
  m.point = *point;
  m.direction = m.normal = directionTo(from, target);
  m.impulse = 2000.0f;
  m.damage = damage;
  m.source = nullptr;
  target->receive(&m);
}

// Output x n >> 15: 0..n-1 from one draw.
u32 chance(RandomState* r, u32 n) { return (randNext(r) * n) >> 15; }

}  // namespace

void Chopper::headingAxes(Vec3* forward, Vec3* right) const {
  const f32 a = (f32)(-(heading + 90.0f) * kDegToRad);
  *forward = {std::cos(a), 0.0f, std::sin(a)};
  *right = {-std::sin(a), 0.0f, std::cos(a)};
}

void Chopper::act() {
  const u32 tick = GameGlobals::tick;
  const f32* s = gInput ? gInput->sticks : nullptr;
  const f32 s0 = s ? s[0] : 0, s1 = s ? s[1] : 0, s2 = s ? s[2] : 0, s3 = s ? s[3] : 0;
  Placement& p = placement;

  // 1. Shake decay.
  if (hitShake > 0) {
    hitShake -= (health + 0.25f) * 0.05f;
    if (hitShake < 0) hitShake = 0;
  }
  // 2. Fuel. Reaching exactly 0 also ends the mission: otherwise the
  // helicopter would sink and crash with the mission still running.
  if ((tick & 31u) == 0 && !landed && fuel > 0) {
    fuel -= fuelBurn;
    if (fuel <= 0) {
      fuel = 0;
      if (GameGlobals::governor) GameGlobals::governor->fail();
    }
  }
  // 3. Warnings and the engine stall.
  const u32 u = tick & 511u;
  if (u == 0 && (fuel < 0.33f || health < 0.33f)) play(46, 1, 1);
  if (fuel < 0.1f || health < 0.1f) {
    if (u == 256) play(46, 1, 1);
    if (stallCountdown == 0 && fuel > 0 && health > 0) stallCountdown = 30 + (i32)((randNext(&seed) * 121) >> 15);
    if (!landed) turnRate += (0.1f - (fuel < health ? fuel : health)) * 75.0f;
  }
  // 4. Rotor sound easing.
  rotorVolume = moveToward(rotorVolume, rotorVolumeTarget, 0.05f);
  rotorPitch = moveToward(rotorPitch, rotorPitchTarget, 0.02f);
  // 5. High-altitude wind.
  if (gSound) {
    const f32 d = p.y - 56.0f;
    if (windSound == 0 && d > 0) windSound = gSound->play(38, 0.0f, 1.0f);
    if (windSound != 0) {
      if (d < 0) {
        gSound->stop(windSound);
        windSound = 0;
      } else if (SoundVoice* v = gSound->findVoice(windSound)) {
        gSound->setVoiceVolume(v, d / 64.0f * 0.3f);
        v->volume = d / 64.0f * 0.3f;
      }
    }
  }
  // 6. Stick filters.
  const bool dying = fuel == 0 || health == 0 || (stallCountdown > 0 && stallCountdown < 15);
  if (!landed) {
    turnRate = 0.8f * turnRate + 0.2f * 64.0f * s0;
    forwardRate = 0.8f * forwardRate + 0.2f * 96.0f * s1;
    forwardRate = 0.8f * forwardRate + 0.2f * 96.0f * s1;
    strafeRate = 0.8f * strafeRate + 0.2f * 64.0f * s2;
  } else {
    turnRate *= 0.2f;
    forwardRate *= 0.2f;
    strafeRate *= 0.2f;
  }
  if (dying) {
    climbRate = 0.8f * climbRate;
    if (!landed) {
      turnRate += 8.0f;
      sway += 0.01f;
    }
  } else {
    climbRate = 0.8f * climbRate + 0.2f * 64.0f * s3;
  }
  // 7. Heading and travel.
  heading -= turnRate / 24.0f;
  Vec3 f, r;
  headingAxes(&f, &r);
  const Vec3 F = scaled(f, 1.0f / 64.0f), S = scaled(r, 1.0f / 64.0f);
  p.x += F.x * forwardRate * 1.5f + S.x * strafeRate * 1.5f;
  p.z += F.z * forwardRate * 1.5f + S.z * strafeRate * 1.5f;
  // 8. Height band and ceiling.
  if (health > 0 && fuel > 0 && !landed) {
    if (p.y < 30.0f) p.y += (30.0f - p.y) / 64.0f + 0.04f;
    if (p.y > 90.0f) p.y -= (p.y - 90.0f) / 64.0f + 0.04f;
  }
  p.y += climbRate / 128.0f * 1.5f;
  if (p.y > 120.0f) p.y = 120.0f;
  p.yaw = heading;
  // 9. Attitude and rotor sound targets.
  if (!landed) {
    p.pitch = (climbRate - forwardRate) * 0.5f;
    const f32 t = (std::fabs(forwardRate) * 0.5f + climbRate) * 0.005f;
    rotorPitchTarget = 1.0f - t / 2.0f;
    rotorVolumeTarget = std::fabs(t) + 0.5f;
  } else {
    p.pitch = 0;
    rotorPitchTarget = 0.5f;
  }
  // 10. Engine stall.
  if (stallCountdown > 0) {
    --stallCountdown;
    const i32 c = stallCountdown;
    if (c <= 15) {
      const Vec3 at = {p.x, p.y, p.z};
      if (c == 15) {
        attachEffect(GameGlobals::effectsLayer, poolNew<Smoke>(&at, randNext(&seed), 0.5f, 0.5f, 0.7f));
        sway += 0.05f;
      }
      if (c <= 2) {
        rotorVolumeTarget = 2.0f;
        rotorVolume += 0.25f;
        rotorPitchTarget = 2.0f;
        rotorPitch += 0.5f;
      } else if (c <= 12) {
        rotorVolumeTarget = 0;
        rotorVolume *= 0.8f;
        rotorPitch *= 0.8f;
        rotorPitchTarget = 0.3f;
      } else {
        rotorVolumeTarget = 2.0f;
        rotorVolume += 0.1f;
        rotorPitchTarget = 0.3f;
      }
      p.y -= 0.6f;
      if (chance(&seed, 8) == 0) {
        play(18, 1.0f, randLerp(&seed, 0.5f, 0.7f));
        attachEffect(GameGlobals::effectsLayer, poolNew<Smoke>(&at, randNext(&seed), 0.5f, 0.5f, 0.7f));
      }
    }
  }
  // 11. Out of health or fuel.
  if (health == 0 || fuel == 0) {
    rotorVolumeTarget = 0.2f;
    rotorPitchTarget = 0.3f;
    p.y -= 0.3f;
  }
  // 12. Damage smoke.
  if (health < 0.1f) {
    const Vec3 at = {p.x, p.y, p.z};
    if (health < 0.1f * randUnit(&seed) && chance(&seed, 13) == 0) {
      const f32 v = randLerp(&seed, 0.0f, 1.0f);
      attachEffect(GameGlobals::effectsLayer, poolNew<Smoke>(&at, randNext(&seed), 0.2f * v, 0.1f * v, 0.0f));
    }
    if (health < 0.1f * randUnit(&seed)) {
      Vec3 off;
      randVector(&off, &seed);
      const Vec3 where = add(at, off), zero = {0, 0, 0};
      attachEffect(GameGlobals::effectsLayer,
                   poolNew<Explo>(randNext(&seed), &zero, &where, 2.0f, 0.2f, 0.5f, (u32)TextureId::Fire, 0.0f));
    }
  }
  // 13. Roll and wobble.
  p.roll = -strafeRate;
  const f32 T = (f32)tick;
  p.pitch += sway * 5.0f * std::sin(0.3f * T);
  p.yaw += sway * 30.0f * std::sin(0.4f * T);
  p.roll += sway * 5.0f * std::sin(0.27f * T);
  // 14. Push.
  if (!landed) {
    p.x += push.x;
    p.y += push.y;
    p.z += push.z;
  }
  push = scaled(push, 0.95f);
  sway *= 0.95f;
  // 15. Body sweep.
  Node* root = GameGlobals::worldRoot;
  CollisionQuery q;
  if (root) {
    contactMode = ContactMode::FirstHit;
    makeSweepQuery(&q, {previous.x, previous.y + 0.5f, previous.z}, {p.x, p.y + 0.5f, p.z}, {1, 1, 1}, this,
                   CollisionKind::Landable | CollisionKind::Solid | CollisionKind::Pickup);
    root->collideTree(&q);
    if (contactMode == ContactMode::LatestHit) bodyContact();
  }
  // 16. Downwash probe.
  if ((tick & 3u) == 0 && root) {
    contactMode = ContactMode::FirstHit;
    makeSweepQuery(&q, {p.x, p.y, p.z}, {p.x, p.y - 8.0f, p.z}, {0, 0, 0}, this, CollisionKind::Downwash);
    root->collideTree(&q);
    dustActive = contactMode == ContactMode::LatestHit;
    if (dustActive) dustPoint = contact.point;
  }
  // 17. Dust.
  if (dustActive) {
    f32 k = 1.0f - (p.y - dustPoint.y) * 0.125f;
    if (landed) k *= 0.5f;
    if (k > (f32)(crtRand() & 255) / 300.0f) {
      const f32 a = (f32)((crtRand() & 255) * 3.14159265 / 128.0);
      const Vec3 d = {0.7f * std::sin(a), 0.0f, 0.7f * std::cos(a)};
      const Vec3 at = {dustPoint.x + d.x, dustPoint.y + 0.5f, dustPoint.z + d.z};
      attachEffect(GameGlobals::effectsLayer, poolNew<Smoke>(randNext(&seed), &d, &at, 0.3f * k + 0.25f, 1.0f, 1.0f,
                                                             0.7f, 0.6f, 0.4f, 0.95f));
    }
  }
  // 18.
  if (strikeCooldown) --strikeCooldown;
  // 19. Rotor sweep.
  if (root) {
    contactMode = ContactMode::FirstHit;
    makeSweepQuery(&q, {previous.x, previous.y + 2.0f, previous.z}, {p.x, p.y + 2.0f, p.z}, {3.5f, 0.1f, 3.5f}, this,
                   CollisionKind::Landable | CollisionKind::Solid);
    root->collideTree(&q);
    if (contactMode == ContactMode::LatestHit) rotorStrike();
  }
  // 20. Landed hold.
  if (landed) {
    if (p.y - previous.y > 0.02f) {
      rotorVolumeTarget = 0.5f;
      rotorPitchTarget = 1.0f;
      landed = 0;
      onTakeOff();
    } else {
      p.y = previous.y;
    }
  }
  // 21. Obstacle push-out, ten ticks ahead.
  if (root) {
    contactMode = ContactMode::PushOut;
    const Vec3 ahead = {p.x + (p.x - previous.x) * 10.0f, p.y + (p.y - previous.y) * 10.0f,
                        p.z + (p.z - previous.z) * 10.0f};
    makePointQuery(&q, ahead, {5, 2, 5}, this, CollisionKind::Obstacle);
    root->collideTree(&q);
  }
  // 22. Chase camera.
  {
    const f32 sd = strafeRate * 12.0f;
    const f32 dd = forwardRate * 12.0f + 256.0f - 2.0f * climbRate;
    const Vec3 target = {p.x + F.x * dd + S.x * sd, p.y + 12.0f, p.z + F.z * dd + S.z * sd};
    camera.x = 0.8f * camera.x + 0.2f * target.x;
    camera.z = 0.8f * camera.z + 0.2f * target.z;
    camera.y = 0.9f * camera.y + 0.1f * target.y;
    camera.yaw = 0.7f * camera.yaw + 0.3f * (p.yaw + 90.0f);
    camera.pitch = -90.0f;
  }
  f32 cameraAngles[3] = {0, 0, 0};
  if (!GameGlobals::config.bit(Config::cameraTiltOff)) {
    Vec3 g = {0, 0, 0};
    tiltDelta(&g);
    const f32 tx = (-strafeRate / 16.0f - 40.0f * g.x) * 2.0f;
    const f32 tz = (40.0f * g.y - forwardRate / 16.0f) * 2.0f;
    camera.x += S.x * 8.0f * tx + F.x * 8.0f * tz;
    camera.z += S.z * 8.0f * tx + F.z * 8.0f * tz;
    cameraAngles[0] = tx;
    cameraAngles[1] = tz;
  }
  if (root) {
    contactMode = ContactMode::FirstHit;
    makePointQuery(&q, {camera.x, camera.y, camera.z}, {2, 2, 2}, this, CollisionKind::Solid);
    root->collideTree(&q);
    if (contactMode == ContactMode::LatestHit) {
      camera.x = contact.point.x + 0.1f * contact.normal.x;
      camera.y = contact.point.y + 0.1f * contact.normal.y;
      camera.z = contact.point.z + 0.1f * contact.normal.z;
      contactMode = ContactMode::FirstHit;
      makeSweepQuery(&q, {p.x, p.y + 1.5f, p.z}, {camera.x, camera.y, camera.z}, {1.4f, 1.4f, 1.4f}, this,
                     CollisionKind::Solid);
      root->collideTree(&q);
      if (contactMode == ContactMode::LatestHit) {
        camera.x = contact.point.x;
        camera.y = contact.point.y;
        camera.z = contact.point.z;
      }
    }
  }
  // 23. Rotor angle.
  if (health == 0 || fuel == 0) {
    rotorAngle += (f32)(rotorSpin / 6);
    if (rotorSpin > 30) --rotorSpin;
  } else if (rotorFrame != GameGlobals::frame) {
    rotorAngle += (f32)((crtRand() & 511) + 4096) / 16384.0f * 180.0f;
    if (stallCountdown > 0 && stallCountdown < 15) rotorAngle -= 40.0f;
    rotorFrame = GameGlobals::frame;
  }
  // 24. Bounds and publishing.
  if (p.x < -3880.0f) p.x = -3880.0f;
  if (p.x > 3880.0f) p.x = 3880.0f;
  if (p.z < -3880.0f) p.z = -3880.0f;
  if (p.z > 3880.0f) p.z = 3880.0f;
  if (gRenderer) {
    gRenderer->setCamera(cameraAngles, &camera);
    gRenderer->shadowVolume.origin = {p.x, p.y, p.z};
  }
  updateTransform(true);
  velocity = {p.x - previous.x, p.y - previous.y, p.z - previous.z};
  previous = p;
  // 25. Listener and rotor loop.
  if ((tick & 1u) && gSound) {
    const Vec3 at = {p.x, p.y, p.z};
    gSound->setListener(&at, &r, 2.0f);
    gSound->loop3D(0, this, &at, &velocity, rotorVolume * 0.3f, rotorPitch, 32.0f);
    if (health <= 0) gSound->loop3D(14, this, &at, &velocity, 0.5f, 1.0f, 32.0f);
  }
  // 26. Aiming, lock and firing.
  aimAndFire();
  // 27.
  updateStreamWindow();
}

void Chopper::bodyContact() {
  Placement& p = placement;
  const CollisionHit c = contact;
  if (c.kinds & CollisionKind::Pickup) {
    PowerUp* up = dynamic_cast<PowerUp*>(c.node);
    if (!up) return;
    if (up->kind == 9) {
      health += 0.5f;
      if (health > 1.0f) health = 1.0f;
      repairFlash = 30;
      if (health != 0 && fuel != 0) rotorSpin = 300;
    } else if (up->kind == 8) {
      fuel = 1.0f;
      if (stallCountdown > 10) stallCountdown = 10;
      fuelFlash = 30;
      if (health != 0) rotorSpin = 300;
    } else if (up->kind < 8) {
      addAmmo(powerUpWeaponSlot[up->kind]);
    }
    up->pickUp();
    return;
  }
  p.x = c.point.x;
  p.y = c.point.y - 0.5f;
  p.z = c.point.z;
  f32 sp = std::sqrt(velocity.x * velocity.x + velocity.y * velocity.y + velocity.z * velocity.z);
  if (sp > 1.0f) sp = 1.0f;
  const Vec3 at = {p.x, p.y, p.z};
  if (c.normal.y >= 0.9f && (c.kinds & CollisionKind::Landable)) {
    if (!landed) {
      play(29, 0.5f * sp + 0.1f, 0.5f);
      if (c.node) {
        Message m(MessageType::LandedOn, nullptr, 0);
        c.node->receive(&m);
      }
    }
    landed = 1;
    rotorVolumeTarget = 0.25f;
    rotorPitchTarget = 0.5f;
  } else {
    if (c.kinds & CollisionKind::Water) {
      if (gSound) {
        const f32 vol = randLerp(&seed, 0.4f, 0.6f);
        play(37, vol, randLerp(&seed, 0.9f, 1.1f));
      }
      static const f32 splash[3][4] = {{0.3f, 4, 0.1f, -0.01f}, {0.27f, 5, 0.12f, -0.015f}, {0.25f, 6, 0.08f, -0.02f}};
      for (const auto& e : splash) {
        const Vec3 v = {0, e[0], 0};
        attachEffect(GameGlobals::effectsLayer, poolNew<Explo>(randNext(&seed), &v, &c.point, e[1], e[2], 2.0f, 77u, e[3]));
      }
    } else {
      play(29, sp + 0.1f, sp + 0.5f);
      if (c.node) touchImpact(this, c.node, &c.point, &at, 0.8f);
      damage(0.04f);
      onTakeOff();
      landed = 0;
    }
    push = add(push, scaled(c.normal, 0.5f));
    p.x += 0.1f * c.normal.x;
    p.y += 0.1f * c.normal.y;
    p.z += 0.1f * c.normal.z;
    sway += 0.15f;
  }
  if (health <= 0 || fuel <= 0) crash();
}

void Chopper::rotorStrike() {
  Placement& p = placement;
  const CollisionHit c = contact;
  const Vec3 n = c.normal;
  p.x = c.point.x;
  p.y = c.point.y - 2.0f;
  p.z = c.point.z;
  push = scaled(push, 0.5f);
  sway *= 0.5f;
  const bool fresh = strikeCooldown == 0;
  if (fresh) {
    sway += 1.0f;
    push = add(push, n);
    damage(0.07f);
  }
  p.x += 0.1f * n.x;
  p.y += 0.1f * n.y;
  p.z += 0.1f * n.z;
  Vec3 e = c.point;
  if (n.y > -0.9f && n.y < 0.9f) e = add(e, scaled(n, -3.5f));
  if (fresh) {
    const Vec3 half = scaled(n, 0.5f);
    if (c.kinds & CollisionKind::Glass) {
      play(28, 1, 1);
      for (int i = 0; i < 10; ++i)
        attachEffect(GameGlobals::debrisLayer, poolNew<GlassDebris>(&e, &half, randNext(&seed), 0.25f));
    }
    if (c.kinds & CollisionKind::Splinter) play(31, 1, 1);
    if (c.kinds & CollisionKind::Metal) play(30, 1, 1);
    if (!(c.kinds & CollisionKind::Water)) {
      play(1, 1, 1);
      for (int i = 0; i < 7; ++i)
        attachEffect(GameGlobals::debrisLayer, poolNew<Debris>(&e, &half, randNext(&seed)));
      const Vec3 at = {p.x, p.y, p.z}, zero = {0, 0, 0};
      for (int i = 0; i < 3; ++i)
        attachEffect(GameGlobals::effectsLayer, poolNew<Smoke>(&at, randNext(&seed), 0.65f, 0.675f, 0.7f));
      for (int i = 0; i < 3; ++i) {
        const f32 u1 = randUnit(&seed), u2 = randUnit(&seed);
        attachEffect(GameGlobals::effectsLayer,
                     poolNew<Explo>(randNext(&seed), &zero, &e, 2.0f + u2, 0.04f + 0.46f * u1, 0.5f, 50u, 0.0f));
      }
    }
    if (c.node) {
      const Vec3 at = {p.x, p.y, p.z};
      touchImpact(this, c.node, &c.point, &at, 2.0f);
    }
    onTakeOff();
    landed = 0;
  }
  strikeCooldown = (strikeCooldown >> 1) + 6;
}
