// Backdrops and the logos without a window: the bamboo's fixed layout from
// our own C-library generator, the freefall's zoom cycle, the product logo's
// trails going with it and leaving its letters, and the maker's letter
// pieces spelling the maker.
#include <cmath>
#include <string>
#include <vector>

#include "effects/line3d.h"
#include "engine/gfx/texture.h"
#include "engine/mesh_data.h"
#include "assets/texture_data.h"
#include "base/math.h"
#include "engine/sound/sound.h"
#include "ui/app.h"
#include "menus/book_menu.h"
#include "menus/commercial_menu.h"
#include "menus/logo_menu.h"
#include "menus/main_menu.h"
#include "menus/menu_background.h"
#include "menus/menu_screens.h"
#include "ui/screens.h"
#include "tests/ui/ui_fixture.h"
#include "platform/platform_audio.h"

namespace {

// The generator as the original platform's C library had it, written out
// here independently: seed x 214013 + 2531011, output bits 16-30.
struct ReferenceCrt {
  u32 seed;
  u32 next() {
    seed = seed * 214013u + 2531011u;
    return (seed >> 16) & 0x7fff;
  }
};

class BackdropTest : public MenusTest {};

TEST_F(BackdropTest, BambooStandsWhereTheReferenceGeneratorPutsIt) {
  crtSrand(12345);  // whatever a user of the generator left behind
  BackgroundBamboo* a = poolNew<BackgroundBamboo>();
  ASSERT_NE(a, nullptr);

  ReferenceCrt ref{2};
  for (int i = 0; i < BackgroundBamboo::kStalks; ++i) {
    SCOPED_TRACE(i);
    const BambooStalk& s = a->stalks[i];
    const f32 baseX = 0.2f * (f32)i - 1.4f + (f32)((i32)(ref.next() & 255) - 128) / 3840;
    EXPECT_EQ(s.topX, baseX);
    EXPECT_EQ(s.bottomX, baseX);
    EXPECT_NEAR(s.topX, 0.2f * i - 1.4f, 1 / 30.0f);
    EXPECT_EQ(s.topPhase, (f32)(ref.next() & 255) / 256 * 6.2831853f);
    EXPECT_EQ(s.bottomPhase, (f32)(ref.next() & 255) / 256 * 6.2831853f);
    const f32 speed = ((f32)(ref.next() & 255) / 256 + 1) * 0.025f;
    EXPECT_EQ(s.speed, speed);
    EXPECT_EQ(s.topAmplitude, ((f32)(ref.next() & 255) / 256 + 1) * 0.075f);
    EXPECT_EQ(s.bottomAmplitude, ((f32)(ref.next() & 255) / 256 + 1) * 0.02f);
    EXPECT_EQ(s.tile, ref.next() & 7);
    const f32 parallax = (f32)((ref.next() & 255) + 128) / 2048;
    EXPECT_EQ(s.parallax, parallax);
    EXPECT_GE(parallax, 0.0625f);
    EXPECT_LT(parallax, 0.1875f);
  }
  // 120 values drawn: the next user sees the 121st.
  EXPECT_EQ((u32)crtRand(), ref.next());

  // A second one stands identically, and its act sways every stalk.
  BackgroundBamboo* b = poolNew<BackgroundBamboo>();
  ASSERT_NE(b, nullptr);
  for (int i = 0; i < BackgroundBamboo::kStalks; ++i) {
    EXPECT_EQ(b->stalks[i].topX, a->stalks[i].topX);
    EXPECT_EQ(b->stalks[i].tile, a->stalks[i].tile);
  }
  const f32 phase = b->stalks[3].topPhase;
  b->act();
  EXPECT_EQ(b->stalks[3].topPhase, phase + b->stalks[3].speed);
  a->release();
  b->release();
  EXPECT_EQ(actorCount(), 0);
}

TEST_F(BackdropTest, FreefallZoomWrapsAboveSixtyAndSkyDrifts) {
  const Placement at{0, -7, 0, 0, 0, 0};
  BackgroundFreefall* f = poolNew<BackgroundFreefall>(&at);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->placement.y, -7.0f);
  EXPECT_EQ(f->zoom, 0.0f);
  f32 highest = 0;
  int wraps = 0, ticks = 0;
  for (; ticks < 200; ++ticks) {
    const f32 before = f->zoom;
    f->act();
    EXPECT_LE(f->zoom, 60.0f) << "a zoom above 60 never reaches the draw";
    if (f->zoom < before) {
      ++wraps;
      EXPECT_EQ(before, 60.0f);
      EXPECT_EQ(f->zoom, 0.0f);
      if (wraps == 1) {
        EXPECT_EQ(ticks + 1, 81) << "0, 0.75, ..., 60, then 0";
      }
    }
    if (f->zoom > highest) highest = f->zoom;
  }
  EXPECT_EQ(highest, 60.0f);
  EXPECT_EQ(wraps, 2);
  EXPECT_NEAR(f->swayPhase, 2.0f, 1e-4f);
  f->release();

