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

constexpr f32 kClampXZ = 3880.0f;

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

Vec3 positionOf(const Placement& p) { return {p.x, p.y, p.z}; }

// --- The flight model: sticks, heading, travel, height and attitude ---

void filterSticks(FlightState& s, const FlightInput& in) {
  const f32 s0 = in.sticks[0], s1 = in.sticks[1], s2 = in.sticks[2], s3 = in.sticks[3];
  if (!in.landed) {
    // Each tick keeps 80 percent of the old rate and takes 20 percent of the stick's target, so
    // full stick from rest gives 12.8, then 23.04, and closes in on 64.
    s.turnRate = 0.8f * s.turnRate + 0.2f * 64.0f * s0;
    // Twice on purpose: forward settles on the same 96 x stick as one step
    // would, but answers the stick faster than turn and strafe.
    s.forwardRate = 0.8f * s.forwardRate + 0.2f * 96.0f * s1;
    s.forwardRate = 0.8f * s.forwardRate + 0.2f * 96.0f * s1;
    s.strafeRate = 0.8f * s.strafeRate + 0.2f * 64.0f * s2;
  } else {
    // On the ground leftover rates die quickly, 64 to 12.8 to 2.56. Climb is filtered below for
    // both cases, since a landed helicopter needs it to take off.
    s.turnRate *= 0.2f;
    s.forwardRate *= 0.2f;
    s.strafeRate *= 0.2f;
  }
  if (in.dying) {
    s.climbRate = 0.8f * s.climbRate;
    if (!in.landed) {
      // With a centred stick this settles at 40, where the filter's loss of a fifth equals the 8
      // added: a spin of 40 / 24, about 1.7 degrees per tick.
      s.turnRate += 8.0f;
      s.sway += 0.01f;
    }
  } else {
    s.climbRate = 0.8f * s.climbRate + 0.2f * 64.0f * s3;
  }
}

void turnAndTravel(FlightState& s) {
  // The heading is not wrapped to 0..360. chaseCamera eases the camera's yaw towards it, so a wrap
  // here would swing the camera through a whole turn.
  s.heading -= s.turnRate / 24.0f;
  Vec3 F, S;
  scaledHeadingAxes(s.heading, &F, &S);
  Placement& p = s.placement;
  // The axes carry a factor of 1/64, so full forward moves 96 / 64 x 1.5 = 2.25 units per tick and
  // full strafe 1.5.
  p.x += F.x * s.forwardRate * 1.5f + S.x * s.strafeRate * 1.5f;
  p.z += F.z * s.forwardRate * 1.5f + S.z * s.strafeRate * 1.5f;
}

void holdHeightBand(FlightState& s, const FlightInput& in) {
  Placement& p = s.placement;
  if (in.powered && !in.landed) {
    // At height 20 this lifts by 10 / 64 + 0.04, about 0.2 per tick; the 0.04 closes the last
    // stretch, where the first part fades out. Full down stick sinks 0.75 per tick against about
    // 0.51 of lift at height 0, so landing stays possible.
    if (p.y < 30.0f) p.y += (30.0f - p.y) / 64.0f + 0.04f;
    if (p.y > 90.0f) p.y -= (p.y - 90.0f) / 64.0f + 0.04f;
  }
  p.y += s.climbRate / 128.0f * 1.5f;
  if (p.y > 120.0f) p.y = 120.0f;
  p.yaw = s.heading;
}

void pitchAndRotorTargets(FlightState& s, const FlightInput& in) {
  if (!in.landed) {
    s.placement.pitch = (s.climbRate - s.forwardRate) * 0.5f;
    // Full forward in level flight gives t = 48 x 0.005 = 0.24, hence a rotor pitch of 0.88 and a
    // volume of 0.74.
    const f32 t = (std::fabs(s.forwardRate) * 0.5f + s.climbRate) * 0.005f;
    s.rotorPitchTarget = 1.0f - t / 2.0f;
    s.rotorVolumeTarget = std::fabs(t) + 0.5f;
  } else {
    s.placement.pitch = 0;
    s.rotorPitchTarget = 0.5f;
  }
}

}  // namespace

