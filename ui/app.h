#pragma once
// The application object: outlives every screen. It holds the frame clock
// that the frame step reads and writes, the fast-forward time scale with its
// seven streaks, and the background music track with its fades.
#include "engine/sound/sound.h"
#include "base/types.h"

class MenuItemSprite;

class App {
public:
  static constexpr int kStreakCount = 7;

  App();

  // Music: current level before the time-scale correction, its change per
  // tick while a fade runs, the track's pitch (it plays at musicPitch x
  // timeScale), its voice (0 = none), the ticks left in the fade (0 = none)
  // and the track's SoundId (-1 = none).
  f32 musicVolume = 0;
  f32 musicVolumeStep = 0;
  f32 musicPitch = 0;
  SoundHandle musicVoice = 0;
  i32 musicFadeTicks = 0;
  i32 musicTrack = -1;

  // Shown while the game runs faster than normal.
  MenuItemSprite* streaks[kStreakCount] = {};

  // Frame clock.
  u8 fastForwardAllowed = 0;  // holding the pointer speeds the game up
  u8 paused = 0;              // no ticks run, only drawing
  u8 forceStep = 0;           // run another tick at once, whatever the clock says
  u32 lastStepMs = 0;         // time of the last tick
  f32 timeScale = 1.0f;       // a tick lasts (int)(33 / timeScale) ms
  u32 tickAtLastDraw = 0;     // GameGlobals::tick at the last drawn frame

  // The per-tick update, run by the frame step right after the input's tick
  // and before the actors: time-scale easing, then the music fade.
  void tick(bool pointerDown);
  // One easing step; true when the scale moved (the music follows it).
  bool easeTimeScale(bool pointerDown);
  // One step of a running music fade; scaleChanged re-applies the levels.
  void fadeMusic(bool scaleChanged);

  // Starts a track silent and fades it in to volume over fadeSeconds (below
  // one tick no fade runs and it stays silent). With music switched off the
  // track is only remembered.
  void startMusic(i32 track, f32 volume, f32 fadeSeconds, f32 pitch);
  // Fades the current level out over seconds; the track is forgotten when
  // the fade ends. Below one tick nothing fades.
  void fadeOutMusic(f32 seconds);
  void stopMusic();
  void applyMusicLevels();
  // After the music option changed: starts the remembered track anew, or
  // stops its voice and keeps it remembered.
  void applyMusicOption();

  void layoutStreaks();
  // Off the screen tree while a mission runs, back afterwards.
  void hideStreaks();
  void showStreaks();
};

extern App* gApp;
