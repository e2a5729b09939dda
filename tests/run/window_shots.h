#pragma once
// What the picture tests on the program's GL window share: where their PNGs
// go and the actors' ticks without the frame step's drawing (the window is
// read back with readWindowPicture).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "city/city_view.h"
#include "effects/effect_node.h"
#include "engine/actor.h"
#include "engine/globals.h"
#include "engine/input.h"
#include "platform/platform.h"
#include "platform/scripted/scripted.h"
#include "rules/mission.h"
#include "run/program.h"
#include "tests/harness/harness.h"

// $QD_TEST_OUTPUT/name.png, or name.png here.
inline std::string outputPath(const std::string& name) {
  const char* dir = std::getenv("QD_TEST_OUTPUT");
  return std::string(dir ? dir : ".") + "/" + name + ".png";
}

// n game ticks of input and actors, no frame drawn.
inline void tickActors(int n) {
  for (int i = 0; i < n; ++i) {
    ++GameGlobals::tick;
    gInput->tick();
    runActors();
  }
}

// Tests on the 900 x 600 GL window (made once per program) with a mission
// of type M in place of the game's, at full skill and effect density; each
// test puts back the mission it found and leaves no helicopter stand-in.
template <class M>
class MissionWindowTest : public ::testing::Test {
 protected:
  M mission;
  Mission* kept = nullptr;

  static void SetUpTestSuite() {
    resetGlobalBlocks();
    scriptedSetClientSize(900, 600);
    ASSERT_TRUE(createGLWindow());
    platformMakeCurrent();
  }
  void SetUp() override {
    kept = GameGlobals::mission;
    GameGlobals::mission = &mission;
    GameGlobals::skillFactor = 1.0f;
    GameGlobals::effectDensity = 1.0f;
  }
  void TearDown() override {
    GameGlobals::player = nullptr;
    GameGlobals::mission = kept;
  }
};
