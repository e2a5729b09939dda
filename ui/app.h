#pragma once
// The application object: outlives every screen. It is the frame clock
// that the frame step reads and writes, and holds the fast-forward time
// scale's seven streaks and the background music track with its fades.
#include "base/types.h"
#include "engine/sound/sound.h"
#include "ui/frame_clock.h"

class MenuItemSprite;

class App : public FrameClock {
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

  u8 fastForwardAllowed = 0;  // holding the pointer speeds the game up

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
