#pragma once
// Embedded sounds: complete RIFF/WAVE files of 16-bit PCM, one per SoundId.
//
//   0  "RIFF"   4  u32 riffSize (bytes after this field)   8  "WAVE"
//   12 chunks: 4-byte id, u32 size, content, one pad byte after an odd size
//
// The "fmt " content is the wave format record (at least 14 bytes: tag,
// channels, rate, bytes per second, block align; 16 adds bits per sample);
// "data" holds the samples. Other chunks are skipped and the two may come in
// either order. The byte size handed to the loader is 8 + riffSize.
//
// The bank below binds the code (loop flag and voice count per id) and the
// generator (channels, rate and the length to aim for).
#include "base/types.h"

enum : u16 { kWavFormatPcm = 1 };
enum : u32 { kSoundBankSize = 48 };

struct SoundBankEntry {
  u8 loop;        // 1: always played looping (the file must loop without a click)
  u8 voices;      // copies that can sound at once
  u8 channels;    // 1, or 2 for the title jingle
  u32 rate;       // samples per second: 8000, 11025, 22050 or 44100
  f32 seconds;    // length to aim for
  const char* name;
};

constexpr SoundBankEntry kSoundBank[kSoundBankSize] = {
  {1, 3, 1, 44100, 2.69f, "rotor"},
  {0, 3, 1, 22050, 0.57f, "rotor-strike"},
  {0, 1, 1, 22050, 1.16f, "signal-note"},
  {0, 2, 1, 22050, 0.55f, "logo-beat"},
  {0, 1, 1, 44100, 2.00f, "logo-unfold"},
  {0, 1, 1, 44100, 0.14f, "logo-accent"},
  {0, 1, 1, 44100, 0.33f, "click"},
  {0, 1, 1, 22050, 0.12f, "beep"},
  {1, 1, 1, 22050, 0.05f, "lock-tone"},
  {1, 1, 1, 22050, 33.88f, "music-story"},
  {1, 1, 1, 22050, 16.99f, "music-menu"},
  {1, 1, 1, 22050, 48.00f, "music-book"},
  {1, 1, 1, 22050, 53.83f, "music-game"},
  {0, 1, 2, 44100, 4.50f, "title-jingle"},
  {1, 2, 1, 8000, 1.99f, "gas-hiss"},
  {0, 2, 1, 11025, 0.63f, "vehicle-knock"},
  {0, 2, 1, 22050, 0.49f, "death-cry"},
  {0, 2, 1, 22050, 0.49f, "hurt-cry"},
  {0, 2, 1, 22050, 0.46f, "engine-stall"},
  {0, 1, 1, 22050, 1.67f, "police-radio"},
  {0, 1, 1, 22050, 0.27f, "refusal"},
  {1, 2, 1, 22050, 1.81f, "boat-engine"},
  {1, 2, 1, 22050, 2.11f, "car-engine"},
  {1, 2, 1, 22050, 2.43f, "jet-engine"},
  {1, 2, 1, 22050, 0.82f, "motorcycle-engine"},
  {1, 2, 1, 22050, 1.13f, "police-engine"},
  {1, 2, 1, 11025, 2.78f, "heavy-engine"},
  {0, 3, 1, 22050, 1.20f, "explosion"},
  {0, 3, 1, 22050, 1.02f, "glass-break"},
  {0, 2, 1, 22050, 0.81f, "bounce"},
  {0, 2, 1, 22050, 0.32f, "metal-hit"},
  {0, 2, 1, 22050, 0.32f, "debris-hit"},
  {1, 3, 1, 22050, 0.09f, "machine-gun"},
  {0, 3, 1, 11025, 0.90f, "cannon"},
  {1, 2, 1, 22050, 0.50f, "missile-flight"},
  {0, 2, 1, 22050, 0.60f, "pickup"},
  {0, 2, 1, 22050, 0.79f, "gunshot"},
  {0, 3, 1, 22050, 0.59f, "splash"},
  {1, 1, 1, 8000, 5.41f, "wind"},
  {1, 2, 1, 22050, 1.00f, "bomb-whistle"},
  {0, 1, 1, 8000, 0.51f, "voice-missile"},
  {0, 1, 1, 8000, 0.88f, "voice-complete"},
  {0, 1, 1, 8000, 0.74f, "voice-failed"},
  {0, 1, 1, 8000, 0.88f, "voice-locked"},
  {0, 1, 1, 8000, 0.88f, "voice-destroyed"},
  {0, 1, 1, 8000, 0.62f, "voice-landing"},
  {0, 1, 1, 8000, 0.37f, "voice-warning"},
  {0, 1, 1, 8000, 1.23f, "voice-escaping"},
};

constexpr u32 soundBankVoiceTotal() {
  u32 n = 0;
  for (const SoundBankEntry& e : kSoundBank) n += e.voices;
  return n;
}
static_assert(soundBankVoiceTotal() == 81, "the bank has 81 voices");
