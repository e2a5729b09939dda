#pragma once
// The story before a mission: the mission's script in a Story, a skip button
// in the top right corner shown while the script waits in a skippable pause,
// and stereoscopic 3-D off while it runs. The script's end starts the game.
#include "ui/menu_item.h"

class App;
class Story;

class StoryMenu : public MenuItem {
public:
  Story* story;
  App* app;
  MenuItemSprite* skipButton;
  u8 stereoSaved;  // the stereo setting when built, put back on release

  StoryMenu(App* app, i32 missionIndex);
  // The skip button goes with the screen; the saved stereo setting returns.
  void release() override;
  void onTransitionDone(i32 arg) override;
  void act() override;
};
QD_POOLED(StoryMenu);

// The top right corner buttons of the scripted screens (the story's skip
// button, the guide's link): a 32-pixel square of texture 55 showing one
// quarter of it, corner (u0, v0)-(u1, v1).
MenuItemSprite* newCornerButton(f32 u0, f32 v0, f32 u1, f32 v1);
// The corner square of side twice the button's that takes its taps.
bool inCornerSquare(f32 x, f32 y);

// Registers the story, credits, guide and end-scene screens with the
// switcher; the program calls it at start-up beside the other front-end
// screens.
void registerStoryScreens();
