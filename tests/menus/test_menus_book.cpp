// The mission book: rows and locking by progress, difficulty and cheat mode;
// the window at both ends; tap against drag; wheel, inertia and bounces; the
// choice of a row; stereoscopic 3-D off while the book is up.
#include <cstring>
#include <string>
#include <vector>

#include "menus/book_menu.h"
#include "ui/screens.h"
#include "menus_screen_support.h"

namespace {

// Short names for the expected tables below, where a plain number is the index of an open or
// finished mission.
constexpr u8 B = BookRowCode::Blank, L = BookRowCode::Locked, T = BookRowCode::BackToTitle;

// Splits the text at its newlines and keeps empty rows. A text that ends in a newline gives one
// empty string more at the end, so eight ended rows come back as nine entries.
std::vector<std::string> bookLines() {
  std::vector<std::string> lines;
  std::string s(MenuState::bookText);
  size_t from = 0;
  for (;;) {
    const size_t nl = s.find('\n', from);
    lines.push_back(s.substr(from, nl == std::string::npos ? std::string::npos : nl - from));
    if (nl == std::string::npos) break;
    from = nl + 1;
  }
  return lines;
}

class BookTest : public ScreenTest {
protected:
  // The book is also kept in screen, which TearDown releases. A test that releases the book
  // itself, or lets it hand over, must set screen to null or it would be released twice.
  BookMenu* open() {
    BookMenu* b = poolNew<BookMenu>(app);
    b->attachToScreen();
    screen = b;
    return b;
  }
  // Sets bits and clears none, so a test that wants less progress than before must start from a
  // fresh Config.
  static void finish(u32 difficulty, int count) {
    for (int m = 0; m < count; ++m) GameGlobals::config.setBit(missionProgressBit(difficulty, m), true);
  }
  // The pointer as the window procedure leaves it; y in window pixels (down).
  static void press(i32 x, i32 y) { onPointerDown((i16)x, (i16)y); }
  // Moves the pointer without a press or a release. The stored y counts upward from the bottom
  // edge: window y 400 on the 600-pixel screen becomes 200.
  static void moveTo(i32 x, i32 y) {
    gInput->pointer[0] = (i16)x;
    gInput->pointer[1] = (i16)(GameGlobals::screenHeight - y);
  }
  static void releaseAt(i32 x, i32 y) { onPointerUp((i16)x, (i16)y); }
};

// Missions 1 to 6 form chapter 1. Four finished missions (0 to 3) therefore leave chapter 2
// locked, while seven (0 to 6) open it, and mission 7 appears at index 3 below top row 11, which
// is row 14.
TEST_F(BookTest, RowsFollowTheProgressAtTheChosenDifficulty) {
  struct Case {
    const char* name;
    u32 finishedAt;  // difficulty of the finished missions
    int finished;    // missions 0 .. finished - 1
    u8 difficulty;
    i32 first;
    u8 codes[10];
  } cases[] = {
      {"nothing done: only the prologue is open", 0, 0, 0, 2, {B, 0, B, B, L, L, L, L, B, B}},
      {"prologue done: chapter 1 opens at once", 0, 1, 0, 2, {B, 0, B, B, 1, 2, 3, 4, B, B}},
      {"chapter 1 half done: chapter 2 stays locked", 0, 4, 0, 11, {6, B, B, L, L, L, L, L, B, B}},
      {"chapter 1 done: chapter 2 opens", 0, 7, 0, 11, {6, B, B, 7, 8, 9, 10, 11, B, B}},
      {"another difficulty's progress does not count", 0, 7, 1, 2, {B, 0, B, B, L, L, L, L, B, B}},
      {"the top of the book", 1, 38, 1, 0, {T, B, B, 0, B, B, 1, 2, B, B}},
      {"top row 47: the two closing rows follow", 2, 38, 2, 47, {32, 33, 34, 35, 36, B, B, 37, B, T}},
      {"top row 50: seven rows", 2, 38, 2, 50, {35, 36, B, B, 37, B, T, B, B, B}},
      {"the epilogue locked at the end", 0, 36, 0, 50, {35, 36, B, B, L, B, T, B, B, B}},
  };
  BookMenu* book = open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One book serves all the cases, so the progress of the case before has to be wiped here.
    GameGlobals::config = Config{};
    finish(c.finishedAt, c.finished);
    GameGlobals::difficulty = c.difficulty;
    buildBookRows(book, c.first);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(book->rowCodes[i], c.codes[i]) << "row " << c.first + i;
  }
}

