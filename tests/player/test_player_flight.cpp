// Scripted flights in the headless arena: input per tick, end states checked.
#include <gtest/gtest.h>

#include <cmath>

#include "city/city_world.h"
#include "engine/sound/sound.h"
#include "platform/platform_audio.h"
#include "tests/harness/arena.h"

namespace {

// Indices into the key table, the same virtual key numbers the platform layer delivers: 87 is W.
constexpr u32 kW = 87, kShift = 16;

// Mouse motion that holds the climb stick near +1 (down climbs) or -1.
void climb(Arena& a, f32 dir) { a.mouse(0, dir * 40.0f); }

}  // namespace

TEST(ChopperFlight, TakeOffOnceAboveTwoHundredthsAndLandedOnSentOnce) {
  Arena a;
  Chopper* c = a.spawn({0, 0.5f, 0}, true);
  const f32 y0 = c->placement.y;
  // A gentle, growing climb: the helicopter stays put until one tick rises
  // more than 0.02, then lifts off exactly once.
  int liftTick = -1;
  // The same small motion is given every tick and the climb builds up from it. Until the lift-off
  // the height must equal y0 exactly, so a landed helicopter may not creep upwards.
  for (int i = 0; i < 60 && liftTick < 0; ++i) {
    a.mouse(0, 1.0f);
    const f32 before = c->placement.y;
    a.tickOnce();
    if (!c->landed) {
      liftTick = i;
      EXPECT_GT(c->placement.y - before, 0.02f);
    } else {
      EXPECT_EQ(c->placement.y, y0) << "tick " << i;
    }
  }
  ASSERT_GE(liftTick, 1) << "a tiny climb must not lift off at once";
  EXPECT_EQ(a.mission->takeOffs, 1);
  // Up, then down hard and keep pressing: one landing, one message.
  a.run(40, [&](int) { climb(a, 1); });
  EXPECT_GT(c->placement.y, 5.0f);
  // Far more ticks than the descent needs. Pressing on against the ground must not count as
  // further landings.
  a.run(200, [&](int) { climb(a, -1); });
  EXPECT_EQ(c->landed, 1);
  EXPECT_EQ(a.ground->landedOn, 1);
  EXPECT_EQ(a.mission->takeOffs, 1);
  EXPECT_NEAR(c->placement.y, 0.5f, 0.2f);
  EXPECT_EQ(c->health, 1.0f) << "a level landing costs nothing";
}

TEST(ChopperFlight, HoldingWSettlesNearOnePointEightSevenFiveUnitsPerTickTowardMinusZ) {
  Arena a;
  Chopper* c = a.spawn({0, 50, 0}, false);
  a.key(kW, true);
  a.run(100);
  EXPECT_NEAR(c->velocity.z, -1.875f, 0.03f);
  EXPECT_NEAR(c->velocity.x, 0.0f, 1e-3f);
  EXPECT_GT(c->forwardRate, 48.0f) << "the light body is drawn at this speed";
  // Shift makes it stronger.
  a.key(kShift, true);
  a.run(100);
  EXPECT_NEAR(c->velocity.z, -2.81f, 0.05f);
}

TEST(ChopperFlight, MouseRightTurnsRight) {
  Arena a;
  Chopper* c = a.spawn({0, 50, 0}, false);
  a.run(20, [&](int) { a.mouse(30, 0); });
  // Turning right lowers the heading. At heading 0 forward is -z, so a right turn brings in some
  // +x.
  EXPECT_LT(c->heading, -5.0f);
  Vec3 f, r;
  c->headingAxes(&f, &r);
  EXPECT_GT(f.x, 0.05f) << "turned from -z toward +x";
  // The helicopter is still turning right when the mouse reverses. These 30 ticks let the turn
  // change direction, so the next 30 can be required to raise the heading.
  a.run(30, [&](int) { a.mouse(-30, 0); });
  c->headingAxes(&f, &r);
  const f32 h = c->heading;
  a.run(30, [&](int) { a.mouse(-30, 0); });
  EXPECT_GT(c->heading, h) << "mouse left turns back";
}

