#pragma once
// The audio output behind the sound system's mixer: one stereo f32 stream
// that the device pulls through a callback on its own thread. The sound
// system locks the device around every call from the game thread, so the
// callback never sees a voice half-changed.
//
// Two implementations: platform/sdl/sdl_audio.cpp (SDL audio, falling back
// to SDL's dummy driver, else none) and platform/scripted/scripted_audio.cpp
// (tests: no device, or a device that mixes only when pulled).
#include "base/types.h"

// Fills `frames` interleaved stereo frames (left, right) at the device rate.
using PlatformAudioCallback = void (*)(void* user, f32* stereo, u32 frames);

struct PlatformAudio {
  // Opens the device; false when no device could be had (the game then runs
  // silent). *rate receives the device's frames per second. The callback
  // does not run before start.
  bool (*open)(PlatformAudioCallback callback, void* user, u32* rate);
  void (*start)();    // lets the device pull
  void (*lock)();     // the callback does not run between lock and unlock
  void (*unlock)();
  void (*close)();    // stops and closes; no callback afterwards
};

// The platform's audio output (the SDL or the scripted one, whichever is
// linked). Handed to the Sound constructor by the engine's start-up.
const PlatformAudio* platformAudio();
