// The enemy aircraft's shared flight and damage against a stand-in
// helicopter: hits from the player and from others, blasts, the smoke, the
// dying spiral and its three ways to crash, the mode timer, the firing cone
// and the probe that climbs over a blocking box.
#include <gtest/gtest.h>

#include <cmath>

#include "enemy_fixture.h"
#include "../weapons/weapons_fixture.h"
#include "forces/bogey.h"

namespace {

// The smallest aircraft: the base flight and a count of the ticks it
// survived, read only while it still exists.
class TestPlane : public Bogey {
 public:
  TestPlane(RandomState s, const Placement* p) : Actor(Actor::kLinkAtBirth), Bogey(s, p) {}
  void act() override {
    if (!fly()) return;
    ++flownTicks;
  }
  int flownTicks = 0;
};

class BogeyTest : public EnemyTest {
 protected:
  void SetUp() override {
    EnemyTest::SetUp();
    makePlayer({0.0f, 100.0f, 0.0f});
  }
  void TearDown() override {
    drainUnits({GameGlobals::unitsLayer, GameGlobals::debrisLayer}, 600);
    EffectsTest::TearDown();
  }

  TestPlane* launch(u32 seed, Vec3 at) {
    Placement p;
    placementAt(&p, at.x, at.y, at.z);
    TestPlane* b = poolNew<TestPlane>(RandomState{seed}, &p);
    Node::addChild(GameGlobals::unitsLayer, b, false, -1, true);
    return b;
  }
  static void impact(Bogey* b, f32 damage, Node* source) {
    MessageImpact m(nullptr);
    m.damage = damage;
    m.source = source;
    b->receive(&m);
  }
};

TEST_F(BogeyTest, PlayerHitsCountInFullOthersAnEighthWeakOnesHeal) {
  struct Case {
    const char* what;
    f32 armour, damage;
    bool fromPlayer;
    f32 change;
  };
  const Case cases[] = {
      {"player bullet on armour 0.1", 0.1f, 1.0f, true, -0.9f},
      {"enemy bullet on armour 0.1", 0.1f, 4.0f, false, -0.4f},
      {"weak hit on armour 0.75 gives back", 0.75f, 1.0f, false, 0.625f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestPlane* b = launch(7, {50.0f, 80.0f, 0.0f});
    EXPECT_EQ(b->maxHitPoints, 20.0f);
    b->armour = c.armour;
    impact(b, c.damage, c.fromPlayer ? playerStandIn : nullptr);
    EXPECT_NEAR(b->hitPoints - 20.0f, c.change, 1e-5);
    b->release();
  }
}

TEST_F(BogeyTest, BlastsBeyondTheirRadiusDoNothingAndCloseOnesCountAsOne) {
  TestPlane* b = launch(7, {50.0f, 80.0f, 0.0f});
  const Vec3 far{50.0f, 80.0f, 31.0f};
  MessageBlast missed(&far, 30.0f, 15.0f, 100.0f);
  b->receive(&missed);
  EXPECT_EQ(b->hitPoints, 20.0f);
  EXPECT_EQ(b->push.x, 0.0f);
  EXPECT_EQ(b->smoke, nullptr);

  TestPlane* other = launch(7, {50.0f, 80.0f, 0.0f});
  const Vec3 half{50.0f, 80.0f, 0.5f}, one{50.0f, 80.0f, 1.0f};
  MessageBlast close(&half, 10.0f, 0.0f, 5.0f), atOne(&one, 10.0f, 0.0f, 5.0f);
  b->receive(&close);
  other->receive(&atOne);
  EXPECT_EQ(b->hitPoints, other->hitPoints);
  EXPECT_FLOAT_EQ(b->hitPoints, 20.0f - (5.0f * 0.81f - 0.5f));
}

TEST_F(BogeyTest, SmokeDarkensWithDamageAndIsBlackOnceDying) {
  TestPlane* b = launch(7, {50.0f, 80.0f, 0.0f});
  b->hitPoints = 16.0f;
  impact(b, 2.5f, playerStandIn);  // to 14 of 20: 70 %
  ASSERT_NE(b->smoke, nullptr);
  EXPECT_EQ(b->smoke->colours[0][0], 178);
  EXPECT_EQ(b->smoke->colours[0][3], 76);
  EXPECT_NEAR(b->smoke->sparkRate, 0.3f, 1e-6);
  impact(b, 100.0f, playerStandIn);
  EXPECT_EQ(b->dyingTicks, 210);
  EXPECT_EQ(b->hitPoints, 0.0f);
  EXPECT_EQ(b->smoke->colours[0][0], 0);
  EXPECT_EQ(b->smoke->colours[0][3], 255);
  EXPECT_EQ(b->smoke->sparkRate, 1.0f);
  impact(b, 100.0f, playerStandIn);  // another while dying does not restart the count
  EXPECT_EQ(b->dyingTicks, 210);
}

TEST_F(BogeyTest, ModeTogglesOnTheFirstActThenEvery420To540Ticks) {
  for (u32 seed : {1u, 2u, 99u, 12345u, 777777u}) {
    SCOPED_TRACE(seed);
    TestPlane* b = launch(seed, {300.0f, 80.0f, 0.0f});
    EXPECT_EQ(b->attacking, 1);
    b->act();
    EXPECT_EQ(b->attacking, 0);
    EXPECT_GE(b->modeTicks, 420);
    EXPECT_LE(b->modeTicks, 540);
    const i32 hold = b->modeTicks;
    for (i32 i = 0; i < hold - 1; ++i) b->act();
    EXPECT_EQ(b->attacking, 0);
    b->act();
    EXPECT_EQ(b->attacking, 1);
    b->release();
  }
}

TEST_F(BogeyTest, DyingAircraftCrashesAfter210TicksBelowHeight5OrOnTouchingAnything) {
  struct Case {
    const char* what;
    f32 aimY;       // the aim point's height once dying
    bool wallHere;  // a solid box around the aircraft
    int survived;   // acts it lives through
  };
  const Case cases[] = {
      {"the full count", 100000.0f, false, 209},
      {"aim sinks below 5", 5.3f, false, 0},
      {"touches a solid box", 100000.0f, true, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    mission.clear();
    ArenaBox* wall = nullptr;
    if (c.wallHere) {
      wall = poolNew<ArenaBox>(500.0f, 80.0f, 0.0f, 20.0f, 20.0f, 20.0f, CollisionKind::Solid);
      Node::addChild(GameGlobals::worldRoot, wall, false, -1, true);
    }
    TestPlane* b = launch(11, {500.0f, 80.0f, 0.0f});
    b->missionTag = 0;  // tag 0 is reported like any other
    impact(b, 100.0f, playerStandIn);
    b->aimPoint = {500.0f, c.aimY, 0.0f};
    b->push = {0.0f, 0.0f, 0.0f};
    const Actor* asActor = b;  // compared by address only once it is gone
    int acts = 0;
    TestPlane* alive = b;
    while (alive && acts < 400) {
      ++GameGlobals::tick;
      const int flown = alive->flownTicks;
      alive->act();
      // The act may have released it: look it up in the layer, not in the block.
      bool found = false;
      for (Node* n = GameGlobals::unitsLayer->firstChild; n; n = n->nextSibling) found |= n == alive;
      if (!found) break;
      EXPECT_EQ(alive->flownTicks, flown + 1);
      ++acts;
    }
    if (c.survived >= 0) {
      EXPECT_EQ(acts, c.survived);
    } else {
      EXPECT_LE(acts, 4);  // the box test runs every fourth tick
    }
    bool listed = false;
    for (Actor* a = GameGlobals::actors; a; a = a->next) listed |= a == asActor;
    EXPECT_FALSE(listed);
    const auto tags = mission.callsOf(RecordingMission::Hook::TaggedDestroyed);
    ASSERT_EQ(tags.size(), 1u);
    EXPECT_EQ(tags[0].value, 0u);
    if (wall) wall->release();
  }
}

TEST_F(BogeyTest, FiringConeNeedsAHorizontalDirectionWithin60Units) {
  struct Case {
    const char* what;
    Vec3 player;
    bool inCone;
  };
  // The aircraft at (0, 80, 0) faces -z.
  const Case cases[] = {
      {"straight above", {0.0f, 150.0f, 0.0f}, false},
      {"straight below", {0.0f, 20.0f, 0.0f}, false},
      {"ahead at 30", {0.0f, 80.0f, -30.0f}, true},
      {"ahead at 61", {0.0f, 80.0f, -61.0f}, false},
      {"behind at 30", {0.0f, 80.0f, 30.0f}, false},
  };
  TestPlane* b = launch(3, {0.0f, 80.0f, 0.0f});
  b->heading = {0.0f, 0.0f, -1.0f};
  b->attacking = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    placementAt(&playerStandIn->placement, c.player.x, c.player.y, c.player.z);
    EXPECT_EQ(b->inFiringCone(0.2f), c.inCone);
  }
  placementAt(&playerStandIn->placement, 0.0f, 80.0f, -30.0f);
  b->attacking = 0;
  EXPECT_FALSE(b->inFiringCone(0.2f));
}

TEST_F(BogeyTest, ProbeAgainstABlockingBoxClimbs) {
  for (bool blocked : {false, true}) {
    SCOPED_TRACE(blocked);
    ArenaBox* wall = nullptr;
    if (blocked) {
      wall = poolNew<ArenaBox>(-320.0f, 60.0f, 0.0f, 5.0f, 60.0f, 60.0f, CollisionKind::Solid);
      Node::addChild(GameGlobals::worldRoot, wall, false, -1, true);
    }
    TestPlane* b = launch(5, {-280.0f, 60.0f, 0.0f});
    b->modeTicks = 1000;  // keep the aim where it is set
    b->attacking = 0;
    b->aimPoint = {-600.0f, 60.0f, 0.0f};
    b->distanceEstimate = 0.0f;
    ++GameGlobals::tick;
    b->act();
    if (blocked) {
      EXPECT_GT(b->placement.y, 60.05f);
    } else {
      EXPECT_NEAR(b->placement.y, 60.0f, 1e-4);
      EXPECT_LT(b->placement.x, -280.0f);
    }
    b->release();
    if (wall) wall->release();
  }
}

TEST_F(BogeyTest, AtItsAimPointItStaysPutWithoutNaN) {
  // Fresh aircraft aim at the origin until the aim point is first set.
  TestPlane* b = launch(8, {0.0f, 0.0f, 0.0f});
  b->modeTicks = 1000;
  b->attacking = 0;
  ++GameGlobals::tick;
  b->act();
  EXPECT_EQ(b->placement.x, 0.0f);
  EXPECT_EQ(b->placement.y, 0.0f);
  EXPECT_FALSE(std::isnan(b->placement.pitch));
  EXPECT_FALSE(std::isnan(b->placement.yaw));
}

}  // namespace
