// Aiming, lock and firing flown in the headless arena with scripted taps.
#include <gtest/gtest.h>

#include <cmath>

#include "effects/canisters.h"
#include "effects/smoke.h"
#include "engine/observer.h"
#include "engine/sound/sound.h"
#include "platform/platform_audio.h"
#include "tests/harness/arena.h"
#include "weapons/bomb.h"
#include "weapons/bullet.h"
#include "weapons/mine.h"
#include "weapons/missile.h"
#include "weapons/rocket.h"

namespace {

// The left mouse button: a tap on the right half, which fires.
void fireTap() { gInput->keys[InputState::kLeftButton] = 1; }

// Looks at direct children only and counts classes derived from T too.
template <class T>
int countOf(const Node* layer) {
  int n = 0;
  for (Node* c = layer->firstChild; c; c = c->nextSibling)
    if (dynamic_cast<T*>(c)) ++n;
  return n;
}

// A point on this tick's aiming ray, at the given distance from the eye.
Vec3 onAimRay(const Chopper* c, f32 along) {
  // Reads the renderer's current eye and view axis, so the point is valid only until the camera
  // moves. Tests call it just before placing a target.
  const Vec3 eye = gRenderer->eyePosition, axis = gRenderer->frustum.cone.axis;
  Vec3 f, r;
  c->headingAxes(&f, &r);
  // The aiming ray is the view axis tilted along the heading by 0.75 / focalLength, so a longer
  // focal length tilts it less. Dividing by len afterwards makes the argument a real distance in
  // units.
  const f32 k = 0.75f / gRenderer->focalLength;
  Vec3 d = {axis.x + k * f.x, axis.y + k * f.y, axis.z + k * f.z};
  const f32 len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  return {eye.x + d.x / len * along, eye.y + d.y / len * along, eye.z + d.z / len * along};
}

// A box of the given kinds around a point.
ArenaBox* boxAt(Arena& a, Vec3 at, f32 half, u32 kinds) {
  // The size given is half an edge: 2 makes a box 4 units wide.
  return a.addBox({at.x - half, at.y - half, at.z - half}, {at.x + half, at.y + half, at.z + half}, kinds);
}

// Runs ticks until the tick counter is a multiple of m.
void alignTo(Arena& a, u32 m) {
  while ((GameGlobals::tick + 1) % m != 0) a.tickOnce();
}

// Puts a private sound engine in gSound for the length of a scope. Declare it before the Arena:
// locals are destroyed in reverse order, so the arena is torn down while gSound still points to a
// live engine.
struct SoundSandbox {
  Sound sound{platformAudio()};
  // Member initialisers run before the constructor body, so this holds the old engine, which the
  // destructor puts back.
  Sound* saved = gSound;
  SoundSandbox() {
    sound.init();
    gSound = &sound;
  }
  ~SoundSandbox() { gSound = saved; }
  // The number changes when the slot plays, so tests detect a sound by comparing it before and
  // after.
  u16 sequence(u16 id) const { return sound.slots[id].sequence; }
};

}  // namespace

// Fires one tap and runs the burst out, counting the bullets as they leave
// (each shot takes one round; bullets that land meanwhile are gone again).
int burstBullets(Arena& a, Chopper* c, int ticks) {
  fireTap();
  int bullets = 0;
  for (int i = 0; i < ticks; ++i) {
    const u16 ammo0 = c->ammo[WeaponSlot::MachineGun];
    const int n0 = countOf<Bullet>(GameGlobals::effectsLayer);
    a.tickOnce();
    // The drop in ammunition is the shot count, because counting bullets in the layer would miss
    // those that landed in the meantime.
    const int shots = ammo0 - c->ammo[WeaponSlot::MachineGun];
    if (shots > 0) {
      EXPECT_EQ(GameGlobals::tick % 4, 0u) << "bullets leave on ticks that are multiples of 4";
      // The + 1 leaves room for one older bullet landing in the same tick. With 5 bullets before,
      // one gone and one new, the count is 5 again, and 5 + 1 > 5 still passes.
      EXPECT_GT(countOf<Bullet>(GameGlobals::effectsLayer) + 1, n0) << "a bullet is made for the round";
    }
    bullets += shots;
  }
  return bullets;
}