  BackgroundSky* sky = poolNew<BackgroundSky>(&at);
  BackgroundSea* sea = poolNew<BackgroundSea>(&at);
  for (int i = 0; i < 10; ++i) {
    sky->act();
    sea->act();
  }
  EXPECT_NEAR(sky->scroll, -0.02f, 1e-6f);
  EXPECT_EQ(sea->scroll, sky->scroll);
  sky->release();
  sea->release();
  EXPECT_EQ(actorCount(), 0);
}

TEST_F(BackdropTest, ProductLogoFeedsItsTrailsAndTakesThemAlong) {
  GameGlobals::portrait = 0;
  GameGlobals::orthoHalfWidth = 1.5f;
  QDLogo* logo = poolNew<QDLogo>();
  ASSERT_NE(logo, nullptr);
  logo->attachToScreen();
  for (Line3D* t : logo->trails) ASSERT_NE(t, nullptr);
  EXPECT_EQ(actorCount(), 1 + QDLogo::kTrails);

  // At tween x 0 the logo hangs centred; x 1 moves it by the landscape pair.
  for (int i = 0; i < 5; ++i) tick();
  EXPECT_EQ(logo->placement.x, 0.0f);
  EXPECT_EQ(logo->placement.z, 0.0f);
  EXPECT_NEAR(logo->drop, 10 * std::pow(0.9f, 5), 1e-4f);
  for (Line3D* t : logo->trails) EXPECT_GE(t->liveCount(), 2) << "a point per tick while it falls";
  logo->current.x = 1;
  logo->current.angle = 175;
  tick();
  EXPECT_FLOAT_EQ(logo->placement.x, -3.45f);
  EXPECT_FLOAT_EQ(logo->placement.z, -1.95f);
  EXPECT_NEAR(logo->modelScale(), 0.67f, 1e-6f);

  logo->release();
  EXPECT_EQ(actorCount(), 0) << "the trails go with the logo";
  for (Node* c = GameGlobals::screenRoot->firstChild; c; c = c->nextSibling)
    EXPECT_EQ(dynamic_cast<Line3D*>(c), nullptr);
  GameGlobals::portrait = 1;
}

// The front-end ids build their screens through the registered builders;
// ids whose screens belong to later work build nothing yet.
TEST_F(BackdropTest, RegisteredScreensAreBuiltForTheirIds) {
  if (!gSound) gSound = new Sound(platformAudio());
  GameGlobals::portrait = 0;
  GameGlobals::orthoHalfWidth = 1.5f;
  GameGlobals::orthoHalfHeight = 1.0f;
  App* app = new App();
  ScreenSwitcher::resetToStart();
  registerMenuScreens();
  enum Kind { None, Logo, Commercial, Title, Book };
  const Kind expected[ScreenId::Count] = {Logo, Title, Commercial, Title, Book, None, None, None,
                                          None, Title, Book,       Title, Title, None, None};
  for (i32 id = 0; id < ScreenId::Count; ++id) {
    SCOPED_TRACE(id);
    Node* before = GameGlobals::screenRoot->firstChild;
    switchScreen(id, app, 0);
    Node* built = GameGlobals::screenRoot->firstChild;
    Kind kind = None;
    if (built != before) {
      if (dynamic_cast<LogoMenu*>(built)) kind = Logo;
      if (dynamic_cast<CommercialMenu*>(built)) kind = Commercial;
      if (dynamic_cast<MainMenu*>(built)) kind = Title;
      if (dynamic_cast<BookMenu*>(built)) kind = Book;
      EXPECT_NE(kind, None) << "something else was attached";
      built->release();
    }
    EXPECT_EQ(kind, expected[id]);
  }
  GameGlobals::governor = nullptr;
  app->hideStreaks();
  GameGlobals::portrait = 1;
}

