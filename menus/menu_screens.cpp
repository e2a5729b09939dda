#include "menus/menu_screens.h"

#include "engine/pool.h"
#include "menus/book_menu.h"
#include "menus/commercial_menu.h"
#include "menus/logo_menu.h"
#include "menus/main_menu.h"
#include "menus/screens.h"

namespace {

MenuItem* buildLogo(App* app, i32) { return poolNew<LogoMenu>(app); }
MenuItem* buildCommercial(App* app, i32) { return poolNew<CommercialMenu>(app); }
MenuItem* buildTitle(App* app, i32) { return poolNew<MainMenu>(app, (u8)0); }
MenuItem* buildMainPage(App* app, i32) { return poolNew<MainMenu>(app, (u8)1); }
MenuItem* buildBook(App* app, i32) { return poolNew<BookMenu>(app); }

}  // namespace

void registerMenuScreens() {
  registerScreenBuilder(ScreenId::Logo, buildLogo);
  registerScreenBuilder(ScreenId::Commercial, buildCommercial);
  for (i32 id : {ScreenId::TitleAfterLogo, ScreenId::TitleAfterCommercial, ScreenId::TitleFromBook,
                 ScreenId::TitleAfterCredits})
    registerScreenBuilder(id, buildTitle);
  registerScreenBuilder(ScreenId::MainFromGuide, buildMainPage);
  registerScreenBuilder(ScreenId::Book, buildBook);
  registerScreenBuilder(ScreenId::BookAfterGame, buildBook);
}
