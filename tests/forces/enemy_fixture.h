#pragma once
// Shared set-up of the enemy tests: the effects world with a recording
// mission at full skill. Tear-down releases the units first, then lets the
// explosions' effects, delayed blasts and sounds run out, so every block
// goes back to the pool.
#include <gtest/gtest.h>

#include <initializer_list>

#include "../city/recording_mission.h"
#include "../effects/effects_fixture.h"

class EnemyTest : public EffectsTest {
 protected:
  RecordingMission mission;

  void SetUp() override {
    EffectsTest::SetUp();
    GameGlobals::mission = &mission;
    GameGlobals::skillFactor = 1.0f;
  }
  void TearDown() override {
    drainUnits({GameGlobals::unitsLayer}, 600);
    EffectsTest::TearDown();
  }

  // Releases what the layers hold, runs ticks for the leftovers and lets
  // the mission go.
  void drainUnits(std::initializer_list<Node*> layers, int ticks) {
    for (Node* layer : layers)
      while (layer->firstChild) layer->firstChild->release();
    for (int i = 0; i < ticks; ++i) tick();
    GameGlobals::mission = nullptr;
  }
};
