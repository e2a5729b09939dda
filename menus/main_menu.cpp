/*
 * Runs the title and the menu pages as a state machine over one set of items. In each tick act
 * takes at most one tap and handleTap routes it by page; a page change is a hide call followed by
 * a show call, which only set half-second tweens going. Option and difficulty items are built off
 * screen and unclickable, and slide in when their page is shown. Going to another screen is a
 * separate path: leaveFor stores the target and starts a fade, and onTransitionDone makes the
 * switch.
 */
#include "menus/main_menu.h"

#include "engine/delayed.h"
#include "engine/globals.h"
#include "engine/gfx/renderer.h"
#include "engine/input.h"
#include "base/math.h"
#include "engine/pool.h"
#include "engine/sound/sound.h"
#include "ui/app.h"
#include "ui/fader.h"
#include "menus/logo_menu.h"
#include "menus/menu_background.h"
#include "menus/menu_state.h"
#include "ui/screens.h"

namespace {

// Option labels: name, two blanks, the icon font, the box glyph ('!' ticked,
// '"' empty), back to Font2.
const char* const kLabels[4][2] = {
    {"MUSIC  \x08\x22\x07", "MUSIC  \x08!\x07"},
    {"STEREOSCOPIC 3D  \x08\x22\x07", "STEREOSCOPIC 3D  \x08!\x07"},
    {"CAMERA TILT  \x08\x22\x07", "CAMERA TILT  \x08!\x07"},
    {"VISIBLE STICKS  \x08\x22\x07", "VISIBLE STICKS  \x08!\x07"},
};

const char* const kMainTexts[4] = {"GAME", "OPTIONS", "GUIDE", "CREDITS"};
// Each row lies 0.31 further toward negative x than the row above it, so the four names form a
// slanted column.
const f32 kMainShownX[4] = {-1.02f, -1.33f, -1.64f, -1.95f};

constexpr u32 kMainFlags = 0x70;    // shadow, outline, Font2, left aligned
constexpr u32 kCentredFlags = 0x71;

// With no sound object the call does nothing, so callers need no test of their own.
void play(u16 id, f32 volume, f32 pitch) {
  if (gSound) gSound->play(id, volume, pitch);
}

// A delayed note of the chime: it must sound here in the menus, where no
// helicopter exists and ordinary delayed sounds are dropped.
void playChimeNote(f32 seconds, f32 pitch) {
  DelayedSound* d = playDelayed(seconds, SoundId::SignalNote, 1.0f, pitch);
  if (d) d->evenWithoutPlayer = 1;
}

}  // namespace

// Each tap also toggles its option, so every option appears an even number
// of times (music and camera tilt four, stereo and sticks two): entering the
// code leaves the settings as they were.
const u8 kCheatSequence[12] = {
    OptionItem::Music,      OptionItem::CameraTilt, OptionItem::Music,         OptionItem::Stereo3D,
    OptionItem::VisibleSticks, OptionItem::CameraTilt, OptionItem::CameraTilt, OptionItem::Music,
    OptionItem::VisibleSticks, OptionItem::Stereo3D, OptionItem::CameraTilt,   OptionItem::Music,
};

// Stores the tap, then compares the latest twelve slots with the code, oldest first. The mask 15
// works because the ring has sixteen slots: with tapWrite at 3 after the store, i = 0 reads (3 -
// 12) & 15 = 7 and i = 11 reads slot 2, the tap just stored. The ring lives in MenuState, so it
// outlasts this menu object.
void recordOptionTap(u8 option) {
  u8(&tapRing)[16] = MenuState::tapRing;
  u8& tapWrite = MenuState::tapWrite;
  tapRing[tapWrite] = option;
  tapWrite = (u8)((tapWrite + 1) & 15);
  for (int i = 0; i < 12; ++i)
    if (tapRing[(tapWrite - 12 + i) & 15] != kCheatSequence[i]) return;
  // The pitch doubles from note to note: 0.5 now, 1 after half a second, 2 after one second.
  play(SoundId::SignalNote, 1.0f, 0.5f);
  playChimeNote(0.5f, 1.0f);
  playChimeNote(1.0f, 2.0f);
  toggleCheatMode();
}

