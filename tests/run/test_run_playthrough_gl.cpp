// The whole game on the real program: from the logo through the advertising
// page, the title and the difficulty page into the book, then every mission
// in book order on EASY (its row chosen by a tap, its story skipped, played
// to success by the oracle driver), the end scene and the credits back to
// the title. After each mission its progress bit is in memory and in the
// settings file, and the book opens a chapter only once every mission before
// it is finished. The clock runs many ticks per drawn frame so the software
// renderer draws few of them.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <typeinfo>
#include <vector>

#include "effects/fireball_trail.h"
#include "engine/actor.h"
#include "engine/delayed.h"
#include "engine/globals.h"
#include "engine/marker.h"
#include "menus/book_menu.h"
#include "menus/commercial_menu.h"
#include "menus/credits_menu.h"
#include "menus/end_scene_menu.h"
#include "menus/logo_menu.h"
#include "menus/main_menu.h"
#include "menus/story_menu.h"
#include "missions/game_menu.h"
#include "platform/platform.h"
#include "run/framestep.h"
#include "tests/harness/harness.h"
#include "tests/harness/oracle.h"
#include "tests/harness/playthrough.h"
#include "ui/app.h"
#include "ui/fader.h"
#include "ui/screens.h"

namespace {

using namespace playthrough;

// First mission of each book chapter (prologue, chapters 1-6, epilogue).
constexpr u32 kChapterStart[8] = {0, 1, 7, 13, 19, 25, 31, 37};

u32 chapterOf(u32 mission) {
  u32 c = 0;
  while (c + 1 < 8 && mission >= kChapterStart[c + 1]) ++c;
  return c;
}

// The book row of a mission: a heading and six missions per chapter, with a
// spacer between chapters.
i32 bookRowOf(u32 mission) {
  if (mission == 0) return 3;
  if (mission == 37) return 54;
  return 6 + 8 * static_cast<i32>((mission - 1) / 6) + static_cast<i32>((mission - 1) % 6);
}

// The code every row of the book shows when missions 0..finished-1 are done.
u8 expectedCode(i32 row, u32 finished) {
  if (row == 0 || row == kBookRows - 1) return BookRowCode::BackToTitle;
  for (u32 m = 0; m < kMissionCount; ++m) {
    if (bookRowOf(m) != row) continue;
    return finished >= kChapterStart[chapterOf(m)] ? static_cast<u8>(m) : static_cast<u8>(BookRowCode::Locked);
  }
  return BookRowCode::Blank;
}

// Reads the whole book's row codes as the book itself builds them, then puts
// its visible rows back.
void expectBookUnlocking(BookMenu* book, u32 finished) {
  SCOPED_TRACE(::testing::Message() << "book after " << finished << " missions");
  for (i32 first : {0, 8, 16, 24, 32, 40, 48, kBookLastTopRow}) {
    buildBookRows(book, first);
    for (i32 v = 0; v < 8 && first + v < kBookRows; ++v) {
      const i32 row = first + v;
      EXPECT_EQ(book->rowCodes[v], expectedCode(row, finished)) << "row " << row;
    }
  }
  buildBookRows(book, book->topRow);
}

// A book tap: press and release in different ticks, at one place.
void bookTap(Harness& h, i32 x, i32 y) {
  h.mouseMove(x, y);
  h.leftDown();
  h.ticks(1);
  h.leftUp();
  h.ticks(1);
}

// Scrolls k rows (|k| <= 5; positive toward the end): a drag by k rows in
// one tick, held still until the speed has died away, then released.
void bookDrag(Harness& h, i32 k) {
  const i32 rowHeight = static_cast<i32>(0.15f * GameGlobals::screenHeight);
  const i32 x = h.width() / 2;
  const i32 from = k > 0 ? h.height() - rowHeight / 2 : rowHeight / 2;
  h.mouseMove(x, from);
  h.leftDown();
  h.ticks(1);
  h.mouseMove(x, from - rowHeight * k);
  h.ticks(31);
  h.leftUp();
  h.ticks(1);
}

// Scrolls the book until the mission's row is fully in view and taps it.
void chooseInBook(Harness& h, BookMenu* book, u32 mission) {
  const f32 rowHeight = 0.15f * GameGlobals::screenHeight;
  for (int tries = 0; tries < 20; ++tries) {
    const i32 v = bookRowOf(mission) - book->topRow;
    const f32 y = rowHeight * (static_cast<f32>(v) + 0.5f) + book->offset;
    if (v >= 0 && v < kBookVisibleCodes && book->rowCodes[v] == mission && y > rowHeight * 0.5f &&
        y < h.height() - rowHeight * 0.5f) {
      bookTap(h, h.width() / 2, static_cast<i32>(y));
      return;
    }
    const i32 want = bookRowOf(mission) - 2 - book->topRow;
    bookDrag(h, want > 5 ? 5 : want < -5 ? -5 : want == 0 ? 1 : want);
  }
  ADD_FAILURE() << "mission " << mission << " never came into view; top row " << book->topRow;
}

// The story's skip square, top right; a tap counts once per skippable wait.
void skipStoryToGame(Harness& h) {
  for (int i = 0; i < 2000 && !screenOf<GameMenu>(); ++i) {
    h.tap(1.42f, 0.92f);
    h.ticks(33);
  }
}

HarnessOptions playWindow() {
  HarnessOptions o;
  o.width = 300;  // the menus' proportions, few pixels to draw
  o.height = 200;
  return o;
}

TEST(PlayThrough, EveryMissionOnEasyFromTheLogoToTheCredits) {
  const auto t0 = std::chrono::steady_clock::now();
  Config blank = {};
  ASSERT_TRUE(platformWriteSettings(blank.bits, Config::kBytes));
  Harness h(playWindow());
  ASSERT_TRUE(h.started());
  h.setTicksPerPass(kMaxTicksPerCall);

  // Logo and advertising page run their course untouched.
  ASSERT_NE(screenOf<LogoMenu>(), nullptr);
  ASSERT_TRUE(runUntil<CommercialMenu>(h, 300, kMaxTicksPerCall));
  ASSERT_TRUE(runUntil<MainMenu>(h, 900, kMaxTicksPerCall));
  MainMenu* menu = screenOf<MainMenu>();
  ASSERT_EQ(menu->page, MainMenuPage::Title);
  h.ticks(30);
  h.tap(0.0f, 0.0f);
  h.ticks(22);
  ASSERT_EQ(menu->page, MainMenuPage::Main);
  h.tap(0.48f, 0.75f);  // GAME
  h.ticks(22);
  ASSERT_EQ(menu->page, MainMenuPage::Difficulty);
  h.tap(0.0f, 0.5f);  // EASY
  h.ticks(1);
  ASSERT_EQ(GameGlobals::difficulty, 0);
  ASSERT_TRUE(runUntil<BookMenu>(h, 60, kMaxTicksPerCall));

  Config want = blank;
  for (u32 m = 0; m < kMissionCount; ++m) {
    SCOPED_TRACE(::testing::Message() << "mission " << m);
    BookMenu* book = screenOf<BookMenu>();
    ASSERT_NE(book, nullptr);
    h.ticks(33);  // the book's fade-in
    expectBookUnlocking(book, m);
    chooseInBook(h, book, m);
    ASSERT_TRUE(runUntil<StoryMenu>(h, 60, kMaxTicksPerCall)) << "mission " << m << "'s row did not open its story";
    skipStoryToGame(h);
    GameMenu* game = screenOf<GameMenu>();
    ASSERT_NE(game, nullptr) << "mission " << m << "'s story never handed over";
    ASSERT_EQ(GameGlobals::missionIndex, m);

    OracleDriver oracle(h);
    const OracleResult r = oracle.play(kMissionTickLimit);
    std::printf("mission %2u: %s in %5u ticks (%u blasts, %u pickups, %u landings), %.1f s so far\n", m,
                r.completed ? "won" : r.failed ? "lost" : "undecided", r.ticks, r.blasts, r.pickups, r.landings,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    ASSERT_TRUE(r.completed) << "mission " << m << (r.failed ? " was lost" : " hung") << " after " << r.ticks
                             << " ticks";
    ASSERT_FALSE(r.failed);

    const u32 bit = missionProgressBit(0, m);
    ASSERT_EQ(bit, m + 3);
    want.setBit(bit, true);
    EXPECT_TRUE(GameGlobals::config.bit(bit));
    u8 stored[Config::kBytes] = {};
    ASSERT_TRUE(readSettings(stored));
    for (u32 i = 0; i < Config::kBytes; ++i) EXPECT_EQ(stored[i], want.bits[i]) << "settings byte " << i;

    if (m + 1 < kMissionCount) {
      ASSERT_TRUE(runUntil<BookMenu>(h, 150, kMaxTicksPerCall)) << "no book after mission " << m;
      EXPECT_EQ(screenOf<GameMenu>(), nullptr);
      expectWorldTornDown();
    }
  }

  // The last landing leads to the end scene, then the credits, then the title.
  ASSERT_TRUE(runUntil<EndSceneMenu>(h, 150, kMaxTicksPerCall));
  EXPECT_EQ(screenOf<GameMenu>(), nullptr);
  expectWorldTornDown();
  h.ticks(1200);
  h.frames(1);
  h.screenshot("playthrough_end_scene");
  ASSERT_TRUE(runUntil<CreditsMenu>(h, 1300, kMaxTicksPerCall));
  ASSERT_TRUE(runUntil<MainMenu>(h, 1300, kMaxTicksPerCall));
  EXPECT_EQ(screenOf<MainMenu>()->page, MainMenuPage::Title);
  std::printf("whole game on EASY: %.1f s\n",
              std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());

  // Every mission finished opens the whole book.
  h.tap(0.0f, 0.0f);
  h.ticks(22);
  h.tap(0.48f, 0.75f);
  h.ticks(22);
  h.tap(0.0f, 0.5f);
  ASSERT_TRUE(runUntil<BookMenu>(h, 60, kMaxTicksPerCall));
  expectBookUnlocking(screenOf<BookMenu>(), kMissionCount);
}

}  // namespace
