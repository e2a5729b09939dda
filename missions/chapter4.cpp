/*
 * Drives six missions that are won in one of two ways: on the first tagged kill, with no counter
 * kept, or when targetsLeft has been counted down. The prison riot differs in where its count
 * comes from. Its set-up places no targets, and onSiteBuilding and onSiteArea add one to
 * targetsLeft for each man or car they make. A unit restored from sleep skips that step, so
 * rebuilding the site does not count it twice.
 */
#include "missions/chapter4.h"

#include "effects/power_up.h"
#include "engine/egg.h"
#include "engine/globals.h"
#include "engine/marker.h"
#include "engine/node.h"
#include "forces/people.h"
#include "forces/vehicle.h"
#include "missions/chapter_rows.h"
#include "missions/mission_factory.h"
#include "rules/spawn_table.h"

namespace {

// The site's spawner step: true when a plain egg rebuilt what slept under the
// node's next id (nothing new to count); else *modifier is the waiting record.
bool siteUnitSleptHere(Node* node, Egg** modifier) { return spawnBegin(node, modifier); }

} // namespace

// ---- 19 ----

Mission_last_day_of_ruiz::Mission_last_day_of_ruiz() { chapter_rows::setUpMission(19); }

// With one tagged car in the rows there is nothing to count, so the constructor drops
// setUpMission's result.
void Mission_last_day_of_ruiz::onTaggedDestroyed(i32 tag) { winOnFirstTarget(this, tag); }

i32 Mission_last_day_of_ruiz::pickPowerUp(u32* seed) { return pickOneInEight(seed, PowerUpKind::RifleAmmo); }

// ---- 20 ----

Mission_villa_borghese::Mission_villa_borghese() { targetsLeft = chapter_rows::setUpMission(20); }

void Mission_villa_borghese::addTargets(i32 count) { countTargets(&targetsLeft, count); }
void Mission_villa_borghese::onTaggedDestroyed(i32 tag) { winOnCountDown(this, &targetsLeft, tag); }

// ---- 21 ----

Mission_carlos_the_tank::Mission_carlos_the_tank() { chapter_rows::setUpMission(21); }

void Mission_carlos_the_tank::onTaggedDestroyed(i32 tag) { winOnFirstTarget(this, tag); }

// ---- 22 ----

Mission_dead_in_the_water::Mission_dead_in_the_water() { chapter_rows::setUpMission(22); }

void Mission_dead_in_the_water::onTaggedDestroyed(i32 tag) { winOnFirstTarget(this, tag); }

// ---- 23 ----

// The site counts its own prisoners and cars as the city builds them.
Mission_the_prison_riot::Mission_the_prison_riot() { chapter_rows::setUpMission(23); }

void Mission_the_prison_riot::onSiteBuilding(u32 random15, Node* building, i32) {
  u32 r = nextSeed(random15);
  // Scales a 15-bit output to 0-4 and goes on for 0 and 1: 13107 * 5 >> 15 is 1 and passes, 13108
  // * 5 >> 15 is 2 and returns.
  if (((seedOutput(r) * 5) >> 15) >= 2) return;  // three towers in five stay empty
  r = nextSeed(r);
  // Gives 1 to 3 men: an output of 20000 makes 60000 >> 15 = 1, plus 1 is 2.
  const u32 n = ((seedOutput(r) * 3) >> 15) + 1;
  for (u32 i = 0; i < n; ++i) {
    r = nextSeed(r);
    RandomState seed{seedOutput(r)};
    Egg* modifier = nullptr;
    if (siteUnitSleptHere(building, &modifier)) continue;  // counted when first made
    // Both corners have the same y, so the box is flat: 16 by 16 at height 10.
    const Vec3 lo{-8.0f, 10.0f, -8.0f}, hi{8.0f, 10.0f, 8.0f};
    ManRoaming* man = poolNew<ManRoaming>(seed, &lo, &hi, (u8)5, 2.0f);
    if (!man) {
      // The waiting record has to be released here, because there is no man to apply it to. The
      // men already made stay and stay counted.
      if (modifier) modifier->release();
      return;
    }
    Node::addChild(building, man, false, -1, true);
    r = nextSeed(r);
    // The low bit of a fresh draw decides, so about half of the men start alarmed.
    man->alarmed = (seedOutput(r) & 1u) == 0 ? 1 : 0;
    man->missionTag = 1;
    man->persistent = 1;
    Marker::setKind(man, MarkerKind::Target);
    // Comes after the defaults above, so that they cannot overwrite what the record sets.
    if (modifier) modifier->apply(man);
    targetsLeft += 1;
  }
}

void Mission_the_prison_riot::onSiteArea(u32 random15, Node* node, i32) {
  u32 r = random15;
  for (int i = 0; i < 6; ++i) {
    // One draw per car, made before the sleep check, so each car gets the same seed whether or not
    // the ones before it were restored.
    r = nextSeed(r);
    RandomState seed{seedOutput(r)};
    Egg* modifier = nullptr;
    if (siteUnitSleptHere(node, &modifier)) continue;  // the car, or its wreck, is back
    // The low two bits of i choose a 50 by 50 quarter around the origin. For i = 5, bit 0 is set
    // and bit 1 is clear, so x runs from 0 to 50 and z from -50 to 0. Cars 4 and 5 share the
    // quarters of cars 0 and 1.
    const f32 x0 = (i & 1) ? 0.0f : -50.0f, z0 = (i & 2) ? 0.0f : -50.0f;
    const Vec3 lo{x0, 0.0f, z0}, hi{x0 + 50.0f, 0.0f, z0 + 50.0f};
    Node* car = newRoamingCar(VehicleType::RoamingPoliceCar, seed, &lo, &hi);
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

Mission_dogfight::Mission_dogfight() { chapter_rows::setUpMission(24); }

void Mission_dogfight::onTaggedDestroyed(i32 tag) { winOnFirstTarget(this, tag); }
