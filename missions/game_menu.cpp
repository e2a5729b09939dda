/*
 * Runs one mission from the first fade-in to the return to the menus. The constructor lays the
 * city, then creates the mission inside it; after that the screen only reacts to calls. complete()
 * and fail() settle the outcome once and start a fade, and onTransitionDone(), called at the
 * fade's end, tears the world down and picks the next screen. pause() and drawPauseMenu() form a
 * side loop through app->paused, and aborting there is just another way into fail().
 */
#include "missions/game_menu.h"

#include <GL/gl.h>

#include "city/area.h"
#include "city/road.h"
#include "city/xing.h"
#include "engine/config_store.h"
#include "engine/delayed.h"
#include "engine/gfx/renderer.h"
#include "engine/gfx/text.h"
#include "engine/globals.h"
#include "engine/input.h"
#include "engine/platform_state.h"
#include "engine/sound/sound.h"
#include "missions/mission_factory.h"
#include "platform/platform.h"
#include "player/chopper.h"
#include "rules/mission.h"
#include "ui/app.h"
#include "ui/fader.h"
#include "ui/screens.h"

namespace {

void playUi(u16 id, f32 volume, f32 pitch) {
  if (gSound) gSound->play(id, volume, pitch);
}

// The two confirmation voices of the pause menu.
void playPauseVoices() {
  playUi(SoundId::Pickup, 0.5f, 2.0f);
  playUi(SoundId::Click, 0.5f, 1.0f);
}

// Moving the read index up to the write index drops the waiting taps without touching the entries.
void emptyTapRing() {
  if (gInput) gInput->tapRingRead = gInput->tapRingWrite;
}

void clearEscape() {
  if (gInput) gInput->keys[InputState::kEscape] = 0;
}

// The cursor is shown only while the mouse is captured, so a second call, such as release() after
// a pause, doesn't show it again.
void releaseCapture() {
  if (Platform::mouseCaptured) platformShowCursor(true);
  clearEscape();
  Platform::mouseCaptured = 0;
}

void freezePlayer() {
  // A mission that built nothing has no helicopter to freeze.
  if (Chopper* c = playerChopper()) c->frozen = 1;
}

// The city's four corners, in corner order.
constexpr i32 kCornerCells[4][2] = {{-400, -400}, {400, -400}, {-400, 400}, {400, 400}};

MenuItem* buildGame(i32, App* app, i32) { return poolNew<GameMenu>(app); }

}  // namespace

GameMenu::GameMenu(App* owner_) : Actor(Actor::kLinkAtBirth), app(owner_) {
  owner = owner_;
  completed = failed = 0;
  // Set before the mission is built, so that code run from a mission's constructor already finds a
  // governor.
  GameGlobals::governor = this;
  message = nullptr;

  fadeIn(1.0f);
  if (app) app->startMusic(SoundId::MusicGame, 0.4f, 2.0f, 1.0f);

  if (gInput) {
    gInput->relayout();
    // Dated 128 ticks back so that neither release looks recent; resuming from a pause dates them
    // to the current tick instead.
    gInput->lastRelease[0] = gInput->lastRelease[1] = gInput->ticks - 128;
  }
  if (gRenderer) {
    gRenderer->clearColour = 0;
    gRenderer->setFocalLength(2.0f);
  }

  // The corners form a square ring: 0-1 and 2-3 are joined along x, 0-2 and 1-3 along z.
  for (int i = 0; i < 4; ++i) corners[i] = poolNew<Xing>(kCornerCells[i][0], kCornerCells[i][1], 1u);
  Xing::connect(corners[0], corners[1], true);
  Xing::connect(corners[2], corners[3], true);
  Xing::connect(corners[0], corners[2], false);
  Xing::connect(corners[1], corners[3], false);

  const u32 areaFlags = 0;
  const CellRect rect{-400, -400, 800, 800};
  Area* root = poolNew<Area>(0.0f, 0.0f, 0.0f, 0u, corners[0], corners[1], corners[2], corners[3], &areaFlags, &rect);
  // The root must be set before createMission, because mission anchors are paths of child ids that
  // start from it.
  GameGlobals::cityRoot = root;
  Node::addChild(GameGlobals::worldRoot, root, false, -1, true);

  if (!Platform::mouseCaptured) platformShowCursor(false);
  clearEscape();
  Platform::mouseCaptured = 1;

  createMission((i32)GameGlobals::missionIndex);
  // Nothing built (no mission, or no helicopter to lose or pause with): the
  // screen could never end, so the mission fails at once.
  if (!GameGlobals::mission || !GameGlobals::player) fail();
}

bool GameMenu::complete(i32 how) {
  // Once the mission is decided this returns false, so a second outcome neither saves progress nor
  // starts another fade.
  if (!Governor::complete(how)) return false;
  Config& config = GameGlobals::config;
  config.setBit(missionProgressBit(GameGlobals::difficulty, GameGlobals::missionIndex), true);
  // A dirty byte left by a failed save is retried here; cheat mode saves nothing.
  Config::saveIfDirty(&config);
  // how travels through the fade to onTransitionDone, where 2 leads to the end scene and other
  // values to the book.
  fadeOut(3.0f, this, how);
  freezePlayer();
  return true;
}

bool GameMenu::fail() {
  if (!Governor::fail()) return false;
  fadeOut(3.0f, this, 0);
  freezePlayer();
  return true;
}

void GameMenu::pause() {
  if (decided()) return;
  releaseCapture();
  if (gSound) {
    // The muted byte is lifted just while the two voices are started, then set again for the pause
    // itself.
    gSound->setMuted(true);
    gSound->muted = 0;
    playPauseVoices();
    gSound->muted = 1;
  }
  if (app) app->paused = 1;
  // Taps made before the pause are dropped, so the pause menu can't take one of them as a choice.
  emptyTapRing();
  if (gInput) gInput->relayout();
}

