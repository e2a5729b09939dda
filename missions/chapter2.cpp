/*
 * Runs the missions of chapter 2, several of which change course as targets fall. Constructors set
 * up the rows, and onTaggedDestroyed then counts targets down and either starts the next phase or
 * completes the mission through the governor. Missions 7 and 8 keep their seed so that
 * second-phase rows continue its draws. Missions 8 and 9 send alarm messages through the world
 * tree, and in mission 8 the answers come back through addTargets while the message is being
 * delivered. Missions 8, 10 and 11 also restrict which power-ups drop.
 */
#include "missions/chapter2.h"

#include "effects/power_up.h"
#include "engine/globals.h"
#include "engine/message.h"
#include "engine/node.h"
#include "missions/chapter_rows.h"
#include "player/chopper.h"
#include "rules/governor.h"

const char* const kTragicWitnessMessage = "Ooops! There were\n\x02witnesses\x02!  Go get 'em!!!";

namespace {

constexpr i32 kTragicWitnessCap = 8;
constexpr i32 kTragicWitnessWanted = 4;  // alarms stop once this many are targets
constexpr f32 kTragicFirstRadius = 20.0f;
constexpr f32 kTragicLastRadius = 150.0f;
constexpr f32 kBoatAlarmRadius = 200.0f;

void completeMission() {
  if (GameGlobals::governor) GameGlobals::governor->complete(1);
}

Vec3 helicopterPosition() {
  const Node* c = GameGlobals::player;
  // Without a player the origin is returned, so an alarm still has a centre.
  return c ? Vec3{c->placement.x, c->placement.y, c->placement.z} : Vec3{0.0f, 0.0f, 0.0f};
}

}  // namespace

// --- 7: four riders, then the armed car at anchor 11 ---

Mission_the_sicilian_way::Mission_the_sicilian_way() : seed(7) {
  // The seed goes in by address, so the rows run later continue from the state this call leaves
  // behind.
  targetsLeft = chapter_rows::setUpMission(7, &seed);
}

void Mission_the_sicilian_way::onTaggedDestroyed(i32 tag) {
  // A true result means the event has been dealt with, so it must not reach the target count.
  if (freeRandomAircraft(this, tag)) return;
  playTargetVoice();
  targetsLeft -= 1;
  if (targetsLeft != 0) return;
  // The count reaches zero twice: first in phase 0, when the riders are gone and the car is
  // brought out with a count of 1, then in phase 1, which completes the mission.
  if (phase == 1) {
    completeMission();
    return;
  }
  chapter_rows::runRows(chapter_rows::kSicilianGetaway, 7, &seed);
  phase = 1;
  targetsLeft = 1;
}

// --- 8: the car with oil cans only, then whoever saw it ---

Mission_a_tragic_accident::Mission_a_tragic_accident() : seed(8) {
  targetsLeft = chapter_rows::setUpMission(8, &seed);
}

void Mission_a_tragic_accident::addTargets(i32 count) { countTargets(&targetsLeft, count); }

i32 Mission_a_tragic_accident::pickPowerUp(u32* callerSeed) {
  // Until the car is destroyed, oil cans are the only kind on offer; the usual choice returns with
  // phase 1.
  if (phase == 0) return pickOneInEight(callerSeed, PowerUpKind::OilCans);
  return Mission2::pickPowerUp(callerSeed);
}

void Mission_a_tragic_accident::onTaggedDestroyed(i32 tag) {
  if (freeRandomAircraft(this, tag)) return;
  playTargetVoice();
  targetsLeft -= 1;
  if (targetsLeft == 0 && phase == 0) {
    chapter_rows::runRows(chapter_rows::kTragicWitnessPowerUps, 8, &seed);
    if (Chopper* c = playerChopper()) c->rifleRegen = 1;
    // Widening alarms around the wreck until enough witnesses are targets;
    // each one reports itself through addTargets during the delivery.
    Vec3 here = helicopterPosition();
    // The height is dropped, so the alarm spreads from ground level below the helicopter.
    Vec3 centre{here.x, 0.0f, here.z};
    // The radii are 20, 30, 45, 67.5 and 101.25; the next, 151.875, is past the limit, so at most
    // five alarms go out. The count is tested again before each one, because receive may have
    // raised it.
    for (f32 r = kTragicFirstRadius; targetsLeft < kTragicWitnessWanted && r < kTragicLastRadius; r = r * 1.5f) {
      MessageHostile alarm(&centre, r, 0, 1, 1);
      if (GameGlobals::worldRoot) GameGlobals::worldRoot->receive(&alarm);
    }
    // One alarm can add more than the four wanted. The cap means that eight kills suffice however
    // many witnesses were alarmed.
    if (targetsLeft > kTragicWitnessCap) targetsLeft = kTragicWitnessCap;
    if (targetsLeft > 0) showMissionMessage(kTragicWitnessMessage, 5.0f);
    phase = 1;
  }
  // Tested outside the phase change, so if no alarm found a witness the mission completes on this
  // same event.
  if (targetsLeft == 0) completeMission();
}

// --- 9: six containers; the fourth wakes the harbour ---

Mission_rocking_the_boat::Mission_rocking_the_boat() { targetsLeft = chapter_rows::setUpMission(9); }

void Mission_rocking_the_boat::onTaggedDestroyed(i32 tag) {
  if (freeRandomAircraft(this, tag)) return;
  playTargetVoice();
  // Tested before the count drops: with six containers, 3 are left uncounted when the fourth is
  // destroyed. The count passes 3 once, so the alarm goes out once.
  if (targetsLeft == 3) {
    Vec3 here = helicopterPosition();
    MessageHostile alarm(&here, kBoatAlarmRadius, 1, 1, 0);
    if (GameGlobals::worldRoot) GameGlobals::worldRoot->receive(&alarm);
  }
  targetsLeft -= 1;
  if (targetsLeft <= 0) completeMission();
}

// --- 10, 11: one man among guards; drops restricted to the one weapon ---

Mission_the_barbecue::Mission_the_barbecue() { chapter_rows::setUpMission(10); }
// The first target ends the mission, so the constructor has no count to keep.
void Mission_the_barbecue::onTaggedDestroyed(i32 tag) { winOnFirstTarget(this, tag); }
// The restriction holds for the whole mission, unlike mission 8, where it ends with the first
// phase.
i32 Mission_the_barbecue::pickPowerUp(u32* callerSeed) { return pickOneInEight(callerSeed, PowerUpKind::RifleAmmo); }

Mission_boxing_night::Mission_boxing_night() { chapter_rows::setUpMission(11); }
void Mission_boxing_night::onTaggedDestroyed(i32 tag) { winOnFirstTarget(this, tag); }
i32 Mission_boxing_night::pickPowerUp(u32* callerSeed) {
  return pickOneInEight(callerSeed, PowerUpKind::MachineGunAmmo);
}

// --- 12: container and car, two black helicopters about ---

Mission_dirty_business::Mission_dirty_business() { targetsLeft = chapter_rows::setUpMission(12); }
// The counter goes in by address so that the shared rule can lower the member itself.
void Mission_dirty_business::onTaggedDestroyed(i32 tag) { winOnCountDown(this, &targetsLeft, tag); }
