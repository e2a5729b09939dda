#include "missions/chapter6.h"

#include "effects/power_up.h"
#include "engine/globals.h"
#include "engine/marker.h"
#include "missions/chapter_steps.h"
#include "missions/modifiers.h"
#include "missions/place_at_anchor.h"
#include "rules/governor.h"

const char* const kWalkInTheParkLand = "Enough, Mr. Cooper!\nLand your helicopter,\nor I will shoot Emily!.";

namespace {

using K = PowerUpKind;
constexpr u32 kTarget = MarkerKind::Target;
constexpr u32 kHostile = MarkerKind::Hostile;

template <int N>
void runScript(MissionSeed* seed, i16 startAnchor, const u16 (&l)[8], const ScriptRow (&rows)[N],
               f32 height = 100.0f) {
  MissionScript m{startAnchor, height, {l[0], l[1], l[2], l[3], l[4], l[5], l[6], l[7]}, rows, N};
  runMissionScript(m, seed);
}

template <int N>
void runScript(u32 index, i16 startAnchor, const u16 (&l)[8], const ScriptRow (&rows)[N]) {
  MissionSeed seed(index);
  runScript(&seed, startAnchor, l, rows);
}

// The eight power-ups the last chapter scatters round one point, with the
// last kind given (rockets, or machine-gun ammunition in mission 36).
#define QD_EIGHT_POWER_UPS(P, LAST)                                                                              \
  powerUpRow(K::Fuel, P, P), powerUpRow(K::Fuel, P, P), powerUpRow(K::Rockets, P, P),                            \
      powerUpRow(K::Repair, P, P), powerUpRow(K::Repair, P, P), powerUpRow(K::Missiles, P, P),                   \
      powerUpRow(K::MachineGunAmmo, P, P), powerUpRow(LAST, P, P)

// The nine of the duels.
#define QD_NINE_POWER_UPS(P)                                                                                     \
  powerUpRow(K::Fuel, P, P), powerUpRow(K::Fuel, P, P), powerUpRow(K::Rockets, P, P),                            \
      powerUpRow(K::Repair, P, P), powerUpRow(K::Repair, P, P), powerUpRow(K::Missiles, P, P),                   \
      powerUpRow(K::Missiles, P, P), powerUpRow(K::MachineGunAmmo, P, P), powerUpRow(K::Rockets, P, P)

} // namespace

// ---- 31 ----

Mission_fall_of_the_irish_regime::Mission_fall_of_the_irish_regime() {
  const ScriptPoint p = atPosition(5);
  const ScriptRow rows[] = {
      launchCarRow(5, kTarget, 2, 1, -1, -1, 16, bySkillPlus1(0.2f), constant(16.0f)),
      QD_EIGHT_POWER_UPS(p, K::Rockets),
  };
  runScript(31, -1, {100, 500, 50, 3, 5, 0, 0, 1}, rows);
}

void Mission_fall_of_the_irish_regime::onTaggedDestroyed(i32 tag) { winOnFirstTarget(this, tag); }

// ---- 32 ----

Mission_frail_wings_of_icarus::Mission_frail_wings_of_icarus() {
  const ScriptPoint p = atPosition(27);
  const ScriptRow rows[] = {
      QD_NINE_POWER_UPS(p),
      aircraftRow(AircraftKind::F35, p, 100.0f, kTarget, 1, 1.5f, MaxRule::Ratio029),
  };
  runScript(32, 23, {200, 400, 30, 0, 20, 0, 0, 0}, rows);
}

void Mission_frail_wings_of_icarus::onTaggedDestroyed(i32 tag) { winOnFirstTarget(this, tag); }

// ---- 33 ----

Mission_the_final_curtain::Mission_the_final_curtain() {
  const ScriptPoint p = atPosition(5);
  const ScriptRow rows[] = {
      QD_NINE_POWER_UPS(p),
      aircraftRow(AircraftKind::Cayuse, p, 100.0f, kTarget, 1, 4.0f, MaxRule::Full, 2.5f, 1),
  };
  runScript(33, -1, {20, 350, 5, 0, 5, 0, 0, 0}, rows);
}

void Mission_the_final_curtain::onTaggedDestroyed(i32 tag) { winOnFirstTarget(this, tag); }

// ---- 34 ----

