#include "missions/chapter4.h"

#include "effects/power_up.h"
#include "engine/egg.h"
#include "engine/globals.h"
#include "engine/marker.h"
#include "engine/node.h"
#include "forces/people.h"
#include "forces/vehicle.h"
#include "missions/chapter_steps.h"
#include "missions/mission_factory.h"
#include "rules/spawn_table.h"

namespace {

using K = PowerUpKind;
constexpr u32 kTarget = MarkerKind::Target;
constexpr u32 kHostile = MarkerKind::Hostile;

template <int N>
MissionScript script(i16 startAnchor, const u16 (&loadout)[8], const ScriptRow (&rows)[N], f32 height = 100.0f) {
  MissionScript m{startAnchor, height, {}, rows, N};
  for (int i = 0; i < 8; ++i) m.loadout[i] = loadout[i];
  return m;
}

// The nine power-ups of a duel, all between the same two points.
#define QD_DUEL_POWER_UPS(P)                                                                                       \
  powerUpRow(K::Fuel, P, P), powerUpRow(K::Fuel, P, P), powerUpRow(K::Rockets, P, P),                            \
      powerUpRow(K::Repair, P, P), powerUpRow(K::Repair, P, P), powerUpRow(K::Missiles, P, P),                   \
      powerUpRow(K::Missiles, P, P), powerUpRow(K::MachineGunAmmo, P, P), powerUpRow(K::Rockets, P, P)

void runScript(u32 index, const MissionScript& m) {
  MissionSeed seed(index);
  runMissionScript(m, &seed);
}

// The site's spawner step: true when a plain egg rebuilt what slept under the
// node's next id (nothing new to count); else *modifier is the waiting record.
bool siteUnitSleptHere(Node* node, Egg** modifier) { return spawnBegin(node, modifier); }

} // namespace

// ---- 19 ----

Mission_last_day_of_ruiz::Mission_last_day_of_ruiz() {
  const ScriptPoint p = atPosition(23);
  static const ScriptRow rows[] = {
      powerUpRow(K::Fuel, p, p),
      powerUpRow(K::RifleAmmo, p, p),
      powerUpRow(K::Repair, p, p),
      powerUpRow(K::Fuel, p, p),
      powerUpRow(K::RifleAmmo, p, p),
      powerUpRow(K::OilCans, p, p),
      launchCarRow(24, kTarget, 1, 1, 1, -1, 16, bySkillPlus1(0.325f), onePlusSkillPlus1(0.5f)),
  };
  runScript(19, script(26, {500, 0, 0, 0, 0, 0, 0, 10}, rows));
}

void Mission_last_day_of_ruiz::onTaggedDestroyed(i32 tag) { winOnFirstTarget(this, tag); }

i32 Mission_last_day_of_ruiz::pickPowerUp(u32* seed) { return oneInEightPowerUp(seed, K::RifleAmmo); }

// ---- 20 ----

Mission_villa_borghese::Mission_villa_borghese() {
  targetsLeft = 0;
  const ScriptPoint p = atPosition(62), st = atStart();
  static const ScriptRow rows[] = {
      powerUpRow(K::Fuel, p, p),
      powerUpRow(K::Fuel, p, p),
      powerUpRow(K::Rockets, p, p),
      powerUpRow(K::Missiles, p, p),
      powerUpRow(K::Missiles, p, p),
      powerUpRow(K::MachineGunAmmo, p, st),
      powerUpRow(K::Rockets, p, st),
      powerUpRow(K::Repair, p, p),
      powerUpRow(K::Repair, p, p),
      carTargetRow(60, -1, -1, -1),
      carTargetRow(61, -1, -1, -1),
      launchMobRow(62, kTarget, 6, -1, 1, 1, 8.0f, -1.0f, bySkill(1.0f), bySkillPlus1(2.0f)),
      meshTargetRow(63, bySkillPlus1(10.0f)),
      meshTargetRow(64, bySkillPlus1(5.0f)),
      launchRoamingRow(65, kTarget, 9, 1, 16, bySkillPlus1(0.05f), bySkillPlus1(0.5f), 15.0f),
      launchRoamingRow(66, kTarget, 9, 1, 8, bySkillPlus1(0.05f), bySkillPlus1(0.5f), 15.0f),
  };
  runScript(20, script(-1, {100, 250, 10, 0, 2, 0, 0, 2}, rows));
  targetsLeft = 12;
}

void Mission_villa_borghese::addTargets(i32 count) { countTargets(&targetsLeft, count); }
void Mission_villa_borghese::onTaggedDestroyed(i32 tag) { winOnCountDown(this, &targetsLeft, tag); }

// ---- 21 ----

Mission_carlos_the_tank::Mission_carlos_the_tank() {
  const ScriptPoint g = atGround(5);
  static const ScriptRow rows[] = {
      launchCarRow(5, kTarget, 3, 1, -1, -1, -2, bySkillPlus1(0.075f), bySkill(2.0f)),
      powerUpRow(K::Fuel, g, g),
      powerUpRow(K::Fuel, g, g),
      powerUpRow(K::Rockets, g, g),
      powerUpRow(K::Repair, g, g),
      powerUpRow(K::Repair, g, g),
      powerUpRow(K::Missiles, g, g),
      powerUpRow(K::Missiles, g, g),
      powerUpRow(K::MachineGunAmmo, g, g),
      powerUpRow(K::Rockets, g, g),
  };
  runScript(21, script(-1, {200, 200, 30, 5, 7, 0, 0, 0}, rows));
}

