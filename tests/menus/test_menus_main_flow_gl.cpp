// The front end played through the real program on the scripted platform:
// logo, advertising page, title, options (saving and the cheat code),
// difficulty, and the mission book with its locking, scrolling, bounces and
// choice. Screenshots of each page go to $QD_TEST_OUTPUT.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/globals.h"
#include "engine/input.h"
#include "engine/sound/sound.h"
#include "menus/book_menu.h"
#include "menus/commercial_menu.h"
#include "menus/logo_menu.h"
#include "menus/main_menu.h"
#include "platform/platform.h"
#include "tests/harness/harness.h"
#include "tests/harness/screen_of.h"

namespace {

// Ticks until a screen of class T is up; the ticks it took, or -1.
template <class T>
int ticksUntil(Harness& h, int limit) {
  for (int n = 0; n <= limit; ++n) {
    if (screenOf<T>()) return n;
    h.ticks(1);
  }
  return -1;
}

ino_t settingsFileId() {
  const char* data = std::getenv("XDG_DATA_HOME");
  struct stat st;
  const std::string path = std::string(data ? data : "") + "/Drellmosky/QuorvelDantz/Config";
  return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// A settings file with the first `finished` missions done at EASY.
void prepareSettings(int finished) {
  Config c = {};
  for (int m = 0; m < finished; ++m) c.setBit(missionProgressBit(0, m), true);
  ASSERT_TRUE(platformWriteSettings(c.bits, Config::kBytes));
}

// A book tap: press and release in different ticks, at one place.
void bookTap(Harness& h, i32 x, i32 y) {
  h.mouseMove(x, y);
  h.leftDown();
  h.ticks(1);
  h.leftUp();
  h.ticks(1);
}

// Scrolls k rows (k <= 5) toward the end: a drag up by k rows in one tick,
// held still until the speed has died away, then released.
void bookDrag(Harness& h, int k) {
  h.mouseMove(450, 550);
  h.leftDown();
  h.ticks(1);
  h.mouseMove(450, 550 - 90 * k);
  h.ticks(31);
  h.leftUp();
  h.ticks(1);
}

u16 starts(u16 id) { return gSound->slots[id].sequence; }

// Pixel positions on the 900 x 600 window.
constexpr i32 kGame[2] = {594, 75}, kOptions[2] = {501, 225};
constexpr i32 kOptionY[5] = {60, 180, 300, 420, 540};  // at x 450, OptionItem order

void tapOption(Harness& h, u8 option) {
  h.click(450, kOptionY[option]);
  h.ticks(1);
}

TEST(FrontEndFlow, LogoToBookThroughOptionsCheatAndDifficulty) {
  prepareSettings(0);
  Harness h;
  ASSERT_TRUE(h.started());

  // Logo: 231 ticks untouched, then the advertising page for 688.
  ASSERT_NE(screenOf<LogoMenu>(), nullptr);
  h.ticks(20);
  h.screenshot("flow_logo_early");
  h.ticks(100);
  h.screenshot("flow_logo_middle");
  h.ticks(60);
  h.screenshot("flow_logo_late");
  const int logoLeft = ticksUntil<CommercialMenu>(h, 300);
  EXPECT_EQ(180 + logoLeft, 231);
  h.ticks(200);
  h.screenshot("flow_advertising");
  const int adLeft = ticksUntil<MainMenu>(h, 900);
  EXPECT_EQ(200 + adLeft, 688);
  MainMenu* menu = screenOf<MainMenu>();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->page, MainMenuPage::Title);
  h.ticks(60);
  h.screenshot("flow_title");

  // Title -> main page.
  h.click(450, 300);
  h.ticks(20);
  EXPECT_EQ(menu->page, MainMenuPage::Main);
  h.screenshot("flow_main");

  // Options: each toggle flips its bit; BACK saves once, never without a change.
  const ino_t startFile = settingsFileId();
  ASSERT_NE(startFile, 0u);
  h.click(kOptions[0], kOptions[1]);
  h.ticks(20);
  ASSERT_EQ(menu->page, MainMenuPage::Options);
  h.screenshot("flow_options");
  const u32 bits[4] = {Config::musicOff, Config::stereo3D, Config::cameraTiltOff, Config::visibleSticks};
  for (u8 o = 0; o < 4; ++o) {
    SCOPED_TRACE(o);
    const bool before = GameGlobals::config.bit(bits[o]);
    tapOption(h, o);
    EXPECT_EQ(GameGlobals::config.bit(bits[o]), !before);
    tapOption(h, o);
    EXPECT_EQ(GameGlobals::config.bit(bits[o]), before);
  }
  tapOption(h, OptionItem::CameraTilt);
  EXPECT_EQ(settingsFileId(), startFile);
  tapOption(h, OptionItem::Back);
  const ino_t savedFile = settingsFileId();
  EXPECT_NE(savedFile, startFile);
  h.ticks(20);
  EXPECT_EQ(menu->page, MainMenuPage::Main);
  h.click(kOptions[0], kOptions[1]);
  h.ticks(20);
  tapOption(h, OptionItem::Back);
  EXPECT_EQ(settingsFileId(), savedFile);
  h.ticks(20);

  // The cheat code on and off: every mission opens and nothing is written
  // while it is on; off brings the settings back, and the file never sees
  // the opened missions.
  const Config before = GameGlobals::config;
  h.click(kOptions[0], kOptions[1]);
  h.ticks(20);
  for (u8 o : kCheatSequence) tapOption(h, o);
  EXPECT_EQ(GameGlobals::cheatMode, 1);
  EXPECT_TRUE(GameGlobals::config.bit(missionProgressBit(2, 37)));
  tapOption(h, OptionItem::Back);
  EXPECT_EQ(settingsFileId(), savedFile);
  h.ticks(20);
  h.click(kOptions[0], kOptions[1]);
  h.ticks(20);
  for (u8 o : kCheatSequence) tapOption(h, o);
  EXPECT_EQ(GameGlobals::cheatMode, 0);
  EXPECT_EQ(std::memcmp(GameGlobals::config.bits, before.bits, Config::kBytes), 0);
  tapOption(h, OptionItem::Back);
  u8 file[Config::kBytes] = {};
  size_t length = 0;
  ASSERT_EQ(platformReadSettings(file, sizeof file, &length), SettingsRead::Read);
  EXPECT_EQ(std::memcmp(file, before.bits, Config::kBytes), 0);
  h.ticks(20);

  // Difficulty -> the book.
  h.click(kGame[0], kGame[1]);
  h.ticks(20);
  ASSERT_EQ(menu->page, MainMenuPage::Difficulty);
  h.screenshot("flow_difficulty");
  h.click(450, 150);  // EASY
  h.ticks(1);
  EXPECT_EQ(GameGlobals::difficulty, 0);
  ASSERT_GE(ticksUntil<BookMenu>(h, 30), 0);
  BookMenu* book = screenOf<BookMenu>();
  EXPECT_EQ(book->topRow, 2);
  h.ticks(30);
  h.screenshot("flow_book_top");

  // Nothing finished: mission 1 (visible row 4) is locked and refuses.
  EXPECT_EQ(book->rowCodes[1], 0);
  ASSERT_EQ(book->rowCodes[4], BookRowCode::Locked);
  const u16 refusals = starts(20);
  bookTap(h, 450, 90 * 4 + 45);
  EXPECT_EQ((u16)(starts(20) - refusals), 1);
  EXPECT_EQ(book->leaving, 0);

  // Drag scrolling, a row per 90 pixels; a drag never selects.
  bookDrag(h, 3);
  EXPECT_EQ(book->topRow, 5);
  EXPECT_EQ(book->leaving, 0);
  bookDrag(h, 5);
  EXPECT_EQ(book->topRow, 10);
  h.ticks(10);
  h.screenshot("flow_book_scrolled");

  // Bounce at the bottom: the top row stops at 50 and the motion turns
  // back at a fifth of its speed.
  for (int i = 0; i < 8; ++i) bookDrag(h, 5);
  EXPECT_EQ(book->topRow, 50);
  EXPECT_EQ(book->rowCodes[6], BookRowCode::BackToTitle);
  h.mouseMove(450, 550);
  h.leftDown();
  h.ticks(1);
  h.mouseMove(450, 100);
  h.ticks(1);
  EXPECT_EQ(book->topRow, 50);
  EXPECT_GT(book->velocity, 0.0f);
  h.ticks(30);
  h.leftUp();
  h.ticks(10);
  h.screenshot("flow_book_bottom");

  // The wheel scrolls toward the start.
  for (int i = 0; i < 10; ++i) {
    h.wheel(1);
    h.ticks(1);
  }
  h.ticks(120);
  EXPECT_LT(book->topRow, 50);

  // Dragged back to the top, where a further pull bounces at row 0.
  for (int i = 0; i < 15 && book->topRow > 0; ++i) {
    h.mouseMove(450, 50);
    h.leftDown();
    h.ticks(1);
    h.mouseMove(450, 500);
    h.ticks(31);
    h.leftUp();
    h.ticks(1);
  }
  ASSERT_EQ(book->topRow, 0);
  h.mouseMove(450, 50);
  h.leftDown();
  h.ticks(1);
  h.mouseMove(450, 500);
  h.ticks(1);
  EXPECT_EQ(book->topRow, 0);
  EXPECT_EQ(book->offset, 0.0f);
  EXPECT_LT(book->velocity, 0.0f);
  h.ticks(30);
  h.leftUp();
  h.ticks(1);
  EXPECT_EQ(book->topRow, 0);

  // The open prologue row hands over to the story screen with its mission.
  GameGlobals::missionIndex = 99;
  ASSERT_EQ(book->rowCodes[3], 0);
  bookTap(h, 450, 90 * 3 + 45);
  EXPECT_EQ(book->leaving, 1);
  h.ticks(20);
  EXPECT_EQ(screenOf<BookMenu>(), nullptr);
  EXPECT_EQ(GameGlobals::missionIndex, 0u);
  EXPECT_EQ(GameGlobals::bookTopRow, 0);
}

TEST(FrontEndFlow, FinishedChaptersOpenTheNextAndAChosenRowCarriesItsMission) {
  prepareSettings(7);  // the prologue and chapter 1
  Harness h;
  ASSERT_TRUE(h.started());
  GameGlobals::bookTopRow = 2;  // as at a program start; the run above moved it
  h.click(450, 300);  // skips the logo
  ASSERT_GE(ticksUntil<MainMenu>(h, 1000), 0);
  MainMenu* menu = screenOf<MainMenu>();
  h.ticks(10);
  if (menu->page == MainMenuPage::Title) h.click(450, 300);
  h.ticks(20);
  h.click(kGame[0], kGame[1]);
  h.ticks(20);
  h.click(450, 150);  // EASY
  ASSERT_GE(ticksUntil<BookMenu>(h, 30), 0);
  BookMenu* book = screenOf<BookMenu>();
  h.ticks(20);

  bookDrag(h, 5);
  bookDrag(h, 5);
  ASSERT_EQ(book->topRow, 12);
  // Rows 12-19: spacer, "Chapter 2" and its six missions, all open.
  EXPECT_EQ(book->rowCodes[0], BookRowCode::Blank);
  EXPECT_EQ(book->rowCodes[1], BookRowCode::Blank);
  for (int j = 0; j < 6; ++j) EXPECT_EQ(book->rowCodes[2 + j], 7 + j);
  // Chapter 3 stays locked until all of chapter 2 is done.
  bookDrag(h, 5);
  bookDrag(h, 3);
  ASSERT_EQ(book->topRow, 20);
  for (int j = 0; j < 6; ++j) EXPECT_EQ(book->rowCodes[2 + j], BookRowCode::Locked);
  bookDrag(h, 0);

  // Back up to row 12 with the wheel is not exact; drag back down instead.
  h.mouseMove(450, 50);
  h.leftDown();
  h.ticks(1);
  h.mouseMove(450, 50 + 90 * 5);
  h.ticks(31);
  h.leftUp();
  h.ticks(1);
  h.mouseMove(450, 100);
  h.leftDown();
  h.ticks(1);
  h.mouseMove(450, 100 + 90 * 3);
  h.ticks(31);
  h.leftUp();
  h.ticks(1);
  ASSERT_EQ(book->topRow, 12);
  bookTap(h, 450, 90 * 2 + 45);  // "The Sicilian Way"
  EXPECT_EQ(book->leaving, 1);
  h.ticks(20);
  EXPECT_EQ(screenOf<BookMenu>(), nullptr);
  EXPECT_EQ(GameGlobals::missionIndex, 7u);
  EXPECT_EQ(GameGlobals::bookTopRow, 12);
}

}  // namespace
