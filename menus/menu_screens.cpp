/*
 * Connects screen ids to functions that build the front-end menus. The switcher is given one
 * builder per id, and several ids may share a builder when they lead to the same screen.
 */
#include "menus/menu_screens.h"

#include "engine/pool.h"
#include "menus/book_menu.h"
#include "menus/commercial_menu.h"
#include "menus/logo_menu.h"
#include "menus/main_menu.h"
#include "ui/screens.h"

namespace {

// The two unnamed integers are there only to fit the builder signature; these screens need just
// the app.
MenuItem* buildLogo(i32, App* app, i32) { return poolNew<LogoMenu>(app); }
MenuItem* buildCommercial(i32, App* app, i32) { return poolNew<CommercialMenu>(app); }
MenuItem* buildTitle(i32, App* app, i32) { return poolNew<MainMenu>(app, (u8)0); }
// The same class as the title, but the 1 opens it with its pages already built.
MenuItem* buildMainPage(i32, App* app, i32) { return poolNew<MainMenu>(app, (u8)1); }
MenuItem* buildBook(i32, App* app, i32) { return poolNew<BookMenu>(app); }

}  // namespace

void registerMenuScreens() {
  ScreenSwitcher::registerBuilder(ScreenId::Logo, buildLogo);
  ScreenSwitcher::registerBuilder(ScreenId::Commercial, buildCommercial);
  for (i32 id : {ScreenId::TitleAfterLogo, ScreenId::TitleAfterCommercial, ScreenId::TitleFromBook,
                 ScreenId::TitleAfterCredits})
    ScreenSwitcher::registerBuilder(id, buildTitle);
  ScreenSwitcher::registerBuilder(ScreenId::MainFromGuide, buildMainPage);
  ScreenSwitcher::registerBuilder(ScreenId::Book, buildBook);
  ScreenSwitcher::registerBuilder(ScreenId::BookAfterGame, buildBook);
}
