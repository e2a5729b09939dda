// The fast-forward time scale: its easing up while the pointer is held,
// back down when released, exact snaps, and the effect thinning being off
// while fast-forward is allowed. Plus the music fade's countdown.
#include <gtest/gtest.h>

#include "engine/globals.h"
#include "engine/node.h"
#include "engine/pool.h"
#include "ui/app.h"

// The App builds its fast-forward streaks in the pool under the screen root.
class AppClockEnvironment : public ::testing::Environment {
public:
  void SetUp() override {
    GameGlobals::resetToStart();
    gPoolTable = new PoolTable;
    GameGlobals::screenRoot = poolNew<Node>();
  }
};
static ::testing::Environment* const appClockEnvironment =
    ::testing::AddGlobalTestEnvironment(new AppClockEnvironment);

TEST(AppClock, HoldingThePointerClimbsToExactlyEight) {
  App app;
  app.fastForwardAllowed = 1;
  EXPECT_TRUE(app.easeTimeScale(true));
  EXPECT_EQ(app.timeScale, 1.07f);
  EXPECT_TRUE(app.easeTimeScale(true));
  EXPECT_EQ(app.timeScale, static_cast<f32>(1.07f + (8.0 - 1.07f) * 0.01));
  f32 before = app.timeScale;
  int steps = 2;
  while (app.timeScale < 8.0f && steps < 2000) {
    before = app.timeScale;
    EXPECT_TRUE(app.easeTimeScale(true));
    ++steps;
  }
  EXPECT_EQ(app.timeScale, 8.0f);
  EXPECT_LT(before, 7.95f);
  EXPECT_GT(before, 7.9f);
  // 1% of a gap of 7 per tick: about 490 ticks to come within 0.05.
  EXPECT_GT(steps, 480);
  EXPECT_LT(steps, 500);
  // At the top nothing moves any more.
  EXPECT_FALSE(app.easeTimeScale(true));
  EXPECT_EQ(app.timeScale, 8.0f);
}

TEST(AppClock, ReleasingReturnsByFifthsToExactlyOne) {
  App app;
  app.fastForwardAllowed = 1;
  app.timeScale = 8.0f;
  const f32 expected[] = {6.6f, 5.48f, 4.584f};
  for (f32 e : expected) {
    EXPECT_TRUE(app.easeTimeScale(false));
    EXPECT_FLOAT_EQ(app.timeScale, e);
  }
  int steps = 3;
  while (app.timeScale != 1.0f && steps < 100) {
    EXPECT_GT(app.timeScale, 1.02f);
    EXPECT_TRUE(app.easeTimeScale(false));
    ++steps;
  }
  EXPECT_EQ(app.timeScale, 1.0f);
  EXPECT_FALSE(app.easeTimeScale(false));
}

struct EaseCase {
  const char* name;
  u8 allowed;
  bool pointerDown;
  f32 from, to;
  bool changed;
};

TEST(AppClock, EasingTable) {
  const EaseCase cases[] = {
      {"not allowed: the pointer does nothing", 0, true, 1.0f, 1.0f, false},
      {"allowed, pointer up, at rest", 1, false, 1.0f, 1.0f, false},
      {"not allowed any more: eases back", 0, true, 8.0f, 6.6f, true},
      {"just above the snap", 1, false, 1.025f, 1.0f, true},
      {"at the lower snap bound", 0, false, 1.02f, 1.02f, false},
      {"last climb step snaps", 1, true, 7.9496f, 8.0f, true},
      {"one climb step short of the snap", 1, true, 7.949f, static_cast<f32>(7.949f + (8.0 - 7.949f) * 0.01), true},
  };
  for (const EaseCase& c : cases) {
    SCOPED_TRACE(c.name);
    App app;
    app.fastForwardAllowed = c.allowed;
    app.timeScale = c.from;
    EXPECT_EQ(app.easeTimeScale(c.pointerDown), c.changed);
    EXPECT_EQ(app.timeScale, c.to);
  }
}

TEST(AppClock, FastForwardKeepsEffectsFull) {
  App app;
  GameGlobals::frameLoad = 3.0f;
  GameGlobals::effectDensity = 0.5f;
  app.easeTimeScale(false);
  EXPECT_EQ(GameGlobals::frameLoad, 3.0f);  // not allowed: untouched
  app.fastForwardAllowed = 1;
  app.easeTimeScale(false);  // allowed, nothing eased: still reset
  EXPECT_EQ(GameGlobals::frameLoad, 1.0f);
  EXPECT_EQ(GameGlobals::effectDensity, 1.0f);
}

TEST(AppClock, MusicFadeCountsDown) {
  App app;
  app.musicVolumeStep = 0.25f;
  app.musicFadeTicks = 2;
  app.tick(false);
  app.tick(false);
  EXPECT_EQ(app.musicFadeTicks, 0);
  EXPECT_EQ(app.musicVolume, 0.5f);
  app.tick(false);  // no fade running: the level stays
  EXPECT_EQ(app.musicVolume, 0.5f);
}
