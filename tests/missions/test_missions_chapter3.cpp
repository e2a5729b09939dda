// Chapter 3 (missions 13-18): set-ups, the drawn looks of 14's cars, the
// black helicopters, and the count-down with The Heist's bail-outs.
#include <gtest/gtest.h>

#include <cmath>

#include "missions/chapter3.h"
#include "tests/missions/chapter_world_fixture.h"

namespace {

using namespace chapter_rows;

// Checks missions 13 to 18, which all win by counting down: targetsOf reads the counter from
// whichever mission class is running. The tests start a mission, then compare its waiting records
// and placed units with fixed values, or report kills to onTaggedDestroyed until the governor sees
// a completion. The skill factor is read after start, because the expected hit points and speeds
// are worked out from it. One test also plans the rows of mission 16 again from a fresh seed to
// get at points the records do not hold.
i32 targetsOf(Mission* m) {
  if (auto* x = dynamic_cast<Mission_grease_day*>(m)) return x->targetsLeft;
  if (auto* x = dynamic_cast<Mission_sharks_out*>(m)) return x->targetsLeft;
  if (auto* x = dynamic_cast<Mission_bad_birthday*>(m)) return x->targetsLeft;
  if (auto* x = dynamic_cast<Mission_roast_stallion*>(m)) return x->targetsLeft;
  if (auto* x = dynamic_cast<Mission_manila_bay*>(m)) return x->targetsLeft;
  if (auto* x = dynamic_cast<Mission_the_heist*>(m)) return x->targetsLeft;
  return 0;
}

TEST_F(ChapterWorld, Chapter3SetUps) {
  // In the line of mission 14 the 13 draws are four looks, eight power-ups and one for the Cayuse.
  // The 21 targets of mission 18 are six single records and a group of fifteen men.
  const SetupCase cases[] = {
      {13, 0, 1, {200, 500, 200, 0, 2, 0, 0, 0}, WeaponSlot::Rifle, 1, 2, "C32 C33 D35 D35 D35 D35 D35 D35 P34", 5, 0,
       12},
      {14, 1, 0, {100, 250, 75, 0, 0, 0, 0, 0}, WeaponSlot::Rifle, 1, 4, "C36 C37 C38 C39", 8, 1, 13},
      {15, 0, 1, {0, 0, 0, 0, 0, 3, 0, 0}, WeaponSlot::GasGrenade, 0, 21, "P40 P41 P42", 4, 2, 9},
      {16, 43, 0, {100, 250, 10, 0, 2, 0, 0, 2}, WeaponSlot::Rifle, 1, 2, "M44 M45 D46 D46 P48 P49 R47", 6, 0, 11},
      {17, 54, 0, {200, 250, 50, 0, 20, 1, 2, 2}, WeaponSlot::Bomb, 1, 2, "N50 N51 D53 D53 P52", 6, 0, 9},
      {18, 0, 1, {200, 250, 20, 0, 2, 1, 0, 5}, WeaponSlot::Rifle, 1, 21, "D58 D58 D59 D59 R55 R56 P57", 6, 0, 13},
  };
  for (const SetupCase& c : cases) checkSetup(c, targetsOf);
}

TEST_F(ChapterWorld, SharksOutCarsDrawTheirHomingMissileLooks) {
  // One draw per car: 16 + (out15 x 4 >> 15) from 19883, 24644, 4785, 26097.
  start(14);
  auto records = waitingRecords();
  ASSERT_EQ(records.size(), 4u);
  // For the first car 19883 x 4 = 79532, and >> 15 gives 2, so 18. The second only just reaches
  // 19: 24644 x 4 = 98576, against 98304 for a 3.
  const i8 looks[4] = {18, 19, 16, 19};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    auto* car = dynamic_cast<EggCarTarget*>(records[i]);
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->occupantLook, looks[i]);
    EXPECT_EQ(car->colour, -1);
    EXPECT_EQ(car->vehicleType, -1);
  }
  // The Cayuse takes the 13th output as its seed, at point 38.
  auto cayuses = unitsOf<Cayuse>();
  ASSERT_EQ(cayuses.size(), 1u);
  EXPECT_FLOAT_EQ(cayuses[0]->placement.x, missionAnchors[38].position[0]);
  expectCleanEnd();
}

