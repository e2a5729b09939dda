#include "tests/harness/input_bot.h"

#include <cmath>

#include "engine/globals.h"
#include "engine/gfx/renderer.h"
#include "engine/input.h"
#include "engine/marker.h"
#include "player/chopper.h"
#include "rules/governor.h"

namespace {

constexpr u32 kW = 87, kS = 83, kD = 68;
constexpr f32 kPi = 3.14159265f;

f32 clampTo(f32 v, f32 lo, f32 hi) { return v < lo ? lo : (v > hi ? hi : v); }

// The mean of k^1 .. k^n: how much of a stick set now is left on average
// over the n ticks before the next look (the sticks ease back each tick).
f32 meanDecay(f32 k, u32 n) {
  f32 sum = 0, v = 1;
  for (u32 i = 0; i < n; ++i) sum += (v *= k);
  return sum / (f32)n;
}

f32 wrapAngle(f32 a) {
  while (a > kPi) a -= 2 * kPi;
  while (a < -kPi) a += 2 * kPi;
  return a;
}

// Rounds left for a target on the ground or in the air.
bool hasRounds(const Chopper* c, bool airborne) {
  const u8 direct[3] = {WeaponSlot::Rifle, WeaponSlot::MachineGun, WeaponSlot::Rocket};
  for (u8 w : direct)
    if (c->ammo[w] > 0) return true;
  return airborne && c->ammo[WeaponSlot::HomingMissile] > 0;
}

// The nearest radar marker of a kind (xz distance).
bool nearestMarker(const Vec3& from, u32 kind, Vec3* out) {
  bool found = false;
  f32 best = 0;
  for (Marker* m = GameGlobals::markers; m; m = m->next) {
    if (m->kind != kind) continue;
    Vec3 at;
    m->getPosition(&at);
    const f32 dx = at.x - from.x, dz = at.z - from.z;
    const f32 d = dx * dx + dz * dz;
    if (!found || d < best) {
      found = true;
      best = d;
      *out = at;
    }
  }
  return found;
}

}  // namespace

void InputBot::hold(u32 key, bool down) {
  bool* state = key == kW ? &w_ : key == kS ? &s_ : &d_;
  if (*state == down) return;
  *state = down;
  c_.key(key, down);
}

void InputBot::releaseAll() {
  hold(kW, false);
  hold(kS, false);
  hold(kD, false);
  if (left_) c_.leftButton(false);
  if (right_) c_.rightButton(false);
  left_ = right_ = false;
}

void InputBot::chooseWeapon(bool airborne) {
  Chopper* c = playerChopper();
  const u32 tick = GameGlobals::tick;
  u8 want = c->weapon;
  if (airborne && c->ammo[WeaponSlot::HomingMissile] > 0) {
    want = WeaponSlot::HomingMissile;
  } else {
    // The strongest direct-fire weapon with rounds left.
    const u8 order[3] = {WeaponSlot::Rocket, WeaponSlot::MachineGun, WeaponSlot::Rifle};
    for (u8 w : order)
      if (c->ammo[w] > 0) {
        want = w;
        break;
      }
  }
  if (want == c->weapon || tick - lastSwitchTick_ < 12) return;
  // The right button steps to the next weapon: one click, then a look.
  c_.rightButton(true);
  right_ = true;
  lastSwitchTick_ = tick;
  ++stats_.switches;
}

