// Chapter 1 (missions 1-6): the set-up of each mission as designed,
// the draws its seed pins down, and the shared win rules it hooks.
#include <gtest/gtest.h>

#include "missions/chapter1.h"
#include "tests/missions/chapter_world_fixture.h"

namespace {

using namespace chapter_rows;

// Pins down missions 1 to 6 from two sides. The draw tests run planRows over a mission's rows with
// a fresh MissionSeed and compare the plan with fixed numbers, without starting the mission. The
// ChapterWorld tests start a mission, read the records waiting in the world or report kills
// straight to onTaggedDestroyed, and watch the governor for the completion. targetsOf lets them
// read the counter of the three missions that have one and gives 0 for the rest. Every started
// mission is closed with expectCleanEnd before the next one starts.
i32 targetsOf(Mission* m) {
  if (auto* x = dynamic_cast<Mission_a_day_in_court*>(m)) return x->targetsLeft;
  if (auto* x = dynamic_cast<Mission_the_irish_gold*>(m)) return x->targetsLeft;
  if (auto* x = dynamic_cast<Mission_the_puerto_rican_stampede*>(m)) return x->targetsLeft;
  return 0;  // the first tagged kill wins
}

// The draws of a mission's rows, in order, from its own seed.
std::vector<std::vector<u32>> drawsOf(i32 index, Planned* plan) {
  const MissionSetup& setup = setupFor(index);
  MissionSeed seed(static_cast<u32>(index));
  // One seed object runs through all the rows, so a row that took one draw more or less would
  // shift the numbers of every row after it. The skill is a plain 1.0 because the callers compare
  // draws, looks and seeds, not speeds.
  planRows(setup.rows, setup.rowCount, 1.0f, startPoint(setup), &seed, plan);
  std::vector<std::vector<u32>> out;
  // A row without draws still adds an empty list, which keeps out[i] in step with plan[i]; the
  // target record of mission 1 is such a row.
  for (int i = 0; i < setup.rowCount; ++i) out.emplace_back(plan[i].draws, plan[i].draws + plan[i].drawCount);
  return out;
}

TEST(Chapter1Draws, SeedOutputsGoToTheRowsAsTheBookPinsThem) {
  Planned plan[kMaxRows];
  {
    SCOPED_TRACE("mission 6: look then seed per car, then four power-ups");
    // The seed starts at index x 12389 + 3215, here 74334 + 3215.
    EXPECT_EQ(MissionSeed(6).s, 77549u);
    auto d = drawsOf(6, plan);
    std::vector<std::vector<u32>> want = {{23905, 16270}, {4367, 16290}, {26906, 12748},
                                          {6740}, {8981}, {25397}, {28507}};
    EXPECT_EQ(d, want);
    // A look is a car's first draw scaled to 0..3 by x 4 >> 15: 23905 gives 95620 >> 15 = 2, 4367
    // gives 17468 >> 15 = 0, 26906 gives 107624 >> 15 = 3. The second draw goes into the seed
    // unscaled.
    const i8 looks[3] = {2, 0, 3};
    const u32 seeds[3] = {16270, 16290, 12748};
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(plan[i].look, looks[i]);
      EXPECT_EQ(plan[i].seed, seeds[i]);
    }
  }
  {
    SCOPED_TRACE("mission 1: the target record draws nothing");
    EXPECT_EQ(MissionSeed(1).s, 15604u);
    auto d = drawsOf(1, plan);
    std::vector<std::vector<u32>> want = {{}, {18226}, {19228}, {16393}};
    EXPECT_EQ(d, want);
  }
  {
    SCOPED_TRACE("mission 2: the motorcycles' seeds, then the power-ups");
    auto d = drawsOf(2, plan);
    std::vector<std::vector<u32>> want = {{25915}, {12083}, {20542}, {27770}, {25888}};
    EXPECT_EQ(d, want);
  }
}

TEST(Chapter1Draws, PowerUpsLieBetweenTheirTwoPointsWithinTheSpread) {
  // randomPointBetween: t from the draw, then a square of half-size 150.
  for (i32 index = 1; index <= 6; ++index) {
    SCOPED_TRACE(index);
    Planned plan[kMaxRows];
    const MissionSetup& setup = setupFor(index);
    MissionSeed seed(static_cast<u32>(index));
    planRows(setup.rows, setup.rowCount, 1.0f, startPoint(setup), &seed, plan);
    for (int i = 0; i < setup.rowCount; ++i) {
      if (plan[i].row->kind != RowKind::PowerUp) continue;
      const Planned& p = plan[i];
      EXPECT_EQ(p.point.y, 100.0f);
      // The limits are the box around both points, widened by 150 on each side; max and min are
      // needed because either point may have the larger coordinate. On a slanting segment the box
      // is wider than the scatter itself, so this is a bound and not an exact check.
      EXPECT_LE(p.point.x, std::max(p.a.x, p.b.x) + 150.0f);
      EXPECT_GE(p.point.x, std::min(p.a.x, p.b.x) - 150.0f);
      EXPECT_LE(p.point.z, std::max(p.a.z, p.b.z) + 150.0f);
      EXPECT_GE(p.point.z, std::min(p.a.z, p.b.z) - 150.0f);
    }
  }
}

