// The scripted screens without a window: the story screen's skip button and
// stereo setting, the guide's link and its helicopter model, the credits'
// version text, and where each hands over when its script ends.
#include <string>
#include <vector>

#include "menus/credits_menu.h"
#include "menus/guide_menu.h"
#include "ui/screens.h"
#include "menus/story.h"
#include "menus/story_menu.h"
#include "menus_screen_support.h"

namespace {

// Stands in for the screen an id builds, recording what it saw.
struct Built {
  i32 id = -1;
  bool stereoWhenBuilt = false;
  MenuItem* screen = nullptr;
};
Built built;

template <i32 Id>
MenuItem* buildProbe(i32, App*, i32) {
  built.id = Id;
  built.stereoWhenBuilt = GameGlobals::config.bit(Config::stereo3D);
  built.screen = poolNew<ProbeItem>();
  return built.screen;
}

std::vector<u8> openedLinks;
void recordLink(u8 which) { openedLinks.push_back(which); }

class ScriptedScreenTest : public ScreenTest {
protected:
  void SetUp() override {
    ScreenTest::SetUp();
    ScreenSwitcher::resetToStart();
    ScreenSwitcher::registerBuilder(ScreenId::Game, buildProbe<ScreenId::Game>);
    ScreenSwitcher::registerBuilder(ScreenId::TitleAfterCredits, buildProbe<ScreenId::TitleAfterCredits>);
    ScreenSwitcher::registerBuilder(ScreenId::MainFromGuide, buildProbe<ScreenId::MainFromGuide>);
    built = Built();
    openedLinks.clear();
    ScreenSwitcher::openWebLink = recordLink;
    app->hideStreaks();
    baseChildren = screenChildren();
    baseActors = actorCount();
  }
  void TearDown() override {
    if (built.screen) built.screen->release();
    built.screen = nullptr;
    ScreenSwitcher::openWebLink = nullptr;
    ScreenSwitcher::resetToStart();
    ScreenTest::TearDown();
  }

  // Ticks until the screen has handed over; the ticks it took (0: never).
  u32 runUntilBuilt(u32 limit) {
    for (u32 n = 1; n <= limit; ++n) {
      tick();
      if (built.id >= 0) return n;
    }
    return 0;
  }

  template <class T>
  static T* findOnScreen() {
    for (Node* c = GameGlobals::screenRoot->firstChild; c; c = c->nextSibling)
      if (T* t = dynamic_cast<T*>(c)) return t;
    return nullptr;
  }

  // The corner square: x > 1.5 - 2 s, y > 1 - 2 s with s = 1.5 x 64 / 900.
  static void tapCorner() { tapAt(1.45f, 0.95f); }

  // A story screen let go before its script ends: its story goes too (in
  // the game the End releases it).
  void releaseStoryScreen(StoryMenu* m) {
    if (m->story) m->story->release();
    m->release();
    screen = nullptr;
  }

