// A screen built from the menu kit, driven through the real program: a
// click at an item's pixel position is taken as a tap, the item sparkles,
// the screen fades out and hands over in its onTransitionDone.
#include <gtest/gtest.h>

#include "engine/gfx/renderer.h"
#include "engine/gfx/text.h"
#include "engine/gfx/texture.h"
#include "engine/globals.h"
#include "engine/input.h"
#include "engine/pool.h"
#include "tests/harness/harness.h"
#include "ui/app.h"
#include "ui/fader.h"
#include "ui/menu_item.h"
#include "ui/screens.h"

namespace {

// Window pixels (y down) of a point of the 2-D drawing space.
i32 pixelX(f32 x) { return (i32)((x / GameGlobals::orthoHalfWidth + 1) * 0.5f * GameGlobals::screenWidth); }
i32 pixelY(f32 y) {
  return GameGlobals::screenHeight - (i32)((y / GameGlobals::orthoHalfHeight + 1) * 0.5f * GameGlobals::screenHeight);
}

class TestScreen : public MenuItem {
public:
  App* app;
  MenuItemSprite* picture;
  MenuItemText* title;
  MenuItemText* button;
  int taps = 0;
  int misses = 0;
  i32 handedOver = -1;
  bool leaving = false;

  explicit TestScreen(App* app) : Actor(kLinkAtBirth), app(app) {
    fadeIn(0.5f);
    picture = poolNew<MenuItemSprite>(18u, (u8)0);  // the maker's emblem
    picture->current.y = 0.35f;
    picture->current.w = 0.9f;
    picture->current.h = 0.9f;
    picture->attachToScreen();
    title = poolNew<MenuItemText>(0.0f, -0.3f, 2.0f, 0.2f, "MENU KIT", 1.0f, 0.8f, 0.3f, 0x11u);
    title->attachToScreen();
    button = poolNew<MenuItemText>(0.0f, -0.7f, 1.2f, 0.25f, "START", 1.0f, 1.0f, 1.0f, 0x31u);
    button->attachToScreen();
  }

  void act() override {
    MenuItem::act();
    f32 x, y;
    if (!leaving && popTap(&x, &y)) {
      if (button->hitTest(x, y)) {
        ++taps;
        leaving = true;
        button->startSparkle();
        fadeOut(0.5f, this, 5);
      } else {
        ++misses;
      }
    }
    gInput->tapRingRead = gInput->tapRingWrite;  // one tap per tick
  }

