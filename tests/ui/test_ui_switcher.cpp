// The screen switcher: ids outside 0-14 do nothing at all; the extra steps
// of the story, game, book-after-game and end-scene ids.
#include <climits>
#include <vector>

#include "tests/ui/ui_fixture.h"
#include "ui/app.h"
#include "ui/screens.h"

namespace {

class SwitcherTest : public MenusTest {
protected:
  void SetUp() override {
    MenusTest::SetUp();
    app = new App();
  }
  void TearDown() override {
    app->hideStreaks();
    ScreenSwitcher::resetToStart();
  }

  int screenChildren() const {
    int n = 0;
    for (Node* c = GameGlobals::screenRoot->firstChild; c; c = c->nextSibling) ++n;
    return n;
  }
  int streaksAttached() const {
    int n = 0;
    for (MenuItemSprite* s : app->streaks) n += s->prevSiblingLink != nullptr;
    return n;
  }

  App* app = nullptr;
};

TEST_F(SwitcherTest, IdsOutsideTheTableDoNothing) {
  TestGovernor g;
  GameGlobals::governor = &g;
  GameGlobals::missionIndex = 3;
  const int children = screenChildren();
  const int actors = actorCount();
  for (i32 id : {-1, 15, 16, 1000, INT_MIN, INT_MAX}) {
    switchScreen(id, app, 9);
    EXPECT_EQ(GameGlobals::missionIndex, 3u) << id;
    EXPECT_EQ(GameGlobals::governor, &g) << id;
    EXPECT_EQ(streaksAttached(), App::kStreakCount) << id;
    EXPECT_EQ(screenChildren(), children) << id;
    EXPECT_EQ(actorCount(), actors) << id;
  }
  GameGlobals::governor = nullptr;
}

TEST_F(SwitcherTest, StoryIdSetsTheMission) {
  GameGlobals::missionIndex = 0;
  switchScreen(ScreenId::Story, app, 17);
  EXPECT_EQ(GameGlobals::missionIndex, 17u);
  // Every other id leaves it alone.
  switchScreen(ScreenId::Book, app, 5);
  EXPECT_EQ(GameGlobals::missionIndex, 17u);
}

TEST_F(SwitcherTest, GameTakesTheStreaksOffAndTheWayBackPutsThemOn) {
  TestGovernor g;
  GameGlobals::governor = &g;
  switchScreen(ScreenId::Game, app, 0);
  EXPECT_EQ(streaksAttached(), 0);
  // No game screen could be built: no governor may be left behind.
  EXPECT_EQ(GameGlobals::governor, nullptr);
  switchScreen(ScreenId::BookAfterGame, app, 0);
  EXPECT_EQ(streaksAttached(), App::kStreakCount);

  switchScreen(ScreenId::Game, app, 0);
  EXPECT_EQ(streaksAttached(), 0);
  switchScreen(ScreenId::EndScene, app, 0);
  EXPECT_EQ(streaksAttached(), App::kStreakCount);
}

// What the registered builders were asked for.
struct BuildCall {
  i32 id, missionIndex;
  App* app;
};
std::vector<BuildCall> gBuildCalls;

// A screen that is also the governor, as the game screen is. Derived from a
// class that links, so it names the link itself (engine/actor.h).
class GovernorScreen : public ProbeItem, public TestGovernor {
public:
  GovernorScreen() : Actor(kLinkAtBirth) {}
};
std::vector<MenuItem*> gBuilt;

MenuItem* buildProbe(i32 id, App* app, i32 missionIndex) {
  gBuildCalls.push_back({id, missionIndex, app});
  gBuilt.push_back(poolNew<ProbeItem>());
  return gBuilt.back();
}
MenuItem* buildGovernorScreen(i32 id, App* app, i32 missionIndex) {
  gBuildCalls.push_back({id, missionIndex, app});
  gBuilt.push_back(poolNew<GovernorScreen>());
  return gBuilt.back();
}
MenuItem* buildNothing(i32 id, App* app, i32 missionIndex) {
  gBuildCalls.push_back({id, missionIndex, app});
  return nullptr;
}

TEST_F(SwitcherTest, RegisteredBuildersMakeAndAttachTheirScreens) {
  gBuildCalls.clear();
  gBuilt.clear();
  // One builder may serve several ids; it is told which one it builds.
  ScreenSwitcher::registerBuilder(ScreenId::TitleAfterLogo, buildProbe);
  ScreenSwitcher::registerBuilder(ScreenId::TitleFromBook, buildProbe);
  ScreenSwitcher::registerBuilder(ScreenId::Game, buildGovernorScreen);
  // Out of range: ignored, and nothing else is disturbed.
  for (i32 id : {-1, 15, INT_MIN}) ScreenSwitcher::registerBuilder(id, buildNothing);

  struct Case {
    i32 id;
    bool built;
  };
  const Case cases[] = {{ScreenId::TitleAfterLogo, true}, {ScreenId::TitleFromBook, true},
                        {ScreenId::Credits, false}, {ScreenId::Game, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const size_t calls = gBuildCalls.size();
    const size_t built = gBuilt.size();
    const int actors = actorCount();
    switchScreen(c.id, app, 6);
    ASSERT_EQ(gBuildCalls.size(), calls + (c.built ? 1 : 0));
    ASSERT_EQ(gBuilt.size(), built + (c.built ? 1 : 0));
    EXPECT_EQ(actorCount(), actors + (c.built ? 1 : 0));  // linked at birth
    if (c.built) {
      EXPECT_EQ(gBuilt.back()->parent, GameGlobals::screenRoot);  // attached
      EXPECT_EQ(gBuildCalls.back().id, c.id);
      EXPECT_EQ(gBuildCalls.back().missionIndex, 6);
      EXPECT_EQ(gBuildCalls.back().app, app);
    }
  }
  // The game screen became the governor.
  ASSERT_NE(GameGlobals::governor, nullptr);
  EXPECT_NE(dynamic_cast<GovernorScreen*>(GameGlobals::governor), nullptr);

  // A builder that gets no block leaves no governor behind.
  ScreenSwitcher::registerBuilder(ScreenId::Game, buildNothing);
  switchScreen(ScreenId::Game, app, 0);
  EXPECT_EQ(GameGlobals::governor, nullptr);

  // Back to the start: nothing registered, the advertising page pending.
  ScreenSwitcher::commercialPending = 0;
  ScreenSwitcher::resetToStart();
  EXPECT_EQ(ScreenSwitcher::commercialPending, 1);
  for (ScreenBuilder b : ScreenSwitcher::builders) EXPECT_EQ(b, nullptr);
  for (MenuItem* m : gBuilt) m->release();
}

}  // namespace
