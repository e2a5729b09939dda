#include "engine/sound/mixer.h"

#include <cmath>
#include <cstring>

namespace {

// Glide length for level changes on a sounding voice (about 3 ms).
constexpr u32 kRampFrames = 128;

i32 clampI32(i32 v, i32 lo, i32 hi) { return v < lo ? lo : v > hi ? hi : v; }

}  // namespace

i32 mixVolumeFromGain(f32 gain) {
  if (!(gain > 0.0f)) return kMixVolumeSilent;   // 0, negative and NaN: silence
  f64 v = 500.0 * std::log2(f64(gain));
  if (v <= f64(kMixVolumeSilent)) return kMixVolumeSilent;
  if (v >= f64(kMixVolumeFull)) return kMixVolumeFull;
  return i32(v);
}

i32 mixPanFromBalance(f32 balance) {
  if (!(balance == balance)) return 0;
  f64 p = balance < -1.0f ? -1.0 : balance > 1.0f ? 1.0 : f64(balance);
  f64 v = p * p * 10000.0;
  return p < 0 ? -i32(v) : i32(v);
}

i32 mixFrequency(f32 baseFrequency, f32 pitch) {
  f32 f = baseFrequency * pitch;
  if (!(f >= f32(kMixFrequencyMin))) return kMixFrequencyMin;   // also NaN
  if (f >= f32(kMixFrequencyMax)) return kMixFrequencyMax;
  return i32(f);
}

f32 mixAmplitude(i32 volume) {
  if (volume <= kMixVolumeSilent) return 0.0f;
  if (volume >= kMixVolumeFull) return 1.0f;
  return f32(std::pow(10.0, f64(volume) / 2000.0));
}

void mixChannelAmplitudes(i32 volume, i32 pan, f32* left, f32* right) {
  f32 a = mixAmplitude(volume);
  *left = a;
  *right = a;
  if (pan > 0) *left = a * mixAmplitude(-pan);
  if (pan < 0) *right = a * mixAmplitude(pan);
}

// ---------------------------------------------------------------- voices

void MixVoice::retarget() {
  mixChannelAmplitudes(volume_, pan_, &targetL_, &targetR_);
  if (playing_) {
    rampLeft_ = kRampFrames;
  } else {
    gainL_ = targetL_;
    gainR_ = targetR_;
    rampLeft_ = 0;
  }
}

void MixVoice::play(bool looping) {
  if (!playing_) {
    gainL_ = targetL_;
    gainR_ = targetR_;
    rampLeft_ = 0;
  }
  looping_ = looping;
  // A one-shot that ran to its end starts again from the top, as a device
  // buffer's play position does when it stops at the end.
  if (sample_ && position_ >= (u64(sample_->frames) << 32)) position_ = 0;
  playing_ = sample_ != nullptr;
}

void MixVoice::stop() { playing_ = false; }

void MixVoice::setCurrentPosition(u32 frame) {
  if (!sample_) return;
  if (frame >= sample_->frames) frame = sample_->frames ? sample_->frames - 1 : 0;
  position_ = u64(frame) << 32;
}

void MixVoice::setFrequency(i32 hz) { frequency_ = u32(clampI32(hz, kMixFrequencyMin, kMixFrequencyMax)); }

void MixVoice::setVolume(i32 hundredthsDb) {
  volume_ = clampI32(hundredthsDb, kMixVolumeSilent, kMixVolumeFull);
  retarget();
}

void MixVoice::setPan(i32 hundredthsDb) {
  pan_ = clampI32(hundredthsDb, kMixPanLeft, kMixPanRight);
  retarget();
}

