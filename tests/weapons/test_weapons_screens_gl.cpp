// Screenshots of the weapons at work, for a look by eye: a missile's trail
// in flight and its explosion, a bomb blast, a mine's countdown and an oil
// slick with its sheen. Each frame also gets a check that the thing is where
// it should be on screen; the mine's digits are read and placed exactly.
#include "../gfx/gfx_scene.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <utility>

#include "../gfx/texture_sheet.h"
#include "effects/effects.h"
#include "effects/explo.h"
#include "engine/gfx/placement_gl.h"
#include "engine/actor.h"
#include "engine/collision.h"
#include "weapons/bomb.h"
#include "weapons/mine.h"
#include "weapons/missile.h"

using namespace gfxtest;

namespace {

// The street's collision: a solid slab with its top at y 0.
class Slab : public Node {
public:
  Box local{{-200, -1, -200}, {200, 0, 200}, 1};
  Slab() { passFlags = PassFlag::Collide; }
  void onTransformed() override {
    boxTransform(&local, &box, &world);
    sphereFromBox(&sphere, &box);
  }
  void collide(CollisionQuery* q) override { collideLocalBox(q, this, &local, CollisionKind::Solid); }
};

bool isFire(Rgb c) { return c.r > 180 && c.r >= c.g && c.g >= c.b; }
bool isRed(Rgb c) { return c.r > 150 && c.g < 80 && c.b < 80; }

int countAround(const Frame& f, bool (*pred)(Rgb), double x, double y, int h) {
  int n = 0;
  for (int j = (int)y - h; j <= (int)y + h; j++)
    for (int i = (int)x - h; i <= (int)x + h; i++)
      if (i >= 0 && j >= 0 && i < kWidth && j < kHeight && pred(f.at(i, j))) n++;
  return n;
}

Node* playerStandIn = nullptr;

}  // namespace

class WeaponScreens : public GlScene {
protected:
  BoxMesh ground = groundMesh(200);

  void SetUp() override {
    GlScene::SetUp();
    GameGlobals::actors = nullptr;
    GameGlobals::actorCursor = nullptr;
    GameGlobals::effectDensity = 1.0f;
    GameGlobals::tick = 0;
    playerStandIn = attach<Node>(GameGlobals::unitsLayer);
    placementAt(&playerStandIn->placement, 0, 200, 0);
    GameGlobals::player = playerStandIn;
    const Placement at = {0, 0, 0, 0, 0, 0};
    attach<GenMeshShadow>(GameGlobals::unitsLayer, &at, &ground.mesh, (TextureId)41, 0u);
    attach<Slab>(GameGlobals::unitsLayer);
  }
  void TearDown() override {
    GameGlobals::player = nullptr;
    GlScene::TearDown();
    step(20, false);  // trails and delayed blasts end without a player
    GameGlobals::actors = nullptr;
  }
  // Ticks with a frame drawn after each, as in play: bodies take their
  // facing from their draw.
  static void step(int n, bool draw = true) {
    for (int i = 0; i < n; i++) {
      ++GameGlobals::tick;
      ++GameGlobals::frame;
      runActors();
      if (draw) gRenderer->renderFrame();
    }
  }
  // Renders, projects the points under the 3-D projection (the flares
  // change it), then draws the flares and saves the frame.
  // The mission camera: straight down, turned a quarter about the vertical.
  static void missionCamera(Vec3 eye) { lookFrom(eye, -90, 90, 0); }
  static Frame shoot(const char* name, std::initializer_list<std::pair<Vec3, double*>> points = {}) {
    gRenderer->renderFrame();
    for (const auto& p : points) EXPECT_TRUE(projectWorld(p.first, &p.second[0], &p.second[1]));
    gRenderer->drawLensFlares();
    Frame f = capture();
    f.save(name);
    return f;
  }
};

