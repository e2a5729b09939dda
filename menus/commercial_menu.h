#pragma once
// The advertising page for the phone and tablet edition, shown once per run
// after the maker's logo: a short script over the bamboo with a link button
// in the lower right that opens the second web page.
#include "ui/menu_item.h"
#include "menus/story_command.h"

class App;

extern const StoryCommand commercialScript[];
extern const int kCommercialScriptLength;  // commands, End included

class CommercialMenu : public MenuItem {
public:
  MenuItemSprite* linkButton;
  u8 linkUsed = 0;  // the link opens once per visit
  App* app;

  explicit CommercialMenu(App* app);
  void act() override;
  // At the script's end: the link button goes, then the title.
  void onTransitionDone(i32 arg) override;
};
QD_POOLED(CommercialMenu);
