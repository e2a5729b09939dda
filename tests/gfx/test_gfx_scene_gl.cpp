// The renderer's passes on Mesa: an upright world, culling, the projected
// shadow, sorted translucency, the fade, anaglyph stereo and the render
// target's failure paths.
#include <algorithm>
#include <cmath>

#include "tests/gfx/gfx_scene.h"

using namespace gfxtest;

namespace {

bool isWhite(Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; }
bool isRed(Rgb c) { return c.r > 80 && c.g < 40 && c.b < 40; }
bool isGreen(Rgb c) { return c.g > 80 && c.r < 40 && c.b < 40; }
bool isBlack(Rgb c) { return c.r < 10 && c.g < 10 && c.b < 10; }

// Counts its opaque draws.
class CountingMesh : public GenMeshShadow {
public:
  using GenMeshShadow::GenMeshShadow;
  int draws = 0;
  void draw() override {
    draws++;
    GenMeshShadow::draw();
  }
};

class SceneTest : public GlScene {};

TEST_F(SceneTest, GroundWithUprightBoxes) {
  BoxMesh ground = groundMesh(60);
  BoxMesh tall({-1, 0, -1}, {1, 8, 1});
  Placement at = {0, 0, 0, 0, 0, 0};
  attach<GenMeshShadow>(GameGlobals::unitsLayer, &at, &ground.mesh, (TextureId)kWhite, 0u);
  attach<GenMeshShadow>(GameGlobals::unitsLayer, &at, &tall.mesh, (TextureId)kRed, 0u);
  Placement right = {7, 0, 0, 0, 0, 0};
  attach<GenMeshShadowCol>(GameGlobals::unitsLayer, &right, &tall.mesh, (TextureId)kWhite, 0u, 0.0f, 1.0f,
                           0.0f);

  lookFrom({0, 5, 22}, -8);
  gRenderer->renderFrame();
  Frame f = capture();
  f.save("gfx_upright_boxes");

  const Region red = findRegion(f, isRed);
  const Region green = findRegion(f, isGreen);
  ASSERT_FALSE(red.empty());
  ASSERT_FALSE(green.empty());
  // Upright: the 2 x 8 boxes stand as columns, not lying on their side.
  EXPECT_GT(red.height(), 2.5 * red.width());
  EXPECT_GT(green.height(), 2.5 * green.width());
  // Centred, and the box at +x is to the right (not mirrored).
  EXPECT_NEAR(red.cx(), kWidth / 2.0, 10);
  EXPECT_GT(green.cx(), red.cx() + 100);
  // Ground below, sky (the clear colour) above the horizon.
  EXPECT_TRUE(isWhite(f.at(kWidth / 2 + 250, kHeight - 20)));
  EXPECT_TRUE(isBlack(f.at(kWidth / 2, 10)));
  // The box foot sits on the ground where GLU projects it.
  double x, y;
  ASSERT_TRUE(projectWorld({0, 0, 1}, &x, &y));
  EXPECT_NEAR(red.maxY, y, 4);
  ASSERT_TRUE(projectWorld({0, 8, 1}, &x, &y));
  EXPECT_NEAR(red.minY, y, 4);
}

TEST_F(SceneTest, NodeOutsideASidePlaneIsNotDrawn) {
  BoxMesh small({-1, 0, -1}, {1, 2, 1});
  Placement centre = {0, 0, 0, 0, 0, 0};
  Placement farLeft = {-80, 0, 0, 0, 0, 0};
  CountingMesh* seen = attach<CountingMesh>(GameGlobals::unitsLayer, &centre, &small.mesh, (TextureId)kRed, 0u);
  CountingMesh* outside = attach<CountingMesh>(GameGlobals::unitsLayer, &farLeft, &small.mesh, (TextureId)kGreen, 0u);
  // A child in view under the culled node goes with it.
  Placement back = {80, 0, 0, 0, 0, 0};
  CountingMesh* child = attach<CountingMesh>(outside, &back, &small.mesh, (TextureId)kGreen, 0u);

  lookFrom({0, 3, 20}, -5);
  gRenderer->renderFrame();
  Frame f = capture();
  f.save("gfx_culling");

  EXPECT_EQ(seen->draws, 1);
  EXPECT_EQ(seen->culled, 0);
  EXPECT_EQ(outside->draws, 0);
  EXPECT_EQ(outside->culled, 1);
  EXPECT_EQ(child->draws, 0);
  EXPECT_FALSE(findRegion(f, isRed).empty());
  EXPECT_TRUE(findRegion(f, isGreen).empty());
  // The frustum's side planes: the culled node is outside exactly one of them.
  int outsidePlanes = 0;
  for (int i = 1; i < 5; i++) {
    const Plane& p = gRenderer->frustum.planes[i];
    const f32 d = p.normal[0] * outside->sphere.centre[0] + p.normal[1] * outside->sphere.centre[1] +
                  p.normal[2] * outside->sphere.centre[2] + p.d;
    if (d >= outside->sphere.radius) outsidePlanes++;
  }
  EXPECT_EQ(outsidePlanes, 1);
}

// The culling volume built from the angles must be the volume GL draws with
// the same angles: base and camera turns in every combination, the quarter
// turn of the projection and the focal length all agree. Points are taken
// around the eye and classified both ways; only points right on a face may
// disagree.
TEST_F(SceneTest, FrustumPlanesBoundWhatTheProjectionShows) {
  struct Case {
    f32 base[3];    // pitch, yaw, roll of the followed object
    f32 camera[3];  // pitch, yaw, roll on top of it
    f32 focal;
  } cases[] = {
      {{0, 0, 90}, {0, 0, 0}, 1.5f},
      {{-20, 35, 90}, {0, 0, 0}, 2.0f},
      {{10, -120, 60}, {-15, 25, 0}, 2.0f},
      {{5, 200, 75}, {-30, -40, 12}, 2.5f},
      {{-60, 10, 0}, {0, 90, 30}, 1.5f},
  };
  const Vec3 eye = {3, 40, -7};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.focal);
    gRenderer->setFocalLength(c.focal);
    Placement base = {eye.x, eye.y, eye.z, c.base[0], c.base[1], c.base[2]};
    gRenderer->setCamera(c.camera, &base);
    gRenderer->setupEye(0, 0, 0);
    GLfloat proj[16];
    glGetFloatv(GL_PROJECTION_MATRIX, proj);
    const f32* mv = RendererState::eyeModelview;