// With showMain 0 the page stays Title and the item slots stay null until the first tap; with 1
// the pages are built at once and slide in while the screen is still fading in.
MainMenu::MainMenu(App* app_, u8 showMain) : Actor(Actor::kLinkAtBirth), app(app_), page(MainMenuPage::Title) {
  fadeIn(2.0f);
  logo = poolNew<QDLogo>();
  if (logo) logo->attachToScreen();
  const Placement at = {0, -7, 0, 0, 0, 0};
  backdrop = poolNew<BackgroundFreefall>(&at);
  if (backdrop) backdrop->attachToScreen();
  app->startMusic(SoundId::MusicMenu, 0.7f, 4.0f, 1.0f);
  if (!GameGlobals::config.bit(Config::musicOff)) play(SoundId::TitleJingle, 0.7f * app->timeScale, 1.0f);
  if (showMain) buildPages();
}

// Each pointer is tested because the badge and the items do not exist before buildPages has run.
// The parts go first and the menu's own node last.
void MainMenu::release() {
  if (logo) logo->release();
  if (backdrop) backdrop->release();
  if (badge) badge->release();
  for (MenuItemText*& item : items) {
    if (item) item->release();
    item = nullptr;
  }
  logo = nullptr;
  backdrop = nullptr;
  badge = nullptr;
  releaseActorNode(this, this);
}

// Reacts only to 0, the argument leaveFor gives the fade. switchScreen still reads members, so
// release has to be the last step.
void MainMenu::onTransitionDone(i32 arg) {
  if (arg != 0) return;
  app->stopMusic();
  switchScreen(nextScreen, app, 0);
  release();
}

// Must run once per object, since a second call would overwrite the pointers in badge and items.
// It is called only by the constructor or on the Title page, and its closing showMainPage moves
// the page on.
void MainMenu::buildPages() {
  const f32 wo = GameGlobals::orthoHalfWidth;
  const f32 ho = GameGlobals::orthoHalfHeight;

  badge = poolNew<MenuItemSprite>(TextureId::MakerEmblem, (u8)0);
  if (badge) {
    badge->current.x = -0.35f;
    badge->current.y = 0.41f;
    badge->current.w = 0.8f;
    badge->current.h = 0.8f;
    badge->current.a = 0;
    badge->anchorX = 1;
    badge->anchorY = -1;
    badge->attachToScreen();
  }

  for (int i = 0; i < 4; ++i) {
    // GAME and OPTIONS start on one side and GUIDE and CREDITS on the other, so they slide in from
    // opposite directions: with wo = 1.5 they start at 1.5 and -4.5.
    const f32 x = i < 2 ? wo : -3 * wo;
    items[i] = poolNew<MenuItemText>(x, 0.75f - 0.5f * i, 2.0f, 0.42f, kMainTexts[i], 1.0f, 1.0f, 1.0f, kMainFlags);
    if (items[i]) items[i]->anchorX = 1;
  }
  for (int k = 0; k < 5; ++k) {
    // Both branches give rows 0.4 apart: with ho = 1 they wait at -2, -2.4, -2.8, -3.2 and -3.6,
    // below the screen.
    const f32 y = k < 4 ? -2 * ho - 0.4f * k : -2 * ho - 1.6f;
    MenuItemText* t = poolNew<MenuItemText>(0.0f, y, 2.0f, 0.3f, k < 4 ? kLabels[k][0] : "BACK", 1.0f, 1.0f, 1.0f,
                                            kCentredFlags);
    if (t) {
      t->sizeScaled = 1;
      t->clickable = 0;
    }
    items[kFirstOption + k] = t;
  }
  static const char* const kDifficultyTexts[3] = {"EASY", "NORMAL", "HARD"};
  for (int k = 0; k < 3; ++k) {
    // The rows wait in the reverse of their shown order: HARD comes down from 4.5 to -0.5 and EASY
    // from 3.5 to 0.5 in the same half second.
    MenuItemText* t =
        poolNew<MenuItemText>(0.0f, 3.5f + 0.5f * k, 2.0f, 0.5f, kDifficultyTexts[k], 1.0f, 1.0f, 1.0f, kCentredFlags);
    if (t) t->clickable = 0;
    items[kFirstDifficulty + k] = t;
  }
  for (MenuItemText* item : items)
    if (item) item->attachToScreen();

  // The option texts were built with the empty box; these calls put in the state the config holds.
  updateMusicLabel();
  updateStereoLabel();
  updateTiltLabel();
  updateSticksLabel();
  showMainPage();
}

