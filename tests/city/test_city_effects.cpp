// The effects the city makes, in the minimal form they have until the
// effects work: the self-ending ones must leave the actor list and the scene
// cleanly on their first act, the chimney smoke source must sit at its world
// point, and a cloud must bound the middle half of its sheet, since the city
// grows its areas' boxes by it.
#include <gtest/gtest.h>

#include "effects/chimney_smoke.h"
#include "effects/cloud.h"
#include "effects/explo.h"
#include "effects/factory_chimney.h"
#include "effects/glass_debris.h"
#include "effects/smoke.h"
#include "engine/actor.h"
#include "engine/globals.h"
#include "engine/pool.h"

namespace {

class CityEffects : public ::testing::Test {
protected:
  Node* world = nullptr;
  void SetUp() override {
    if (!gPoolTable) gPoolTable = new PoolTable();
    GameGlobals::actors = nullptr;
    GameGlobals::actorCursor = nullptr;
    world = poolNew<Node>();
    GameGlobals::worldRoot = world;
  }
  void TearDown() override {
    world->release();
    GameGlobals::worldRoot = nullptr;
    EXPECT_EQ(GameGlobals::actors, nullptr);
  }
};

TEST_F(CityEffects, ShortLivedEffectsEndOnTheirFirstActWithoutLeavingAnActor) {
  Vec3 p{1.0f, 2.0f, 3.0f}, v{0.0f, 0.1f, 0.0f};
  Node* made[] = {
      poolNew<Explo>(7u, &v, &p, 4.0f, 0.2f, 1.0f, 45u, 0.0f),
      poolNew<Smoke>(&p, 7u, 0.5f, 0.5f, 0.5f),
      poolNew<GlassDebris>(&p, &v, 7u, 0.25f),
  };
  for (Node* n : made) Node::addChild(world, n, false, -1, true);
  EXPECT_NE(GameGlobals::actors, nullptr);
  runActors();  // each releases itself while the walk is on it
  EXPECT_EQ(world->firstChild, nullptr);
  EXPECT_EQ(GameGlobals::actors, nullptr);
  runActors();
}

TEST_F(CityEffects, SmokeSourcesSitWhereTheyArePlaced) {
  Node* base = poolNew<Node>(100.0f, 10.0f, -50.0f, 0.0f, 90.0f, 0.0f);
  Node::addChild(world, base, false, -1, true);
  Placement at = {0.0f, 5.0f, 2.0f, 0.0f, 0.0f, 0.0f};
  ChimneySmoke* smoke = poolNew<ChimneySmoke>(&at, 11u);
  Node::addChild(base, smoke, false, -1, true);
  // The base's yaw of 90 turns local +z into world +x.
  EXPECT_NEAR(smoke->worldPosition.x, 102.0f, 1e-4);
  EXPECT_NEAR(smoke->worldPosition.y, 15.0f, 1e-4);
  EXPECT_NEAR(smoke->worldPosition.z, -50.0f, 1e-4);
  EXPECT_TRUE(smoke->box.valid);
  EXPECT_EQ(smoke->box.min[0], smoke->box.max[0]);
  EXPECT_EQ(smoke->passFlags & PassFlag::Draw, 0);

  FactoryChimney* chimney = poolNew<FactoryChimney>(&at, 3u);
  Node::addChild(base, chimney, false, -1, true);
  EXPECT_EQ(chimney->kinds, 0x2cu);
  EXPECT_GT(chimney->box.max[1] - chimney->box.min[1], 40.0f);  // the 50-unit stack
  base->release();
}

TEST_F(CityEffects, CloudBoundsTheMiddleHalfOfItsSheetAndGrowsItsArea) {
  Node* area = poolNew<Node>();
  Node::addChild(world, area, false, -1, true);
  area->box = Box{{-1.0f, -10.0f, -1.0f}, {1.0f, 0.0f, 1.0f}, 1};  // a small ground area
  struct Case {
    f32 yaw;
    f32 halfX, halfZ;  // expected half extents of the world box
  };
  // A 40 by 20 sheet: straight, then turned by 90.
  const Case cases[] = {{0.0f, 20.0f, 10.0f}, {90.0f, 10.0f, 20.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.yaw);
    Cloud* cloud = poolNew<Cloud>(5.0f, 80.0f, -5.0f, 40.0f, 20.0f, c.yaw, 0.7f, 0.6f, 0.55f, 0.5f);
    Node::addChild(area, cloud, true, -1, true);
    EXPECT_NEAR(cloud->box.min[0], 5.0f - c.halfX, 1e-3);
    EXPECT_NEAR(cloud->box.max[0], 5.0f + c.halfX, 1e-3);
    EXPECT_NEAR(cloud->box.min[2], -5.0f - c.halfZ, 1e-3);
    EXPECT_NEAR(cloud->box.max[2], -5.0f + c.halfZ, 1e-3);
    EXPECT_NEAR(cloud->box.min[1], 80.0f, 1e-3);
    // The area's box now holds the cloud's.
    EXPECT_LE(area->box.min[0], cloud->box.min[0]);
    EXPECT_GE(area->box.max[2], cloud->box.max[2]);
    EXPECT_GE(area->box.max[1], 80.0f);
    cloud->release();
  }
  area->release();
}

}  // namespace
