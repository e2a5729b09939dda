/*
 * Lists the embedded bank, renders one of its sounds without an audio device, and saves stereo
 * samples as a WAV file. renderSound builds a private mixer, sets up one voice through the same
 * unit conversions as the game and pulls blocks from it; its interleaved output is the layout
 * writeStereoWav takes.
 */
#include "engine/sound/sound_tools.h"

#include <cmath>
#include <cstring>

#include "assets/formats/wav.h"
#include "assets/sound_data.h"
#include "engine/sound/mixer.h"
#include "engine/sound/sound.h"

void printSoundManifest(std::FILE* out) {
  for (u16 id = 0; id < kSoundBankSize; ++id) {
    WavFormat f;
    const u8* data;
    u32 size;
    u32 frames = 0;
    if (parseWav(gSoundFiles[id].bytes, gSoundFiles[id].size, &f, &data, &size) && f.blockAlign)
      frames = size / f.blockAlign;
    std::fprintf(out, "sound %u %u %u %u %s %u\n", unsigned(id), unsigned(f.samplesPerSec),
                 unsigned(f.channels), unsigned(frames), kSoundBank[id].loop ? "loop" : "once",
                 unsigned(kSoundBank[id].voices));
  }
}

bool renderSound(u16 id, const SoundRender& how, std::vector<f32>* stereo) {
  if (id >= kSoundBankSize) return false;
  SoundMixer mixer(how.outputRate);
  MixSample* sample = createSampleBuffer(&mixer, gSoundFiles[id].bytes, gSoundFiles[id].size);
  if (!sample) return false;
  MixVoice* voice = mixer.duplicate(sample);
  voice->setFrequency(mixFrequency(f32(sample->rate), how.pitch));
  voice->setVolume(mixVolumeFromGain(how.volume));
  voice->setPan(mixPanFromBalance(how.pan));
  voice->play(kSoundBank[id].loop != 0);
  f64 seconds = how.seconds;
  // Zero or less asks for the natural length at the pitched rate: 22050 frames at 44100 Hz last
  // 0.5 s. A loop gets twice that, so the render includes its seam.
  if (seconds <= 0) {
    seconds = f64(sample->frames) / voice->frequency();
    if (kSoundBank[id].loop) seconds *= 2;
  }
  u32 frames = u32(std::ceil(seconds * how.outputRate));
  stereo->assign(size_t(frames) * 2, 0.0f);
  const u32 block = 1024;
  for (u32 at = 0; at < frames; at += block) {
    // The last block may be shorter: 2500 frames go as 1024, 1024 and 452.
    u32 n = frames - at < block ? frames - at : block;
    mixer.mix(stereo->data() + size_t(at) * 2, n);
  }
  return true;
}

bool writeStereoWav(const char* path, const std::vector<f32>& stereo, u32 rate) {
  std::FILE* f = std::fopen(path, "wb");
  if (!f) return false;
  const u32 dataBytes = u32(stereo.size() * 2);
  u8 h[44];
  auto put32 = [&](int at, u32 v) {
    for (int i = 0; i < 4; ++i) h[at + i] = u8(v >> (8 * i));
  };
  auto put16 = [&](int at, u16 v) {
    h[at] = u8(v);
    h[at + 1] = u8(v >> 8);
  };
  std::memcpy(h, "RIFF", 4);
  // The RIFF size leaves out the first 8 bytes, so the header adds 44 - 8 = 36 to the data.
  put32(4, 36 + dataBytes);
  std::memcpy(h + 8, "WAVEfmt ", 8);
  put32(16, 16);
  put16(20, 1);
  put16(22, 2);
  put32(24, rate);
  put32(28, rate * 4);
  put16(32, 4);
  put16(34, 16);
  std::memcpy(h + 36, "data", 4);
  put32(40, dataBytes);
  bool ok = std::fwrite(h, 1, 44, f) == 44;
  for (f32 v : stereo) {
    long s = std::lround(f64(v) * 32767.0);
    s = s > 32767 ? 32767 : s < -32768 ? -32768 : s;
    u8 b[2] = {u8(s & 0xff), u8((s >> 8) & 0xff)};
    ok = ok && std::fwrite(b, 1, 2, f) == 2;
  }
  // fclose comes first so that the file is closed even after a failed write, and its own failure
  // counts too.
  return std::fclose(f) == 0 && ok;
}
