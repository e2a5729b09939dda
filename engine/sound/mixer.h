#pragma once
// Our software mixer. It reproduces the voice model the sound system was
// written against: one buffer of PCM per sample, duplicated voices that
// share that data but keep their own play position, looping flag,
// frequency, volume and pan. Volume and pan are in hundredths of a decibel.
//
// Pure code: the platform's audio callback calls SoundMixer::mix, and tests
// call it directly. Every setter runs on the game thread with the device
// locked; mix runs on the device's thread.
#include <memory>
#include <vector>

#include "assets/formats/wav.h"
#include "base/types.h"

enum : i32 {
  kMixVolumeSilent = -10000,  // hundredths of a dB; this and below is silence
  kMixVolumeFull = 0,         // unattenuated: a buffer cannot amplify
  kMixPanLeft = -10000,       // right channel silenced
  kMixPanRight = 10000,       // left channel silenced
  kMixFrequencyMin = 100,
  kMixFrequencyMax = 200000
};

// The sound system's unit laws. Out-of-range and non-finite inputs are
// clamped rather than rejected, so a loud call plays at full level instead
// of keeping a stale setting.
// Gain (linear, 1 = full) -> max(-10000, trunc(500 log2 gain)): each halving is -5 dB.
i32 mixVolumeFromGain(f32 gain);
// Balance p in -1..1 -> sign(p) p^2 x 10000, truncated.
i32 mixPanFromBalance(f32 balance);
// trunc(base x pitch), held inside 100..200000 Hz.
i32 mixFrequency(f32 baseFrequency, f32 pitch);
// Amplitude of a volume: 10^(volume / 2000); -10000 is exact silence.
f32 mixAmplitude(i32 volume);
// Per-channel amplitudes: a pan towards one side attenuates the other.
void mixChannelAmplitudes(i32 volume, i32 pan, f32* left, f32* right);

// One sample buffer: the PCM of a sound, 16-bit interleaved.
struct MixSample {
  std::vector<i16> pcm;
  u32 frames = 0;
  u8 channels = 1;
  u32 rate = 0;     // the format's samples per second (the base frequency)
  u8 sourceBits = 16;   // 8-bit data is widened when the buffer is filled
};

class SoundMixer;

// One voice: a duplicate of a sample buffer.
class MixVoice {
 public:
  void play(bool looping);
  void stop();
  void setCurrentPosition(u32 frame);
  void setFrequency(i32 hz);
  void setVolume(i32 hundredthsDb);
  void setPan(i32 hundredthsDb);

  bool playing() const { return playing_; }
  bool looping() const { return looping_; }
  u32 frequency() const { return frequency_; }
  i32 volume() const { return volume_; }
  i32 pan() const { return pan_; }
  u32 currentFrame() const { return u32(position_ >> 32); }
  const MixSample* sample() const { return sample_; }

 private:
  friend class SoundMixer;
  void retarget();
  void mixInto(f32* stereo, u32 frames, u32 outputRate);
  void read(u64 position, u64 step, f32* left, f32* right) const;

  const MixSample* sample_ = nullptr;
  u64 position_ = 0;         // frame, 32.32 fixed point
  u32 frequency_ = 22050;
  i32 volume_ = kMixVolumeFull;
  i32 pan_ = 0;
  bool playing_ = false;
  bool looping_ = false;
  // Level changes on a sounding voice glide over a few milliseconds: a loop
  // retuned every few ticks must not click.
  f32 gainL_ = 1, gainR_ = 1, targetL_ = 1, targetR_ = 1;
  u32 rampLeft_ = 0;
};

class SoundMixer {
 public:
  explicit SoundMixer(u32 outputRate);
  SoundMixer(const SoundMixer&) = delete;
  SoundMixer& operator=(const SoundMixer&) = delete;

  u32 outputRate() const { return outputRate_; }
  void setOutputRate(u32 rate) { if (rate) outputRate_ = rate; }

  // A sample buffer sized for `dataBytes` of data in `format`; null when the
  // format cannot be played or holds no whole frame.
  MixSample* createSample(const WavFormat& format, u32 dataBytes, WavError* error = nullptr);
  // Copies (and widens 8-bit) data into the buffer; false without data.
  bool fillSample(MixSample* sample, const u8* data, u32 size);
  // A new voice on the sample: stopped, position 0, the sample's rate, full
  // volume, centre pan.
  MixVoice* duplicate(const MixSample* sample);

  // Adds every playing voice into `frames` interleaved stereo frames
  // (cleared first) and clips the sum to -1..1.
  void mix(f32* stereo, u32 frames);

  u32 sampleCount() const { return u32(samples_.size()); }
  u32 voiceCount() const { return u32(voices_.size()); }

 private:
  u32 outputRate_;
  std::vector<std::unique_ptr<MixSample>> samples_;
  std::vector<std::unique_ptr<MixVoice>> voices_;
};
