#include "missions/chapter5.h"

#include "effects/power_up.h"
#include "engine/delayed.h"
#include "engine/globals.h"
#include "engine/marker.h"
#include "engine/node.h"
#include "forces/people.h"
#include "missions/chapter_steps.h"
#include "missions/modifiers.h"
#include "missions/place_at_anchor.h"
#include "player/chopper.h"
#include "rules/governor.h"

const char* const kFalconAreaCleared = "Area cleared,\nyou may land now!";

namespace {

using K = PowerUpKind;
constexpr u32 kTarget = MarkerKind::Target;
constexpr u32 kHostile = MarkerKind::Hostile;
constexpr u32 kSoundLandingVoice = 45;

template <int N>
void runScript(MissionSeed* seed, i16 startAnchor, const u16 (&l)[8], const ScriptRow (&rows)[N]) {
  MissionScript m{startAnchor, 100.0f, {l[0], l[1], l[2], l[3], l[4], l[5], l[6], l[7]}, rows, N};
  runMissionScript(m, seed);
}

template <int N>
void runScript(u32 index, i16 startAnchor, const u16 (&l)[8], const ScriptRow (&rows)[N]) {
  MissionSeed seed(index);
  runScript(&seed, startAnchor, l, rows);
}

} // namespace

// ---- 25 ----

Mission_enter_national_guard::Mission_enter_national_guard() {
  targetsLeft = 0;
  const ScriptPoint p = atPosition(81), st = atStart();
  const ScriptRow rows[] = {
      powerUpRow(K::Fuel, p, st),
      powerUpRow(K::Fuel, p, p),
      powerUpRow(K::Missiles, p, p),
      powerUpRow(K::Bombs, st, st),
      powerUpRow(K::Missiles, p, st),
      powerUpRow(K::Rockets, p, st),
      powerUpRow(K::Repair, p, st),
      powerUpRow(K::Repair, p, p),
      containerTargetRow(70, 3.0f),
      containerTargetRow(71, 3.0f),
      containerTargetRow(72, 3.0f),
      containerTargetRow(73, 3.0f),
      containerTargetRow(74, 3.0f),
      containerTargetRow(75, 3.0f),
      containerTargetRow(76, 3.0f),
      containerTargetRow(77, 3.0f),
      carTargetRow(78, -1, -1, 8, LookRule::PlusOneOf4),
      carTargetRow(79, -1, -1, 16, LookRule::PlusOneOf4),
      launchCarRow(80, kHostile, 1, 0, -1, -1, 8, bySkillPlus1(0.15f), constant(8.0f)),
      launchCarRow(80, kHostile, 1, 0, -1, -1, 16, bySkillPlus1(0.2f), constant(8.0f)),
      launchMobRow(81, kHostile, 4, -1, 0, 1, 5.0f, -1.0f, bySkill(1.5f), constant(8.0f)),
      launchMobRow(82, kHostile, 4, -1, 0, 1, 5.0f, -1.0f, bySkill(1.5f), constant(8.0f)),
  };
  runScript(25, 69, {200, 250, 50, 0, 20, 1, 2, 0}, rows);
  targetsLeft = 10;
}

void Mission_enter_national_guard::onTaggedDestroyed(i32 tag) { winOnCountDown(this, &targetsLeft, tag); }

// ---- 26 ----

Mission_show_night::Mission_show_night() {
  targetsLeft = 0;
  const ScriptPoint p = atPosition(91);
  const Scaled speed = bySkill(2.0f), health = bySkillPlus1(0.5f);
  const ScriptRow rows[] = {
      powerUpRow(K::Fuel, p, p),
      powerUpRow(K::Fuel, p, p),
      powerUpRow(K::MachineGunAmmo, p, p),
      powerUpRow(K::Repair, p, p),
      powerUpRow(K::Repair, p, p),
      launchMobRow(91, kTarget, 40, -1, 1, 0, 30.0f, -1.0f, speed, health),
      launchMobRow(83, kTarget, 2, 5, 1, 1, 5.0f, -1.0f, speed, health),
      launchMobRow(84, kTarget, 2, 5, 1, 1, 5.0f, -1.0f, speed, health),
      launchMobRow(85, kTarget, 2, 5, 1, 1, 5.0f, -1.0f, speed, health),
      launchMobRow(86, kTarget, 2, 5, 1, 1, 5.0f, -1.0f, speed, health),
      launchMobRow(87, kTarget, 2, 5, 1, 1, 5.0f, -1.0f, speed, health),
      launchMobRow(88, kTarget, 2, 5, 1, 1, 5.0f, -1.0f, speed, health),
      launchMobRow(89, kTarget, 2, 5, 1, 1, 5.0f, -1.0f, speed, health),
  };
  runScript(26, -1, {100, 500, 0, 0, 0, 10, 0, 0}, rows);
  targetsLeft = 54;
}

