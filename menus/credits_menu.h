#pragma once
// The credits roll over the bamboo, with the version in the bottom right
// corner. No taps of its own: it ends when its script does, on the title.
#include "ui/menu_item.h"

class App;

class CreditsMenu : public MenuItem {
public:
  MenuItemText* versionText;
  App* app;

  explicit CreditsMenu(App* app);
  void release() override;
  void onTransitionDone(i32 arg) override;
};
QD_POOLED(CreditsMenu);
