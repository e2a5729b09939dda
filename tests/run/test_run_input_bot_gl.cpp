// The input bot on the scripted platform: the whole program with its fake
// clock, the game screen started as the story hands over, and the mission
// flown with mouse motion, keys and buttons only. The same bot flies the
// real window in x11_input_bot (the smoke_bot test).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/globals.h"
#include "engine/input.h"
#include "engine/platform_state.h"
#include "menus/book_menu.h"
#include "menus/story_menu.h"
#include "missions/game_menu.h"
#include "player/chopper.h"
#include "tests/harness/harness.h"
#include "tests/harness/playthrough.h"
#include "tests/harness/input_bot.h"
#include "tests/harness/screen_of.h"
#include "ui/app.h"
#include "ui/screens.h"

namespace {

class HarnessControls : public BotControls {
public:
  explicit HarnessControls(Harness& h) : h_(h) {}
  void moveBy(i32 dx, i32 dy) override { h_.mouseMoveBy(dx, dy); }
  void key(u32 k, bool down) override { down ? h_.keyDown(k) : h_.keyUp(k); }
  void leftButton(bool down) override { down ? h_.leftDown() : h_.leftUp(); }
  void rightButton(bool down) override { down ? h_.rightDown() : h_.rightUp(); }

private:
  Harness& h_;
};

HarnessOptions bookFirst() {
  HarnessOptions o;
  o.firstPass = false;
  return o;
}

struct BotCase {
  u32 mission;
  u32 ticksPerLook;  // game ticks in each drawn frame, the bot looking once per frame
};

class InputBotPlay : public ::testing::TestWithParam<BotCase> {
protected:
  Harness h{bookFirst()};
  void SetUp() override { playthrough::openOnTheBook(h); }
};

// The same missions at one look per tick and at the few looks per second of
// a slow software-rendered window, where each answer lasts several ticks.
TEST_P(InputBotPlay, WinsTheMissionWithTheControlsOnly) {
  const u32 mission = GetParam().mission;
  const u32 perLook = GetParam().ticksPerLook;
  if (BookMenu* b = screenOf<BookMenu>()) b->release();
  GameGlobals::missionIndex = mission;
  GameGlobals::difficulty = 0;
  switchScreen(ScreenId::Game, gApp, 0);
  GameMenu* g = screenOf<GameMenu>();
  ASSERT_NE(g, nullptr);
  ASSERT_NE(GameGlobals::player, nullptr);
  const u32 progressBit = missionProgressBit(0, mission);
  // A settings file left by an earlier run may hold the win already.
  GameGlobals::config.setBit(progressBit, false);

  HarnessControls controls(h);
  InputBot bot(controls);
  h.setTicksPerPass(perLook);
  const u32 limit = 30 * 150;  // two and a half minutes of game time
  u32 ticks = 0;
  while (!g->completed && !g->failed && ticks < limit) {
    bot.step();
    ticks += h.ticks(perLook);
  }
  bot.releaseAll();
  h.setTicksPerPass(1);
  std::printf("mission %u at %u ticks per look: %s after %u ticks, %u shots, %u weapon changes\n", mission, perLook,
              g->completed ? "won" : g->failed ? "lost" : "undecided", ticks, bot.stats().shots,
              bot.stats().switches);
  EXPECT_EQ(g->completed, 1);
  EXPECT_EQ(g->failed, 0);
  EXPECT_NEAR(bot.stats().ticksPerStep, (f32)perLook, 0.5f);
  EXPECT_TRUE(GameGlobals::config.bit(progressBit));
  h.ticks(120);
  EXPECT_NE(screenOf<BookMenu>(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Missions, InputBotPlay,
                         ::testing::Values(BotCase{1, 1}, BotCase{9, 1}, BotCase{24, 1}, BotCase{1, 4}, BotCase{9, 4},
                                           BotCase{24, 4}),
                         [](const ::testing::TestParamInfo<BotCase>& i) {
                           return "Mission" + std::to_string(i.param.mission) + "At" +
                                  std::to_string(i.param.ticksPerLook) + "TicksPerLook";
                         });

}  // namespace
