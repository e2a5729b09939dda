// The story, guide and credits screens through the real program: the skip
// button tapped in the window, the guide's link through the platform's
// opener, and screenshots of a briefing, the opening dialogue and the guide.
#include <gtest/gtest.h>

#include "engine/globals.h"
#include "engine/node.h"
#include "ui/app.h"
#include "menus/guide_menu.h"
#include "menus/main_menu.h"
#include "ui/screens.h"
#include "menus/story.h"
#include "menus/story_menu.h"
#include "platform/scripted/scripted.h"
#include "tests/harness/harness.h"
#include "tests/harness/screen_of.h"

namespace {

// The program up, without the logo, showing the screen of one id.
struct ScreenHarness {
  Harness h;
  explicit ScreenHarness(i32 screenId, i32 mission = 0) : h(noFirstPass()) {
    if (!h.started()) return;
    ScreenSwitcher::registerBuilder(ScreenId::Logo, nullptr);  // the first pass shows nothing
    h.pass();
    switchScreen(screenId, gApp, mission);
  }
  static HarnessOptions noFirstPass() {
    HarnessOptions o;
    o.firstPass = false;
    return o;
  }
};

// The corner square's centre in window pixels.
constexpr i32 kCornerX = 880, kCornerY = 20;

TEST(StoryScreenGl, SkippingEveryPageOfTheFirstBriefingStillEndsInTick1586) {
  ScreenHarness s(ScreenId::Story, 1);
  ASSERT_TRUE(s.h.started());
  StoryMenu* m = screenOf<StoryMenu>();
  ASSERT_NE(m, nullptr);
  const u32 t0 = GameGlobals::tick;
  u32 frames = 0, skips = 0;
  while (screenOf<StoryMenu>() && frames < 3000) {
    if (m->story->waitSkippable && !m->story->skipRequested) {
      s.h.click(kCornerX, kCornerY);
      ++skips;
    }
    ASSERT_TRUE(s.h.advanceMs(33));
    ++frames;
  }
  EXPECT_EQ(screenOf<StoryMenu>(), nullptr) << "the story handed over to the game";
  EXPECT_EQ(skips, 2u);
  EXPECT_EQ(GameGlobals::tick - t0, 1586u) << "skips run the waits at once, they save no ticks";
  EXPECT_LT(frames, 1586u - 1400u) << "each skipped page ran within one frame";
  EXPECT_EQ(GameGlobals::missionIndex, 1u);
}

TEST(StoryScreenGl, BriefingAndOpeningScreenshots) {
  {
    ScreenHarness s(ScreenId::Story, 1);
    ASSERT_TRUE(s.h.started());
    s.h.ticks(500);  // the first page, the portrait well on its way in
    ASSERT_NE(screenOf<StoryMenu>(), nullptr);
    EXPECT_FALSE(s.h.screenshot("story_briefing_1").empty());
  }
  {
    ScreenHarness s(ScreenId::Story, 0);
    ASSERT_TRUE(s.h.started());
    s.h.ticks(300);  // the title at the top, both sides of the first page
    EXPECT_FALSE(s.h.screenshot("story_opening_dialogue").empty());
    StoryMenu* m = screenOf<StoryMenu>();
    ASSERT_NE(m, nullptr);
    // Five pages skipped: the explosion after the fifth.
    for (int page = 0; page < 5; ++page) {
      for (int n = 0; n < 400 && !(m->story->waitSkippable && !m->story->skipRequested); ++n) s.h.ticks(1);
      s.h.click(kCornerX, kCornerY);
      s.h.ticks(1);
    }
    s.h.ticks(8);
    EXPECT_FALSE(s.h.screenshot("story_opening_explosion").empty());
    s.h.ticks(200);
    EXPECT_FALSE(s.h.screenshot("story_opening_after").empty());
  }
}

TEST(GuideScreenGl, LinkOpensOnceThroughTheOpenerAndTheGuideEndsOnTheMainPage) {
  ScreenHarness s(ScreenId::Guide);
  ASSERT_TRUE(s.h.started());
  s.h.ticks(150);
  ASSERT_NE(screenOf<GuideMenu>(), nullptr);
  EXPECT_FALSE(s.h.screenshot("guide_helicopter").empty());
  s.h.ticks(600);  // a demonstration under way
  EXPECT_FALSE(s.h.screenshot("guide_helicopter_pose").empty());

  scriptedClearRecords();
  s.h.click(450, 300);  // not the corner
  s.h.ticks(1);
  EXPECT_TRUE(scriptedOpenedLinks().empty());
  s.h.click(kCornerX, kCornerY);
  s.h.ticks(1);
  ASSERT_EQ(scriptedOpenedLinks().size(), 1u);
  EXPECT_EQ(scriptedOpenedLinks()[0], "https://quorvel-dantz.example/guide");
  s.h.click(kCornerX, kCornerY);
  s.h.ticks(1);
  EXPECT_EQ(scriptedOpenedLinks().size(), 1u) << "once per visit";

  s.h.ticks(2000);  // the weapons
  EXPECT_FALSE(s.h.screenshot("guide_weapons").empty());
  s.h.ticks(1400);  // the power-ups
  EXPECT_FALSE(s.h.screenshot("guide_power_ups").empty());
  u32 n = 0;
  while (!screenOf<MainMenu>() && n < 1000) n += s.h.ticks(1);
  EXPECT_EQ(150u + 600 + 3 + 2000 + 1400 + n, 4700u) << "the guide ends in its tick 4700";
  EXPECT_EQ(screenOf<GuideMenu>(), nullptr);
}

}  // namespace
