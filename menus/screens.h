#pragma once
// The screen switcher: exactly one screen hangs under GameGlobals::screenRoot
// at a time; screens hand over from their MenuItem::onTransitionDone.
#include "engine/types.h"

class App;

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

// Set once per run: the logo's first hand-over shows the advertising page.
extern u8 commercialPending;
