#pragma once
// The 48 embedded sound files, in SoundId order (written by gen_sounds).
#include "assets/formats/sound_format.h"

struct SoundFile {
  const char* bytes;   // a complete RIFF/WAVE file
  u32 size;            // 8 + its riffSize
};

extern const SoundFile gSoundFiles[kSoundBankSize];
