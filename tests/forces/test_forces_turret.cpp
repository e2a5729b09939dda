// The turret mix-in against a stand-in player node: the reach band and range
// at two skill levels, the short-way wrap, the burst lengths and the re-arm
// delays of people and gun emplacements.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "effects/effect_node.h"
#include "engine/globals.h"
#include "engine/node.h"
#include "engine/pool.h"
#include "forces/turret.h"

namespace {

// An owner standing at the world origin, unrotated, that counts its shots.
class TestGun : public Turret {
 public:
  TestGun(u32 seed, const TurretParams* p) : Turret(seed, p) {
    matrixIdentity(&world);
    matrixIdentity(&inverse);
  }
  void fire() override { ++fired; }
  const Mat4* ownerWorld() override { return &world; }
  const Mat4* ownerInverseWorld() override { return &inverse; }
  Mat4 world;
  Mat4 inverse;
  int fired = 0;
};

class TurretTest : public ::testing::Test {
 protected:
  Node* player = nullptr;

  void SetUp() override {
    GameGlobals::resetToStart();
    if (!gPoolTable) gPoolTable = new PoolTable;
    player = poolNew<Node>();
    GameGlobals::player = player;
    GameGlobals::tick = 5000;
    GameGlobals::skillFactor = 1.0f;
  }
  void TearDown() override {
    GameGlobals::player = nullptr;
    player->release();
  }

  void placePlayer(f32 x, f32 y, f32 z) { placementAt(&player->placement, x, y, z); }

  // The player hovers: the look sees no motion to lead.
  void hover(Turret* t) {
    t->lastTarget = {player->placement.x, player->placement.y, player->placement.z};
  }

