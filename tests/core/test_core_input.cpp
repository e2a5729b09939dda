#include <gtest/gtest.h>

#include <string>

#include "engine/globals.h"
#include "engine/input.h"
#include "engine/platform_state.h"

namespace {

// A 320 x 480 portrait screen (stick homes (42, 120) and (278, 120)),
// driven like the window procedure drives it (it writes the left-button
// byte itself).
class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameGlobals::resetToStart();
    Platform::resetToStart();
    GameGlobals::screenWidth = 320;
    GameGlobals::screenHeight = 480;
    GameGlobals::orthoHalfWidth = 1.0f;
    GameGlobals::orthoHalfHeight = 1.5f;
    GameGlobals::stickInset = 42;
    GameGlobals::stickHeight = 120;
    Platform::mouseCaptured = 0;
    delete in;  // the table tests start afresh per case
    in = new InputState;
    tapsSeen[0] = tapsSeen[1] = 0;
    gInput = in;
  }
  void TearDown() override {
    gInput = nullptr;
    delete in;
    in = nullptr;
    Platform::mouseCaptured = 0;
  }
  // Left button at window position (x, windowY), y down.
  void press(i16 x, i16 windowY = 100) {
    onPointerDown(x, windowY);
    in->keys[InputState::kLeftButton] = 1;
  }
  void release(i16 x, i16 windowY = 100) {
    onPointerUp(x, windowY);
    in->keys[InputState::kLeftButton] = 0;
  }
  void ticks(int n) {
    for (int i = 0; i < n; ++i) {
      in->tick();
      tapsSeen[0] += in->taps[0];
      tapsSeen[1] += in->taps[1];
    }
  }
  InputState* in = nullptr;
  int tapsSeen[2] = {0, 0};
};

}  // namespace

TEST_F(InputTest, StartState) {
  EXPECT_EQ(in->ticks, 20u);
  EXPECT_EQ(in->tapLatch[0], 1);
  EXPECT_EQ(in->tapLatch[1], 1);
  const i16 home[4] = {42, 120, 278, 120};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(in->stickCentre[i], home[i]);
  EXPECT_EQ(in->stickReturn, 0.0f);
}

