// Lens flares and the reflective draw on Mesa: a flare sits on its source at
// every focal length, its chain follows the alpha, and the reflective draw
// leaves the GL state as the next draw expects.
#include <cmath>

#include "tests/gfx/gfx_scene.h"

using namespace gfxtest;

namespace {

class FlareTest : public GlScene {
protected:
  void SetUp() override {
    GlScene::SetUp();
    RendererState::lensFlareCount = 0;
  }
  void TearDown() override {
    gRenderer->setFocalLength(1.5f);
    GlScene::TearDown();
  }
  // Queues a flare at p with the eye of the camera, draws the queue on black.
  Frame drawFlare(Vec3 p, f32 intensity, f32 size) {
    gRenderer->setupEye(0, 0, 0);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gRenderer->addLensFlare(p, intensity, size);
    EXPECT_EQ(RendererState::lensFlareCount, 1);
    double x = 0, y = 0;
    EXPECT_TRUE(projectWorld(p, &x, &y));
    sourceX = x;
    sourceY = y;
    gRenderer->drawLensFlares();
    EXPECT_EQ(RendererState::lensFlareCount, 0);
    return capture();
  }
  double sourceX = 0, sourceY = 0;
};

bool bright(Rgb c) { return c.r + c.g + c.b > 60; }

TEST_F(FlareTest, TheFirstElementSitsOnItsSourceAtEveryFocalLength) {
  for (f32 focal : {1.5f, 2.0f, 2.5f}) {
    gRenderer->setFocalLength(focal);
    lookFrom({0, 0, 0}, 0);
    // Up and to the right of the centre, 12 units ahead.
    const Vec3 source = {3, 2, -12};
    // Alpha just below 1/14: only element 0 (at the flare, the flare's own size).
    gRenderer->setupEye(0, 0, 0);
    gRenderer->addLensFlare(source, 1.0f, 1.0f);
    ASSERT_EQ(RendererState::lensFlareCount, 1);
    const f32 intensity = 0.07f / RendererState::lensFlares[0].alpha;
    RendererState::lensFlareCount = 0;
    Frame f = drawFlare(source, intensity, 1.0f);
    ASSERT_LE(RendererState::lensFlares[0].alpha * 14, 1.0f);
    if (focal == 2.0f) f.save("gfx_flare_single");
    const Region lit = findRegion(f, [](Rgb c) { return c.r + c.g + c.b > 30; });
    ASSERT_FALSE(lit.empty()) << focal;
    EXPECT_NEAR(lit.cx(), sourceX, 3) << focal;
    EXPECT_NEAR(lit.cy(), sourceY, 3) << focal;
    // Nothing anywhere else, the mirrored element included.
    EXPECT_LT(lit.width(), 0.5 * kWidth) << focal;
  }
}

TEST_F(FlareTest, FullAlphaDrawsTheChainThroughTheCentre) {
  lookFrom({0, 0, 0}, 0);
  // 1.5 units ahead (w = 1) and a little off the centre: alpha capped at 1.
  const Vec3 source = {0.3f, 0.4f, -1.5f};
  Frame f = drawFlare(source, 2.0f, 0.3f);
  EXPECT_FLOAT_EQ(RendererState::lensFlares[0].alpha, 1.0f);
  f.save("gfx_flare_chain");
  const double cx = kWidth / 2.0, cy = kHeight / 2.0;
  // Element 0 on the source, element 1 mirrored through the centre.
  const Region atSource = findRegion(f, bright, (int)sourceX - 20, (int)sourceY - 20, (int)sourceX + 20,
                                     (int)sourceY + 20);
  const int mx = (int)(2 * cx - sourceX), my = (int)(2 * cy - sourceY);
  const Region mirrored = findRegion(f, bright, mx - 20, my - 20, mx + 20, my + 20);
  EXPECT_FALSE(atSource.empty());
  EXPECT_FALSE(mirrored.empty());
  EXPECT_GT(findRegion(f, bright).width(), std::abs(mx - sourceX));
}

TEST_F(FlareTest, ReflectiveDrawLeavesTheStateForTheNextDraw) {
  BoxMesh box({-1, 0, -1}, {1, 2, 1});
  Placement at = {0, 0, -6, 0, 30, 0};
  GenMesh* node = attach<GenMesh>(GameGlobals::unitsLayer, &at, &box.mesh, (TextureId)kWhite, 0u);
  lookFrom({0, 1, 0}, 0);
  gRenderer->setupEye(0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  gRenderer->bindTexture((TextureId)TextureId::Reflection, true);
  glColor4f(1, 1, 1, 1);
  glPushMatrix();
  glMultMatrixf(node->world.m);
  gRenderer->drawMeshReflective(node, &box.mesh);
  glPopMatrix();
  Frame f = capture();
  f.save("gfx_reflective");
  EXPECT_FALSE(findRegion(f, bright).empty());
  EXPECT_FALSE(glIsEnabled(GL_NORMAL_ARRAY));
  EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
  GLint mode = 0;
  glGetIntegerv(GL_MATRIX_MODE, &mode);
  EXPECT_EQ(mode, GL_MODELVIEW);
  GLfloat texture[16];
  glGetFloatv(GL_TEXTURE_MATRIX, texture);
  for (int i = 0; i < 16; i++) EXPECT_FLOAT_EQ(texture[i], i % 5 == 0 ? 1.0f : 0.0f);
}

}  // namespace