    int inside = 0, mismatch = 0;
    for (int i = -12; i <= 12; i++)
      for (int j = -12; j <= 12; j++)
        for (int k = -12; k <= 12; k++) {
          const f32 p[4] = {eye.x + 6.1f * i, eye.y + 6.3f * j, eye.z + 5.9f * k, 1};
          f32 e[4], clip[4];
          for (int r = 0; r < 4; r++) e[r] = mv[r] * p[0] + mv[4 + r] * p[1] + mv[8 + r] * p[2] + mv[12 + r];
          for (int r = 0; r < 4; r++)
            clip[r] = proj[r] * e[0] + proj[4 + r] * e[1] + proj[8 + r] * e[2] + proj[12 + r] * e[3];
          if (clip[3] <= 0) continue;  // behind the eye: outside the near plane either way
          const f32 nx = clip[0] / clip[3], ny = clip[1] / clip[3], nz = clip[2] / clip[3];
          const f32 edge = std::max(std::fabs(nx), std::fabs(ny));
          if (std::fabs(edge - 1) < 0.01f || std::fabs(nz + 1) < 0.01f || nz > 1) continue;
          const bool shown = edge < 1 && nz > -1;
          bool culled = false;
          for (int q = 0; q < 5; q++) {
            const Plane& pl = gRenderer->frustum.planes[q];
            if (pl.normal[0] * p[0] + pl.normal[1] * p[1] + pl.normal[2] * p[2] + pl.d > 0) culled = true;
          }
          if (shown) inside++;
          if (shown == culled) mismatch++;
        }
    EXPECT_GT(inside, 200);
    EXPECT_EQ(mismatch, 0);
    // The cone's axis, which the aiming reads, is the line through the screen centre.
    const Vec3& a = gRenderer->frustum.cone.axis;
    double x, y;
    ASSERT_TRUE(projectWorld({eye.x + 20 * a.x, eye.y + 20 * a.y, eye.z + 20 * a.z}, &x, &y));
    EXPECT_NEAR(x, kWidth / 2.0, 0.5);
    EXPECT_NEAR(y, kHeight / 2.0, 0.5);
  }
}