TEST(Chapter1Draws, SpeedAndHitPointFactorsFollowTheSkill) {
  // NORMAL: s = 2/37 x 0.5 + 1 for mission 2; the motorcycles go (s + 1) x 0.25.
  Planned plan[kMaxRows];
  const f32 s2 = skillFactorFor(2, 1);
  const MissionSetup& court = setupFor(2);
  MissionSeed seed(2);
  planRows(court.rows, court.rowCount, s2, startPoint(court), &seed, plan);
  // With s2 = 1.027 this is 2.027 x 0.25 = 0.507. The comparison is exact, so a different order of
  // the f32 operations on either side could break it by a rounding step.
  EXPECT_EQ(plan[0].speed, (s2 + 1.0f) * 0.25f);
  EXPECT_EQ(plan[0].hitPoints, 2.5f);
  const f32 s5 = skillFactorFor(5, 0);
  const MissionSetup& gold = setupFor(5);
  MissionSeed seed5(5);
  planRows(gold.rows, gold.rowCount, s5, startPoint(gold), &seed5, plan);
  EXPECT_EQ(plan[0].speed, (s5 + 1.0f) * 0.1f);  // police car
  EXPECT_EQ(plan[2].speed, s5);                   // the armed men walk at s
  EXPECT_EQ(plan[2].hitPoints, 4.0f);
}

TEST_F(ChapterWorld, Chapter1SetUps) {
  // The counts agree with the draws pinned above: in the line of mission 6 the 3 matches its cars,
  // the 4 its power-ups, and the 10 their 3 x 2 + 4 draws. Missions 1, 3 and 4 show 0 targets
  // because targetsOf falls through to 0 for them.
  const SetupCase cases[] = {
      {1, 5, 0, {100, 0, 0, 0, 0, 0, 0, 0}, WeaponSlot::Rifle, 1, 0, "C1", 3, 0, 3},
      {2, 0, 1, {200, 300, 0, 0, 0, 0, 0, 0}, WeaponSlot::Rifle, 1, 2, "D3 D4", 3, 0, 5},
      {3, 0, 1, {20, 0, 5, 0, 0, 0, 0, 0}, WeaponSlot::Rifle, 1, 0, "D5", 2, 0, 3},
      {4, 0, 1, {100, 150, 0, 0, 0, 0, 0, 0}, WeaponSlot::Rifle, 1, 0, "C2", 3, 0, 3},
      {5, 5, 0, {50, 100, 0, 0, 0, 0, 0, 0}, WeaponSlot::Rifle, 1, 5, "D7 D8 P6", 3, 0, 6},
      {6, 0, 1, {200, 150, 0, 0, 0, 0, 0, 0}, WeaponSlot::Rifle, 1, 3, "D9 D10 D11", 4, 0, 10},
  };
  for (const SetupCase& c : cases) checkSetup(c, targetsOf);
}

TEST_F(ChapterWorld, Chapter1RecordValues) {
  // Values the rows carry into the records.
  start(3);
  std::vector<EggMod*> records = waitingRecords();
  ASSERT_EQ(records.size(), 1u);
  auto* truck = dynamic_cast<EggLaunchDrivingCar*>(records[0]);
  ASSERT_NE(truck, nullptr);
  EXPECT_EQ(truck->vehicleType, 6);
  EXPECT_EQ(truck->colour, 0);  // body and container both colour 0
  EXPECT_EQ(truck->colour2, 0);
  EXPECT_EQ(truck->occupantLook, -2);
  EXPECT_EQ(truck->hitPointFactor, 8.0f);
  // The first output of the seed of mission 3: 40382 x 214013 + 2531011, cut to 32 bits, is
  // 54869385, and its bits 16-30 are 837.
  EXPECT_EQ(truck->seed, 837u);
  EXPECT_EQ(truck->kind, MarkerKind::Target);
  expectCleanEnd();

  start(5);
  records = waitingRecords();
  ASSERT_EQ(records.size(), 3u);
  for (int i = 0; i < 2; ++i) {
    auto* police = dynamic_cast<EggLaunchDrivingCar*>(records[i]);
    ASSERT_NE(police, nullptr);
    EXPECT_EQ(police->vehicleType, 2);
    EXPECT_EQ(police->missionTag, 0);  // their deaths never count
    EXPECT_EQ(police->occupantLook, 5);
    EXPECT_EQ(police->kind, MarkerKind::Hostile);
  }
  auto* men = dynamic_cast<EggLaunchMob*>(records[2]);
  ASSERT_NE(men, nullptr);
  EXPECT_EQ(men->count, 5);
  EXPECT_EQ(men->look, -1);
  EXPECT_EQ(men->spread, 20.0f);
  // The third output of the seed of mission 5; each police car before the men takes one draw, its
  // look being fixed at 5.
  EXPECT_EQ(men->seed, 218u);
  expectCleanEnd();
}