TEST_F(WeaponScreens, MissileTrailAndExplosion) {
  missionCamera({-10, 60, 0});
  const Placement launch = {-60, 25, 0, 0, 0, 0};
  const Vec3 v{1.5f, 0, 0}, dv{3, -0.5f, 0};
  attach<Missile>(GameGlobals::unitsLayer, &launch, &v, &dv, 0.1f, 20.0f, 0.0f, 0.0f);
  step(20);
  // The white trail behind the missile, above the street.
  double t[2];
  const Frame trail = shoot("weapons_missile_trail", {{Vec3{-30, 22, 0}, t}});
  const double tx = t[0], ty = t[1];
  auto whitish = [](Rgb c) { return c.r > 150 && c.g > 150 && c.b > 150; };
  EXPECT_GT(countAround(trail, whitish, tx, ty, 60), 50);
  int n = 0;
  while (GameGlobals::unitsLayer->firstChild && n < 60) {
    // Ends at the street near x 20.
    bool flying = false;
    for (Node* c = GameGlobals::unitsLayer->firstChild; c; c = c->nextSibling) flying |= dynamic_cast<Missile*>(c) != nullptr;
    if (!flying) break;
    step(1);
    n++;
  }
  step(4);
  double b[2];
  const Frame boom = shoot("weapons_missile_explosion", {{Vec3{20, 1, 0}, b}});
  EXPECT_GT(countAround(boom, isFire, b[0], b[1], 50), 1000);
}

TEST_F(WeaponScreens, BombBlast) {
  missionCamera({5, 60, 0});
  const Placement drop = {0, 20, 0, 0, 0, 0};
  const Vec3 v{0.2f, 0, 0};
  attach<Bomb>(GameGlobals::unitsLayer, &drop, &v);
  step(54);  // about 45 ticks to the street, then the fire
  double b[2];
  const Frame f = shoot("weapons_bomb_blast", {{Vec3{8, 2, 0}, b}});
  EXPECT_GT(countAround(f, isFire, b[0], b[1], 80), 3000);
}

