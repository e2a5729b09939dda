#include "ui/app.h"

#include "base/math.h"
#include "base/ticks.h"
#include "engine/gfx/texture.h"
#include "engine/globals.h"
#include "engine/pool.h"
#include "ui/menu_item.h"

App* gApp = nullptr;

namespace {

bool musicOn() { return !GameGlobals::config.bit(Config::musicOff); }

}  // namespace

App::App() {
  for (MenuItemSprite*& s : streaks) {
    s = poolNew<MenuItemSprite>((u32)TextureId::Font1, (u8)1);
    if (!s) continue;
    s->current.x = 0;
    s->current.w = 10;
    s->current.r = s->current.g = s->current.b = 0.5f;
    s->current.a = 1;
    s->anchorY = 1;  // y measured from the top edge
    s->attachToScreen();
  }
  layoutStreaks();
  tickAtLastDraw = GameGlobals::tick;
}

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

void App::startMusic(i32 track, f32 volume, f32 fadeSeconds, f32 pitch) {
  stopMusic();
  musicPitch = pitch;
  musicTrack = track;
  musicVoice = 0;
  if (musicOn() && gSound) musicVoice = gSound->play((u16)track, 0, pitch * timeScale);
  musicVolume = 0;
  const f32 ticks = secondsToTicksF32(fadeSeconds);
  // Below one tick no fade runs; the step stays finite instead of dividing
  // by a tick count below one (0 s would give inf or NaN).
  musicVolumeStep = ticks >= 1 ? volume / ticks : 0;
  musicFadeTicks = (i32)ticks;
}

void App::fadeOutMusic(f32 seconds) {
  const f32 ticks = secondsToTicksF32(seconds);
  musicVolumeStep = ticks >= 1 ? -musicVolume / ticks : 0;
  musicFadeTicks = (i32)ticks;
}

void App::stopMusic() {
  if (musicVoice != 0 && gSound) gSound->stop(musicVoice);
  musicVoice = 0;
  musicTrack = -1;
}

void App::applyMusicLevels() {
  if (musicVoice == 0 || !gSound) return;
  gSound->setPitch(musicVoice, musicPitch * timeScale);
  // Faster means higher and quieter: one eighth of the level at scale 8.
  // The constants are doubles; the f32 fields are widened to meet them.
  const f32 level = (f32)(musicVolume * (1.125 - 0.125 * timeScale));
  if (SoundVoice* v = gSound->findVoice(musicVoice)) {
    v->volume = level;
    gSound->setVoiceVolume(v, level);
  }
}

void App::applyMusicOption() {
  if (musicOn()) {
    if (musicVoice == 0 && musicTrack != -1 && gSound) {
      musicVoice = gSound->play((u16)musicTrack, 0, 1.0f);
      applyMusicLevels();
    }
  } else {
    if (musicVoice != 0 && gSound) gSound->stop(musicVoice);
    musicVoice = 0;
  }
}

void App::layoutStreaks() {
  const f32 wo = GameGlobals::orthoHalfWidth;
  const f32 ho = GameGlobals::orthoHalfHeight;
  if (timeScale == 1.0f) {
    for (MenuItemSprite* s : streaks)
      if (s) s->current.y = -2 * (wo + ho);  // parked below the screen
    return;
  }
  const f32 h = 0.2f / timeScale;
  f32 y = h / 2;
  for (MenuItemSprite* s : streaks) {
    y = y - 2 * ho / timeScale;
    // The jitter is drawn for every slot so that the C library sequence
    // does not depend on whether a sprite could be built.
    const f32 jitter = (f32)((crtRand() & 255) - 128) * 0.0234375f;
    if (!s) continue;
    s->current.y = y;
    s->current.h = h;
    s->current.x = jitter;
  }
}

void App::hideStreaks() {
  for (MenuItemSprite* s : streaks)
    if (s && s->prevSiblingLink) s->Node::unlink();
}

void App::showStreaks() {
  // Hide and show alternate; a streak already on the tree stays as it is
  // (linking it twice would corrupt the children list).
  for (MenuItemSprite* s : streaks)
    if (s && !s->prevSiblingLink) s->attachToScreen();
}
