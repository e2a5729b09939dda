// The game screen on the whole program: start-up, the decided-once outcome
// with its progress bit and settings file, the pause menu by input, the
// message timing, the tear-down back to the book and its invariants, a
// mission that builds nothing, and The Escape played from the book by the
// oracle driver.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "city/area.h"
#include "city/xing.h"
#include "engine/actor.h"
#include "engine/globals.h"
#include "engine/gfx/renderer.h"
#include "engine/input.h"
#include "engine/marker.h"
#include "engine/platform_state.h"
#include "engine/pool.h"
#include "forces/vehicle.h"
#include "menus/book_menu.h"
#include "menus/menu_background.h"
#include "engine/delayed.h"
#include "menus/story_menu.h"
#include "missions/game_menu.h"
#include "player/chopper.h"
#include "platform/platform.h"
#include "tests/harness/harness.h"
#include "tests/harness/oracle.h"
#include "tests/harness/playthrough.h"
#include "ui/app.h"
#include "ui/fader.h"
#include "ui/screens.h"

namespace {

constexpr u32 kEscape = 27, kW = 87;

using playthrough::runUntil;
using playthrough::screenOf;

// Releases the screen that is up (the logo at start), one known screen
// class at a time: a screen releases its own parts with it.
void releaseScreen() {
  for (;;) {
    MenuItem* screen = nullptr;
    for (Node* c = GameGlobals::screenRoot->firstChild; c && !screen; c = c->nextSibling)
      if (dynamic_cast<BookMenu*>(c) || dynamic_cast<StoryMenu*>(c))
        screen = static_cast<MenuItem*>(c);
    if (!screen) return;
    screen->release();
  }
}

// Builds the game screen for a mission, as the story's hand-over does.
GameMenu* startGame(u32 mission, u8 difficulty) {
  releaseScreen();
  GameGlobals::missionIndex = mission;
  GameGlobals::difficulty = difficulty;
  switchScreen(ScreenId::Game, gApp, 0);
  return screenOf<GameMenu>();
}

bool readSettings(u8* out) {
  size_t length = 0;
  return platformReadSettings(out, Config::kBytes, &length) == SettingsRead::Read && length == Config::kBytes;
}

// Blocks in use over every pool class; -1 when the pool is plain malloc.
long poolBlocksInUse() {
#if QD_POOL_MALLOC
  return -1;
#else
  long n = 0;
  for (u32 i = 0; i < kPoolClassCount; ++i)
    for (PoolBlock* b = gPoolTable->classes[i].usedHead; b; b = b->next) ++n;
  return n;
#endif
}

// After a mission ended: nothing of the mission world survives.
void expectWorldTornDown() {
  EXPECT_EQ(GameGlobals::governor, nullptr);
  EXPECT_EQ(GameGlobals::player, nullptr);
  EXPECT_EQ(GameGlobals::mission, nullptr);
  EXPECT_EQ(GameGlobals::cityRoot, nullptr);
  EXPECT_EQ(GameGlobals::markers, nullptr);
  EXPECT_EQ(Platform::mouseCaptured, 0);
  EXPECT_EQ(gRenderer->clearColour, 1);
  ASSERT_NE(GameGlobals::worldRoot, nullptr);
  int layers = 0;
  for (Node* c = GameGlobals::worldRoot->firstChild; c; c = c->nextSibling) {
    ++layers;
    EXPECT_EQ(c->firstChild, nullptr) << "a layer of the new world root holds a node";
  }
  EXPECT_EQ(layers, 3);
  // Only screen items (the streaks among them) and their fades still act.
  for (Actor* a = GameGlobals::actors; a; a = a->next) {
    const bool screenItem = dynamic_cast<MenuItem*>(a) != nullptr;
    const bool screenPart = dynamic_cast<MenuBackground*>(a) != nullptr;
    const bool fade = dynamic_cast<Fader*>(a) != nullptr;
    // A voice still waiting for its moment touches no node.
    const bool voice = dynamic_cast<DelayedSound*>(a) != nullptr;
    EXPECT_TRUE(screenItem || screenPart || fade || voice) << "an actor of the mission outlived it: " << typeid(*a).name();
  }
}

// Runs the 3-second fade and the hand-over to the book.
void finishToBook(Harness& h) {
  ASSERT_TRUE(runUntil<BookMenu>(h, 120));
  EXPECT_EQ(screenOf<GameMenu>(), nullptr);
}

HarnessOptions bookFirst() {
  HarnessOptions o;
  o.firstPass = false;
  return o;
}

// The program starts on the mission book instead of the logo, whose parts
// hold their screen to the end of its show.
class GameScreen : public ::testing::Test {
protected:
  Harness h{bookFirst()};
  void SetUp() override { playthrough::openOnTheBook(h); }
};

TEST_F(GameScreen, StartsTheCityTheMissionAndTheCaptureInOrder) {
  GameMenu* g = startGame(0, 0);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(GameGlobals::governor, static_cast<Governor*>(g));
  EXPECT_EQ(g->app, gApp);
  EXPECT_EQ(g->owner, gApp);
  EXPECT_EQ(gRenderer->clearColour, 0);
  EXPECT_EQ(gRenderer->focalLength, 2.0f);
  EXPECT_EQ(gApp->musicTrack, 12);
  EXPECT_EQ(Platform::mouseCaptured, 1);
  EXPECT_EQ(gInput->lastRelease[0], gInput->ticks - 128);

  const i32 at[4][2] = {{-400, -400}, {400, -400}, {-400, 400}, {400, 400}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    ASSERT_NE(g->corners[i], nullptr);
    EXPECT_EQ(g->corners[i]->x, at[i][0]);
    EXPECT_EQ(g->corners[i]->z, at[i][1]);
  }
  // Eight edge roads: c0 and c3 each have two.
  EXPECT_NE(g->corners[0]->roads[2], nullptr);
  EXPECT_NE(g->corners[0]->roads[3], nullptr);
  EXPECT_NE(g->corners[3]->roads[0], nullptr);
  EXPECT_NE(g->corners[3]->roads[1], nullptr);

  Area* root = dynamic_cast<Area*>(GameGlobals::cityRoot);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->parent, GameGlobals::worldRoot);
  ASSERT_NE(GameGlobals::player, nullptr);
  ASSERT_NE(GameGlobals::mission, nullptr);
  ASSERT_NE(g->message, nullptr);
  EXPECT_STREQ(g->message, "Pull back the stick to take off...");
  EXPECT_FALSE(g->completed || g->failed);
}

