/*
 * Runs the cycle of waiting, finding the player, turning and firing that armed units share.
 * update() advances it, using one timer as the due tick for the idle wait, the next search and the
 * end of a burst. Owners supply their matrices and fire(). Each path through update() ends by
 * storing the player's position, from which the next search works out the lead.
 */
#include "forces/turret.h"

#include <cmath>

#include "effects/effect_node.h"
#include "engine/globals.h"
#include "engine/node.h"

namespace {

// Lands exactly on the desired angle so the arrival tests can compare equal.
void stepAngle(f32* current, f32 desired, f32 speed) {
  if (desired > *current) {
    *current += speed;
    // Stops overshoot: from 8 toward 15 at speed 10 the sum is 18, cut to 15.
    if (*current >= desired) *current = desired;
  } else if (desired < *current) {
    *current -= speed;
    if (*current <= desired) *current = desired;
  }
}

// Both angles into (-180, 180], the desired one within 180 of the current
// one so the gun turns the short way.
void wrapPair(f32* current, f32* desired) {
  while (*current > 180.0) *current -= 360.0;
  while (*current < -180.0) *current += 360.0;
  while (*desired - *current > 180.0) *desired -= 360.0;
  while (*desired - *current < -180.0) *desired += 360.0;
}

}  // namespace

Turret::Turret(u32 seedValue, const TurretParams* p)
    : state(TurretState::Acquire),
      timer(GameGlobals::tick),
      seed{seedValue},
      params(p),
      yaw(0.0f),
      pitch(0.0f),
      desiredYaw(0.0f),
      desiredPitch(0.0f),
      lastTarget{0.0f, 0.0f, 0.0f} {}

void Turret::startBurst() {
  state = TurretState::Burst;
  timer = GameGlobals::tick + params->burstTicks;
}

void Turret::rearm() {
  state = TurretState::Idle;
  const TurretParams* p = params;
  const u32 span = static_cast<u32>(p->delayMax) - p->delayMin + 1u;
  // Picks a delay with both limits included: for 30 to 90, a draw of 16384 gives 30 + 30 = 60
  // ticks. Skill then shortens it: unchanged at 1, halved at 5.
  const u32 delay = p->delayMin + (randNext(&seed) * span) / 32768u;
  const f64 s = GameGlobals::skillFactor;
  timer = GameGlobals::tick + static_cast<u32>(static_cast<f64>(delay) / ((s + 3.0) * 0.25));
}

void Turret::update() {
  const u32 now = GameGlobals::tick;
  const f32 s = GameGlobals::skillFactor;
  const TurretParams* p = params;
  const Placement& pl = playerNode()->placement;
  const Vec3 P{pl.x, pl.y, pl.z};
  // The signed difference keeps the comparison right when the tick counter wraps.
  const i32 wait = static_cast<i32>(timer - now);

  if (state == TurretState::Burst) {
    // Fires before lastTarget is overwritten, since an owner's fire() may need the previous
    // position for its own lead.
    fire();
    if (wait <= 0) rearm();
    lastTarget = P;
    return;
  }
  if (state == TurretState::Idle) {
    if (wait > 0) {
      lastTarget = P;
      return;
    }
    state = TurretState::Acquire;
  }
  if (state == TurretState::Acquire) {
    if (wait > 0) {
      lastTarget = P;
      return;
    }
    // Set before the range test, so a failed search also waits out the interval before trying
    // again.
    timer = now + p->reaimTicks;
    const Mat4* w = ownerWorld();
    const Vec3 gun{w->m[12], w->m[13], w->m[14]};
    const f64 lead = 5.0 * s;
    Vec3 predicted;
    predicted.x = static_cast<f32>(P.x + (P.x - lastTarget.x) * lead);
    predicted.y = static_cast<f32>(P.y + (P.y - lastTarget.y) * lead);
    predicted.z = static_cast<f32>(P.z + (P.z - lastTarget.z) * lead);
    const Vec3 rel{predicted.x - gun.x, predicted.y - gun.y, predicted.z - gun.z};
    // Skill widens the reach: 1 at skill 1, 2 at skill 4. The range is stored squared, so it takes
    // the factor twice.
    const f64 f = (s + 2.0) / 3.0;
    const bool inBand = p->dyMin * f <= rel.y && rel.y <= p->dyMax * f;
    const f32 horizSq = rel.x * rel.x + rel.z * rel.z;
    if (!inBand || horizSq > p->rangeSq * f * f) {
      lastTarget = P;
      return;
    }
    Vec3 L;
    rotateVector(&L, ownerInverseWorld(), &rel);
    // Divides the error by skill, which must not be zero: 1 degree of spread at skill 1 becomes
    // half a degree at skill 2.
    desiredYaw = fastAtan2Deg(-L.x, -L.z) + randLerp(&seed, -p->yawSpread / s, p->yawSpread / s);
    desiredPitch = fastAtan2Deg(L.y, std::sqrt(L.x * L.x + L.z * L.z)) +
                   randLerp(&seed, -p->pitchSpread / s, p->pitchSpread / s);
    if (desiredPitch < p->pitchMin) desiredPitch = p->pitchMin;
    if (desiredPitch > p->pitchMax) desiredPitch = p->pitchMax;
    // With yaw at 170 and a wanted -170, the goal becomes 190, a turn of 20 degrees instead of
    // 340.
    wrapPair(&yaw, &desiredYaw);
    wrapPair(&pitch, &desiredPitch);
    state = p->turnTogether == 1 ? TurretState::TurnBoth : TurretState::TurnYaw;
  }
  if (state == TurretState::TurnBoth) {
    stepAngle(&yaw, desiredYaw, p->yawSpeed * s);
    stepAngle(&pitch, desiredPitch, p->pitchSpeed * s);
    if (yaw == desiredYaw && pitch == desiredPitch) startBurst();
  } else if (state == TurretState::TurnPitch) {
    stepAngle(&pitch, desiredPitch, p->pitchSpeed * s);
    if (pitch == desiredPitch) startBurst();
  } else if (state == TurretState::TurnYaw) {
    stepAngle(&yaw, desiredYaw, p->yawSpeed * s);
    // Raising the gun starts on the next update, as this chain has already passed that branch.
    if (yaw == desiredYaw) state = TurretState::TurnPitch;
  }
  lastTarget = P;
}

// Values follow the field order of TurretParams. Here the range is 70 units at skill 1, both
// angles turn together and a burst lasts one tick.
const TurretParams kManTurretParams = {0, 120, 30, 1, 4900.0f, -10.0f, 80.0f, 10.0f, 10.0f,
                                       1.0f, 1.0f, -10.0f, 90.0f, 1};
const TurretParams kCannonTurretParams = {30, 90, 7, 32, 10000.0f, -10.0f, 200.0f, 4.0f, 1.0f,
                                          0.0f, 0.0f, 0.0f, 70.0f, 0};
