#pragma once
// The story interpreter: a MenuItem that owns eight text lines and thirteen
// further slots, runs a script from its act one tick at a time until a
// command makes it wait, and tells its owner screen when the script ends.
// It is never attached to the scene tree: its lines, sprites and backdrop
// hang under GameGlobals::screenRoot, and it works through its Actor only.
#include "ui/menu_item.h"
#include "menus/story_command.h"

class App;
class MenuBackground;

class Story : public MenuItem {
public:
  static constexpr int kLines = 8;   // slots 0-7: MenuItemText lines
  static constexpr int kSlots = 21;  // slots 8-20: sprites or the owner's scene items

  App* app;
  i32 waitTicks = 0;      // 0: not waiting
  i32 nextLine = 0;       // the line a ShowLine with item < 0 uses next
  u8 waitSkippable = 0;   // the owner shows its skip button while set
  u8 skipRequested = 0;   // set by the owner; cleared when the wait ends
  u8 itemYScaled;
  u8 itemSizeScaled;
  u8 scaleNewSprites;
  const StoryCommand* script;
  MenuItem* owner;
  MenuBackground* backdrop = nullptr;
  f32 lineFadeSeconds = 2.0f;  // 0 or less: lines appear at once
  MenuItem* items[kSlots] = {};

  Story(const StoryCommand* script, App* app, MenuItem* owner, u8 uniformLayout, u8 itemYScaled,
        u8 itemSizeScaled, u8 scaleNewSprites);

  // The backdrop, every occupied slot, then the story itself.
  void release() override;
  void act() override;

  MenuItemText* line(int i) const;

private:
  // Runs one command; false once End has released the story.
  bool execute(const StoryCommand& c);
};
QD_POOLED(Story);