// Completing sets the mission's bit once and saves it; in cheat mode the bit
// is set in memory only; the first decision stands.
TEST_F(GameScreen, CompletionSetsTheProgressBitOnceAndSavesOutsideCheatMode) {
  struct Case {
    u8 difficulty;
    u32 mission;
    bool cheat;
    u32 byte;
    u8 mask;
  } cases[] = {{1, 5, false, 7, 0x04}, {0, 0, false, 0, 0x08}, {2, 37, false, 17, 0x10}, {1, 5, true, 7, 0x04}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "difficulty " << int(c.difficulty) << " mission " << c.mission
                                      << (c.cheat ? " cheat" : ""));
    // A known file: every bit clear.
    Config blank = {};
    ASSERT_TRUE(platformWriteSettings(blank.bits, Config::kBytes));
    GameGlobals::config = blank;
    if (c.cheat) {
      toggleCheatMode();
      std::memset(GameGlobals::config.bits, 0, Config::kBytes);
    }

    GameMenu* g = startGame(0, c.difficulty);
    ASSERT_NE(g, nullptr);
    GameGlobals::missionIndex = c.mission;  // the bit is taken at completion
    h.ticks(3);
    EXPECT_TRUE(g->complete(1));
    EXPECT_EQ(playerChopper()->frozen, 1);
    EXPECT_EQ(GameGlobals::config.bits[c.byte], c.mask);
    u8 stored[Config::kBytes] = {};
    ASSERT_TRUE(readSettings(stored));
    EXPECT_EQ(stored[c.byte], c.cheat ? 0 : c.mask);
    for (u32 i = 0; i < Config::kBytes; ++i) {
      if (i != c.byte) {
        EXPECT_EQ(stored[i], 0) << "byte " << i;
      }
    }

    // Decided: neither a second completion nor a failure changes anything,
    // and nothing is written again.
    ASSERT_TRUE(platformWriteSettings(blank.bits, Config::kBytes));
    EXPECT_FALSE(g->complete(1));
    EXPECT_FALSE(g->fail());
    EXPECT_EQ(g->failed, 0);
    ASSERT_TRUE(readSettings(stored));
    EXPECT_EQ(stored[c.byte], 0);
    // Pausing is refused once decided.
    g->pause();
    EXPECT_EQ(gApp->paused, 0);

    finishToBook(h);
    expectWorldTornDown();
    if (c.cheat) toggleCheatMode();
  }
}