FlightState flightStep(FlightState s, const FlightInput& in) {
  // The order counts: the filtered rates turn the heading, the new heading steers the travel, and
  // the attitude comes last from the same rates.
  filterSticks(s, in);
  turnAndTravel(s);
  holdHeightBand(s, in);
  pitchAndRotorTargets(s, in);
  return s;
}

void headingAxesOf(f32 heading, Vec3* forward, Vec3* right) {
  // Heading 0 gives forward (0, 0, -1) and right (1, 0, 0); heading 90 gives forward (-1, 0, 0).
  const f32 a = (f32)(-(heading + 90.0f) * kDegToRad);
  *forward = {std::cos(a), 0.0f, std::sin(a)};
  *right = {-std::sin(a), 0.0f, std::cos(a)};
}

void scaledHeadingAxes(f32 heading, Vec3* F, Vec3* S) {
  Vec3 f, r;
  headingAxesOf(heading, &f, &r);
  *F = scaled(f, 1.0f / 64.0f);
  *S = scaled(r, 1.0f / 64.0f);
}

void Chopper::headingAxes(Vec3* forward, Vec3* right) const { headingAxesOf(heading, forward, right); }

SoundHandle Chopper::play(SoundId id, f32 volume, f32 pitch) { return gSound ? gSound->play(id, volume, pitch) : 0; }

bool Chopper::queryWorld(CollisionQuery* q, u8 firstMode) {
  Node* root = GameGlobals::worldRoot;
  if (!root) return false;
  // onHit changes the mode on the first hit it stores, so comparing with that follow-up mode
  // detects a hit without clearing contact. PushOut leaves the mode as it is, so such a query
  // returns false even when faces have pushed.
  const u8 kept = firstMode == ContactMode::FirstNearest ? ContactMode::Nearest : ContactMode::LatestHit;
  contactMode = firstMode;
  root->collideTree(q);
  const bool hit = contactMode == kept;
  contactMode = ContactMode::FirstHit;
  return hit;
}

// The steps depend on their order. fly() and those after it move placement while previous and
// velocity still hold the last tick's values, which the sweeps and contacts need; clampAndPublish
// then renews both. Sound and streaming follow because they work from the final position and
// camera.
void Chopper::act() {
  const u32 tick = GameGlobals::tick;
  decayHitShake();
  burnFuel(tick);
  warnAndArmStall(tick);
  easeRotorSound();
  followHighWind();
  fly();
  sputterStall();
  sinkWhenSpent();
  trailDamageSmoke();
  wobble(tick);
  applyPush();
  sweepBody();
  probeDownwash(tick);
  raiseDust();
  coolRotorStrike();
  sweepRotor();
  holdOnGround();
  pushOutOfObstacles();
  f32 cameraAngles[3] = {0, 0, 0};
  chaseCamera(cameraAngles);
  turnRotor();
  clampAndPublish(cameraAngles);
  updateListenerAndRotorLoop(tick);
  aimAndFire();
  updateStreamWindow();
}

void Chopper::decayHitShake() {
  if (hitShake > 0) {
    hitShake -= (health + 0.25f) * 0.05f;
    if (hitShake < 0) hitShake = 0;
  }
}

// Reaching exactly 0 also ends the mission: otherwise the helicopter would
// sink and crash with the mission still running.
void Chopper::burnFuel(u32 tick) {
  // Fuel burns on every 32nd tick in the air, and fuel > 0 keeps an empty tank from failing the
  // mission again. The clamp to exactly 0 is needed because the flight steps test fuel == 0.
  if ((tick & 31u) == 0 && !landed && fuel > 0) {
    fuel -= fuelBurn;
    if (fuel <= 0) {
      fuel = 0;
      if (GameGlobals::governor) GameGlobals::governor->fail();
    }
  }
}