void MainMenu::showMainPage() {
  if (logo) {
    logo->startTween(0.5f);
    logo->to.x = 1.0f;
    logo->to.angle = 175.0f;
  }
  if (badge) {
    badge->startTween(0.5f);
    badge->to.a = 1.0f;
  }
  for (int i = 0; i < 4; ++i) {
    if (!items[i]) continue;
    items[i]->clickable = 1;
    items[i]->startTween(0.5f);
    items[i]->to.x = kMainShownX[i];
  }
  page = MainMenuPage::Main;
}

// Clears clickable at once, so an item sliding away takes no further hits. It leaves page alone:
// the caller has to follow with a show call or leaveFor.
void MainMenu::hideMainPage() {
  const f32 wo = GameGlobals::orthoHalfWidth;
  if (logo) {
    logo->startTween(0.5f);
    logo->to.x = 4.0f;
    logo->to.angle = 0.0f;
  }
  if (badge) {
    badge->startTween(0.5f);
    badge->to.a = 0.0f;
  }
  for (int i = 0; i < 4; ++i) {
    if (!items[i]) continue;
    items[i]->clickable = 0;
    items[i]->startTween(0.5f);
    items[i]->to.x = i < 2 ? 2 * wo : -5 * wo;
  }
}

void MainMenu::showOptionsPage() {
  static const f32 kShownY[5] = {0.8f, 0.4f, 0.0f, -0.4f, -0.8f};
  for (int k = 0; k < 5; ++k) {
    MenuItemText* t = items[kFirstOption + k];
    if (!t) continue;
    t->clickable = 1;
    t->startTween(0.5f);
    t->to.y = kShownY[k];
  }
  page = MainMenuPage::Options;
}

void MainMenu::hideOptionsPage() {
  const f32 ho = GameGlobals::orthoHalfHeight;
  for (int k = 0; k < 5; ++k) {
    MenuItemText* t = items[kFirstOption + k];
    if (!t) continue;
    t->clickable = 0;
    t->startTween(0.5f);
    t->to.y = -3 * ho - 0.4f * k;
  }
}

void MainMenu::showDifficultyPage() {
  static const f32 kShownY[3] = {0.5f, 0.0f, -0.5f};
  for (int k = 0; k < 3; ++k) {
    MenuItemText* t = items[kFirstDifficulty + k];
    if (!t) continue;
    t->clickable = 1;
    t->startTween(0.5f);
    t->to.y = kShownY[k];
  }
  page = MainMenuPage::Difficulty;
}

void MainMenu::hideDifficultyPage() {
  const f32 ho = GameGlobals::orthoHalfHeight;
  for (int k = 0; k < 3; ++k) {
    MenuItemText* t = items[kFirstDifficulty + k];
    if (!t) continue;
    t->clickable = 0;
    t->startTween(0.5f);
    t->to.y = 4 * ho - 0.5f * k;
  }
}

// The config bit says "off", so the tick shows when it is clear. The camera tilt works the same
// way; stereo and sticks tick when their bit is set.
void MainMenu::updateMusicLabel() {
  if (items[4]) items[4]->text = kLabels[0][GameGlobals::config.bit(Config::musicOff) ? 0 : 1];
}
void MainMenu::updateStereoLabel() {
  if (items[5]) items[5]->text = kLabels[1][GameGlobals::config.bit(Config::stereo3D) ? 1 : 0];
}
void MainMenu::updateTiltLabel() {
  if (items[6]) items[6]->text = kLabels[2][GameGlobals::config.bit(Config::cameraTiltOff) ? 0 : 1];
}
void MainMenu::updateSticksLabel() {
  if (items[7]) items[7]->text = kLabels[3][GameGlobals::config.bit(Config::visibleSticks) ? 1 : 0];
}

