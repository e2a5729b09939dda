// Pools, fountains and water sheets: the ring of items round a pool, the
// statue of a fountain, what a bullet meets, and how strong the rings under
// the helicopter are by its height.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "city/props.h"
#include "city/water.h"
#include "engine/collision.h"
#include "engine/gfx/genmesh.h"
#include "engine/globals.h"
#include "engine/mesh_data.h"
#include "engine/pool.h"

namespace {

// Builds pools, fountains and a water sheet from fixed seeds under a fresh root node, then walks
// their child lists or sends point queries through the tree. The two counting tests run 400 seeds
// each, so a change in how the constructors draw random numbers can shift their results. The
// bullet test goes through the fixture's query helper, where this callback tallies the hits and
// keeps the kinds of the last one. The ripple test needs no nodes.
struct HitCounter : ColCallback {
  int hits = 0;
  u32 kinds = 0;
  void onHit(const CollisionHit* hit) override {
    hits++;
    kinds = hit->kinds;
  }
};

class WaterTest : public ::testing::Test {
protected:
  Node* root = nullptr;
  // The pool table is made once and kept for later tests, while the globals and root are renewed
  // for each. It has to come before root, which is allocated from the pools.
  void SetUp() override {
    GameGlobals::resetToStart();
    if (!gPoolTable) gPoolTable = new PoolTable();
    root = poolNew<Node>();
  }
  void TearDown() override { root->release(); }
  // The counter is new on each call, so a query that meets nothing returns 0 and sets kinds to 0.
  int hits(Vec3 p, u32 mask, u32* kinds) {
    HitCounter cb;
    CollisionQuery q;
    makePointQuery(&q, p, Vec3{0.05f, 0.05f, 0.05f}, &cb, mask);
    root->collideTree(&q);
    *kinds = cb.kinds;
    return cb.hits;
  }
};

TEST_F(WaterTest, APoolIsRingedBySevenToThirteenItems) {
  Placement at{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
  // These starting values let the first pool replace both; the strict comparison at the end fails
  // if all seeds give the same count.
  int fewest = 99, most = 0;
  for (u32 seed = 1; seed <= 400; ++seed) {
    SCOPED_TRACE(seed);
    Pool* pool = poolNew<Pool>(&at, RandomState{seed * 40503u});
    Node::addChild(root, pool, false, -1, true);
    int items = 0;
    for (Node* c = pool->firstChild; c; c = c->nextSibling) {
      ++items;
      f32 r = std::sqrt(c->placement.x * c->placement.x + c->placement.z * c->placement.z);
      EXPECT_GE(r, 6.49f);
      EXPECT_LE(r, 8.5f);
      bool known = dynamic_cast<Palm*>(c) || dynamic_cast<Parasol*>(c) || dynamic_cast<Sunchair*>(c);
      EXPECT_TRUE(known);
      if (Palm* p = dynamic_cast<Palm*>(c)) {
        EXPECT_GE(p->scale, 0.25f);
        EXPECT_LE(p->scale, 0.35f);
      }
    }
    fewest = std::min(fewest, items);
    most = std::max(most, items);
    EXPECT_GE(items, 7);
    EXPECT_LE(items, 13);
    pool->release();
  }
  EXPECT_LT(fewest, most);
}

TEST_F(WaterTest, AFountainHasAStatueAboutHalfTheTime) {
  Placement at{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
  int statues = 0;
  const int n = 400;
  for (u32 seed = 1; seed <= (u32)n; ++seed) {
    Fountain* f = poolNew<Fountain>(&at, RandomState{seed * 7u});
    Node::addChild(root, f, false, -1, true);
    int here = 0;
    for (Node* c = f->firstChild; c; c = c->nextSibling) {
      GenMesh* g = dynamic_cast<GenMesh*>(c);
      ASSERT_TRUE(g && g->mesh == meshById(MeshId::Statue));
      ++here;
    }
    EXPECT_LE(here, 1);
    statues += here;
    f->release();
  }
  // With n = 400 the count must lie strictly between 160 and 240.
  EXPECT_GT(statues, n * 4 / 10);
  EXPECT_LT(statues, n * 6 / 10);
}

// A bullet in a pool or fountain basin hits water and leaves no hole; a
// basin's sheet answers nothing (its area does).
TEST_F(WaterTest, WhatABulletMeets) {
  Placement a{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, b{100.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
      c{200.0f, -4.0f, 0.0f, 0.0f, 0.0f, 0.0f};
  Pool* pool = poolNew<Pool>(&a, RandomState{1});
  Fountain* fountain = poolNew<Fountain>(&b, RandomState{2});
  Vec3 zero{0.0f, 0.0f, 0.0f};
  Water* sheet = poolNew<Water>(Roof::get(4.0f, 4.0f), &c, &zero);
  Node::addChild(root, pool, false, -1, true);
  Node::addChild(root, fountain, false, -1, true);
  Node::addChild(root, sheet, false, -1, true);
  struct Case {
    const char* name;
    Node* node;
    const Box* local;
    bool hit;
  };
  const Case cases[] = {{"pool", pool, &pool->localBox, true},
                        {"fountain", fountain, &fountain->localBox, true},
                        {"sheet", sheet, nullptr, false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // Adding the local box centre to the world position without turning it is right only because
    // the placements have no rotation. The sheet has no local box here and is probed at its
    // origin.
    Vec3 p{k.node->world.m[12], k.node->world.m[13], k.node->world.m[14]};
    if (k.local) {
      p.x += 0.5f * (k.local->min[0] + k.local->max[0]);
      p.y += 0.5f * (k.local->min[1] + k.local->max[1]);
      p.z += 0.5f * (k.local->min[2] + k.local->max[2]);
    }
    u32 kinds = 0;
    EXPECT_EQ(hits(p, CollisionKind::Water, &kinds) > 0, k.hit);
    if (k.hit) {
      // The query asks for Water alone, but kinds holds the full set reported by the hit, so the
      // other bits can be checked.
      EXPECT_TRUE(kinds & CollisionKind::NoDecal);
      EXPECT_TRUE(kinds & CollisionKind::Solid);
    }
  }
}

TEST(Ripples, StrengthByTheHelicoptersHeight) {
  struct Case {
    f32 above;  // the helicopter over the water
    f32 strength;
  };
  // The values fit (49 - above) / 40 capped at 1: 29 gives 20 / 40 = 0.5, and 3 would give 1.15
  // but is held at 1. A strength of -1 stands for any negative result.
  const Case cases[] = {{60.0f, -1.0f}, {49.5f, -1.0f}, {49.0f, 0.0f}, {29.0f, 0.5f},
                        {9.0f, 1.0f},   {3.0f, 1.0f},   {-2.0f, 1.0f}};
  // Repeating the cases at three water levels shows that only the height difference counts.
  for (f32 water : {-4.0f, 0.0f, 30.0f}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(c.above) + " above water at " + std::to_string(water));
      f32 k = rippleStrength(water + c.above, water);
      if (c.strength < 0.0f) {
        EXPECT_LT(k, 0.0f) << "no rings";
      } else {
        EXPECT_NEAR(k, c.strength, 1e-5f);
      }
    }
  }
}

}  // namespace