Mission_the_fall_from_power::Mission_the_fall_from_power() {
  targetsLeft = 0;
  phase = 0;
  MissionSeed s(34);
  seed = s.s;
  const ScriptPoint p = atPosition(5);
  const Scaled crawl = bySkillPlus1(0.075f), armour = bySkillPlus1(0.5f);
  const ScriptRow rows[] = {
      QD_EIGHT_POWER_UPS(p, K::Rockets),
      launchCarRow(5, kTarget, 4, 1, -1, -1, -2, crawl, armour),
      launchCarRow(3, kTarget, 4, 1, -1, -1, -2, crawl, armour),
      aircraftRow(AircraftKind::F35, atGround(5), 50.0f, kTarget, 1),
      aircraftRow(AircraftKind::Apache, atGround(3), 50.0f, kTarget, 1),
  };
  runScript(&s, -1, {100, 500, 50, 10, 25, 0, 5, 10}, rows);
  seed = s.s;
  targetsLeft = 4;
}

void Mission_the_fall_from_power::addTargets(i32 count) { countTargets(&targetsLeft, count); }

void Mission_the_fall_from_power::onTaggedDestroyed(i32 tag) {
  if (freeRandomAircraft(this, tag)) return;
  playTargetVoice();
  if (--targetsLeft != 0) return;
  if (phase == 1) {
    if (GameGlobals::governor) GameGlobals::governor->complete(1);
    return;
  }
  // The first wave is down: three armed cars come from the same streets.
  MissionSeed s(0);
  s.s = seed;
  const Vec3 noStart{0.0f, 0.0f, 0.0f};
  for (int anchor : {5, 3, 4})
    runScriptRow(launchCarRow(anchor, kTarget, 1, 1, 7, -1, 16, bySkillPlus1(0.2f), bySkillPlus1(1.5f)), &s,
                 noStart);
  seed = s.s;
  phase = 1;
  targetsLeft = 3;
}

// ---- 35 ----

Mission_dismantling_the_cartel::Mission_dismantling_the_cartel() {
  targetsLeft = 0;
  const ScriptPoint p = atPosition(9);
  const Scaled bike = bySkillPlus1(0.25f), car = bySkillPlus1(0.2f);
  const ScriptRow rows[] = {
      QD_EIGHT_POWER_UPS(p, K::Rockets),
      launchCarRow(9, kTarget, 5, 1, -1, -1, 0, bike, constant(1.8f)),
      launchCarRow(10, kTarget, 5, 1, -1, -1, 0, bike, constant(1.8f)),
      launchCarRow(4, kTarget, 5, 1, -1, -1, 0, bike, constant(1.8f)),
      launchCarRow(3, kTarget, 5, 1, -1, -1, 0, bike, constant(1.8f)),
      launchCarRow(9, kTarget, 5, 1, -1, -1, 0, bike, constant(1.8f)),
      launchCarRow(10, kTarget, 5, 1, -1, -1, 0, bike, constant(1.8f)),
      launchCarRow(4, kTarget, 5, 1, -1, -1, 0, bike, constant(1.8f)),
      launchCarRow(3, kTarget, 5, 1, -1, -1, 0, bike, constant(1.8f)),
      launchCarRow(9, kTarget, 0, 1, 0, -1, 0, car, constant(3.0f), LookRule::PlusOneOf4),
      launchCarRow(10, kTarget, 0, 1, 0, -1, 0, car, constant(3.0f), LookRule::PlusOneOf4),
      launchCarRow(11, kTarget, 1, 1, 0, -1, 8, car, constant(3.0f), LookRule::PlusOneOf4),
      launchCarRow(11, kTarget, 1, 1, 0, -1, 16, car, constant(3.0f), LookRule::PlusOneOf4),
  };
  runScript(35, -1, {100, 500, 50, 3, 5, 0, 0, 1}, rows);
  targetsLeft = 12;
}

void Mission_dismantling_the_cartel::addTargets(i32 count) { countTargets(&targetsLeft, count); }
void Mission_dismantling_the_cartel::onTaggedDestroyed(i32 tag) { winOnCountDown(this, &targetsLeft, tag); }

// ---- 36 ----

