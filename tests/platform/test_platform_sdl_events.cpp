// The SDL platform's event stream: virtual keys, wheel steps, positions kept
// on the client area, a run of motion coalesced into one move, and events
// the game has no use for skipped.
#include <gtest/gtest.h>

#include "platform/sdl/sdl_events.h"

namespace {

// Each test starts SDL's event subsystem and shuts it down again, so nothing queued by one test
// reaches the next. The helpers zero the whole event and fill in only the fields a test depends
// on.
class SdlEvents : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
    // SDL can queue events of its own while starting. The polling tests expect an exact sequence,
    // so the queue is emptied first.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  void TearDown() override { SDL_Quit(); }

  // SDL copies the event into its queue, so passing a local is fine. A failed ASSERT leaves only
  // this helper: the test is marked failed but carries on.
  static void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1); }
  static SDL_Event motion(i32 x, i32 y, i32 dx, i32 dy, u32 state = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    e.motion.state = state;
    return e;
  }
  static SDL_Event key(u32 type, SDL_Keycode k) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = k;
    return e;
  }
};

// Letters map to their upper-case codes: SDLK_w is 119 and must come out as 87. Both Shift keys
// share 16.
TEST_F(SdlEvents, VirtualKeys) {
  const struct {
    SDL_Keycode key;
    i32 vk;
  } cases[] = {{SDLK_w, 87}, {SDLK_a, 65},      {SDLK_s, 83},      {SDLK_d, 68},
               {SDLK_LSHIFT, 16}, {SDLK_RSHIFT, 16}, {SDLK_ESCAPE, 27},
               // Keys the game doesn't use must not look like the mouse buttons (0, 1).
               {SDLK_UNKNOWN, 255}, {SDLK_F1, 255}, {SDLK_LCTRL, 255}};
  for (const auto& c : cases) EXPECT_EQ(sdlVirtualKey(c.key), c.vk) << SDL_GetKeyName(c.key);
  PlatformEvent out;
  ASSERT_TRUE(sdlTranslateEvent(key(SDL_KEYUP, SDLK_d), 900, 600, &out));
  EXPECT_EQ(out.kind, PlatformEventKind::KeyUp);
  EXPECT_EQ(out.a, 68);
}

TEST_F(SdlEvents, WheelStepsAre120AndFollowTheDirection) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.y = 2;
  PlatformEvent out;
  ASSERT_TRUE(sdlTranslateEvent(e, 900, 600, &out));
  EXPECT_EQ(out.kind, PlatformEventKind::Wheel);
  // Two wheel steps of 120 each; the flipped direction below negates the same 240.
  EXPECT_EQ(out.a, 240);
  e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  ASSERT_TRUE(sdlTranslateEvent(e, 900, 600, &out));
  EXPECT_EQ(out.a, -240);
  e.wheel.y = 0;  // a sideways scroll
  // With no vertical part there is nothing to report, so the translation returns false and the
  // test does not look at out.
  EXPECT_FALSE(sdlTranslateEvent(e, 900, 600, &out));
}

TEST_F(SdlEvents, PositionsStayOnTheClientArea) {
  PlatformEvent out;
  // A 900 x 600 area has the valid positions 0 to 899 and 0 to 599, so -40 becomes 0 and 700
  // becomes 599. The third value, c, tells whether the left button is held during the motion.
  ASSERT_TRUE(sdlTranslateEvent(motion(-40, 700, 1, 1, SDL_BUTTON_LMASK), 900, 600, &out));
  EXPECT_EQ(out.a, 0);
  EXPECT_EQ(out.b, 599);
  EXPECT_EQ(out.c, 1);
  ASSERT_TRUE(sdlTranslateEvent(motion(40000, -3, 1, 1), 900, 600, &out));
  EXPECT_EQ(out.a, 899);
  EXPECT_EQ(out.b, 0);
  EXPECT_EQ(out.c, 0);
}

