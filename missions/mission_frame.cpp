/*
 * Gives the missions common building blocks for setting up the flight and for deciding when it is
 * won. The start helpers read an anchor, hand the chosen start point back through a pointer and
 * place the helicopter at that same point. The win helpers share one order: a random aircraft's
 * tag ends the report first, and only other tags play the voice and reach the counter or the
 * governor.
 */
#include "missions/mission_frame.h"

#include "effects/power_up.h"
#include "engine/delayed.h"
#include "engine/globals.h"
#include "engine/node.h"
#include "engine/sound/sound.h"
#include "missions/mission_anchors.h"
#include "player/chopper.h"
#include "rules/governor.h"

Vec3 anchorPosition(int index) {
  const f32* p = missionAnchors[index].position;
  return Vec3{p[0], p[1], p[2]};
}

Vec3 anchorGroundPoint(int index) {
  const f32* p = missionAnchors[index].groundPoint;
  return Vec3{p[0], p[1], p[2]};
}

Chopper* startChopper(const Vec3* at, u8 landed) {
  Placement p{at->x, at->y, at->z, 0.0f, 0.0f, 0.0f};
  Chopper* chopper = poolNew<Chopper>(&p, landed);
  // Stored before the null check, so an empty pool also replaces an earlier player pointer with
  // null.
  GameGlobals::player = chopper;
  if (chopper && GameGlobals::worldRoot) Node::addChild(GameGlobals::worldRoot, chopper, false, -1, true);
  return chopper;
}

Chopper* startOnHomePad(Vec3* startPoint) {
  Vec3 home = anchorPosition(0);
  *startPoint = Vec3{home.x, 73.0486f, home.z};
  return startChopper(startPoint, 1);
}

Chopper* startInAir(int anchorIndex, Vec3* startPoint, f32 height) {
  Vec3 a = anchorPosition(anchorIndex);
  *startPoint = Vec3{a.x, height, a.z};
  return startChopper(startPoint, 0);
}

PowerUp* scatterPowerUp(MissionSeed* seed, u8 kind, const Vec3* a, const Vec3* b) {
  // The seed steps before the pool is asked, so later draws stay the same even if no item is
  // built.
  u32 pointSeed = seed->next15();
  Vec3 at;
  randomPointBetween(&at, a, b, pointSeed, 150.0f);
  Placement p{at.x, at.y, at.z, 0.0f, 0.0f, 0.0f};
  // With skillFactor 1 this gives 1500 ticks; the cast cuts off a fraction.
  u32 respawn = (u32)(i32)(GameGlobals::skillFactor * 50.0f * 30.0f);
  PowerUp* item = poolNew<PowerUp>(&p, kind, 0u, respawn);
  if (item && GameGlobals::unitsLayer) Node::addChild(GameGlobals::unitsLayer, item, false, 0, true);
  return item;
}

i32 pickOneInEight(u32* seed, u8 kind) {
  *seed = nextSeed(*seed);
  return (seedOutput(*seed) & 7) == 0 ? kind : -1;
}

void showMissionMessage(const char* text, f32 seconds) {
  if (GameGlobals::governor) GameGlobals::governor->showMessage(text, seconds);
}

bool freeRandomAircraft(Mission2* mission, i32 tag) {
  switch (tag) {
  case 120: mission->aliveX = 0; return true;
  case 121: mission->aliveY = 0; return true;
  case 122: mission->aliveZ = 0; return true;
  default: return false;
  }
}

void playTargetVoice() { playDelayed(0.2f, SoundId::TargetDestroyed, 1.0f, 1.0f); }

static void completeMission() {
  if (GameGlobals::governor) GameGlobals::governor->complete(1);
}

void winOnFirstTarget(Mission2* mission, i32 tag) {
  if (freeRandomAircraft(mission, tag)) return;
  playTargetVoice();
  completeMission();
}

void winOnCountDown(Mission2* mission, i32* targetsLeft, i32 tag) {
  if (freeRandomAircraft(mission, tag)) return;
  playTargetVoice();
  *targetsLeft -= 1;
  if (*targetsLeft <= 0) completeMission();
}

void winOnCountToZero(Mission2* mission, i32* targetsLeft, i32 tag) {
  if (freeRandomAircraft(mission, tag)) return;
  playTargetVoice();
  *targetsLeft -= 1;
  // Completes only on the exact step to 0: with one target left, the first report wins and the
  // next, reaching -1, completes nothing, whereas winOnCountDown would call complete again.
  if (*targetsLeft == 0) completeMission();
}
