/*
 * Shows the mission list as a scrolling page and turns a tap into the next screen. act moves
 * offset and velocity from the pointer and wheel, carries whole rows over into topRow and calls
 * buildBookRows when that changes. buildBookRows writes the shared text that drawSorted prints
 * and, in step with it, the row codes that tapAt looks up. A chosen row starts the fades and sets
 * leaving, which stops further input; onTransitionDone then frees the menu and switches screen.
 */
#include "menus/book_menu.h"

#include <GL/gl.h>

#include <cstdlib>
#include <cstring>

#include "engine/globals.h"
#include "engine/gfx/renderer.h"
#include "engine/gfx/text.h"
#include "engine/input.h"
#include "base/math.h"
#include "engine/sound/sound.h"
#include "ui/app.h"
#include "ui/fader.h"
#include "menus/menu_background.h"
#include "ui/screens.h"

namespace {

// The book's layout: "BACK TO TITLE", a spacer, then per chapter its
// heading, its missions and a spacer, and "BACK TO TITLE" again.
struct BookRow {
  enum Kind : u8 { Back, Empty, Heading, Mission } kind;
  u8 value;  // chapter of a heading, index of a mission
};

// Two rows at the top, a heading and a spacer for each of 8 chapters, 38 missions and the last row
// make 2 + 16 + 38 + 1 = 57, so the chapter sizes and kBookRows must change together.
struct BookLayout {
  BookRow rows[kBookRows];
  BookLayout() {
    int r = 0, mission = 0;
    rows[r++] = {BookRow::Back, 0};
    rows[r++] = {BookRow::Empty, 0};
    for (int c = 0; c < kChapterCount; ++c) {
      rows[r++] = {BookRow::Heading, (u8)c};
      for (int j = 0; j < chapterSizes[c]; ++j) rows[r++] = {BookRow::Mission, (u8)mission++};
      rows[r++] = {BookRow::Empty, 0};
    }
    rows[r++] = {BookRow::Back, 0};
  }
};

const BookLayout& layout() {
  static const BookLayout l;
  return l;
}

// Appends to MenuState::bookText, never past its end.
class TextWriter {
public:
  TextWriter() { MenuState::bookText[0] = 0; }
  void put(const char* s) {
    while (*s && used_ + 1 < sizeof(MenuState::bookText)) MenuState::bookText[used_++] = *s++;
    MenuState::bookText[used_] = 0;
  }
  void put(char c) {
    const char s[2] = {c, 0};
    put(s);
  }

private:
  size_t used_ = 0;
};

// Status icons: the icon font, one glyph, back to Font1.
const char* const kStatusIcons[3] = {"\x08!\x06", "\x08#\x06", "\x08\x22\x06"};  // finished, open, locked

void play(u16 id, f32 volume, f32 pitch) {
  if (gSound) gSound->play(id, volume, pitch);
}

}  // namespace

