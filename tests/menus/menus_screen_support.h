#pragma once
// Shared by the main-menu and book tests: the menu fixture on a landscape
// 900 x 600 screen with an input model, a sound system and an App, taps
// given in 2-D units, and a look at the settings file.
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "engine/input.h"
#include "engine/sound/sound.h"
#include "menus/menu_state.h"
#include "ui/app.h"
#include "tests/ui/ui_fixture.h"
#include "platform/platform_audio.h"

class ScreenTest : public MenusTest {
protected:
  void SetUp() override {
    MenusTest::SetUp();
    MenuState::resetToStart();
    if (!gSound) gSound = new Sound(platformAudio());
    if (!gInput) gInput = new InputState;
    GameGlobals::screenWidth = 900;
    GameGlobals::screenHeight = 600;
    GameGlobals::orthoHalfWidth = 1.5f;
    GameGlobals::orthoHalfHeight = 1.0f;
    GameGlobals::portrait = 0;
    GameGlobals::player = nullptr;
    GameGlobals::cheatMode = 0;
    GameGlobals::difficulty = 0;
    GameGlobals::bookTopRow = 2;
    GameGlobals::config = Config{};
    GameGlobals::config.setBit(Config::musicOff, false);
    GameGlobals::config.dirty = 0;
    *gInput = InputState();
    app = new App();
  }
  void TearDown() override {
    // The screen under test goes with its parts, so the next test starts
    // on an empty screen (a test whose screen handed over clears it).
    if (screen) screen->release();
    screen = nullptr;
    app->stopMusic();
    app->hideStreaks();
  }

  // Press and release at a point of the 2-D drawing space, both before the
  // next tick (a tap as the menus see it).
  static void tapAt(f32 x, f32 y) {
    const i16 px = (i16)(300 * x + 450), py = (i16)(300 - 300 * y);
    onPointerDown(px, py);
    onPointerUp(px, py);
  }

  // A tick as the frame step runs it: the input's, then the actors'.
  static void tick() {
    gInput->tick();
    MenusTest::tick();
  }
  static void ticks(int n) {
    for (int i = 0; i < n; ++i) tick();
  }

  // Starts of a sound so far (the slot's start counter).
  static u16 starts(u16 id) { return gSound->slots[id].sequence; }

  // Every write of the settings replaces the file by a new one, so the
  // inode tells writes apart; 0 when there is no file.
  static ino_t settingsFileId() {
    const char* data = std::getenv("XDG_DATA_HOME");
    if (!data) return 0;
    struct stat st;
    const std::string path = std::string(data) + "/Drellmosky/QuorvelDantz/Config";
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
  }

  static int screenChildren() {
    int n = 0;
    for (Node* c = GameGlobals::screenRoot->firstChild; c; c = c->nextSibling) ++n;
    return n;
  }

  App* app = nullptr;
  MenuItem* screen = nullptr;
};
