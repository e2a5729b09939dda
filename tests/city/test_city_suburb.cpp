// Suburban plots over many seeds: what a plot of each size holds, where the
// trees, pool and hedges may stand, and that a plot rebuilds the same.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "city/area.h"
#include "city/props.h"
#include "city/suburban_estate.h"
#include "engine/gfx/genmesh.h"
#include "engine/globals.h"
#include "engine/mesh_data.h"
#include "engine/pool.h"
#include "rules/spawn_table.h"
#include "tests/city/stand_in_units.h"

namespace {

class SuburbTest : public ::testing::Test {
protected:
  Node* root = nullptr;
  void SetUp() override {
    GameGlobals::resetToStart();
    if (!gPoolTable) gPoolTable = new PoolTable();
    spawnTableUseStandIns();
    root = poolNew<Node>();
  }
  void TearDown() override {
    root->release();
    EXPECT_EQ(standInUnitsAlive(), 0);
  }
  SuburbanEstate* plot(u32 seed, i32 w, i32 h, u32 flags = 0) {
    Placement zero{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    SuburbanEstate* e = poolNew<SuburbanEstate>(&zero, RandomState{seed}, w, h, &flags);
    Node::addChild(root, e, true, -1, true);
    e->buildNow();
    return e;
  }
};

bool isHouse(Node* n) {
  GenMesh* g = dynamic_cast<GenMesh*>(n);
  return g && (g->mesh == meshById(MeshId::SiteBlock) || g->mesh == meshById(MeshId::HouseSquare) ||
               g->mesh == meshById(MeshId::Farmhouse));
}

template <class F>
void eachDeep(Node* n, F f) {
  for (Node* c = n->firstChild; c; c = c->nextSibling) {
    f(c);
    eachDeep(c, f);
  }
}

struct Census {
  int houses = 0, yardTrees = 0, hedgeTrees = 0, palms = 0, pools = 0, gardenItems = 0, strips = 0;
  std::vector<f32> fenceZ, fenceX;  // yaw 0 fences by z, yaw 90 by x
  f32 maxYardTreeZ = -1e9f, maxGardenZ = -1e9f;
  std::vector<Vec3> poolAt;
};

Census count(SuburbanEstate* e, i32 h) {
  Census c;
  eachDeep(e, [&](Node* n) {
    if (isHouse(n)) ++c.houses;
    if (dynamic_cast<Tree*>(n)) {
      // Yard trees stand 2 + scale high (scale under 1.25); hedge trees 4 + scale.
      if (n->placement.y < 3.5f) {
        ++c.yardTrees;
        c.maxYardTreeZ = std::max(c.maxYardTreeZ, n->placement.z);
      } else {
        ++c.hedgeTrees;
      }
    }
    if (dynamic_cast<Palm*>(n) && n->parent && !dynamic_cast<Pool*>(n->parent)) ++c.palms;
    if (dynamic_cast<Pool*>(n)) {
      ++c.pools;
      c.poolAt.push_back(Vec3{n->placement.x, 0.0f, n->placement.z});
    }
    if (dynamic_cast<CarParkStrip*>(n)) ++c.strips;
    GenMesh* g = dynamic_cast<GenMesh*>(n);
    if (g && g->mesh == meshById(MeshId::GardenItem)) {
      ++c.gardenItems;
      c.maxGardenZ = std::max(c.maxGardenZ, n->placement.z);
    }
    if (g && (g->texture == 61 || g->texture == 62) && !isHouse(n)) {
      if (n->placement.yaw == 0.0f) c.fenceZ.push_back(n->placement.z);
      else c.fenceX.push_back(n->placement.x);
    }
  });
  (void)h;
  return c;
}

TEST_F(SuburbTest, WhatAPlotHoldsBySize) {
  struct Case {
    i32 w, h;
    bool house;
    int maxTries;  // tree and palm tries
  };
  const Case cases[] = {{4, 3, false, 0}, {3, 4, false, 0}, {2, 6, false, 0}, {4, 4, true, 1},
                        {5, 4, true, 1},  {6, 6, true, 2},  {4, 6, true, 1}};
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.w) + " x " + std::to_string(k.h));
    int pools = 0;
    for (u32 seed = 1; seed <= 300; ++seed) {
      SuburbanEstate* e = plot(seed * 2654435761u, k.w, k.h);
      Census c = count(e, k.h);
      if (k.house) {
        EXPECT_EQ(c.houses, 1);
        EXPECT_LE(c.yardTrees, k.maxTries);
        EXPECT_LE(c.palms, k.maxTries);
        EXPECT_LE(c.gardenItems, 1);
        EXPECT_LE(c.pools, 1);
        // Neither yard trees nor the garden object stand in the last row.
        if (c.yardTrees) {
          EXPECT_LT(c.maxYardTreeZ, 5.0f * k.h - 10.0f);
        }
        if (c.gardenItems) {
          EXPECT_LT(c.maxGardenZ, 5.0f * k.h - 10.0f);
        }
        // The pool keeps off the edge cells.
        for (const Vec3& p : c.poolAt) {
          EXPECT_LT(std::fabs(p.x), 5.0f * k.w - 10.0f + 0.01f);
          EXPECT_LT(std::fabs(p.z), 5.0f * k.h - 10.0f + 0.01f);
        }
        pools += c.pools;
      } else {
        EXPECT_EQ(c.houses, 0);
        EXPECT_EQ(c.pools, 0);
        if (k.w < 3 || k.h < 3) {
          EXPECT_EQ(c.strips, 0) << "no strips on a lot 2 cells across";
        }
      }
      // No hedges without inner or earth sides.
      EXPECT_TRUE(c.fenceZ.empty() && c.fenceX.empty());
      e->release();
    }
    // On a 6 x 6 plot the house leaves inner cells free for a pool often.
    if (k.w == 6 && k.h == 6) {
      EXPECT_GT(pools, 0);
    }
  }
}

