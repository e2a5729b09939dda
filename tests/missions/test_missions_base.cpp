// The mission base: difficulty and aircraft quotas by index and difficulty,
// which power-ups a mission lets drop and what asking costs the caller's
// seed, the scatter point of mission power-ups, the factory's range, and the
// shared win rules against a recording governor.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/globals.h"
#include "missions/mission2.h"
#include "missions/mission_escape.h"
#include "missions/mission_factory.h"
#include "missions/mission_frame.h"
#include "tests/harness/arena.h"
#include "tests/harness/harness.h"

namespace {

class RecordingGovernor : public Governor {
public:
  int completes = 0;  // accepted calls
  int messages = 0;
  const char* lastText = nullptr;
  bool complete(i32 how) override {
    bool ok = Governor::complete(how);
    if (ok) ++completes;
    return ok;
  }
  bool isPaused() override { return false; }
  void showMessage(const char* text, f32) override {
    ++messages;
    lastText = text;
  }
};

class MissionBase : public ::testing::Test {
protected:
  Arena arena;
  RecordingGovernor governor;
  Mission* saved = nullptr;

  void SetUp() override {
    saved = GameGlobals::mission;
    GameGlobals::governor = &governor;
  }
  void TearDown() override {
    if (GameGlobals::mission != saved) poolFree(GameGlobals::mission);
    GameGlobals::mission = saved;
    GameGlobals::governor = &arena.governor;
  }
  Mission2* make(u32 index, u8 difficulty) {
    if (GameGlobals::mission != saved) poolFree(GameGlobals::mission);
    GameGlobals::missionIndex = index;
    GameGlobals::difficulty = difficulty;
    return poolNew<Mission2>();
  }
};

TEST_F(MissionBase, SkillFactorAndAircraftQuotasFollowIndexAndDifficulty) {
  struct Case {
    u32 index;
    u8 difficulty;
    f32 skill;
    u16 qx, qy, qz;
  } cases[] = {
      {0, 0, 0.66f, 0, 0, 0},       {0, 1, 1.0f, 0, 0, 0},       {37, 1, 1.5f, 0 + 4, 3, 2},
      {37, 2, 2.25f, 5, 4, 3},      {24, 2, 0, 0, 0, 0},         {25, 0, 0, 3, 0, 0},
      {30, 1, 0, 4, 0, 0},          {31, 0, 0, 3, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mission " << c.index << " difficulty " << (int)c.difficulty);
    Mission2* m = make(c.index, c.difficulty);
    EXPECT_EQ(GameGlobals::mission, m);
    if (c.skill > 0) {
      EXPECT_FLOAT_EQ(GameGlobals::skillFactor, c.skill);
    }
    EXPECT_EQ(m->quotaX, c.qx);
    EXPECT_EQ(m->quotaY, c.qy);
    EXPECT_EQ(m->quotaZ, c.qz);
    EXPECT_EQ(m->aliveX + m->aliveY + m->aliveZ, 0);
  }
  // Between the ends the factor climbs with the index, the same on every difficulty.
  EXPECT_FLOAT_EQ(skillFactorFor(18, 1), (f32)(18 / 37.0 * 0.5 + 1.0));
  EXPECT_LT(skillFactorFor(18, 0), skillFactorFor(18, 1));
  EXPECT_GT(skillFactorFor(18, 2), skillFactorFor(18, 1));
}

TEST_F(MissionBase, PowerUpWeightsOpenWithTheStory) {
  // rifle, MG, missiles, rockets, bombs, mines, gas, oil, fuel, repair
  struct Case {
    u32 index;
    u16 w[10];
  } cases[] = {
      {0, {16, 0, 0, 0, 0, 0, 0, 0, 16, 8}},   {3, {16, 0, 0, 0, 0, 0, 0, 0, 16, 8}},
      {4, {16, 32, 0, 0, 0, 0, 0, 0, 16, 8}},  {7, {16, 32, 0, 32, 0, 0, 0, 0, 16, 8}},
      {13, {16, 32, 16, 32, 0, 0, 0, 0, 16, 8}}, {19, {16, 32, 16, 32, 8, 0, 8, 8, 16, 8}},
      {37, {16, 32, 16, 32, 8, 0, 8, 8, 16, 8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mission " << c.index);
    Mission2* m = make(c.index, 1);
    for (int k = 0; k < 10; ++k) EXPECT_EQ(m->powerUpWeight[k], c.w[k]) << "kind " << k;
  }
}

// Each enabled kind costs one step of the caller's seed; the draw of a kind
// passes when bits 16-25 of the stepped seed are below its weight.
TEST_F(MissionBase, PickPowerUpStepsTheCallersSeedOncePerEnabledKind) {
  struct Case {
    u32 index;
    int enabled;
  } cases[] = {{0, 3}, {4, 4}, {7, 5}, {13, 6}, {19, 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mission " << c.index);
    Mission2* m = make(c.index, 0);
    // A seed for which nothing drops: found by asking.
    u32 seed = 1;
    for (;; ++seed) {
      u32 probe = seed;
      if (m->pickPowerUp(&probe) < 0) break;
    }
    u32 expect = seed;
    for (int i = 0; i < c.enabled; ++i) expect = expect * 214013u + 2531011u;
    u32 s = seed;
    EXPECT_EQ(m->pickPowerUp(&s), -1);
    EXPECT_EQ(s, expect);
  }
  // A drop stops the walk: the first kind passes on its own step.
  Mission2* m = make(0, 1);
  int found = 0;
  for (u32 seed = 1; seed < 20000 && found < 50; ++seed) {
    u32 next = seed * 214013u + 2531011u;
    if (((next >> 16) & 0x3ff) >= 16) continue;
    ++found;
    u32 s = seed;
    EXPECT_EQ(m->pickPowerUp(&s), 0);
    EXPECT_EQ(s, next);
  }
  EXPECT_EQ(found, 50);
  // Over many objects the drops come in the table's proportions (mission 0:
  // rifle 16, fuel 16 of what is left, repair 8).
  int counts[10] = {};
  int none = 0;
  u32 s = 12345;
  for (int i = 0; i < 100000; ++i) {
    i32 k = m->pickPowerUp(&s);
    if (k < 0) ++none; else ++counts[k];
  }
  EXPECT_NEAR(counts[0] / 100000.0, 16 / 1024.0, 0.003);
  EXPECT_NEAR(counts[8] / 100000.0, 16 / 1024.0, 0.003);
  EXPECT_NEAR(counts[9] / 100000.0, 8 / 1024.0, 0.002);
  EXPECT_EQ(counts[1] + counts[2] + counts[3] + counts[4] + counts[5] + counts[6] + counts[7], 0);
}

// The scatter is a square of half-size dist around a point of the segment,
// never a circle of radius dist.
TEST_F(MissionBase, RandomPointBetweenScattersInASquareAroundTheSegment) {
  Vec3 a{0, 0, 0}, b{1000, 50, 0};
  Vec3 out;
  // No scatter: the point of the segment the first step picks (38 / 32767 of
  // the way from b to a for seed 0), lifted to 100.
  randomPointBetween(&out, &a, &b, 0, 0.0f);
  EXPECT_NEAR(out.x, 1000.0f - 1000.0f * 38.0f / 32767.0f, 1e-3);
  EXPECT_EQ(out.y, 100.0f);
  EXPECT_EQ(out.z, 0.0f);

  Vec3 p{-200, 0, 300};
  bool beyondCircle = false;
  for (u32 seed = 0; seed < 2000; ++seed) {
    randomPointBetween(&out, &p, &p, seed, 150.0f);
    ASSERT_LE(std::fabs(out.x - p.x), 150.0f);
    ASSERT_LE(std::fabs(out.z - p.z), 150.0f);
    ASSERT_EQ(out.y, 100.0f);
    if (std::hypot(out.x - p.x, out.z - p.z) > 160.0) beyondCircle = true;
  }
  EXPECT_TRUE(beyondCircle) << "corners of the square are reached";

  // Clamped to the city.
  Vec3 edge{3900, 0, -3900};
  for (u32 seed = 0; seed < 200; ++seed) {
    randomPointBetween(&out, &edge, &edge, seed, 150.0f);
    ASSERT_LE(out.x, 3880.0f);
    ASSERT_GE(out.z, -3880.0f);
  }
}

TEST_F(MissionBase, FactoryBuildsTheEscapeAtZeroAndNothingOutsideTheBook) {
  for (i32 index : {-1, 38, 1000}) {
    SCOPED_TRACE(index);
    GameGlobals::mission = saved;
    EXPECT_EQ(createMission(index), nullptr);
    EXPECT_EQ(GameGlobals::mission, saved);
  }
  GameGlobals::missionIndex = 0;
  GameGlobals::difficulty = 1;
  Mission* m = createMission(0);
  ASSERT_NE(m, nullptr);
  EXPECT_NE(dynamic_cast<Mission_the_escape*>(m), nullptr);
  EXPECT_EQ(GameGlobals::mission, m);
  ASSERT_NE(GameGlobals::player, nullptr);
  arena.chopper = playerChopper();  // the arena releases it
}

TEST_F(MissionBase, SharedWinRules) {
  Mission2* m = make(12, 1);
  // Random aircraft only free their kind.
  m->aliveX = m->aliveY = m->aliveZ = 1;
  i32 left = 2;
  winOnCountDown(m, &left, 120);
  winOnFirstTarget(m, 121);
  winOnCountToZero(m, &left, 122);
  EXPECT_EQ(m->aliveX + m->aliveY + m->aliveZ, 0);
  EXPECT_EQ(left, 2);
  EXPECT_EQ(governor.completed, 0);

  // Count-down: raised at run time, it needs that many more kills.
  countTargets(&left, 1);
  winOnCountDown(m, &left, 1);
  winOnCountDown(m, &left, 1);
  EXPECT_EQ(governor.completed, 0);
  winOnCountDown(m, &left, 1);
  EXPECT_EQ(governor.completes, 1);
  EXPECT_EQ(left, 0);

  // Count to zero completes only on exactly zero; later kills drive it negative.
  RecordingGovernor second;
  GameGlobals::governor = &second;
  left = 1;
  winOnCountToZero(m, &left, 3);
  EXPECT_EQ(second.completes, 1);
  winOnCountToZero(m, &left, 3);
  EXPECT_EQ(left, -1);
  EXPECT_EQ(second.completes, 1);
  RecordingGovernor third;
  GameGlobals::governor = &third;
  winOnCountToZero(m, &left, 3);
  EXPECT_EQ(third.completes, 0) << "a negative count never completes";

  // The first tagged kill wins.
  winOnFirstTarget(m, 1);
  EXPECT_EQ(third.completes, 1);
  GameGlobals::governor = &governor;
}

// The constructor's seed depends on the index alone: the same points every play.
TEST_F(MissionBase, MissionSeedStepsFromTheIndex) {
  MissionSeed a(5), b(5), c(6);
  EXPECT_EQ(a.s, 5u * 12389u + 3215u);
  u32 first = a.next15();
  EXPECT_EQ(first, ((a.s) >> 16) & 0x7fffu);
  EXPECT_EQ(b.next15(), first);
  EXPECT_NE(c.next15(), first);
  i8 look = a.nextLook();
  EXPECT_GE(look, 0);
  EXPECT_LE(look, 3);
}

}  // namespace
