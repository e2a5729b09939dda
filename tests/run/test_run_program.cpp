// The program shell on the scripted platform: window creation and its
// failure texts, the message loop's order (one event per pass, swap only
// when drawn, the quit pass still runs its frame, sleeping instead of
// spinning), the window procedure, mouse capture, resizes and the 2-D
// screen metrics.
#include <gtest/gtest.h>

#include "engine/config_store.h"
#include "engine/gfx/gl_entry_points.h"
#include "engine/globals.h"
#include "engine/input.h"
#include "engine/platform_state.h"
#include "platform/scripted/scripted.h"
#include "run/program.h"
#include "run/shell_state.h"
#include "tests/harness/harness.h"
#include "ui/app.h"

namespace {

struct FailureCase {
  WindowFailure step;
  const char* text;
};

TEST(ProgramStart, EachCreationFailureShowsItsTextAndTearsDown) {
  const FailureCase cases[] = {
      {WindowFailure::RegisterClass, "Failed To Register The Window Class"},
      {WindowFailure::CreateWindow, "Window Creation Error"},
      {WindowFailure::DeviceContext, "Can't Create A GL Device Context"},
      {WindowFailure::ChoosePixelFormat, "Can't Find A Suitable PixelFormat"},
      {WindowFailure::SetPixelFormat, "Can't Set The PixelFormat"},
      {WindowFailure::CreateContext, "Can't Create A GL Rendering Context"},
      {WindowFailure::MakeCurrent, "Can't Activate The GL Rendering Context"},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.text);
    HarnessOptions o;
    o.failAt = c.step;
    Harness h(o);
    EXPECT_FALSE(h.started());
    ASSERT_EQ(scriptedMessageBoxes().size(), 1u);
    EXPECT_EQ(scriptedMessageBoxes()[0].text, c.text);
    EXPECT_EQ(scriptedMessageBoxes()[0].caption, "Error");
    EXPECT_FALSE(scriptedWindowOpen());
  }
  // And a start that works shows nothing.
  Harness h;
  EXPECT_TRUE(h.started());
  EXPECT_TRUE(scriptedMessageBoxes().empty());
}

// No display: the platform has said so on the console, there is nothing to
// show a box on, and the program ends at once with a failure.
TEST(ProgramStart, NoDisplayEndsTheProgramWithAFailureAndNoBox) {
  resetProgramState();
  scriptedClearRecords();
  scriptedFailWindowAt(WindowFailure::NoDisplay);
  EXPECT_EQ(programMain(), 1);
  scriptedFailWindowAt(WindowFailure::None);
  EXPECT_TRUE(scriptedMessageBoxes().empty());
  EXPECT_FALSE(scriptedWindowOpen());
  EXPECT_EQ(gInput, nullptr);  // the engine never started
}

TEST(ProgramStart, MissingFramebufferEntryPointOnlyTurnsTheRenderTargetOff) {
  scriptedHideGlEntryPoint("glCheckFramebufferStatusEXT");
  {
    Harness h;
    ASSERT_TRUE(h.started());
    EXPECT_EQ(Platform::renderTargetSupported, 0);
    EXPECT_EQ(gGlEntryPoints.checkFramebufferStatusEXT, nullptr);
    EXPECT_NE(gGlEntryPoints.bindFramebufferEXT, nullptr);  // the others are still fetched
    EXPECT_EQ(h.ticks(5), 5u);
  }
  scriptedHideGlEntryPoint(nullptr);
}

TEST(ProgramStart, TheCreationSizeIsAppliedOnceCreationEnds) {
  HarnessOptions o;
  o.width = 320;
  o.height = 480;
  Harness h(o);
  ASSERT_TRUE(h.started());
  EXPECT_EQ(Platform::creating, 0);
  EXPECT_EQ(Platform::pendingResize, 0);
  EXPECT_EQ(GameGlobals::screenWidth, 320);
  EXPECT_EQ(GameGlobals::screenHeight, 480);
  EXPECT_EQ(GameGlobals::portrait, 1);
}

