#pragma once
// Test controls of the scripted audio output: no device thread; the mixer
// runs only when a test pulls frames.
#include "base/types.h"

// Whether the next open finds a device (default true). False makes the
// sound system run silent, as on a machine without audio.
void scriptedAudioSetAvailable(bool available);
// Mixes `frames` stereo frames at 44100 Hz through the open device's
// callback. Returns false (and leaves the buffer alone) when no device is
// open and started.
bool scriptedAudioPull(f32* stereo, u32 frames);
// How many times open was called since the program started.
u32 scriptedAudioOpenCount();