bool GameMenu::isPaused() { return app && app->paused; }

void GameMenu::showMessage(const char* text, f32 seconds) {
  message = text;
  // Thirty ticks make a second: 10 seconds asked for at tick 600 expire at 900.
  messageExpiry = (u32)((f32)GameGlobals::tick + seconds * 30.0f);
}

void GameMenu::drawOverlay() {
  const f32 s = GameGlobals::orthoHalfWidth / 1.5f;
  glEnable(GL_BLEND);
  MenuItem::drawSorted();
  glDisable(GL_BLEND);
  if (message) {
    drawText(0, 0.5f, s * 0.25f, 0x31, 1, 1, 0, 1, message);
    // The signed difference keeps the test right when the tick counter wraps. With expiry 900 the
    // text is drawn a last time at tick 901, then cleared.
    if ((i32)(GameGlobals::tick - messageExpiry) > 0) message = nullptr;
  }
  if (completed)
    drawText(0, s * 0.2f, s * 0.4f, 0x71, 1, 1, 1, 1, "MISSION COMPLETE");
  else if (failed)
    drawText(0, s * 0.2f, s * 0.4f, 0x71, 1, 1, 1, 1, "MISSION FAILED");
}

void GameMenu::drawPauseMenu() {
  const f32 s = GameGlobals::orthoHalfWidth / 1.5f;
  drawText(0, 0.5f, s * 0.4f, 0x71, 1, 1, 1, 1, "ABORT MISSION");
  drawText(0, s * 0.4f - 0.5f, s * 0.4f, 0x71, 1, 1, 1, 1, "RESUME");
  if (!gInput) return;

  bool abort = false;
  // Escape skips the tap test and leaves abort false, so it means resume. A tap outside the middle
  // band is used up and ignored; inside it, y 0.3 aborts and y -0.2 resumes.
  if (!gInput->keys[InputState::kEscape]) {
    f32 x, y;
    if (!popTap(&x, &y)) return;
    if (!(x > -1 && x < 1 && y > -0.5f && y < 0.5f)) return;
    abort = y > 0;
  }

  if (!Platform::mouseCaptured) platformShowCursor(false);
  Platform::mouseCaptured = 1;
  clearEscape();
  gInput->lastRelease[0] = gInput->lastRelease[1] = gInput->ticks;
  emptyTapRing();
  gInput->relayout();
  // Sound comes back before the voices here, so the muted byte needs no lifting as in pause().
  if (gSound) gSound->setMuted(false);
  playPauseVoices();
  if (app) app->paused = 0;

  if (abort) {
    fail();
    // current takes the place and size of the chosen label before the sparkle starts.
    current.x = 0;
    current.y = 0.5f;
    current.w = 2.0f;
    current.h = 0.4f;
  } else {
    current.x = 0;
    current.y = -0.1f;
    current.w = 1.5f;
    current.h = 0.4f;
  }
  startSparkle();
}

void GameMenu::onTransitionDone(i32 arg) {
  // Copied first because release() ends by giving up this object, after which its members must not
  // be read.
  App* kept = app;
  release();
  GameGlobals::governor = nullptr;
  if (gRenderer) {
    gRenderer->clearColour = 1;
    gRenderer->setFocalLength(1.5f);
  }
  switchScreen(arg == 2 ? ScreenId::EndScene : ScreenId::BookAfterGame, kept, 0);
}

void GameMenu::release() {
  releaseCapture();

  if (GameGlobals::player) {
    GameGlobals::player->release();
    GameGlobals::player = nullptr;
  }

  if (Node* city = GameGlobals::cityRoot) {
    // Unlinked before it is destroyed, so that releasing the world root further down doesn't reach
    // the city again.
    city->unlink();
    static_cast<Area*>(city)->destroy();
    GameGlobals::cityRoot = nullptr;
  }

  // Edge by edge: the road leaving the lower corner toward the other, then the one back.
  // Directions: 2 towards +x, 3 towards +z; d ^ 2 is the way back.
  const int edges[4][3] = {{1, 3, 3}, {0, 2, 3}, {2, 3, 2}, {0, 1, 2}};
  for (const auto& e : edges) {
    Xing* lo = corners[e[0]];
    Xing* hi = corners[e[1]];
    if (!lo || !hi) continue;
    const int up = e[2];
    // For the edge {1, 3, 3} this releases the road leaving corner 1 in direction 3, then the one
    // leaving corner 3 in direction 3 ^ 2 = 1. The crossings are freed only after their roads.
    if (Road* r = lo->roads[up]) r->release();
    lo->roads[up] = nullptr;
    if (Road* r = hi->roads[up ^ 2]) r->release();
    hi->roads[up ^ 2] = nullptr;
  }
  for (Xing*& c : corners) {
    if (c) poolFree(c);
    c = nullptr;
  }

  if (GameGlobals::worldRoot) GameGlobals::worldRoot->release();
  // A new root and three empty layers are made at once, so the globals don't keep pointing at
  // released nodes.
  GameGlobals::worldRoot = poolNew<Node>();
  for (Node** layer : {&GameGlobals::debrisLayer, &GameGlobals::effectsLayer, &GameGlobals::unitsLayer}) {
    *layer = poolNew<Node>();
    Node::addChild(GameGlobals::worldRoot, *layer, false, -1, true);
  }

  // The mission goes after the world's nodes, so it is still set while they are being released.
  if (GameGlobals::mission) {
    poolFree(GameGlobals::mission);
    GameGlobals::mission = nullptr;
  }

  releaseActorNode(this, this);
}

void registerGameScreen() { ScreenSwitcher::registerBuilder(ScreenId::Game, buildGame); }