void buildBookRows(BookMenu* book, i32 first) {
  TextWriter text;
  int codes = 0;
  // Adds one line of text and one code together, so line n on screen and rowCodes[n] describe the
  // same row.
  auto append = [&](const char* a, const char* b, const char* c, u8 code, bool newline) {
    text.put(a);
    text.put(b);
    text.put(c);
    if (newline) text.put('\n');
    if (codes < kBookVisibleCodes) book->rowCodes[codes++] = code;
  };

  const u32 difficulty = GameGlobals::difficulty;
  int mission = 0;
  bool allOpen = true, locked = false;
  // Scanned from the top every time: the chapters above the window decide
  // which of the visible ones are locked.
  for (int r = 0; r < first + 8 && mission < kMissionCount; ++r) {
    const BookRow& row = layout().rows[r];
    const bool shown = r >= first;
    switch (row.kind) {
      case BookRow::Back:
        if (shown) append("\x07", "BACK TO TITLE", "\x06", BookRowCode::BackToTitle, true);
        break;
      case BookRow::Empty:
        if (shown) append("", "", "", BookRowCode::Blank, true);
        break;
      case BookRow::Heading:
        // Locking is decided only at headings: an unfinished mission leaves the rest of its own
        // chapter open but locks the chapters after it. Once set, locked holds to the end, and
        // even finished missions there show as locked.
        if (!allOpen) locked = true;
        if (shown) append("\x07", chapterTitles[row.value], "\x06", BookRowCode::Blank, true);
        break;
      case BookRow::Mission: {
        const bool finished = GameGlobals::config.bit(missionProgressBit(difficulty, row.value));
        const int status = locked ? 2 : (finished ? 0 : 1);
        if (!finished) allOpen = false;
        const u8 code = status == 2 ? (u8)BookRowCode::Locked : row.value;
        if (shown) append(missionTitles[row.value], " ", kStatusIcons[status], code, true);
        ++mission;
        break;
      }
    }
  }
  // The scan stops at the last mission, row 54, so the two closing rows are added by hand. From
  // first = 47 that makes 8 + 2 = 10 rows, exactly kBookVisibleCodes.
  if (mission == kMissionCount) {
    append("", "", "", BookRowCode::Blank, true);
    append("\x07", "BACK TO TITLE", "\x06", BookRowCode::BackToTitle, false);
  }
  while (codes < kBookVisibleCodes) book->rowCodes[codes++] = BookRowCode::Blank;
}

BookMenu::BookMenu(App* app_) : Actor(Actor::kLinkAtBirth), app(app_) {
  Config& config = GameGlobals::config;
  stereoSaved = config.bit(Config::stereo3D) ? 1 : 0;
  if (stereoSaved) Config::setStereo3D(&config, false);
  fadeIn(1.0f);
  const Placement at = {0, -20, 0, 0, 0, 0};
  backdrop = poolNew<BackgroundSea>(&at);
  if (backdrop) backdrop->attachToScreen();
  app->startMusic(SoundId::MusicBook, 0.7f, 5.0f, 1.0f);
  topRow = GameGlobals::bookTopRow;
  buildBookRows(this, topRow);
}

void BookMenu::release() {
  Config& config = GameGlobals::config;
  if (config.bit(Config::stereo3D) != (stereoSaved != 0)) Config::setStereo3D(&config, stereoSaved != 0);
  if (backdrop) backdrop->release();
  backdrop = nullptr;
  releaseActorNode(this, this);
}

void BookMenu::onTransitionDone(i32) {
  // Copied out first because release gives up this object, and its members must not be read
  // afterwards.
  const i32 screen = nextScreen;
  const i32 mission = missionIndex;
  App* owner = app;
  release();
  switchScreen(screen, owner, mission);
}

bool BookMenu::tapAt(i32 releaseY) {
  const f32 height = GameGlobals::screenHeight;
  const f32 rowHeight = 0.15f * height;
  // With a height of 1000 a row is 150 pixels; a release at y 700 with offset -30 gives (300 + 30)
  // / 150 = 2.2, so row 2.
  i32 row = (i32)(((f32)(GameGlobals::screenHeight - releaseY) - offset) / rowHeight);
  if (row < 0) row = 0;
  if (row > kBookVisibleCodes - 1) row = kBookVisibleCodes - 1;
  const u8 code = rowCodes[row];
  if (code == BookRowCode::Locked) {
    play(SoundId::Refusal, 1.0f, 1.0f);
    play(SoundId::Click, 0.5f, 1.0f);
    return false;
  }
  if (code == BookRowCode::Blank) return false;

  play(SoundId::Pickup, 0.5f, 2.0f);
  play(SoundId::Click, 0.5f, 1.0f);
  const f32 ho = GameGlobals::orthoHalfHeight;
  current.x = 0;
  // Centre of the row in ortho units: its top edge less half of the 0.3 * ho row height. Row 2
  // with offset -30 at height 1000 gives 0.46 - 0.15 = 0.31 of ho.
  current.y = ho * (1 - (rowHeight * row + offset) / (0.5f * height)) - 0.15f * ho;
  current.w = 2.0f;
  current.h = 0.3f * ho;
  startSparkle();
  app->musicFadeTicks = 15;
  // Brings the level to about zero over the 15 ticks. The negative step is also what makes
  // App::fadeMusic stop the track at the end.
  app->musicVolumeStep = -app->musicVolume / 15;
  if (code == BookRowCode::BackToTitle) {
    nextScreen = ScreenId::TitleFromBook;
  } else {
    nextScreen = ScreenId::Story;
    missionIndex = code;
    GameGlobals::bookTopRow = (u8)topRow;
  }
  fadeOut(0.5f, this, 0);
  leaving = 1;
  return true;
}

