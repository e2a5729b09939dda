// Parcel furnishing with small hand-made palettes, so each rule shows on its
// own: the pick and its row bookkeeping, the size measure, the cuts and the
// fence ring that is furnished inside as well.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "city/furnishing.h"
#include "city/props.h"
#include "engine/gfx/genmesh.h"
#include "engine/mesh_data.h"
#include "engine/globals.h"
#include "engine/pool.h"
#include "rules/spawn_table.h"
#include "tests/city/stand_in_units.h"

namespace {

constexpr u8 kWaterTank = 17, kFenceRing = 23;

class FurnishingTest : public ::testing::Test {
protected:
  Node* parent = nullptr;
  void SetUp() override {
    GameGlobals::resetToStart();
    if (!gPoolTable) gPoolTable = new PoolTable();
    spawnTableUseStandIns();
    parent = poolNew<Node>();
  }
  void TearDown() override { parent->release(); }

  template <class T>
  std::vector<T*> placed() {
    std::vector<T*> out;
    for (Node* c = parent->firstChild; c; c = c->nextSibling)
      if (T* t = dynamic_cast<T*>(c)) out.insert(out.begin(), t);  // attach order
    return out;
  }
};

TEST_F(FurnishingTest, PickKeepsCountsAndMovesTheLastRowIn) {
  ParcelPalette p;
  p.count = 0;
  p.rng = RandomState{1};
  p.addRow(6, 6, 6, 10, 10, 1, 100);   // used once
  p.addRow(7, 20, 20, 30, 30, 5, 100); // never fits below
  p.addRow(17, 6, 6, 10, 10, 2, 100);
  EXPECT_EQ(p.pick(8, 8), 6);
  ASSERT_EQ(p.count, 2);
  EXPECT_EQ(p.rows[0].feature, 17);  // the last row took the used-up row's slot
  EXPECT_EQ(p.pick(8, 8), 17);
  EXPECT_EQ(p.pick(8, 8), 17);
  EXPECT_EQ(p.count, 1);
  // No row fits: nothing chosen and no draw taken.
  const u32 before = p.rng.seed;
  EXPECT_EQ(p.pick(8, 8), -1);
  EXPECT_EQ(p.pick(40, 40), -1);
  EXPECT_EQ(p.rng.seed, before);
  // A row losing its chance roll takes a draw and is not chosen.
  ParcelPalette q;
  q.count = 0;
  q.rng = RandomState{5};
  q.addRow(17, 6, 6, 10, 10, 99, 0);
  EXPECT_EQ(q.pick(8, 8), -1);
  EXPECT_NE(q.rng.seed, 5u);
}

TEST_F(FurnishingTest, SizesAreTruncatedAfterATenth) {
  struct Case {
    f32 width;
    bool offered;
  };
  // The row fits 6 to 10 units.
  const Case cases[] = {{5.8f, false}, {5.9f, true}, {6.0f, true}, {10.85f, true}, {10.95f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    ParcelPalette p;
    p.count = 0;
    p.rng = RandomState{3};
    p.addRow(kWaterTank, 6, 6, 10, 10, 1, 100);
    const Vec3 lo{0, 40, 0}, hi{c.width, 40, 8};
    // Under 6 units the parcel is finished empty; over the row's range it is
    // handed back for cutting.
    EXPECT_EQ(placeParcelFeature(&p, parent, &lo, &hi), c.width < 6.0f || c.offered);
    auto tanks = placed<WaterTank>();
    EXPECT_EQ(tanks.size(), c.offered ? 1u : 0u);
    if (c.offered) {
      EXPECT_FLOAT_EQ(tanks[0]->placement.x, c.width / 2);
      EXPECT_FLOAT_EQ(tanks[0]->placement.y, 40.0f);
      tanks[0]->release();
    }
  }
}

// Tanks fit pieces of 6 to 11 units, so a long narrow parcel is cut down to
// them along its length only; its narrow side is never cut.
TEST_F(FurnishingTest, NarrowParcelsAreCutAcrossOnly) {
  struct Case {
    const char* what;
    Vec3 hi;
    bool narrowX;
  };
  const Case cases[] = {{"narrow in x", {10, 0, 60}, true}, {"narrow in z", {60, 0, 10}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (u16 seed = 1; seed <= 20; ++seed) {
      ParcelPalette p;
      p.count = 0;
      p.rng = RandomState{seed};
      p.addRow(kWaterTank, 6, 6, 11, 11, 99, 100);
      const Vec3 lo{0, 0, 0};
      fillParcel(&p, parent, &lo, &c.hi);
      auto tanks = placed<WaterTank>();
      ASSERT_FALSE(tanks.empty());
      for (WaterTank* t : tanks) {
        if (c.narrowX) {
          EXPECT_FLOAT_EQ(t->placement.x, 5.0f);
        } else {
          EXPECT_FLOAT_EQ(t->placement.z, 5.0f);
        }
        t->release();
      }
    }
  }
}

TEST_F(FurnishingTest, FenceRingIsFurnishedInsideToo) {
  ParcelPalette p;
  p.count = 0;
  p.rng = RandomState{11};
  p.addRow(kFenceRing, 20, 20, 40, 40, 1, 100);
  p.addRow(kWaterTank, 6, 6, 19, 19, 99, 100);
  const Vec3 lo{-15, 10, -15}, hi{15, 10, 15};
  fillParcel(&p, parent, &lo, &hi);
  std::vector<Node*> order;
  for (Node* c = parent->firstChild; c; c = c->nextSibling) order.insert(order.begin(), c);
  ASSERT_GT(order.size(), 4u);
  for (int k = 0; k < 4; ++k) {
    GenMesh* fence = dynamic_cast<GenMesh*>(order[k]);
    ASSERT_NE(fence, nullptr);
    EXPECT_EQ(fence->texture, 61);
    EXPECT_EQ(fence->mesh, Fence::get(3.0f));
  }
  EXPECT_FLOAT_EQ(order[0]->placement.x, -15.0f);
  EXPECT_FLOAT_EQ(order[1]->placement.x, 15.0f);
  for (size_t k = 4; k < order.size(); ++k) {
    EXPECT_NE(dynamic_cast<WaterTank*>(order[k]), nullptr);
    EXPECT_LE(std::fabs(order[k]->placement.x), 15.0f);
    EXPECT_LE(std::fabs(order[k]->placement.z), 15.0f);
  }
}

}  // namespace
