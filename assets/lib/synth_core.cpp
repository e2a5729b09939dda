// Signals, noise, filters and envelopes of the synthesiser kit.
#include <algorithm>
#include <cmath>

#include "assets/lib/synth_kit.h"

namespace synth {

// Shapes mono sample buffers mostly in place, designs second-order filters and evaluates envelopes
// and tones. Filter design returns coefficients with cleared history, and the in-place filter
// calls pass them on to the header's filter template, which runs its own copy over the samples.
// The set calls instead swap coefficients under a running filter and keep its history. Durations
// become frame counts by rounding to the nearest frame.
u32 framesFor(u32 rate, f64 seconds) { return u32(std::lround(seconds * rate)); }

void addInto(Signal& dst, const Signal& src, i64 at, f32 gain, bool wrap) {
  const i64 n = dst.size();
  // With no frames, the remainder below would divide by zero.
  if (n == 0) return;
  for (u32 i = 0; i < src.size(); ++i) {
    i64 j = at + i;
    if (wrap) {
      j %= n;
      // The remainder keeps the sign of j, so a start before frame 0 needs this step: with n =
      // 100, j = -130 gives -30, then 70.
      if (j < 0) j += n;
    } else if (j < 0 || j >= n) {
      continue;
    }
    dst.s[size_t(j)] += src.s[i] * gain;
  }
}

void scale(Signal& x, f32 gain) {
  for (f32& v : x.s) v *= gain;
}

f32 peak(const Signal& x) {
  f32 p = 0;
  for (f32 v : x.s) p = std::max(p, std::fabs(v));
  return p;
}

f64 rms(const Signal& x) {
  if (x.s.empty()) return 0;
  f64 sum = 0;
  for (f32 v : x.s) sum += f64(v) * v;
  return std::sqrt(sum / x.s.size());
}

void normalizePeak(Signal& x, f32 target) {
  f32 p = peak(x);
  // A silent signal has no peak to divide by and stays as it is.
  if (p > 0) scale(x, target / p);
}

void fadeIn(Signal& x, f64 seconds) {
  // A fade longer than the signal is cut to its length. The gain starts at 0 and stops one step
  // short of 1: n = 4 gives 0, 0.25, 0.5, 0.75. With n = 0 the loop never divides.
  u32 n = std::min(x.size(), framesFor(x.rate, seconds));
  for (u32 i = 0; i < n; ++i) x.s[i] *= f32(f64(i) / n);
}

void fadeOut(Signal& x, f64 seconds) {
  u32 n = std::min(x.size(), framesFor(x.rate, seconds));
  for (u32 i = 0; i < n; ++i) x.s[x.size() - 1 - i] *= f32(f64(i) / n);
}

void removeDc(Signal& x) {
  if (x.s.empty()) return;
  f64 sum = 0;
  for (f32 v : x.s) sum += v;
  f32 mean = f32(sum / x.s.size());
  for (f32& v : x.s) v -= mean;
}

void trimSilence(Signal& x, f32 threshold) {
  size_t a = 0, b = x.s.size();
  while (a < b && std::fabs(x.s[a]) < threshold) ++a;
  while (b > a && std::fabs(x.s[b - 1]) < threshold) --b;
  // If every sample is below the threshold, a meets b and the result is empty.
  x.s = std::vector<f32>(x.s.begin() + a, x.s.begin() + b);
}

void softClip(Signal& x, f32 drive) {
  // Scales the curve so that an input of 1 comes out as 1 again; drive must not be zero. With
  // drive 2, norm is about 1.037 and 0.5 becomes about 0.79.
  f32 norm = f32(1.0 / std::tanh(f64(drive)));
  for (f32& v : x.s) v = f32(std::tanh(f64(v) * drive)) * norm;
}

Signal whiteNoise(u32 rate, u32 frames, u32 seed) {
  Signal out(rate, frames);
  Rng r(seed);
  for (f32& v : out.s) v = r.white();
  return out;
}

// ------------------------------------------------------------------ filters

namespace {

// Divides through by a0, because run() assumes a leading feedback coefficient of 1.
Biquad normalized(f64 b0, f64 b1, f64 b2, f64 a0, f64 a1, f64 a2) {
  Biquad q;
  q.b0 = b0 / a0;
  q.b1 = b1 / a0;
  q.b2 = b2 / a0;
  q.a1 = a1 / a0;
  q.a2 = a2 / a0;
  return q;
}

void keepState(Biquad& to, const Biquad& from) {
  to.x1 = from.x1;
  to.x2 = from.x2;
  to.y1 = from.y1;
  to.y2 = from.y2;
}

// Keeps the cutoff above zero and below half the rate, where sin(w) would vanish and leave the
// sections without damping. At 22050 Hz the ceiling is 10804.5 Hz.
f64 clampHz(f64 rate, f64 hz) { return std::min(std::max(hz, 10.0), rate * 0.49); }

}  // namespace

Biquad Biquad::lowpass(f64 rate, f64 hz, f64 q) {
  f64 w = kTwoPi * clampHz(rate, hz) / rate, c = std::cos(w), a = std::sin(w) / (2 * q);
  return normalized((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + a, -2 * c, 1 - a);
}

Biquad Biquad::highpass(f64 rate, f64 hz, f64 q) {
  f64 w = kTwoPi * clampHz(rate, hz) / rate, c = std::cos(w), a = std::sin(w) / (2 * q);
  return normalized((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + a, -2 * c, 1 - a);
}

Biquad Biquad::bandpass(f64 rate, f64 hz, f64 q) {
  f64 w = kTwoPi * clampHz(rate, hz) / rate, c = std::cos(w), a = std::sin(w) / (2 * q);
  return normalized(a, 0, -a, 1 + a, -2 * c, 1 - a);
}

Biquad Biquad::peaking(f64 rate, f64 hz, f64 q, f64 db) {
  // g is the square root of the wanted gain, since the numerator and denominator each contribute
  // one factor of it at the centre. For 12 dB, g is about 2 and the centre gain about 4.
  f64 g = std::pow(10.0, db / 40), w = kTwoPi * clampHz(rate, hz) / rate, c = std::cos(w);
  f64 a = std::sin(w) / (2 * q);
  return normalized(1 + a * g, -2 * c, 1 - a * g, 1 + a / g, -2 * c, 1 - a / g);
}

void Biquad::setLowpass(f64 rate, f64 hz, f64 q) {
  Biquad n = lowpass(rate, hz, q);
  // The history must be copied before the assignment overwrites it; without it, each retune in a
  // sweep would restart the filter from silence.
  keepState(n, *this);
  *this = n;
}

void Biquad::setBandpass(f64 rate, f64 hz, f64 q) {
  Biquad n = bandpass(rate, hz, q);
  keepState(n, *this);
  *this = n;
}

OnePole OnePole::lowpass(f64 rate, f64 hz) {
  OnePole p;
  p.a = 1.0 - std::exp(-kTwoPi * hz / rate);
  return p;
}

void lowpass(Signal& x, f64 hz, f64 q, bool loop) { filter(x, Biquad::lowpass(x.rate, hz, q), loop); }
void highpass(Signal& x, f64 hz, f64 q, bool loop) { filter(x, Biquad::highpass(x.rate, hz, q), loop); }
void bandpass(Signal& x, f64 hz, f64 q, bool loop) { filter(x, Biquad::bandpass(x.rate, hz, q), loop); }

// ------------------------------------------------------------------ envelopes

Envelope::Envelope(std::initializer_list<std::pair<f64, f64>> points) : p_(points) {}

f64 Envelope::at(f64 t) const {
  if (p_.empty()) return 0;
  if (t <= p_.front().first) return p_.front().second;
  for (size_t i = 1; i < p_.size(); ++i) {
    // Points must be in ascending time. The strict comparison means the divisor is never zero,
    // even when two points share a time to make a step.
    if (t < p_[i].first) {
      f64 u = (t - p_[i - 1].first) / (p_[i].first - p_[i - 1].first);
      return p_[i - 1].second + (p_[i].second - p_[i - 1].second) * u;
    }
  }
  return p_.back().second;
}

f64 decayEnv(f64 t, f64 attack, f64 tau) {
  if (t < 0) return 0;
  // An attack of 0 never reaches this division and starts at full level.
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / tau);
}

f64 midiHz(f64 note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

f64 additive(f64 phase, const std::vector<f64>& amps, f64 hz, f64 maxHz) {
  f64 sum = 0;
  for (size_t n = 0; n < amps.size(); ++n) {
    f64 k = f64(n + 1);
    // The products k * hz rise with n, so the first one at the limit ends the sum. With hz 1000
    // and maxHz 3000, only partials 1 and 2 sound.
    if (k * hz >= maxHz) break;
    if (amps[n] != 0) sum += amps[n] * std::sin(k * phase);
  }
  return sum;
}

}  // namespace synth