  static void step(Turret* t) {
    ++GameGlobals::tick;
    t->update();
  }
};

TEST_F(TurretTest, ReachBandAndRangeScaleWithSkill) {
  struct Case {
    const char* what;
    const TurretParams* params;
    f32 skill;
    f32 dy, horizontal;
    bool inReach;
  };
  const TurretParams* man = &kManTurretParams;
  const TurretParams* gun = &kCannonTurretParams;
  const Case cases[] = {
      {"man on the lower bound", man, 1.0f, -10.0f, 0.0f, true},
      {"man below the band", man, 1.0f, -10.01f, 0.0f, false},
      {"man on the upper bound", man, 1.0f, 80.0f, 10.0f, true},
      {"man above the band", man, 1.0f, 80.01f, 10.0f, false},
      {"man at the range", man, 1.0f, 0.0f, 70.0f, true},
      {"man beyond the range", man, 1.0f, 0.0f, 70.01f, false},
      {"emplacement upper bound", gun, 1.0f, 200.0f, 10.0f, true},
      {"emplacement above", gun, 1.0f, 200.1f, 10.0f, false},
      {"emplacement at the range", gun, 1.0f, 5.0f, 100.0f, true},
      {"emplacement beyond", gun, 1.0f, 5.0f, 100.01f, false},
      // At skill 1.5 the limits grow by 7/6.
      {"man range x7/6", man, 1.5f, 0.0f, 81.6f, true},
      {"man beyond x7/6", man, 1.5f, 0.0f, 81.7f, false},
      {"man height x7/6", man, 1.5f, 93.3f, 0.0f, true},
      {"man above x7/6", man, 1.5f, 93.4f, 0.0f, false},
      {"man low x7/6", man, 1.5f, -11.6f, 0.0f, true},
      {"emplacement range x7/6", gun, 1.5f, 5.0f, 116.6f, true},
      {"emplacement beyond x7/6", gun, 1.5f, 5.0f, 116.7f, false},
      {"emplacement height x7/6", gun, 1.5f, 233.3f, 0.0f, true},
      {"emplacement above x7/6", gun, 1.5f, 233.4f, 0.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameGlobals::skillFactor = c.skill;
    TestGun t(77, c.params);
    placePlayer(0.0f, c.dy, -c.horizontal);
    hover(&t);
    t.update();
    if (c.inReach) {
      EXPECT_NE(t.state, TurretState::Acquire);
    } else {
      EXPECT_EQ(t.state, TurretState::Acquire);
      EXPECT_EQ(t.timer, GameGlobals::tick + c.params->reaimTicks);  // the next look
    }
  }
}

TEST_F(TurretTest, FirstLookLeadsByTheWholePositionThenAimsAHoverer) {
  TestGun t(3, &kCannonTurretParams);
  placePlayer(0.0f, 50.0f, -80.0f);
  t.update();  // lastTarget starts at the origin: the lead throws the aim far out
  EXPECT_EQ(t.state, TurretState::Acquire);
  for (int i = 0; i < 6; ++i) step(&t);
  EXPECT_EQ(t.state, TurretState::Acquire);
  step(&t);  // the look due 7 ticks later sees a still player
  // Dead ahead: the yaw step of the look lands at once, the pitch comes next.
  ASSERT_EQ(t.state, TurretState::TurnPitch);
  EXPECT_EQ(t.desiredYaw, 0.0f);
  EXPECT_EQ(t.desiredPitch, fastAtan2Deg(50.0f, 80.0f));
}

TEST_F(TurretTest, YawWrapsTheShortWayThrough180) {
  TestGun t(9, &kCannonTurretParams);
  t.yaw = 170.0f;
  // The player lies toward yaw -170: a little to +x of straight behind.
  placePlayer(std::sin(10.0f * 3.14159265f / 180.0f) * 50.0f, 5.0f,
              std::cos(10.0f * 3.14159265f / 180.0f) * 50.0f);
  hover(&t);
  t.update();
  ASSERT_EQ(t.state, TurretState::TurnYaw);
  const f32 look = fastAtan2Deg(-player->placement.x, -player->placement.z);
  ASSERT_LT(look, -160.0f);
  EXPECT_FLOAT_EQ(t.desiredYaw, look + 360.0f);
  EXPECT_LT(t.desiredYaw - t.yaw, 25.0f);
  int turns = 1;  // the look's own call took the first step
  while (t.state == TurretState::TurnYaw) {
    step(&t);
    ++turns;
    EXPECT_GE(t.yaw, 170.0f);  // never turns back through 0
  }
  EXPECT_EQ(t.yaw, t.desiredYaw);
  EXPECT_LE(turns, 6);  // about 20 degrees at 4 a tick
  // Yaw first, then the pitch, then the burst.
  EXPECT_EQ(t.state, TurretState::TurnPitch);
}

TEST_F(TurretTest, BurstFiresOncePerTickThenRearmsWithinTheDelayRange) {
  struct Case {
    const char* what;
    const TurretParams* params;
    int shots;
  };
  const Case cases[] = {{"person", &kManTurretParams, 1}, {"emplacement", &kCannonTurretParams, 32}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestGun t(1234, c.params);
    placePlayer(0.0f, 0.0f, -30.0f);  // dead ahead, level: no turning needed beyond one step
    hover(&t);
    int guard = 0;
    while (t.state != TurretState::Burst && guard++ < 200) step(&t);
    ASSERT_EQ(t.state, TurretState::Burst);
    while (t.state == TurretState::Burst) step(&t);
    EXPECT_EQ(t.fired, c.shots);
    EXPECT_EQ(t.state, TurretState::Idle);
    const i32 delay = static_cast<i32>(t.timer - GameGlobals::tick);
    EXPECT_GE(delay, c.params->delayMin);
    EXPECT_LE(delay, c.params->delayMax);
  }
}

TEST_F(TurretTest, RearmDelayCoversItsRangeAndShrinksWithSkill) {
  struct Case {
    const char* what;
    const TurretParams* params;
    f32 skill;
    i32 lo, hi;
  };
  const Case cases[] = {
      {"person s=1", &kManTurretParams, 1.0f, 0, 120},
      {"emplacement s=1", &kCannonTurretParams, 1.0f, 30, 90},
      // (s + 3) / 4 = 1.125 at s = 1.5: 90 / 1.125 = 80, 30 / 1.125 = 26.67
      {"emplacement s=1.5", &kCannonTurretParams, 1.5f, 26, 80},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameGlobals::skillFactor = c.skill;
    TestGun t(42, c.params);
    i32 lo = 1 << 30, hi = -1;
    for (int i = 0; i < 20000; ++i) {
      t.rearm();
      EXPECT_EQ(t.state, TurretState::Idle);
      const i32 d = static_cast<i32>(t.timer - GameGlobals::tick);
      lo = std::min(lo, d);
      hi = std::max(hi, d);
    }
    EXPECT_EQ(lo, c.lo);
    EXPECT_EQ(hi, c.hi);
  }
}

TEST_F(TurretTest, PitchClampsAndAnOwnersTurnIsTakenOut) {
  // An emplacement never aims below its horizontal plane.
  TestGun low(5, &kCannonTurretParams);
  placePlayer(0.0f, -8.0f, -20.0f);
  hover(&low);
  low.update();
  ASSERT_NE(low.state, TurretState::Acquire);
  EXPECT_EQ(low.desiredPitch, 0.0f);

  // An owner turned 90 degrees sees a player on world -x straight ahead.
  TestGun turned(5, &kCannonTurretParams);
  matrixRotationY(&turned.world, static_cast<f32>(90.0 * kDegToRad));
  rigidInverse(&turned.inverse, &turned.world);
  Vec3 ahead{0.0f, 0.0f, -40.0f}, world;
  rotateVector(&world, &turned.world, &ahead);
  placePlayer(world.x, 10.0f, world.z);
  hover(&turned);
  turned.update();
  ASSERT_NE(turned.state, TurretState::Acquire);
  EXPECT_NEAR(turned.desiredYaw, 0.0f, 0.01f);
}

}  // namespace
