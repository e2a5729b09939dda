// The program's opening through the real frame step: the maker's logo (231
// ticks, sooner on a tap), the advertising page (688 ticks, its link) and
// the title, with screenshots of each.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/globals.h"
#include "engine/gfx/renderer.h"
#include "engine/node.h"
#include "engine/sound/sound.h"
#include "menus/commercial_menu.h"
#include "menus/logo_menu.h"
#include "menus/main_menu.h"
#include "menus/menu_background.h"
#include "ui/screens.h"
#include "platform/scripted/scripted.h"
#include "tests/harness/harness.h"
#include "tests/harness/screen_of.h"

namespace {

template <class T>
int countOf() {
  int n = 0;
  for (Node* c = GameGlobals::screenRoot->firstChild; c; c = c->nextSibling) n += dynamic_cast<T*>(c) != nullptr;
  return n;
}

// Runs ticks one by one until the screen of class T shows; the ticks it took.
template <class T>
u32 ticksUntil(Harness& h, u32 limit) {
  for (u32 n = 1; n <= limit; ++n) {
    h.ticks(1);
    if (screenOf<T>()) return n;
  }
  return 0;
}

class OpeningTest : public ::testing::Test {};

TEST_F(OpeningTest, LogoRunsItsCourseThenTheAdvertisingPageThenTheTitle) {
  Harness h;
  ASSERT_TRUE(h.started());
  DMLogo* logo = screenOf<DMLogo>();
  ASSERT_NE(screenOf<LogoMenu>(), nullptr);
  ASSERT_NE(logo, nullptr);
  EXPECT_EQ(countOf<BackgroundBamboo>(), 1);

  // Intro 108 ticks, unfolding 62, hold 61.
  h.ticks(108);
  EXPECT_EQ(logo->phase, 1);
  h.ticks(61);
  EXPECT_EQ(logo->phase, 1);
  h.ticks(1);
  EXPECT_EQ(logo->phase, 2);
  EXPECT_EQ(logo->counter, 61);
  h.ticks(60);
  EXPECT_NE(screenOf<LogoMenu>(), nullptr) << "still shown in tick 230";
  EXPECT_NEAR(gRenderer->fadeAlpha, 27 / 28.0f, 1e-5f) << "the 28-tick fade-out closes with the hand-over";
  h.ticks(1);
  EXPECT_EQ(screenOf<LogoMenu>(), nullptr);
  EXPECT_EQ(screenOf<DMLogo>(), nullptr);
  ASSERT_NE(screenOf<CommercialMenu>(), nullptr) << "first hand-over of the run";
  EXPECT_EQ(ScreenSwitcher::commercialPending, 0);
  EXPECT_EQ(countOf<BackgroundBamboo>(), 0) << "the logo's backdrop went with it";
  h.ticks(1);
  EXPECT_EQ(countOf<BackgroundBamboo>(), 1) << "the page's script sets its own in its first tick";

  // The page's script: End in its tick 688.
  EXPECT_EQ(ticksUntil<MainMenu>(h, 700) + 1, 688u);
  EXPECT_EQ(screenOf<CommercialMenu>(), nullptr);
  EXPECT_EQ(countOf<BackgroundBamboo>(), 0);
  EXPECT_EQ(countOf<MainMenu>(), 1);
}

TEST_F(OpeningTest, TapCutsTheLogoShort) {
  struct Case {
    const char* what;
    u32 tapAfter;    // ticks run before the tap
    u32 handOverIn;  // ticks from the tap's tick to the hand-over
    int notes;       // signal notes the tap plays besides the skip click
  };
  const Case cases[] = {
      {"early in the intro", 20, 31, 1},      // counter 61 -> 30
      {"late in the intro", 100, 31, 0},
      {"while unfolding", 140, 31, 0},
      {"hold, counter above 30", 180, 31, 0},  // only the end moves
      {"hold, counter at or below 30", 205, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Harness h;
    ASSERT_TRUE(h.started());
    ScreenSwitcher::commercialPending = 0;  // straight to the title
    DMLogo* logo = screenOf<DMLogo>();
    ASSERT_NE(logo, nullptr);
    h.ticks(c.tapAfter);
    const i16 counterBefore = logo->counter;
    const u8 phaseBefore = logo->phase;
    const u16 notesBefore = gSound->slots[2].sequence;
    h.click(450, 300);
    h.ticks(1);
    EXPECT_EQ(gSound->slots[2].sequence - notesBefore, c.notes);
    if (c.handOverIn == 1) {
      EXPECT_NE(screenOf<MainMenu>(), nullptr);
      continue;
    }
    EXPECT_EQ(logo->phase, 2);
    EXPECT_EQ(logo->emblemSize, 144.0f) << "the finished picture";
    EXPECT_EQ(logo->leftGaps[0], 15.0f);
    EXPECT_EQ(logo->rightGaps[4], 15.0f);
    if (phaseBefore != 2)
      EXPECT_EQ(logo->counter, 60);
    else
      EXPECT_EQ(logo->counter, counterBefore - 1);
    EXPECT_EQ(logo->endCount, 30);
    const u32 rest = (u32)(logo->counter - 30);
    h.ticks(rest - 1);
    EXPECT_NE(screenOf<LogoMenu>(), nullptr);
    h.ticks(1);
    EXPECT_EQ(screenOf<LogoMenu>(), nullptr);
    EXPECT_NE(screenOf<MainMenu>(), nullptr) << "no advertising page after the first hand-over";
    if (phaseBefore != 2) {
      EXPECT_EQ(rest + 1, c.handOverIn);
    }
  }
}

TEST_F(OpeningTest, AdvertisingLinkOpensOnceAndOnlyInsideItsArea) {
  Harness h;
  ASSERT_TRUE(h.started());
  ASSERT_EQ(ticksUntil<CommercialMenu>(h, 240), 231u);
  CommercialMenu* page = screenOf<CommercialMenu>();
  h.ticks(40);
  scriptedClearRecords();

  // Window pixels (y down) of 2-D points: x 0.1 is pixel 480, y -0.5 pixel 450.
  h.click(480, 520);  // x exactly 0.1
  h.ticks(1);
  h.click(700, 450);  // y exactly -0.5
  h.ticks(1);
  h.click(200, 520);  // left of the area
  h.ticks(1);
  EXPECT_TRUE(scriptedOpenedLinks().empty());
  EXPECT_EQ(page->linkUsed, 0);

  h.click(700, 520);
  h.ticks(1);
  ASSERT_EQ(scriptedOpenedLinks().size(), 1u);
  EXPECT_EQ(scriptedOpenedLinks()[0], "https://quorvel-dantz.example/news");
  EXPECT_EQ(page->linkUsed, 1);
  h.click(700, 520);
  h.ticks(1);
  EXPECT_EQ(scriptedOpenedLinks().size(), 1u) << "once per visit";
  EXPECT_NE(screenOf<CommercialMenu>(), nullptr) << "the page goes on";
}

TEST_F(OpeningTest, Screenshots) {
  Harness h;
  ASSERT_TRUE(h.started());
  h.ticks(60);
  EXPECT_FALSE(h.screenshot("logo_intro").empty());
  h.ticks(80);  // tick 140: unfolding
  EXPECT_FALSE(h.screenshot("logo_unfold").empty());
  h.ticks(50);  // tick 190: the hold, before the fade
  EXPECT_FALSE(h.screenshot("logo_hold").empty());
  ASSERT_NE(ticksUntil<CommercialMenu>(h, 60), 0u);
  h.ticks(80);
  EXPECT_FALSE(h.screenshot("advertising_page").empty());
  ASSERT_NE(ticksUntil<MainMenu>(h, 700), 0u);
  h.ticks(90);  // past the two-second fade-in
  EXPECT_FALSE(h.screenshot("title_page").empty());
}

// Each backdrop alone under the menus' camera (12 units up, looking down).
TEST(BackdropGl, EachBackdropFillsTheScreen) {
  HarnessOptions o;
  o.firstPass = false;
  Harness h(o);
  ASSERT_TRUE(h.started());
  ScreenSwitcher::resetToStart();
  h.pass();
  const f32 angles[3] = {0, 0, 0};
  const Placement eye = {0, 12, 0, -90, 90, 0};
  const Placement sky = {0, -20, 0, 0, 0, 0};
  const Placement ground = {0, -7, 0, 0, 0, 0};
  struct Case {
    const char* name;
    MenuBackground* backdrop;
  };
  const Case cases[] = {
      {"backdrop_bamboo", poolNew<BackgroundBamboo>()},
      {"backdrop_freefall", poolNew<BackgroundFreefall>(&ground)},
      {"backdrop_sky", poolNew<BackgroundSky>(&sky)},
      {"backdrop_sea", poolNew<BackgroundSea>(&sky)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(c.backdrop, nullptr);
    c.backdrop->attachToScreen();
    for (int i = 0; i < 40; ++i) {
      gRenderer->setCamera(angles, &eye);
      h.ticks(1);
    }
    // No corner of the window is left black.
    const std::vector<u8> px = h.readPixels();
    for (const auto& p : {std::pair<int, int>{5, 5}, {894, 5}, {5, 594}, {894, 594}, {450, 300}}) {
      const u8* q = &px[((size_t)p.second * 900 + p.first) * 4];
      EXPECT_GT(q[0] + q[1] + q[2], 60) << p.first << ", " << p.second;
    }
    EXPECT_FALSE(h.screenshot(c.name).empty());
    c.backdrop->release();
  }
}

// The scene as the frame step draws it, from the state its overlays leave.
void drawScene() {
  glEnable(GL_TEXTURE_2D);
  gRenderer->boundTexture = -1;
  gRenderer->renderFrame();
}

// Where the product logo is drawn: the scene drawn once more on black with
// everything but the logo hidden (the clock standing still); 1 per pixel it
// covers.
std::vector<u8> logoMask(Harness& h, QDLogo* logo) {
  std::vector<std::pair<Node*, u8>> kept;
  for (Node* c = GameGlobals::screenRoot->firstChild; c; c = c->nextSibling)
    if (c != logo) {
      kept.push_back({c, c->passFlags});
      c->passFlags &= (u8)~(PassFlag::Draw | PassFlag::Translucent);
    }
  const u8 clear = gRenderer->clearColour;
  gRenderer->clearColour = 1;
  drawScene();
  const std::vector<u8> px = h.readPixels();
  gRenderer->clearColour = clear;
  for (auto& k : kept) k.first->passFlags = k.second;
  std::vector<u8> mask(px.size() / 4);
  for (size_t i = 0; i < mask.size(); ++i) mask[i] = px[4 * i] + px[4 * i + 1] + px[4 * i + 2] > 24;
  return mask;
}

// Separate shapes of at least `least` pixels in the mask (4-connected).
int shapesIn(const std::vector<u8>& mask, int width, int height, int least) {
  std::vector<u8> seen(mask.size(), 0);
  std::vector<int> stack;
  int shapes = 0;
  for (size_t start = 0; start < mask.size(); ++start) {
    if (!mask[start] || seen[start]) continue;
    int size = 0;
    stack.push_back((int)start);
    seen[start] = 1;
    while (!stack.empty()) {
      const int i = stack.back();
      stack.pop_back();
      ++size;
      const int x = i % width, y = i / width;
      const int next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
      for (const auto& q : next) {
        if (q[0] < 0 || q[1] < 0 || q[0] >= width || q[1] >= height) continue;
        const int j = q[1] * width + q[0];
        if (mask[(size_t)j] && !seen[(size_t)j]) {
          seen[(size_t)j] = 1;
          stack.push_back(j);
        }
      }
    }
    if (size >= least) ++shapes;
  }
  return shapes;
}

// The title's product logo spells the game's name: drawn alone it falls
// into the separate shapes of its letters (the plain chevron it replaced
// was one), on the title page three seconds in and on the main page where
// it is smallest, in both layouts.
TEST(TitleLogoGl, TheNameReadsAsItsLettersOnBothLayoutsAndPages) {
  struct Case {
    const char* name;
    i32 width, height;
    bool mainPage;
  };
  const Case cases[] = {
      {"title_logo_landscape", 900, 600, false},
      {"title_logo_landscape_main_page", 900, 600, true},
      {"title_logo_portrait", 600, 900, false},
      {"title_logo_portrait_main_page", 600, 900, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HarnessOptions o;
    o.width = c.width;
    o.height = c.height;
    Harness h(o);
    ASSERT_TRUE(h.started());
    ScreenSwitcher::commercialPending = 0;
    h.ticks(5);
    h.click(c.width / 2, c.height / 2);  // cuts the maker's logo short
    ASSERT_NE(ticksUntil<MainMenu>(h, 60), 0u);
    h.ticks(90);
    MainMenu* menu = screenOf<MainMenu>();
    ASSERT_NE(menu, nullptr);
    if (c.mainPage) {
      h.click(c.width / 2, c.height / 2);
      h.ticks(45);  // the logo's half-second tween to the corner and the pages' slide
    }
    ASSERT_NE(menu->logo, nullptr);
    drawScene();
    EXPECT_FALSE(h.screenshot(c.name).empty());
    const int shapes = shapesIn(logoMask(h, menu->logo), c.width, c.height, 40);
    EXPECT_GE(shapes, 12) << "QUORVEL DANTZ: twelve letters and two chevrons";
  }
}

}  // namespace
