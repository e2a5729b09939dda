// The tower anchors of the missions' table, walked to their last node with
// the real units: the path runs through the block's ground (or straight from
// the parcel area) to a tower whose parcel holds the anchor, then on over its
// roof to the pad, machinery, parked car or man the mission names, each
// within a unit of the anchor. Which ground id a block's tower
// stands on depends on the street frame's draws (two dropped around a wide
// street), on the crowd and on the grove, and the tower's footprint and place
// on the ground's rotation (the swapped sizes hold for the grove and the
// tower), so these rows check those rules against data of their own.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "city/city_world.h"
#include "city/helipad.h"
#include "city/highrise.h"
#include "city/props.h"
#include "engine/gfx/genmesh.h"
#include "engine/gfx/mesh.h"
#include "engine/mesh_data.h"
#include "forces/moving_car.h"
#include "forces/people.h"
#include "forces/register_forces.h"
#include "forces/vehicle.h"
#include "missions/mission_anchors.h"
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
    GameGlobals::resetToStart();
    if (!gPoolTable) gPoolTable = new PoolTable();
    registerForces();
  }
  void TearDown() override {
    city.destroy();
    spawnTableUseStandIns();
  }
};

// What ends an anchor's path past its tower.
enum class End { Tower, Pad, Machine, Car, Man };

bool near(const Box& b, const f32* p, f32 m) {
  return p[0] >= b.min[0] - m && p[0] <= b.max[0] + m && p[1] >= b.min[1] - m && p[1] <= b.max[1] + m &&
         p[2] >= b.min[2] - m && p[2] <= b.max[2] + m;
}

// The last node's class and the world box the anchor must lie within a unit of.
::testing::AssertionResult endsAt(Node* n, End end, const f32* p) {
  if (!n) return ::testing::AssertionFailure() << "the path's last node is missing";
  Box where = n->box;
  bool classOk = false;
  switch (end) {
    case End::Tower:
      classOk = dynamic_cast<Highrise*>(n) != nullptr;
      break;
    case End::Pad:
      classOk = dynamic_cast<Helipad*>(n) != nullptr;
      break;
    case End::Machine: {
      GenMesh* g = dynamic_cast<GenMesh*>(n);
      classOk = g && g->mesh == meshById(MeshId::RoofMachine);
      break;
    }
    case End::Car: {
      // A parked car keeps only a sphere: its model's box under its world matrix.
      Car* car = dynamic_cast<Car*>(n);
      classOk = car && !dynamic_cast<MovingCar*>(n);
      if (classOk) {
        Box local;
        meshBounds(&local, car->mesh);
        boxTransform(&local, &where, &n->world);
      }
      break;
    }
    case End::Man: {
      // A roaming man stands anywhere in his area on the roof.
      ManRoaming* m = dynamic_cast<ManRoaming*>(n);
      classOk = m != nullptr;
      if (classOk) {
        Box local{{m->areaMin.x, m->areaMin.y, m->areaMin.z}, {m->areaMax.x, m->areaMax.y + 2.5f, m->areaMax.z}, 1};
        boxTransform(&local, &where, &n->parent->world);
      }
      break;
    }
  }
  if (!classOk) return ::testing::AssertionFailure() << "the path ends at a " << nodeClassName(n);
  if (!near(where, p, 1.0f))
    return ::testing::AssertionFailure() << "anchor (" << p[0] << ", " << p[1] << ", " << p[2] << ") off the "
                                         << nodeClassName(n) << " (" << where.min[0] << ", " << where.min[1] << ", "
                                         << where.min[2] << ")..(" << where.max[0] << ", " << where.max[1] << ", "
                                         << where.max[2] << ")";
  return ::testing::AssertionSuccess();
}

TEST_F(TowerAnchors, EachTowerAnchorReachesItsLastNodeOverItsTowersParcel) {
  // Anchor, and whether the tower stands on a ground piece (blocks) or
  // straight on the area beside its ground (a compound's single tower).
  const struct {
    int n;
    bool onGround;
    End end;
  } rows[] = {{0, true, End::Pad},      {1, true, End::Car},       {43, false, End::Tower},
              {67, true, End::Man},     {92, true, End::Machine},  {93, true, End::Machine},
              {94, true, End::Machine}, {95, true, End::Machine},  {96, true, End::Machine},
              {111, true, End::Pad},    {112, true, End::Pad},     {113, true, End::Pad}};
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
    int rest = 0;  // the path's index after the tower
    if (row.onGround) {
      ASSERT_LT(i + 1, len);
      Node* ground = childWithId(node, ids[i]);
      ASSERT_NE(ground, nullptr) << "ground id " << ids[i];
      GenMesh* g = dynamic_cast<GenMesh*>(ground);
      ASSERT_NE(g, nullptr) << nodeClassName(ground) << " at the ground id " << ids[i];
      EXPECT_EQ(g->kinds, 0u);
      tower = childWithId(ground, ids[i + 1]);
      ASSERT_NE(tower, nullptr) << "tower id " << ids[i + 1];
      rest = i + 2;
    } else {
      tower = childWithId(node, ids[i]);
      ASSERT_NE(tower, nullptr);
      rest = i + 1;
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
    // On over the roof to the path's last node.
    EXPECT_EQ(row.end == End::Tower, rest == len);
    Node* last = tower;
    for (int k = rest; k < len && last; ++k) last = childWithId(last, ids[k]);
    EXPECT_TRUE(endsAt(last, row.end, a.position));
    if (last && row.end == End::Pad) {
      EXPECT_LE(std::fabs(last->box.max[1] - a.position[1]), 1.0f);  // on the pad's deck
    }
    city.destroy();
  }
}

}  // namespace