// Without input, the height drifts back to the band from 30 to 90 and stops within a unit of its
// edge. The ceiling at 120 is exact, which is why both of its limits are the same.
TEST(ChopperFlight, HeightBandAndCeiling) {
  struct Case {
    const char* name;
    f32 startY;
    f32 climbDir;
    f32 lo, hi;
  } cases[] = {
      {"above the band sinks to 90", 110, 0, 89.0f, 90.0f},
      {"below the band rises to 30", 12, 0, 30.0f, 31.0f},
      {"full climb stops at the ceiling", 60, 1, 120.0f, 120.0f},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Arena a;
    Chopper* c = a.spawn({0, k.startY, 0}, false);
    a.run(600, [&](int) {
      if (k.climbDir != 0) climb(a, k.climbDir);
    });
    EXPECT_GE(c->placement.y, k.lo);
    EXPECT_LE(c->placement.y, k.hi);
  }
}

// The flight model alone, one tick from a given state: no world, no input.
TEST(ChopperFlightStep, OneTickOfTheSticksOnTheGroundInTheAirAndDying) {
  struct Case {
    const char* name;
    f32 rates[4];   // turn, forward, strafe, climb before the tick
    f32 sticks[4];
    bool landed, dying;
    // In the air a rate keeps 0.8 of itself and adds the stick's share: a climb of 10 becomes 8 +
    // 12.8 = 20.8, or only 8 when dying. On the ground turn, forward and strafe drop to a fifth,
    // 10 to 2, whatever the stick does. Nose pitch in level flight is minus half the forward rate,
    // 34.56 giving -17.28.
    f32 turn, forward, strafe, climb, sway, pitch, rotorPitchTarget;
  } cases[] = {
      // The forward filter runs twice: 19.2, then 0.8 x 19.2 + 19.2.
      {"airborne from rest", {0, 0, 0, 0}, {1, 1, 0, 0}, false, false, 12.8f, 34.56f, 0, 0, 0, -17.28f,
       1.0f - 34.56f * 0.5f * 0.005f / 2.0f},
      {"landed rates fade, climb still follows", {10, 10, 10, 10}, {1, 1, 1, 1}, true, false, 2, 2, 2, 20.8f, 0, 0,
       0.5f},
      {"dying in the air spins and ignores the climb", {0, 0, 0, 10}, {0, 0, 0, 1}, false, true, 8, 0, 0, 8, 0.01f,
       4.0f, 1.0f - 8.0f * 0.005f / 2.0f},
      {"dying on the ground does not spin", {0, 0, 0, 10}, {0, 0, 0, 1}, true, true, 0, 0, 0, 8, 0, 0, 0.5f},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // Starts at height 50 and heading 0. That height lies inside the band, so no drift towards it
    // mixes with the climb.
    FlightState s = {k.rates[0], k.rates[1], k.rates[2], k.rates[3], 0, 0, {0, 50, 0, 0, 0, 0}, 0.5f, 1.0f};
    const FlightInput in = {{k.sticks[0], k.sticks[1], k.sticks[2], k.sticks[3]}, (u8)k.landed, k.dying, !k.dying};
    const FlightState out = flightStep(s, in);
    EXPECT_FLOAT_EQ(out.turnRate, k.turn);
    EXPECT_FLOAT_EQ(out.forwardRate, k.forward);
    EXPECT_FLOAT_EQ(out.strafeRate, k.strafe);
    EXPECT_FLOAT_EQ(out.climbRate, k.climb);
    EXPECT_FLOAT_EQ(out.sway, k.sway);
    EXPECT_FLOAT_EQ(out.placement.pitch, k.pitch);
    EXPECT_FLOAT_EQ(out.rotorPitchTarget, k.rotorPitchTarget);
    // With a turn rate of 12.8 the heading becomes about -0.533. Using the rate from before the
    // tick would give 0 here.
    EXPECT_FLOAT_EQ(out.heading, -k.turn / 24.0f) << "turned by the new rate";
    EXPECT_EQ(out.placement.yaw, out.heading);
    // A climb rate of 20.8 lifts it by 20.8 / 128 x 1.5 = 0.24375.
    EXPECT_FLOAT_EQ(out.placement.y, 50.0f + k.climb / 128.0f * 1.5f) << "inside the band only the climb moves it";
    // Forward is -z at heading 0.
    if (k.forward > 0) {
      EXPECT_LT(out.placement.z, 0.0f);
    }
  }
}