TEST_F(BookTest, RowTextsCarryTheirStatusIcons) {
  finish(0, 3);  // the prologue and missions 1, 2
  BookMenu* book = open();
  buildBookRows(book, 0);
  std::vector<std::string> lines = bookLines();
  ASSERT_EQ(lines.size(), 9u);  // eight rows, each ended by a newline
  // The literal is split after \x07 because a hex escape takes in all the hex digits that follow
  // it, and the B, A and C of BACK are such digits.
  EXPECT_EQ(lines[0], "\x07" "BACK TO TITLE" "\x06");
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2], "\x07" "Prologue" "\x06");
  EXPECT_EQ(lines[3], "The Escape \x08!\x06");  // finished
  EXPECT_EQ(lines[5], "\x07" "Chapter 1" "\x06");
  EXPECT_EQ(lines[6], "The Bruno Embarrassment \x08!\x06");
  EXPECT_EQ(lines[7], "A Day in Court \x08!\x06");
  EXPECT_EQ(lines[8], "");

  // Row 8 is mission 3, open because the prologue is finished. Row 14 is mission 7, the first of
  // chapter 2, still locked because chapter 1 is not finished.
  buildBookRows(book, 8);
  lines = bookLines();
  EXPECT_EQ(lines[0], "The Sullivan Show \x08#\x06");  // open
  EXPECT_EQ(lines[6], "The Sicilian Way \x08\x22\x06");  // locked

  // At the end the closing row has no newline after it.
  buildBookRows(book, kBookLastTopRow);
  lines = bookLines();
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[6], "\x07" "BACK TO TITLE" "\x06");
  EXPECT_LE(std::strlen(MenuState::bookText), 168u);
}

// Locked rows are ruled out by their codes and open ones by their icon, so a mission row can only
// be a finished one. The toggle counts on SetUp having left cheat mode off.
TEST_F(BookTest, CheatModeShowsEveryMissionFinished) {
  toggleCheatMode();
  BookMenu* book = open();
  for (i32 first = 0; first <= kBookLastTopRow; ++first) {
    buildBookRows(book, first);
    for (u8 code : book->rowCodes) EXPECT_NE(code, BookRowCode::Locked) << "top row " << first;
    EXPECT_EQ(std::strstr(MenuState::bookText, "\x08#"), nullptr);
  }
  toggleCheatMode();
}

