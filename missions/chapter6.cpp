/*
 * Sets up missions 31 to 37 and decides when they are won. A constructor builds its scene through
 * setUpMission; from then on onTaggedDestroyed drives the mission, either by handing the kill to a
 * shared helper or by counting targetsLeft down itself. Mission 34 also keeps the seed, so that
 * its second wave carries on the same run of draws, and mission 37 ends on a landing instead of
 * the last kill.
 */
#include "missions/chapter6.h"

#include "effects/power_up.h"
#include "engine/globals.h"
#include "engine/marker.h"
#include "missions/chapter_rows.h"
#include "missions/modifiers.h"
#include "missions/place_at_anchor.h"
#include "rules/governor.h"

const char* const kWalkInTheParkLand = "Enough, Mr. Cooper!\nLand your helicopter,\nor I will shoot Emily!.";

// ---- 31 ----

Mission_fall_of_the_irish_regime::Mission_fall_of_the_irish_regime() { chapter_rows::setUpMission(31); }

// No counter is kept: the set-ups of 31 to 33 hold one tagged row each and a target count of 0,
// which the constructors drop.
void Mission_fall_of_the_irish_regime::onTaggedDestroyed(i32 tag) { winOnFirstTarget(this, tag); }

// ---- 32 ----

Mission_frail_wings_of_icarus::Mission_frail_wings_of_icarus() { chapter_rows::setUpMission(32); }

void Mission_frail_wings_of_icarus::onTaggedDestroyed(i32 tag) { winOnFirstTarget(this, tag); }

// ---- 33 ----

Mission_the_final_curtain::Mission_the_final_curtain() { chapter_rows::setUpMission(33); }

void Mission_the_final_curtain::onTaggedDestroyed(i32 tag) { winOnFirstTarget(this, tag); }

// ---- 34 ----

Mission_the_fall_from_power::Mission_the_fall_from_power() {
  phase = 0;
  MissionSeed kept(34);
  targetsLeft = chapter_rows::setUpMission(34, &kept);
  // setUpMission has overwritten kept with the seed as the rows left it, so the 34 given above is
  // gone.
  seed = kept.s;
}

void Mission_the_fall_from_power::addTargets(i32 count) { countTargets(&targetsLeft, count); }

void Mission_the_fall_from_power::onTaggedDestroyed(i32 tag) {
  // A kill claimed here leaves before the voice and the count, so it brings the second wave no
  // nearer.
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
  chapter_rows::runRows(chapter_rows::kFallFromPowerSecondWave, 34, &s);
  seed = s.s;
  // Phase 1 makes the next zero complete the mission, and the 3 below matches the rows just run.
  phase = 1;
  targetsLeft = 3;
}

// ---- 35 ----

Mission_dismantling_the_cartel::Mission_dismantling_the_cartel() { targetsLeft = chapter_rows::setUpMission(35); }

void Mission_dismantling_the_cartel::addTargets(i32 count) { countTargets(&targetsLeft, count); }
void Mission_dismantling_the_cartel::onTaggedDestroyed(i32 tag) { winOnCountDown(this, &targetsLeft, tag); }

// ---- 36 ----

Mission_sweet_dreams::Mission_sweet_dreams() { targetsLeft = chapter_rows::setUpMission(36); }

void Mission_sweet_dreams::addTargets(i32 count) { countTargets(&targetsLeft, count); }
void Mission_sweet_dreams::onTaggedDestroyed(i32 tag) { winOnCountDown(this, &targetsLeft, tag); }

// ---- 37 ----

Mission_a_walk_in_the_park::Mission_a_walk_in_the_park() { targetsLeft = chapter_rows::setUpMission(37); }

void Mission_a_walk_in_the_park::addTargets(i32 count) { countTargets(&targetsLeft, count); }

void Mission_a_walk_in_the_park::onTaggedDestroyed(i32 tag) {
  if (freeRandomAircraft(this, tag)) return;
  playTargetVoice();
  if (--targetsLeft > 0) return;
  // The last man does not complete the mission: complete waits for onMustLandLanding.
  showMissionMessage(kWalkInTheParkLand, 5.0f);
  placeAtAnchor(117, poolNew<EggLaunchHelipad>());
}

void Mission_a_walk_in_the_park::onMustLandLanding() {
  if (GameGlobals::governor) GameGlobals::governor->complete(2);
}