// Kills reported in order, with the completion they must (or must not) bring.
struct KillCase {
  const char* name;
  i32 index;
  std::vector<i32> before;  // addTargets counts reported first
  std::vector<i32> tags;
  int completeAfter;        // 1-based kill that completes, 0 none
  // Compared for missions 2, 5 and 6 only, the ones whose counter targetsOf can read.
  i32 targetsAfter;
};

TEST_F(ChapterWorld, Chapter1WinRules) {
  // Mission 6 starts at 3 targets. Two bail-outs raise that to 5, so four kills leave 1 and the
  // fifth completes; with no bail-outs the third kill completes and a fourth takes the count to
  // -1.
  const KillCase cases[] = {
      {"1: the car completes", 1, {}, {1}, 1, 0},
      {"1: a random Cayuse only frees its kind", 1, {}, {120}, 0, 0},
      {"2: first rider plays the voice only", 2, {}, {1}, 0, 1},
      {"2: second rider completes", 2, {}, {1, 1}, 2, 0},
      {"2: aircraft never count", 2, {}, {121, 1, 122, 1}, 4, 0},
      {"3: the truck completes", 3, {}, {1}, 1, 0},
      {"4: the car completes", 4, {}, {1}, 1, 0},
      {"5: the fifth man completes", 5, {}, {1, 1, 1, 1, 1}, 5, 0},
      {"5: four men are not enough", 5, {}, {1, 1, 1, 1}, 0, 1},
      {"6: no bail-outs, three cars", 6, {}, {1, 1, 1}, 3, 0},
      {"6: two bail-outs need two more kills", 6, {1, 1}, {1, 1, 1, 1}, 0, 1},
      {"6: and then complete", 6, {1, 1}, {1, 1, 1, 1, 1}, 5, 0},
      {"6: after zero the count goes negative, once complete", 6, {}, {1, 1, 1, 1}, 3, -1},
  };
  for (const KillCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The governor outlives the single case, so the completion of one mission would otherwise be
    // taken for that of the next.
    governor.completed = governor.failed = 0;
    governor.completions = 0;
    Mission2* m = start(c.index);
    ASSERT_NE(m, nullptr);
    for (i32 n : c.before) m->addTargets(n);
    int completedAt = 0;
    for (size_t k = 0; k < c.tags.size(); ++k) {
      m->onTaggedDestroyed(c.tags[k]);
      // Keeps the first kill that completed, counted from 1, so a further kill after the win does
      // not move it.
      if (governor.completions && !completedAt) completedAt = static_cast<int>(k) + 1;
    }
    EXPECT_EQ(completedAt, c.completeAfter);
    EXPECT_LE(governor.completions, 1);
    if (c.completeAfter) {
      EXPECT_EQ(governor.lastHow, 1);
    }
    if (c.index == 2 || c.index == 5 || c.index == 6) {
      EXPECT_EQ(targetsOf(m), c.targetsAfter);
    }
    expectCleanEnd();
  }
}

TEST_F(ChapterWorld, Chapter1RandomAircraftTagsFreeTheirKind) {
  Mission2* m = start(6);
  ASSERT_NE(m, nullptr);
  // Set by hand, so that each of the three tags has one aircraft to take off and the sum can only
  // reach 0 if all three kinds are freed.
  m->aliveX = m->aliveY = m->aliveZ = 1;
  m->onTaggedDestroyed(120);
  m->onTaggedDestroyed(121);
  m->onTaggedDestroyed(122);
  EXPECT_EQ(m->aliveX + m->aliveY + m->aliveZ, 0);
  EXPECT_EQ(targetsOf(m), 3);
  EXPECT_EQ(governor.completions, 0);
  expectCleanEnd();
}

}  // namespace