void Mission_show_night::addTargets(i32 count) { countTargets(&targetsLeft, count); }
void Mission_show_night::onTaggedDestroyed(i32 tag) { winOnCountDown(this, &targetsLeft, tag); }

// ---- 27 ----

Mission_the_police_network::Mission_the_police_network() {
  targetsLeft = 0;
  const ScriptPoint p = atPosition(67);
  const Scaled roof = bySkillPlus1(5.0f);
  const Scaled speed = bySkill(1.0f), health = bySkillPlus1(1.0f);
  const ScriptRow rows[] = {
      powerUpRow(K::Fuel, p, p),
      powerUpRow(K::Fuel, p, p),
      powerUpRow(K::MachineGunAmmo, p, p),
      powerUpRow(K::MachineGunAmmo, p, p),
      powerUpRow(K::MachineGunAmmo, p, p),
      powerUpRow(K::Repair, p, p),
      powerUpRow(K::Repair, p, p),
      powerUpRow(K::Repair, p, p),
      powerUpRow(K::Repair, p, p),
      meshTargetRow(92, roof),
      meshTargetRow(93, roof),
      meshTargetRow(94, roof),
      meshTargetRow(95, roof),
      meshTargetRow(96, roof),
      launchMobRow(97, kHostile, 2, -1, 0, 1, 2.0f, 4.0f, speed, health),
      launchMobRow(98, kHostile, 2, -1, 0, 1, 2.0f, 4.0f, speed, health),
      launchMobRow(99, kHostile, 2, -1, 0, 1, 2.0f, 4.0f, speed, health),
      launchMobRow(100, kHostile, 2, -1, 0, 1, 2.0f, 4.0f, speed, health),
      launchMobRow(101, kHostile, 2, -1, 0, 1, 2.0f, 4.0f, speed, health),
  };
  runScript(27, -1, {100, 500, 50, 0, 5, 2, 0, 0}, rows);
  targetsLeft = 5;
}

void Mission_the_police_network::onTaggedDestroyed(i32 tag) { winOnCountDown(this, &targetsLeft, tag); }

// ---- 28 ----

Mission_snow_white::Mission_snow_white() {
  targetsLeft = 0;
  const ScriptPoint p = atPosition(105), st = atStart();
  const Scaled slow = bySkillPlus1(0.15f), fast = bySkillPlus1(0.2f), tough = constant(8.0f);
  const ScriptRow rows[] = {
      powerUpRow(K::Fuel, p, st),
      powerUpRow(K::Fuel, p, p),
      powerUpRow(K::Missiles, p, p),
      powerUpRow(K::Missiles, p, st),
      powerUpRow(K::Rockets, p, st),
      powerUpRow(K::Repair, p, p),
      powerUpRow(K::Repair, p, p),
      carTargetRow(102, -1, -1, 16, LookRule::PlusOneOf4),
      carTargetRow(103, -1, -1, 16, LookRule::PlusOneOf4),
      carTargetRow(104, -1, -1, 16, LookRule::PlusOneOf4),
      containerTargetRow(105, 3.0f),
      containerTargetRow(106, 3.0f),
      containerTargetRow(107, 3.0f),
      launchMobRow(108, kHostile, 4, -1, 0, 1, 3.0f, -1.0f, bySkill(1.5f), tough),
      launchCarRow(109, kHostile, 1, 0, -1, -1, 16, slow, tough),
      launchCarRow(109, kHostile, 1, 0, -1, -1, 8, fast, tough),
      launchCarRow(110, kHostile, 1, 0, -1, -1, 16, slow, tough),
      launchCarRow(110, kHostile, 1, 0, -1, -1, 8, fast, tough),
      aircraftRow(AircraftKind::Cayuse, p, 100.0f, kHostile, -1, 1.0f, MaxRule::Keep, 1.0f, 1),
      aircraftRow(AircraftKind::Cayuse, p, 100.0f, kHostile, -1, 1.0f, MaxRule::Keep, 1.0f, 1),
  };
  runScript(28, 54, {200, 250, 50, 5, 30, 5, 3, 2}, rows);
  targetsLeft = 6;
}