class ShadowTest : public GlScene {
protected:
  // Ground lit white; the caster 10 units up at the origin; camera overhead.
  Frame render(SquareCaster* caster) {
    ground = new BoxMesh(groundMesh(40));
    Placement at = {0, 0, 0, 0, 0, 0};
    attach<GenMeshShadow>(GameGlobals::unitsLayer, &at, &ground->mesh, (TextureId)kWhite, 0u);
    gRenderer->shadowVolume.origin = {0, 10, 0};
    GameGlobals::tick += 10;
    lookFrom({0, 30, 0}, -90);
    gRenderer->renderShadowMap(caster);
    gRenderer->renderFrame();
    return capture();
  }
  void TearDown() override {
    GlScene::TearDown();
    delete ground;
  }
  BoxMesh* ground = nullptr;
};

TEST_F(ShadowTest, SilhouetteDarkensTheGroundAlongTheSun) {
  ASSERT_EQ(gRenderer->shadowReady, 1) << "Mesa offers GL_EXT_framebuffer_object";
  SquareCaster caster;
  Frame f = render(&caster);
  f.save("gfx_shadow");
  EXPECT_EQ(caster.bakes, 1);

  // Where the sun throws the origin: 10 units down along (-0.242, -0.9397, -0.242).
  const f32 t = 10 / 0.9397f;
  double x, y;
  ASSERT_TRUE(projectWorld({-0.242f * t, 0, -0.242f * t}, &x, &y));
  const Rgb centre = f.at((int)x, (int)y);
  EXPECT_NEAR(centre.r, 128, 12);
  EXPECT_NEAR(centre.g, 128, 12);
  // The shadow is about 1.19 times the 4-unit square: 2 units off its centre
  // is still inside, 4 units off is lit ground.
  ASSERT_TRUE(projectWorld({-0.242f * t + 2, 0, -0.242f * t - 2}, &x, &y));
  EXPECT_LT(f.at((int)x, (int)y).r, 150);
  ASSERT_TRUE(projectWorld({-0.242f * t + 4, 0, -0.242f * t}, &x, &y));
  EXPECT_TRUE(isWhite(f.at((int)x, (int)y)));
  ASSERT_TRUE(projectWorld({3, 0, 3}, &x, &y));
  EXPECT_TRUE(isWhite(f.at((int)x, (int)y)));

  // Bakes are at least two ticks apart.
  gRenderer->renderShadowMap(&caster);
  EXPECT_EQ(caster.bakes, 1);
  GameGlobals::tick += 1;
  gRenderer->renderShadowMap(&caster);
  EXPECT_EQ(caster.bakes, 1);
  GameGlobals::tick += 1;
  gRenderer->renderShadowMap(&caster);
  EXPECT_EQ(caster.bakes, 2);
}

// A stretched ground is drawn stretched but receives the shadow on its
// unscaled mesh only: a shadow thrown beyond the unscaled extent is lost.
TEST_F(ShadowTest, StretchedGroundReceivesTheShadowUnscaled) {
  ASSERT_EQ(gRenderer->shadowReady, 1);
  ground = new BoxMesh(groundMesh(10));
  Placement at = {0, 0, 0, 0, 0, 0};
  attach<GenMeshShadowColScale>(GameGlobals::unitsLayer, &at, &ground->mesh, (TextureId)kWhite, 0u, 1.0f,
                                1.0f, 1.0f, 4.0f, 1.0f, 4.0f);
  SquareCaster caster;
  const f32 t = 10 / 0.9397f;
  struct Case {
    f32 originX;
    bool shaded;
  } cases[] = {{0, true}, {25, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.originX);
    gRenderer->shadowVolume.origin = {c.originX, 10, c.originX};
    GameGlobals::tick += 10;
    const Vec3 spot = {c.originX - 0.242f * t, 0, c.originX - 0.242f * t};
    lookFrom({spot.x, 10, spot.z}, -90);
    gRenderer->renderShadowMap(&caster);
    gRenderer->renderFrame();
    const Frame f = capture();
    double x, y;
    ASSERT_TRUE(projectWorld(spot, &x, &y));
    const Rgb centre = f.at((int)x, (int)y);
    if (c.shaded)
      EXPECT_NEAR(centre.r, 128, 12);
    else
      EXPECT_TRUE(isWhite(centre)) << centre.r;  // the stretched ground is there, lit
    EXPECT_EQ(findRegion(f, isBlack).count, 0);   // the ground fills the view
  }
}