TEST(ChopperFlight, FuelBurnsEvery32TicksInTheAirOnly) {
  {
  // The block ends this arena before the next one is built, as both work on the same globals.
  Arena a(1.5f);
  Chopper* c = a.spawn({0, 50, 0}, false);
  // At skill 1.5 this is 3.5 / 3 / 360, about 0.00324. It is worked out in double and rounded
  // once, because the comparison below is exact.
  const f32 burn = (f32)((1.5 + 2.0) / 3.0 * (1.0 / 360.0));
  EXPECT_EQ(c->fuelBurn, burn);
  GameGlobals::tick = 1023;  // the next tick is a multiple of 32
  a.run(1);
  EXPECT_EQ(c->fuel, 1.0f - burn);
  // Runs from 1024 to 1055 without meeting a multiple of 32; the single tick after it is 1056,
  // which burns again.
  a.run(31);
  EXPECT_EQ(c->fuel, 1.0f - burn);
  a.run(1);
  // Subtracted twice, as the flight does it. Float rounding could make 1 - 2 x burn a different
  // number.
  EXPECT_EQ(c->fuel, 1.0f - burn - burn);
  }
  Arena b;
  Chopper* d = b.spawn({0, 0.5f, 0}, true);
  // 200 ticks contain at least six burn ticks, so a burn on the ground would show.
  b.run(200);
  EXPECT_EQ(d->fuel, 1.0f) << "no burn while landed";
}

TEST(ChopperFlight, RunningOutOfFuelFailsOnceAlsoWhenReachingExactlyZero) {
  struct Case {
    const char* name;
    f32 fuel, burn;
  } cases[] = {
      {"below zero", 0.3f, 0.25f},
      {"exactly zero", 0.5f, 0.25f},  // 0.5 - 0.25 - 0.25 is exact
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Arena a;
    Chopper* c = a.spawn({0, 60, 0}, false);
    c->fuel = k.fuel;
    c->fuelBurn = k.burn;
    // At least three burn ticks fall in here, one more than either case needs to run dry. The
    // second run shows that staying at zero does not report another failure.
    a.run(100);
    EXPECT_EQ(c->fuel, 0.0f);
    EXPECT_EQ(a.governor.fails, 1);
    a.run(100);
    EXPECT_EQ(a.governor.fails, 1) << "once only";
    EXPECT_LT(c->placement.y, 40.0f) << "sinks without fuel";
  }
}

TEST(ChopperFlight, BumpCostsFiveHundredthsAtSkillOneAndAHalf) {
  Arena a(1.5f);
  // A slab that is solid but cannot be landed on.
  ArenaBox* slab = a.addBox({-50, 20, -50}, {50, 35, 50}, CollisionKind::Solid | CollisionKind::Splinter);
  Chopper* c = a.spawn({0, 40, 0}, false);
  // Stops on the tick of the first contact, so the damage and health checked below come from one
  // bump and not from several.
  for (int i = 0; i < 200 && slab->impacts == 0; ++i) {
    climb(a, -1);
    a.tickOnce();
  }
  ASSERT_EQ(slab->impacts, 1);
  EXPECT_EQ(slab->lastImpactDamage, 0.8f);
  EXPECT_FLOAT_EQ(c->health, 1.0f - 0.05f);
  EXPECT_EQ(c->landed, 0);
  EXPECT_EQ(a.mission->takeOffs, 1);
  EXPECT_GT(c->hitShake, 0.0f);
}

