// The explosion gallery: one fixed scene of every effect a crash or a
// missile hit throws out (fire dome, shock ring, sprites, fireballs, fire
// trails, smoke, shards, splinters, a flash, a splash ring), stepped to a
// fixed tick, drawn on Mesa and written to PNG for a look by eye. The
// checks: additive fire reads warm and bright against the dark street,
// nothing is drawn from below, and the draws leave the GL state as the
// renderer expects it.
#include "../gfx/gfx_scene.h"
#include "effects/effects.h"
#include "engine/actor.h"

#include <cmath>
#include <vector>

using namespace gfxtest;

namespace {

Node* playerStandIn = nullptr;

// Fire and glare: bright, with red leading (white-hot counts too).
bool isFire(Rgb c) { return c.r > 180 && c.r >= c.g && c.g >= c.b; }

// Fire pixels in the square of half side h around a window point, clipped to the window.
int fireAround(const Frame& f, double x, double y, int h) {
  auto clampTo = [](int v, int hi) { return v < 0 ? 0 : (v > hi ? hi : v); };
  return findRegion(f, isFire, clampTo((int)x - h, kWidth), clampTo((int)y - h, kHeight), clampTo((int)x + h, kWidth),
                    clampTo((int)y + h, kHeight))
      .count;
}

}  // namespace

class EffectGallery : public GlScene {
protected:
  void SetUp() override {
    GlScene::SetUp();
    GameGlobals::actors = nullptr;
    GameGlobals::actorCursor = nullptr;
    GameGlobals::effectDensity = 1.0f;
    GameGlobals::tick = 0;
    // The fire lines live only while a helicopter exists.
    playerStandIn = attach<Node>(GameGlobals::unitsLayer);
    placementAt(&playerStandIn->placement, 0, 60, 0);
    GameGlobals::player = playerStandIn;
  }
  void TearDown() override {
    GameGlobals::player = nullptr;
    GlScene::TearDown();
    runActors();  // trails end without a player
    GameGlobals::actors = nullptr;
  }

  void stageGallery(BoxMesh* ground);

  static void step(int n) {
    for (int i = 0; i < n; i++) {
      ++GameGlobals::tick;
      runActors();
    }
  }

  // An explosion at p the way a crash makes one: dome, debris, shards,
  // fire lines, fireballs, sprites, smoke, a flash.
  static void explode(Vec3 p, u32 seed) {
    RandomState r{seed};
    const Vec3 zero{0, 0, 0};
    attach<ScaleTransparentMesh>(GameGlobals::effectsLayer, &p, meshById(MeshId::ExplosionDome), 46u, 1.0f, 30.0f,
                                 0.1f, 1.2f, 1.0f, 1.0f, 1.0f, 1.0f);
    attach<ScaleTransparentMesh>(GameGlobals::effectsLayer, &p, meshById(MeshId::ShockRing), 81u, 2.0f, 60.0f,
                                 0.08f, 1.0f, 0.8f, 1.0f, 0.9f, 0.7f);
    for (int i = 0; i < 25; i++) {
      Vec3 d;
      randVector(&d, &r);
      d.y = d.y * 0.5f + 0.6f;
      attach<Debris>(GameGlobals::debrisLayer, &p, &d, randNext(&r));
    }
    for (int i = 0; i < 12; i++) {
      Vec3 d;
      randVector(&d, &r);
      d = {d.x * 0.5f, 0.5f, d.z * 0.5f};
      attach<GlassDebris>(GameGlobals::debrisLayer, &p, &d, randNext(&r), 0.25f);
    }
    for (int i = 0; i < 8; i++) {
      const f32 life = (f32)(0.5 + 0.3 * randUnit(&r));
      Vec3 v;
      randVector(&v, &r);
      v = {2 * v.x, 2 * v.y + 1.0f, 2 * v.z};
      const Placement at{p.x, p.y, p.z, 0, 0, 0};
      poolNew<FireballTrail>(&at, &v, randNext(&r), -0.001f, life);
    }
    for (int i = 0; i < 7; i++) {
      Vec3 v;
      randVector(&v, &r);
      const Vec3 q{p.x + 4 * v.x, p.y + 2 + 2 * v.y, p.z + 4 * v.z};
      attach<Fireball>(GameGlobals::effectsLayer, randNext(&r), &q, 1.0f + randUnit(&r), 6.0f, 1.0f);
    }
    const struct {
      f32 size, grow, life;
      u32 texture;
    } sprites[] = {{75, 0.02f, 0.4f, 45}, {40, 0.03f, 0.5f, 45}, {15, 0.055f, 0.8f, 46},
                   {16, 0.07f, 0.7f, 46}, {44, 0.06f, 0.8f, 50}, {32, 0.07f, 0.65f, 50}};
    for (const auto& s : sprites)
      attach<Explo>(GameGlobals::effectsLayer, randNext(&r), &zero, &p, s.size, s.grow, s.life, s.texture, 0.0f);
    for (int i = 0; i < 6; i++) {
      const Vec3 q{p.x, p.y + 3, p.z};
      attach<Smoke>(GameGlobals::effectsLayer, &q, randNext(&r), 0.35f, 0.33f, 0.3f);
    }
    // The flash every projectile blast makes.
    attach<LensFlareFlash>(GameGlobals::debrisLayer, &p, 0.0f, 0.0f, 0.0f, 10.0f, 0.3f, 4.0f, 0.0f);
  }
};