// The maker's logo reads DRELL MOSKY: its pieces draw the cells of those
// letters, and wherever two pieces stand for different letters their cells
// of texture 19 hold different pictures (the alpha of each cell scaled to a
// common 16 x 32 grid). Pieces of the same letter may share a cell.
TEST(MakerLogo, PiecesSpellTheMakerInCellsThatDifferWhereTheLettersDo) {
  const std::string spelled = "DRELLMOSKY";
  std::vector<LetterCell> cells;
  for (const LogoPiece& p : kLogoLeftPieces) cells.push_back(p.cell);
  for (const LogoPiece& p : kLogoRightPieces) cells.push_back(p.cell);
  TextureImageInfo t;
  readTextureImage(gTextureImages[19], &t);
  auto picture = [&](const LetterCell& c) {
    std::vector<f32> a;
    for (int j = 0; j < 32; ++j)
      for (int i = 0; i < 16; ++i) {
        const int x = c.x + (2 * i + 1) * c.w / 32, y = c.y + (2 * j + 1) * c.h / 64;
        a.push_back(t.pixels[((size_t)y * t.width + x) * 4 + 3] / 255.0f);
      }
    return a;
  };
  for (size_t i = 0; i < cells.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(cells[i].letter, spelled[i]);
    EXPECT_EQ(cells[i].h, 124) << "the cell height stays";
  }
  for (size_t i = 0; i < cells.size(); ++i)
    for (size_t j = i + 1; j < cells.size(); ++j) {
      if (spelled[i] == spelled[j]) continue;
      SCOPED_TRACE(std::string("pieces ") + spelled[i] + std::to_string(i) + " and " + spelled[j] + std::to_string(j));
      const std::vector<f32> a = picture(cells[i]), b = picture(cells[j]);
      f32 d = 0;
      for (size_t k = 0; k < a.size(); ++k) d += std::fabs(a[k] - b[k]);
      EXPECT_GT(d / a.size(), 0.08f);
    }
}

// Every trail leaves a corner of the product logo's letters: a point of
// their base outline where two walls meet at an angle. The model keeps the
// footprint the placement was made for.
TEST(ProductLogoModel, TrailsLeaveCornersOfTheLettersAndTheFootprintStays) {
  const Mesh* m = meshById(MeshId::ProductLogo);
  f32 lo[3], hi[3];
  meshExtents(m, lo, hi);
  EXPECT_NEAR(lo[0], -6.428f, 1e-3f);
  EXPECT_NEAR(hi[0], 9.706f, 1e-3f);
  EXPECT_NEAR(lo[2], -5.677f, 1e-3f);
  EXPECT_NEAR(hi[2], 5.303f, 1e-3f);
  EXPECT_NEAR(lo[1], 0.0f, 1e-4f);
  for (int a = 0; a < QDLogo::kTrails; ++a) {
    SCOPED_TRACE(a);
    const f32* q = QDLogo::kTrailAnchors[a];
    // The horizontal directions of the faces that stand on the base at the anchor.
    std::vector<Vec3> walls;
    for (int k = 0; k < m->indexCount; k += 3) {
      bool touches = false;
      for (int j = 0; j < 3; ++j) {
        const f32* p = m->positions + 3 * m->indices[k + j];
        touches = touches || (std::fabs(p[0] - q[0]) < 2e-3f && std::fabs(p[1]) < 1e-4f && std::fabs(p[2] - q[2]) < 2e-3f);
      }
      if (!touches) continue;
      const f32* n = m->normals + 3 * m->indices[k];
      const f32 l = std::sqrt(n[0] * n[0] + n[2] * n[2]);
      if (l > 0.1f) walls.push_back({n[0] / l, 0, n[2] / l});
    }
    ASSERT_GE(walls.size(), 2u) << "no wall stands on the anchor";
    f32 least = 1;
    for (const Vec3& w : walls) least = std::fmin(least, w.x * walls[0].x + w.z * walls[0].z);
    EXPECT_LT(least, std::cos(20 * 3.14159265f / 180)) << "the outline runs straight through the anchor";
  }
}

}  // namespace