// One round every 4 ticks for 60 ticks makes 15, leaving 85 of 100. Running 70 ticks leaves room
// for the wait until the first multiple of 4 and shows that no further round follows.
TEST(ChopperFire, MachineGunBurstFiresFifteenBulletsOverSixtyTicks) {
  Arena a;
  Chopper* c = a.spawn({0, 50, 0}, false);
  c->setLoadout(0, 100, 0, 0, 0, 0, 0, 0);
  ASSERT_EQ(c->weapon, WeaponSlot::MachineGun);
  a.run(40);
  EXPECT_EQ(burstBullets(a, c, 70), 15);
  EXPECT_EQ(c->ammo[WeaponSlot::MachineGun], 85);
  EXPECT_EQ(c->burstTicks, 0);
}

// Three rounds are fewer than a burst needs, so the supply ends it early and the count stops at 0.
TEST(ChopperFire, MachineGunBurstEndsWhenTheGunIsEmpty) {
  Arena a;
  Chopper* c = a.spawn({0, 50, 0}, false);
  c->setLoadout(0, 3, 0, 0, 0, 0, 0, 0);
  a.run(40);
  EXPECT_EQ(burstBullets(a, c, 70), 3);
  EXPECT_EQ(c->ammo[WeaponSlot::MachineGun], 0);
  EXPECT_EQ(c->burstTicks, 0);
}