void Mission_snow_white::onTaggedDestroyed(i32 tag) { winOnCountDown(this, &targetsLeft, tag); }

// ---- 29 ----

Mission_flying_mad_dog::Mission_flying_mad_dog() {
  const ScriptPoint p = atPosition(27);
  const ScriptRow rows[] = {
      powerUpRow(K::Fuel, p, p),
      powerUpRow(K::Fuel, p, p),
      powerUpRow(K::Rockets, p, p),
      powerUpRow(K::Repair, p, p),
      powerUpRow(K::Repair, p, p),
      powerUpRow(K::Missiles, p, p),
      powerUpRow(K::Missiles, p, p),
      powerUpRow(K::MachineGunAmmo, p, p),
      powerUpRow(K::Rockets, p, p),
      aircraftRow(AircraftKind::Apache, p, 100.0f, kTarget, 1, 2.0f, MaxRule::Ratio029),
  };
  runScript(29, 23, {200, 400, 30, 0, 20, 0, 0, 0}, rows);
}

void Mission_flying_mad_dog::onTaggedDestroyed(i32 tag) { winOnFirstTarget(this, tag); }

// ---- 30 ----

Mission_mission_falcon::Mission_mission_falcon() {
  MissionSeed s(30);
  seed = s.s;
  landingsLeft = 3;
  groupLeft[0] = groupLeft[1] = groupLeft[2] = 6;
  const ScriptPoint a = atPosition(113), b = atPosition(112), pads = atPosition(111);
  const Scaled speed = bySkill(1.0f), health = bySkillPlus1(1.0f);
  const ScriptRow rows[] = {
      launchMobRow(114, kTarget, 6, 5, 1, 1, 2.0f, 12.0f, speed, health),
      launchMobRow(115, kTarget, 6, 5, 2, 1, 2.0f, 12.0f, speed, health),
      launchMobRow(116, kTarget, 6, 5, 3, 1, 2.0f, 12.0f, speed, health),
      powerUpRow(K::Fuel, a, b),
      powerUpRow(K::Fuel, a, b),
      powerUpRow(K::Rockets, a, b),
      powerUpRow(K::Repair, a, b),
      powerUpRow(K::Repair, a, b),
      powerUpRow(K::Missiles, a, b),
      powerUpRow(K::MachineGunAmmo, a, b),
      powerUpRow(K::Rockets, a, b),
      aircraftRow(AircraftKind::F35, pads, 100.0f, kHostile, -1),
      aircraftRow(AircraftKind::Apache, pads, 100.0f, kHostile, -1),
      aircraftRow(AircraftKind::Apache, pads, 100.0f, kHostile, -1),
  };
  runScript(&s, -1, {200, 400, 100, 10, 50, 0, 0, 0}, rows);
  seed = s.s;
}

void Mission_mission_falcon::onTaggedDestroyed(i32 tag) {
  if (freeRandomAircraft(this, tag)) return;
  // Only the three groups carry tags here; anything else would index past them.
  if (tag < 1 || tag > 3) return;
  playTargetVoice();
  if (--groupLeft[tag - 1] != 0) return;
  showMissionMessage(kFalconAreaCleared, 5.0f);
  placeAtAnchor(110 + tag, poolNew<EggHelipadMustLand>());
}

void Mission_mission_falcon::onMustLandLanding() {
  playDelayed(0.2f, kSoundLandingVoice, 1.0f, 1.0f);
  Chopper* chopper = GameGlobals::player;
  if (chopper) {
    for (f32 side : {2.0f, -2.0f}) {
      const Vec3 offset{side, -1.0f, 0.0f};
      Vec3 p;
      transformPoint(&p, &chopper->world, &offset);
      seed = lcgStep(seed);
      RandomState manSeed{lcgOut15(seed)};
      const Vec3 lo{p.x - 2.0f, p.y, p.z - 2.0f}, hi{p.x + 2.0f, p.y, p.z + 2.0f};
      ManRoaming* man = poolNew<ManRoaming>(manSeed, &lo, &hi, (u8)6, 2.0f);
      if (!man) continue;
      // Bullets pass through them; blasts still reach them.
      man->clearPassFlags(PassFlag::Collide);
      if (GameGlobals::unitsLayer) Node::addChild(GameGlobals::unitsLayer, man, false, -1, true);
    }
  }
  if (--landingsLeft <= 0 && GameGlobals::governor) GameGlobals::governor->complete(1);
}