TEST_F(ShadowTest, NoShadowWithTheRenderTargetOff) {
  const u8 ready = gRenderer->shadowReady;
  gRenderer->shadowReady = 0;
  SquareCaster caster;
  Frame f = render(&caster);
  gRenderer->shadowReady = ready;
  f.save("gfx_shadow_off");
  EXPECT_EQ(caster.bakes, 0);
  const Region lit = findRegion(f, isWhite);
  EXPECT_EQ(lit.count, kWidth * kHeight);  // the ground fills the view, all lit
}

// Replaces the renderer for one test; the scene roots are recreated too.
class RenderTargetTest : public GlScene {
protected:
  void SetUp() override {
    GlScene::SetUp();
    saved = gRenderer;
    savedRoots[0] = GameGlobals::screenRoot;
    savedRoots[1] = GameGlobals::worldRoot;
    savedRoots[2] = GameGlobals::debrisLayer;
    savedRoots[3] = GameGlobals::effectsLayer;
    savedRoots[4] = GameGlobals::unitsLayer;
    savedCheck = gGlEntryPoints.checkFramebufferStatusEXT;
  }
  void TearDown() override {
    delete gRenderer;
    gRenderer = saved;
    GameGlobals::screenRoot = savedRoots[0];
    GameGlobals::worldRoot = savedRoots[1];
    GameGlobals::debrisLayer = savedRoots[2];
    GameGlobals::effectsLayer = savedRoots[3];
    GameGlobals::unitsLayer = savedRoots[4];
    gGlEntryPoints.checkFramebufferStatusEXT = savedCheck;
    Platform::renderTargetSupported = 1;
  }
  Renderer* saved = nullptr;
  Node* savedRoots[5] = {};
  PfnCheckFramebufferStatusEXT savedCheck = nullptr;
};

u32 reportIncomplete(u32) { return GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT_EXT; }

TEST_F(RenderTargetTest, BuiltCompleteWhenSupported) {
  gRenderer = new Renderer();
  EXPECT_EQ(gRenderer->shadowReady, 1);
  EXPECT_NE(gRenderer->shadowFramebuffer, 0u);
  GLint bound = -1;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &bound);
  EXPECT_EQ(bound, 0);  // the window's framebuffer is bound again
  // The layers are the world root's children 1-3, visited units first.
  EXPECT_EQ(GameGlobals::worldRoot->firstChild, GameGlobals::unitsLayer);
  EXPECT_EQ(GameGlobals::debrisLayer->childId, 1);
  EXPECT_EQ(GameGlobals::effectsLayer->childId, 2);
  EXPECT_EQ(GameGlobals::unitsLayer->childId, 3);
}

TEST_F(RenderTargetTest, IncompleteTargetTurnsTheShadowOff) {
  gGlEntryPoints.checkFramebufferStatusEXT = reportIncomplete;
  gRenderer = new Renderer();
  EXPECT_EQ(gRenderer->shadowReady, 0);
  GLint bound = -1;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &bound);
  EXPECT_EQ(bound, 0);
}

TEST_F(RenderTargetTest, MissingEntryPointTurnsTheShadowOff) {
  Platform::renderTargetSupported = 0;
  gRenderer = new Renderer();
  EXPECT_EQ(gRenderer->shadowReady, 0);
  EXPECT_EQ(gRenderer->shadowFramebuffer, 0u);
}

// A blended square at its node's height, queued by height.
class Sprite : public Node {
public:
  Sprite(f32 x, f32 y, f32 z, f32 r, f32 g, f32 b, std::vector<Sprite*>* log)
      : Node(x, y, z, 0, 0, 0), colour{r, g, b}, order(log) {}
  f32 colour[3];
  std::vector<Sprite*>* order;
  void drawTranslucent() override { gRenderer->pushSorted(this, placement.y); }
  void drawSorted() override {
    order->push_back(this);
    static const f32 quad[12] = {-3, 0, 3, 3, 0, 3, 3, 0, -3, -3, 0, -3};
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glPushMatrix();
    glMultMatrixf(world.m);
    glEnableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, quad);
    glColor4f(colour[0], colour[1], colour[2], 0.5f);
    glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
    glPopMatrix();
    glEnable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
  }
};