// Taps counted over the ticks around one left click, in menus and during a
// mission (where pointer taps are ignored and only the button's fire tap
// on the right half counts).
TEST_F(InputTest, ClickTable) {
  struct Case {
    bool mission;
    i16 x;
    int heldTicks;  // ticks between press and release (0: both before one tick)
    int left, right;
  };
  const Case cases[] = {
      {false, 100, 3, 1, 1},   // tap rule on the left half + the button's fire tap
      {false, 200, 3, 0, 2},   // both on the right half, in different ticks
      {true, 100, 3, 0, 1},
      {false, 100, 0, 1, 1},   // quick click: tap rule, and the latched press
      {false, 200, 0, 0, 1},   // same tick: the fire tap sets, it does not add
      {true, 100, 0, 0, 1},    // a quick click fires during a mission too
      {false, 100, 20, 0, 1},  // held too long for the tap rule
      {false, 160, 0, 1, 1},   // x = width / 2 belongs to the left half
      {false, 161, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SetUp();
    Platform::mouseCaptured = c.mission;
    ticks(1);
    tapsSeen[0] = tapsSeen[1] = 0;
    press(c.x);
    ticks(c.heldTicks);
    release(c.x);
    ticks(3);
    EXPECT_EQ(tapsSeen[0], c.left) << c.mission << " x " << c.x << " held " << c.heldTicks;
    EXPECT_EQ(tapsSeen[1], c.right) << c.mission << " x " << c.x << " held " << c.heldTicks;
    TearDown();
  }
}

// pointerDown as each tick leaves it for its readers (the mission book, the
// HUD): a press is down for at least one tick however soon it is released,
// and up from the tick after its release. D press, U release, t a tick.
TEST_F(InputTest, EveryPressIsDownForOneTickAtLeast) {
  struct Case {
    const char* events;
    const char* down;  // pointerDown after each tick
  };
  const Case cases[] = {
      {"DUttt", "100"},   // released before any tick saw it
      {"DtUtt", "100"},   // seen, then released: up at the next tick
      {"DtttUt", "1110"},
      {"DUtDtUt", "110"},  // a second click, held over a tick
      {"DUDtUtt", "100"},  // pressed again before the tick: one press
      {"tUtt", "000"},     // a release without a press changes nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.events);
    SetUp();
    std::string seen;
    for (const char* e = c.events; *e; ++e) {
      if (*e == 'D') press(100);
      if (*e == 'U') release(100);
      if (*e == 't') {
        ticks(1);
        seen += in->pointerDown ? '1' : '0';
      }
    }
    EXPECT_EQ(seen, c.down);
    TearDown();
  }
}

// Escape pressed and released before a tick stays set for its reader, and
// the next press sets it again after the reader cleared it.
TEST_F(InputTest, EscapeWaitsForItsReader) {
  onKey(1, 27);
  onKey(0, 27);
  ticks(1);
  EXPECT_EQ(in->keys[InputState::kEscape], 1);
  in->keys[InputState::kEscape] = 0;  // the reader acted on it
  ticks(1);
  EXPECT_EQ(in->keys[InputState::kEscape], 0);
  onKey(1, 27);
  EXPECT_EQ(in->keys[InputState::kEscape], 1);
}

TEST_F(InputTest, RightButtonTapsTheLeftHalf) {
  Platform::mouseCaptured = 1;
  onKey(1, 1);
  onKey(0, 1);  // released before the tick: still one tap
  ticks(1);
  EXPECT_EQ(in->taps[0], 1);
  EXPECT_EQ(in->taps[1], 0);
  ticks(1);
  EXPECT_EQ(in->taps[0], 0);
  onKey(1, 1);  // held over several ticks: one tap only
  ticks(3);
  EXPECT_EQ(tapsSeen[0], 2);
}

TEST_F(InputTest, SecondClickAndQuickRepress) {
  ticks(1);
  press(50);
  ticks(2);
  release(50);  // counts: press 2 ticks ago
  ticks(1);
  press(50);    // release 1 tick ago, but that release counted: no
  ticks(1);
  release(50);  // counts again
  ticks(1);
  EXPECT_EQ(tapsSeen[0], 2);
  EXPECT_EQ(in->tapLatch[0], 1);

  // After a long hold the release does not count, so a re-press within
  // 8 ticks counts at the press itself.
  tapsSeen[0] = 0;
  press(50);
  ticks(12);
  release(50);
  ticks(2);
  onPointerDown(50, 100);
  EXPECT_EQ(in->pendingTaps[0], 1);
  ticks(1);
  onPointerUp(50, 100);
  EXPECT_EQ(in->pendingTaps[0], 0);  // the latch blocks the release
  ticks(1);
  EXPECT_EQ(tapsSeen[0], 1);
}

TEST_F(InputTest, HeldHalfStopsTheGlide) {
  ticks(1);
  press(100);
  ticks(8);
  EXPECT_EQ(in->leftHeld, 0);
  ticks(1);  // the press is 9 ticks old
  EXPECT_EQ(in->leftHeld, 1);
  EXPECT_EQ(in->stickReturn, 0.0f);
  Platform::pointerX = 80;
  Platform::pointerY = 400;  // y up: 80
  onPointerDrag();
  EXPECT_EQ(in->stickCentre[0], 80);
  EXPECT_EQ(in->stickCentre[1], 80);
  EXPECT_EQ(in->pointer[1], 80);
  ticks(11);
  release(100);
  ticks(8);
  EXPECT_EQ(in->leftHeld, 1);
  EXPECT_EQ(in->stickCentre[0], 80);  // no glide while held
  ticks(1);  // 9 ticks after the release the half is free
  EXPECT_EQ(in->leftHeld, 0);
  EXPECT_FLOAT_EQ(in->stickReturn, 0.011f);
  EXPECT_EQ(in->stickFrom[0], 80);
  ticks(60);
  EXPECT_EQ(in->stickReturn, 1.0f);
  const i16 home[4] = {42, 120, 278, 120};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(in->stickCentre[i], home[i]) << i;
  EXPECT_EQ(tapsSeen[0], 0);  // no tap from the tap rule
}

TEST_F(InputTest, GlideSteps) {
  in->stickCentre[0] = 142;  // 100 pixels right of home
  ticks(1);
  EXPECT_EQ(in->stickCentre[0], 140);  // 142 - 100 * 0.011, truncated
  ticks(1);
  EXPECT_EQ(in->stickCentre[0], 140);  // 0.0121: 140.79
  int previous = in->stickCentre[0];
  for (int i = 0; i < 50; ++i) {
    ticks(1);
    EXPECT_LE(in->stickCentre[0], previous);
    previous = in->stickCentre[0];
  }
  EXPECT_EQ(in->stickCentre[0], 42);
}

TEST_F(InputTest, TapRingHoldsThree) {
  const i16 xs[4] = {0, 320, 160, 10};
  const i16 ys[4] = {480, 0, 240, 10};
  for (int i = 0; i < 4; ++i) {
    onPointerDown(xs[i], ys[i]);
    onPointerUp(xs[i], ys[i]);
  }
  const f32 expected[3][2] = {{-1.0f, -1.5f}, {1.0f, 1.5f}, {0.0f, 0.0f}};
  for (const auto& e : expected) {
    f32 x = 9, y = 9;
    ASSERT_TRUE(popTap(&x, &y));
    EXPECT_EQ(x, e[0]);
    EXPECT_EQ(y, e[1]);
  }
  f32 x, y;
  EXPECT_FALSE(popTap(&x, &y));
  EXPECT_EQ(in->pressPosition[0], 10);
  EXPECT_EQ(in->pressPosition[1], 470);
  EXPECT_EQ(in->releasePosition[1], 470);
}

TEST_F(InputTest, KeyMap) {
  struct Case { u32 code; int index; };
  const Case cases[] = {{16, 0}, {87, 1}, {83, 2}, {68, 3}, {65, 4}, {1, 5}, {0, 6}, {27, 7}};
  for (const Case& c : cases) {
    onKey(1, c.code);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(in->keys[i], i == c.index ? 1 : 0) << c.code;
    onKey(0, c.code);
    // Escape's byte waits for its reader; every other release clears its byte.
    EXPECT_EQ(in->keys[c.index], c.code == 27 ? 1 : 0) << c.code;
  }
  in->keys[InputState::kEscape] = 0;  // as its reader does
  const u32 ignored[] = {2, 32, 66, 86, 88, 255, 0x10000 + 87};
  for (u32 code : ignored) onKey(1, code);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(in->keys[i], 0);
}

TEST_F(InputTest, KeySticksSettle) {
  struct Case { u32 key; bool shift; int stick; f32 settle; };
  const Case cases[] = {
      {87, false, 1, 0.05f / 0.06f},
      {87, true, 1, 0.075f / 0.06f},
      {83, false, 1, -0.05f / 0.06f},
      {68, false, 2, 0.05f / 0.06f},
      {65, true, 2, -0.075f / 0.06f},
  };
  for (const Case& c : cases) {
    SetUp();
    onKey(1, c.key);
    if (c.shift) onKey(1, 16);
    ticks(1);
    EXPECT_FLOAT_EQ(in->sticks[c.stick], c.shift ? (c.settle > 0 ? 0.075f : -0.075f)
                                                 : (c.settle > 0 ? 0.05f : -0.05f));
    ticks(400);
    EXPECT_NEAR(in->sticks[c.stick], c.settle, 1e-4) << c.key;
    onKey(0, c.key);
    ticks(200);
    EXPECT_NEAR(in->sticks[c.stick], 0.0f, 1e-4) << c.key;
    TearDown();
  }
}

TEST_F(InputTest, MouseMotionSticks) {
  in->mouseDelta[1] = -75.0f;  // 75 pixels down
  in->mouseDelta[0] = 200.0f;
  ticks(1);
  EXPECT_FLOAT_EQ(in->sticks[3], 0.95f);
  EXPECT_FLOAT_EQ(in->sticks[0], 0.8f);
  EXPECT_EQ(in->mouseDelta[0], 0.0f);
  EXPECT_EQ(in->mouseDelta[1], 0.0f);
  for (int i = 0; i < 5; ++i) {
    in->mouseDelta[1] = -1000.0f;
    ticks(1);
    EXPECT_EQ(in->sticks[3], 1.0f);
  }
  in->mouseDelta[1] = 5000.0f;
  ticks(1);
  EXPECT_EQ(in->sticks[3], -1.0f);
  ticks(1);
  EXPECT_FLOAT_EQ(in->sticks[3], -0.95f);
}

TEST_F(InputTest, RelayoutKeepsEscape) {
  onKey(1, 27);
  onKey(1, 87);
  onKey(1, 0);
  onPointerDown(10, 10);
  in->wheel = 240;
  in->mouseDelta[0] = 3;
  in->stickCentre[0] = 5;
  in->tapLatch[0] = 0;
  in->ticks = 100;
  in->relayout();
  EXPECT_EQ(in->keys[7], 1);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(in->keys[i], 0) << i;
  EXPECT_EQ(in->wheel, 0);
  EXPECT_EQ(in->mouseDelta[0], 0.0f);
  EXPECT_EQ(in->stickCentre[0], 42);
  EXPECT_EQ(in->stickReturn, 1.0f);
  EXPECT_EQ(in->tapLatch[0], 1);
  EXPECT_EQ(in->lastRelease[1], 100u);
  EXPECT_EQ(in->lastPress[1], 100u - 2000u);
  ticks(1);
  EXPECT_EQ(in->taps[1], 0);  // the latched press went with the relayout
}

TEST_F(InputTest, NoTiltOnTheDesktop) {
  Vec3 d = {1, 1, 1};
  tiltDelta(&d);
  EXPECT_EQ(d.x, 0.0f);
  EXPECT_EQ(d.y, 0.0f);
  EXPECT_EQ(d.z, 0.0f);
  in->tilt[0] = Vec3{1.0f, 2.0f, 0.0f};  // a sensor would write here
  tiltDelta(&d);
  EXPECT_FLOAT_EQ(d.x, 2.0f * 0.2f - 2.0f * 0.05f);
  EXPECT_FLOAT_EQ(d.y, 0.2f - 0.05f);
}

TEST(InputAbsent, CallsWithoutInputDoNothing) {
  gInput = nullptr;
  onPointerDown(1, 1);
  onPointerUp(1, 1);
  onPointerDrag();
  onKey(1, 87);
  f32 x, y;
  EXPECT_FALSE(popTap(&x, &y));
}