namespace {

// Interpolation kernel: a Blackman-windowed sinc over 32 source frames,
// tabulated at 256 fractional positions (with one extra row for the
// linear blend between rows). Each row sums to 1, and row 0 is the unit
// impulse, so a voice at the output rate passes its samples unchanged. It
// keeps the images of 8 and 11 kHz samples far below what a straight line
// between samples would leave.
constexpr i32 kHalfTaps = 16;
constexpr i32 kTaps = 2 * kHalfTaps;
constexpr u32 kPhaseBits = 8;
constexpr u32 kPhases = 1u << kPhaseBits;

struct Kernel {
  f32 row[kPhases + 1][kTaps];
  Kernel() {
    const f64 pi = 3.14159265358979323846;
    for (u32 p = 0; p <= kPhases; ++p) {
      f64 frac = f64(p) / kPhases, sum = 0;
      f64 w[kTaps];
      for (i32 j = 0; j < kTaps; ++j) {
        f64 d = f64(j - (kHalfTaps - 1)) - frac;   // tap position relative to the read point
        f64 x = d / kHalfTaps;
        f64 window = std::fabs(x) >= 1 ? 0 : 0.42 + 0.5 * std::cos(pi * x) + 0.08 * std::cos(2 * pi * x);
        f64 sinc = d == 0 ? 1.0 : std::sin(pi * d) / (pi * d);
        w[j] = sinc * window;
        sum += w[j];
      }
      for (i32 j = 0; j < kTaps; ++j) row[p][j] = f32(w[j] / sum);
    }
  }
};

const Kernel& kernel() {
  static const Kernel k;
  return k;
}

// The kernel at any offset x in (-kHalfTaps, kHalfTaps), read from the table.
f32 kernelAt(const Kernel& k, f64 x) {
  f64 fl = std::floor(x);
  i32 j = i32(fl) + kHalfTaps;
  f64 u = (fl + 1.0 - x) * kPhases;   // (0, kPhases]
  u32 p = u32(u);
  if (p >= kPhases) return k.row[kPhases][j];
  f32 blend = f32(u - p);
  return k.row[p][j] + (k.row[p + 1][j] - k.row[p][j]) * blend;
}

}  // namespace

// Reads one frame of the voice's sample at `p` (32.32 fixed), left and
// right (a mono sample gives the same on both). At or below the output rate
// the tabulated kernel interpolates; faster than that it is stretched by
// the step, so it also filters out what the output could not carry (music
// pitched up for fast-forward would otherwise fold back as noise).
void MixVoice::read(u64 p, u64 step, f32* left, f32* right) const {
  const MixSample& s = *sample_;
  const i64 n = s.frames;
  const i16* pcm = s.pcm.data();
  const u32 ch = s.channels;
  const Kernel& k = kernel();
  const i64 i = i64(p >> 32);
  f32 a = 0, b = 0;
  auto tap = [&](i64 at, f32 w) {
    if (at < 0 || at >= n) {
      if (!looping_) return;   // a one-shot is silent outside its data
      at = ((at % n) + n) % n;
    }
    a += w * pcm[size_t(at) * ch];
    if (ch == 2) b += w * pcm[size_t(at) * 2 + 1];
  };
  if (step <= (u64(1) << 32)) {
    const u32 frac = u32(p & 0xffffffffu);
    const u32 phase = frac >> (32 - kPhaseBits);
    const f32 blend = f32(frac & ((1u << (32 - kPhaseBits)) - 1)) / f32(1u << (32 - kPhaseBits));
    const f32* w0 = k.row[phase];
    const f32* w1 = k.row[phase + 1];
    const i64 first = i - (kHalfTaps - 1);
    if (first >= 0 && first + kTaps <= n) {   // inside the data: no edge to mind
      const i16* src = pcm + size_t(first) * ch;
      for (i32 j = 0; j < kTaps; ++j) {
        f32 w = w0[j] + (w1[j] - w0[j]) * blend;
        a += w * src[j * ch];
        if (ch == 2) b += w * src[2 * j + 1];
      }
    } else {
      for (i32 j = 0; j < kTaps; ++j) tap(first + j, w0[j] + (w1[j] - w0[j]) * blend);
    }
  } else {
    const f64 ratio = f64(step) / 4294967296.0;
    const f64 frac = f64(p & 0xffffffffu) / 4294967296.0;
    const i64 reach = i64(std::ceil(kHalfTaps * ratio));
    f32 sum = 0;
    for (i64 m = -reach + 1; m < reach; ++m) {
      f64 x = (f64(m) - frac) / ratio;
      if (x <= -kHalfTaps || x >= kHalfTaps) continue;
      f32 w = kernelAt(k, x);
      sum += w;
      tap(i + m, w);
    }
    if (sum != 0) {
      a /= sum;
      b /= sum;
    }
  }
  *left = a;
  *right = ch == 2 ? b : a;
}