void InputBot::step() {
  ++stats_.steps;
  // A click's release comes one step after its press, in another tick.
  if (left_) {
    c_.leftButton(false);
    left_ = false;
  }
  if (right_) {
    c_.rightButton(false);
    right_ = false;
  }
  Chopper* c = playerChopper();
  const Governor* g = GameGlobals::governor;
  if (!c || !g || g->completed || g->failed || !gInput || !gRenderer || c->frozen) {
    releaseAll();
    return;
  }
  if (c->landed) {
    hold(kW, false);
    hold(kS, false);
    hold(kD, false);
    c_.moveBy(0, 12);  // pull back: lift off
    return;
  }

  const u32 tick = GameGlobals::tick;
  // Ticks between looks: one on the scripted platform, several per drawn
  // frame in a slow window. The stick answers below are sized for the
  // expected interval, so the helicopter flies the same at any frame rate.
  const u32 elapsed = tick - lastStepTick_;
  lastStepTick_ = tick;
  if (elapsed > 0 && elapsed < 30) ticksPerStep_ += ((f32)elapsed - ticksPerStep_) * 0.1f;
  stats_.ticksPerStep = ticksPerStep_;
  u32 interval = (u32)(ticksPerStep_ + 0.5f);
  interval = interval < 1 ? 1 : interval > 8 ? 8 : interval;
  const f32 turnKeep = meanDecay(0.8f, interval), climbKeep = meanDecay(0.95f, interval);
  // Each answer lands a look late and lasts a look: with longer looks the
  // loops ask for less per tick, or they would overshoot and swing.
  const f32 gentle = interval <= 1 ? 1.0f : 3.0f / (f32)(interval + 2);

  const Placement& p = c->placement;
  const Vec3 pos = {p.x, p.y, p.z};
  Vec3 f, r;
  c->headingAxes(&f, &r);

  // Pressed against a wall: climb for a while.
  const f32 moved = std::sqrt((pos.x - lastPos_.x) * (pos.x - lastPos_.x) + (pos.z - lastPos_.z) * (pos.z - lastPos_.z));
  if (w_ && moved < 0.2f && tick != lastTick_) {
    if (++stuckSteps_ > 8) climbUntil_ = tick + 90;
  } else {
    stuckSteps_ = 0;
  }
  lastPos_ = pos;
  lastTick_ = tick;

  Vec3 t;
  bool hostile = false;
  // Mission targets first: hostile units (armed crowds, escorts) are
  // fought only when nothing else is left.
  bool haveTarget = nearestMarker(pos, MarkerKind::Target, &t);
  if (!haveTarget) haveTarget = hostile = nearestMarker(pos, MarkerKind::Hostile, &t);
  const bool airborne = haveTarget && (hostile || t.y > 14.0f);
  // Badly hit, or out of rounds for what the target needs: fetch the
  // power-up first.
  bool fetching = false;
  u32 wanted = MarkerKind::None;
  if (c->health < 0.35f) wanted = MarkerKind::Repair;
  else if (c->fuel < 0.2f) wanted = MarkerKind::Fuel;
  else if (haveTarget && !hasRounds(c, airborne)) wanted = MarkerKind::Ammo;
  if (wanted != MarkerKind::None) {
    Vec3 a;
    if (nearestMarker(pos, wanted, &a)) {
      t = a;
      fetching = haveTarget = true;
    }
  }
  const f32 tx = t.x - pos.x, tz = t.z - pos.z;
  const f32 distance = std::sqrt(tx * tx + tz * tz);

  // Height: high over the roofs on the way, 45 over ground targets, a
  // little above aircraft, down onto a power-up.
  f32 wantY = 45.0f;
  if (haveTarget && distance > 220.0f) wantY = 88.0f;
  else if (fetching) wantY = distance < 8.0f ? t.y + 0.5f : t.y + 30.0f;
  else if (airborne) wantY = clampTo(t.y + 18.0f, 35.0f, 105.0f);
  const bool climbing = (i32)(climbUntil_ - tick) > 0;
  if (climbing) wantY = p.y + 25.0f;
  if (wantY > 110.0f) wantY = 110.0f;

  const f32 climbPerTick = clampTo((wantY - p.y) * 0.05f * gentle, -0.5f, 0.6f);
  const f32 stick = clampTo(climbPerTick * 128.0f / 1.5f / 64.0f, -1.0f, 1.0f);
  const f32 climbLimit = 40.0f * 0.95f / climbKeep;
  i32 climbDy = (i32)clampTo(75.0f * (stick / climbKeep - gInput->sticks[3]), -climbLimit, climbLimit);

  i32 turnDx = 0;
  bool forward = false, back = false, side = false;
  if (haveTarget) {
    // Turn to face it.
    const f32 e = wrapAngle(std::atan2(tz, tx) - std::atan2(f.z, f.x));
    const f32 eDeg = e * 180.0f / kPi;
    // Sliding past an obstacle beside a ground target the bearing drifts
    // steadily; the summed error turns against the drift so that the line
    // stays on it.
    if (aiming_)
      aimBias_ = clampTo(aimBias_ + eDeg * 0.015f * (f32)(elapsed < 8 ? elapsed : 8), -12.0f, 12.0f);
    else
      aimBias_ = 0;
    const f32 ratePerTick = clampTo((eDeg + aimBias_) * 0.08f * (airborne ? 1.0f : gentle), -3.0f, 3.0f);
    const f32 s0 = ratePerTick * 24.0f / 64.0f;
    const f32 turnLimit = 60.0f * 0.8f / turnKeep;
    turnDx = (i32)clampTo(200.0f * (s0 / turnKeep - gInput->sticks[0]), -turnLimit, turnLimit);

    // Move along until the reticle's line runs through it: the line
    // reaches the target's height at a fixed distance ahead of the eye. A
    // power-up is flown over instead.
    const Vec3 eye = gRenderer->eyePosition;
    const Vec3 axis = gRenderer->frustum.cone.axis;
    const f32 focal = gRenderer->focalLength != 0.0f ? gRenderer->focalLength : 1.0f;
    const Vec3 dir = {axis.x + f.x * 0.75f / focal, axis.y, axis.z + f.z * 0.75f / focal};
    const f32 horizontal = std::sqrt(dir.x * dir.x + dir.z * dir.z);
    const f32 slope = horizontal > 1e-4f ? -dir.y / horizontal : 0.0f;
    const f32 ex = t.x - eye.x, ez = t.z - eye.z;
    f32 along = ex * f.x + ez * f.z;
    f32 across = ex * r.x + ez * r.z;
    f32 standoff = slope > 0.05f ? (eye.y - t.y) / slope : 40.0f;
    if (fetching) {
      along = tx * f.x + tz * f.z;
      across = tx * r.x + tz * r.z;
      standoff = 0.0f;
    }
    const f32 err = along - standoff;
    // An aircraft moves: its drift on the radar since the last look, per
    // tick, is matched along the heading so that the line keeps up with it.
    f32 targetAlong = 0;
    if (airborne && !fetching && elapsed > 0 && elapsed < 30 && haveLastTarget_) {
      const f32 vx = (t.x - lastTarget_.x) / (f32)elapsed, vz = (t.z - lastTarget_.z) / (f32)elapsed;
      if (vx * vx + vz * vz < 4.0f) targetAlong = vx * f.x + vz * f.z;
    }
    lastTarget_ = t;
    haveLastTarget_ = airborne && !fetching;
    stats_.target = t;
    stats_.across = across;
    stats_.along = err;
    f32 wantSpeed = std::fabs(eDeg) > 40.0f ? 0.0f
                    : airborne && !fetching ? clampTo(targetAlong + err * 0.05f, -1.2f, 1.6f)
                                            : clampTo(err * 0.04f * gentle, -1.2f, 1.6f);
    if (climbing) wantSpeed = -0.3f;
    // The speed follows the forward stick (2.25 units a tick at full
    // stick) through the rotor's lag: keys keep the stick, as drawn on the
    // screen, near the one that gives the wanted speed.
    const f32 wantStick = wantSpeed / 2.25f;
    const f32 band = 0.02f + 0.01f * (f32)interval;
    forward = gInput->sticks[1] < wantStick - band;
    back = gInput->sticks[1] > wantStick + band;

    if (!fetching) {
      const bool near = std::fabs(err) < 20.0f;
      // The reticle's line ends on something well above the target (a
      // crane's boom, a roof edge): it slides sideways until the line is
      // clear, and holds its fire meanwhile.
      const bool blocked = near && !airborne && c->aimPoint.y > t.y + 5.0f;
      side = blocked;
      aiming_ = near && !airborne;

      chooseWeapon(airborne);
      bool fire;
      if (c->weapon == WeaponSlot::HomingMissile)
        fire = c->lockCountdown == 0;
      else
        // Aircraft: the aim assist takes the bullets the rest of the way.
        fire = airborne ? std::fabs(across) < 8.0f && std::fabs(err) < 30.0f
                        : !blocked && std::fabs(across) < 6.0f && std::fabs(err) < 10.0f;
      if (fire && !right_ && tick - lastShotTick_ >= 4) {
        c_.leftButton(true);
        left_ = true;
        lastShotTick_ = tick;
        ++stats_.shots;
      }
    }
  }
  if (!haveTarget || fetching) aiming_ = false;
  hold(kW, forward);
  hold(kS, back);
  hold(kD, side);
  if (turnDx || climbDy) c_.moveBy(turnDx, climbDy);
}
