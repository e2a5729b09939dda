#pragma once
// The screen that runs a mission: it builds the city and the mission, owns
// the outcome through its Governor part, shows the mission messages and the
// outcome banners, runs the pause menu and tears the world down when the
// mission ends. It has no per-tick mission update: missions react to hooks.
#include "base/types.h"
#include "engine/pool.h"
#include "rules/governor.h"
#include "ui/menu_item.h"

class App;
class Xing;

class GameMenu : public MenuItem, public Governor {
public:
  App* app;
  Xing* corners[4] = {nullptr, nullptr, nullptr, nullptr};  // cells (-400,-400) (400,-400) (-400,400) (400,400)
  const char* message = nullptr;  // not owned: callers pass literals
  u32 messageExpiry = 0;          // the tick up to which the message stays

  explicit GameMenu(App* owner);

  // The tear-down of the whole mission world.
  void release() override;
  // The 3-second fade after complete or fail has ended: tear down and leave.
  void onTransitionDone(i32 arg) override;

  bool complete(i32 how) override;
  bool fail() override;
  void pause() override;
  void drawPauseMenu() override;
  void drawOverlay() override;
  bool isPaused() override;
  void showMessage(const char* text, f32 seconds) override;
};

QD_POOLED(GameMenu);

// Registers the game screen's builder for ScreenId::Game.
void registerGameScreen();