void MixVoice::mixInto(f32* out, u32 frames, u32 outputRate) {
  const u64 end = u64(sample_->frames) << 32;
  const u64 step = (u64(frequency_) << 32) / outputRate;
  const f32 scale = 1.0f / 32768.0f;
  for (u32 f = 0; f < frames; ++f) {
    if (position_ >= end) {
      if (!looping_) {
        playing_ = false;
        return;
      }
      position_ %= end;
    }
    f32 l, r;
    read(position_, step, &l, &r);
    if (rampLeft_) {
      gainL_ += (targetL_ - gainL_) / f32(rampLeft_);
      gainR_ += (targetR_ - gainR_) / f32(rampLeft_);
      --rampLeft_;
    }
    out[2 * f] += l * scale * gainL_;
    out[2 * f + 1] += r * scale * gainR_;
    position_ += step;
  }
}

// ---------------------------------------------------------------- mixer

SoundMixer::SoundMixer(u32 outputRate) : outputRate_(outputRate ? outputRate : 44100) {}

MixSample* SoundMixer::createSample(const WavFormat& format, u32 dataBytes, WavError* error) {
  if (!wavFormatPlayable(format)) {
    if (error) *error = WavError::UnsupportedFormat;
    return nullptr;
  }
  u32 frames = dataBytes / format.blockAlign;
  if (frames == 0) {
    if (error) *error = WavError::EmptyData;
    return nullptr;
  }
  auto s = std::make_unique<MixSample>();
  s->frames = frames;
  s->channels = u8(format.channels);
  s->rate = format.samplesPerSec;
  s->sourceBits = u8(format.bitsPerSample);
  s->pcm.assign(size_t(frames) * format.channels, 0);
  samples_.push_back(std::move(s));
  return samples_.back().get();
}

bool SoundMixer::fillSample(MixSample* sample, const u8* data, u32 size) {
  if (!sample || !data || size == 0) return false;
  size_t values = sample->pcm.size();
  if (sample->sourceBits == 8) {
    if (values > size) values = size;
    for (size_t i = 0; i < values; ++i) sample->pcm[i] = i16((i32(data[i]) - 128) * 256);
  } else {
    if (values > size / 2) values = size / 2;
    for (size_t i = 0; i < values; ++i) sample->pcm[i] = i16(u16(data[2 * i] | data[2 * i + 1] << 8));
  }
  return true;
}

MixVoice* SoundMixer::duplicate(const MixSample* sample) {
  if (!sample) return nullptr;
  auto v = std::make_unique<MixVoice>();
  v->sample_ = sample;
  v->frequency_ = sample->rate;
  v->retarget();
  voices_.push_back(std::move(v));
  return voices_.back().get();
}

void SoundMixer::mix(f32* stereo, u32 frames) {
  std::memset(stereo, 0, sizeof(f32) * 2 * frames);
  for (auto& v : voices_)
    if (v->playing_) v->mixInto(stereo, frames, outputRate_);
  for (u32 i = 0; i < 2 * frames; ++i) {
    f32 x = stereo[i];
    stereo[i] = x > 1.0f ? 1.0f : x < -1.0f ? -1.0f : x;
  }
}
