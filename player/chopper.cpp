/*
 * Builds and releases the player's helicopter and handles its weapons, hits and drawing; flight
 * runs from act(). Collision queries report to onHit, which stores or adds up hits according to
 * contactMode. Impact and Blast messages reach onMessage, which turns them into damage, push and
 * smoke. damage() fails the mission when health runs out, while crash() hides the helicopter and
 * sets off the explosions. The weapon methods share ammo, weapon, lastShotTick and lockCountdown,
 * and a switch during play goes through selectWeapon to keep them in step.
 */
#include "player/chopper.h"

#include <GL/gl.h>

#include <cmath>

#include "city/area.h"
#include "effects/effects.h"
#include "effects/power_up.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/placement_gl.h"
#include "engine/globals.h"
#include "engine/input.h"
#include "engine/mesh_data.h"
#include "engine/message.h"
#include "player/player_globals.h"
#include "rules/governor.h"
#include "rules/mission.h"

const WeaponSpec weaponSpecs[WeaponSlot::Count] = {
    {100, 500, 4, 200}, {0, 999, 0, 250}, {0, 200, 10, 50}, {0, 8, 60, 4},
    {0, 50, 20, 15},    {0, 4, 90, 4},    {0, 10, 120, 2},  {0, 30, 60, 15},
};
// Kind 2, for example, fills slot 4, the homing missile, and kind 3 fills slot 2, the rocket. Only
// kinds below PowerUpKind::Fuel may index this table.
const u8 powerUpWeaponSlot[8] = {0, 1, 4, 2, 6, 3, 5, 7};

namespace {

constexpr f32 kRotorHubY = 2.831f;
constexpr f32 kRotorScale = 4.26f;

void failMission() {
  if (GameGlobals::governor) GameGlobals::governor->fail();
}

Area* cityArea() { return static_cast<Area*>(GameGlobals::cityRoot); }

Vec3 positionOf(const Placement& p) { return {p.x, p.y, p.z}; }

StreamWindow windowAroundEye() {
  const Vec3 eye = gRenderer ? gRenderer->eyePosition : Vec3{0, 0, 0};
  return StreamWindow::around(eye.x, eye.z);
}

}  // namespace

// spawn is read without a null check and must be valid. It also fills previous, so the first
// tick's sweeps start at the spawn point.
Chopper::Chopper(const Placement* spawn, u8 startsLanded) : Actor(Actor::kLinkAtBirth), Node(spawn) {
  proxy = nullptr;
  contactMode = ContactMode::FirstHit;
  contact = CollisionHit{};
  aimPoint = aimNormal = targetPosition = dustPoint = prevTargetPosition = {0, 0, 0};
  repairFlash = fuelFlash = ammoFlash = frozen = dustActive = 0;
  hitShake = 0;
  // Fuel burned per 32 ticks. Skill factor 1 gives 3 / 3 / 360 = 1/360, so a full tank lasts 360 x
  // 32 = 11520 ticks in the air; factor 0 gives 1/540.
  const f64 burn = ((f64)GameGlobals::skillFactor + 2.0) / 3.0 * (1.0 / 360.0);
  fuelBurn = GameGlobals::cheatMode ? 0.0f : (f32)burn;
  resetWeapons();
  rifleRegen = 1;
  previous = *spawn;
  rotorAngle = sway = 0;
  turnRate = forwardRate = strafeRate = climbRate = 0;
  heading = 0;
  rotorFrame = GameGlobals::frame;
  windSound = 0;
  push = velocity = {0, 0, 0};
  landed = startsLanded;
  rotorVolumeTarget = 0.5f;
  rotorPitchTarget = 1.0f;
  rotorVolume = 0;
  rotorPitch = 1.0f;
  seed.seed = 0;
  hudPreviousWeapon = hudWeapon = 255;
  hudWeaponTick = 0;

  if (gSound) {
    const Vec3 at = positionOf(*spawn), zero = {0, 0, 0};
    gSound->setListener(&at, &zero, 1.0f);
    gSound->setListener(&at, &zero, 1.0f);
  }
  const f32 focal = gRenderer ? gRenderer->focalLength : 0.0f;
  camera = {spawn->x, spawn->y + 8.0f * focal, spawn->z, -90.0f, spawn->yaw + 90.0f, 0.0f};
  if (gRenderer) {
    Cone& v = gRenderer->shadowVolume;
    v.origin = positionOf(*spawn);
    v.axis = {-0.242f, -0.9397f, -0.242f};
    v.radius = 7.0f;
    v.slope = 0.0f;
    v.slopeNorm = 1.0f;
  }
  // The first window comes from the camera of the screen before.
  const StreamWindow start = windowAroundEye();
  // An empty old rectangle makes the whole first window count as new.
  if (Area* city = cityArea()) {
    const CellRect none{0, 0, 0, 0};
    city->expand(&none, &start.rect);
  }
  streamWindow = start;
  lockCountdown = -2;
  lockTone = 0;
  fuel = health = 1.0f;
  stallCountdown = 0;
  strikeCooldown = 0;
  rotorSpin = 300;
  passFlags |= PassFlag::Collide;
  if (parent) Node::addSubtreeFlags(parent, PassFlag::Collide);
}

