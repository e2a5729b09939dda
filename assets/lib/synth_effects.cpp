// Building blocks of the sound effects: loop-periodic sources, swept
// filters and resonant hits.
#include <cmath>

#include "assets/lib/synth_kit.h"

namespace synth {

// Builds loopable noise, time-varying filters and struck sounds. The noise source returns a new
// signal, the swept filters rewrite theirs in place, and the hits add to what the signal already
// holds, dropping whatever falls outside it. Both envelope sweeps go through sweptFilter, which
// retunes one running biquad.
f64 loopHz(f64 approxHz, f64 loopSeconds) {
  f64 cycles = std::round(approxHz * loopSeconds);
  // At least one cycle, so a low request does not become 0 Hz: 0.2 Hz over 2 s rounds to 0 cycles
  // and ends up as 0.5 Hz.
  if (cycles < 1) cycles = 1;
  return cycles / loopSeconds;
}

Signal loopNoise(u32 rate, u32 frames, u32 seed, f64 lowHz, f64 highHz) {
  Signal n = whiteNoise(rate, frames, seed);
  if (lowHz > 0) highpass(n, lowHz, 0.7071, true);
  if (highHz > 0) lowpass(n, highHz, 0.7071, true);
  return n;
}

void sweptFilter(Signal& x, const std::function<f64(f64)>& hz, f64 q, bool bandpass, bool loop) {
  auto design = [&](Biquad& f, f64 t) {
    if (bandpass) f.setBandpass(x.rate, hz(t), q);
    else f.setLowpass(x.rate, hz(t), q);
  };
  Biquad f;
  design(f, 0);
  const u32 block = 32;
  // A loop runs round once first, so the filter enters the seam settled.
  for (int pass = loop ? 0 : 1; pass < 2; ++pass) {
    for (u32 i = 0; i < x.size(); ++i) {
      // Retunes once per 32 frames, about 1.5 ms at 22050 Hz, to save redesigning at every sample.
      // Time restarts with each pass, so for a smooth loop the curve should end at the frequency
      // where it began.
      if (i % block == 0) design(f, f64(i) / x.rate);
      f32 y = f.run(x.s[i]);
      // The settling pass writes nothing, so the second pass still reads the unfiltered input.
      if (pass == 1) x.s[i] = y;
    }
  }
}

void sweptLowpass(Signal& x, const Envelope& hz, f64 q, bool loop) {
  sweptFilter(x, [&](f64 t) { return hz.at(t); }, q, false, loop);
}

void sweptBandpass(Signal& x, const Envelope& hz, f64 q, bool loop) {
  sweptFilter(x, [&](f64 t) { return hz.at(t); }, q, true, loop);
}

void addPartials(Signal& x, f64 at, f64 baseHz, const std::vector<Partial>& partials, f32 gain) {
  const f64 dt = 1.0 / x.rate;
  i64 start = i64(std::llround(at * x.rate));
  // A start before the signal skips the head of the sound; t still counts from the true start.
  for (i64 i = start < 0 ? 0 : start; i < i64(x.size()); ++i) {
    f64 t = (i - start) * dt;
    f64 v = 0, alive = 0;
    for (const Partial& p : partials) {
      f64 e = std::exp(-t / p.decay);
      alive += e * std::fabs(p.amp);
      v += p.amp * e * std::sin(kTwoPi * baseHz * p.ratio * t + p.phase);
    }
    // The 0.8 ms ramp hides the jump that partials with a nonzero phase would make at t = 0.
    x.s[size_t(i)] += f32(gain * v * std::min(1.0, t / 0.0008));
    // alive bounds the size of v, so the tail can end here; v itself passes through zero while
    // still sounding.
    if (alive < 1e-4) break;
  }
}

void addNoiseBurst(Signal& x, f64 at, f64 attack, f64 decay, f32 gain, u32 seed, f64 lowHz,
                   f64 highHz) {
  // Seven time constants take the decay to about 0.001 of its peak before the burst is cut.
  u32 len = framesFor(x.rate, attack + decay * 7);
  Signal n = whiteNoise(x.rate, len, seed);
  if (lowHz > 0) highpass(n, lowHz);
  if (highHz > 0) lowpass(n, highHz);
  for (u32 i = 0; i < len; ++i) n.s[i] *= f32(decayEnv(f64(i) / x.rate, attack, decay));
  addInto(x, n, std::llround(at * x.rate), gain);
}

void addThump(Signal& x, f64 at, f64 startHz, f64 endHz, f64 sweep, f64 decay, f32 gain) {
  const f64 dt = 1.0 / x.rate;
  i64 start = std::llround(at * x.rate);
  f64 phase = 0;
  for (i64 i = start < 0 ? 0 : start; i < i64(x.size()); ++i) {
    f64 t = (i - start) * dt;
    if (t > decay * 8) break;
    // Phase is summed step by step because the frequency moves. From 150 to 50 Hz with sweep 0.03,
    // it is about 87 Hz at 0.03 s.
    phase += kTwoPi * (endHz + (startHz - endHz) * std::exp(-t / sweep)) * dt;
    x.s[size_t(i)] += f32(gain * decayEnv(t, 0.001, decay) * std::sin(phase));
  }
}

}  // namespace synth
