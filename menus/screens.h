#pragma once
// The screen switcher: exactly one screen hangs under GameGlobals::screenRoot
// at a time; screens hand over from their MenuItem::onTransitionDone.
#include "engine/types.h"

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

// Builds the screen of that id and attaches it; ids outside 0-14 do nothing.
// missionIndex is used by ScreenId::Story only. Never releases anything: the
// caller owns the old screen.
void switchScreen(i32 screenId, App* app, i32 missionIndex);

// Builds one screen in a pool block with its constructor's arguments; null
// when the pool gives no block. The screens live in a higher layer than the
// switcher, so they register their builders at start-up.
typedef MenuItem* (*ScreenBuilder)(App* app, i32 missionIndex);
void registerScreenBuilder(i32 screenId, ScreenBuilder builder);
// Forgets every builder (tests that run the switcher bare).
void clearScreenBuilders();

// Opens one of the two web pages (0 the guide's, 1 the advertising page's).
// The link store sits above the menus, so the program fills this at
// start-up; null opens nothing.
extern void (*screenOpenWebLink)(u8 which);

// Set once per run: the logo's first hand-over shows the advertising page.
extern u8 commercialPending;