TEST_F(WeaponScreens, MineCountdown) {
  // Close above the resting mine, as the mission camera sees it.
  missionCamera({0, 30, 0});
  const Placement drop = {0, 1, 0, 0, 0, 0};
  const Vec3 still{0, 0, 0};
  Mine* m = attach<Mine>(GameGlobals::unitsLayer, &drop, &still);
  step(90);
  EXPECT_TRUE(m->settled);
  EXPECT_EQ(m->secondsShown(), 28u);
  shoot("weapons_mine_countdown");
  // The digits alone: without the sparks, on a tick with the blinking light
  // out (it and the sparks wash over the digits by turns).
  for (Node* n = GameGlobals::effectsLayer->firstChild; n;) {
    Node* next = n->nextSibling;
    if (dynamic_cast<Explo*>(n)) n->release();
    n = next;
  }
  GameGlobals::tick &= ~15u;
  const Frame f = shoot("weapons_mine_digits");
  // The digits' frame: at the mine, turned as the camera less 90 degrees of
  // pitch, so its plane y = -1 faces the eye one unit nearer than the mine;
  // each digit spans x 1 - B to 1 (its top at 1) and A across z, the tens
  // from z 1 down to 1 - A, the ones on to 1 - 2A, with A = 0.04 h and
  // B = 0.064 h for the mine h below the eye.
  GLdouble frame[16], proj[16];
  GLint view[4];
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadMatrixf(RendererState::eyeModelview);
  const Placement facing{m->placement.x, m->placement.y, m->placement.z, gRenderer->baseAngles[0] - 90.0f,
                         gRenderer->baseAngles[1], gRenderer->baseAngles[2]};
  multPlacementMatrix(&facing);
  glGetDoublev(GL_MODELVIEW_MATRIX, frame);
  glPopMatrix();
  glGetDoublev(GL_PROJECTION_MATRIX, proj);
  glGetIntegerv(GL_VIEWPORT, view);
  auto onScreen = [&](double x, double z, double* sx, double* sy) {
    GLdouble wx, wy, wz;
    gluProject(x, -1.0, z, frame, proj, view, &wx, &wy, &wz);
    *sx = wx;
    *sy = kHeight - wy;
  };
  const double h = std::max(1.0, (double)gRenderer->eyePosition.y - m->placement.y);
  const double A = 0.04 * h, B = 0.064 * h;
  const TextureSheet sheet(TextureId(16));
  // Where texel (i, j) of a digit's 20 x 32 cell lands, the cell's top-left
  // texel at (1, z1) and its right edge at z1 - A.
  auto texelOnScreen = [&](double z1, double i, double j, double* sx, double* sy) {
    onScreen(1 - B * j / 32, z1 - A * i / 20, sx, sy);
  };
  const int shown[2] = {2, 8};
  Region glyphs;  // where the two digits' light cores land: red
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE(k ? "ones" : "tens");
    const double z1 = 1 - k * A;
    double x0, y0, x1, y1;
    texelOnScreen(z1, 0, 0, &x0, &y0);
    texelOnScreen(z1, 20, 32, &x1, &y1);
    EXPECT_GT(x1 - x0, 10) << "digits readable from the mission camera";
    // Which digit it is: of the sheet's ten, the one whose light core
    // (turned red, its dark rim staying dark) matches best.
    int best = -1, bestScore = -1;
    for (int n = 0; n < 10; ++n) {
      int score = 0;
      for (int j = 0; j < 32; ++j)
        for (int i = 0; i < 20; ++i) {
          double sx, sy;
          texelOnScreen(z1, i + 0.5, j + 0.5, &sx, &sy);
          score += isRed(f.at((int)sx, (int)sy)) == sheet.shows(20 * n + i, j, true);
        }
      if (score > bestScore) best = n, bestScore = score;
    }
    EXPECT_EQ(best, shown[k]);
    for (int j = 0; j < 32; ++j)
      for (int i = 0; i < 20; ++i) {
        if (!sheet.shows(20 * shown[k] + i, j, true)) continue;
        double sx, sy;
        texelOnScreen(z1, i + 0.5, j + 0.5, &sx, &sy);
        glyphs.minX = std::min(glyphs.minX, (int)sx), glyphs.maxX = std::max(glyphs.maxX, (int)sx);
        glyphs.minY = std::min(glyphs.minY, (int)sy), glyphs.maxY = std::max(glyphs.maxY, (int)sy);
      }
  }
  // The red around the mine is the two digits' and lies where they land.
  const Region red = findRegion(f, isRed, glyphs.minX - 40, glyphs.minY - 40, glyphs.maxX + 40, glyphs.maxY + 40);
  EXPECT_GT(red.count, 150);
  EXPECT_NEAR(red.minX, glyphs.minX, 2);
  EXPECT_NEAR(red.maxX, glyphs.maxX, 2);
  EXPECT_NEAR(red.minY, glyphs.minY, 2);
  EXPECT_NEAR(red.maxY, glyphs.maxY, 2);
}

TEST_F(WeaponScreens, OilSlick) {
  missionCamera({0, 30, 0});
  const Vec3 p{0, 0.3f, 0};
  attach<OilPool>(GameGlobals::unitsLayer, &p, 5u, 0.5f, 0.3f, 0.1f, 8.0f);
  step(70);
  double o[2], s[2];
  const Frame f = shoot("weapons_oil_slick", {{Vec3{0, 0.3f, 0}, o}, {Vec3{0, 0, 11}, s}});
  // The slick with its violet sheen stands out from the grey street.
  const Rgb c = f.at((int)o[0], (int)o[1]), g = f.at((int)s[0], (int)s[1]);
  EXPECT_GT(std::abs(c.r - g.r) + std::abs(c.g - g.g) + std::abs(c.b - g.b), 40);
  EXPECT_GT(c.b, c.g);
  EXPECT_GT(c.r, c.g);
}
