#include "menus/app.h"

#include "engine/globals.h"

App* gApp = nullptr;

App::App() { tickAtLastDraw = GameGlobals::tick; }

void App::tick(bool pointerDown) { fadeMusic(easeTimeScale(pointerDown)); }

bool App::easeTimeScale(bool pointerDown) {
  bool changed = false;
  // The scale is stored as f32 after each step; the snaps compare the stored
  // value, so the sequence 1.0, 1.07, ... ends exactly on 8.0 (and 1.0).
  if (fastForwardAllowed && pointerDown) {
    if (timeScale < 7.95) {
      timeScale = static_cast<f32>(timeScale + (8.0 - timeScale) * 0.01);
      if (timeScale >= 7.95) timeScale = 8.0f;
      changed = true;
    }
  } else if (timeScale > 1.02) {
    timeScale = static_cast<f32>(timeScale + (1.0 - timeScale) * 0.2);
    if (timeScale <= 1.02) timeScale = 1.0f;
    changed = true;
  }
  // Fast-forward must never thin the effects.
  if (fastForwardAllowed) {
    GameGlobals::frameLoad = 1.0f;
    GameGlobals::effectDensity = 1.0f;
  }
  return changed;
}

void App::fadeMusic(bool scaleChanged) {
  bool applied = false;
  if (musicFadeTicks != 0) {
    musicVolume += musicVolumeStep;
    musicFadeTicks -= 1;
    if (musicFadeTicks == 0 && musicVolumeStep < 0) {
      stopMusic();  // a fade-out that ends forgets the track
    } else {
      applyMusicLevels();
      applied = true;
    }
  } else if (scaleChanged) {
    applyMusicLevels();  // the music's pitch follows the time scale
    applied = true;
  }
  if (applied || timeScale != 1.0f) layoutStreaks();
}

// Stub: the menus replace it with stopping the track's voice (Sound::stop)
// and forgetting the track.
void App::stopMusic() {}

// Stub: the menus replace it with setting the voice's pitch and level from
// the time scale.
void App::applyMusicLevels() {}

// Stub: the menus replace it with laying out the seven fast-forward streaks.
void App::layoutStreaks() {}