TEST(ProgramResize, ResizesDuringCreationAreRecordedAndTheLastAppliedOnce) {
  Harness h;
  ASSERT_TRUE(h.started());
  Platform::creating = 1;
  onResize(100, 700);
  onResize(640, 480);
  EXPECT_EQ(GameGlobals::screenWidth, 900);  // nothing applied yet
  EXPECT_EQ(GameGlobals::screenHeight, 600);
  applyPendingResize();
  EXPECT_EQ(Platform::creating, 0);
  EXPECT_EQ(GameGlobals::screenWidth, 640);
  EXPECT_EQ(GameGlobals::screenHeight, 480);
  EXPECT_EQ(Platform::centreX, 320);
  EXPECT_EQ(Platform::centreY, 240);
  GameGlobals::screenWidth = 1;
  applyPendingResize();  // the record was cleared
  EXPECT_EQ(GameGlobals::screenWidth, 1);
}

struct MetricsCase {
  i32 width, height;
  u16 screenWidth, screenHeight;
  u8 portrait;
  f32 halfWidth, halfHeight;
  u16 stickInset, stickHeight;
  i32 centreX, centreY;
};

TEST(ProgramResize, ScreenMetricsTable) {
  Harness h;
  ASSERT_TRUE(h.started());
  const MetricsCase cases[] = {
      {900, 450, 900, 450, 0, 2.0f, 1.0f, 100, 150, 450, 225},
      {320, 480, 320, 480, 1, 1.0f, 1.5f, 42, 120, 160, 240},
      {900, 600, 900, 600, 0, 1.5f, 1.0f, 100, 200, 450, 300},
      {600, 600, 600, 600, 0, 1.0f, 1.0f, 80, 200, 300, 300},
      // Tall portrait: the sticks are raised to half the height less 128.
      {320, 1000, 320, 1000, 1, 1.0f, 3.125f, 42, 372, 160, 500},
      // A height of 0 counts as 1.
      {900, 0, 900, 1, 0, 900.0f, 1.0f, 100, 0, 450, 0},
      // A width of 0 (a minimised window) keeps the last good metrics.
      {0, 600, 900, 1, 0, 900.0f, 1.0f, 100, 0, 450, 0},
      {0, 0, 900, 1, 0, 900.0f, 1.0f, 100, 0, 450, 0},
  };
  for (const MetricsCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    h.resize(c.width, c.height);
    EXPECT_EQ(GameGlobals::screenWidth, c.screenWidth);
    EXPECT_EQ(GameGlobals::screenHeight, c.screenHeight);
    EXPECT_EQ(GameGlobals::portrait, c.portrait);
    EXPECT_FLOAT_EQ(GameGlobals::orthoHalfWidth, c.halfWidth);
    EXPECT_FLOAT_EQ(GameGlobals::orthoHalfHeight, c.halfHeight);
    EXPECT_EQ(GameGlobals::stickInset, c.stickInset);
    EXPECT_EQ(GameGlobals::stickHeight, c.stickHeight);
    EXPECT_EQ(Platform::centreX, c.centreX);
    EXPECT_EQ(Platform::centreY, c.centreY);
  }
  // The game runs on after the zero sizes.
  EXPECT_EQ(h.ticks(3), 3u);
}

TEST(ProgramLoop, SwapsOnlyWhenDrawnAndSleepsUntilTheNextTick) {
  Harness h;
  ASSERT_TRUE(h.started());
  EXPECT_EQ(scriptedSwapCount(), 0u);  // the first pass only starts the clock
  u32 waits = scriptedWaitCount();
  h.pass();
  EXPECT_EQ(scriptedSwapCount(), 0u);
  EXPECT_EQ(scriptedWaitCount(), waits + 1);
  EXPECT_EQ(scriptedLastWaitTarget(), static_cast<u64>(gApp->lastStepMs + 33) * 1000);
  h.advanceMs(10);
  EXPECT_EQ(scriptedLastWaitTarget(), static_cast<u64>(gApp->lastStepMs + 33) * 1000);
  h.advanceMs(23);
  EXPECT_EQ(scriptedSwapCount(), 1u);
  EXPECT_EQ(GameGlobals::tick - gApp->tickAtLastDraw, 0u);
  // Paused: every pass draws, then sleeps a tick's length.
  gApp->paused = 1;
  waits = scriptedWaitCount();
  h.pass();
  h.pass();
  EXPECT_EQ(scriptedSwapCount(), 3u);
  EXPECT_EQ(scriptedWaitCount(), waits + 2);
  EXPECT_EQ(scriptedLastWaitTarget(), scriptedClock() + 33 * 1000);
  gApp->paused = 0;
}