TEST_F(SuburbTest, HedgesFollowTheSideCodes) {
  struct Case {
    u32 x0, x1, z0, z1;
    std::vector<f32> z;  // yaw 0 fences at these z (w = h = 5)
    std::vector<f32> x;  // yaw 90 fences at these x
  };
  const Case cases[] = {
      {0, 0, 0, 2, {25.0f, 35.0f}, {}},
      {0, 0, 3, 3, {-25.0f, 25.0f}, {}},
      {3, 2, 0, 0, {}, {-25.0f, 25.0f, 35.0f}},
      {1, 1, 1, 1, {}, {}},
      {0, 0, 2, 0, {}, {}},  // an earth strip on z0 gets no hedge
      {0, 3, 0, 1, {}, {25.0f}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE("x0 " + std::to_string(k.x0) + " x1 " + std::to_string(k.x1) + " z0 " + std::to_string(k.z0) +
                 " z1 " + std::to_string(k.z1));
    u32 flags = 0;
    flags = AreaFlags::withSideCode(flags, AreaFlags::X0Shift, k.x0);
    flags = AreaFlags::withSideCode(flags, AreaFlags::X1Shift, k.x1);
    flags = AreaFlags::withSideCode(flags, AreaFlags::Z0Shift, k.z0);
    flags = AreaFlags::withSideCode(flags, AreaFlags::Z1Shift, k.z1);
    for (u32 seed : {5u, 77u, 1234567u}) {
      SuburbanEstate* e = plot(seed, 5, 5, flags);
      Census c = count(e, 5);
      std::sort(c.fenceZ.begin(), c.fenceZ.end());
      std::sort(c.fenceX.begin(), c.fenceX.end());
      EXPECT_EQ(c.fenceZ, k.z);
      EXPECT_EQ(c.fenceX, k.x);
      e->release();
    }
  }
}

TEST_F(SuburbTest, APlotRebuildsTheSame) {
  auto dump = [](Node* e) {
    std::string s;
    eachDeep(e, [&](Node* n) {
      char buf[128];
      std::snprintf(buf, sizeof buf, "%u %.3f %.3f %.3f %.1f|", n->childId, n->world.m[12], n->world.m[13],
                    n->world.m[14], n->placement.yaw);
      s += buf;
    });
    return s;
  };
  for (u32 seed : {3u, 999u, 31337u}) {
    for (i32 size : {3, 6}) {
      SuburbanEstate* e = plot(seed, size, size, 3u << AreaFlags::Z1Shift);
      std::string one = dump(e);
      e->release();
      e = plot(seed, size, size, 3u << AreaFlags::Z1Shift);
      EXPECT_EQ(dump(e), one);
      EXPECT_FALSE(one.empty());
      e->release();
    }
  }
}

#if !defined(NDEBUG) && GTEST_HAS_DEATH_TEST
// The occupancy grid holds 36 cells; a larger plot is caught in debug builds.
TEST_F(SuburbTest, APlotBeyondTheGridIsCaught) {
  EXPECT_DEATH(plot(1, 7, 6), "6 x 6");
}
#endif

}  // namespace