TEST_F(SceneTest, TranslucentSpritesAreDrawnLowestFirst) {
  std::vector<Sprite*> order;
  // Attached lowest first, so the tree walk (newest first) meets them highest first.
  Sprite* low = attach<Sprite>(GameGlobals::effectsLayer, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 0.0f, &order);
  Sprite* mid = attach<Sprite>(GameGlobals::effectsLayer, 1.0f, 2.0f, 1.0f, 0.0f, 1.0f, 0.0f, &order);
  Sprite* high = attach<Sprite>(GameGlobals::effectsLayer, 2.0f, 3.0f, 2.0f, 0.0f, 0.0f, 1.0f, &order);
  Sprite* above = attach<Sprite>(GameGlobals::effectsLayer, 0.0f, 40.0f, 0.0f, 1.0f, 1.0f, 1.0f, &order);

  lookFrom({1, 30, 1}, -90);
  gRenderer->renderFrame();
  Frame f = capture();
  f.save("gfx_sorted_sprites");

  ASSERT_EQ(order.size(), 3u);
  EXPECT_EQ(order[0], low);
  EXPECT_EQ(order[1], mid);
  EXPECT_EQ(order[2], high);
  (void)above;
  EXPECT_EQ(gRenderer->sortedCount, 0);

  // Where all three overlap (the point (1, y, 1)): blue over green over red.
  double x, y;
  ASSERT_TRUE(projectWorld({1, 2, 1}, &x, &y));
  const Rgb c = f.at((int)x, (int)y);
  EXPECT_NEAR(c.r, 32, 6);
  EXPECT_NEAR(c.g, 64, 6);
  EXPECT_NEAR(c.b, 128, 6);
}

TEST_F(SceneTest, FadeAtHalfAlphaHalvesBrightness) {
  BoxMesh ground = groundMesh(60);
  Placement at = {0, 0, 0, 0, 0, 0};
  attach<GenMeshShadow>(GameGlobals::unitsLayer, &at, &ground.mesh, (TextureId)kWhite, 0u);
  lookFrom({0, 20, 0}, -90);
  gRenderer->renderFrame();
  const Rgb before = capture().at(kWidth / 2, kHeight / 2);
  ASSERT_TRUE(isWhite(before));

  const f32 black[3] = {0, 0, 0};
  gRenderer->drawFade(black, 0.5f);
  Frame f = capture();
  f.save("gfx_fade_half");
  for (Rgb c : {f.at(5, 5), f.at(kWidth / 2, kHeight / 2), f.at(kWidth - 5, kHeight - 5)}) {
    EXPECT_NEAR(c.r, before.r / 2, 3);
    EXPECT_NEAR(c.g, before.g / 2, 3);
    EXPECT_NEAR(c.b, before.b / 2, 3);
  }
  // A coloured fade mixes toward its colour; alpha 0 draws nothing.
  const f32 red[3] = {1, 0, 0};
  glDisable(GL_LIGHTING);
  glEnable(GL_BLEND);
  gRenderer->drawFade(red, 0.0f);
  EXPECT_NEAR(capture().at(kWidth / 2, kHeight / 2).r, before.r / 2, 3);
  EXPECT_FALSE(glIsEnabled(GL_LIGHTING));  // and no state touched
  EXPECT_TRUE(glIsEnabled(GL_BLEND));
  gRenderer->drawFade(red, 0.5f);
  const Rgb c = capture().at(kWidth / 2, kHeight / 2);
  EXPECT_NEAR(c.r, (before.r / 2 + 255) / 2, 3);
  EXPECT_NEAR(c.g, before.g / 4, 3);
}

TEST_F(SceneTest, WithoutClearColourOnlyDepthIsCleared) {
  BoxMesh tall({-1, 0, -1}, {1, 6, 1});
  Placement at = {0, 0, 0, 0, 0, 0};
  GenMesh* box = attach<GenMesh>(GameGlobals::unitsLayer, &at, &tall.mesh, (TextureId)kRed, 0u);
  lookFrom({0, 3, 12}, 0);
  gRenderer->renderFrame();
  const Region before = findRegion(capture(), isRed);
  ASSERT_FALSE(before.empty());
  box->release();
  gRenderer->clearColour = 0;  // the mission's world covers the screen
  gRenderer->renderFrame();
  EXPECT_EQ(findRegion(capture(), isRed).count, before.count);
  gRenderer->clearColour = 1;
  gRenderer->renderFrame();
  EXPECT_TRUE(findRegion(capture(), isRed).empty());
}