void Chopper::warnAndArmStall(u32 tick) {
  const u32 u = tick & 511u;
  if (u == 0 && (fuel < 0.33f || health < 0.33f)) play(SoundId::LowWarning, 1, 1);
  if (fuel < 0.1f || health < 0.1f) {
    if (u == 256) play(SoundId::LowWarning, 1, 1);
    // Arms the next stall 30 to 150 ticks ahead. Once the counter is back at 0 another is armed,
    // for as long as fuel or health stays under a tenth and neither is spent.
    if (stallCountdown == 0 && fuel > 0 && health > 0) stallCountdown = 30 + (i32)((randNext(&seed) * 121) >> 15);
    // The drift grows as the lower of the two falls: at 0.02 it adds 0.08 x 75 = 6 to the turn
    // rate before fly() filters it.
    if (!landed) turnRate += (0.1f - (fuel < health ? fuel : health)) * 75.0f;
  }
}

void Chopper::easeRotorSound() {
  rotorVolume = moveToward(rotorVolume, rotorVolumeTarget, 0.05f);
  rotorPitch = moveToward(rotorPitch, rotorPitchTarget, 0.02f);
}

void Chopper::followHighWind() {
  if (!gSound) return;
  const f32 d = placement.y - 56.0f;
  // Starts silent and gets its volume from the height below, so it fades in: height 88 gives 32 /
  // 64 x 0.3 = 0.15.
  if (windSound == 0 && d > 0) windSound = gSound->play(SoundId::Wind, 0.0f, 1.0f);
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

void Chopper::fly() {
  const f32* s = gInput ? gInput->sticks : nullptr;
  FlightInput in;
  for (int i = 0; i < 4; ++i) in.sticks[i] = s ? s[i] : 0;
  in.landed = landed;
  in.dying = fuel == 0 || health == 0 || (stallCountdown > 0 && stallCountdown < 15);
  in.powered = health > 0 && fuel > 0;
  // Filled by position, so these values must follow the field order of FlightState; swapping two
  // f32 fields there would mix up the rates without a compile error.
  const FlightState before = {turnRate, forwardRate, strafeRate, climbRate, heading, sway,
                              placement, rotorVolumeTarget, rotorPitchTarget};
  const FlightState after = flightStep(before, in);
  turnRate = after.turnRate;
  forwardRate = after.forwardRate;
  strafeRate = after.strafeRate;
  climbRate = after.climbRate;
  heading = after.heading;
  sway = after.sway;
  placement = after.placement;
  rotorVolumeTarget = after.rotorVolumeTarget;
  rotorPitchTarget = after.rotorPitchTarget;
}

void Chopper::sputterStall() {
  if (stallCountdown <= 0) return;
  --stallCountdown;
  const i32 c = stallCountdown;
  // Above 15 the counter just waits. From 15 down to 0 the helicopter drops 0.6 on each of 16
  // ticks, 9.6 in all, while the rotor surges, fades from 12 to 3 and surges again from 2.
  if (c > 15) return;
  Placement& p = placement;
  const Vec3 at = positionOf(p);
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
    play(SoundId::StallSputter, 1.0f, randLerp(&seed, 0.5f, 0.7f));
    attachEffect(GameGlobals::effectsLayer, poolNew<Smoke>(&at, randNext(&seed), 0.5f, 0.5f, 0.7f));
  }
}

void Chopper::sinkWhenSpent() {
  if (health == 0 || fuel == 0) {
    // Comes after fly() and sputterStall() so that these quiet targets win. The climb stick and
    // the height band are off by then, so nothing in the flight model holds the helicopter up
    // against the 0.3 per tick.
    rotorVolumeTarget = 0.2f;
    rotorPitchTarget = 0.3f;
    placement.y -= 0.3f;
  }
}