// Only current.h is squashed, and nothing here undoes it. Callers therefore start a tween on the
// item first, directly or through a hide call.
void MainMenu::pressItem(MenuItem* item) {
  play(SoundId::Pickup, 0.5f, 2.0f);
  play(SoundId::Click, 0.5f, 1.0f);
  if (!item) return;
  item->current.h *= 0.75f;
  item->startSparkle();
}

// The step empties the current volume in exactly 15 ticks: from 0.6 it is -0.04 per tick. Page
// Leaving makes handleTap ignore later taps, so a second exit cannot start during the fade.
void MainMenu::leaveFor(i32 screenId) {
  nextScreen = screenId;
  app->musicVolumeStep = -app->musicVolume / 15;
  app->musicFadeTicks = 15;
  fadeOut(0.5f, this, 0);
  page = MainMenuPage::Leaving;
}

// Null slots are skipped, so an index other than -1 names an existing item and handleTap can use
// it untested.
int MainMenu::hitItem(int first, int count, f32 x, f32 y) {
  int hit = -1;
  for (int i = first; i < first + count; ++i)
    if (items[i] && items[i]->hitTest(x, y)) hit = i;
  return hit;
}

void MainMenu::handleTap(f32 x, f32 y) {
  Config& config = GameGlobals::config;
  switch (page) {
    case MainMenuPage::Title:
      play(SoundId::Pickup, 0.5f, 2.0f);
      play(SoundId::Click, 0.5f, 1.0f);
      buildPages();
      break;
    case MainMenuPage::Main: {
      const int i = hitItem(0, 4, x, y);
      if (i < 0) break;
      hideMainPage();
      pressItem(items[i]);
      if (i == 0) showDifficultyPage();
      else if (i == 1) showOptionsPage();
      else leaveFor(i == 2 ? ScreenId::Guide : ScreenId::Credits);
      break;
    }
    case MainMenuPage::Options: {
      const int i = hitItem(kFirstOption, 5, x, y);
      if (i < 0) break;
      const u8 option = (u8)(i - kFirstOption);
      // BACK is recorded too. It is not part of the code, so leaving the page breaks a
      // half-entered run.
      recordOptionTap(option);
      MenuItemText* item = items[i];
      if (option == OptionItem::Back) {
        // Option taps change the config in memory only; this is where they are saved.
        Config::saveIfDirty(&config);
        hideOptionsPage();
        pressItem(item);
        showMainPage();
        break;
      }
      // The tween brings the squashed height back on the next tick.
      item->startTween(0.25f);
      pressItem(item);
      switch (option) {
        case OptionItem::Music:
          config.setBit(Config::musicOff, !config.bit(Config::musicOff));
          updateMusicLabel();
          app->applyMusicOption();
          break;
        case OptionItem::Stereo3D:
          Config::setStereo3D(&config, !config.bit(Config::stereo3D));
          updateStereoLabel();
          break;
        case OptionItem::CameraTilt:
          config.setBit(Config::cameraTiltOff, !config.bit(Config::cameraTiltOff));
          updateTiltLabel();
          break;
        case OptionItem::VisibleSticks:
          config.setBit(Config::visibleSticks, !config.bit(Config::visibleSticks));
          updateSticksLabel();
          break;
      }
      break;
    }
    case MainMenuPage::Difficulty: {
      const int i = hitItem(kFirstDifficulty, 3, x, y);
      if (i < 0) break;
      hideDifficultyPage();
      pressItem(items[i]);
      // Slots 9, 10 and 11 become difficulty 0, 1 and 2.
      GameGlobals::difficulty = (u8)(i - kFirstDifficulty);
      leaveFor(ScreenId::Book);
      break;
    }
    default:  // Leaving
      break;
  }
}

// A tap can change the page, so a second one handled in the same tick would be tested against
// items that have only begun to slide in.
void MainMenu::act() {
  f32 x, y;
  if (popTap(&x, &y)) {
    // One tap per tick: the rest of the queue is dropped.
    gInput->tapRingRead = gInput->tapRingWrite;
    handleTap(x, y);
  }
  // The logo and the backdrop are seen from 12 units above, looking down.
  static const f32 kAngles[3] = {0, 0, 0};
  static const Placement kEye = {0, 12, 0, -90, 90, 0};
  gRenderer->setCamera(kAngles, &kEye);
}