// --- Weapons ---

void Chopper::resetWeapons() {
  for (int i = 0; i < WeaponSlot::Count; ++i) {
    ammo[i] = 0;
    ownedWeapons[i] = 0;
  }
  ammo[WeaponSlot::Rifle] = 100;
  ownedWeapons[WeaponSlot::Rifle] = 1;
  weapon = WeaponSlot::Rifle;
  // 200 ticks back is more than the longest reload of 120, so the first shot is ready at once. If
  // the subtraction wraps below zero early on, the unsigned difference in canFire still comes out
  // as 200.
  lastShotTick = GameGlobals::tick - 200;
  podSide = 0;
  burstTicks = 0;
}

void Chopper::setLoadout(u16 rifle, u16 machineGun, u16 rocket, u16 mine, u16 homingMissile, u16 gasGrenade,
                         u16 bomb, u16 oilCan) {
  const u16 counts[WeaponSlot::Count] = {rifle, machineGun, rocket, mine, homingMissile, gasGrenade, bomb, oilCan};
  for (int i = 0; i < WeaponSlot::Count; ++i) ammo[i] = counts[i];
  // The lowest slot with ammo becomes the weapon: counts of 0, 0, 5 select the rocket. With all
  // counts zero the old selection stays.
  for (u8 i = 0; i < WeaponSlot::Count; ++i) {
    if (ammo[i] > 0) {
      weapon = i;
      lockCountdown = i == WeaponSlot::HomingMissile ? -1 : -2;
      break;
    }
  }
  if (GameGlobals::cheatMode)
    for (int i = 0; i < WeaponSlot::OilCan; ++i) ammo[i] = weaponSpecs[i].maxAmmo;
}

void Chopper::selectWeapon(u8 slot) {
  weapon = slot;
  lastShotTick = GameGlobals::tick - 200;
  play(SoundId::Click, 1.0f, 1.0f);
  // Has to test the old lockCountdown before the next line overwrites it, since 0 means that a
  // lock was held.
  if (lockCountdown == 0 && lockTone != 0 && gSound) gSound->stop(lockTone);
  lockCountdown = slot == WeaponSlot::HomingMissile ? -1 : -2;
  if (burstTicks != 0) {
    burstTicks = 0;
    if (gSound) gSound->stopLoop(SoundId::MachineGun, this);
  }
}

void Chopper::cycleWeapon(int step) {
  // Wraps both ways: one step back from the rifle is the oil can.
  auto next = [step](int i) { return (u8)(((i + step) % 8 + 8) % 8); };
  // Ends when the walk is back at the current slot, which is not tested itself. This relies on
  // weapon being 0 to 7: next() yields nothing else, so the loop would never meet a larger value.
  for (u8 i = next(weapon); i != weapon; i = next(i)) {
    if (ammo[i] > 0) {
      selectWeapon(i);
      return;
    }
  }
  play(SoundId::Click, 1.0f, 0.3f);
}