TEST_F(GameScreen, AFailedSaveIsRetriedByTheNextCompletion) {
  GameGlobals::config = {};
  GameMenu* g = startGame(0, 1);
  ASSERT_NE(g, nullptr);
  GameGlobals::config.setBit(missionProgressBit(1, 5), true);  // set, but the save "failed"
  ASSERT_EQ(GameGlobals::config.dirty, 1);
  GameGlobals::missionIndex = 5;
  EXPECT_TRUE(g->complete(1));
  EXPECT_EQ(GameGlobals::config.dirty, 0);
  u8 stored[Config::kBytes] = {};
  ASSERT_TRUE(readSettings(stored));
  EXPECT_EQ(stored[7], 0x04);
  finishToBook(h);
}

TEST_F(GameScreen, FailureFreezesAndReturnsToTheBookWithoutSaving) {
  Config blank = {};
  ASSERT_TRUE(platformWriteSettings(blank.bits, Config::kBytes));
  GameGlobals::config = blank;
  GameMenu* g = startGame(0, 0);
  ASSERT_NE(g, nullptr);
  h.ticks(2);
  EXPECT_TRUE(g->fail());
  EXPECT_FALSE(g->complete(1));
  EXPECT_EQ(g->completed, 0);
  EXPECT_EQ(playerChopper()->frozen, 1);
  EXPECT_EQ(GameGlobals::config.bits[0], 0);
  // The fade runs 90 ticks; the screen ends with it, not before.
  h.ticks(85);
  EXPECT_NE(screenOf<GameMenu>(), nullptr);
  finishToBook(h);
  expectWorldTornDown();
  u8 stored[Config::kBytes] = {};
  ASSERT_TRUE(readSettings(stored));
  EXPECT_EQ(stored[0], 0);
}

// A mission index the factory has no class for builds nothing: without a
// helicopter nothing could ever end the screen, so it fails at once.
TEST_F(GameScreen, AMissionThatBuildsNothingFailsAtOnce) {
  GameMenu* g = startGame(99, 0);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(GameGlobals::player, nullptr);
  EXPECT_EQ(GameGlobals::mission, nullptr);
  EXPECT_EQ(g->failed, 1);
  finishToBook(h);
  expectWorldTornDown();
}

TEST_F(GameScreen, AMessageStaysUntilTheFirstFramePastItsExpiry) {
  GameMenu* g = startGame(0, 0);
  ASSERT_NE(g, nullptr);
  h.ticks(3);
  const u32 t0 = GameGlobals::tick;
  g->showMessage("first", 5.0f);
  EXPECT_EQ(g->messageExpiry, t0 + 150);
  g->showMessage("second", 5.0f);  // replaces at once
  EXPECT_STREQ(g->message, "second");
  while (GameGlobals::tick < t0 + 150) h.frames(1);
  EXPECT_STREQ(g->message, "second");
  // The first frame drawn at a tick past the expiry still shows it, then it goes.
  while (GameGlobals::tick <= t0 + 150) h.ticks(1);
  h.frames(1);
  EXPECT_EQ(g->message, nullptr);
}