void Chopper::trailDamageSmoke() {
  if (!(health < 0.1f)) return;
  const Vec3 at = positionOf(placement);
  // The odds rise as health falls: at 0.05 the first test passes about half the time, and then one
  // draw in 13 makes smoke.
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

void Chopper::wobble(u32 tick) {
  Placement& p = placement;
  p.roll = -strafeRate;
  const f32 T = (f32)tick;
  // The swings don't build up, because pitch, yaw and roll are set afresh each tick before these
  // lines add to them. A sway of 0.2 turns the yaw by up to 6 degrees.
  p.pitch += sway * 5.0f * std::sin(0.3f * T);
  p.yaw += sway * 30.0f * std::sin(0.4f * T);
  p.roll += sway * 5.0f * std::sin(0.27f * T);
}

void Chopper::applyPush() {
  if (!landed) {
    placement.x += push.x;
    placement.y += push.y;
    placement.z += push.z;
  }
  // Losing 5 percent a tick, a push of 1 carries the helicopter 1 / 0.05 = 20 units in all. On the
  // ground it fades without moving anything.
  push = scaled(push, 0.95f);
  sway *= 0.95f;
}

void Chopper::sweepBody() {
  const Placement& p = placement;
  CollisionQuery q;
  // Sweeping from the last position catches thin walls that a test at the new place alone would
  // miss. The 0.5 added to the height is taken off again in bodyContact.
  makeSweepQuery(&q, {previous.x, previous.y + 0.5f, previous.z}, {p.x, p.y + 0.5f, p.z}, {1, 1, 1}, this,
                 CollisionKind::Landable | CollisionKind::Solid | CollisionKind::Pickup);
  if (queryWorld(&q, ContactMode::FirstHit)) bodyContact();
}

void Chopper::probeDownwash(u32 tick) {
  if ((tick & 3u) != 0 || !GameGlobals::worldRoot) return;
  const Placement& p = placement;
  CollisionQuery q;
  makeSweepQuery(&q, {p.x, p.y, p.z}, {p.x, p.y - 8.0f, p.z}, {0, 0, 0}, this, CollisionKind::Downwash);
  dustActive = queryWorld(&q, ContactMode::FirstHit);
  if (dustActive) dustPoint = contact.point;
}

void Chopper::raiseDust() {
  if (!dustActive) return;
  // Strength fades from 1 at the surface to 0 at 8 units, the reach of the probe. At 4 units in
  // flight k is 0.5, and 150 of the 256 random values let a puff through.
  f32 k = 1.0f - (placement.y - dustPoint.y) * 0.125f;
  if (landed) k *= 0.5f;
  if (k > (f32)(crtRand() & 255) / 300.0f) {
    const f32 a = (f32)((crtRand() & 255) * 3.14159265 / 128.0);
    const Vec3 d = {0.7f * std::sin(a), 0.0f, 0.7f * std::cos(a)};
    const Vec3 at = {dustPoint.x + d.x, dustPoint.y + 0.5f, dustPoint.z + d.z};
    attachEffect(GameGlobals::effectsLayer, poolNew<Smoke>(randNext(&seed), &d, &at, 0.3f * k + 0.25f, 1.0f, 1.0f,
                                                           0.7f, 0.6f, 0.4f, 0.95f));
  }
}

void Chopper::coolRotorStrike() {
  if (strikeCooldown) --strikeCooldown;
}

void Chopper::sweepRotor() {
  const Placement& p = placement;
  CollisionQuery q;
  // The sweep ends at the placement as sweepBody may have corrected it. rotorStrike takes off the
  // same 2 units of height, so both must change together.
  makeSweepQuery(&q, {previous.x, previous.y + 2.0f, previous.z}, {p.x, p.y + 2.0f, p.z}, {3.5f, 0.1f, 3.5f}, this,
                 CollisionKind::Landable | CollisionKind::Solid);
  if (queryWorld(&q, ContactMode::FirstHit)) rotorStrike();
}

void Chopper::holdOnGround() {
  if (!landed) return;
  // Full climb stick gives 12.8 / 128 x 1.5 = 0.15 on its first tick, enough to take off. A
  // smaller rise or a fall is undone, so the helicopter neither creeps up nor sinks into the
  // ground.
  if (placement.y - previous.y > 0.02f) {
    rotorVolumeTarget = 0.5f;
    rotorPitchTarget = 1.0f;
    landed = 0;
    onTakeOff();
  } else {
    placement.y = previous.y;
  }
}

// Ten ticks ahead: every steep obstacle face there pushes (see onHit).
void Chopper::pushOutOfObstacles() {
  const Placement& p = placement;
  const Vec3 ahead = {p.x + (p.x - previous.x) * 10.0f, p.y + (p.y - previous.y) * 10.0f,
                      p.z + (p.z - previous.z) * 10.0f};
  CollisionQuery q;
  makePointQuery(&q, ahead, {5, 2, 5}, this, CollisionKind::Obstacle);
  // The faces only add to push, which moves the helicopter from the next tick's applyPush on.
  queryWorld(&q, ContactMode::PushOut);
}

// The chase camera, its tilt (the angles for the renderer) and the wall check.
void Chopper::chaseCamera(f32 cameraAngles[3]) {
  const Placement& p = placement;
  Vec3 F, S;
  scaledHeadingAxes(heading, &F, &S);
  const f32 sd = strafeRate * 12.0f;
  // F and S carry 1/64, so 256 means 4 units ahead of the helicopter, and full forward adds 96 x
  // 12 / 64 = 18 more.
  const f32 dd = forwardRate * 12.0f + 256.0f - 2.0f * climbRate;
  const Vec3 target = {p.x + F.x * dd + S.x * sd, p.y + 12.0f, p.z + F.z * dd + S.z * sd};
  camera.x = 0.8f * camera.x + 0.2f * target.x;
  camera.z = 0.8f * camera.z + 0.2f * target.z;
  camera.y = 0.9f * camera.y + 0.1f * target.y;
  camera.yaw = 0.7f * camera.yaw + 0.3f * (p.yaw + 90.0f);
  camera.pitch = -90.0f;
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
  CollisionQuery q;
  makePointQuery(&q, {camera.x, camera.y, camera.z}, {2, 2, 2}, this, CollisionKind::Solid);
  if (!queryWorld(&q, ContactMode::FirstHit)) return;
  // The camera touches a solid here. It first moves just outside the face, then the sweep from the
  // helicopter stops it at a wall in between.
  camera.x = contact.point.x + 0.1f * contact.normal.x;
  camera.y = contact.point.y + 0.1f * contact.normal.y;
  camera.z = contact.point.z + 0.1f * contact.normal.z;
  makeSweepQuery(&q, {p.x, p.y + 1.5f, p.z}, {camera.x, camera.y, camera.z}, {1.4f, 1.4f, 1.4f}, this,
                 CollisionKind::Solid);
  if (queryWorld(&q, ContactMode::FirstHit)) {
    camera.x = contact.point.x;
    camera.y = contact.point.y;
    camera.z = contact.point.z;
  }
}

void Chopper::turnRotor() {
  if (health == 0 || fuel == 0) {
    // A spent rotor slows from 300 / 6 = 50 degrees a tick to 5 at its floor of 30; drawSorted
    // fades the disc by the same counter.
    rotorAngle += (f32)(rotorSpin / 6);
    if (rotorSpin > 30) --rotorSpin;
  } else if (rotorFrame != GameGlobals::frame) {
    // With power it turns once per frame, however many ticks share that frame.
    rotorAngle += (f32)((crtRand() & 511) + 4096) / 16384.0f * 180.0f;
    if (stallCountdown > 0 && stallCountdown < 15) rotorAngle -= 40.0f;
    rotorFrame = GameGlobals::frame;
  }
}

void Chopper::clampAndPublish(const f32 cameraAngles[3]) {
  Placement& p = placement;
  if (p.x < -kClampXZ) p.x = -kClampXZ;
  if (p.x > kClampXZ) p.x = kClampXZ;
  if (p.z < -kClampXZ) p.z = -kClampXZ;
  if (p.z > kClampXZ) p.z = kClampXZ;
  if (gRenderer) {
    gRenderer->setCamera(cameraAngles, &camera);
    gRenderer->shadowVolume.origin = positionOf(p);
  }
  updateTransform(true);
  // Needs the old previous, which is why previous is renewed last. Both use the clamped position,
  // so holding against the map's edge gives no outward velocity.
  velocity = {p.x - previous.x, p.y - previous.y, p.z - previous.z};
  previous = p;
}

void Chopper::updateListenerAndRotorLoop(u32 tick) {
  if (!(tick & 1u) || !gSound) return;
  const Vec3 at = positionOf(placement);
  Vec3 f, r;
  headingAxes(&f, &r);
  gSound->setListener(&at, &r, 2.0f);
  gSound->loop3D(SoundId::Rotor, this, &at, &velocity, rotorVolume * 0.3f, rotorPitch, 32.0f);
  if (health <= 0) gSound->loop3D(SoundId::GasHiss, this, &at, &velocity, 0.5f, 1.0f, 32.0f);
}

// --- Body contacts and rotor strikes ---

void Chopper::bodyContact() {
  const CollisionHit c = contact;
  if (c.kinds & CollisionKind::Pickup) {
    takePowerUp(c.node);
    return;
  }
  Placement& p = placement;
  p.x = c.point.x;
  p.y = c.point.y - 0.5f;
  p.z = c.point.z;
  f32 sp = std::sqrt(velocity.x * velocity.x + velocity.y * velocity.y + velocity.z * velocity.z);
  if (sp > 1.0f) sp = 1.0f;
  // A normal within about 26 degrees of straight up on a landable surface counts as ground; any
  // other contact throws the helicopter back.
  if (c.normal.y >= 0.9f && (c.kinds & CollisionKind::Landable)) {
    land(c, sp);
  } else {
    if (c.kinds & CollisionKind::Water)
      splash(c);
    else
      bump(c, sp);
    push = add(push, scaled(c.normal, 0.5f));
    p.x += 0.1f * c.normal.x;
    p.y += 0.1f * c.normal.y;
    p.z += 0.1f * c.normal.z;
    sway += 0.15f;
  }
  // Once health or fuel is out, a contact other than a pickup ends in a crash, even a soft
  // landing.
  if (health <= 0 || fuel <= 0) crash();
}

// A pickup never counts as a touch.
void Chopper::takePowerUp(Node* node) {
  PowerUp* up = dynamic_cast<PowerUp*>(node);
  if (!up) return;
  if (up->kind == PowerUpKind::Repair) {
    health += 0.5f;
    if (health > 1.0f) health = 1.0f;
    repairFlash = 30;
    if (health != 0 && fuel != 0) rotorSpin = 300;
  } else if (up->kind == PowerUpKind::Fuel) {
    fuel = 1.0f;
    // Cuts the wait short: from 10 the stall skips its first jolt and is over in 10 ticks.
    if (stallCountdown > 10) stallCountdown = 10;
    fuelFlash = 30;
    if (health != 0) rotorSpin = 300;
  } else if (up->kind < PowerUpKind::Fuel) {
    addAmmo(powerUpWeaponSlot[up->kind]);
  }
  up->pickUp();
}

void Chopper::land(const CollisionHit& c, f32 speed) {
  // A standing helicopter can touch the ground again on later ticks, so the sound and the message
  // are tied to the change from flying to landed.
  if (!landed) {
    play(SoundId::Bounce, 0.5f * speed + 0.1f, 0.5f);
    if (c.node) {
      Message m(MessageType::LandedOn, nullptr, 0);
      c.node->receive(&m);
    }
  }
  landed = 1;
  rotorVolumeTarget = 0.25f;
  rotorPitchTarget = 0.5f;
}

void Chopper::splash(const CollisionHit& c) {
  if (gSound) {
    const f32 vol = randLerp(&seed, 0.4f, 0.6f);
    play(SoundId::Splash, vol, randLerp(&seed, 0.9f, 1.1f));
  }
  static const f32 spray[3][4] = {{0.3f, 4, 0.1f, -0.01f}, {0.27f, 5, 0.12f, -0.015f}, {0.25f, 6, 0.08f, -0.02f}};
  for (const auto& e : spray) {
    const Vec3 v = {0, e[0], 0};
    attachEffect(GameGlobals::effectsLayer, poolNew<Explo>(randNext(&seed), &v, &c.point, e[1], e[2], 2.0f,
                                                           (u32)TextureId::WaterSpray, e[3]));
  }
}

void Chopper::bump(const CollisionHit& c, f32 speed) {
  play(SoundId::Bounce, speed + 0.1f, speed + 0.5f);
  const Vec3 at = positionOf(placement);
  if (c.node) touchImpact(this, c.node, &c.point, &at, 0.8f);
  damage(0.04f);
  onTakeOff();
  landed = 0;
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
  // c.point is the centre of the swept rotor box, so for a side hit the effects move 3.5 against
  // the normal, to the rotor's edge.
  if (n.y > -0.9f && n.y < 0.9f) e = add(e, scaled(n, -3.5f));
  if (fresh) {
    strikeEffects(c, e);
    if (c.node) {
      const Vec3 at = positionOf(p);
      touchImpact(this, c.node, &c.point, &at, 2.0f);
    }
    onTakeOff();
    landed = 0;
  }
  // From 0 this gives 6. Under steady contact, with one tick cooled off in between, it goes 8, 9,
  // 10 and stays at 10, so a rotor held against a wall takes damage once and not on each tick.
  strikeCooldown = (strikeCooldown >> 1) + 6;
}

// The sounds, shards, debris, smoke and sparks of a fresh rotor strike at e.
void Chopper::strikeEffects(const CollisionHit& c, const Vec3& e) {
  const Vec3 half = scaled(c.normal, 0.5f);
  if (c.kinds & CollisionKind::Glass) {
    play(SoundId::GlassBreak, 1, 1);
    for (int i = 0; i < 10; ++i)
      attachEffect(GameGlobals::debrisLayer, poolNew<GlassDebris>(&e, &half, randNext(&seed), 0.25f));
  }
  if (c.kinds & CollisionKind::Splinter) play(SoundId::DebrisHit, 1, 1);
  if (c.kinds & CollisionKind::Metal) play(SoundId::MetalHit, 1, 1);
  // Glass, splinter and metal sounds have played by now; water skips the strike sound, debris,
  // smoke and sparks.
  if (c.kinds & CollisionKind::Water) return;
  play(SoundId::RotorStrike, 1, 1);
  for (int i = 0; i < 7; ++i) attachEffect(GameGlobals::debrisLayer, poolNew<Debris>(&e, &half, randNext(&seed)));
  const Vec3 at = positionOf(placement), zero = {0, 0, 0};
  for (int i = 0; i < 3; ++i)
    attachEffect(GameGlobals::effectsLayer, poolNew<Smoke>(&at, randNext(&seed), 0.65f, 0.675f, 0.7f));
  for (int i = 0; i < 3; ++i) {
    const f32 u1 = randUnit(&seed), u2 = randUnit(&seed);
    attachEffect(GameGlobals::effectsLayer,
                 poolNew<Explo>(randNext(&seed), &zero, &e, 2.0f + u2, 0.04f + 0.46f * u1, 0.5f,
                                (u32)TextureId::Sparks, 0.0f));
  }
}