TEST(ProgramLoop, OneEventPerPassAndTheQuitPassRunsItsFrame) {
  Harness h;
  ASSERT_TRUE(h.started());
  PlatformEvent key;
  key.kind = PlatformEventKind::KeyDown;
  key.a = 87;
  scriptedPushEvent(key);
  PlatformEvent close;
  close.kind = PlatformEventKind::Close;
  scriptedPushEvent(close);
  EXPECT_TRUE(h.pass());
  EXPECT_EQ(scriptedPendingEvents(), 1u);
  EXPECT_EQ(gInput->keys[1], 1);
  EXPECT_TRUE(h.pass());  // the close is taken; the quit comes next
  EXPECT_EQ(scriptedPendingEvents(), 0u);
  u32 tick = GameGlobals::tick;
  u32 swaps = scriptedSwapCount();
  EXPECT_FALSE(h.advanceMs(33));  // the quit pass
  EXPECT_EQ(GameGlobals::tick, tick + 1);
  EXPECT_EQ(scriptedSwapCount(), swaps + 1);
  EXPECT_FALSE(h.running());
  EXPECT_EQ(programExitCode(), 0);
}

TEST(ProgramLoop, MinimisedWaitsForEventsButNotAfterTheQuit) {
  Harness h;
  ASSERT_TRUE(h.started());
  PlatformEvent e;
  e.kind = PlatformEventKind::Activate;
  e.a = 0;
  h.send(e);
  u32 waits = scriptedEventWaitCount();
  h.pass();
  h.pass();
  EXPECT_EQ(scriptedEventWaitCount(), waits + 2);  // once per pass
  // Closed while minimised: neither the pass that takes the close nor the
  // quit pass may wait, nothing might ever wake them.
  e.kind = PlatformEventKind::Close;
  waits = scriptedEventWaitCount();
  h.send(e);
  EXPECT_EQ(scriptedEventWaitCount(), waits);
  EXPECT_FALSE(h.pass());
  EXPECT_EQ(scriptedEventWaitCount(), waits);
}

// The whole program: start-up, loop, close, tear-down, exit code.
// A second start in the same process begins where the first did: the
// shell's, the window's, the pointer's and the entry points' state.
TEST(ProgramStart, ResetPutsTheShellStateBack) {
  {
    Harness h;
    ASSERT_TRUE(h.started());
    // A run leaves the window state moved off its start.
    ASSERT_NE(Platform::centreX, 0);
    ASSERT_NE(Platform::timerFrequency, 0u);
    Platform::active = 0;
    Platform::pointerX = 17;
    Platform::pointerY = 23;
    Platform::mouseCaptured = 1;
    Platform::renderTargetSupported = 0;
    h.close();
  }
  resetProgramState();
  struct Value {
    const char* name;
    u64 now, start;
  };
  const Value values[] = {
      {"active", Platform::active, 1},
      {"creating", Platform::creating, 1},
      {"pendingResize", Platform::pendingResize, 0},
      {"centreX", u64(Platform::centreX), 0},
      {"centreY", u64(Platform::centreY), 0},
      {"timerFrequency", Platform::timerFrequency, 0},
      {"pointerX", u64(Platform::pointerX), 0},
      {"pointerY", u64(Platform::pointerY), 0},
      {"mouseCaptured", Platform::mouseCaptured, 0},
      {"renderTargetSupported", Platform::renderTargetSupported, 1},
      {"quitPosted", ShellState::quitPosted, 0},
      {"focused", ShellState::focused, 1},
      {"firstFrameDone", ShellState::firstFrameDone, 0},
  };
  for (const Value& v : values) EXPECT_EQ(v.now, v.start) << v.name;
  EXPECT_EQ(gGlEntryPoints.checkFramebufferStatusEXT, nullptr);
}