// Escape pauses (hands the mouse back, stops the ticks); the pause menu
// swallows presses outside its band, resumes on Escape or the lower half,
// aborts on the upper half.
TEST_F(GameScreen, PauseResumeAndAbortByInput) {
  GameMenu* g = startGame(0, 0);
  ASSERT_NE(g, nullptr);
  h.ticks(5);

  auto pauseByKey = [&] {
    h.keyDown(kEscape);
    h.ticks(1);
    h.keyUp(kEscape);
    h.frames(1);
  };

  pauseByKey();
  ASSERT_EQ(gApp->paused, 1);
  EXPECT_EQ(Platform::mouseCaptured, 0);
  EXPECT_TRUE(g->isPaused());
  const u32 frozenTick = GameGlobals::tick;
  h.frames(3);
  EXPECT_EQ(GameGlobals::tick, frozenTick);

  struct Press {
    f32 x, y;
    bool staysPaused;
  } swallowed[] = {{0.5f, 0.7f, true}, {1.2f, 0.0f, true}, {0.5f, -0.6f, true}};
  for (const Press& p : swallowed) {
    SCOPED_TRACE(::testing::Message() << p.x << ", " << p.y);
    h.tap(p.x, p.y);
    h.frames(2);
    EXPECT_EQ(gApp->paused, 1);
    EXPECT_EQ(g->failed, 0);
  }

  // RESUME by a press below the middle.
  h.tap(0.5f, -0.3f);
  h.frames(2);
  EXPECT_EQ(gApp->paused, 0);
  EXPECT_EQ(Platform::mouseCaptured, 1);
  EXPECT_EQ(g->failed, 0);
  EXPECT_EQ(g->current.y, -0.1f);
  h.ticks(3);
  EXPECT_GT(GameGlobals::tick, frozenTick);

  // Escape while paused resumes, never aborts.
  pauseByKey();
  ASSERT_EQ(gApp->paused, 1);
  h.keyDown(kEscape);
  h.frames(2);
  h.keyUp(kEscape);
  EXPECT_EQ(gApp->paused, 0);
  EXPECT_EQ(g->failed, 0);
  EXPECT_EQ(Platform::mouseCaptured, 1);
  h.ticks(5);

  // ABORT MISSION by a press above the middle: failed, back to the book.
  pauseByKey();
  ASSERT_EQ(gApp->paused, 1);
  h.tap(0.5f, 0.3f);
  h.frames(2);
  EXPECT_EQ(gApp->paused, 0);
  EXPECT_EQ(g->failed, 1);
  EXPECT_EQ(g->current.y, 0.5f);
  finishToBook(h);
  expectWorldTornDown();
}

// The story is skipped by clicks in the top right corner, where the pause
// corner of the game screen also lies. Once the mission holds the mouse the
// cursor stands at the centre, so a click that comes without a move in
// between (the pointer still where the last free move left it) fires
// instead of pausing.
TEST_F(GameScreen, AClickAfterTheCaptureWithoutAMoveLandsAtTheCentre) {
  h.mouseMove(h.width() - 20, 20);
  GameMenu* g = startGame(0, 0);
  ASSERT_NE(g, nullptr);
  h.ticks(5);
  ASSERT_EQ(Platform::mouseCaptured, 1);
  const u32 before = GameGlobals::tick;
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    h.leftDown();
    h.leftUp();
    h.ticks(1);
    EXPECT_EQ(gInput->taps[1], 1);
    EXPECT_EQ(gInput->pressPosition[0], h.width() / 2);
    EXPECT_EQ(gInput->pressPosition[1], h.height() / 2);
    h.ticks(2);
    EXPECT_EQ(gApp->paused, 0);
    EXPECT_EQ(Platform::mouseCaptured, 1);
  }
  EXPECT_GT(GameGlobals::tick, before + 8);
  EXPECT_TRUE(g->fail());
  finishToBook(h);
}

