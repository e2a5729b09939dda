// Model nodes and the bind cache on Mesa: collision kinds, scaled bounds
// with unscaled collision, level of detail, the material after tinted draws
// and the passes each class stays in.
#include "engine/collision.h"
#include "tests/gfx/gfx_scene.h"

using namespace gfxtest;

namespace {

class HitCounter : public ColCallback {
public:
  int hits = 0;
  Node* last = nullptr;
  void onHit(const CollisionHit* hit) override {
    hits++;
    last = hit->node;
  }
};

// Sweeps a thin box along -x at height y (z 0) through the world root.
int sweepHits(u32 mask, f32 y = 1.0f, f32 fromX = 20.0f, f32 toX = -20.0f) {
  HitCounter counter;
  CollisionQuery q;
  makeSweepQuery(&q, {fromX, y, 0.0f}, {toX, y, 0.0f}, {0.05f, 0.05f, 0.05f}, &counter, mask);
  GameGlobals::worldRoot->collideTree(&q);
  return counter.hits;
}

class GenMeshTest : public GlScene {};

TEST_F(GenMeshTest, CollisionKindsDecideWhoAnswers) {
  BoxMesh box({-1, 0, -1}, {1, 2, 1});
  Placement at = {0, 0, 0, 0, 0, 0};
  GenMesh* landable = attach<GenMesh>(GameGlobals::unitsLayer, &at, &box.mesh, (TextureId)kWhite,
                                      CollisionKind::Landable);
  EXPECT_EQ(landable->passFlags & PassFlag::Collide, 0);
  EXPECT_EQ(sweepHits(CollisionKind::Landable), 0);  // never tested without Solid
  EXPECT_EQ(sweepHits(CollisionKind::Solid), 0);
  landable->release();

  GenMesh* solid = attach<GenMesh>(GameGlobals::unitsLayer, &at, &box.mesh, (TextureId)kWhite,
                                   CollisionKind::Solid | CollisionKind::Landable);
  EXPECT_NE(solid->passFlags & PassFlag::Collide, 0);
  EXPECT_EQ(sweepHits(CollisionKind::Landable), 1);
  EXPECT_EQ(sweepHits(CollisionKind::Solid), 1);
  EXPECT_EQ(sweepHits(CollisionKind::Water), 0);
  EXPECT_EQ(sweepHits(CollisionKind::Solid, 2.5f), 0);  // above the box
}

TEST_F(GenMeshTest, ScaledModelIsBoundedAndDrawnScaledButCollidesUnscaled) {
  BoxMesh box({-1, 0, -1}, {1, 2, 1});
  Placement at = {10, 0, 0, 0, 0, 0};
  GenMeshShadowColScale* node = attach<GenMeshShadowColScale>(
      GameGlobals::unitsLayer, &at, &box.mesh, (TextureId)kWhite, CollisionKind::Solid, 1.0f, 0.0f, 0.0f,
      3.0f, 2.0f, 1.0f);
  EXPECT_FLOAT_EQ(node->box.min[0], 7.0f);
  EXPECT_FLOAT_EQ(node->box.max[0], 13.0f);
  EXPECT_FLOAT_EQ(node->box.max[1], 4.0f);
  EXPECT_FLOAT_EQ(node->box.max[2], 1.0f);
  // A sweep at height 3 passes over the unscaled box (2 high).
  EXPECT_EQ(sweepHits(CollisionKind::Solid, 1.0f), 1);
  EXPECT_EQ(sweepHits(CollisionKind::Solid, 3.0f), 0);
  // A sweep ending at x 11.5 is inside the scaled bounds (7..13) but stops
  // short of the unscaled box (9..11): no hit.
  EXPECT_EQ(sweepHits(CollisionKind::Solid, 1.0f, 20.0f, 11.5f), 0);
  EXPECT_EQ(sweepHits(CollisionKind::Solid, 1.0f, 20.0f, 10.5f), 1);

  // Drawn stretched: six units wide, four high, seen from the front.
  lookFrom({10, 2, 20}, 0);
  gRenderer->renderFrame();
  Frame f = capture();
  f.save("gfx_scaled_mesh");
  const Region red = findRegion(f, [](Rgb c) { return c.r > 60 && c.g < 30; });
  ASSERT_FALSE(red.empty());
  EXPECT_NEAR((double)red.width() / red.height(), 6.0 / 4.0, 0.1);
}

TEST_F(GenMeshTest, TintedDrawsRestoreTheMaterial) {
  BoxMesh box({-1, 0, -1}, {1, 2, 1});
  Placement at = {0, 0, 0, 0, 0, 0};
  attach<GenMeshShadowCol>(GameGlobals::unitsLayer, &at, &box.mesh, (TextureId)kWhite, 0u, 0.2f, 0.3f, 0.4f);
  Placement beside = {3, 0, 0, 0, 0, 0};
  attach<GenMeshShadowColScale>(GameGlobals::unitsLayer, &beside, &box.mesh, (TextureId)kWhite, 0u, 0.9f,
                                0.1f, 0.1f, 1.0f, 1.0f, 1.0f);
  lookFrom({1, 2, 15}, 0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  gRenderer->setupEye(0, 0, 0);
  const GLfloat odd[4] = {0.1f, 0.7f, 0.2f, 1.0f};
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, odd);
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, odd);
  gRenderer->renderPasses();
  GLfloat ambient[4], diffuse[4];
  glGetMaterialfv(GL_FRONT, GL_AMBIENT, ambient);
  glGetMaterialfv(GL_BACK, GL_DIFFUSE, diffuse);
  for (int i = 0; i < 3; i++) {
    EXPECT_FLOAT_EQ(ambient[i], 0.5f);
    EXPECT_FLOAT_EQ(diffuse[i], 1.0f);
  }
  EXPECT_FALSE(glIsEnabled(GL_NORMALIZE));
  const Frame f = capture();
  f.save("gfx_tinted");
  // The tint shows: the first box is bluish grey, the second red.
  EXPECT_FALSE(findRegion(f, [](Rgb c) { return c.b > c.r + 20 && c.g > c.r; }).empty());
  EXPECT_FALSE(findRegion(f, [](Rgb c) { return c.r > 100 && c.g < 40; }).empty());
}

