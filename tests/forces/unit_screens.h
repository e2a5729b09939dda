#pragma once
// Shared set-up of the acting-unit pictures: a GL scene with a recording
// mission, fresh actors and full effect density; on tear-down the
// helicopter stand-in goes and the effects left over run out, so the pool
// comes back whole.
#include "../city/recording_mission.h"
#include "../gfx/gfx_scene.h"
#include "effects/effect_node.h"
#include "engine/actor.h"

namespace gfxtest {

inline bool isDrawn(Rgb c) { return c.r + c.g + c.b > 60; }  // the clear colour is black

// How many pixels of the square of half-size h round (x, y) pass pred.
inline int countAround(const Frame& f, bool (*pred)(Rgb), double x, double y, int h) {
  int n = 0;
  for (int j = (int)y - h; j <= (int)y + h; j++)
    for (int i = (int)x - h; i <= (int)x + h; i++)
      if (i >= 0 && j >= 0 && i < kWidth && j < kHeight && pred(f.at(i, j))) n++;
  return n;
}

class UnitScreens : public GlScene {
 protected:
  RecordingMission mission;

  void SetUp() override {
    GlScene::SetUp();
    GameGlobals::actors = nullptr;
    GameGlobals::actorCursor = nullptr;
    GameGlobals::effectDensity = 1.0f;
    GameGlobals::skillFactor = 1.0f;
    GameGlobals::tick = 0;
    GameGlobals::mission = &mission;
  }
  void TearDown() override {
    GlScene::TearDown();
    GameGlobals::player = nullptr;
    for (int i = 0; i < 600; ++i) {
      ++GameGlobals::tick;
      runActors();
    }
    GameGlobals::actors = nullptr;
    GameGlobals::mission = nullptr;
  }
  // n frames, each with a tick of the actors before it is drawn.
  static void frames(int n) {
    for (int i = 0; i < n; i++) {
      ++GameGlobals::frame;
      ++GameGlobals::tick;
      runActors();
      gRenderer->renderFrame();
    }
  }
};

}  // namespace gfxtest
