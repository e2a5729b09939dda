// The texture-sorted opaque queue on Mesa: it must draw the picture the tree
// order draws (materials, scaling, wrap, stereo, early flushes), keep
// surfaces that lie on others on top, leave the GL state as it found it, and
// draw at once outside the world's opaque pass.
#include "tests/gfx/gfx_scene.h"

using namespace gfxtest;

namespace {

bool isBlue(Rgb c) { return c.b > 80 && c.r < 40 && c.g < 40; }
bool isGreen(Rgb c) { return c.g > 80 && c.r < 40 && c.b < 40; }

class OpaqueQueueTest : public GlScene {
protected:
  void SetUp() override {
    GlScene::SetUp();
    keptFlushInterval = gRenderer->opaqueFlushInterval;
  }
  void TearDown() override {
    gRenderer->sortOpaque = 1;
    gRenderer->opaqueFlushInterval = keptFlushInterval;
    GameGlobals::config.setBit(Config::stereo3D, false);
    GlScene::TearDown();
  }
  Frame renderWith(u8 sorted, i32 flushInterval) {
    gRenderer->sortOpaque = sorted;
    gRenderer->opaqueFlushInterval = flushInterval;
    gRenderer->boundTexture = -1;
    gRenderer->renderFrame();
    return capture();
  }
  i32 keptFlushInterval = 0;
};

void expectDefaultOpaqueState() {
  EXPECT_FALSE(glIsEnabled(GL_NORMALIZE));
  EXPECT_FALSE(glIsEnabled(GL_POLYGON_OFFSET_FILL));
  GLfloat ambient[4], diffuse[4];
  glGetMaterialfv(GL_FRONT, GL_AMBIENT, ambient);
  glGetMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
  for (int i = 0; i < 3; i++) {
    EXPECT_FLOAT_EQ(ambient[i], 0.5f);
    EXPECT_FLOAT_EQ(diffuse[i], 1.0f);
  }
}

// Overlapping models of every class with their textures interleaved, so the
// sort reorders almost every draw (each stands a little higher than the last:
// tops at one height would be coplanar pairs); an exactly coplanar pair with
// one texture and two tints checks that equal textures keep the tree order.
TEST_F(OpaqueQueueTest, SortedPictureMatchesTreeOrder) {
  BoxMesh ground = groundMesh(40);
  BoxMesh box({-1, 0, -1}, {1, 2, 1});
  BoxMesh far({-2, 0, -2}, {2, 1, 2});
  BoxMesh slab({-3, 0, -3}, {3, 0.5f, 3});
  Placement origin = {0, 0, 0, 0, 0, 0};
  attach<GenMeshShadow>(GameGlobals::unitsLayer, &origin, &ground.mesh, (TextureId)kWhite, 0u);
  const u16 textures[] = {kRed, kGreen, kBlue, kWhite};
  for (int i = 0; i < 24; i++) {
    Placement p = {(f32)(i % 6) * 2.2f - 6, 0.01f * (f32)i, (f32)(i / 6) * -2.5f + 4, 0, (f32)(i * 17 % 90), 0};
    const TextureId tex = (TextureId)textures[(i * 3) % 4];
    switch (i % 4) {
      case 0: attach<GenMesh>(GameGlobals::unitsLayer, &p, &box.mesh, tex, 0u)->repeat = (u8)(i % 8 == 0); break;
      case 1: attach<GenMeshShadowCol>(GameGlobals::unitsLayer, &p, &box.mesh, tex, 0u, 0.3f + 0.02f * i, 0.8f, 0.4f); break;
      case 2:
        attach<GenMeshShadowColScale>(GameGlobals::unitsLayer, &p, &box.mesh, tex, 0u, 1.0f, 0.5f, 0.2f, 1.4f, 0.7f + 0.1f * (i % 5), 1.1f);
        break;
      default: {
        GenMeshShadowLOD* lod = attach<GenMeshShadowLOD>(GameGlobals::unitsLayer, &p, &box.mesh, tex, 0u);
        lod->nearMesh = &box.mesh;
        lod->farMesh = &far.mesh;
      }
    }
  }
  // The pair: the tree visits the newer (green) first, which wins the depth tie.
  Placement pair = {10, 0, 2, 0, 0, 0};
  attach<GenMeshShadowCol>(GameGlobals::unitsLayer, &pair, &slab.mesh, (TextureId)kWhite, 0u, 1.0f, 0.0f, 0.0f);
  attach<GenMeshShadowCol>(GameGlobals::unitsLayer, &pair, &slab.mesh, (TextureId)kWhite, 0u, 0.0f, 1.0f, 0.0f);

  struct Case {
    bool stereo;
    i32 flushInterval;
  };
  const Case cases[] = {{false, 0}, {false, 5}, {false, 512}, {true, 5}};
  lookFrom({0, 9, 14}, -30);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << (c.stereo ? "stereo" : "mono") << ", flush every " << c.flushInterval);
    GameGlobals::config.setBit(Config::stereo3D, c.stereo);
    GameGlobals::frame = 8;
    const Frame tree = renderWith(0, 0);
    const Frame sorted = renderWith(1, c.flushInterval);
    if (!c.stereo && c.flushInterval == 512) sorted.save("gfx_opaque_queue");
    EXPECT_EQ(differingPixels(tree, sorted), 0u);
    expectDefaultOpaqueState();
  }
  // The slab pair shows green from above, as the tree order drew it.
  double x, y;
  ASSERT_TRUE(projectWorld({10, 0.5f, 2}, &x, &y));
  const Frame f = renderWith(1, 512);
  EXPECT_GT(f.at((int)x, (int)y).g, 100);
  EXPECT_LT(f.at((int)x, (int)y).r, 40);
}