TEST_F(GenMeshTest, LevelOfDetailSwitchesOnFramesThatAreMultiplesOfEight) {
  BoxMesh nearBox({-1, 0, -1}, {1, 2, 1});
  BoxMesh farBox({-2, 0, -2}, {2, 1, 2});
  Placement at = {0, 0, 0, 0, 0, 0};
  GenMeshShadowLOD* lod =
      attach<GenMeshShadowLOD>(GameGlobals::unitsLayer, &at, &nearBox.mesh, (TextureId)kWhite, 0u);
  lod->far = 0;
  lod->farMesh = &farBox.mesh;
  lod->nearMesh = &nearBox.mesh;

  GameGlobals::frame = 8;
  lookFrom({0, 30, 0}, -90);
  gRenderer->renderFrame();
  EXPECT_EQ(lod->mesh, &nearBox.mesh);  // 30 above: near

  lookFrom({0, 45, 0}, -90);
  for (u32 frame = 9; frame < 16; frame++) {
    GameGlobals::frame = frame;
    gRenderer->renderFrame();
    EXPECT_EQ(lod->mesh, &nearBox.mesh) << frame;  // not before the next multiple of 8
  }
  GameGlobals::frame = 16;
  gRenderer->renderFrame();
  EXPECT_EQ(lod->mesh, &farBox.mesh);
  EXPECT_EQ(lod->far, 1);
  // The bounds stay those of the first model.
  EXPECT_FLOAT_EQ(lod->box.max[0], 1.0f);

  lookFrom({0, 40, 0}, -90);  // exactly 40 is not above 40
  GameGlobals::frame = 24;
  gRenderer->renderFrame();
  EXPECT_EQ(lod->mesh, &nearBox.mesh);
}

TEST_F(GenMeshTest, PlainModelsLeaveTheShadowPassAndAllLeaveTheTranslucentPass) {
  BoxMesh box({-1, 0, -1}, {1, 2, 1});
  Placement at = {0, 0, 0, 0, 0, 0};
  GenMesh* plain = attach<GenMesh>(GameGlobals::unitsLayer, &at, &box.mesh, (TextureId)kWhite, 0u);
  GenMeshShadow* receiver = attach<GenMeshShadow>(GameGlobals::unitsLayer, &at, &box.mesh, (TextureId)kWhite, 0u);
  gRenderer->shadowVolume.origin = {0, 5, 0};
  lookFrom({0, 20, 10}, -60);
  gRenderer->renderFrame();
  ASSERT_EQ(gRenderer->shadowReady, 1);
  EXPECT_EQ(plain->passFlags, PassFlag::Draw);
  EXPECT_EQ(receiver->passFlags, PassFlag::Draw | PassFlag::Shadow);
}

TEST_F(GenMeshTest, BindCacheSkipsRepeatedBindsAndOnlyChangesWrap) {
  gRenderer->boundTexture = -1;
  gRenderer->bindTexture((TextureId)kRed, true);
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  EXPECT_EQ((GLuint)bound, gTextureBank->names[kRed]);
  GLint wrap = 0;
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
  EXPECT_EQ(wrap, GL_REPEAT);

  // Unbind behind the cache's back: a second cached bind issues nothing.
  glBindTexture(GL_TEXTURE_2D, gTextureBank->names[kGreen]);
  gRenderer->bindTexture((TextureId)kRed, true);
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  EXPECT_EQ((GLuint)bound, gTextureBank->names[kGreen]);
  // Without repeat: no bind, only the wrap mode (of whatever is bound).
  gRenderer->bindTexture((TextureId)kRed, false);
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  EXPECT_EQ((GLuint)bound, gTextureBank->names[kGreen]);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrap);
  EXPECT_EQ(wrap, GL_CLAMP_TO_EDGE);
  EXPECT_EQ(gRenderer->boundRepeat, 0);

  // The nearest-filter bind of the same id keeps the earlier filters.
  gRenderer->boundTexture = -1;
  gRenderer->bindTexture((TextureId)kBlue, true);
  gRenderer->bindTextureNearest((TextureId)kBlue);
  GLint filter = 0;
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &filter);
  EXPECT_EQ(filter, GL_LINEAR);
  gRenderer->bindTextureNearest((TextureId)kWhite);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &filter);
  EXPECT_EQ(filter, GL_NEAREST);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
  EXPECT_EQ(wrap, GL_CLAMP_TO_EDGE);
}

}  // namespace