// The gallery scene at its fixed tick: two blasts of 18 ticks, one of 4,
// a splash; built under the current camera, which the sprites face.
const Vec3 kBoom{0, 2, 0}, kOlder{30, 2, -20}, kFresh{-20, 2, -25};

void EffectGallery::stageGallery(BoxMesh* ground) {
  const Placement at = {0, 0, 0, 0, 0, 0};
  attach<GenMeshShadow>(GameGlobals::unitsLayer, &at, &ground->mesh, (TextureId)41, 0u);
  explode(kBoom, 4242u);
  explode(kOlder, 77u);
  const Vec3 splash{-30, 0.3f, 15};
  attach<WaterDrop>(GameGlobals::effectsLayer, &splash, 1.5f, 1.0f);
  for (int i = 0; i < 4; i++) {
    const Vec3 v{0, 0.3f - 0.02f * i, 0};
    attach<Explo>(GameGlobals::effectsLayer, (u32)i, &v, &splash, 6.0f + i, 0.1f, 2.0f, 77u, -0.01f);
  }
  step(14);
  explode(kFresh, 9u);
  step(4);
}

TEST_F(EffectGallery, ExplosionAtAFixedTick) {
  BoxMesh ground = groundMesh(200);
  // The mission camera: high above, looking straight down.
  lookFrom({0, 70, 0}, -90);
  stageGallery(&ground);
  gRenderer->renderFrame();
  // The state the next draws rely on, as the passes left it.
  EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
  EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
  EXPECT_FALSE(glIsEnabled(GL_NORMALIZE));
  EXPECT_FALSE(glIsEnabled(GL_COLOR_ARRAY));
  EXPECT_TRUE(glIsEnabled(GL_NORMAL_ARRAY));
  GLfloat colour[4];
  glGetFloatv(GL_CURRENT_COLOR, colour);
  for (int i = 0; i < 4; i++) EXPECT_EQ(colour[i], 1.0f) << i;

  // Window positions under the 3-D projection, before the flares change it.
  const Vec3 spots[4] = {kBoom, kOlder, kFresh, {50, 0, 30}};
  double sx[4], sy[4];
  for (int i = 0; i < 4; i++) ASSERT_TRUE(projectWorld(spots[i], &sx[i], &sy[i]));

  // Only the fresh blast's flash is still lit (0.3 s), and it queued its flare.
  EXPECT_EQ(RendererState::lensFlareCount, 1);
  gRenderer->drawLensFlares();
  Frame f = capture();
  f.save("effects_explosion_gallery");
  // Each blast glows around its centre; the street away from them stays dark.
  for (int i = 0; i < 3; i++) {
    SCOPED_TRACE(i);
    EXPECT_GT(fireAround(f, sx[i], sy[i], 40), 1500);
  }
  EXPECT_GT(sy[3], 400);  // on screen
  EXPECT_EQ(fireAround(f, sx[3], sy[3], 20), 0);
}

TEST_F(EffectGallery, ExplosionSeenFromTheSide) {
  // Low and oblique, where the dome, the rising fireballs and the fire
  // lines show their height and the sprites must still face the eye.
  BoxMesh ground = groundMesh(200);
  lookFrom({0, 30, 80}, -20);
  stageGallery(&ground);
  gRenderer->renderFrame();
  double bx, by, gx, gy;
  ASSERT_TRUE(projectWorld(kBoom, &bx, &by));
  ASSERT_TRUE(projectWorld({0, 0, 60}, &gx, &gy));
  gRenderer->drawLensFlares();
  const Frame side = capture();
  side.save("effects_explosion_gallery_side");
  EXPECT_GT(fireAround(side, bx, by, 40), 1500);
  // Facing sprites stand up from the street: fire well above the blast's foot.
  EXPECT_GT(fireAround(side, bx, by - 60, 15), 100);
  EXPECT_EQ(fireAround(side, gx, gy, 15), 0);
}

TEST_F(EffectGallery, NothingIsDrawnFromBelow) {
  BoxMesh ground = groundMesh(200);
  const Placement at = {0, 0, 0, 0, 0, 0};
  attach<GenMeshShadow>(GameGlobals::unitsLayer, &at, &ground.mesh, (TextureId)41, 0u);
  lookFrom({0, 70, 0}, -90);
  gRenderer->renderFrame();
  const Frame plain = capture();

  // Effects above the eye are not queued, so the frame stays the street.
  const Vec3 high{0, 90, 0};
  const Vec3 zero{0, 0, 0};
  attach<Explo>(GameGlobals::effectsLayer, 1u, &zero, &high, 40.0f, 0.5f, 1.0f, 45u, 0.0f);
  attach<Fireball>(GameGlobals::effectsLayer, 2u, &high, 1.0f, 30.0f, 1.0f);
  attach<Cloud>(GameGlobals::effectsLayer, 0.0f, 80.0f, 0.0f, 100.0f, 100.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f);
  step(3);
  gRenderer->renderFrame();
  const Frame f = capture();
  EXPECT_EQ(f.rgba, plain.rgba);
}

