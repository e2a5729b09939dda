// The player's input on the whole program, as the window system gives it.
// Presses of every length, the way a touchpad tap or a fast click gives them
// (released before the next tick, a few milliseconds later, over one tick or
// several), each act exactly once: a row of the mission book, the story's
// skip square, the pause menu's two words and Escape in a mission; a press
// held on counts once too. And only motion made while the mouse is captured
// moves the sticks: not the way of a free pointer while paused or while the
// focus is elsewhere, nor motion still queued when the capture starts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/globals.h"
#include "engine/input.h"
#include "engine/platform_state.h"
#include "engine/sound/sound.h"
#include "menus/book_menu.h"
#include "menus/story.h"
#include "menus/story_menu.h"
#include "missions/game_menu.h"
#include "platform/scripted/scripted.h"
#include "player/chopper.h"
#include "tests/harness/harness.h"
#include "tests/harness/playthrough.h"
#include "ui/app.h"
#include "ui/screens.h"

namespace {

using playthrough::runUntil;
using playthrough::screenOf;

constexpr u32 kEscape = 27;

struct Shape {
  const char* name;
  u32 leadMs;  // from a tick to the press
  u32 holdMs;  // from the press to the release
};
// The clock stands at a tick when a press starts; a tick lasts 33 ms.
const Shape kShapes[] = {
    {"0 ms", 0, 0},   {"5 ms", 0, 5},     {"20 ms", 0, 20},
    {"40 ms", 0, 40}, {"100 ms", 0, 100}, {"pressed and released inside one tick", 10, 15},
};

// One press of the shape; `down` and `up` send its two events.
void press(Harness& h, const Shape& s, const std::function<void()>& down, const std::function<void()>& up) {
  if (s.leadMs) h.advanceMs(s.leadMs);
  down();
  if (s.holdMs) h.advanceMs(s.holdMs);
  up();
}

void click(Harness& h, const Shape& s, i32 x, i32 y) {
  h.mouseMove(x, y);
  press(h, s, [&] { h.leftDown(); }, [&] { h.leftUp(); });
}

void tapAt(Harness& h, const Shape& s, f32 x, f32 y) {
  i32 wx = 0, wy = 0;
  Harness::toWindow(x, y, &wx, &wy);
  click(h, s, wx, wy);
}

void escape(Harness& h, const Shape& s) {
  press(h, s, [&] { h.keyDown(kEscape); }, [&] { h.keyUp(kEscape); });
}

// Starts of a sound so far.
u16 starts(u16 id) { return gSound ? gSound->slots[id].sequence : 0; }

void releaseScreens() {
  for (;;) {
    MenuItem* s = screenOf<BookMenu>();
    if (!s) s = screenOf<StoryMenu>();
    if (!s) return;
    s->release();
  }
}

// The whole program in a small window, started on the mission book.
class MissionInput : public ::testing::Test {
 protected:
  Harness h{playthrough::noScreenFirst()};
  void SetUp() override { playthrough::openOnTheBook(h); }
  BookMenu* freshBook() {
    releaseScreens();
    switchScreen(ScreenId::Book, gApp, 0);
    h.ticks(2);
    return screenOf<BookMenu>();
  }
  GameMenu* startMission() {
    releaseScreens();
    GameGlobals::missionIndex = 0;
    GameGlobals::difficulty = 0;
    switchScreen(ScreenId::Game, gApp, 0);
    h.ticks(5);
    return screenOf<GameMenu>();
  }
  // The pause by an Escape held over a tick.
  void pauseHeld() {
    h.keyDown(kEscape);
    h.ticks(1);
    h.keyUp(kEscape);
    h.frames(1);
  }
  // Back to the book by ABORT MISSION, pressed over a frame, whatever a
  // failed case left.
  void abortToBook() {
    if (!gApp->paused) pauseHeld();
    i32 x = 0, y = 0;
    Harness::toWindow(0.5f, 0.25f, &x, &y);
    h.mouseMove(x, y);
    h.leftDown();
    h.frames(1);
    h.leftUp();
    ASSERT_TRUE(runUntil<BookMenu>(h, 150));
  }
};

// Nothing finished on EASY: the book opens on the prologue heading, "The
// Escape" (open) in the second row and chapter 1 (locked) from the fifth.
TEST_F(MissionInput, ABookRowActsOncePerPress) {
  const i32 rowHeight = static_cast<i32>(0.15f * h.height());
  const i32 x = h.width() / 2, openY = rowHeight * 3 / 2, lockedY = rowHeight * 9 / 2;
  for (const Shape& s : kShapes) {
    SCOPED_TRACE(s.name);
    BookMenu* book = freshBook();
    ASSERT_NE(book, nullptr);
    ASSERT_EQ(book->rowCodes[1], 0);
    ASSERT_EQ(book->rowCodes[4], BookRowCode::Locked);

    // A locked row refuses once, with its sound pair.
    const u16 refusals = starts(SoundId::Refusal);
    click(h, s, x, lockedY);
    h.ticks(10);
    EXPECT_EQ(static_cast<u16>(starts(SoundId::Refusal) - refusals), 1) << "refusals heard";
    EXPECT_EQ(book->leaving, 0);

    // A drag as quick scrolls and chooses nothing.
    h.mouseMove(x, lockedY);
    press(h, s, [&] { h.leftDown(), h.mouseMove(x, lockedY - 2 * rowHeight); }, [&] { h.leftUp(); });
    h.ticks(30);
    EXPECT_EQ(book->leaving, 0) << "the drag chose a row";
    EXPECT_GE(book->topRow, 4) << "the drag scrolled";

    book = freshBook();
    ASSERT_NE(book, nullptr);
    click(h, s, x, openY);
    h.ticks(2);
    EXPECT_EQ(book->leaving, 1) << "the open row was chosen";
    EXPECT_EQ(book->nextScreen, ScreenId::Story);
    EXPECT_EQ(book->missionIndex, 0);
    EXPECT_EQ(book->topRow, 2) << "a tap never scrolls";
    if (book->leaving) {
      EXPECT_TRUE(runUntil<StoryMenu>(h, 60)) << "the story opened";
    }
  }
}

// The prologue's story: each press on the skip square in a skippable wait
// ends that wait and no other.
TEST_F(MissionInput, TheStorySkipSquareActsOncePerPress) {
  releaseScreens();
  switchScreen(ScreenId::Story, gApp, 0);
  StoryMenu* menu = screenOf<StoryMenu>();
  ASSERT_NE(menu, nullptr);
  const f32 cx = GameGlobals::orthoHalfWidth - 0.05f, cy = GameGlobals::orthoHalfHeight - 0.05f;
  auto skippable = [&] { return menu->story && menu->story->waitSkippable && !menu->story->skipRequested; };
  for (const Shape& s : kShapes) {
    SCOPED_TRACE(s.name);
    for (int i = 0; i < 3000 && screenOf<StoryMenu>() && !skippable(); ++i) h.ticks(1);
    ASSERT_TRUE(screenOf<StoryMenu>() && skippable()) << "the story has a skippable wait left";
    h.ticks(2);  // well inside the wait
    const StoryCommand* waitingAt = menu->story->script;
    const u16 presses = starts(SoundId::Pickup);
    tapAt(h, s, cx, cy);
    h.ticks(3);
    EXPECT_EQ(static_cast<u16>(starts(SoundId::Pickup) - presses), 1) << "skip presses heard";
    ASSERT_NE(screenOf<StoryMenu>(), nullptr);
    EXPECT_NE(menu->story->script, waitingAt) << "the wait was left";
  }
}

// RESUME once, without the press firing the weapon after it; ABORT MISSION
// once. The words' band lies between -0.5 and 0.5, RESUME below the middle.
TEST_F(MissionInput, ThePauseMenuWordsActOncePerPress) {
  for (const Shape& s : kShapes) {
    SCOPED_TRACE(s.name);
    GameMenu* g = startMission();
    ASSERT_NE(g, nullptr);
    Chopper* c = playerChopper();
    ASSERT_NE(c, nullptr);
    const u16 ammo = c->ammo[c->weapon];
    ASSERT_GT(ammo, 0);

    pauseHeld();
    ASSERT_EQ(gApp->paused, 1);
    tapAt(h, s, 0.5f, -0.25f);
    h.frames(2);
    EXPECT_EQ(gApp->paused, 0) << "RESUME";
    EXPECT_EQ(g->failed, 0);
    h.ticks(5);
    EXPECT_EQ(gApp->paused, 0);
    EXPECT_EQ(c->ammo[c->weapon], ammo) << "the press that resumed fired a shot";

    pauseHeld();
    ASSERT_EQ(gApp->paused, 1);
    tapAt(h, s, 0.5f, 0.25f);
    h.frames(2);
    EXPECT_EQ(gApp->paused, 0);
    EXPECT_EQ(g->failed, 1) << "ABORT MISSION";
    if (!g->failed) abortToBook();
    ASSERT_TRUE(runUntil<BookMenu>(h, 150));
  }
}

// Escape pauses once and, while paused, resumes once: never both in one
// press, and a press held on does not come back.
TEST_F(MissionInput, EscapeActsOncePerPress) {
  for (const Shape& s : kShapes) {
    SCOPED_TRACE(s.name);
    GameMenu* g = startMission();
    ASSERT_NE(g, nullptr);
    escape(h, s);
    h.ticks(2);
    EXPECT_EQ(gApp->paused, 1) << "Escape paused";
    h.frames(5);
    EXPECT_EQ(gApp->paused, 1);

    escape(h, s);
    h.frames(2);
    EXPECT_EQ(gApp->paused, 0) << "Escape resumed";
    EXPECT_EQ(g->failed, 0);
    h.ticks(10);
    EXPECT_EQ(gApp->paused, 0);
    EXPECT_EQ(gInput->keys[InputState::kEscape], 0);
    abortToBook();
  }
}

// The largest turn or climb stick value over n ticks.
f32 stickSwing(Harness& h, u32 n) {
  f32 m = 0;
  for (u32 i = 0; i < n; ++i) {
    h.ticks(1);
    m = std::max({m, std::fabs(gInput->sticks[0]), std::fabs(gInput->sticks[3])});
  }
  return m;
}

PlatformEvent event(PlatformEventKind kind, i32 a = 0) {
  PlatformEvent e;
  e.kind = kind;
  e.a = a;
  return e;
}

TEST_F(MissionInput, OnlyMotionMadeWhileCapturedMovesTheSticks) {
  GameMenu* g = startMission();
  ASSERT_NE(g, nullptr);
  ASSERT_EQ(Platform::mouseCaptured, 1);
  ASSERT_EQ(stickSwing(h, 3), 0.0f);
  const auto escapeNow = [&] {
    h.keyDown(kEscape);
    h.keyUp(kEscape);
  };
  struct Case {
    const char* name;
    std::function<void()> run;  // ends with the mission running and captured again
  } cases[] = {
      {"moved about while paused, then resumed at once",
       [&] {
         pauseHeld();
         for (i32 x : {800, 100, 500}) h.mouseMove(x, x / 2 + 100);
         escapeNow();
       }},
      {"moved across the window while the focus was elsewhere",
       [&] {
         h.send(event(PlatformEventKind::FocusLost));
         for (i32 x : {880, 20, 600}) {
           h.mouseMove(x, 550 - x / 2);
           EXPECT_EQ(stickSwing(h, 2), 0.0f) << "turned while unfocused";
         }
         h.send(event(PlatformEventKind::FocusGained));
       }},
      {"a warp to the centre still queued when the capture starts",
       [&] {
         pauseHeld();
         h.mouseMove(850, 40);
         // Escape resumes in the first pass; the second applies the capture
         // with the warp's move still waiting behind it.
         scriptedPushEvent(event(PlatformEventKind::KeyDown, kEscape));
         PlatformEvent warp = event(PlatformEventKind::MouseMove, 450);
         warp.b = 300;
         warp.dx = 450 - 850;
         warp.dy = 300 - 40;
         scriptedPushEvent(warp);
         scriptedPushEvent(event(PlatformEventKind::KeyUp, kEscape));
         while (scriptedPendingEvents() > 0) h.pass();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.run();
    ASSERT_EQ(gApp->paused, 0);
    ASSERT_TRUE(scriptedMouseCaptured());
    EXPECT_EQ(stickSwing(h, 10), 0.0f);
  }
  // Motion made while captured still turns and climbs.
  h.mouseMoveBy(40, 30);
  h.ticks(1);
  EXPECT_GT(gInput->sticks[0], 0.1f);
  EXPECT_GT(gInput->sticks[3], 0.3f);
  abortToBook();
}

}  // namespace
