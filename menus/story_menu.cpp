/*
 * Runs the story screen that precedes a mission and registers the scripted screens with the
 * switcher. The constructor turns stereo off, starts the mission's script in a Story and adds the
 * skip button; act sets the camera, shows or hides the button and turns a tap on it into a skip
 * request. When the script ends, the Story calls onTransitionDone, which opens the game screen and
 * then releases this one, restoring stereo. The corner button helpers are shared through the
 * header.
 */
#include "menus/story_menu.h"

#include "engine/globals.h"
#include "engine/gfx/renderer.h"
#include "engine/input.h"
#include "engine/pool.h"
#include "engine/sound/sound.h"
#include "ui/app.h"
#include "menus/credits_menu.h"
#include "menus/end_scene_menu.h"
#include "menus/guide_menu.h"
#include "ui/screens.h"
#include "menus/story.h"
#include "menus/story_scripts.h"

namespace {

// The 2-D size of 32 pixels.
f32 cornerSize() { return GameGlobals::orthoHalfWidth * 64 / (f32)GameGlobals::screenWidth; }

void playPress() {
  if (!gSound) return;
  gSound->play(SoundId::Pickup, 0.5f, 2.0f);
  gSound->play(SoundId::Click, 0.5f, 1.0f);
}

// These adapters give the constructors the one signature the switcher's table takes; just the
// story uses the mission index.
MenuItem* buildStory(i32, App* app, i32 mission) { return poolNew<StoryMenu>(app, mission); }
MenuItem* buildCredits(i32, App* app, i32) { return poolNew<CreditsMenu>(app); }
MenuItem* buildGuide(i32, App* app, i32) { return poolNew<GuideMenu>(app); }
MenuItem* buildEndScene(i32, App* app, i32) { return poolNew<EndSceneMenu>(app); }

}  // namespace

void registerStoryScreens() {
  ScreenSwitcher::registerBuilder(ScreenId::Story, buildStory);
  ScreenSwitcher::registerBuilder(ScreenId::Credits, buildCredits);
  ScreenSwitcher::registerBuilder(ScreenId::CreditsAfterEndScene, buildCredits);
  ScreenSwitcher::registerBuilder(ScreenId::Guide, buildGuide);
  ScreenSwitcher::registerBuilder(ScreenId::EndScene, buildEndScene);
}

MenuItemSprite* newCornerButton(f32 u0, f32 v0, f32 u1, f32 v1) {
  MenuItemSprite* b = poolNew<MenuItemSprite>(TextureId::CornerButtons, (u8)0);
  if (!b) return nullptr;
  const f32 s = cornerSize();
  b->anchorX = 1;
  b->anchorY = 1;
  // Set in by half a side from the top right anchor, so a square centred there touches both screen
  // edges.
  b->current.x = b->current.y = -s / 2;
  b->current.w = b->current.h = s;
  b->current.r = b->current.g = b->current.b = b->current.a = 1;
  const f32 uv[4][2] = {{u0, v0}, {u0, v1}, {u1, v1}, {u1, v0}};
  for (int i = 0; i < 4; ++i) {
    b->texCoords[i][0] = uv[i][0];
    b->texCoords[i][1] = uv[i][1];
  }
  // With start, end and current equal, interpolating between them leaves the button where it is.
  b->from = b->to = b->current;
  b->attachToScreen();
  return b;
}

bool inCornerSquare(f32 x, f32 y) {
  const f32 s = cornerSize();
  // The tap area reaches two sides in from the corner: with a side of 0.1 and a half width of 1.5,
  // x must exceed 1.3.
  return x > GameGlobals::orthoHalfWidth - 2 * s && y > GameGlobals::orthoHalfHeight - 2 * s;
}

StoryMenu::StoryMenu(App* app_, i32 missionIndex) : Actor(Actor::kLinkAtBirth), story(nullptr), app(app_), skipButton(nullptr) {
  Config& config = GameGlobals::config;
  stereoSaved = config.bit(Config::stereo3D) ? 1 : 0;
  // The old setting is saved before it is switched off, because release compares against
  // stereoSaved to decide whether to put it back.
  if (stereoSaved) Config::setStereo3D(&config, false);
  // An index the table does not have builds no story (the screen then
  // waits); the switcher only passes the book's rows.
  if (missionIndex >= 0 && missionIndex < kStoryScriptCount)
    story = poolNew<Story>(storyScripts[missionIndex], app, this, (u8)(missionIndex != 0), (u8)0, (u8)1, (u8)0);
  skipButton = newCornerButton(0.5f, 0, 1, 0.5f);
}

void StoryMenu::release() {
  if (skipButton) skipButton->release();
  skipButton = nullptr;
  Config& config = GameGlobals::config;
  if (config.bit(Config::stereo3D) != (stereoSaved != 0)) Config::setStereo3D(&config, stereoSaved != 0);
  releaseActorNode(this, this);
}

void StoryMenu::onTransitionDone(i32 arg) {
  // The story passes 0 at the end of its script; other values are ignored.
  if (arg != 0) return;
  // Built first, released after: the game screen starts while stereo is
  // still off, and the mission then gets the saved setting back.
  App* owner = app;
  story = nullptr;  // the story releases itself right after this
  switchScreen(ScreenId::Game, owner, 0);
  release();
}

void StoryMenu::act() {
  static const f32 kAngles[3] = {0, 0, 0};
  static const Placement kEye = {0, 12, 0, -90, 90, 0};
  gRenderer->setCamera(kAngles, &kEye);

  // Once a skip is requested the button hides and further taps do nothing, until the story clears
  // the request at the end of the wait.
  const bool canSkip = story && story->waitSkippable && !story->skipRequested;
  if (skipButton) skipButton->current.a = canSkip ? 1.0f : 0.0f;

  f32 x, y;
  if (!popTap(&x, &y)) return;
  // Taps are used up even when no skip is possible, so an early tap cannot skip a later pause.
  gInput->tapRingRead = gInput->tapRingWrite;  // one tap per tick
  if (canSkip && inCornerSquare(x, y)) {
    playPress();
    // The wait is not cut to zero. Story::act copies this flag to forceStep on each waiting tick,
    // and the line below sets forceStep without waiting for that.
    story->skipRequested = 1;
    app->forceStep = 1;
  }
}
