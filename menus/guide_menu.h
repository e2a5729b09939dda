#pragma once
// The guide pages: the guide script over the sky, a 3-D helicopter model the
// script moves through slot 17, and a link button in the top right corner
// that opens the guide's web page once per visit.
#include "base/math.h"
#include "ui/menu_item.h"

class App;

// The player's helicopter model on the guide pages, gliding toward the pose
// its tween values name: x and y across the ground seen from 12 units
// above, w the height between 12 (w 0) and the height it was built at
// (w 1), the angle its heading.
class GuideChopper : public MenuItem {
public:
  Placement target;
  f32 baseHeight;

  explicit GuideChopper(const Placement* at);
  void act() override;
  void draw() override;
  void drawTranslucent() override;
  void drawSorted() override;
};
QD_POOLED(GuideChopper);

class GuideMenu : public MenuItem {
public:
  MenuItemSprite* linkButton;
  u8 linkUsed;
  GuideChopper* chopper;  // not owned: the story's slot 17 holds it
  App* app;

  explicit GuideMenu(App* app);
  void act() override;
  // At the script's end: the link button goes, then the main menu.
  void onTransitionDone(i32 arg) override;
};
QD_POOLED(GuideMenu);