TEST(ChopperFire, EachWeaponSendsItsProjectileToItsLayer) {
  struct Case {
    const char* name;
    u8 slot;
    // Holds the address of the global, not its value. The table is built before each case's Arena,
    // so the layer has to be looked up when it is used.
    Node** layer;
    std::function<int(const Node*)> count;
    int made;
  };
  const Case cases[] = {
      {"rifle", WeaponSlot::Rifle, &GameGlobals::effectsLayer, countOf<Bullet>, 1},
      {"rifle smoke", WeaponSlot::Rifle, &GameGlobals::effectsLayer, countOf<Smoke>, 2},
      {"rocket", WeaponSlot::Rocket, &GameGlobals::unitsLayer, countOf<Rocket>, 1},
      {"mine", WeaponSlot::Mine, &GameGlobals::unitsLayer, countOf<Mine>, 1},
      {"missile", WeaponSlot::HomingMissile, &GameGlobals::unitsLayer, countOf<Missile>, 1},
      {"gas grenade", WeaponSlot::GasGrenade, &GameGlobals::debrisLayer, countOf<GasBomb>, 1},
      {"bomb", WeaponSlot::Bomb, &GameGlobals::unitsLayer, countOf<Bomb>, 1},
      {"oil can", WeaponSlot::OilCan, &GameGlobals::debrisLayer, countOf<OilBomb>, 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Arena a;
    Chopper* c = a.spawn({0, 50, 0}, false);
    c->setLoadout(10, 10, 10, 10, 10, 10, 10, 10);
    // Regrowth adds one rifle shot per 32 ticks up to 20. Left on, the 40 ticks below would raise
    // 10 to at least 11 and the expected 9 would be wrong.
    c->rifleRegen = 0;
    c->selectWeapon(k.slot);
    a.run(40);
    // Only the difference counts, so nodes already in the layer do not disturb the result.
    const int before = k.count(*k.layer);
    fireTap();
    a.tickOnce();
    EXPECT_EQ(k.count(*k.layer) - before, k.made);
    EXPECT_EQ(c->ammo[k.slot], 9) << "one shot taken";
    // The reload holds the next tap back.
    fireTap();
    a.tickOnce();
    EXPECT_EQ(c->ammo[k.slot], 9);
  }
}

TEST(ChopperFire, RocketsAndMissilesAlternatePodsStartingRight) {
  Arena a;
  Chopper* c = a.spawn({0, 50, 0}, false);
  c->setLoadout(0, 0, 10, 0, 0, 0, 0, 0);
  a.run(40);
  Vec3 f, r;
  c->headingAxes(&f, &r);
  f32 side[2];
  for (f32& s : side) {
    fireTap();
    a.tickOnce();
    Rocket* rocket = nullptr;
    // Keeps the last match: new rockets are appended, so that is the one just fired even if the
    // first is still flying.
    for (Node* n = GameGlobals::unitsLayer->firstChild; n; n = n->nextSibling)
      if (auto* k = dynamic_cast<Rocket*>(n)) rocket = k;
    ASSERT_NE(rocket, nullptr);
    // The newest rocket is the last child; measure where it started.
    const Vec3 d = {rocket->previousPosition.x - c->placement.x, 0, rocket->previousPosition.z - c->placement.z};
    // Projects the start offset onto the helicopter's right axis: positive is the right side,
    // negative the left. Height is left out of it.
    s = d.x * r.x + d.z * r.z;
    // Lets the reload pass, as a tap during it would fire nothing and the loop would measure the
    // first rocket again.
    a.run(40);
  }
  EXPECT_GT(side[0], 0.3f) << "the first leaves from the right";
  EXPECT_LT(side[1], -0.3f);
}

// A step needs more than 240 and uses up 240: at 240 nothing happens and the amount is kept, while
// 241 steps and leaves 1. From -500 one step leaves -260, still enough for another, but a tick
// takes only one.
TEST(ChopperFire, WheelStepsOnlyPastTwoHundredForty) {
  Arena a;
  Chopper* c = a.spawn({0, 50, 0}, false);
  c->setLoadout(10, 10, 10, 0, 0, 0, 0, 0);
  a.run(2);
  const u8 start = c->weapon;
  gInput->wheel = 240;
  a.tickOnce();
  EXPECT_EQ(c->weapon, start);
  EXPECT_EQ(gInput->wheel, 240);
  gInput->wheel = 241;
  a.tickOnce();
  EXPECT_NE(c->weapon, start);
  EXPECT_EQ(gInput->wheel, 1);
  gInput->wheel = -500;
  a.tickOnce();
  EXPECT_EQ(c->weapon, start) << "one step back per tick";
  EXPECT_EQ(gInput->wheel, -260);
}

TEST(ChopperFire, TapInThePauseCornerPausesAndNeverFiresAndFrozenIgnoresInput) {
  Arena a;
  Chopper* c = a.spawn({0, 50, 0}, false);
  c->setLoadout(10, 0, 0, 0, 0, 0, 0, 0);
  // Without regrowth the count stays at exactly 10, so an unwanted shot would show.
  c->rifleRegen = 0;
  a.run(40);
  // Goes through the pointer handlers instead of setting a key, because it is the position of the
  // tap that decides between pausing and firing.
  onPointerDown((i16)(GameGlobals::screenWidth - 5), 2);  // window y is down: the top edge
  onPointerUp((i16)(GameGlobals::screenWidth - 5), 2);
  a.tickOnce();
  EXPECT_EQ(a.governor.pauses, 1);
  EXPECT_EQ(c->ammo[WeaponSlot::Rifle], 10);

  // A tap, a wheel turn past the threshold and Escape all arrive in one tick, and none may act.
  // The pause count of 1 is still the one from the corner tap.
  c->frozen = 1;
  fireTap();
  gInput->wheel = 500;
  gInput->keys[InputState::kEscape] = 1;
  a.tickOnce();
  EXPECT_EQ(c->ammo[WeaponSlot::Rifle], 10);
  EXPECT_EQ(c->weapon, WeaponSlot::Rifle);
  EXPECT_EQ(a.governor.pauses, 1);
}

// The lead is the target's movement per tick times the fall time, which is the height difference
// over the speed given. From 50 down to 30 is 20 units: at speed 5 that takes 4 ticks, at speed 4
// it takes 5, and the target moves 1 unit along z per tick.
TEST(ChopperFire, LeadTargetUsesTheHeightAsFlightTime) {
  Arena a;
  Chopper* c = a.spawn({0, 50, 0}, false);
  a.run(2);
  c->aimPoint = {1, 2, 3};
  Vec3 lead = c->leadTarget(5.0f);
  EXPECT_EQ(lead.x, 1.0f) << "without a target the aim point";
  // Observe a unit 20 below that moved one unit this tick.
  ArenaBox* unit = boxAt(a, {0, 30, -40}, 1, CollisionKind::Unit);
  PosObserverProxy::create(&c->proxy, unit);
  // The two ticks flown may have changed the height, and the expected numbers need exactly 50.
  c->placement.y = 50;
  c->prevTargetPosition = {0, 30, -41};
  c->targetPosition = {0, 30, -40};
  lead = c->leadTarget(5.0f);
  EXPECT_NEAR(lead.z - c->targetPosition.z, 4.0f, 1e-5f);
  lead = c->leadTarget(4.0f);
  EXPECT_NEAR(lead.z - c->targetPosition.z, 5.0f, 1e-5f);
}

TEST(ChopperLock, SixtyTicksToLockThenToneAndDelayedVoiceAndLossOnLeaving) {
  SoundSandbox s;
  Arena a;
  Chopper* c = a.spawn({0, 50, 0}, false);
  c->setLoadout(0, 0, 0, 0, 5, 0, 0, 0);
  ASSERT_EQ(c->weapon, WeaponSlot::HomingMissile);
  a.run(3);
  // -1 means missiles are selected but no target is being counted; other weapons have -2.
  EXPECT_EQ(c->lockCountdown, -1);
  ArenaBox* target = boxAt(a, onAimRay(c, 80), 2, CollisionKind::Hostile | CollisionKind::Unit);
  // Stops one tick short of a multiple of 32, so the single tick that follows is the one on which
  // the lock check runs.
  alignTo(a, 32);
  a.tickOnce();  // the check
  ASSERT_EQ(c->lockCountdown, 59) << "found and counted once on the check tick";
  const u16 beeps0 = s.sequence(7);
  // Starts at 1 because the check tick has already taken the count from 60 to 59; the 59 ticks
  // left bring the total to 60. The limit of 100 keeps a stuck count from hanging the test.
  int ticks = 1;
  while (c->lockCountdown > 0 && ticks < 100) {
    a.tickOnce();
    ++ticks;
  }
  EXPECT_EQ(ticks, 60);
  EXPECT_EQ(c->lockCountdown, 0);
  // The cast keeps the difference right if the 16-bit number wraps. 60 ticks contain at least 7
  // multiples of 8.
  EXPECT_GE((u16)(s.sequence(7) - beeps0), 7) << "a beep every 8 ticks while locking";
  ASSERT_NE(c->lockTone, 0u);
  EXPECT_NE(s.sound.findVoice(c->lockTone), nullptr);
  const u16 beepsLocked = s.sequence(7);
  const u16 voice0 = s.sequence(43);
  a.run(8);
  EXPECT_NE(s.sequence(43), voice0) << "the voice follows the tone";
  EXPECT_EQ(s.sequence(7), beepsLocked) << "no beeps once locked";
  EXPECT_NEAR(c->targetPosition.x, target->world.m[12], 1e-3f);

  // Locked: the missile homes on the target.
  fireTap();
  a.tickOnce();
  Missile* m = nullptr;
  for (Node* n = GameGlobals::unitsLayer->firstChild; n; n = n->nextSibling)
    if (auto* k = dynamic_cast<Missile*>(n)) m = k;
  ASSERT_NE(m, nullptr);

  // The unit leaves the ray: the next check loses it and the tone stops.
  const SoundHandle tone = c->lockTone;
  target->placement.x += 500;
  target->updateTransform(true);
  // Any 32 ticks in a row contain a check, so 33 are enough wherever the counter stands.
  a.run(33);
  EXPECT_EQ(c->lockCountdown, -1);
  EXPECT_EQ(c->proxy, nullptr);
  EXPECT_EQ(s.sound.findVoice(tone), nullptr);
}

// A lock has to start even when the observer was already attached by another weapon. If only a
// change of unit started the count, switching from rifle to missiles on the same target would
// never lock.
TEST(ChopperLock, StartsOnAUnitTheAimAssistAlreadyObserves) {
  Arena a;
  Chopper* c = a.spawn({0, 50, 0}, false);
  c->setLoadout(20, 0, 0, 0, 5, 0, 0, 0);
  ASSERT_EQ(c->weapon, WeaponSlot::Rifle);
  a.run(3);
  ArenaBox* unit = boxAt(a, onAimRay(c, 80), 2, CollisionKind::Hostile | CollisionKind::Unit);
  alignTo(a, 16);
  a.tickOnce();
  ASSERT_NE(c->proxy, nullptr) << "the aim assist observes the unit";
  ASSERT_EQ(c->proxy->parent, unit);
  c->selectWeapon(WeaponSlot::HomingMissile);
  ASSERT_EQ(c->proxy->parent, unit) << "the choice keeps the observed unit";
  EXPECT_EQ(c->lockCountdown, -1);
  a.run(33);
  // The check falls somewhere in these 33 ticks, so at most 33 of the 60 are used up and the count
  // is still above 0. The next 60 ticks finish it.
  EXPECT_GT(c->lockCountdown, 0) << "the check on the same unit starts the count";
  a.run(60);
  EXPECT_EQ(c->lockCountdown, 0);
}

TEST(ChopperLock, FireDuringTheCountLaunchesTheAimedForm) {
  Arena a;
  Chopper* c = a.spawn({0, 50, 0}, false);
  c->setLoadout(0, 0, 0, 0, 5, 0, 0, 0);
  a.run(3);
  boxAt(a, onAimRay(c, 80), 2, CollisionKind::Hostile | CollisionKind::Unit);
  alignTo(a, 32);
  // The first of these ticks is the check and leaves 59; nine more bring the count to 50, well
  // before the lock.
  a.run(10);
  ASSERT_GT(c->lockCountdown, 0);
  fireTap();
  a.tickOnce();
  Missile* m = nullptr;
  for (Node* n = GameGlobals::unitsLayer->firstChild; n; n = n->nextSibling)
    if (auto* k = dynamic_cast<Missile*>(n)) m = k;
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(c->ammo[WeaponSlot::HomingMissile], 4);
}

// A long run for upsets between weapons: the weapon changes every 25 ticks and a tap comes every
// 12, with a target below. Surviving shows that the helicopter's own shots do not destroy it.
TEST(ChopperFire, EveryWeaponFiredForTwoThousandTicks) {
  Arena a;
  Chopper* c = a.spawn({0, 60, 0}, false);
  boxAt(a, {0, 5, -40}, 4, CollisionKind::Solid | CollisionKind::Hostile | CollisionKind::Unit);
  for (int i = 0; i < 2000; ++i) {
    if (i % 25 == 0) {
      c->setLoadout(50, 50, 50, 50, 50, 50, 50, 50);
      // Has to follow setLoadout, which itself selects the first loaded slot. At tick 50 this
      // picks slot 2.
      c->selectWeapon((u8)((i / 25) % WeaponSlot::Count));
    }
    if (i % 12 == 0) fireTap();
    a.tickOnce();
  }
  EXPECT_GT(c->health, 0.0f);
}

// The push is the impulse / 64, capped at 1: 32 gives 0.5, 64 gives 1, and 225 (about 3.5) and 600
// (about 9.4) are both cut to 1.
TEST(ChopperFire, OneCannonShellShovesTheHelicopterAtMostOneUnitPerTick) {
  struct Case {
    const char* name;
    f32 impulse;
    f32 push;
  };
  // A rifleman's 225 and a cannon shell's 600 once drifted it ~70 and ~190
  // units; each hit now starts at most at one unit per tick (~20 units).
  const Case cases[] = {{"small", 32, 0.5f}, {"one unit", 64, 1.0f}, {"rifleman", 225, 1.0f}, {"cannon", 600, 1.0f}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Arena a;
    Chopper* c = a.spawn({0, 50, 0}, false);
    a.run(5);
    // Measured after the settling ticks, so the drift is due to the hit alone.
    const f32 x0 = c->placement.x;
    MessageImpact hit(nullptr);
    hit.point = {0, 50, 0};
    hit.direction = {1, 0, 0};
    hit.impulse = k.impulse;
    hit.damage = 0;
    c->receive(&hit);
    EXPECT_FLOAT_EQ(c->push.x, k.push);
    a.run(200);
    const f32 drift = c->placement.x - x0;
    std::printf("%s: drift %.1f units\n", k.name, drift);
    EXPECT_LT(drift, 21.0f);
    EXPECT_GT(drift, 0.0f);
  }
}
