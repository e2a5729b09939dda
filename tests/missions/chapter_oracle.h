#pragma once
// Plays missions of the book on the whole program with the oracle driver:
// the game screen is built as the story hands over, the oracle plays until
// the governor decides, then the fade runs back to the book. Each mission
// must end in success, set its progress bit in memory and in the settings
// file, and leave no part of its world behind.
#include <gtest/gtest.h>

#include "engine/globals.h"
#include "missions/game_menu.h"
#include "tests/harness/harness.h"
#include "tests/harness/oracle.h"
#include "tests/harness/playthrough.h"
#include "ui/app.h"
#include "ui/screens.h"

namespace chapter_oracle {

using namespace playthrough;

// The program started on no screen at all (the logo's builder makes none);
// a mission's end leads to the book.
class OracleRun : public ::testing::TestWithParam<int> {
protected:
  Harness h{noScreenFirst()};
  void SetUp() override {
    ASSERT_TRUE(h.started());
    ScreenSwitcher::registerBuilder(ScreenId::Logo, [](i32, App*, i32) -> MenuItem* { return nullptr; });
    h.pass();
    h.ticks(2);
  }

  // fadeTicks: how long the fade back may take.
  void play(u32 mission, u8 difficulty, u32 maxTicks, u32 fadeTicks = 120) {
    SCOPED_TRACE("mission " + std::to_string(mission) + " difficulty " + std::to_string(difficulty));
    const Config prepared = prepareSettings(mission, difficulty);

    GameGlobals::missionIndex = mission;
    GameGlobals::difficulty = difficulty;
    switchScreen(ScreenId::Game, gApp, 0);
    ASSERT_NE(screenOf<GameMenu>(), nullptr);
    h.ticks(10);
    OracleDriver oracle(h);
    const OracleResult r = oracle.play(maxTicks);
    ASSERT_TRUE(r.completed) << "ticks " << r.ticks << " blasts " << r.blasts << " landings " << r.landings;
    EXPECT_FALSE(r.failed);
    EXPECT_TRUE(GameGlobals::config.bit(missionProgressBit(difficulty, mission)));
    ASSERT_TRUE(runUntilGameGone(h, fadeTicks));  // the 3-second fade
    expectWorldTornDown();
    expectSettingsWon(prepared, mission, difficulty);
  }
};

}  // namespace chapter_oracle
