/*
 * Runs the builder registered for a screen id and attaches what it returns, setting the mission
 * index, streaks and governor around that call.
 */
#include "ui/screens.h"

#include "engine/globals.h"
#include "rules/governor.h"
#include "ui/app.h"
#include "ui/menu_item.h"

// A second registration for an id replaces the first.
void ScreenSwitcher::registerBuilder(i32 screenId, ScreenBuilder builder) {
  if (screenId < 0 || screenId >= ScreenId::Count) return;
  builders[screenId] = builder;
}

void ScreenSwitcher::resetToStart() {
  commercialPending = 1;
  for (ScreenBuilder& b : builders) b = nullptr;
  openWebLink = nullptr;
}

void switchScreen(i32 screenId, App* app, i32 missionIndex) {
  if (screenId < 0 || screenId >= ScreenId::Count) return;

  // Done before the build so that the new screen's constructor already sees the mission index.
  switch (screenId) {
    case ScreenId::Story:
      GameGlobals::missionIndex = (u32)missionIndex;
      break;
    case ScreenId::Game:
      app->hideStreaks();
      break;
    case ScreenId::BookAfterGame:
    case ScreenId::EndScene:
      app->showStreaks();
      break;
    default:
      break;
  }

  ScreenBuilder build = ScreenSwitcher::builders[screenId];
  // Without a builder or a pool block nothing is attached, but the changes above stay.
  MenuItem* screen = build ? build(screenId, app, missionIndex) : nullptr;

  if (screenId == ScreenId::Game) {
    // The game screen's constructor has set it already; a failed build must
    // leave no governor behind.
    GameGlobals::governor = screen ? dynamic_cast<Governor*>(screen) : nullptr;
  }
  if (screen) screen->attachToScreen();
}