bool Chopper::addAmmo(u8 slot) {
  const WeaponSpec& spec = weaponSpecs[slot];
  if (ammo[slot] == spec.maxAmmo) return false;
  u32 n = (u32)ammo[slot] + spec.ammoPerPickup;
  // Clamped to the maximum: 400 rifle rounds plus 200 give 500, not 600.
  ammo[slot] = (u16)(n > spec.maxAmmo ? spec.maxAmmo : n);
  if (!ownedWeapons[slot]) {
    ownedWeapons[slot] = 1;
    selectWeapon(slot);
  }
  if (slot == weapon) ammoFlash = 30;
  return true;
}

bool Chopper::canFire() {
  // The difference must exceed reloadTicks, so the rifle with its 4 fires again on the fifth tick.
  // Testing this before the ammo also keeps the empty click quiet during a reload.
  if ((u32)(GameGlobals::tick - lastShotTick) <= weaponSpecs[weapon].reloadTicks) return false;
  if (ammo[weapon] > 0) return true;
  play(SoundId::Click, 0.5f, 1.5f);
  return false;
}

// Returns whether rounds remain: 2 become 1 and give true, the last one becomes 0 and gives false.
// Cheat mode uses up nothing but still starts the reload.
bool Chopper::consumeShot() {
  lastShotTick = GameGlobals::tick;
  if (GameGlobals::cheatMode) return true;
  if (ammo[weapon] > 1) {
    --ammo[weapon];
    return true;
  }
  ammo[weapon] = 0;
  return false;
}

Chopper* playerChopper() { return dynamic_cast<Chopper*>(GameGlobals::player); }

bool isPowerUpWanted(u8 kind) {
  const Chopper* c = playerChopper();
  if (!c) return false;
  if (kind < PowerUpKind::Fuel) {
    const u8 slot = powerUpWeaponSlot[kind];
    return c->ammo[slot] != weaponSpecs[slot].maxAmmo;
  }
  if (kind == PowerUpKind::Fuel) return (f64)c->fuel < 0.9;
  if (kind == PowerUpKind::Repair) return (f64)c->health < 1.0;
  return false;
}

void registerChopperHooks() {
  powerUpWanted = isPowerUpWanted;
}

// --- Collision ---

void Chopper::onHit(const CollisionHit* hit) {
  // The mode doubles as a hit flag: the first stored hit moves FirstHit to LatestHit, or
  // FirstNearest to Nearest, and queryWorld looks for that move. The first hit is stored whatever
  // its distance, because contact still holds an earlier query's result.
  switch (contactMode) {
    case ContactMode::FirstHit:
      contact = *hit;
      contactMode = ContactMode::LatestHit;
      break;
    case ContactMode::LatestHit:
      contact = *hit;
      break;
    case ContactMode::PushOut:
      // Faces whose normal is within about 26 degrees of straight up don't push, which leaves flat
      // ground open for landing. The others add up, 0.15 for each hit reported.
      if (hit->normal.y < 0.9f && (hit->kinds & CollisionKind::Obstacle)) {
        push.x += 0.15f * hit->normal.x;
        push.y += 0.15f * hit->normal.y;
        push.z += 0.15f * hit->normal.z;
      }
      break;
    case ContactMode::FirstNearest:
      contact = *hit;
      contactMode = ContactMode::Nearest;
      break;
    case ContactMode::Nearest:
      if (hit->distance < contact.distance) contact = *hit;
      break;
    default:
      break;
  }
}

void Chopper::collide(CollisionQuery* query) {
  constexpr u32 kinds = CollisionKind::Metal | CollisionKind::NoDecal | CollisionKind::Player;
  static const Box body = {{-1.0f, 0.5f, -3.0f}, {1.0f, 2.0f, 3.0f}, 1};
  collideLocalBox(query, this, &body, kinds);
}

void Chopper::receive(Message* msg) { receiveImpactsAndBlasts(this, msg); }

// --- Damage ---

