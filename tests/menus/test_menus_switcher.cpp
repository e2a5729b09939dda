// The screen switcher: ids outside 0-14 do nothing at all; the extra steps
// of the story, game, book-after-game and end-scene ids.
#include <climits>

#include "menus/app.h"
#include "menus/screens.h"
#include "menus_fixture.h"

namespace {

class SwitcherTest : public MenusTest {
protected:
  void SetUp() override {
    MenusTest::SetUp();
    app = new App();
  }
  void TearDown() override { app->hideStreaks(); }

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

}  // namespace