void BookMenu::act() {
  if (leaving) return;
  InputState* in = gInput;
  if (!in) return;

  if (in->pointerDown) {
    if (!wasDown) dragging = 0;
    // More than 8 pixels on either axis makes the press a drag for good, so letting go no longer
    // counts as a tap.
    if (!dragging && (std::abs(in->pointer[0] - in->pressPosition[0]) > 8 ||
                      std::abs(in->pointer[1] - in->pressPosition[1]) > 8))
      dragging = 1;
    if (dragging) {
      const f32 d = (f32)(in->pressPosition[1] - in->pointer[1]);
      offset += d;
      velocity = velocity * 0.75f + d * 0.25f;
      // Moves the reference point along, so the next d is one tick's movement and not the whole
      // distance since the press.
      in->pressPosition[1] = in->pointer[1];
    }
  } else {
    if (wasDown && !dragging && tapAt(in->releasePosition[1])) return;
    // Inertia, then the wheel (positive toward the start of the book).
    offset += velocity;
    velocity *= 0.94f;
    const f32 w = in->wheel * 0.25f;
    in->wheel = 0;
    offset += w;
    velocity += w * 0.25f;
  }

  wasDown = in->pointerDown;
  const f32 rowHeight = 0.15f * GameGlobals::screenHeight;
  const i32 old = topRow;
  // Trades whole rows for topRow: with 150-pixel rows, offset 40 at row 5 becomes -110 at row 4.
  // At the first row the list stops and bounces back at a fifth of its speed.
  while (offset > 0) {
    topRow -= 1;
    offset -= rowHeight;
    if (topRow < 0) {
      topRow = 0;
      offset = 0;
      velocity *= -0.2f;
    }
  }
  while (offset <= -rowHeight) {
    topRow += 1;
    offset += rowHeight;
    if (topRow > kBookLastTopRow) {
      topRow = kBookLastTopRow;
      // One pixel inside the allowed range, so the loop ends here instead of stepping past the
      // last row again.
      offset = 1 - rowHeight;
      velocity *= -0.2f;
    }
  }
  if (topRow != old) {
    play(SoundId::Click, 0.25f, 3.0f);
    buildBookRows(this, topRow);
  }
}

void BookMenu::drawTranslucent() { gRenderer->pushSorted(this, 0); }

void BookMenu::drawSorted() {
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  gRenderer->boundTexture = -1;

  const f32 wo = GameGlobals::orthoHalfWidth;
  const f32 ho = GameGlobals::orthoHalfHeight;
  const f32 size = wo * 0.3f / 1.5f;
  f32 y = ho * (1 - offset / (0.5f * GameGlobals::screenHeight));
  char line[sizeof(MenuState::bookText)];
  for (const char* p = MenuState::bookText; *p;) {
    const char* end = std::strchr(p, '\n');
    const size_t n = end ? (size_t)(end - p) : std::strlen(p);
    std::memcpy(line, p, n);
    line[n] = 0;
    if (n) drawText(0, y, size, 0x11, 1, 1, 1, 1, line);
    // Matches the 0.15 of screen height per row used in tapAt, as the full height spans 2 * ho;
    // change both together or taps land on the wrong row.
    y -= 0.3f * ho;
    if (!end) break;
    p = end + 1;
  }

  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  glEnable(GL_BLEND);
  MenuItem::drawSorted();
}
