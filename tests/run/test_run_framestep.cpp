// The frame step's clock: how many ticks a call runs, what it carries over,
// the backlog cap, the clock restart, forced and paused steps, and the
// frame-load measure. The clock is the test's: frameStep gets its time.
#include <gtest/gtest.h>

#include "engine/actor.h"
#include "engine/gfx/text.h"
#include "engine/globals.h"
#include "engine/input.h"
#include "platform/scripted/scripted.h"
#include "run/framestep.h"
#include "tests/harness/harness.h"
#include "ui/app.h"

namespace {

class FrameStep : public ::testing::Test {
protected:
  void SetUp() override {
    harness = new Harness();
    ASSERT_TRUE(harness->started());
    gApp->lastStepMs = kStart;
    gApp->timeScale = 1.0f;
    gApp->paused = 0;
    gApp->fastForwardAllowed = 0;
  }
  void TearDown() override { delete harness; }

  // Runs one call at start + ms; returns the ticks it ran.
  u32 step(u32 ms, bool* drawn = nullptr) {
    u32 before = GameGlobals::tick;
    bool d = frameStep(kStart + ms);
    if (drawn) *drawn = d;
    return GameGlobals::tick - before;
  }

  static constexpr u32 kStart = 500000;
  Harness* harness = nullptr;
};

// The first pass only starts the clock.
TEST(FrameStepStart, FirstPassRunsNoTickAndDrawsNothing) {
  u32 tick = GameGlobals::tick;
  Harness h;
  ASSERT_TRUE(h.started());
  EXPECT_EQ(GameGlobals::tick, tick);
  EXPECT_EQ(scriptedSwapCount(), 0u);
}

struct ClockCase {
  const char* name;
  std::vector<i32> calls;        // times of successive calls, ms after the start
  std::vector<u32> ticks;        // ticks each call runs
  i32 lastStepAfter;             // App::lastStepMs - start after the last call
};

TEST_F(FrameStep, ClockTable) {
  const ClockCase cases[] = {
      {"under one tick", {32}, {0}, 0},
      {"exactly one tick", {33}, {1}, 33},
      {"100 ms runs three, carries 1", {100, 133}, {3, 1}, 132},
      {"1000 ms runs 11 and drops the rest", {1000, 1020}, {11, 0}, 1000},
      {"a second long gap after a short one", {40, 1040}, {1, 11}, 1040},
      {"165 ms behind is kept", {-165}, {0}, 0},
      {"200 ms behind restarts with one tick", {-200, -190}, {1, 0}, -200},
  };
  for (const ClockCase& c : cases) {
    SCOPED_TRACE(c.name);
    gApp->lastStepMs = kStart;
    for (size_t i = 0; i < c.calls.size(); ++i) {
      bool drawn = false;
      u32 ran = step(static_cast<u32>(c.calls[i]), &drawn);
      EXPECT_EQ(ran, c.ticks[i]) << "call " << i;
      EXPECT_EQ(drawn, ran > 0) << "call " << i;
    }
    EXPECT_EQ(static_cast<i32>(gApp->lastStepMs - kStart), c.lastStepAfter);
  }
}

TEST_F(FrameStep, TickLengthFollowsTheTimeScaleOncePerCall) {
  gApp->timeScale = 8.0f;  // (int)(33 / 8) = 4 ms
  EXPECT_EQ(currentTickMs(), 4);
  EXPECT_EQ(step(40), 10u);
  EXPECT_EQ(gApp->lastStepMs, kStart + 40);
  gApp->timeScale = 1.07f;  // (int)(30.84...) = 30 ms
  EXPECT_EQ(step(40 + 61), 2u);
  EXPECT_EQ(gApp->lastStepMs, kStart + 100);
}

// An actor that asks for more ticks, and one that removes itself and the
// actor after it: the walk goes on with the right successor.
struct Forcer : Actor {
  int left = 0, acted = 0, from = 0;  // requests `left` ticks from act number `from` on
  void act() override {
    ++acted;
    if (acted >= from && left > 0) {
      --left;
      gApp->forceStep = 1;
    }
  }
};

struct Remover : Actor {
  Actor* victim = nullptr;
  int acted = 0;
  void act() override {
    ++acted;
    if (victim) Actor::unlink(victim);
    Actor::unlink(this);
  }
};

struct Counter : Actor {
  int acted = 0;
  void act() override { ++acted; }
};

TEST_F(FrameStep, ForcedTicksRunAtOnceBeyondClockAndCap) {
  Forcer f;
  Actor::link(&f);
  f.left = 3;
  EXPECT_EQ(step(33), 4u);  // one due, three forced
  f.left = 5;
  f.from = f.acted + 11;
  EXPECT_EQ(step(2000), 16u);  // the cap of 11, then five requests from the 11th on
  EXPECT_EQ(gApp->lastStepMs, kStart + 2000);
  // A request made between calls is dropped.
  gApp->forceStep = 1;
  EXPECT_EQ(step(2001), 0u);
  Actor::unlink(&f);
}

TEST_F(FrameStep, ActorMayReleaseItselfAndItsSuccessor) {
  // Linked at the head, so the walk order is remover, victim, last.
  Counter last, victim;
  Remover remover;
  Actor::link(&last);
  Actor::link(&victim);
  Actor::link(&remover);
  remover.victim = &victim;
  EXPECT_EQ(step(33), 1u);
  EXPECT_EQ(remover.acted, 1);
  EXPECT_EQ(victim.acted, 0);
  EXPECT_EQ(last.acted, 1);
  EXPECT_EQ(step(66), 1u);
  EXPECT_EQ(remover.acted, 1);
  EXPECT_EQ(last.acted, 2);
  Actor::unlink(&last);
}

struct Spawner : Actor {
  Counter* child = nullptr;
  void act() override {
    if (child) {
      Actor::link(child);
      child = nullptr;
    }
  }
};

TEST_F(FrameStep, ActorCreatedDuringATickFirstActsInTheNext) {
  Counter child;
  Spawner spawner;
  spawner.child = &child;
  Actor::link(&spawner);
  EXPECT_EQ(step(33), 1u);
  EXPECT_EQ(child.acted, 0);
  EXPECT_EQ(step(66), 1u);
  EXPECT_EQ(child.acted, 1);
  Actor::unlink(&spawner);
  Actor::unlink(&child);
}

// What an actor meets during its act: the input has ticked, the time scale
// has eased and the music fade stepped for this tick, and the debug output
// of the tick before is gone; the tap it leaves in the ring is dropped after
// the walk, while its debug output stays for the frame.
struct TickObserver : Actor {
  u32 inputTicks = 0, lines = 99, tick = 0;
  f32 scale = 0;
  i32 fadeTicks = 0;
  char text0 = '?';
  void act() override {
    tick = GameGlobals::tick;
    inputTicks = gInput->ticks;
    scale = gApp->timeScale;
    fadeTicks = gApp->musicFadeTicks;
    lines = gDebugOverlay->lineCount;
    text0 = gTextBuffer->text[0];
    gDebugOverlay->lineCount = 3;
    gTextBuffer->text[0] = 'A';
    gTextBuffer->text[1] = 0;
    gInput->tapRingWrite = static_cast<u8>((gInput->tapRingWrite + 1) % 4);  // a tap nobody takes
  }
};

TEST_F(FrameStep, EachTickRunsInputEasingMusicAndClearingBeforeTheActors) {
  TickObserver o;
  Actor::link(&o);
  gApp->fastForwardAllowed = 1;
  gInput->pointerDown = 1;
  gApp->musicFadeTicks = 5;
  gApp->musicVolumeStep = 0.0f;
  const u32 inputTicks = gInput->ticks, tick = GameGlobals::tick;
  EXPECT_EQ(step(66), 2u);
  EXPECT_EQ(o.tick, tick + 2);
  EXPECT_EQ(o.inputTicks, inputTicks + 2);
  EXPECT_EQ(o.scale, static_cast<f32>(1.07f + (8.0 - 1.07f) * 0.01));  // second easing step already taken
  EXPECT_EQ(o.fadeTicks, 3);
  EXPECT_EQ(o.lines, 0u);  // what the first tick wrote was cleared before the second
  EXPECT_EQ(o.text0, 0);
  EXPECT_EQ(gDebugOverlay->lineCount, 3u);  // the last tick's output is what the frame shows
  EXPECT_EQ(gTextBuffer->text[0], 'A');
  EXPECT_EQ(gInput->tapRingRead, gInput->tapRingWrite);
  Actor::unlink(&o);
  gInput->pointerDown = 0;
  gApp->musicFadeTicks = 0;
}

TEST_F(FrameStep, PausedDrawsEveryCallAndRunsNoTick) {
  gApp->paused = 1;
  u32 tick = GameGlobals::tick, frame = GameGlobals::frame, inputTicks = gInput->ticks;
  for (u32 ms : {0u, 5u, 500u, 5000u}) {
    EXPECT_TRUE(frameStep(kStart + ms));
    EXPECT_EQ(gApp->lastStepMs, kStart + ms);  // the pause is never caught up
  }
  EXPECT_EQ(GameGlobals::tick, tick);
  EXPECT_EQ(GameGlobals::frame, frame);
  EXPECT_EQ(gInput->ticks, inputTicks + 4);  // the input still ticks once per call
  EXPECT_EQ(gApp->tickAtLastDraw, tick);
  gApp->paused = 0;
  EXPECT_EQ(step(5000 + 33), 1u);
}

TEST_F(FrameStep, FrameLoadSmoothsTicksPerFrame) {
  GameGlobals::frameLoad = 1.0f;
  gApp->tickAtLastDraw = GameGlobals::tick;
  u32 frame = GameGlobals::frame;
  EXPECT_EQ(step(5 * 33), 5u);
  EXPECT_EQ(GameGlobals::frame, frame + 1);
  EXPECT_FLOAT_EQ(GameGlobals::frameLoad, 1.04f);
  EXPECT_FLOAT_EQ(GameGlobals::effectDensity, 0.99f);
  // Many ticks per frame thin the effects down to a quarter, no further.
  GameGlobals::frameLoad = 8.0f;
  EXPECT_EQ(step(6 * 33), 1u);
  EXPECT_FLOAT_EQ(GameGlobals::effectDensity, 0.25f);
}

}  // namespace