void Mission_carlos_the_tank::onTaggedDestroyed(i32 tag) { winOnFirstTarget(this, tag); }

// ---- 22 ----

Mission_dead_in_the_water::Mission_dead_in_the_water() {
  const ScriptPoint p = atFixed(anchorPosition(67).x, 69.0f, anchorPosition(67).z);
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
      manTargetRow(67, 4.0f),
      launchMobRow(68, kHostile, 13, -1, 0, 1, 3.0f, 8.0f, bySkill(1.0f), bySkillPlus1(1.0f)),
  };
  runScript(22, script(-1, {100, 250, 0, 0, 0, 0, 0, 0}, rows));
}

void Mission_dead_in_the_water::onTaggedDestroyed(i32 tag) { winOnFirstTarget(this, tag); }

// ---- 23 ----

// Near the special site, where the prisoners are.
const Vec3 kPrisonRiotSupplyPoint{-1515.0f, 10.5411f, -1930.0f};

Mission_the_prison_riot::Mission_the_prison_riot() {
  targetsLeft = 0;
  const Vec3& q = kPrisonRiotSupplyPoint;
  const ScriptPoint p = atFixed(q.x, q.y, q.z);
  const ScriptRow rows[] = {
      powerUpRow(K::Fuel, p, p),     powerUpRow(K::Fuel, p, p),   powerUpRow(K::Rockets, p, p),
      powerUpRow(K::MachineGunAmmo, p, p), powerUpRow(K::Missiles, p, p), powerUpRow(K::Repair, p, p),
      powerUpRow(K::Repair, p, p),
  };
  runScript(23, script(43, {100, 250, 50, 0, 20, 5, 1, 2}, rows));
}

void Mission_the_prison_riot::onSiteBuilding(u32 random15, Node* building, i32) {
  u32 r = lcgStep(random15);
  if (((lcgOut15(r) * 5) >> 15) >= 2) return;  // three towers in five stay empty
  r = lcgStep(r);
  const u32 n = ((lcgOut15(r) * 3) >> 15) + 1;
  for (u32 i = 0; i < n; ++i) {
    r = lcgStep(r);
    RandomState seed{lcgOut15(r)};
    Egg* modifier = nullptr;
    if (siteUnitSleptHere(building, &modifier)) continue;  // counted when first made
    const Vec3 lo{-8.0f, 10.0f, -8.0f}, hi{8.0f, 10.0f, 8.0f};
    ManRoaming* man = poolNew<ManRoaming>(seed, &lo, &hi, (u8)5, 2.0f);
    if (!man) {
      if (modifier) modifier->release();
      return;
    }
    Node::addChild(building, man, false, -1, true);
    r = lcgStep(r);
    man->alarmed = (lcgOut15(r) & 1u) == 0 ? 1 : 0;
    man->missionTag = 1;
    man->persistent = 1;
    Marker::setKind(man, MarkerKind::Target);
    if (modifier) modifier->apply(man);
    targetsLeft += 1;
  }
}

void Mission_the_prison_riot::onSiteArea(u32 random15, Node* node, i32) {
  u32 r = random15;
  for (int i = 0; i < 6; ++i) {
    r = lcgStep(r);
    RandomState seed{lcgOut15(r)};
    Egg* modifier = nullptr;
    if (siteUnitSleptHere(node, &modifier)) continue;  // the car, or its wreck, is back
    const f32 x0 = (i & 1) ? 0.0f : -50.0f, z0 = (i & 2) ? 0.0f : -50.0f;
    const Vec3 lo{x0, 0.0f, z0}, hi{x0 + 50.0f, 0.0f, z0 + 50.0f};
    Node* car = newRoamingCar(10, seed, &lo, &hi);
    if (!car) {
      if (modifier) modifier->release();
      return;
    }
    Node::addChild(node, car, false, -1, true);
    if (Car* c = dynamic_cast<Car*>(car)) {
      c->occupantLook = 5;
      c->persistent = 1;
      c->missionTag = 1;
      Marker::setKind(c, MarkerKind::Target);
    }
    if (modifier) modifier->apply(car);
    targetsLeft += 1;
  }
}

void Mission_the_prison_riot::addTargets(i32 count) { countTargets(&targetsLeft, count); }
void Mission_the_prison_riot::onTaggedDestroyed(i32 tag) { winOnCountDown(this, &targetsLeft, tag); }

// ---- 24 ----

Mission_dogfight::Mission_dogfight() {
  const ScriptPoint g = atGround(5);
  static const ScriptRow rows[] = {
      QD_DUEL_POWER_UPS(g),
      aircraftRow(AircraftKind::Apache, g, 100.0f, kTarget, 1),
  };
  runScript(24, script(-1, {200, 400, 30, 0, 10, 0, 0, 0}, rows));
}

void Mission_dogfight::onTaggedDestroyed(i32 tag) { winOnFirstTarget(this, tag); }
