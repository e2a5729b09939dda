// NORMAL and HARD on the real program, one mission at a time from a prepared
// settings file, played to success by the oracle driver: the progress bit in
// memory and in the file, the hand-over, the tear-down.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <typeinfo>
#include <vector>

#include "effects/fireball_trail.h"
#include "engine/actor.h"
#include "engine/delayed.h"
#include "engine/globals.h"
#include "engine/marker.h"
#include "menus/book_menu.h"
#include "menus/commercial_menu.h"
#include "menus/credits_menu.h"
#include "menus/end_scene_menu.h"
#include "menus/logo_menu.h"
#include "menus/main_menu.h"
#include "menus/story_menu.h"
#include "missions/game_menu.h"
#include "platform/platform.h"
#include "run/framestep.h"
#include "tests/harness/harness.h"
#include "tests/harness/oracle.h"
#include "tests/harness/playthrough.h"
#include "tests/missions/chapter_oracle.h"
#include "ui/app.h"
#include "ui/fader.h"
#include "ui/screens.h"

namespace {

using namespace playthrough;

// NORMAL and HARD, one mission at a time from a settings file that has every
// earlier mission of the difficulty won. The chapter tests already play
// missions 1-18 on all three and 19-37 on one each; these are the rest.
// The program starts on no screen; a mission hands over to the book, the
// last one to the end scene.
class PreparedRun : public chapter_oracle::OracleRun {
protected:
  void SetUp() override {
    OracleRun::SetUp();
    h.setTicksPerPass(kMaxTicksPerCall);
  }

  void play(u32 mission, u8 difficulty) {
    SCOPED_TRACE(::testing::Message() << "mission " << mission << " difficulty " << int(difficulty));
    ASSERT_EQ(missionProgressBit(difficulty, mission), difficulty * 50u + mission + 3);
    OracleRun::play(mission, difficulty, kMissionTickLimit, 150);
    if (HasFatalFailure()) return;
    if (mission + 1 == kMissionCount) {
      EXPECT_NE(screenOf<EndSceneMenu>(), nullptr);
    } else {
      EXPECT_NE(screenOf<BookMenu>(), nullptr);
    }
  }
};

TEST_P(PreparedRun, IsWon) {
  const int mission = GetParam() / 10;
  const u8 difficulty = static_cast<u8>(GetParam() % 10);
  play(static_cast<u32>(mission), difficulty);
}

// mission x 10 + difficulty (1 NORMAL, 2 HARD).
std::vector<int> uncoveredRuns() {
  std::vector<int> runs = {1, 2};  // The Escape
  for (int m = 19; m <= 24; ++m) runs.insert(runs.end(), {m * 10 + 1, m * 10 + 2});
  for (int m = 25; m <= 30; ++m) runs.push_back(m * 10 + 2);
  for (int m = 31; m <= 37; ++m) runs.push_back(m * 10 + 1);
  return runs;
}

INSTANTIATE_TEST_SUITE_P(NormalAndHard, PreparedRun, ::testing::ValuesIn(uncoveredRuns()),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(info.param % 10 == 1 ? "Normal" : "Hard") + "Mission" +
                                  std::to_string(info.param / 10);
                         });

}  // namespace
