// The tower anchors of the missions' table, as far as this build goes: the
// path runs through the block's ground (or straight from the parcel area) to
// a tower whose parcel holds the anchor. Which ground id a block's tower
// stands on depends on the street frame's draws (two dropped around a wide
// street), on the crowd and on the grove, and the tower's footprint and place
// on the ground's rotation (the swapped sizes hold for the grove and the
// tower), so these rows check those rules against data of their own.
#include <gtest/gtest.h>

#include <string>

#include "city/props.h"
#include "city/highrise.h"
#include "engine/gfx/genmesh.h"
#include "missions/mission_anchors.h"
#include "city/city_world.h"
#include "tests/city/stand_in_units.h"

namespace {

Node* childWithId(Node* parent, u16 id) {
  for (Node* c = parent->firstChild; c; c = c->nextSibling)
    if (c->childId == id) return c;
  return nullptr;
}

class TowerAnchors : public ::testing::Test {
protected:
  CityWorld city;
  void SetUp() override {
    if (!gPoolTable) gPoolTable = new PoolTable();
    GameGlobals::actors = nullptr;
    GameGlobals::actorCursor = nullptr;
    GameGlobals::markers = nullptr;
    spawnTableUseStandIns();
  }
  void TearDown() override { city.destroy(); }
};

TEST_F(TowerAnchors, EachTowerAnchorStandsOnItsTowersParcel) {
  // Anchor, and whether the tower stands on a ground piece (blocks) or
  // straight on the area beside its ground (a compound's single tower).
  const struct {
    int n;
    bool onGround;
  } rows[] = {{0, true}, {1, true}, {43, false}, {67, true}, {92, true}, {93, true},
              {94, true}, {95, true}, {96, true}, {111, true}, {112, true}, {113, true}};
  for (const auto& row : rows) {
    SCOPED_TRACE("anchor " + std::to_string(row.n));
    const MissionAnchor& a = missionAnchors[row.n];
    city.create();
    city.streamTo(a.position[0], a.position[2]);
    city.forceLazyBuilds();
    u16 ids[32];
    int len = anchorPathIds(&a, ids, 32);
    ASSERT_LE(len, 32);
    Node* node = city.root;
    int i = 0;
    while (i < len && (ids[i] == 1 || ids[i] == 2)) {
      Area* area = dynamic_cast<Area*>(node);
      ASSERT_NE(area, nullptr);
      node = area->children[ids[i] - 1];
      ASSERT_NE(node, nullptr) << "area level " << i;
      ++i;
    }
    ASSERT_NE(dynamic_cast<Area*>(node), nullptr);
    Node* tower = nullptr;
    if (row.onGround) {
      ASSERT_LT(i + 1, len);
      Node* ground = childWithId(node, ids[i]);
      ASSERT_NE(ground, nullptr) << "ground id " << ids[i];
      GenMesh* g = dynamic_cast<GenMesh*>(ground);
      ASSERT_NE(g, nullptr) << nodeClassName(ground) << " at the ground id " << ids[i];
      EXPECT_EQ(g->kinds, 0u);
      tower = childWithId(ground, ids[i + 1]);
      ASSERT_NE(tower, nullptr) << "tower id " << ids[i + 1];
    } else {
      tower = childWithId(node, ids[i]);
      ASSERT_NE(tower, nullptr);
    }
    Highrise* h = dynamic_cast<Highrise*>(tower);
    ASSERT_NE(h, nullptr) << nodeClassName(tower);
    const Box& b = h->box;
    const f32 m = 1.0f;
    EXPECT_TRUE(a.position[0] >= b.min[0] - m && a.position[0] <= b.max[0] + m && a.position[2] >= b.min[2] - m &&
                a.position[2] <= b.max[2] + m)
        << "anchor (" << a.position[0] << ", " << a.position[2] << ") off the parcel (" << b.min[0] << ", " << b.min[2]
        << ")..(" << b.max[0] << ", " << b.max[2] << ")";
    EXPECT_LE(a.position[1], b.max[1]);
    city.destroy();
  }
}

}  // namespace