// The limit of 8 pixels holds for each axis by itself: (-8, -8) is still a tap although the
// pointer has moved about 11.3 pixels, while 9 on one axis makes a drag.
TEST_F(BookTest, AShortMoveIsATapAndALongerOneADrag) {
  struct Case {
    i32 dx, dy;
    bool tap;
  } cases[] = {{0, 0, true}, {8, 0, true}, {0, 8, true}, {-8, -8, true}, {9, 0, false}, {0, 9, false}, {0, -9, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
    BookMenu* book = open();
    ASSERT_EQ(book->topRow, 2);
    ASSERT_EQ(book->rowCodes[1], 0);  // "The Escape", open
    // Rows are 90 pixels high, so y 130 lies in the row at index 1, and a move by 9 either way
    // (121 to 139) stays in it. A wrong result thus comes from the tap limit, not from another
    // row.
    press(450, 130);
    tick();
    moveTo(450 + c.dx, 130 + c.dy);
    tick();
    releaseAt(450 + c.dx, 130 + c.dy);
    tick();
    EXPECT_EQ(book->leaving, c.tap ? 1 : 0);
    if (c.tap) {
      EXPECT_EQ(book->nextScreen, ScreenId::Story);
      EXPECT_EQ(book->missionIndex, 0);
      EXPECT_EQ(GameGlobals::bookTopRow, 2);
      EXPECT_EQ(app->musicFadeTicks, 15);
      EXPECT_NE(book->sparkleSeed, 0u);
    }
    book->release();
    screen = nullptr;
    // The fade-out aimed at the book released here must not reach the next round.
    GameGlobals::actors = nullptr;
    GameGlobals::actorCursor = nullptr;
  }
}

TEST_F(BookTest, LockedRowsRefuseAndBlankRowsDoNothing) {
  BookMenu* book = open();
  // The counters are 16 bits wide and run on from test to test, so the checks compare differences
  // cast back to u16: from 65535 to 0 still counts as one start.
  const u16 refusal = starts(20), click = starts(SoundId::Click), pickup = starts(SoundId::Pickup);
  press(450, 90 * 4 + 45);  // "The Bruno Embarrassment", locked
  tick();
  releaseAt(450, 90 * 4 + 45);
  tick();
  EXPECT_EQ((u16)(starts(20) - refusal), 1);
  EXPECT_EQ((u16)(starts(SoundId::Click) - click), 1);
  press(450, 90 * 2 + 45);  // a spacer
  tick();
  releaseAt(450, 90 * 2 + 45);
  tick();
  // The totals are still those of the first tap, so the spacer added neither a refusal nor a
  // click.
  EXPECT_EQ((u16)(starts(20) - refusal), 1);
  EXPECT_EQ((u16)(starts(SoundId::Click) - click), 1);
  EXPECT_EQ(starts(SoundId::Pickup), pickup);
  EXPECT_EQ(book->leaving, 0);
  EXPECT_EQ(book->topRow, 2);
}

TEST_F(BookTest, BackToTitleLeavesWithoutStoringTheTopRow) {
  GameGlobals::bookTopRow = 0;
  BookMenu* book = open();
  // Changed after the book has read its top row, so that a store on leaving would show as 0 in
  // place of 7.
  GameGlobals::bookTopRow = 7;
  press(450, 45);
  tick();
  releaseAt(450, 45);
  tick();
  EXPECT_EQ(book->leaving, 1);
  EXPECT_EQ(book->nextScreen, ScreenId::TitleFromBook);
  EXPECT_EQ(GameGlobals::bookTopRow, 7);
  // Nothing more happens once a row is chosen.
  gInput->wheel = 1200;
  tick();
  EXPECT_EQ(book->topRow, 0);
  // A book that still takes input sets the wheel back to 0 in its tick; the untouched value shows
  // that this one no longer reads it.
  EXPECT_EQ(gInput->wheel, 1200);
}

// One notch of 120 moves the rows by 120 / 4 = 30 pixels at once and adds 120 / 16 = 7.5 to the
// speed. The offset of 30 passes the row's edge, so the top row drops from 10 to 9 and 90 is taken
// off, leaving -60. The speed moves the rows and decays from the next tick on: -52.5, then 7.05.
TEST_F(BookTest, WheelMovesAtOnceAndAddsToTheSpeed) {
  GameGlobals::bookTopRow = 10;
  BookMenu* book = open();
  const u16 click = starts(SoundId::Click);
  gInput->wheel = 120;  // one notch toward the start
  tick();
  EXPECT_EQ(gInput->wheel, 0);
  EXPECT_EQ(book->topRow, 9);
  EXPECT_FLOAT_EQ(book->offset, 30.0f - 90.0f);
  EXPECT_FLOAT_EQ(book->velocity, 7.5f);
  EXPECT_EQ((u16)(starts(SoundId::Click) - click), 1);
  EXPECT_EQ(book->rowCodes[0], L);  // rebuilt from row 9: mission 4, locked
  EXPECT_EQ(book->rowCodes[4], B);  // "Chapter 2"
  tick();
  EXPECT_FLOAT_EQ(book->offset, -60.0f + 7.5f);
  EXPECT_FLOAT_EQ(book->velocity, 7.5f * 0.94f);
  EXPECT_EQ((u16)(starts(SoundId::Click) - click), 1);
}

// The speed first decays, then turns round at a fifth: 100 x 0.94 x -0.2 = -18.8. At the top the
// offset is held at 0, at the bottom at -89, one pixel short of a whole row, so the top row stays
// within the book.
TEST_F(BookTest, BouncesAtBothEndsReverseAtAFifth) {
  struct Case {
    const char* name;
    i32 top;
    f32 velocity;
    f32 offset;  // after the bounce
  } cases[] = {{"top", 0, 100.0f, 0.0f}, {"bottom", kBookLastTopRow, -100.0f, 1.0f - 90.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Read when the book is opened, so it has to be set first.
    GameGlobals::bookTopRow = (u8)c.top;
    BookMenu* book = open();
    book->velocity = c.velocity;
    tick();
    EXPECT_EQ(book->topRow, c.top);
    EXPECT_FLOAT_EQ(book->offset, c.offset);
    EXPECT_FLOAT_EQ(book->velocity, c.velocity * 0.94f * -0.2f);
    book->release();
    screen = nullptr;
  }
}

// The 100 pixels upward are one row of 90 and 10 more, hence top row 3 and offset -10. The speed
// is a quarter of the move, -25, and does not decay while the finger is down; after the release it
// carries the offset to -35.
TEST_F(BookTest, DragScrollsWithTheFingerAndKeepsItsSpeed) {
  BookMenu* book = open();
  press(450, 500);
  tick();
  moveTo(450, 500 - 100);  // up by 100 pixels: toward the end
  tick();
  EXPECT_EQ(book->topRow, 3);
  EXPECT_FLOAT_EQ(book->offset, -10.0f);
  EXPECT_FLOAT_EQ(book->velocity, -25.0f);
  releaseAt(450, 400);
  tick();  // the flick goes on
  EXPECT_FLOAT_EQ(book->offset, -35.0f);
  EXPECT_FLOAT_EQ(book->velocity, -25.0f * 0.94f);
  EXPECT_EQ(book->leaving, 0);
}

TEST_F(BookTest, StereoIsOffWhileTheBookIsShown) {
  Config::setStereo3D(&GameGlobals::config, true);
  // Cleared after the setter, so that the mark seen below can come only from opening the book.
  GameGlobals::config.dirty = 0;
  BookMenu* book = open();
  EXPECT_FALSE(GameGlobals::config.bit(Config::stereo3D));
  EXPECT_EQ(GameGlobals::config.dirty, 1);
  GameGlobals::config.dirty = 0;
  book->release();
  screen = nullptr;
  EXPECT_TRUE(GameGlobals::config.bit(Config::stereo3D));
  EXPECT_EQ(GameGlobals::config.dirty, 1);

  // Without stereo nothing changes either way.
  Config::setStereo3D(&GameGlobals::config, false);
  GameGlobals::config.dirty = 0;
  book = open();
  book->release();
  screen = nullptr;
  EXPECT_EQ(GameGlobals::config.dirty, 0);
}

TEST_F(BookTest, AChosenRowHandsOverWithItsMission) {
  finish(0, 7);
  GameGlobals::bookTopRow = 12;
  BookMenu* book = open();
  const Actor* actor = book;  // taken while the book lives (a virtual base)
  ASSERT_EQ(book->rowCodes[3], 8);  // "A Tragic Accident"
  // Differs from the expected 8, so the value must come from the hand-over.
  GameGlobals::missionIndex = 0;
  press(450, 90 * 3 + 45);
  tick();
  releaseAt(450, 90 * 3 + 45);
  tick();
  ASSERT_EQ(book->leaving, 1);
  for (int i = 0; i < 16; ++i) tick();  // the 0.5 s fade-out
  EXPECT_FALSE(isListed(actor));
  EXPECT_EQ(GameGlobals::missionIndex, 8u);
  EXPECT_EQ(GameGlobals::bookTopRow, 12);
  // The book went with the hand-over, so TearDown must not release it again.
  screen = nullptr;
}

}  // namespace
