// The engine's singletons, made once the GL context exists and gone before
// it is released.
#include "engine/gfx/gl_entry_points.h"
#include "engine/gfx/renderer.h"
#include "engine/gfx/text.h"
#include "engine/gfx/texture.h"
#include "engine/input.h"
#include "engine/platform_state.h"
#include "engine/pool.h"
#include "engine/sound/sound.h"
#include "forces/register_forces.h"
#include "menus/menu_screens.h"
#include "menus/story_menu.h"
#include "missions/game_menu.h"
#include "platform/platform.h"
#include "player/chopper.h"
#include "platform/platform_audio.h"
#include "run/program.h"
#include "run/weblink.h"
#include "ui/app.h"
#include "ui/screens.h"

void startEngine() {
  loadFramebufferEntryPoints();
  Platform::timerFrequency = platformCounterFrequency();

  gTextureBank = new TextureBank();
  gTextBuffer = new TextBuffer();
  gDebugOverlay = new DebugOverlay();
  gInput = new InputState();
  gPoolTable = new PoolTable();
  gSound = new Sound(platformAudio());
  gRenderer = new Renderer();
  gApp = new App();
  registerChopperHooks();
  registerForces();  // the city builds its ground units through the spawn table
  ScreenSwitcher::openWebLink = openWebLink;
  registerMenuScreens();
  registerStoryScreens();
  registerGameScreen();
}

void stopEngine() {
  // The pool's blocks are never handed back; the App lives to the end.
  delete gPoolTable;
  gPoolTable = nullptr;
  delete gRenderer;
  gRenderer = nullptr;
  delete gSound;
  gSound = nullptr;
  delete gInput;
  gInput = nullptr;
  delete gTextBuffer;
  gTextBuffer = nullptr;
  delete gDebugOverlay;
  gDebugOverlay = nullptr;
  delete gTextureBank;
  gTextureBank = nullptr;
}