Mission_sweet_dreams::Mission_sweet_dreams() {
  targetsLeft = 0;
  const ScriptPoint p = atPosition(11);
  const ScriptRow rows[] = {
      QD_EIGHT_POWER_UPS(p, K::MachineGunAmmo),
      launchCarRow(11, kTarget, 0, 1, 2, -1, -2, bySkillPlus1(0.2f), constant(3.0f)),
      launchCarRow(11, kTarget, 0, 1, 2, -1, -2, bySkillPlus1(0.2f), constant(3.0f)),
      launchCarRow(11, kTarget, 0, 1, 2, -1, -2, bySkillPlus1(0.2f), constant(3.0f)),
  };
  runScript(36, -1, {100, 500, 50, 3, 5, 0, 0, 1}, rows);
  targetsLeft = 3;
}

void Mission_sweet_dreams::addTargets(i32 count) { countTargets(&targetsLeft, count); }
void Mission_sweet_dreams::onTaggedDestroyed(i32 tag) { winOnCountDown(this, &targetsLeft, tag); }

// ---- 37 ----

Mission_a_walk_in_the_park::Mission_a_walk_in_the_park() {
  targetsLeft = 0;
  const ScriptPoint p = atPosition(117);
  const Scaled crowdSpeed = bySkill(2.0f), health = bySkillPlus1(0.5f), pairSpeed = constant(0.5f);
  const LookRule low = LookRule::LowBits;
  const ScriptRow rows[] = {
      powerUpRow(K::Fuel, p, p),
      powerUpRow(K::Fuel, p, p),
      powerUpRow(K::MachineGunAmmo, p, p),
      powerUpRow(K::Repair, p, p),
      powerUpRow(K::Repair, p, p),
      powerUpRow(K::Repair, p, p),
      powerUpRow(K::Repair, p, p),
      powerUpRow(K::Rockets, p, p),
      powerUpRow(K::Missiles, p, p),
      powerUpRow(K::Missiles, p, p),
      launchMobRow(117, kTarget, 10, 0, 1, 1, 20.0f, -1.0f, crowdSpeed, health, low),
      launchMobRow(119, kTarget, 10, 0, 1, 1, 20.0f, -1.0f, crowdSpeed, health, low),
      launchCarRow(120, kHostile, 1, 0, -1, -1, 16, bySkillPlus1(0.2f), constant(8.0f)),
      launchCarRow(120, kHostile, 1, 0, -1, -1, 16, bySkillPlus1(0.2f), constant(8.0f)),
      launchMobRow(121, kTarget, 2, 0, 1, 1, 2.0f, -1.0f, pairSpeed, health, low),
      launchMobRow(122, kTarget, 2, 0, 1, 1, 2.0f, -1.0f, pairSpeed, health, low),
      launchMobRow(123, kTarget, 2, 0, 1, 1, 2.0f, -1.0f, pairSpeed, health, low),
      launchMobRow(124, kTarget, 2, 0, 1, 1, 2.0f, -1.0f, pairSpeed, health, low),
      launchMobRow(125, kTarget, 2, 0, 1, 1, 2.0f, -1.0f, pairSpeed, health, low),
      launchMobRow(126, kTarget, 2, 0, 1, 1, 2.0f, -1.0f, pairSpeed, health, low),
      launchMobRow(127, kTarget, 2, 0, 1, 1, 2.0f, -1.0f, pairSpeed, health, low),
      launchMobRow(128, kTarget, 2, 0, 1, 1, 2.0f, -1.0f, pairSpeed, health, low),
  };
  MissionSeed seed(37);
  runScript(&seed, 84, {100, 500, 10, 0, 0, 0, 0, 0}, rows, 73.0486f);
  targetsLeft = 36;
}

void Mission_a_walk_in_the_park::addTargets(i32 count) { countTargets(&targetsLeft, count); }

void Mission_a_walk_in_the_park::onTaggedDestroyed(i32 tag) {
  if (freeRandomAircraft(this, tag)) return;
  playTargetVoice();
  if (--targetsLeft > 0) return;
  showMissionMessage(kWalkInTheParkLand, 5.0f);
  placeAtAnchor(117, poolNew<EggLaunchHelipad>());
}

void Mission_a_walk_in_the_park::onMustLandLanding() {
  if (GameGlobals::governor) GameGlobals::governor->complete(2);
}
