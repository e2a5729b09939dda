// Wrecks: darkened paint from the table or the object's own colour, the
// placeholder without a model, the box that ignores the drawing scale.
#include <gtest/gtest.h>

#include "engine/globals.h"
#include "engine/mesh_data.h"
#include "engine/node.h"
#include "engine/pool.h"
#include "forces/car_wreck.h"

namespace {

// Each test hangs its wrecks under a fresh root node and releases them itself, so TearDown has
// only the root left to release.
class WreckTest : public ::testing::Test {
 protected:
  Node* root = nullptr;
  void SetUp() override {
    GameGlobals::resetToStart();
    // Created once and kept for later tests; it has to exist before the first poolNew.
    if (!gPoolTable) gPoolTable = new PoolTable;
    root = poolNew<Node>();
  }
  void TearDown() override { root->release(); }

  CarWreck* attach(CarWreck* w) {
    Node::addChild(root, w, false, -1, true);
    return w;
  }
};

// Expected values are the undarkened paint times 0.35, alpha included: a channel of 0.8 gives
// 0.28, and an opaque alpha of 1 gives 0.35.
TEST_F(WreckTest, PaintIsDarkenedAlphaToo) {
  struct Case {
    const char* what;
    u8 colour, load;
    f32 diffuse[4];
    f32 loadColour[4];
  };
  const Case cases[] = {
      {"red on white", 1, 0, {0.28f, 0.0f, 0.0f, 0.35f}, {0.35f, 0.35f, 0.35f, 0.35f}},
      {"blue on yellow", 2, 5, {0.035f, 0.07f, 0.28f, 0.35f}, {0.28f, 0.28f, 0.07f, 0.35f}},
      {"near black", 7, 7, {0.035f, 0.035f, 0.035f, 0.35f}, {0.035f, 0.035f, 0.035f, 0.35f}},
  };
  Placement at;
  placementAt(&at, 3, 0, 4);
  // A non-zero yaw, so the angles check below cannot pass on a zeroed field.
  at.yaw = 30.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CarWreck* w = attach(
        poolNew<CarWreck>(meshById(MeshId::BurntCar), &at, c.colour, u16(34), 1.0f, c.load));
    for (int i = 0; i < 4; ++i) {
      EXPECT_FLOAT_EQ(w->diffuse[i], c.diffuse[i]);
      EXPECT_FLOAT_EQ(w->loadColour[i], c.loadColour[i]);
    }
    EXPECT_EQ(w->persistent, 1);
    EXPECT_EQ(w->angles.y, 30.0f);  // kept for the sleeping form
    w->release();
  }
}

// The paint comes from the passed colour here, not a table index: green 0.6 x 0.35 = 0.21.
TEST_F(WreckTest, ContainerPaintAndTheRebuiltFormKeepTheState) {
  const f32 teal[4] = {0.0f, 0.6f, 0.5f, 1.0f};
  Placement at;
  placementAt(&at, 0, 0, 0);
  CarWreck* w = attach(poolNew<CarWreck>(meshById(MeshId::CrushedContainer), u16(70), 1.0f, teal, &at));
  EXPECT_FLOAT_EQ(w->diffuse[1], 0.21f);
  EXPECT_FLOAT_EQ(w->diffuse[3], 0.35f);
  EXPECT_FLOAT_EQ(w->loadColour[0], 0.35f);  // white x 0.35

  const Vec3 pos{10.0f, 2.0f, -5.0f};
  // The cast to the state base picks the rebuilding constructor; the position comes from pos,
  // hence x is 10 and not 0.
  CarWreck* again = attach(poolNew<CarWreck>(&pos, static_cast<const CarWreckState*>(w)));
  EXPECT_EQ(again->mesh, w->mesh);
  EXPECT_EQ(again->placement.x, 10.0f);
  // Exact equality shows the paint is not darkened a second time, which would turn 0.21 into
  // 0.0735.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(again->diffuse[i], w->diffuse[i]);
  again->release();
  w->release();
}

TEST_F(WreckTest, PlaceholderDrawsNothingAndBoxesAPoint) {
  Placement at;
  placementAt(&at, 7, 1, -2);
  CarWreck* w = attach(poolNew<CarWreck>(nullptr, &at, 1, u16(34), 1.0f, 0));
  EXPECT_EQ(w->passFlags & PassFlag::Draw, 0);
  EXPECT_TRUE(w->box.valid);
  EXPECT_EQ(w->box.min[0], 7.0f);
  EXPECT_EQ(w->box.max[0], 7.0f);
  // Asks only for zero height, leaving open at which y the point lies.
  EXPECT_EQ(w->box.min[1], w->box.max[1]);
  w->release();
}

TEST_F(WreckTest, BoxIgnoresTheScaleAndRisesOneUnit) {
  Placement at;
  placementAt(&at, 0, 0, 0);
  const Mesh* mesh = meshById(MeshId::BurntCar);
  Box local;
  meshBounds(&local, mesh);
  // The wreck stands unrotated at the origin, so its box compares directly with the mesh bounds; a
  // box that followed scale 1.2 would fail.
  for (f32 scale : {1.0f, 1.2f}) {
    SCOPED_TRACE(scale);
    CarWreck* w = attach(poolNew<CarWreck>(mesh, &at, 0, u16(34), scale, 0));
    EXPECT_NE(w->passFlags & PassFlag::Draw, 0);
    // Only the top is raised by one; the bottom stays at the mesh's own minimum.
    EXPECT_FLOAT_EQ(w->box.max[1], local.max[1] + 1.0f);
    EXPECT_FLOAT_EQ(w->box.min[1], local.min[1]);
    EXPECT_FLOAT_EQ(w->box.max[0], local.max[0]);
    w->release();
  }
}

}  // namespace