  void onTransitionDone(i32 arg) override {
    handedOver = arg;
    switchScreen(ScreenId::Story, app, 4);
    picture->release();
    title->release();
    button->release();
    release();
  }
};

// The program as it starts, but with no front-end screen under the test's
// own: the switcher forgets its builders before the first pass.
HarnessOptions bareStart() {
  HarnessOptions o;
  o.firstPass = false;
  return o;
}

bool isChildOfScreenRoot(const Node* n) {
  for (Node* c = GameGlobals::screenRoot->firstChild; c; c = c->nextSibling)
    if (c == n) return true;
  return false;
}

// Mean brightness of a window rectangle of the last frame.
double brightness(const std::vector<u8>& rgba, i32 width, i32 x0, i32 y0, i32 x1, i32 y1) {
  double sum = 0;
  int n = 0;
  for (i32 y = y0; y < y1; ++y)
    for (i32 x = x0; x < x1; ++x) {
      const u8* p = &rgba[(size_t)(y * width + x) * 4];
      sum += (p[0] + p[1] + p[2]) / 3.0;
      ++n;
    }
  return n ? sum / n : 0;
}

TEST(MenusScreenGl, TapSparklesFadesOutAndHandsOver) {
  Harness h(bareStart());
  ASSERT_TRUE(h.started());
  ScreenSwitcher::resetToStart();
  h.pass();
  TestScreen* screen = poolNew<TestScreen>(gApp);
  ASSERT_NE(screen, nullptr);
  screen->attachToScreen();
  h.ticks(20);  // past the fade-in (15 f32 fifteenths leave a trace of alpha)
  EXPECT_LT(gRenderer->fadeAlpha, 1e-6f);

  const std::vector<u8> before = h.readPixels();
  const MenuRect pic = screen->picture->screenRect();
  const double picLight = brightness(before, h.width(), pixelX(pic.cx - 0.2f), pixelY(pic.cy + 0.2f),
                                     pixelX(pic.cx + 0.2f), pixelY(pic.cy - 0.2f));
  const double corner = brightness(before, h.width(), 0, 0, 40, 40);
  EXPECT_GT(picLight, corner + 10) << "the picture is drawn";

  // A click beside the button is a tap that misses.
  const MenuRect b = screen->button->screenRect();
  h.click(pixelX(b.cx + b.w / 2 + 0.2f), pixelY(b.cy));
  h.ticks(1);
  EXPECT_EQ(screen->misses, 1);
  EXPECT_EQ(screen->taps, 0);

  // On the button's right edge: inside.
  h.click(pixelX(b.cx + b.w / 2 - 0.01f), pixelY(b.cy));
  h.ticks(1);
  EXPECT_EQ(screen->taps, 1);
  EXPECT_NE(screen->button->sparkleSeed, 0u);

  h.frames(3);  // the sparkle is brightest in its first frames
  EXPECT_GT(screen->button->sparklePhase, 0.0f);
  EXPECT_FALSE(h.screenshot("menus_screen_sparkle").empty());

  const u32 missionBefore = GameGlobals::missionIndex;
  EXPECT_NE(missionBefore, 4u);
  h.ticks(20);
  EXPECT_EQ(gRenderer->fadeAlpha, 1.0f);
  EXPECT_FALSE(isChildOfScreenRoot(screen));
  EXPECT_EQ(GameGlobals::missionIndex, 4u);  // the hand-over ran switchScreen
}

// A text item without a text still sparkles. The sparkle moves on once
// per drawn frame, not per tick, and every quad has flashed by the ninth frame.
TEST(MenusScreenGl, NullTextSparklesForNineFrames) {
  Harness h(bareStart());
  ASSERT_TRUE(h.started());
  ScreenSwitcher::resetToStart();
  h.pass();
  MenuItemText* item = poolNew<MenuItemText>(0.0f, 0.0f, 1.0f, 0.5f, nullptr, 1.0f, 1.0f, 1.0f, 0u);
  ASSERT_NE(item, nullptr);
  item->attachToScreen();
  h.frames(1);
  const MenuRect r = item->screenRect();
  // The rectangle plus the reach of the largest quads (half side 0.25).
  auto light = [&](const std::vector<u8>& px) {
    return brightness(px, h.width(), pixelX(r.cx - r.w / 2 - 0.25f), pixelY(r.cy + r.h / 2 + 0.25f),
                      pixelX(r.cx + r.w / 2 + 0.25f), pixelY(r.cy - r.h / 2 - 0.25f));
  };
  const double dark = light(h.readPixels());

  item->sparkleSeed = 4711;  // as startSparkle leaves it, with a known seed
  item->sparklePhase = 0;
  std::vector<double> seen;
  for (int frame = 0; frame < 12; ++frame) {
    ASSERT_EQ(h.frames(1), 1u);
    seen.push_back(light(h.readPixels()));
  }
  for (int frame = 0; frame < 3; ++frame) EXPECT_GT(seen[frame], dark + 1.0) << "frame " << frame;
  for (int frame = 9; frame < 12; ++frame) EXPECT_NEAR(seen[frame], dark, 0.01) << "frame " << frame;
  EXPECT_NEAR(item->sparklePhase, 12 / 30.0f, 1e-5f);

  // Five ticks in one drawn frame: one step of the sparkle.
  const f32 before = item->sparklePhase;
  h.advanceMs(5 * 33);
  EXPECT_NEAR(item->sparklePhase - before, 1 / 30.0f, 1e-6f);
  EXPECT_NE(item->sparkleSeed, 0u);  // keeps running, invisibly
  item->release();
}

}  // namespace