TEST(ProgramLoop, ClosingTheWindowEndsTheProgramWithZero) {
  resetProgramState();
  scriptedClearRecords();
  scriptedSetClientSize(900, 600);
  loadStartupConfig();
  PlatformEvent close;
  close.kind = PlatformEventKind::Close;
  scriptedPushEvent(close);
  EXPECT_EQ(programMain(), 0);
  EXPECT_FALSE(scriptedWindowOpen());
  EXPECT_EQ(gInput, nullptr);  // the engine was stopped
  EXPECT_TRUE(scriptedMessageBoxes().empty());
}

TEST(ProgramWindowProc, EventsFeedTheInputModel) {
  Harness h;
  ASSERT_TRUE(h.started());
  // A click before any move reports the last known pointer: (0, 0) at start.
  h.leftDown();
  EXPECT_EQ(gInput->pressPosition[0], 0);
  EXPECT_EQ(gInput->pressPosition[1], 600);  // y up
  EXPECT_EQ(gInput->keys[6], 1);
  EXPECT_EQ(gInput->pointerDown, 1);
  h.leftUp();
  EXPECT_EQ(gInput->pointerDown, 1);  // down until a tick has seen the press
  EXPECT_EQ(gInput->keys[6], 0);
  h.ticks(1);
  EXPECT_EQ(gInput->taps[1], 1);  // the quick click still fired in the next tick
  EXPECT_EQ(gInput->pointerDown, 1);
  h.ticks(1);
  EXPECT_EQ(gInput->pointerDown, 0);  // and up from the one after
  h.mouseMove(100, 200);  // a free pointer only points
  EXPECT_EQ(Platform::pointerX, 100);
  EXPECT_EQ(Platform::pointerY, 200);
  EXPECT_FLOAT_EQ(gInput->mouseDelta[0], 0.0f);
  EXPECT_FLOAT_EQ(gInput->mouseDelta[1], 0.0f);
  h.leftDown();
  EXPECT_EQ(gInput->pressPosition[0], 100);
  EXPECT_EQ(gInput->pressPosition[1], 400);
  h.leftUp();
  h.rightDown();
  EXPECT_EQ(gInput->keys[5], 1);
  h.rightUp();
  h.ticks(1);
  EXPECT_EQ(gInput->keys[5], 0);
  i32 wheel = gInput->wheel;
  h.wheel(-2);
  EXPECT_EQ(gInput->wheel, wheel - 240);
  h.keyDown(16);
  EXPECT_EQ(gInput->keys[0], 1);
  h.keyUp(16);
  EXPECT_EQ(gInput->keys[0], 0);
  PlatformEvent minimised;
  minimised.kind = PlatformEventKind::Activate;
  minimised.a = 0;
  h.send(minimised);
  EXPECT_EQ(Platform::active, 0);
  minimised.a = 1;
  h.send(minimised);
  EXPECT_EQ(Platform::active, 1);
}

TEST(ProgramWindowProc, CapturedMouseCountsRealMotionOnly) {
  Harness h;
  ASSERT_TRUE(h.started());
  h.mouseMove(700, 100);  // somewhere off centre when the capture starts
  h.ticks(1);             // the tick clears the motion
  Platform::mouseCaptured = 1;
  h.pass();
  EXPECT_TRUE(scriptedMouseCaptured());
  h.mouseMoveBy(10, -5);
  EXPECT_FLOAT_EQ(gInput->mouseDelta[0], 10.0f);
  EXPECT_FLOAT_EQ(gInput->mouseDelta[1], 5.0f);
  EXPECT_EQ(Platform::pointerX, 450);  // held at the centre
  EXPECT_EQ(Platform::pointerY, 300);
  h.mouseMoveBy(-3, 4);
  EXPECT_FLOAT_EQ(gInput->mouseDelta[0], 7.0f);
  EXPECT_FLOAT_EQ(gInput->mouseDelta[1], 1.0f);
  // Losing the focus hands the mouse back and forgets held keys.
  h.keyDown(87);
  PlatformEvent focus;
  focus.kind = PlatformEventKind::FocusLost;
  h.send(focus);
  EXPECT_FALSE(scriptedMouseCaptured());
  EXPECT_EQ(gInput->keys[1], 0);
  focus.kind = PlatformEventKind::FocusGained;
  h.send(focus);
  EXPECT_TRUE(scriptedMouseCaptured());
  Platform::mouseCaptured = 0;
  h.pass();
  EXPECT_FALSE(scriptedMouseCaptured());
}

}  // namespace