// Pulling the mouse back lifts the helicopter off: the second message shows
// and the police around the start wake.
TEST_F(GameScreen, TakeOffByInputShowsTheHintAndAlertsThePolice) {
  GameMenu* g = startGame(0, 0);
  ASSERT_NE(g, nullptr);
  h.ticks(5);
  ASSERT_EQ(playerChopper()->landed, 1);
  for (int i = 0; i < 40 && playerChopper()->landed; ++i) {
    h.mouseMoveBy(0, 12);
    h.ticks(1);
  }
  ASSERT_EQ(playerChopper()->landed, 0);
  ASSERT_NE(g->message, nullptr);
  EXPECT_EQ(std::string(g->message).rfind("Great! First find some", 0), 0u);
  h.keyDown(kW);
  h.ticks(30);
  h.keyUp(kW);
  h.screenshot("mission_take_off");
  // W flew it forward.
  EXPECT_FALSE(playerChopper()->frozen);
  h.ticks(60);
  h.screenshot("mission_police");
  EXPECT_TRUE(g->fail());
  finishToBook(h);
}

// Repeated missions come back to the same pool level.
TEST_F(GameScreen, TearDownReturnsThePoolToItsLevel) {
  long levels[3];
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    GameMenu* g = startGame(0, 0);
    ASSERT_NE(g, nullptr);
    h.ticks(40);
    g->fail();
    finishToBook(h);
    expectWorldTornDown();
    h.ticks(40);
    levels[round] = poolBlocksInUse();
  }
  if (levels[0] < 0) GTEST_SKIP() << "pool is plain malloc here; ASan checks the releases";
  EXPECT_EQ(levels[1], levels[0]);
  EXPECT_EQ(levels[2], levels[1]);
}

// From the book: the prologue row, its story, the game screen, the oracle
// plays it to the landing; the bit reaches the file; back in the book.
TEST_F(GameScreen, TheEscapeIsWonFromTheBookByTheOracle) {
  Config blank = {};
  ASSERT_TRUE(platformWriteSettings(blank.bits, Config::kBytes));
  GameGlobals::config = blank;
  // The book the program started on, from its first row.
  releaseScreen();
  GameGlobals::bookTopRow = 0;
  switchScreen(ScreenId::Book, gApp, 0);
  ASSERT_TRUE(runUntil<BookMenu>(h, 5));
  h.ticks(40);
  // Row 3 is the prologue: press and release in different ticks.
  h.mouseMove(450, 90 * 3 + 45);
  h.leftDown();
  h.ticks(1);
  h.leftUp();
  h.ticks(1);
  ASSERT_TRUE(runUntil<StoryMenu>(h, 60));
  // The story: skip every skippable wait from the corner until the game starts.
  for (int i = 0; i < 400 && !screenOf<GameMenu>(); ++i) {
    h.click(880, 20);
    h.ticks(30);
  }
  GameMenu* g = screenOf<GameMenu>();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(GameGlobals::missionIndex, 0u);
  h.ticks(10);

  OracleDriver oracle(h);
  const OracleResult r = oracle.play(6000);
  ASSERT_TRUE(r.completed) << "ticks " << r.ticks << " pickups " << r.pickups << " landings " << r.landings;
  EXPECT_FALSE(r.failed);
  h.frames(1);
  h.screenshot("mission_escape_complete");
  EXPECT_TRUE(GameGlobals::config.bit(missionProgressBit(0, 0)));
  finishToBook(h);
  expectWorldTornDown();
  u8 stored[Config::kBytes] = {};
  ASSERT_TRUE(readSettings(stored));
  EXPECT_EQ(stored[0] & 0x08, 0x08);
}

}  // namespace
