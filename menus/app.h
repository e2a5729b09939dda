#pragma once
// The application object: outlives every screen. It holds the frame clock
// that the frame step reads and writes, the fast-forward time scale, and the
// background music's fade.
#include "engine/types.h"

class App {
public:
  App();

  // Music: current level before the time-scale correction, its change per
  // tick while a fade runs, and the ticks left in that fade (0 = none).
  f32 musicVolume = 0;
  f32 musicVolumeStep = 0;
  i32 musicFadeTicks = 0;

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

  void stopMusic();
  void applyMusicLevels();
  void layoutStreaks();
};

extern App* gApp;