// A marking on the road: drawn first in tree order, it wins the depth tie;
// sorted by texture it would come after the road and vanish. Marked as an
// overlay it stays on top, and overlays among themselves keep the tree order.
TEST_F(OpaqueQueueTest, OverlaysStayOnTheSurfaceBelow) {
  BoxMesh road({-6, -1, -6}, {6, 0, 6});
  BoxMesh strip({-1, -1, -4}, {1, 0, 4});
  BoxMesh dot({-0.5f, -1, -0.5f}, {0.5f, 0, 0.5f});
  Placement origin = {0, 0, 0, 0, 0, 0};
  attach<GenMeshShadow>(GameGlobals::unitsLayer, &origin, &road.mesh, (TextureId)kRed, 0u);
  GenMeshShadow* marking = attach<GenMeshShadow>(GameGlobals::unitsLayer, &origin, &strip.mesh, (TextureId)kBlue, 0u);
  Placement dotAt = {0, 0, 2, 0, 0, 0};
  GenMeshShadow* spot = attach<GenMeshShadow>(GameGlobals::unitsLayer, &dotAt, &dot.mesh, (TextureId)kGreen, 0u);
  lookFrom({0, 20, 0}, -90);

  double x0, y0, x1, y1, xd, yd;
  ASSERT_TRUE(projectWorld({0, 0, -3}, &x0, &y0));
  ASSERT_TRUE(projectWorld({0, 0, 3.6f}, &x1, &y1));
  ASSERT_TRUE(projectWorld({0, 0, 2}, &xd, &yd));
  auto countBlue = [&](const Frame& f) -> size_t {
    return findRegion(f, isBlue, (int)std::min(x0, x1) - 4, (int)std::min(y0, y1) - 4, (int)std::max(x0, x1) + 4,
                      (int)std::max(y0, y1) + 4)
        .count;
  };

  const Frame tree = renderWith(0, 0);
  ASSERT_GT(countBlue(tree), 100u);
  ASSERT_TRUE(isGreen(tree.at((int)xd, (int)yd)));

  // Unmarked, the sort draws the red road (texture 1) before both.
  const Frame unmarked = renderWith(1, 512);
  EXPECT_LT(countBlue(unmarked), countBlue(tree) / 2);

  marking->overlay = 1;
  spot->overlay = 1;
  const Frame marked = renderWith(1, 512);
  marked.save("gfx_overlay_marking");
  // Only the dot's rim may differ: tree order leaves that coplanar pair to
  // the depth buffer's rounding, the overlays' shared offset does the same.
  EXPECT_GT(differingPixels(tree, unmarked), countBlue(tree) / 2);
  EXPECT_LT(differingPixels(tree, marked), countBlue(tree) / 50);
  EXPECT_TRUE(isGreen(marked.at((int)xd, (int)yd)));
  expectDefaultOpaqueState();
}

// Outside the world's opaque pass nothing waits for a drain: a draw shows at
// once and none is carried into the next frame.
TEST_F(OpaqueQueueTest, DrawsOutsideTheWorldPassAreImmediate) {
  BoxMesh box({-1, 0, -1}, {1, 2, 1});
  Placement at = {0, 0, -6, 0, 0, 0};
  GenMeshShadowCol* node = poolNew<GenMeshShadowCol>(&at, &box.mesh, (TextureId)kWhite, 0u, 0.0f, 0.0f, 1.0f);
  node->updateTransform(true);
  lookFrom({0, 1, 0}, 0);
  gRenderer->setupEye(0, 0, 0);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  node->draw();
  const Frame now = capture();
  EXPECT_FALSE(findRegion(now, isBlue).empty());
  expectDefaultOpaqueState();

  // The next frame (an empty world) shows nothing of it.
  node->release();
  const Frame next = renderWith(1, 512);
  EXPECT_TRUE(findRegion(next, isBlue).empty());
}

}  // namespace