// Steps add up while position and button state come from the last motion of the run: dx is 3 + 5 -
// 1 = 7, dy is 4 + 2 + 18 = 24, and the place is (20, 30).
TEST_F(SdlEvents, QueuedMotionBecomesOneMoveAndTheRestKeepsItsOrder) {
  SDL_Event middle{};
  middle.type = SDL_MOUSEBUTTONDOWN;
  middle.button.button = SDL_BUTTON_MIDDLE;  // ignored by the game
  push(middle);
  push(motion(10, 10, 3, 4));
  push(motion(15, 12, 5, 2));
  push(motion(20, 30, -1, 18, SDL_BUTTON_LMASK));
  push(key(SDL_KEYDOWN, SDLK_w));
  push(motion(21, 31, 1, 1));

  PlatformEvent out;
  ASSERT_TRUE(sdlPollEvent(900, 600, &out));
  EXPECT_EQ(out.kind, PlatformEventKind::MouseMove);
  EXPECT_EQ(out.a, 20);
  EXPECT_EQ(out.b, 30);
  EXPECT_EQ(out.c, 1);
  EXPECT_EQ(out.dx, 7);
  EXPECT_EQ(out.dy, 24);
  ASSERT_TRUE(sdlPollEvent(900, 600, &out));
  EXPECT_EQ(out.kind, PlatformEventKind::KeyDown);
  // The key press ends the run, so the motion queued after it stays a move of its own. Merging
  // across the key would change the order of input.
  ASSERT_TRUE(sdlPollEvent(900, 600, &out));
  EXPECT_EQ(out.kind, PlatformEventKind::MouseMove);
  EXPECT_EQ(out.dx, 1);
  EXPECT_FALSE(sdlPollEvent(900, 600, &out));
}

// Holding a key gives one key-down and one key-up, however long the desktop
// repeats it: a held Escape must not pause and resume over and over.
TEST_F(SdlEvents, HeldKeysDoNotRepeat) {
  for (SDL_Keycode k : {SDLK_ESCAPE, SDLK_w, SDLK_LSHIFT}) {
    SCOPED_TRACE(k);
    push(key(SDL_KEYDOWN, k));
    for (int i = 0; i < 3; ++i) {
      SDL_Event repeat = key(SDL_KEYDOWN, k);
      // SDL marks auto-repeated presses with this flag; without it, each push would count as a new
      // press.
      repeat.key.repeat = 1;
      push(repeat);
    }
    push(key(SDL_KEYUP, k));

    PlatformEvent out;
    ASSERT_TRUE(sdlPollEvent(900, 600, &out));
    EXPECT_EQ(out.kind, PlatformEventKind::KeyDown);
    EXPECT_EQ(out.a, sdlVirtualKey(k));
    ASSERT_TRUE(sdlPollEvent(900, 600, &out));
    EXPECT_EQ(out.kind, PlatformEventKind::KeyUp);
    // Checked for every key, so a leftover repeat cannot slip into the next round's first poll.
    EXPECT_FALSE(sdlPollEvent(900, 600, &out));
  }
}

TEST_F(SdlEvents, WindowEvents) {
  const struct {
    u8 event;
    PlatformEventKind kind;
    i32 a;
  } cases[] = {
      {SDL_WINDOWEVENT_CLOSE, PlatformEventKind::Close, 0},
      {SDL_WINDOWEVENT_MINIMIZED, PlatformEventKind::Activate, 0},
      {SDL_WINDOWEVENT_RESTORED, PlatformEventKind::Activate, 1},
      {SDL_WINDOWEVENT_FOCUS_LOST, PlatformEventKind::FocusLost, 0},
      {SDL_WINDOWEVENT_FOCUS_GAINED, PlatformEventKind::FocusGained, 0},
      {SDL_WINDOWEVENT_SIZE_CHANGED, PlatformEventKind::Size, 640},
  };
  for (const auto& c : cases) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = c.event;
    // Every case carries the 640 x 480 size, so the zeros expected for the other kinds show that
    // it reaches only the Size event.
    e.window.data1 = 640;
    e.window.data2 = 480;
    PlatformEvent out;
    // The cast makes the u8 print as a number instead of a character.
    ASSERT_TRUE(sdlTranslateEvent(e, 900, 600, &out)) << int(c.event);
    EXPECT_EQ(out.kind, c.kind);
    EXPECT_EQ(out.a, c.a);
  }
  SDL_Event quit{};
  quit.type = SDL_QUIT;  // SIGTERM and the last window closing
  PlatformEvent out;
  ASSERT_TRUE(sdlTranslateEvent(quit, 900, 600, &out));
  EXPECT_EQ(out.kind, PlatformEventKind::Close);
}

}  // namespace
