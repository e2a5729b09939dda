// The harbour: what a quay gets by its length and place, and how a ship
// line splits and fits out its ships, over many seeds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "city/harbour.h"
#include "city/props.h"
#include "city/lazy_build.h"
#include "city/road.h"
#include "city/ship_line.h"
#include "city/xing.h"
#include "engine/gfx/genmesh.h"
#include "engine/globals.h"
#include "engine/mesh_data.h"
#include "engine/pool.h"
#include "rules/spawn_table.h"
#include "tests/city/stand_in_units.h"

namespace {

// Quays are built under real streets and ship lines directly under the root, and the tests then
// read the finished node trees. A ship line stays empty until its lazy build, so line() forces
// that build while quay() leaves it pending. shipsOf flattens a split line into a list of hulls,
// which the splitting and fitting tests walk piece by piece. Most checks lean on child order:
// lists run newest first and are turned round before a hull is read from bow to stern.
class HarbourTest : public ::testing::Test {
protected:
  Node* root = nullptr;
  Xing* a = nullptr;
  Xing* b = nullptr;

  void SetUp() override {
    GameGlobals::resetToStart();
    if (!gPoolTable) gPoolTable = new PoolTable();
    spawnTableUseStandIns();
    root = poolNew<Node>();
    a = poolNew<Xing>(0, 0, 1u);
    b = poolNew<Xing>(6, 0, 1u);
  }
  // The crossings are not children of the root, so they are freed by hand, and only after the
  // streets made with them are gone. The unit count then shows whether a ship left a cannon
  // behind.
  void TearDown() override {
    root->release();
    poolFree(a);
    poolFree(b);
    EXPECT_EQ(standInUnitsAlive(), 0);
  }

  // A quay of `cells` built under a fresh street with the given midpoint and yaw.
  PierDecoration* quay(i32 cells, Vec3 mid, f32 yaw) {
    Vec3 start{mid.x, 0.0f, mid.z}, dir{1.0f, 0.0f, 0.0f};
    Road* road = poolNew<Road>(&start, &dir, a, b, (u16)(10 * cells), 7.0f, RoadFlags::WaterSide);
    Node::addChild(root, road, false, -1, false);
    road->nextChildId = 1;
    PierDecoration::build(road, cells, &mid, yaw);  // the street's frame is the world's here
    // The newest child comes first, so this is what the build just attached; anything but a quay
    // gives null, which the caller asserts against.
    return dynamic_cast<PierDecoration*>(road->firstChild);
  }