void Chopper::damage(f32 amount) {
  if (GameGlobals::cheatMode) return;
  // Skill factor 0 halves the amount, 1 keeps it and 2 makes it half as large again. At factor 1 a
  // hit of 0.08 already brings the shake to its cap of 0.8.
  const f32 d = (GameGlobals::skillFactor + 1.0f) * 0.5f * amount;
  const f32 before = health;
  health -= d;
  hitShake += 10.0f * d;
  if (hitShake > 0.8f) hitShake = 0.8f;
  // Testing the health before the hit as well ties the sounds and the mission's failure to the one
  // hit that takes the last of it.
  if (before > 0.0f && health <= 0.0f) {
    play(SoundId::Explosion, 2.0f, 0.75f);
    play(SoundId::CannonShot, 2.0f, 0.5f);
    failMission();
  }
  // Exactly 0 matters, because the flight steps test health == 0 to sink the helicopter and slow
  // its rotor.
  if (health < 0.0f) health = 0.0f;
}

void Chopper::impactPuff(const Vec3* at) {
  attachEffect(GameGlobals::effectsLayer, poolNew<Smoke>(at, randNext(&seed), 0.65f, 0.675f, 0.7f));
}

void Chopper::onMessage(Message* msg) {
  if (msg->type == MessageType::Impact) {
    MessageImpact* m = static_cast<MessageImpact*>(msg);
    damage(m->damage / 128.0f);
    impactPuff(&m->point);
    const f32 w = m->impulse / 64.0f;
    // One hit shoves at most one unit per tick: a cannon shell's full impulse
    // would fling the helicopter some 190 units, five times its top speed.
    const f32 shove = w < 1.0f ? w : 1.0f;
    push.x += m->direction.x * shove;
    push.z += m->direction.z * shove;
    const f32 pitch = (f32)(1 + ((randNext(&seed) * 2) >> 15));
    play(SoundId::Bounce, w * 10.0f < 1.0f ? w * 10.0f : 1.0f, pitch);
  } else if (msg->type == MessageType::Blast) {
    MessageBlast* m = static_cast<MessageBlast*>(msg);
    Vec3 p = positionOf(placement);
    if (parent) transformPoint(&p, &parent->world, &p);
    Vec3 d = {p.x - m->centre.x, p.y - m->centre.y, p.z - m->centre.z};
    f32 dist = approxLength(&d);
    if (dist > m->radius) return;
    // Keeps the divisions below finite when the blast sits on the helicopter. At 5 units from a
    // blast of radius 20 the falloff is 1 - 5 / 20 = 0.75.
    if (dist < 1.0f) dist = 1.0f;
    const f32 falloff = 1.0f - dist / m->radius;
    const Vec3 dir = {d.x * 32.0f / dist, 0.0f, d.z * 32.0f / dist};
    // While the cooldown runs, a further blast does no damage and gives no push, though it still
    // adds 3 ticks. Of several blasts in one tick only the first can hurt. Rotor strikes share
    // this counter.
    const f32 w = strikeCooldown == 0 ? m->force * falloff / 100.0f : 0.0f;
    strikeCooldown += 3;
    damage(w);
    impactPuff(&m->centre);
    push.x += dir.x * w;
    push.z += dir.z * w;
    const f32 pitch = (f32)(1 + ((randNext(&seed) * 2) >> 15));
    play(SoundId::Bounce, w * 10.0f < 1.0f ? w * 10.0f : 1.0f, pitch);
  }
}

