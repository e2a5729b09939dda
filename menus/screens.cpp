/*
 * Keeps a table of builder functions indexed by screen id. Registration fills it, and switchScreen
 * then applies the state changes tied to the id, calls the builder and attaches what it returns.
 * An id without a builder still gets its state changes.
 */
#include "menus/screens.h"

#include "engine/globals.h"
#include "menus/app.h"
#include "menus/menu_item.h"
#include "missions/governor.h"

u8 commercialPending = 1;
void (*screenOpenWebLink)(u8 which) = nullptr;

namespace {

// Ids without a registered screen build nothing.
ScreenBuilder builders[ScreenId::Count] = {};

MenuItem* buildFor(i32 screenId, App* app, i32 missionIndex) {
  ScreenBuilder b = builders[screenId];
  return b ? b(app, missionIndex) : nullptr;
}

}  // namespace

void registerScreenBuilder(i32 screenId, ScreenBuilder builder) {
  if (screenId < 0 || screenId >= ScreenId::Count) return;
  builders[screenId] = builder;
}

void clearScreenBuilders() {
  for (ScreenBuilder& b : builders) b = nullptr;
}

void switchScreen(i32 screenId, App* app, i32 missionIndex) {
  if (screenId < 0 || screenId >= ScreenId::Count) return;

  // Done before the build, so a screen's constructor already finds the new mission index or streak
  // state in place.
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

  MenuItem* screen = buildFor(screenId, app, missionIndex);

  if (screenId == ScreenId::Game) {
    // The game screen's constructor has set it already; a failed build must
    // leave no governor behind.
    GameGlobals::governor = screen ? dynamic_cast<Governor*>(screen) : nullptr;
  }
  // Null covers both an id without a builder and a builder that failed; nothing is attached then.
  if (screen) screen->attachToScreen();
}
