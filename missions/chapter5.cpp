/*
 * Drives six missions: four count tagged kills down from the number setUpMission returns, and one
 * wins on the first tagged kill. The last works in stages, where clearing a group of men places a
 * landing pad and each landing lowers a second counter that ends the mission.
 */
#include "missions/chapter5.h"

#include "effects/power_up.h"
#include "engine/delayed.h"
#include "engine/globals.h"
#include "engine/marker.h"
#include "engine/node.h"
#include "engine/sound/sound.h"
#include "forces/people.h"
#include "missions/chapter_rows.h"
#include "missions/modifiers.h"
#include "missions/place_at_anchor.h"
#include "player/chopper.h"
#include "rules/governor.h"

// A const pointer at namespace scope is private to its file by default; the extern declaration in
// the included header is what lets other files use this one.
const char* const kFalconAreaCleared = "Area cleared,\nyou may land now!";

// ---- 25 ----

Mission_enter_national_guard::Mission_enter_national_guard() { targetsLeft = chapter_rows::setUpMission(25); }

void Mission_enter_national_guard::onTaggedDestroyed(i32 tag) { winOnCountDown(this, &targetsLeft, tag); }

// ---- 26 ----

Mission_show_night::Mission_show_night() { targetsLeft = chapter_rows::setUpMission(26); }

void Mission_show_night::addTargets(i32 count) { countTargets(&targetsLeft, count); }
void Mission_show_night::onTaggedDestroyed(i32 tag) { winOnCountDown(this, &targetsLeft, tag); }

// ---- 27 ----

Mission_the_police_network::Mission_the_police_network() { targetsLeft = chapter_rows::setUpMission(27); }

void Mission_the_police_network::onTaggedDestroyed(i32 tag) { winOnCountDown(this, &targetsLeft, tag); }

// ---- 28 ----

Mission_snow_white::Mission_snow_white() { targetsLeft = chapter_rows::setUpMission(28); }

void Mission_snow_white::onTaggedDestroyed(i32 tag) { winOnCountDown(this, &targetsLeft, tag); }

// ---- 29 ----

Mission_flying_mad_dog::Mission_flying_mad_dog() { chapter_rows::setUpMission(29); }

void Mission_flying_mad_dog::onTaggedDestroyed(i32 tag) { winOnFirstTarget(this, tag); }

// ---- 30 ----

Mission_mission_falcon::Mission_mission_falcon() {
  landingsLeft = 3;
  // Must equal the group size in the roofGroup rows, or a pad would come too early or not at all.
  groupLeft[0] = groupLeft[1] = groupLeft[2] = 6;
  MissionSeed kept(30);
  chapter_rows::setUpMission(30, &kept);
  // Copied after set-up has had the seed by pointer, so the landings draw on from the value it was
  // left with.
  seed = kept.s;
}

void Mission_mission_falcon::onTaggedDestroyed(i32 tag) {
  // Comes first because aircraft can report tags outside 1-3, which the next check would drop
  // unhandled.
  if (freeRandomAircraft(this, tag)) return;
  // Only the three groups carry tags here; anything else would index past them.
  if (tag < 1 || tag > 3) return;
  playTargetVoice();
  // Tests for exactly 0, so a group opens its pad once; a count below 0 would not open it again.
  if (--groupLeft[tag - 1] != 0) return;
  showMissionMessage(kFalconAreaCleared, 5.0f);
  // Tags 1, 2 and 3 give anchors 111, 112 and 113, while the men themselves stand at 114 to 116.
  placeAtAnchor(110 + tag, poolNew<EggHelipadMustLand>());
}

void Mission_mission_falcon::onMustLandLanding() {
  playDelayed(0.2f, SoundId::LandingConfirmed, 1.0f, 1.0f);
  Chopper* chopper = playerChopper();
  if (chopper) {
    for (f32 side : {2.0f, -2.0f}) {
      // One man on each side of the chopper, in its own axes, so the pair turns with it.
      const Vec3 offset{side, -1.0f, 0.0f};
      Vec3 p;
      transformPoint(&p, &chopper->world, &offset);
      // Stored back in the member, so the second man and later landings get new draws.
      seed = nextSeed(seed);
      RandomState manSeed{seedOutput(seed)};
      // With p at (102, 29, 50) the man is given x 100 to 104 and z 48 to 52, at height 29.
      const Vec3 lo{p.x - 2.0f, p.y, p.z - 2.0f}, hi{p.x + 2.0f, p.y, p.z + 2.0f};
      ManRoaming* man = poolNew<ManRoaming>(manSeed, &lo, &hi, (u8)6, 2.0f);
      if (!man) continue;
      // Bullets pass through them; blasts still reach them.
      man->clearPassFlags(PassFlag::Collide);
      if (GameGlobals::unitsLayer) Node::addChild(GameGlobals::unitsLayer, man, false, -1, true);
    }
  }
  // Outside the chopper check, so a landing counts even if no men could be made.
  if (--landingsLeft <= 0 && GameGlobals::governor) GameGlobals::governor->complete(1);
}
