#pragma once
// The screen switcher: exactly one screen hangs under GameGlobals::screenRoot
// at a time; screens hand over from their MenuItem::onTransitionDone. The
// screens live in the layers above (menus/, missions/), so each registers
// its builder here at start-up instead of the switcher naming their classes.
#include "base/types.h"

class App;
class MenuItem;

// Several ids build the same screen; they differ in the page the main menu
// opens on and in whether the fast-forward streaks are taken off or put back.
// A struct of constants rather than an enum so that ScreenId::Story does not
// clash with the class Story, and the ids pass as plain i32.
struct ScreenId {
  enum : i32 {
    Logo = 0,
    TitleAfterLogo = 1,
    Commercial = 2,
    TitleAfterCommercial = 3,
    Book = 4,
    Credits = 5,
    Guide = 6,
    Story = 7,
    Game = 8,
    TitleFromBook = 9,
    BookAfterGame = 10,
    TitleAfterCredits = 11,
    MainFromGuide = 12,
    EndScene = 13,
    CreditsAfterEndScene = 14,
    Count = 15,
  };
};

// Makes the screen of an id in a pool block, e.g. `return poolNew<BookMenu>(app);`
// (null when the pool gives no block; the constructor links the screen's
// actor and does its own set-up).
using ScreenBuilder = MenuItem* (*)(i32 screenId, App* app, i32 missionIndex);

struct ScreenSwitcher {
  // Set once per run: the logo's first hand-over shows the advertising page.
  static inline u8 commercialPending = 1;
  // One per id; an id without one builds nothing.
  static inline ScreenBuilder builders[ScreenId::Count] = {};
  // Opens one of the two web pages (0 the guide's, 1 the advertising page's).
  // The link store sits above the menus, so start-up fills this; null opens
  // nothing.
  static inline void (*openWebLink)(u8 which) = nullptr;

  // Ids outside 0-14 are ignored.
  static void registerBuilder(i32 screenId, ScreenBuilder builder);
  // The advertising page pending again, no builders, no web-link opener.
  static void resetToStart();
};

// Builds the screen of that id and attaches it; ids outside 0-14 do nothing.
// missionIndex is used by ScreenId::Story only. Never releases anything: the
// caller owns the old screen.
void switchScreen(i32 screenId, App* app, i32 missionIndex);