TEST_F(SceneTest, StereoTakesRedFromTheLeftEyeAndCyanFromTheRight) {
  BoxMesh ground = groundMesh(60);
  BoxMesh tall({-1, 0, -1}, {1, 6, 1});
  Placement at = {0, 0, 0, 0, 0, 0};
  attach<GenMeshShadow>(GameGlobals::unitsLayer, &at, &ground.mesh, (TextureId)kGreen, 0u);
  attach<GenMeshShadow>(GameGlobals::unitsLayer, &at, &tall.mesh, (TextureId)kWhite, 0u);
  lookFrom({0, 4, 12}, -10);

  // Each eye on its own, in full colour.
  auto oneEye = [&](f32 tilt, f32 offset) {
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gRenderer->setupEye(0, tilt, offset);
    gRenderer->renderPasses();
    return capture();
  };
  const Frame left = oneEye(2.4f, -gRenderer->eyeSeparation);
  const Frame right = oneEye(-2.4f, gRenderer->eyeSeparation);

  GameGlobals::config.setBit(Config::stereo3D, true);
  gRenderer->renderFrame();
  Frame f = capture();
  f.save("gfx_stereo");

  int differ = 0, mismatch = 0;
  for (int y = 0; y < kHeight; y += 3)
    for (int x = 0; x < kWidth; x += 3) {
      const Rgb s = f.at(x, y), l = left.at(x, y), r = right.at(x, y);
      if (std::abs(l.r - r.r) > 40 || std::abs(l.g - r.g) > 40) differ++;
      if (std::abs(s.r - l.r) > 3 || std::abs(s.g - r.g) > 3 || std::abs(s.b - r.b) > 3) mismatch++;
    }
  EXPECT_GT(differ, 100);  // the two eyes really see different images
  EXPECT_EQ(mismatch, 0);
  GLboolean mask[4];
  glGetBooleanv(GL_COLOR_WRITEMASK, mask);
  EXPECT_TRUE(mask[0] && mask[1] && mask[2] && mask[3]);
}

// The eyes stand apart along the screen's horizontal and toe in towards each
// other, so their lines of sight cross on the centre line at
// eyeSeparation / tan(2.4 degrees), about 12.5 units. The red (left) eye sees
// a point nearer than that crossing to the right of where the cyan (right) eye
// sees it, a point at the crossing in the same place, and a point beyond it
// to the left: near things stand out of the screen, far things behind it.
// There is no vertical parallax.
TEST_F(SceneTest, StereoPartsTheEyesHorizontally) {
  const f32 crossing = gRenderer->eyeSeparation / std::tan(2.4f * 0.01745329f);
  struct Case {
    const char* name;
    f32 distance;
    int sense;  // sign of (red centroid x - cyan centroid x); 0: together
  } cases[] = {
      {"near", 4.0f, 1},
      {"crossing", crossing, 0},
      {"far", 40.0f, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    // A thin white card on the centre line, the same size on screen at each
    // distance, in front of a far green wall (no red or blue of its own).
    const f32 half = 0.125f * c.distance;
    BoxMesh card({-half, -half, -c.distance - 0.05f}, {half, half, -c.distance + 0.05f});
    BoxMesh wall({-150, -150, -81}, {150, 150, -80});
    Placement at = {0, 0, 0, 0, 0, 0};
    attach<GenMeshShadow>(GameGlobals::unitsLayer, &at, &wall.mesh, (TextureId)kGreen, 0u);
    attach<GenMeshShadow>(GameGlobals::unitsLayer, &at, &card.mesh, (TextureId)kWhite, 0u);
    lookFrom({0, 0, 0}, 0);

    GameGlobals::config.setBit(Config::stereo3D, true);
    gRenderer->renderFrame();
    GameGlobals::config.setBit(Config::stereo3D, false);
    const Frame f = capture();
    if (c.sense > 0) f.save("gfx_stereo_parallax");

    const Region red = findRegion(f, [](Rgb p) { return p.r > 100; });
    const Region cyan = findRegion(f, [](Rgb p) { return p.b > 100; });
    ASSERT_GT(red.count, 2000);
    ASSERT_GT(cyan.count, 2000);
    const double dx = red.cx() - cyan.cx(), dy = red.cy() - cyan.cy();
    EXPECT_LE(std::fabs(dy), 1.5) << "vertical parallax";
    if (c.sense == 0)
      EXPECT_LE(std::fabs(dx), 3.0);  // the card's thin sides show a little
    else
      EXPECT_GT(c.sense * dx, 15.0) << "dx " << dx;
    // The two images straddle the centre of the screen symmetrically.
    EXPECT_NEAR(red.cx() + cyan.cx(), kWidth - 1, 2.0);
    EXPECT_NEAR(red.cy(), (kHeight - 1) / 2.0, 2.0);
  }
}

}  // namespace
