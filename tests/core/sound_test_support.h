#pragma once
// Shared by the sound tests: WAVE files built byte by byte, an audio output
// that opens (or not) without a device thread, and a sound system whose bank
// is a few such files.
#include <cstring>
#include <string>
#include <vector>

#include "engine/sound/sound.h"
#include "platform/platform_audio.h"

namespace soundtest {

inline void put32(std::string& s, u32 v) {
  for (int i = 0; i < 4; ++i) s.push_back(char(v >> (8 * i)));
}
inline void put16(std::string& s, u16 v) {
  s.push_back(char(v));
  s.push_back(char(v >> 8));
}

inline std::string chunk(const char* id, const std::string& content, bool pad = true) {
  std::string c(id, 4);
  put32(c, u32(content.size()));
  c += content;
  if (pad && (content.size() & 1)) c.push_back('\0');
  return c;
}

inline std::string fmtContent(u16 channels, u32 rate, u16 bits = 16, u16 tag = 1) {
  std::string f;
  put16(f, tag);
  put16(f, channels);
  put32(f, rate);
  put32(f, rate * channels * (bits / 8));
  put16(f, u16(channels * (bits / 8)));
  put16(f, bits);
  return f;
}

inline std::string pcm16(const std::vector<i16>& samples) {
  std::string d;
  for (i16 v : samples) put16(d, u16(v));
  return d;
}

// "RIFF" riffSize "WAVE" + chunks; riffSize is the true one unless given.
inline std::string riff(const std::string& chunks, i64 riffSize = -1) {
  std::string f = "RIFF";
  put32(f, riffSize < 0 ? u32(4 + chunks.size()) : u32(riffSize));
  f += "WAVE";
  return f + chunks;
}

inline std::string monoWav(u32 rate, const std::vector<i16>& samples) {
  return riff(chunk("fmt ", fmtContent(1, rate)) + chunk("data", pcm16(samples)));
}

// An output that opens at 44100 Hz and never mixes by itself.
struct FakeOutput {
  static bool available;
  static int opens, closes, locks, unlocks;
  static bool open(PlatformAudioCallback, void*, u32* rate) {
    ++opens;
    *rate = 44100;
    return available;
  }
  static void start() {}
  static void lock() { ++locks; }
  static void unlock() { ++unlocks; }
  static void close() { ++closes; }
  static const PlatformAudio* get() {
    static const PlatformAudio a = {open, start, lock, unlock, close};
    return &a;
  }
  static void reset(bool avail = true) {
    available = avail;
    opens = closes = locks = unlocks = 0;
  }
};
inline bool FakeOutput::available = true;
inline int FakeOutput::opens = 0;
inline int FakeOutput::closes = 0;
inline int FakeOutput::locks = 0;
inline int FakeOutput::unlocks = 0;

struct BankSlot {
  u16 id;
  u8 loop;
  u8 voices;
  std::string wav;
};

// A sound system over the fake output whose bank is `slots` (other ids
// stay empty).
class TestSound : public SoundGeneric<48> {
 public:
  explicit TestSound(std::vector<BankSlot> slots, const PlatformAudio* out = FakeOutput::get())
      : SoundGeneric<48>(out), bank_(std::move(slots)) {
    init();
  }
  void loadBank() override {
    for (const BankSlot& s : bank_)
      loadSample(s.id, s.wav.data(), u32(s.wav.size()), s.loop, s.voices);
  }
  MixVoice* buffer(const SoundVoice* v) { return voiceBuffers[v - voices]; }
  u32 index(const SoundVoice* v) { return u32(v - voices); }
  // Mixes `frames` stereo frames straight from the mixer.
  std::vector<f32> pull(u32 frames) {
    std::vector<f32> out(size_t(frames) * 2);
    device->mix(out.data(), frames);
    return out;
  }

 private:
  std::vector<BankSlot> bank_;
};

inline std::vector<i16> constant(u32 frames, i16 value) { return std::vector<i16>(frames, value); }

}  // namespace soundtest