void Chopper::crash() {
  // The Draw flag serves as the mark for not yet crashed: bodyContact can call here on one contact
  // after another, and clearing the flag lets the explosion happen once. bakeShadow tests the same
  // flag, so the shadow goes too.
  if (!(passFlags & PassFlag::Draw)) return;
  clearPassFlags(PassFlag::Draw | PassFlag::Translucent);
  play(SoundId::Explosion, 1.0f, 0.5f);
  play(SoundId::CannonShot, 1.0f, 0.5f);
  play(SoundId::GlassBreak, 1.0f, 1.0f);
  const Vec3 p = positionOf(placement);
  for (int i = 0; i < 25; ++i) {
    Vec3 dir;
    randVector(&dir, &seed);
    dir = {dir.x * 0.2f, dir.y * 0.2f, dir.z * 0.2f};
    attachEffect(GameGlobals::debrisLayer, poolNew<Debris>(&p, &dir, randNext(&seed)));
  }
  attachEffect(GameGlobals::effectsLayer,
               poolNew<ScaleTransparentMesh>(&p, meshById(MeshId::ExplosionDome), (u32)TextureId::Fire, 1.0f, 30.0f,
                                             0.06f, 0.7f, 1.0f, 1.0f, 1.0f, 1.0f));
  for (int i = 0; i < 8; ++i) {
    const f32 life = 0.5f + 0.3f * randUnit(&seed);
    Vec3 v;
    randVector(&v, &seed);
    v = {v.x * 2.0f, v.y * 2.0f, v.z * 2.0f};
    const u32 s = randNext(&seed);
    const Placement at = {p.x, p.y, p.z, 0, 0, 0};
    FireballTrail* t = poolNew<FireballTrail>(&at, &v, s, -0.001f, life);
    (void)t;  // the trail attaches its own line
  }
  for (int i = 0; i < 7; ++i) {
    const f32 u = randUnit(&seed);
    const f32 u2 = randUnit(&seed);
    const Vec3 at = {p.x + 8.0f * u - 4.0f, p.y, p.z + 8.0f * u2 - 4.0f};
    const f32 life = 0.5f + randUnit(&seed);
    const f32 size = 0.5f + randUnit(&seed);
    const f32 heat = 0.5f + randUnit(&seed);
    attachEffect(GameGlobals::effectsLayer, poolNew<Fireball>(randNext(&seed), &at, life, size, heat));
  }
  sixExplos(&p, kCrashFlashes, &seed);
}

void Chopper::release() {
  if (gSound) {
    if (windSound) gSound->stop(windSound);
    gSound->stopLoop(SoundId::Wind, this);
    gSound->stopLoop(SoundId::Rotor, this);
    gSound->stopLoop(SoundId::GasHiss, this);
    if (lockTone) gSound->stop(lockTone);
    gSound->stopLoop(SoundId::MachineGun, this);
  }
  windSound = lockTone = 0;
  if (proxy) Node::notifyAndRelease(proxy);
  proxy = nullptr;
  // Cleared so that playerChopper() returns null afterwards and not a dangling pointer.
  if (GameGlobals::player == this) GameGlobals::player = nullptr;
  Actor::unlink(this);
  Node::release();
}

// --- Drawing ---

void Chopper::draw() {
  OpaqueDraw d;
  d.world = world;
  d.mesh = meshById(forwardRate > 48.0f ? MeshId::ChopperLightBody : MeshId::ChopperBody);
  d.texture = TextureId::ChopperBody;
  d.repeat = 0;
  gRenderer->drawOpaque(d);
}

void Chopper::drawTranslucent() { gRenderer->pushSorted(this, placement.y + kRotorHubY); }