TEST_F(EffectGallery, CloudFadesInOverTenUnitsAboveIt) {
  // A white sheet over a black ground: the centre's brightness follows
  // alpha x min(1, (eye y - cloud y) / 10).
  attach<Cloud>(GameGlobals::effectsLayer, 0.0f, 100.0f, 0.0f, 200.0f, 200.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f);
  struct Row {
    f32 eyeY;
    f64 share;
  };
  int full = -1;
  // (The near plane lies 1.5 in front of the eye.)
  for (Row r : {Row{120, 1.0}, Row{110, 1.0}, Row{105, 0.5}, Row{102, 0.2}, Row{100, 0.0}}) {
    SCOPED_TRACE(r.eyeY);
    lookFrom({0, r.eyeY, 0}, -90);
    gRenderer->renderFrame();
    const int v = capture().at(kWidth / 2, kHeight / 2).r;
    if (full < 0) full = v;
    EXPECT_GT(full, 100);
    EXPECT_NEAR(v, full * r.share, 4);
  }
}

TEST_F(EffectGallery, RibbonFacesTheEyeWithoutTwistingAndFadesAtItsEnds) {
  // Lines seen from above: every point's side must lie across the line of
  // sight, consecutive sides never flip (also where the line doubles back
  // on itself), the ribbon is as wide as its points, and its two ends are
  // transparent.
  lookFrom({0, 80, 0}, -90);
  struct Path {
    const char* name;
    std::vector<Vec3> points;
  };
  const Path paths[] = {
      {"zig-zag", {{-40, 5, 0}, {-30, 5, 8}, {-20, 5, -8}, {-10, 5, 8}, {0, 5, -8}, {10, 5, 8}, {20, 5, 0}}},
      {"doubling back", {{0, 5, 0}, {20, 5, 0}, {-5, 5, 0.1f}, {-30, 5, 0.2f}}},
  };
  for (const Path& path : paths) {
    SCOPED_TRACE(path.name);
    Line3D* slot = nullptr;
    Line3D* line = attach<Line3D>(GameGlobals::effectsLayer, &slot, 3u, missileTrailGradient, 2.0f, 2.0f, 0.0f,
                                  1.0f, (u8)3, 4.0f, 1.0f);
    slot = line;
    for (const Vec3& p : path.points) line->addPoint(&p);
    const int n = line->liveCount();
    ASSERT_EQ(n, (int)path.points.size());
    gRenderer->renderFrame();
    Vec3 previous{0, 0, 0};
    for (int k = 0; k < n; k++) {
      SCOPED_TRACE(k);
      const f32* a = line->vertices[2 * k];
      const f32* b = line->vertices[2 * k + 1];
      const Vec3 side{(b[0] - a[0]) / 2, (b[1] - a[1]) / 2, (b[2] - a[2]) / 2};
      EXPECT_NEAR(std::sqrt(side.x * side.x + side.y * side.y + side.z * side.z), 2.0, 0.02);
      const Vec3 p = line->points[k].position;
      Vec3 e{0 - p.x, 80 - p.y, 0 - p.z};
      normalize(&e);
      EXPECT_NEAR((side.x * e.x + side.y * e.y + side.z * e.z) / 2, 0.0, 0.01);
      if (k > 0) {
        EXPECT_GT(side.x * previous.x + side.y * previous.y + side.z * previous.z, 0.0f);
      }
      previous = side;
      const u8 alpha = line->colours[2 * k][3];
      if (k == 0 || k == n - 1) {
        EXPECT_EQ(alpha, 0);
      } else {
        EXPECT_EQ(alpha, 255);
      }
      EXPECT_EQ(line->texCoords[2 * k][1], 0.0f);
      EXPECT_EQ(line->texCoords[2 * k + 1][1], 1.0f);
    }
    line->release();
    EXPECT_EQ(slot, nullptr);
  }
  // Drawn: the middle of a ribbon shows white over the black clear colour.
  Line3D* line = attach<Line3D>(GameGlobals::effectsLayer, nullptr, 3u, missileTrailGradient, 2.0f, 2.0f, 0.0f,
                                1.0f, (u8)1, 4.0f, 1.0f);
  for (const Vec3& p : paths[0].points) line->addPoint(&p);
  gRenderer->renderFrame();
  double x, y;
  ASSERT_TRUE(projectWorld({-10, 5, 8}, &x, &y));
  EXPECT_GT(capture().at((int)x, (int)y).r, 100);
}
