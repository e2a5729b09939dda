#include "menus/screens.h"

#include "engine/globals.h"
#include "engine/pool.h"
#include "menus/app.h"
#include "menus/menu_item.h"
#include "missions/governor.h"

u8 commercialPending = 1;

namespace {

// The screen of an id in a pool block, e.g. `return poolNew<BookMenu>(app);`
// (null when the pool gives no block; the constructor links the screen's
// actor and does its own set-up). Ids whose screen class is not part of the
// game yet build nothing.
MenuItem* buildFor(i32 screenId, App* app, i32 missionIndex) {
  switch (screenId) {
    default:
      return nullptr;
  }
}

}  // namespace

void switchScreen(i32 screenId, App* app, i32 missionIndex) {
  if (screenId < 0 || screenId >= ScreenId::Count) return;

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
  if (screen) screen->attachToScreen();
}