void Chopper::drawSorted() {
  const Mesh* glass = meshById(MeshId::CockpitGlass);
  glEnable(GL_BLEND);
  glMatrixMode(GL_MODELVIEW);

  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  gRenderer->bindTextureClamped(TextureId::CockpitGlass);
  meshDrawAt(&world, glass);

  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  gRenderer->bindTextureClamped(TextureId::Reflection);
  glDisable(GL_LIGHTING);
  glColor4f(1, 1, 1, 0.7f);
  gRenderer->drawMeshReflective(this, glass);
  glColor4f(1, 1, 1, 1);
  glEnable(GL_LIGHTING);

  // The main disc fades into the slow rotor as the rotor winds down.
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_LIGHTING);
  gRenderer->bindTextureClamped(TextureId::RotorDisc);
  glPushMatrix();
  glMultMatrixf(world.m);
  // GL applies the last of these calls to the vertices first: the quad spins, rises to the hub,
  // then widens. Keeping y at 1 leaves the hub height unscaled.
  glScalef(kRotorScale, 1.0f, kRotorScale);
  glTranslatef(0, kRotorHubY, 0);
  glRotatef(rotorAngle, 0, 1, 0);
  if (rotorSpin >= 300) {
    meshDraw(unitQuad());
  } else {
    // Share of the fast disc: a spin of 300 means 1, 270 gives 0.5, and 240 or less gives 0,
    // leaving just the slow rotor.
    f32 f = (f32)(rotorSpin - 240) / 60.0f;
    if (f < 0) f = 0;
    if (f > 0) {
      glColor4f(1, 1, 1, f);
      meshDraw(unitQuad());
    }
    gRenderer->bindTextureClamped(TextureId::SlowRotor);
    glColor4f(1, 1, 1, 1.0f - f);
    meshDraw(unitQuad());
    gRenderer->bindTextureClamped(TextureId::RotorDisc);
    glColor4f(1, 1, 1, 1);
  }
  glPopMatrix();

  glPushMatrix();
  glMultMatrixf(world.m);
  // The tail disc. Forward is -z at heading 0, so z 5.4 lies behind the body. The 90 degree roll
  // stands the quad upright, and culling is off so that both faces show.
  glTranslatef(-0.3f, 1.7f, 5.4f);
  glRotatef(90, 0, 0, 1);
  glRotatef(rotorAngle, 0, 1, 0);
  glDisable(GL_CULL_FACE);
  glColor4f(1, 1, 1, 1);
  meshDraw(unitQuad());
  glEnable(GL_CULL_FACE);
  glPopMatrix();
  glEnable(GL_LIGHTING);
}

void Chopper::bakeShadow() {
  if (!(passFlags & PassFlag::Draw)) return;
  f32& shadowRotorAngle = PlayerGlobals::shadowRotorAngle;
  if (health != 0.0f && fuel != 0.0f) {
    // Adds 45 to about 50.6 degrees per bake; a stall takes off 40, leaving 5 to 10.6.
    shadowRotorAngle += (f32)((crtRand() & 511) + 4096) / 16384.0f * 180.0f;
    if (stallCountdown > 0 && stallCountdown < 15) shadowRotorAngle -= 40.0f;
  } else {
    shadowRotorAngle += (f32)(rotorSpin / 6);
  }
  const Mesh* blade = meshById(MeshId::RotorBlade);
  glDisable(GL_BLEND);
  gRenderer->bindTextureClamped(TextureId::ChopperBody);
  glPushMatrix();
  // Attitude only: the silhouette is drawn around the origin, wherever the helicopter is.
  const Placement turned = {0, 0, 0, placement.pitch, placement.yaw, placement.roll};
  multPlacementMatrix(&turned);
  meshDraw(meshById(MeshId::ChopperLightBody));
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE);
  gRenderer->bindTextureClamped(TextureId::CockpitGlass);
  meshDraw(meshById(MeshId::CockpitGlass));
  gRenderer->bindTextureClamped(TextureId::RotorDisc);
  glPushMatrix();
  glTranslatef(0, kRotorHubY, 0);
  glRotatef(shadowRotorAngle, 0, 1, 0);
  meshDraw(blade);
  glPopMatrix();
  glPushMatrix();
  glTranslatef(-0.3f, 1.7f, 5.4f);
  glRotatef(90, 0, 0, 1);
  glRotatef(shadowRotorAngle, 0, 1, 0);
  glScalef(0.25f, 0.25f, 0.25f);
  meshDraw(blade);
  glPopMatrix();
  glPopMatrix();
  glDisable(GL_BLEND);
}

// --- Streaming ---

void Chopper::updateStreamWindow() {
  const StreamWindow next = windowAroundEye();
  if (next.rect == streamWindow.rect) return;
  if (Area* city = cityArea()) {
    // streamWindow must still hold the previous rectangle here, as expand takes both the old and
    // the new one.
    city->expand(&streamWindow.rect, &next.rect);
    city->prune(&next.rect);
  }
  streamWindow = next;
}