  ShipLine* line(u32 seed, i32 length) {
    Placement p{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    ShipLine* l = poolNew<ShipLine>(&p, RandomState{seed}, length);
    Node::addChild(root, l, true, -1, true);
    buildLazyNow(l);
    return l;
  }
};

template <class T>
std::vector<T*> childrenOf(Node* n) {
  std::vector<T*> out;
  for (Node* c = n->firstChild; c; c = c->nextSibling)
    if (T* t = dynamic_cast<T*>(c)) out.insert(out.begin(), t);  // oldest first
  return out;
}

// Compares mesh pointers, so it matches only nodes that use the shared mesh itself; nodes of other
// types give false.
bool isMesh(Node* n, MeshId m) {
  GenMesh* g = dynamic_cast<GenMesh*>(n);
  return g && g->mesh == meshById(m);
}

int countDeep(Node* n, bool (*pred)(Node*)) {
  int k = pred(n) ? 1 : 0;
  for (Node* c = n->firstChild; c; c = c->nextSibling) k += countDeep(c, pred);
  return k;
}

// The ships of a built line: each leaf line's hull pieces, oldest first.
void shipsOf(ShipLine* l, std::vector<std::vector<GenMeshShadowCol*>>* out) {
  // Halves are followed to the leaves first. A line with neither halves nor hull adds nothing, so
  // the list may come back empty.
  std::vector<ShipLine*> halves = childrenOf<ShipLine>(l);
  for (ShipLine* h : halves) shipsOf(h, out);
  std::vector<GenMeshShadowCol*> hull;
  for (GenMeshShadowCol* g : childrenOf<GenMeshShadowCol>(l)) hull.push_back(g);
  if (!hull.empty()) {
    EXPECT_TRUE(halves.empty()) << "a line both split and became a ship";
    out->push_back(hull);
  }
}

TEST_F(HarbourTest, AQuayGetsShipsFromFiveCellsAndNoneNearTheCrossStreets) {
  struct Case {
    i32 cells;
    f32 z;
    f32 yaw;
    bool furniture;  // may have more than the wall
    bool ships;
  };
  // At 10 units a cell, z 315, 320 and 335 fall in cells 31, 32 and 33, while 345 is in cell 34
  // and gets ships again.
  const Case cases[] = {
      {2, 55.0f, -90.0f, false, false}, {3, 55.0f, -90.0f, true, false}, {4, 55.0f, -90.0f, true, false},
      {5, 55.0f, -90.0f, true, true},   {9, 55.0f, -90.0f, true, true},
      // Along x: world z cell 32 and its neighbours leave the wall alone.
      {8, 320.0f, 0.0f, false, false},  {8, 335.0f, 0.0f, false, false}, {8, 315.0f, 0.0f, false, false},
      {8, 345.0f, 0.0f, true, true},    {8, 345.0f, 180.0f, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("cells " + std::to_string(c.cells) + " z " + std::to_string(c.z) + " yaw " + std::to_string(c.yaw));
    // Earlier quays stay under the root until the teardown; the counts below look only at this
    // quay's own children.
    PierDecoration* q = quay(c.cells, Vec3{100.0f, 0.0f, c.z}, c.yaw);
    ASSERT_NE(q, nullptr);
    int n = 0;
    for (Node* k = q->firstChild; k; k = k->nextSibling) ++n;
    // A true flag merely permits more than the wall, so only the false case is checked.
    if (!c.furniture) {
      EXPECT_EQ(n, 1);
    }
    std::vector<ShipLine*> lines = childrenOf<ShipLine>(q);
    ASSERT_EQ(lines.size(), c.ships ? 1u : 0u);
    if (c.ships) {
      // Two cells are kept free: 5 cells leave a line of 3, the shortest hull there is, and 9
      // leave 7.
      EXPECT_EQ(lines[0]->length, c.cells - 2);
      EXPECT_EQ(lines[0]->built, 0) << "a ship line waits for its first draw";
    }
  }
}

TEST_F(HarbourTest, LinesSplitDownToShipsOfThreeToSix) {
  int shortLines = 0, shortShips = 0, fives = 0, fiveSplit = 0;
  for (u32 seed = 1; seed <= 600; ++seed) {
    // Lengths run from 3 to 20, each tried 33 or 34 times in 600 seeds.
    i32 length = 3 + (i32)(seed % 18);
    ShipLine* l = line(seed * 7919u, length);
    std::vector<std::vector<GenMeshShadowCol*>> ships;
    shipsOf(l, &ships);
    for (auto& hull : ships) {
      SCOPED_TRACE("seed " + std::to_string(seed) + " length " + std::to_string(length));
      ASSERT_GE(hull.size(), 3u);
      ASSERT_LE(hull.size(), 6u);
      EXPECT_TRUE(isMesh(hull.front(), MeshId::HullBow));
      EXPECT_TRUE(isMesh(hull.back(), MeshId::HullStern));
    }
    if (length == 3) {
      ++shortLines;
      shortShips += ships.empty() ? 0 : 1;
    }
    if (length == 5) {
      ++fives;
      fiveSplit += childrenOf<ShipLine>(l).empty() ? 0 : 1;
    }
    l->release();
  }
  // One in two lines of 3 gets a ship; one in four lines of 5 splits (then
  // into 3 and 2 never, so it shrinks instead: no two halves).
  EXPECT_GT(shortShips, shortLines * 3 / 10);
  // 33 lines of 3 are tried, so between 10 and 22 of them must carry a ship.
  EXPECT_LT(shortShips, shortLines * 7 / 10);
  EXPECT_EQ(fiveSplit, 0) << "halves of a 5 can never both reach 3";
  // Without this, the zero above could be met by never trying a line of 5.
  EXPECT_GT(fives, 0);
}

TEST_F(HarbourTest, ShipsAreFittedOutAsTheirKindSays) {
  int warships = 0, threes = 0;
  for (u32 seed = 1; seed <= 1500; ++seed) {
    i32 length = 3 + (i32)(seed % 4);
    ShipLine* l = line(seed * 104729u, length);
    std::vector<std::vector<GenMeshShadowCol*>> ships;
    shipsOf(l, &ships);
    for (auto& hull : ships) {
      SCOPED_TRACE("seed " + std::to_string(seed));
      const size_t n = hull.size();
      // An index of -1 means that no piece carries the part.
      int bridgeAt = -1, mastAt = -1, cannons = 0;
      for (size_t i = 0; i < n; ++i) {
        for (Node* c = hull[i]->firstChild; c; c = c->nextSibling) {
          if (isMesh(c, MeshId::Bridge)) {
            EXPECT_EQ(bridgeAt, -1) << "one superstructure";
            bridgeAt = (int)i;
          }
          if (isMesh(c, MeshId::Mast)) mastAt = (int)i;
          StandInUnit* u = asStandInUnit(c);
          if (u && u->kind == UnitKind::Cannon) ++cannons;
        }
      }
      ASSERT_TRUE(bridgeAt == 1 || bridgeAt == 2) << bridgeAt;
      if (n <= 4) {
        EXPECT_EQ(bridgeAt, 1);
      }
      if (mastAt >= 0) {
        EXPECT_GT(mastAt, bridgeAt);
      }
      // The mast stands behind the superstructure and before the stern. With 3 pieces that would
      // need an index above 1 and below 2, so such a ship has none. The cast keeps the comparison
      // signed, so that -1 passes.
      EXPECT_LT(mastAt, (int)n - 1);
      if (n == 3) {
        ++threes;
        EXPECT_EQ(mastAt, -1);
      }
      u16 K = hull[0]->texture;
      ASSERT_TRUE(K == 66 || K == 67 || K == 68) << K;
      if (K == 67) {
        ++warships;
        EXPECT_GT(n, 3u);
        for (GenMeshShadowCol* p : hull)
          for (int ch = 0; ch < 3; ++ch) EXPECT_EQ(p->colour[ch], 1.0f);
        // Bow, stern, superstructure and mast take a piece each. A hull of 4 with a mast has none
        // left and may go unarmed; a hull of 5 with a mast has one and must carry a cannon.
        int free = (int)n - 2 - 1 - (mastAt >= 0 ? 1 : 0);
        if (free > 0) {
          EXPECT_GE(cannons, 1);
        }
      } else {
        EXPECT_EQ(cannons, 0);
        // Only the first piece's tint is checked here, whereas a hull with texture 67 must be
        // plain white on all its pieces.
        for (int ch = 0; ch < 3; ++ch) {
          EXPECT_GE(hull[0]->colour[ch], 0.65f);
          EXPECT_LE(hull[0]->colour[ch], 1.0f);
        }
      }
    }
    l->release();
  }
  // Ensures that the branches for warships and for hulls of 3 were really reached.
  EXPECT_GT(warships, 10);
  EXPECT_GT(threes, 10);
}

// The same seed fits out the same ship under the same ids.
TEST_F(HarbourTest, ALineRebuildsTheSame) {
  auto dump = [](Node* n) {
    std::string s;
    std::vector<std::pair<Node*, int>> stack{{n, 0}};
    while (!stack.empty()) {
      auto [c, d] = stack.back();
      stack.pop_back();
      char buf[160];
      // The line's own id is printed as 0, so only the ids below it are compared, along with
      // depth, world position and yaw.
      std::snprintf(buf, sizeof buf, "%d:%u %.3f %.3f %.3f %.2f|", d, d ? c->childId : 0u, c->world.m[12], c->world.m[13],
                    c->world.m[14], c->placement.yaw);
      s += buf;
      for (Node* k = c->firstChild; k; k = k->nextSibling) stack.push_back({k, d + 1});
    }
    return s;
  };
  for (u32 seed : {11u, 4242u, 90001u}) {
    ShipLine* first = line(seed, 14);
    std::string one = dump(first);
    // The text is taken before the release, and the first line is gone before its twin is built.
    first->release();
    ShipLine* second = line(seed, 14);
    EXPECT_EQ(dump(second), one);
    // Two empty lines would also dump alike, so the rebuilt one must hold at least one middle hull
    // piece.
    EXPECT_GT(countDeep(second, [](Node* n) { return isMesh(n, MeshId::HullMid); }), 0);
    second->release();
  }
}

}  // namespace