TEST(ChopperFlight, RotorStrikeDamagesOncePerFreshContact) {
  Arena a;
  ArenaBox* wall = a.addBox({-50, 0, -40}, {50, 200, -30}, CollisionKind::Solid | CollisionKind::Glass);
  Chopper* c = a.spawn({0, 50, 0}, false);
  a.key(kW, true);
  // Tracks the highest cooldown after the tick of the first strike. Continued contact renews it,
  // so it ends at 10 or more, yet it must not pile up past 11.
  u32 maxCooldown = 0;
  int firstStrike = -1;
  for (int i = 0; i < 120; ++i) {
    a.tickOnce();
    if (wall->impacts && firstStrike < 0) firstStrike = i;
    if (firstStrike >= 0 && i > firstStrike) maxCooldown = std::max(maxCooldown, c->strikeCooldown);
  }
  ASSERT_GE(firstStrike, 0);
  EXPECT_EQ(wall->impacts, 1) << "grinding keeps the cooldown up";
  EXPECT_EQ(wall->lastImpactDamage, 2.0f);
  EXPECT_FLOAT_EQ(c->health, 1.0f - 0.07f);
  EXPECT_GE(c->strikeCooldown, 10u);
  EXPECT_LE(maxCooldown, 11u);
  EXPECT_GT(Arena::count(GameGlobals::debrisLayer), 0) << "shards and debris";
  // Back off long enough and the next touch strikes again.
  a.key(kW, false);
  // 83 is S, which flies backwards. The 40 ticks clear of the wall let the cooldown run out, and
  // only a touch at 0 counts as a new strike.
  a.key(83, true);
  a.run(40);
  a.key(83, false);
  EXPECT_EQ(c->strikeCooldown, 0u);
  a.key(kW, true);
  a.run(60);
  EXPECT_EQ(wall->impacts, 2);
}

TEST(ChopperFlight, LowFuelStallsThenSputtersAndSinks) {
  {
  Arena a;
  Chopper* c = a.spawn({0, 60, 0}, false);
  c->fuel = 0.05f;
  // No burn, so the fuel stays at the low level that causes the stall and never reaches zero,
  // which would be a failure instead.
  c->fuelBurn = 0;
  a.run(1);
  // The countdown's length varies, so only its range is checked after one tick.
  ASSERT_GE(c->stallCountdown, 29);
  ASSERT_LE(c->stallCountdown, 150);
  // Into the sputter, then hold the climb through it: it gives no lift.
  while (c->stallCountdown > 15) a.run(1);
  // The last 15 ticks of the countdown are the sputter. Height is taken at its start, and full
  // climb input must still end at least 8 units lower.
  const f32 y = c->placement.y;
  a.run(15, [&](int) { climb(a, 1); });
  EXPECT_EQ(c->stallCountdown, 0);
  EXPECT_LE(c->placement.y, y - 8.0f) << "sinking while it sputters";
  EXPECT_GT(c->turnRate, 8.0f) << "the helicopter spins";
  }

  // A fuel power-up cuts a pending stall to a short sputter.
  Arena b;
  Chopper* d = b.spawn({0, 60, 0}, false);
  d->fuel = 0.05f;
  d->fuelBurn = 0;
  b.run(1);
  // The power-up cuts the countdown to 10 at most, so it has to be longer than that beforehand for
  // the cut to prove anything.
  ASSERT_GT(d->stallCountdown, 10);
  Placement at = {0, 60, -4, 0, 0, 0};
  PowerUp* fuel = poolNew<PowerUp>(&at, PowerUpKind::Fuel, 0u, 0u);
  Node::addChild(GameGlobals::unitsLayer, fuel, false, -1, true);
  // The power-up was placed by hand, so its transform is brought up to date before the next tick
  // tests for contact.
  fuel->updateTransform(true);
  b.key(kW, true);
  b.run(1);
  EXPECT_EQ(d->fuel, 1.0f);
  EXPECT_LE(d->stallCountdown, 10);
}

