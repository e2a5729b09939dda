// The prop stand-ins answer collision queries with their class's kinds: a
// table over the classes, queried at their model's centre with each kind.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "city/props.h"
#include "engine/collision.h"
#include "engine/globals.h"
#include "engine/mesh_data.h"
#include "engine/pool.h"

namespace {

// Each table row is built from the pool, hung under a fresh root and probed with small point
// queries that run down the whole tree. HitCounter tallies the callbacks of one query and keeps
// the kinds of the latest hit; PropTest::hits turns that into a count. Globals are reset and the
// pool table exists before the first node is made. The seed test leaves the tree out and reads yaw
// and mesh straight from unattached props.
struct HitCounter : ColCallback {
  int hits = 0;
  u32 kinds = 0;
  void onHit(const CollisionHit* hit) override {
    hits++;
    kinds = hit->kinds;
  }
};

class PropTest : public ::testing::Test {
protected:
  Node* root = nullptr;
  void SetUp() override {
    GameGlobals::resetToStart();
    if (!gPoolTable) gPoolTable = new PoolTable();
    root = poolNew<Node>();
  }
  void TearDown() override { root->release(); }
  // The counter is fresh for each call, so a query that hits nothing returns 0 and also writes 0
  // to kinds.
  int hits(Vec3 p, u32 mask, u32* kinds = nullptr) {
    HitCounter cb;
    CollisionQuery q;
    makePointQuery(&q, p, Vec3{0.05f, 0.05f, 0.05f}, &cb, mask);
    root->collideTree(&q);
    if (kinds) *kinds = cb.kinds;
    return cb.hits;
  }
};

TEST_F(PropTest, EachClassAnswersWithItsKinds) {
  struct Case {
    const char* name;
    std::function<Node*(const Placement*)> make;
    MeshId model;
    u32 kinds;  // 0: never hit
  };
  // Must outlive the loop: the Awning row captures it by reference and passes its address.
  const Vec3 white{1.0f, 1.0f, 1.0f};
  const Case cases[] = {
      {"Sunchair", [](const Placement* p) { return poolNew<Sunchair>(p, RandomState{3}); }, MeshId::SunchairModel, 0},
      {"Ventilator", [](const Placement* p) { return poolNew<Ventilator>(p, RandomState{3}); }, MeshId::VentilatorBox,
       0x28},
      {"Ventilator2", [](const Placement* p) { return poolNew<Ventilator2>(p); }, MeshId::VentilatorBox, 0x28},
      {"Skylight ridge", [](const Placement* p) { return poolNew<Skylight>(p, (u8)1); }, MeshId::SkylightRidge, 0x1018},
      {"Skylight pyramid", [](const Placement* p) { return poolNew<Skylight>(p, (u8)0); }, MeshId::SkylightPyramid,
       0x1018},
      {"Pole", [](const Placement* p) { return poolNew<Pole>(p, RandomState{3}); }, MeshId::PoleModel, 0x28},
      {"Antenna", [](const Placement* p) { return poolNew<Antenna>(p); }, MeshId::AntennaModel, 0x28},
      {"CarExit", [](const Placement* p) { return poolNew<CarExit>(p); }, MeshId::CarExitModel, 0x29},
      {"RoofExit", [](const Placement* p) { return poolNew<RoofExit>(p); }, MeshId::RoofExitModel, 0x29},
      {"WaterTank", [](const Placement* p) { return poolNew<WaterTank>(p); }, MeshId::WaterTankModel, 0x28},
      {"Crane", [](const Placement* p) { return poolNew<Crane>(p); }, MeshId::CraneModel, 0x2c},
      {"ShipRadar", [](const Placement* p) { return poolNew<ShipRadar>(p); }, MeshId::RadarBar, 0x28},
      {"Awning", [&](const Placement* p) { return poolNew<Awning>(p, (u8)2, &white); }, MeshId::AwningModel, 0},
      {"Pool", [](const Placement* p) { return poolNew<Pool>(p, RandomState{3}); }, MeshId::PoolBasin, 0x288},
      {"Fountain", [](const Placement* p) { return poolNew<Fountain>(p, RandomState{3}); }, MeshId::FountainBasin,
       0x288},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // All angles are zero, so a model's box centre can be added to the position without turning it
    // first.
    Placement p{20.0f, 3.0f, -7.0f, 0.0f, 0.0f, 0.0f};
    Node* prop = k.make(&p);
    Node::addChild(root, prop, false, -1, true);
    Box b;
    meshBounds(&b, meshById(k.model));
    // The crane answers at its base round its origin, the others at their model's centre.
    bool crane = k.kinds == 0x2c;
    Vec3 c{20.0f + (crane ? 0.0f : (b.min[0] + b.max[0]) / 2), 3.0f + (crane ? 3.0f : (b.min[1] + b.max[1]) / 2),
           -7.0f + (crane ? 0.0f : (b.min[2] + b.max[2]) / 2)};
    u32 got = 0;
    EXPECT_EQ(hits(c, 0xffffffffu, &got), k.kinds ? 1 : 0);
    // Kinds of 0 end at the check above. For the others the complement is cut to the low 14 bits:
    // 0x28 is queried with 0x3fd7.
    if (k.kinds) {
      EXPECT_EQ(got, k.kinds);
      // A query for a kind the class lacks passes through.
      EXPECT_EQ(hits(c, ~k.kinds & 0x3fffu), 0);
      // Obstacles are the turbines and cranes only.
      EXPECT_EQ(hits(c, CollisionKind::Obstacle), (k.kinds & CollisionKind::Obstacle) ? 1 : 0);
    }
    // All rows share one position, so a prop left behind could answer the next row's queries.
    prop->release();
  }
}

TEST_F(PropTest, SeedsPickTheChairsYawAndTheParasolsModel) {
  int models[3] = {0, 0, 0};
  for (u32 s = 0; s < 300; ++s) {
    // The yaw of 300 lies above the checked range, so a chair that kept its placement's yaw would
    // fail.
    Placement p{0.0f, 0.0f, 0.0f, 0.0f, 300.0f, 0.0f};
    Sunchair* chair = poolNew<Sunchair>(&p, RandomState{s});
    EXPECT_GE(chair->placement.yaw, 0.0f);
    EXPECT_LE(chair->placement.yaw, 255.0f);
    chair->release();
    Parasol* shade = poolNew<Parasol>(&p, RandomState{s});
    const Mesh* m = shade->mesh;
    // Slot 2 takes whatever is neither A nor B; the check below stops an unknown mesh from passing
    // as C.
    models[m == meshById(MeshId::ParasolA) ? 0 : (m == meshById(MeshId::ParasolB) ? 1 : 2)]++;
    EXPECT_TRUE(m == meshById(MeshId::ParasolA) || m == meshById(MeshId::ParasolB) || m == meshById(MeshId::ParasolC));
    shade->release();
  }
  // 7, 5 and 4 cases in 16.
  EXPECT_GT(models[0], models[1]);
  // On 300 seeds those shares come to about 131, 94 and 75, so comparing only their order leaves
  // room for chance.
  EXPECT_GT(models[1], models[2]);
  EXPECT_GT(models[2], 0);
}

}  // namespace
