#pragma once
// The mission book: a scrolling list of the 38 missions under their chapter
// headings, with a status icon per mission at the chosen difficulty and a
// "BACK TO TITLE" row at both ends. Dragged, flicked or wheeled; a tap on a
// row opens that mission's story or goes back to the title. A chapter opens
// once every mission before it is finished.
#include "engine/pool.h"
#include "base/types.h"
#include "ui/menu_item.h"
#include "menus/menu_state.h"

class App;
class BackgroundSea;

constexpr int kMissionCount = 38;
constexpr int kChapterCount = 8;
extern const char* const missionTitles[kMissionCount];
extern const char* const chapterTitles[kChapterCount];
extern const u8 chapterSizes[kChapterCount];

// Code of a visible row: 0-37 the mission of an open or finished row.
struct BookRowCode {
  enum : u8 { Blank = 253, Locked = 254, BackToTitle = 255 };
};

constexpr int kBookRows = 57;
constexpr int kBookLastTopRow = 50;
constexpr int kBookVisibleCodes = 10;

class BookMenu : public MenuItem {
public:
  u8 stereoSaved;
  i32 topRow;
  u8 wasDown = 0;
  u8 dragging = 1;
  u8 leaving = 0;
  f32 offset = 0;    // pixels, in (-row height, 0] after each tick
  f32 velocity = 0;  // pixels per tick
  i32 nextScreen = 0;
  i32 missionIndex = 0;
  App* app;
  BackgroundSea* backdrop = nullptr;
  u8 rowCodes[kBookVisibleCodes];

  explicit BookMenu(App* app);

  void release() override;
  void drawTranslucent() override;
  void drawSorted() override;
  void onTransitionDone(i32 arg) override;
  void act() override;

private:
  // Handles a tap released at window y (pixels, y up); true when a row was chosen.
  bool tapAt(i32 releaseY);
};

// Writes MenuState::bookText and book->rowCodes for the rows from firstRow on.
void buildBookRows(BookMenu* book, i32 firstRow);

QD_POOLED(BookMenu);