TEST_F(ChapterWorld, RoastStallionPowerUpsAroundPoint44) {
  // Power-ups two and three lie within 150 of point 44 itself.
  start(16);
  const MissionSetup& setup = setupFor(16);
  Planned plan[kMaxRows];
  // A new seed and the same skill and start point repeat the plan the mission made, so the points
  // can be checked without searching the world for them.
  MissionSeed seed(16);
  planRows(setup.rows, setup.rowCount, GameGlobals::skillFactor, startPoint(setup), &seed, plan);
  const Vec3 p44 = anchorPosition(44);
  // Rows counted from 0. Both ends of the segment are point 44, so the place picked along it makes
  // no difference and only the square scatter of 150 remains.
  for (int i : {1, 2}) {
    SCOPED_TRACE(i);
    EXPECT_LE(std::fabs(plan[i].point.x - p44.x), 150.0f);
    EXPECT_LE(std::fabs(plan[i].point.z - p44.z), 150.0f);
  }
  auto records = waitingRecords();
  ASSERT_GE(records.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    auto* part = dynamic_cast<EggGenMeshShadowTargetTarget*>(records[i]);
    ASSERT_NE(part, nullptr);
    // Grows with the skill: a factor of 1 would give 100.
    EXPECT_EQ(part->hitPoints, (GameGlobals::skillFactor + 1.0f) * 50.0f);
  }
  auto* boat = dynamic_cast<EggLaunchRoamingCar*>(records.back());
  ASSERT_NE(boat, nullptr);
  EXPECT_EQ(boat->vehicleType, 9);
  EXPECT_EQ(boat->halfSize, 15.0f);
  EXPECT_EQ(boat->hitPointFactor, 16.0f);
  expectCleanEnd();
}

TEST_F(ChapterWorld, HeistRecordsAreAllTargets) {
  start(18);
  auto records = waitingRecords();
  ASSERT_EQ(records.size(), 7u);
  // The group counts as one record here but as fifteen kills in the countdown.
  for (EggMod* e : records) EXPECT_EQ(e->kind, MarkerKind::Target);
  auto* men = dynamic_cast<EggLaunchMob*>(records[6]);
  ASSERT_NE(men, nullptr);
  EXPECT_EQ(men->count, 15);
  EXPECT_EQ(men->look, 5);
  EXPECT_EQ(men->missionTag, 1);
  // At a skill of 1 this is 1 + 2 x 0.5 = 2, and the speed below 1.5.
  EXPECT_EQ(men->hitPointFactor, 1.0f + (GameGlobals::skillFactor + 1.0f) * 0.5f);
  EXPECT_EQ(men->speed, GameGlobals::skillFactor * 1.5f);
  expectCleanEnd();
}

TEST_F(ChapterWorld, Chapter3CountDowns) {
  struct Case {
    const char* name;
    i32 index;
    i32 bailOuts;  // addTargets(1) calls before the kills
    int kills;
    int completeAfter;
  } cases[] = {
      {"13: two cars", 13, 0, 2, 2},
      {"14: four cars", 14, 0, 4, 4},
      {"15: twenty-one men", 15, 0, 20, 0},
      {"15: the last man", 15, 0, 21, 21},
      {"16: two building parts", 16, 0, 2, 2},
      {"17: two cannons", 17, 0, 2, 2},
      {"18: no crew out", 18, 0, 21, 21},
      {"18: three officers out need three more", 18, 3, 23, 0},
      {"18: and then complete", 18, 3, 24, 24},
      {"13: bail-outs are not counted here", 13, 2, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases share one governor; without the reset a case would see the win of the one before.
    governor.completed = 0;
    governor.completions = 0;
    Mission2* m = start(c.index);
    ASSERT_NE(m, nullptr);
    // Bail-outs are reported before any kill, while the count is still above zero.
    for (i32 k = 0; k < c.bailOuts; ++k) m->addTargets(1);
    m->onTaggedDestroyed(120);  // a random Cayuse never counts
    int at = 0;
    for (int k = 0; k < c.kills; ++k) {
      m->onTaggedDestroyed(1);
      // Numbers only the tagged kills; the Cayuse reported before the loop is left out.
      if (governor.completions && !at) at = k + 1;
    }
    EXPECT_EQ(at, c.completeAfter);
    expectCleanEnd();
  }
}

}  // namespace