  int baseChildren = 0;
  int baseActors = 0;
};

TEST_F(ScriptedScreenTest, SkipButtonShowsInSkippableWaitsAndTakesOneTapEach) {
  StoryMenu* m = poolNew<StoryMenu>(app, 1);
  ASSERT_NE(m, nullptr);
  m->attachToScreen();
  ASSERT_NE(m->skipButton, nullptr);
  EXPECT_EQ(m->skipButton->anchorX, 1);
  EXPECT_EQ(m->skipButton->anchorY, 1);
  EXPECT_NEAR(m->skipButton->current.w, 1.5f * 64 / 900, 1e-6);

  // The first page's lines run 31 ticks before its skippable wait.
  ticks(2);
  EXPECT_EQ(m->skipButton->current.a, 0) << "not yet in a skippable wait";
  tapCorner();
  tick();
  EXPECT_EQ(m->story->skipRequested, 0) << "a tap outside a skippable wait does nothing";
  ticks(31);
  ASSERT_EQ(m->story->waitSkippable, 1);
  EXPECT_EQ(m->skipButton->current.a, 1);

  const u16 pickups = starts(SoundId::Pickup), clicks = starts(SoundId::Click);
  tapAt(0, 0);  // elsewhere: dropped
  tick();
  EXPECT_EQ(m->story->skipRequested, 0);
  EXPECT_EQ(starts(SoundId::Pickup), pickups);

  tapCorner();
  tapCorner();  // a second tap queued in the same tick is dropped
  tick();
  EXPECT_EQ(m->story->skipRequested, 1);
  EXPECT_EQ(app->forceStep, 1);
  EXPECT_EQ(starts(SoundId::Pickup), (u16)(pickups + 1));
  EXPECT_EQ(starts(SoundId::Click), (u16)(clicks + 1));
  tick();
  EXPECT_EQ(m->skipButton->current.a, 0) << "hidden once the wait is skipped";
  tapCorner();
  tick();
  EXPECT_EQ(starts(SoundId::Pickup), (u16)(pickups + 1)) << "one tap per wait";
  releaseStoryScreen(m);
  EXPECT_EQ(screenChildren(), baseChildren);
}

TEST_F(ScriptedScreenTest, StoryRunsInMonoAndTheMissionGetsStereoBack) {
  Config::setStereo3D(&GameGlobals::config, true);
  GameGlobals::config.dirty = 0;
  StoryMenu* m = poolNew<StoryMenu>(app, 4);
  ASSERT_NE(m, nullptr);
  m->attachToScreen();
  EXPECT_FALSE(GameGlobals::config.bit(Config::stereo3D));
  EXPECT_EQ(m->stereoSaved, 1);
  EXPECT_EQ(GameGlobals::config.dirty, 1);

  EXPECT_EQ(runUntilBuilt(700), 672u) << "briefing 4 ends in tick 672";
  EXPECT_EQ(built.id, ScreenId::Game);
  EXPECT_FALSE(built.stereoWhenBuilt) << "the game screen is built before the setting returns";
  EXPECT_TRUE(GameGlobals::config.bit(Config::stereo3D));
  EXPECT_EQ(findOnScreen<StoryMenu>(), nullptr);
  EXPECT_EQ(findOnScreen<MenuItemSprite>(), nullptr) << "portrait and skip button gone";
  EXPECT_EQ(screenChildren(), baseChildren + 1) << "only the next screen";
  EXPECT_EQ(actorCount(), baseActors + 1);
}

// The switcher passes the book's rows only; an index the table lacks builds
// no story rather than reading past the table.
TEST_F(ScriptedScreenTest, MissionIndexOutsideTheTableBuildsNoStory) {
  for (i32 index : {-1, 38, 1000}) {
    SCOPED_TRACE(index);
    StoryMenu* m = poolNew<StoryMenu>(app, index);
    ASSERT_NE(m, nullptr);
    m->attachToScreen();
    EXPECT_EQ(m->story, nullptr);
    tapCorner();
    ticks(2);
    EXPECT_EQ(m->skipButton->current.a, 0);
    m->release();
    EXPECT_EQ(screenChildren(), baseChildren);
    EXPECT_EQ(actorCount(), baseActors);
  }
}

TEST_F(ScriptedScreenTest, OpeningStoryUsesTheDialogueLayout) {
  StoryMenu* m = poolNew<StoryMenu>(app, 0);
  ASSERT_NE(m, nullptr);
  m->attachToScreen();
  for (int i = 0; i < Story::kLines; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(m->story->line(i)->anchorX, i < 4 ? -1 : 1);
    EXPECT_EQ(m->story->line(i)->flags, i < 4 ? 8u : 10u);
    EXPECT_EQ(m->story->line(i)->sizeScaled, 1);
  }
  // The title is set large and waits, then slides to the top in 60 ticks.
  tick();
  EXPECT_EQ(m->story->line(0)->current.w, 0.5f);
  ticks(31);
  EXPECT_NE(m->story->line(0)->text, nullptr) << "the title's text in tick 32";
  ticks(60);
  EXPECT_NEAR(m->story->line(0)->current.y, 0.875f, 1e-5);
  EXPECT_NEAR(m->story->line(0)->current.w, 0.2f, 1e-5);
  releaseStoryScreen(m);
}

TEST_F(ScriptedScreenTest, GuideLinkOpensOnceThroughTheOpenerAndStopsTheMusic) {
  GuideMenu* g = poolNew<GuideMenu>(app);
  ASSERT_NE(g, nullptr);
  g->attachToScreen();
  ticks(2);
  EXPECT_GE(app->musicTrack, 0) << "the guide's music plays";

  tapAt(1.2867f - 0.01f, 0.95f);  // just left of the square
  tapAt(0, 0);
  tick();
  tapAt(1.45f, 0.7867f - 0.01f);  // just below it
  tick();
  EXPECT_TRUE(openedLinks.empty());
  EXPECT_EQ(g->linkUsed, 0);

  const u16 pickups = starts(SoundId::Pickup);
  tapCorner();
  tick();
  ASSERT_EQ(openedLinks.size(), 1u);
  EXPECT_EQ(openedLinks[0], 0) << "the guide's page";
  EXPECT_EQ(g->linkUsed, 1);
  EXPECT_EQ(app->musicTrack, -1) << "the music stopped";
  EXPECT_EQ(starts(SoundId::Pickup), (u16)(pickups + 1));
  tapCorner();
  tick();
  EXPECT_EQ(openedLinks.size(), 1u) << "once per visit";
  EXPECT_NE(runUntilBuilt(5000), 0u) << "the guide goes on to its end";
  EXPECT_EQ(openedLinks.size(), 1u);
}

TEST_F(ScriptedScreenTest, GuideStylesItsLinesAndEndsOnTheMainPage) {
  GuideMenu* g = poolNew<GuideMenu>(app);
  ASSERT_NE(g, nullptr);
  g->attachToScreen();
  ASSERT_NE(g->chopper, nullptr);
  EXPECT_EQ(g->chopper->current.y, 5);
  int titles = 0, explanations = 0;
  for (Node* c = GameGlobals::screenRoot->firstChild; c; c = c->nextSibling) {
    if (auto* t = dynamic_cast<MenuItemText*>(c)) {
      titles += t->flags == 0x71 && t->current.w == 0.35f && t->current.y == 0.8f;
      explanations += t->flags == 0x19 && t->current.w == 0.3f;
    }
  }
  EXPECT_EQ(titles, 1);
  EXPECT_EQ(explanations, 2);

  tick();
  EXPECT_EQ(g->chopper->current.y, 15) << "first set at once far off";
  EXPECT_EQ(app->fastForwardAllowed, 1);
  EXPECT_EQ(runUntilBuilt(5000), 4700u - 1);
  EXPECT_EQ(built.id, ScreenId::MainFromGuide);
  EXPECT_EQ(app->fastForwardAllowed, 0);
  EXPECT_EQ(screenChildren(), baseChildren + 1) << "model, sprites, lines, backdrop and link button all gone";
  EXPECT_EQ(actorCount(), baseActors + 1);
}

TEST_F(ScriptedScreenTest, CreditsShowTheVersionAndEndOnTheTitle) {
  CreditsMenu* c = poolNew<CreditsMenu>(app);
  ASSERT_NE(c, nullptr);
  c->attachToScreen();
  ASSERT_NE(c->versionText, nullptr);
  EXPECT_STREQ(c->versionText->text, "v1.1");
  EXPECT_EQ(c->versionText->flags, 0x12u);
  EXPECT_EQ(c->versionText->anchorX, 1);
  EXPECT_EQ(c->versionText->anchorY, -1);
  tapAt(0, 0);  // no taps of its own
  EXPECT_EQ(runUntilBuilt(1300), 1202u);
  EXPECT_EQ(built.id, ScreenId::TitleAfterCredits);
  EXPECT_EQ(screenChildren(), baseChildren + 1);
  EXPECT_EQ(actorCount(), baseActors + 1);
}

// The model glides a tenth of the way to its pose each tick, banks with the
// sideways motion and the turn and pitches with the motion along z.
TEST_F(ScriptedScreenTest, GuideChopperGlidesBanksAndPitches) {
  struct Case {
    const char* name;
    f32 x, y, w, angle, startYaw;
    f32 px, py, pz, yaw, pitch, roll;
  };
  const Case cases[] = {
      {"rest", 0, 5, 1, 0, 0, 0, -2, 5, 0, 0, 0},
      {"sideways", 5, 5, 1, 0, 0, 0.5f, -2, 5, 0, 0, -40},
      {"along z", 0, 0, 1, 0, 0, 0, -2, 4.5f, 0, -80, 0},
      {"up to the camera", 0, 5, 0, 0, 0, 0, -0.6f, 5, 0, 0, 0},
      {"turn", 0, 5, 1, 75, 0, 0, -2, 5, 15, 0, 22.5f},
      {"turn across 180", 0, 5, 1, -170, 170, 0, -2, 5, 174, 0, 6},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const Placement at = {0, -2, 5, 0, k.startYaw, 0};
    GuideChopper* g = poolNew<GuideChopper>(&at);
    ASSERT_NE(g, nullptr);
    g->current.x = k.x;
    g->current.y = k.y;
    g->current.w = k.w;
    g->current.angle = k.angle;
    g->act();
    EXPECT_NEAR(g->placement.x, k.px, 1e-5);
    EXPECT_NEAR(g->placement.y, k.py, 1e-5);
    EXPECT_NEAR(g->placement.z, k.pz, 1e-5);
    EXPECT_NEAR(g->placement.yaw, k.yaw, 1e-4);
    EXPECT_NEAR(g->placement.pitch, k.pitch, 1e-4);
    EXPECT_NEAR(g->placement.roll, k.roll, 1e-4);
    EXPECT_EQ(g->baseHeight, -2);
    g->release();
  }
}

}  // namespace