// Fuel and repairs are taken only when the tank or the hull has room for them; otherwise the
// power-up stays in place for later. The row at 0.9 pins the fuel limit, which still counts as
// wanted.
TEST(ChopperFlight, PowerUpsAreTakenOnlyWhenWanted) {
  struct Case {
    const char* name;
    u8 kind;
    f32 fuel, health;
    bool taken;
  } cases[] = {
      {"fuel at 0.95 passes", PowerUpKind::Fuel, 0.95f, 1.0f, false},
      {"fuel at the float nearest 0.9 is taken", PowerUpKind::Fuel, 0.9f, 1.0f, true},
      {"fuel at 0.5 is taken", PowerUpKind::Fuel, 0.5f, 1.0f, true},
      {"repair at full health passes", PowerUpKind::Repair, 1.0f, 1.0f, false},
      {"repair at 0.7 is taken", PowerUpKind::Repair, 1.0f, 0.7f, true},
      {"rockets are taken", PowerUpKind::Rockets, 1.0f, 1.0f, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Arena a;
    Chopper* c = a.spawn({0, 60, 0}, false);
    c->fuel = k.fuel;
    c->health = k.health;
    // Keeps the fuel exactly at the case's value until the power-up is reached.
    c->fuelBurn = 0;
    Placement at = {0, 60, -10, 0, 0, 0};
    PowerUp* up = poolNew<PowerUp>(&at, k.kind, 0u, 0u);
    // Asks for the mission to be told of the pickup, which the collected count below relies on.
    up->notifyMission = 1;
    Node::addChild(GameGlobals::unitsLayer, up, false, -1, true);
    up->updateTransform(true);
    a.key(kW, true);
    a.run(20);
    // The power-up is the only node in the layer, so an empty layer means it was taken.
    EXPECT_EQ(Arena::count(GameGlobals::unitsLayer) == 0, k.taken);
    EXPECT_EQ(a.mission->collected, k.taken ? 1 : 0);
    if (k.taken) {
      EXPECT_EQ(a.mission->lastCollected, k.kind);
    }
    if (k.taken && k.kind == PowerUpKind::Fuel) {
      EXPECT_EQ(c->fuel, 1.0f);
    }
    if (k.taken && k.kind == PowerUpKind::Repair) {
      EXPECT_FLOAT_EQ(c->health, 1.0f);
    }
    if (k.taken && k.kind == PowerUpKind::Rockets) {
      EXPECT_EQ(c->ammo[WeaponSlot::Rocket], 50);
      EXPECT_EQ(c->weapon, WeaponSlot::Rocket) << "a first pickup selects the weapon";
    }
    if (!k.taken) {
      EXPECT_FLOAT_EQ(c->fuel, k.fuel);
    }
  }
}

TEST(ChopperFlight, WithoutFuelTheFirstTouchCrashesButAPowerUpDoesNot) {
  Arena a;
  Chopper* c = a.spawn({0, 12, 0}, false);
  c->fuel = 0;
  Placement at = {0, 8, 0, 0, 0, 0};
  // Rockets, not fuel: a refill would end the condition under test, and the later touch would no
  // longer crash.
  PowerUp* up = poolNew<PowerUp>(&at, PowerUpKind::Rockets, 0u, 0u);
  Node::addChild(GameGlobals::unitsLayer, up, false, -1, true);
  up->updateTransform(true);
  a.run(3);
  EXPECT_EQ(Arena::count(GameGlobals::unitsLayer), 0) << "taken on the way down";
  // The crash clears the Draw flag, so the flag serves here and in the loop below as the sign that
  // none has happened yet.
  EXPECT_TRUE(c->passFlags & PassFlag::Draw) << "touching the power-up is no crash";
  for (int i = 0; i < 100 && (c->passFlags & PassFlag::Draw); ++i) a.run(1);
  EXPECT_FALSE(c->passFlags & PassFlag::Draw);
  EXPECT_FALSE(c->passFlags & PassFlag::Translucent);
  EXPECT_GE(Arena::count(GameGlobals::debrisLayer), 25);
  EXPECT_GE(Arena::count(GameGlobals::effectsLayer), 14) << "dome, fireballs and flashes";
  EXPECT_TRUE(c->isLinked()) << "it keeps acting until the mission ends";
  const int before = Arena::count(GameGlobals::debrisLayer);
  // A second call must do nothing. Otherwise every later contact of the wreck would throw out new
  // debris.
  c->crash();
  EXPECT_EQ(Arena::count(GameGlobals::debrisLayer), before) << "crashes once";
}

// Both coordinates start beyond the limit of 3880, on opposite sides, and one tick must bring them
// exactly onto it.
TEST(ChopperFlight, HeldInsideTheMapEdge) {
  Arena a;
  Chopper* c = a.spawn({3900, 50, -3950}, false);
  a.run(1);
  EXPECT_EQ(c->placement.x, 3880.0f);
  EXPECT_EQ(c->placement.z, -3880.0f);
}

// The window moves only when the eye enters another 10-unit cell, so streaming work is done once
// per border and not every tick.
TEST(ChopperFlight, StreamWindowFollowsTheEyeOneChangePerCellBorder) {
  Arena a;
  Chopper* c = a.spawn({0, 50, 0}, false);
  a.run(30);  // let the camera settle behind the helicopter
  a.key(kW, true);
  int changes = 0;
  CellRect last = c->streamWindow.rect;
  for (int i = 0; i < 200; ++i) {
    // The cast cuts towards zero: an eye at -127 is in cell -12, and last.z is then -27.
    const i32 cellBefore = (i32)(gRenderer->eyePosition.z / 10.0f);
    a.tickOnce();
    const i32 cellAfter = (i32)(gRenderer->eyePosition.z / 10.0f);
    const bool changed = !(c->streamWindow.rect == last);
    EXPECT_EQ(changed, cellBefore != cellAfter) << "tick " << i;
    if (changed) ++changes;
    last = c->streamWindow.rect;
    EXPECT_EQ(last.z, cellAfter - 15);
    EXPECT_EQ(last.w, 30);
  }
  // At up to 1.875 units per tick, 200 ticks cover less than 375 units, or about 37 borders.
  // Asking for more than 20 allows for the run-up and still rules out a window that stands still.
  EXPECT_GT(changes, 20);
}

// A hit takes damage / 128 from the health, here 12.8 / 128 = 0.1, and pushes by impulse / 64,
// here 1.
TEST(ChopperFlight, ImpactsAndBlastsDamageAndPush) {
  Arena a;
  Chopper* c = a.spawn({0, 50, 0}, false);
  MessageImpact hit(nullptr);
  hit.point = {0, 50, 0};
  hit.direction = {1, 0, 0};
  hit.impulse = 64;
  hit.damage = 12.8f;
  c->receive(&hit);
  EXPECT_FLOAT_EQ(c->health, 0.9f);
  EXPECT_FLOAT_EQ(c->push.x, 1.0f);
  // A blast half a unit away measures from 1.0; during the cooldown it
  // does nothing but extend the cooldown.
  const Vec3 centre = {0.5f, 50, 0};
  MessageBlast blast(&centre, 10, 100, 8);
  c->receive(&blast);
  EXPECT_FLOAT_EQ(c->health, 0.9f - 0.9f);
  // Each blast adds 3 to the cooldown: the first starts it at 3, the second finds it running, does
  // no damage and raises it to 6.
  EXPECT_EQ(c->strikeCooldown, 3u);
  const f32 h = c->health;
  c->receive(&blast);
  EXPECT_EQ(c->health, h);
  EXPECT_EQ(c->strikeCooldown, 6u);
  MessageHostile other(&centre, 10, 1, 0, 0);
  c->receive(&other);  // dropped by the filter
}

TEST(ChopperFlight, HealthUsedUpFailsOnce) {
  Arena a;
  Chopper* c = a.spawn({0, 50, 0}, false);
  c->health = 0.01f;
  // Damage equal to the remaining health is enough to fail; it need not go below zero. The later
  // hit finds the health already at 0 and reports nothing.
  c->damage(0.01f);
  EXPECT_EQ(c->health, 0.0f);
  EXPECT_EQ(a.governor.fails, 1);
  c->damage(0.5f);
  EXPECT_EQ(a.governor.fails, 1);
  GameGlobals::cheatMode = 1;
  c->health = 1.0f;
  c->damage(0.5f);
  EXPECT_EQ(c->health, 1.0f) << "cheat mode";
}

TEST(ChopperWeapons, LoadoutsSelectTheFirstLoadedSlot) {
  struct Case {
    const char* name;
    // In slot order, the same order as setLoadout's arguments, so the index of the first count
    // above zero is the slot selected.
    u16 counts[8];
    u8 weapon;
    i32 lock;
  } cases[] = {
      {"rifle", {100, 0, 0, 0, 0, 0, 0, 0}, WeaponSlot::Rifle, -2},
      {"only oil cans", {0, 0, 0, 0, 0, 0, 0, 10}, WeaponSlot::OilCan, -2},
      {"missiles first", {0, 0, 0, 0, 15, 4, 0, 0}, WeaponSlot::HomingMissile, -1},
      {"ten mines", {0, 0, 0, 10, 0, 0, 0, 0}, WeaponSlot::Mine, -2},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Arena a;
    Chopper* c = a.spawn({0, 50, 0}, false);
    const u16* n = k.counts;
    c->setLoadout(n[0], n[1], n[2], n[3], n[4], n[5], n[6], n[7]);
    EXPECT_EQ(c->weapon, k.weapon);
    EXPECT_EQ(c->lockCountdown, k.lock);
    // The counts are stored as given, even ten mines where a pickup allows only eight.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(c->ammo[i], n[i]);
  }
  Arena a;
  Chopper* c = a.spawn({0, 50, 0}, false);
  // Ten mines are over the maximum of 8, and the pickup is still accepted once, trimming the count
  // to 8. At exactly 8 it is refused.
  c->setLoadout(0, 0, 0, 10, 0, 0, 0, 0);
  EXPECT_TRUE(isPowerUpWanted(PowerUpKind::Mines));
  EXPECT_TRUE(c->addAmmo(WeaponSlot::Mine));
  EXPECT_EQ(c->ammo[WeaponSlot::Mine], 8) << "cut back to the maximum";
  EXPECT_FALSE(isPowerUpWanted(PowerUpKind::Mines));
  EXPECT_FALSE(c->addAmmo(WeaponSlot::Mine));

  GameGlobals::cheatMode = 1;
  c->setLoadout(0, 0, 0, 0, 0, 0, 0, 3);
  // Cheat mode fills every slot, but the choice follows the counts passed in. Choosing after the
  // fill would give the rifle.
  EXPECT_EQ(c->weapon, WeaponSlot::OilCan);
  const u16 full[8] = {500, 999, 200, 8, 50, 4, 10, 3};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(c->ammo[i], full[i]);
}

TEST(ChopperWeapons, CycleWeaponWrapsAndSkipsEmptySlots) {
  Arena a;
  Chopper* c = a.spawn({0, 50, 0}, false);
  c->setLoadout(100, 0, 0, 0, 0, 0, 0, 0);
  c->cycleWeapon(1);
  EXPECT_EQ(c->weapon, WeaponSlot::Rifle) << "nothing else to change to";
  // Slots 0, 2, 4 and 7 are loaded. Going back from 0 wraps to 7, and the next step back passes
  // the empty 6 and 5 to reach 4.
  c->setLoadout(100, 0, 50, 0, 15, 0, 0, 30);
  c->cycleWeapon(-1);
  EXPECT_EQ(c->weapon, WeaponSlot::OilCan) << "one back from the rifle wraps to the oil can";
  c->cycleWeapon(-1);
  EXPECT_EQ(c->weapon, WeaponSlot::HomingMissile);
  EXPECT_EQ(c->lockCountdown, -1);
  c->cycleWeapon(1);
  EXPECT_EQ(c->weapon, WeaponSlot::OilCan);
  // Leaving the missiles resets the lock to "not in use".
  EXPECT_EQ(c->lockCountdown, -2);
  // The right button is a tap of the left half: the next weapon.
  gInput->keys[InputState::kRightButton] = 1;
  a.run(1);
  EXPECT_EQ(c->weapon, WeaponSlot::Rifle);
  // The last shot empties the weapon; the next try only clicks.
  c->setLoadout(1, 0, 0, 0, 0, 0, 0, 0);
  ASSERT_TRUE(c->canFire());
  // The result tells whether shots are left, so it is false for the last one although that shot
  // was fired.
  EXPECT_FALSE(c->consumeShot());
  EXPECT_EQ(c->ammo[WeaponSlot::Rifle], 0);
  // Moves past the reload, so the refusal is due to the empty weapon.
  GameGlobals::tick += 10;
  EXPECT_FALSE(c->canFire());
  // The rifle grows back one shot per 32 ticks, up to 20, while allowed.
  a.run(32 * 25);
  EXPECT_EQ(c->ammo[WeaponSlot::Rifle], 20);
  c->rifleRegen = 0;
  c->ammo[WeaponSlot::Rifle] = 3;
  // At least three regrowth ticks pass here, and none may add a shot.
  a.run(100);
  EXPECT_EQ(c->ammo[WeaponSlot::Rifle], 3);
}

// Streaming cell by cell along a path must leave the same nodes as one jump to its end. A
// difference means that something was left behind or not loaded on the way.
TEST(ChopperStreaming, FlyingAcrossTheCityKeepsTheSameTreeAsStreamingStraightThere) {
  Arena a;
  CityWorld flown;
  flown.create();
  Chopper* c = a.spawn({0, 50, 0}, false);
  a.key(kW, true);
  // A small turn every third tick bends the path, so cells are crossed along both axes.
  a.run(240, [&](int i) {
    if (i % 3 == 0) a.mouse(12, 0);
  });
  const StreamWindow end = c->streamWindow;
  const Vec3 eye = gRenderer->eyePosition;
  EXPECT_TRUE(end.rect == StreamWindow::around(gRenderer->eyePosition.x, gRenderer->eyePosition.z).rect);
  std::string got;
  dumpCityTree(got, flown.root, ".", true);
  // The helicopter goes before the city it flew in, and both pointers to it are cleared so that
  // nothing reaches the released object later.
  c->release();
  a.chopper = nullptr;
  GameGlobals::player = nullptr;
  flown.destroy();

  CityWorld direct;
  direct.create();
  direct.streamTo(eye.x, eye.z);
  // Trees can be compared only for the same window, so a mismatch ends the test here.
  ASSERT_TRUE(direct.window.rect == end.rect);
  std::string want;
  dumpCityTree(want, direct.root, ".", true);
  direct.destroy();
  // Two empty dumps would also be equal; this makes sure there was a city to compare.
  EXPECT_GT(want.size(), 1000u);
  // EXPECT_TRUE keeps a failure short, where EXPECT_EQ would print both dumps.
  EXPECT_TRUE(got == want) << "the flown city differs from one streamed straight to the same window";
}

// The weapon clicks the player hears: a dull one when there is nothing to
// change to, a high one when the weapon is empty.
TEST(ChopperWeapons, ClicksTellWhyNothingHappened) {
  Sound sound(platformAudio());
  sound.init();
  ASSERT_GT(sound.slots[6].voiceCount, 0);
  Sound* saved = gSound;
  gSound = &sound;
  auto lastClick = [&]() -> const SoundVoice* {
    // A handle has the slot in its upper 16 bits and the sequence in the lower ones, so this finds
    // the most recent play of slot 6. With sequence 5 it is 6 x 65536 + 5 = 393221.
    return sound.findVoice(((SoundHandle)6 << 16) | sound.slots[6].sequence);
  };
  {
    // The inner block destroys the arena while gSound still points to this engine; the old one is
    // put back only afterwards.
    Arena a;
    Chopper* c = a.spawn({0, 50, 0}, false);
    const u16 before = sound.slots[6].sequence;
    c->cycleWeapon(1);
    ASSERT_NE(sound.slots[6].sequence, before);
    ASSERT_NE(lastClick(), nullptr);
    EXPECT_FLOAT_EQ(lastClick()->pitch, 0.3f);
    c->setLoadout(0, 0, 5, 0, 0, 0, 0, 0);
    // Emptied by hand after the loadout has selected it, because an empty slot would not have been
    // selected.
    c->ammo[WeaponSlot::Rocket] = 0;
    GameGlobals::tick += 20;
    EXPECT_FALSE(c->canFire());
    EXPECT_FLOAT_EQ(lastClick()->pitch, 1.5f);
    c->ammo[WeaponSlot::Rifle] = 10;
    c->cycleWeapon(1);
    EXPECT_EQ(c->weapon, WeaponSlot::Rifle);
    EXPECT_FLOAT_EQ(lastClick()->pitch, 1.0f) << "a real change clicks at the normal pitch";
    // High up the wind plays; it stops below again.
    c->placement.y = 100;
    // Set along with the placement, so the jump in height does not read as movement within one
    // tick.
    c->previous.y = 100;
    a.run(2);
    EXPECT_NE(c->windSound, 0u);
    // Someone else takes the wind's voices: the kept handle goes stale and
    // the volume update finds no voice, which must do nothing.
    for (int i = 0; i < sound.slots[38].voiceCount + 1; ++i) sound.play(38, 0.1f, 1.0f);
    // Confirms that the handle is stale before the next ticks use it; otherwise the case would go
    // untested.
    EXPECT_EQ(sound.findVoice(c->windSound), nullptr);
    a.run(2);
    c->placement.y = c->previous.y = 40;
    a.run(2);
    // Going low clears the handle even though its voice was already gone.
    EXPECT_EQ(c->windSound, 0u);
  }
  gSound = saved;
}
