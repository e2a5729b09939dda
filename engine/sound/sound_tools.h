#pragma once
// Developer views of the sound bank: the manifest and direct rendering of
// any sound through the mixer (no device).
#include <cstdio>
#include <vector>

#include "base/types.h"

// One line per id: "sound <id> <rate> <channels> <frames> <loop|once> <voices>".
void printSoundManifest(std::FILE* out);

struct SoundRender {
  f32 volume = 1.0f;
  f32 pitch = 1.0f;
  f32 pan = 0.0f;        // -1 left .. 1 right
  f64 seconds = 0.0;     // 0: the sample's own length at this pitch (twice for a loop)
  u32 outputRate = 44100;
};

// Plays sound `id` once (looping when its bank entry loops) through a
// private mixer into interleaved stereo frames. False when it does not load.
bool renderSound(u16 id, const SoundRender& how, std::vector<f32>* stereo);

// Writes interleaved stereo f32 frames as a 16-bit PCM WAVE file.
bool writeStereoWav(const char* path, const std::vector<f32>& stereo, u32 rate);
