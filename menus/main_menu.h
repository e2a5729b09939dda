#pragma once
// The title screen and main menu: the product logo over the falling backdrop,
// then three pages of sliding text items (main, options, difficulty). The
// options edit the Config bits at once and are saved when the page is left
// with BACK. A fixed run of option taps toggles cheat mode.
#include "engine/pool.h"
#include "base/types.h"
#include "ui/menu_item.h"

class App;
class QDLogo;
class BackgroundFreefall;

struct MainMenuPage {
  enum : i32 {
    Title = 0,       // only the logo; any tap builds the pages
    Main = 1,
    Leaving = 2,     // fade-out running; taps are taken and ignored
    Options = 3,
    Difficulty = 4,
  };
};

// The options page's items in list order, as recordOptionTap stores them.
struct OptionItem {
  enum : u8 { Music = 0, Stereo3D = 1, CameraTilt = 2, VisibleSticks = 3, Back = 4 };
};

class MainMenu : public MenuItem {
public:
  static constexpr int kItemCount = 12;
  // Indices of items[]: 0-3 main page, 4-8 options (OptionItem order),
  // 9-11 difficulty (Difficulty order).
  static constexpr int kFirstOption = 4, kFirstDifficulty = 9;

  App* app;
  i32 nextScreen = 0;  // set only when leaving
  i32 page;
  QDLogo* logo = nullptr;
  BackgroundFreefall* backdrop = nullptr;
  MenuItemSprite* badge = nullptr;
  MenuItemText* items[kItemCount] = {};

  MainMenu(App* app, u8 showMainPage);

  void release() override;
  void onTransitionDone(i32 arg) override;
  void act() override;

  void buildPages();
  void showMainPage();
  void hideMainPage();
  void showOptionsPage();
  void hideOptionsPage();
  void showDifficultyPage();
  void hideDifficultyPage();
  void updateMusicLabel();
  void updateStereoLabel();
  void updateTiltLabel();
  void updateSticksLabel();
  // Press feedback of every menu tap: two sounds, then (for an item) a
  // one-tick squash and a sparkle.
  void pressItem(MenuItem* item);

private:
  void leaveFor(i32 screenId);
  // Index of the last item of [first, first + count) that the tap hits, -1 for none.
  int hitItem(int first, int count, f32 x, f32 y);
  void handleTap(f32 x, f32 y);
};

// The access code of cheat mode: twelve option taps, oldest first.
extern const u8 kCheatSequence[12];

// Records one option tap in MenuState's ring, kept for the whole run; twelve
// taps that match kCheatSequence toggle cheat mode and sound a rising
// three-note chime.
void recordOptionTap(u8 option);

QD_POOLED(MainMenu);
