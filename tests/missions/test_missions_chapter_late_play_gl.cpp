// Missions 19-37 played on the whole program by the oracle driver, each from
// a settings file that holds the progress of every mission before it: the
// game screen starts the mission, the oracle plays it to its outcome, the
// progress bit reaches the file, the screen hands over to the book (the last
// mission to the end scene), and the tear-down leaves nothing of the
// mission world behind. Random traffic differs on every run, so only
// outcomes are checked.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <typeinfo>

#include "engine/globals.h"
#include "engine/marker.h"
#include "missions/game_menu.h"
#include "tests/harness/harness.h"
#include "tests/harness/oracle.h"
#include "tests/harness/playthrough.h"
#include "ui/app.h"
#include "ui/screens.h"

namespace {

using namespace playthrough;

// The screen the game screen handed over to (-1 none yet): the book and the
// end scene are stood in for by builders that only note their id.
i32 gHandedTo = -1;
MenuItem* noteScreen(i32 id, App*, i32) {
  gHandedTo = id;
  return nullptr;
}

class LateMission : public ::testing::TestWithParam<u32> {
protected:
  Harness h{noScreenFirst(240, 160)};
  void SetUp() override {
    ASSERT_TRUE(h.started());
    for (i32 id : {(i32)ScreenId::Logo, (i32)ScreenId::BookAfterGame, (i32)ScreenId::EndScene})
      ScreenSwitcher::registerBuilder(id, noteScreen);
    h.pass();
    h.ticks(2);
    gHandedTo = -1;
  }

  // One mission from its prepared file to its outcome and the hand-over.
  void play(u32 index, u8 difficulty) {
    SCOPED_TRACE(testing::Message() << "mission " << index << " difficulty " << (int)difficulty);
    const auto t0 = std::chrono::steady_clock::now();
    const Config prepared = prepareSettings(index, difficulty);
    GameGlobals::missionIndex = index;
    GameGlobals::difficulty = difficulty;
    switchScreen(ScreenId::Game, gApp, 0);
    ASSERT_NE(screenOf<GameMenu>(), nullptr);
    h.ticks(5);
    OracleDriver oracle(h);
    const OracleResult r = oracle.play(kMissionTickLimit);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("mission %u: %s in %u ticks (%u blasts, %u landings, %u slow landings), %.1f s\n", index,
                r.completed ? "won" : r.failed ? "lost" : "undecided", r.ticks, r.blasts, r.landings, r.slowLandings,
                seconds);
    EXPECT_TRUE(r.completed) << "ticks " << r.ticks << " blasts " << r.blasts << " landings " << r.landings;
    EXPECT_FALSE(r.failed);
    if (!r.completed) {
      for (Marker* m = GameGlobals::markers; m; m = m->next) {
        if (m->kind != MarkerKind::Target && m->kind != MarkerKind::LandingPad) continue;
        Vec3 at;
        m->getPosition(&at);
        std::printf("  still on the radar: kind %u %s at (%.1f, %.1f, %.1f)\n", m->kind, typeid(*m).name(), at.x,
                    at.y, at.z);
      }
      // End it all the same, so the world goes.
      if (GameGlobals::governor) GameGlobals::governor->fail();
      runUntilGameGone(h, 200);
      return;
    }
    const u32 bit = missionProgressBit(difficulty, index);
    EXPECT_TRUE(GameGlobals::config.bit(bit));
    ASSERT_TRUE(runUntilGameGone(h, 120));  // the 3-second fade
    EXPECT_EQ(gHandedTo, index == 37 ? (i32)ScreenId::EndScene : (i32)ScreenId::BookAfterGame)
        << "the last mission leads to the end scene, every other to the book";

    expectWorldTornDown();
    expectSettingsWon(prepared, index, difficulty);
  }
};

// Chapter 4 on EASY, chapter 5 on NORMAL, chapter 6 and the epilogue on HARD.
TEST_P(LateMission, IsWonByTheOracle) {
  const u32 m = GetParam();
  play(m, m <= 24 ? 0 : m <= 30 ? 1 : 2);
}

INSTANTIATE_TEST_SUITE_P(Missions19To37, LateMission, ::testing::Range(19u, 38u));

}  // namespace
