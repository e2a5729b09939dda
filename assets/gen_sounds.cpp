// Writes the 48 embedded sounds (generated/sounds_data.cpp): effects and
// engine loops synthesised here, spoken radio lines from our formant voice, and
// the four music tracks and the title jingle composed as note lists.
//
// Every file has the channels and rate its id's bank entry gives and about
// its length. Looping sounds are built periodic (whole cycles, noise and
// filters run round the loop, tails wrapped to the start), so they join
// without a click.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "assets/formats/sound_format.h"
#include "assets/lib/synth_kit.h"

using namespace synth;

namespace {

Signal blank(u16 id) {
  const SoundBankEntry& e = kSoundBank[id];
  return Signal(e.rate, framesFor(e.rate, e.seconds));
}

// Finishes a one-shot: no offset, a short fade so a truncated tail cannot
// click, peak at `level`.
Signal finish(Signal x, f32 level, f64 fade = 0.01) {
  removeDc(x);
  fadeOut(x, fade);
  normalizePeak(x, level);
  return x;
}

// Finishes a loop: no offset and no fades (the ends must meet).
Signal finishLoop(Signal x, f32 level) {
  removeDc(x);
  normalizePeak(x, level);
  return x;
}

// ------------------------------------------------------------------ engines and loops

// 0: the helicopter rotor. Blade slaps at a whole number per loop, a low
// thump under each, rotor wash shaped by the blade passage, and the
// turbine's whine.
Signal rotor() {
  Signal x = blank(0);
  const f64 T = x.seconds();
  const u32 n = x.size();
  const u32 blades = u32(std::lround(T * 17.0));
  Rng rng(11);
  for (u32 b = 0; b < blades; ++b) {
    f32 accent = (b % 2 ? 0.82f : 1.0f) * rng.range(0.9f, 1.0f);
    Signal slap(x.rate, framesFor(x.rate, 0.09));
    addNoiseBurst(slap, 0, 0.004, 0.018, 0.9f * accent, 100 + b, 120, 1400);
    addThump(slap, 0, 140, 62, 0.01, 0.028, 0.9f * accent);
    addInto(x, slap, i64(u64(b) * n / blades), 1.0f, true);
  }
  Signal wash = loopNoise(x.rate, n, 5, 60, 2200);
  const f64 bladeHz = blades / T;
  const f64 whine = loopHz(1180, T), whine2 = loopHz(2365, T), tail = loopHz(96, T);
  for (u32 i = 0; i < n; ++i) {
    f64 t = f64(i) / x.rate;
    f64 passage = 0.55 + 0.45 * std::cos(kTwoPi * bladeHz * t);
    x.s[i] += f32(0.22 * passage * wash.s[i]);
    x.s[i] += f32(0.035 * std::sin(kTwoPi * whine * t) + 0.015 * std::sin(kTwoPi * whine2 * t));
    f64 tp = std::fmod(tail * t, 1.0);
    x.s[i] += f32(0.06 * std::exp(-tp * 6.0) * std::sin(kTwoPi * 3.0 * tp));
  }
  lowpass(x, 5000, 0.7071, true);
  return finishLoop(x, 0.9f);
}

// A combustion engine: one pulse per firing at a whole number per loop,
// each a decaying knock with its own level, through the exhaust's low-pass.
struct EngineSpec {
  f64 firingHz;
  f64 pulseDecay;     // seconds
  f64 exhaustHz;      // low-pass of the pulses
  f64 unevenness;     // spread of pulse levels
  f64 pairOffset;     // > 0: pulses come in pairs (a V-twin), offset as a cycle fraction
  f64 noiseLevel, noiseLowHz, noiseHighHz;
  f64 drive;          // soft clipping, 0 = none
  u32 seed;
};

Signal engineLoop(u16 id, const EngineSpec& e) {
  Signal x = blank(id);
  const f64 T = x.seconds();
  const u32 n = x.size();
  const f64 cycleHz = loopHz(e.pairOffset > 0 ? e.firingHz / 2 : e.firingHz, T);
  const u32 cycles = u32(std::lround(cycleHz * T));
  Rng rng(e.seed);
  Signal pulse(x.rate, framesFor(x.rate, e.pulseDecay * 8));
  for (u32 i = 0; i < pulse.size(); ++i) {
    f64 t = f64(i) / x.rate;
    pulse.s[i] = f32(decayEnv(t, 0.0006, e.pulseDecay) * (1.0 - 2.0 * std::fmod(t * e.exhaustHz * 0.5, 1.0)));
  }
  lowpass(pulse, e.exhaustHz * 2.0);
  for (u32 c = 0; c < cycles; ++c) {
    i64 at = i64(u64(c) * n / cycles);
    addInto(x, pulse, at, f32(1.0 - e.unevenness * rng.uniform()), true);
    if (e.pairOffset > 0)
      addInto(x, pulse, at + i64(e.pairOffset * n / cycles), f32(0.85 - e.unevenness * rng.uniform()), true);
  }
  lowpass(x, e.exhaustHz, 0.9, true);
  if (e.noiseLevel > 0) {
    Signal noise = loopNoise(x.rate, n, e.seed + 1, e.noiseLowHz, e.noiseHighHz);
    normalizePeak(x, 1.0f);
    addInto(x, noise, 0, f32(e.noiseLevel));
  }
  if (e.drive > 0) {
    normalizePeak(x, 1.0f);
    softClip(x, f32(e.drive));
  }
  return x;
}

// 21: the speed boats' outboard: a buzzy two-stroke and water slapping.
Signal boatEngine() {
  Signal x = engineLoop(21, {46, 0.004, 1700, 0.25, 0, 0.18, 150, 900, 1.6, 21});
  const f64 T = x.seconds();
  Signal slap = loopNoise(x.rate, x.size(), 210, 80, 700);
  const f64 bob = loopHz(2.2, T);
  for (u32 i = 0; i < x.size(); ++i) {
    f64 t = f64(i) / x.rate;
    x.s[i] += f32(0.35 * (0.5 + 0.5 * std::sin(kTwoPi * bob * t)) * slap.s[i]);
  }
  return finishLoop(x, 0.85f);
}

// 22: the cars: a four-cylinder at a steady idle with road roar.
Signal carEngine() {
  Signal x = engineLoop(22, {31, 0.007, 900, 0.2, 0, 0.22, 40, 500, 1.2, 22});
  return finishLoop(x, 0.85f);
}

// 23: the enemy jets: turbine roar, a rumble and two whining tones.
Signal jetEngine() {
  Signal x = blank(23);
  const f64 T = x.seconds();
  Signal roar = loopNoise(x.rate, x.size(), 230, 200, 2600);
  Signal rumble = loopNoise(x.rate, x.size(), 231, 0, 160);
  Signal hiss = loopNoise(x.rate, x.size(), 232, 3000, 7000);
  normalizePeak(rumble, 1.0f);
  const f64 w1 = loopHz(2350, T), w2 = loopHz(3720, T), wob = loopHz(3.0, T);
  for (u32 i = 0; i < x.size(); ++i) {
    f64 t = f64(i) / x.rate;
    f64 m = 1.0 + 0.002 * std::sin(kTwoPi * wob * t);
    x.s[i] = f32(0.9 * roar.s[i] + 0.7 * rumble.s[i] + 0.35 * hiss.s[i] +
                 0.05 * std::sin(kTwoPi * w1 * t * m) + 0.03 * std::sin(kTwoPi * w2 * t));
  }
  return finishLoop(x, 0.85f);
}

// 24: the motorcycle: a V-twin's uneven pairs of beats, raspy.
Signal motorcycleEngine() {
  Signal x = engineLoop(24, {58, 0.0035, 2400, 0.15, 0.38, 0.08, 1500, 5000, 2.2, 24});
  return finishLoop(x, 0.85f);
}

// 25: the police cars: a loping V8 under a wailing siren that rises and
// falls once per loop (its mean frequency fits the loop exactly).
Signal policeEngine() {
  Signal x = engineLoop(25, {38, 0.008, 800, 0.35, 0, 0.12, 40, 400, 1.3, 25});
  normalizePeak(x, 0.5f);
  const f64 T = x.seconds();
  const f64 centre = loopHz(1000, T), swing = 380;
  for (u32 i = 0; i < x.size(); ++i) {
    f64 t = f64(i) / x.rate;
    // Phase in closed form: the integral of centre + swing sin(2 pi t / T).
    f64 phase = centre * t + swing * T / kTwoPi * (1.0 - std::cos(kTwoPi * t / T));
    f64 p = kTwoPi * phase;
    x.s[i] += f32(0.38 * (std::sin(p) + 0.22 * std::sin(3 * p) + 0.08 * std::sin(5 * p)));
  }
  return finishLoop(x, 0.85f);
}

// 26: tanks and trucks: a slow diesel with clatter and track clanks.
Signal heavyEngine() {
  Signal x = engineLoop(26, {22, 0.01, 650, 0.25, 0, 0.1, 30, 300, 1.4, 26});
  const f64 T = x.seconds();
  const u32 clanks = u32(std::lround(T / 0.23));
  for (u32 c = 0; c < clanks; ++c) {
    Signal k(x.rate, framesFor(x.rate, 0.08));
    addPartials(k, 0, 430, {{1.0, 0.5, 0.02}, {2.7, 0.35, 0.012}, {4.1, 0.2, 0.008}}, 0.5f);
    addInto(x, k, i64(u64(c) * x.size() / clanks), 0.45f, true);
  }
  return finishLoop(x, 0.85f);
}

// 14: the gas grenades' hiss, with a faint flutter.
Signal gasHiss() {
  Signal x = loopNoise(8000, blank(14).size(), 140, 1100, 3500);
  const f64 T = x.seconds();
  const f64 flutter = loopHz(13, T), swell = loopHz(1.5, T);
  for (u32 i = 0; i < x.size(); ++i) {
    f64 t = f64(i) / x.rate;
    x.s[i] *= f32((0.85 + 0.15 * std::sin(kTwoPi * flutter * t)) * (0.9 + 0.1 * std::sin(kTwoPi * swell * t)));
  }
  return finishLoop(x, 0.8f);
}

// 38: high-altitude wind: noise through a resonance that wanders in gusts.
Signal wind() {
  Signal x = whiteNoise(8000, blank(38).size(), 380);
  const f64 T = x.seconds();
  sweptFilter(x, [&](f64 t) {
    return 480 + 260 * std::sin(kTwoPi * 2 * t / T) + 140 * std::sin(kTwoPi * 5 * t / T + 1.0);
  }, 1.6, true, true);
  for (u32 i = 0; i < x.size(); ++i) {
    f64 t = f64(i) / x.rate;
    x.s[i] *= f32(0.55 + 0.45 * (0.5 + 0.5 * std::sin(kTwoPi * 3 * t / T + 0.5)));   // gusts
  }
  Signal low = loopNoise(8000, x.size(), 381, 0, 180);
  normalizePeak(low, 0.3f * peak(x));
  addInto(x, low, 0);
  return finishLoop(x, 0.8f);
}

// 8: the missile-lock tone: whole periods of a soft square in 0.05 s.
Signal lockTone() {
  Signal x = blank(8);
  const f64 T = x.seconds();
  const f64 f = loopHz(880, T);
  for (u32 i = 0; i < x.size(); ++i) {
    f64 p = kTwoPi * f * i / x.rate;
    x.s[i] = f32(std::sin(p) + 0.25 * std::sin(3 * p) + 0.08 * std::sin(5 * p));
  }
  return finishLoop(x, 0.8f);
}

// 32: one round of machine-gun fire; looping makes the rattle.
Signal machineGun() {
  Signal x = blank(32);
  Signal shot(x.rate, framesFor(x.rate, 0.2));
  addNoiseBurst(shot, 0, 0.0005, 0.006, 1.0f, 320, 900, 0);
  addNoiseBurst(shot, 0, 0.001, 0.02, 0.5f, 321, 0, 1200);
  addThump(shot, 0, 220, 120, 0.006, 0.018, 0.7f);
  addNoiseBurst(shot, 0.026, 0.0005, 0.004, 0.25f, 322, 2500, 0);   // the bolt
  addInto(x, shot, 0, 1.0f, true);
  return finishLoop(x, 0.8f);
}

// 34: the missiles' and rockets' motor: a fluttering roar.
Signal missileFlight() {
  Signal x = blank(34);
  const f64 T = x.seconds();
  Signal roar = loopNoise(x.rate, x.size(), 340, 300, 2500);
  Signal hiss = loopNoise(x.rate, x.size(), 341, 3500, 0);
  const f64 flutter = loopHz(24, T), wobble = loopHz(6, T);
  for (u32 i = 0; i < x.size(); ++i) {
    f64 t = f64(i) / x.rate;
    f64 am = 0.75 + 0.17 * std::sin(kTwoPi * flutter * t) + 0.08 * std::sin(kTwoPi * wobble * t);
    x.s[i] = f32(am * roar.s[i] + 0.3 * hiss.s[i]);
  }
  return finishLoop(x, 0.85f);
}

// 39: a falling bomb's whistle: octave-spaced partials that glide down an
// octave per loop under a fixed window, so the fall never ends and the
// loop joins itself (each partial arrives where the one below started).
Signal bombWhistle() {
  Signal x = blank(39);
  const f64 T = x.seconds();
  const int partials = 6;
  const f64 f0 = 180.0;
  f64 phase0[partials];
  phase0[partials - 1] = 0;
  for (int k = partials - 1; k > 0; --k) {
    f64 cycles = f0 * std::pow(2.0, k - 1) * T / std::log(2.0);
    phase0[k - 1] = phase0[k] + kTwoPi * (cycles - std::floor(cycles));
  }
  for (u32 i = 0; i < x.size(); ++i) {
    f64 t = f64(i) / x.rate, u = t / T;
    f64 v = 0;
    for (int k = 0; k < partials; ++k) {
      f64 octave = k - u;   // log2(f / f0)
      f64 hz = f0 * std::pow(2.0, octave);
      f64 w = std::exp(-0.5 * std::pow((octave - 2.5) / 0.6, 2.0));
      f64 ph = phase0[k] + kTwoPi * f0 * std::pow(2.0, k) * T / std::log(2.0) * (1.0 - std::pow(2.0, -u));
      if (hz < 10000) v += w * std::sin(ph);
    }
    x.s[i] = f32(v);
  }
  Signal air = loopNoise(x.rate, x.size(), 390, 1200, 3500);
  addInto(x, air, 0, 0.12f);
  return finishLoop(x, 0.8f);
}

// ------------------------------------------------------------------ one-shot effects

// 27: an explosion: a crack, a falling boom, a roar that darkens, crackle.
Signal explosion() {
  Signal x = blank(27);
  addNoiseBurst(x, 0, 0.0005, 0.012, 0.5f, 270, 0, 0);
  addThump(x, 0, 95, 32, 0.08, 0.3, 1.0f);
  Signal roar = whiteNoise(x.rate, x.size(), 271);
  sweptLowpass(roar, Envelope{{0.0, 4000.0}, {0.15, 1400.0}, {0.6, 450.0}, {1.2, 200.0}}, 0.8);
  for (u32 i = 0; i < roar.size(); ++i) roar.s[i] *= f32(decayEnv(f64(i) / x.rate, 0.006, 0.3));
  addInto(x, roar, 0, 1.7f);
  Rng rng(272);
  for (int k = 0; k < 26; ++k) {
    f64 at = 0.03 + 0.65 * std::pow(rng.uniform(), 1.8);
    addNoiseBurst(x, at, 0.0003, 0.003, f32(0.35 * (1.0 - at)), 273 + k, 700, 5000);
  }
  return finish(x, 0.9f, 0.05);
}

// 33: a cannon shot (also aircraft crashes): a short heavy boom and its echo.
Signal cannon() {
  Signal x = blank(33);
  addNoiseBurst(x, 0, 0.0005, 0.008, 0.9f, 330, 0, 0);
  addThump(x, 0, 120, 38, 0.04, 0.17, 1.0f);
  addNoiseBurst(x, 0, 0.002, 0.16, 0.8f, 331, 0, 1300);
  addNoiseBurst(x, 0.19, 0.01, 0.14, 0.3f, 332, 0, 700);   // the echo off the towers
  addThump(x, 0.19, 70, 38, 0.04, 0.14, 0.25f);
  return finish(x, 0.85f, 0.05);
}

// 36: a rifle shot with the city's slap-back echoes.
Signal gunshot() {
  Signal x = blank(36);
  addNoiseBurst(x, 0, 0.0003, 0.004, 0.4f, 360, 1200, 0);
  addNoiseBurst(x, 0, 0.001, 0.045, 1.0f, 361, 0, 900);
  addThump(x, 0, 160, 80, 0.01, 0.035, 0.8f);
  const f64 echoAt[3] = {0.12, 0.27, 0.45};
  const f32 echoGain[3] = {0.4f, 0.25f, 0.12f};
  for (int k = 0; k < 3; ++k) addNoiseBurst(x, echoAt[k], 0.004, 0.05, echoGain[k], 362 + k, 150, 1500);
  addNoiseBurst(x, 0.02, 0.03, 0.18, 0.15f, 366, 100, 700);
  return finish(x, 0.85f, 0.05);
}

// 28: breaking glass: the crash, then shards tinkling, thinning out.
Signal glassBreak() {
  Signal x = blank(28);
  addNoiseBurst(x, 0, 0.0005, 0.035, 0.8f, 280, 1800, 0);
  addNoiseBurst(x, 0, 0.001, 0.06, 0.3f, 281, 500, 3000);
  Rng rng(282);
  for (int k = 0; k < 70; ++k) {
    f64 at = 0.005 + 0.85 * std::pow(rng.uniform(), 2.2);
    f64 hz = rng.range(2400, 7800);
    f64 decay = rng.range(0.015, 0.07);
    f32 g = f32(rng.range(0.15f, 0.5f) * (1.0 - 0.8 * at));
    addPartials(x, at, hz, {{1.0, 1.0, decay}, {rng.range(1.4f, 2.6f), 0.5, decay * 0.6}}, g);
  }
  return finish(x, 0.9f, 0.05);
}

// 29: a bump that bounces a few times, each rebound smaller and sooner.
Signal bounce() {
  Signal x = blank(29);
  f64 at = 0, gap = 0.3;
  f32 g = 1.0f;
  for (int k = 0; k < 6; ++k) {
    addThump(x, at, 170, 95, 0.01, 0.045, g);
    addNoiseBurst(x, at, 0.0008, 0.012, 0.5f * g, 290 + k, 0, 1500);
    addPartials(x, at, 620, {{1.0, 0.3, 0.03}, {2.2, 0.15, 0.02}}, 0.3f * g);
    at += gap;
    gap *= 0.62;
    g *= 0.58f;
  }
  return finish(x, 0.9f, 0.03);
}

// 30: a metal clang: inharmonic partials of a struck plate.
Signal metalHit() {
  Signal x = blank(30);
  addNoiseBurst(x, 0, 0.0003, 0.003, 0.6f, 300, 2000, 0);
  addPartials(x, 0, 540,
              {{1.0, 1.0, 0.09}, {2.32, 0.7, 0.07}, {4.25, 0.45, 0.05}, {6.63, 0.3, 0.035}, {9.38, 0.15, 0.025}},
              0.8f);
  return finish(x, 0.9f, 0.03);
}

// 31: a splinter: a crack of wood with grit.
Signal debrisHit() {
  Signal x = blank(31);
  Rng rng(310);
  for (int k = 0; k < 7; ++k) {
    f64 at = 0.06 * std::pow(rng.uniform(), 1.5);
    addNoiseBurst(x, at, 0.0003, rng.range(0.002f, 0.006f), rng.range(0.3f, 0.9f), 311 + k, 600, 4500);
  }
  addPartials(x, 0, 380, {{1.0, 0.6, 0.03}, {2.6, 0.35, 0.018}, {4.4, 0.2, 0.01}}, 0.7f);
  addNoiseBurst(x, 0.01, 0.01, 0.06, 0.2f, 320, 300, 2500);
  return finish(x, 0.9f, 0.03);
}

// 1: the rotor striking something solid: a metallic clatter and a crunch.
Signal rotorStrike() {
  Signal x = blank(1);
  addThump(x, 0, 130, 60, 0.015, 0.06, 0.8f);
  const f64 at[4] = {0.0, 0.045, 0.1, 0.17};
  const f32 g[4] = {1.0f, 0.7f, 0.5f, 0.3f};
  for (int k = 0; k < 4; ++k) {
    addNoiseBurst(x, at[k], 0.0005, 0.02, 0.7f * g[k], 10 + k, 1500, 6000);
    addPartials(x, at[k], 310 + 40 * k, {{1.0, 0.6, 0.12}, {2.31, 0.45, 0.08}, {3.93, 0.3, 0.06}, {5.72, 0.2, 0.04}},
                0.6f * g[k]);
  }
  return finish(x, 0.9f, 0.05);
}

// 15: vehicles knocking into things, and skids on oil: a clunk, a scrape,
// a brief squeal of tyres.
Signal vehicleKnock() {
  Signal x = blank(15);
  addThump(x, 0, 110, 60, 0.02, 0.08, 1.0f);
  addNoiseBurst(x, 0, 0.001, 0.05, 0.6f, 150, 0, 700);
  Signal scrape = whiteNoise(x.rate, x.size(), 151);
  bandpass(scrape, 1200, 2.0);
  for (u32 i = 0; i < scrape.size(); ++i) {
    f64 t = f64(i) / x.rate;
    scrape.s[i] *= f32(decayEnv(t, 0.02, 0.18) * (0.7 + 0.3 * std::sin(kTwoPi * 31 * t)));
  }
  addInto(x, scrape, 0, 1.2f);
  for (u32 i = 0; i < x.size(); ++i) {
    f64 t = f64(i) / x.rate;
    f64 hz = 900 + 60 * std::sin(kTwoPi * 9 * t);
    x.s[i] += f32(0.16 * decayEnv(t - 0.03, 0.03, 0.15) * std::sin(kTwoPi * hz * t));
  }
  return finish(x, 0.9f, 0.05);
}

// 18: the helicopter's engine coughing and dying.
Signal engineStall() {
  Signal x = blank(18);
  const f64 at[5] = {0.0, 0.075, 0.165, 0.27, 0.37};
  for (int k = 0; k < 5; ++k) {
    f32 g = f32(1.0 - 0.17 * k);
    addThump(x, at[k], 90 - 8 * k, 45, 0.01, 0.035, g);
    addNoiseBurst(x, at[k], 0.001, 0.025, 0.7f * g, 180 + k, 80, 1200);
  }
  return finish(x, 0.9f, 0.03);
}

// A voice under strain, from 0 (calm) to 1 (a death cry): it shakes and
// cracks more, and the breath and edge grow.
VoiceStyle strainedVoice(f64 strain) {
  VoiceStyle v;
  v.jitter = 0.04 * strain;
  v.shimmer = 0.18 * strain;
  v.wander = 0.08 * strain;
  v.wanderHz = 30;
  v.breath = 0.4 + 0.6 * strain;
  v.openQuotient = 0.6 - 0.2 * strain;
  v.tiltHz = 3500 + 4500 * strain;
  v.roughness = 0.5 * strain;
  v.tremor = 0.05 * strain;
  v.edge = 0.5 * strain;
  return v;
}

// A cry at a strain, its voice torn by `rasp`, along the points.
Signal cry(u16 id, f64 strain, f64 rasp, const std::vector<CryPoint>& points, u32 seed) {
  VoiceStyle v = strainedVoice(strain);
  v.rasp = rasp;
  return finish(voiceCry(points, v, kSoundBank[id].rate, seed), 0.75f, 0.02);
}

// 16: a person's death cry (also a vehicle's last burst): a strained,
// hoarse "aah" that breaks upward, shakes, then falls and chokes into a
// creak as the breath gives out.
Signal deathCry() {
  return cry(16, 1.0, 0.3,
             {{0.000, 280, 0.0, 0.40, 700, 1250, 2650}, {0.020, 330, 0.9, 0.20, 800, 1300, 2700},
              {0.045, 520, 1.0, 0.15, 860, 1350, 2800}, {0.150, 560, 1.0, 0.15, 880, 1350, 2800},
              {0.260, 500, 0.95, 0.18, 840, 1300, 2700}, {0.340, 360, 0.8, 0.25, 740, 1200, 2600},
              {0.400, 200, 0.5, 0.30, 620, 1100, 2500}, {0.440, 110, 0.3, 0.2, 560, 1050, 2450},
              {0.475, 90, 0.0, 0.05, 520, 1050, 2450}, {0.490, 90, 0.0, 0.0, 520, 1050, 2450}},
             160);
}

// 17: a hurt cry: a sharp, high "uh!" from a glottal stop, a yelp cut
// off into a breath.
Signal hurtCry() {
  return cry(17, 0.7, 0.45,
             {{0.000, 300, 0.0, 0.0, 650, 1200, 2500}, {0.006, 340, 1.0, 0.08, 680, 1220, 2550},
              {0.060, 420, 1.0, 0.08, 700, 1220, 2500}, {0.180, 300, 0.8, 0.12, 620, 1150, 2450},
              {0.225, 200, 0.0, 0.45, 560, 1300, 2450}, {0.320, 150, 0.0, 0.0, 540, 1350, 2450},
              {0.490, 150, 0.0, 0.0, 540, 1350, 2450}},
             170);
}

// ------------------------------------------------------------------ tones and interface

// 2: the signal note, a bell (sounded at three pitches for the cheat code).
Signal signalNote() {
  Signal x = blank(2);
  for (u32 i = 0; i < x.size(); ++i) {
    f64 t = f64(i) / x.rate;
    f64 index = 2.2 * std::exp(-t / 0.12) + 0.4;
    f64 m = index * std::sin(kTwoPi * 784 * 1.4 * t);
    x.s[i] = f32(decayEnv(t, 0.002, 0.32) * std::sin(kTwoPi * 784 * t + m) +
                 0.3 * decayEnv(t, 0.002, 0.12) * std::sin(kTwoPi * 1568 * t));
  }
  return finish(x, 0.85f, 0.08);
}

// 3: the logo's beat: a soft kick under a woodblock tick.
Signal logoBeat() {
  Signal x = blank(3);
  addThump(x, 0, 150, 52, 0.02, 0.11, 0.9f);
  addPartials(x, 0, 1050, {{1.0, 0.6, 0.025}, {1.52, 0.3, 0.015}, {2.9, 0.1, 0.008}}, 0.6f);
  addNoiseBurst(x, 0, 0.0003, 0.002, 0.2f, 30, 2000, 0);
  return finish(x, 0.85f, 0.05);
}

// 4: the logo unfolding: a rising whoosh that opens into a shimmer.
Signal logoUnfold() {
  Signal x = blank(4);
  Signal air = whiteNoise(x.rate, x.size(), 40);
  sweptBandpass(air, Envelope{{0.0, 250.0}, {1.6, 4200.0}, {2.0, 5200.0}}, 1.4);
  for (u32 i = 0; i < air.size(); ++i) {
    f64 t = f64(i) / x.rate;
    air.s[i] *= f32(t < 1.55 ? std::pow(t / 1.55, 1.6) : std::exp(-(t - 1.55) / 0.12));
  }
  addInto(x, air, 0, 1.0f);
  const i32 notes[6] = {57, 60, 64, 69, 72, 76};
  for (int k = 0; k < 6; ++k)
    addPartials(x, 0.9 + 0.11 * k, midiHz(notes[k]), {{1.0, 0.5, 0.35}, {2.0, 0.15, 0.2}, {3.0, 0.06, 0.1}},
                0.12f + 0.03f * k);
  return finish(x, 0.85f, 0.1);
}

// 5: the logo's accent: a short bright ping.
Signal logoAccent() {
  Signal x = blank(5);
  addNoiseBurst(x, 0, 0.0003, 0.002, 0.3f, 50, 3000, 0);
  addPartials(x, 0, midiHz(81), {{1.0, 0.8, 0.045}, {1.5, 0.5, 0.035}, {2.0, 0.3, 0.025}, {3.01, 0.15, 0.015}}, 0.8f);
  return finish(x, 0.85f, 0.02);
}

// 6: the interface click (also pitched down to a clunk, up to a tick).
Signal click() {
  Signal x = blank(6);
  addNoiseBurst(x, 0, 0.0002, 0.0025, 0.7f, 60, 2500, 9000);
  addPartials(x, 0, 2200, {{1.0, 0.5, 0.006}, {1.8, 0.2, 0.004}}, 0.8f);
  addPartials(x, 0, 620, {{1.0, 0.5, 0.018}}, 0.6f);
  addNoiseBurst(x, 0.018, 0.0002, 0.0015, 0.2f, 61, 3000, 0);   // the release
  return finish(x, 0.85f, 0.01);
}

// 7: the short beep of the lock countdown and the mines.
Signal beep() {
  Signal x = blank(7);
  const f64 len = 0.09;
  for (u32 i = 0; i < x.size(); ++i) {
    f64 t = f64(i) / x.rate;
    f64 env = std::min(1.0, t / 0.003) * (t < len ? 1.0 : std::max(0.0, 1.0 - (t - len) / 0.01));
    f64 p = kTwoPi * 1320 * t;
    x.s[i] = f32(env * (std::sin(p) + 0.2 * std::sin(3 * p)));
  }
  return finish(x, 0.8f, 0.005);
}

// 20: the refusal buzz of a locked mission: two low notes, falling.
Signal refusal() {
  Signal x = blank(20);
  const f64 at[2] = {0.0, 0.13}, hz[2] = {196.0, 174.6};
  for (int k = 0; k < 2; ++k) {
    for (u32 i = 0; i < x.size(); ++i) {
      f64 t = f64(i) / x.rate - at[k];
      if (t < 0 || t > 0.11) continue;
      f64 env = std::min(1.0, t / 0.005) * std::min(1.0, (0.11 - t) / 0.015);
      f64 p = kTwoPi * hz[k] * t;
      x.s[i] += f32(env * (std::sin(p) + 0.33 * std::sin(3 * p) + 0.2 * std::sin(5 * p) + 0.14 * std::sin(7 * p)));
    }
  }
  lowpass(x, 2500);
  return finish(x, 0.5f, 0.01);
}

// 35: a pickup: a quick rising arpeggio of bells.
Signal pickup() {
  Signal x = blank(35);
  const i32 notes[4] = {76, 80, 83, 88};
  for (int k = 0; k < 4; ++k) {
    f64 at = 0.055 * k, decay = k == 3 ? 0.2 : 0.09;
    addPartials(x, at, midiHz(notes[k]), {{1.0, 1.0, decay}, {2.0, 0.3, decay * 0.5}, {3.0, 0.1, decay * 0.3}},
                0.55f);
  }
  return finish(x, 0.85f, 0.05);
}

// 37: a splash: a darkening wash of water and a few bubbles.
Signal splash() {
  Signal x = blank(37);
  Signal wash = whiteNoise(x.rate, x.size(), 370);
  sweptLowpass(wash, Envelope{{0.0, 5000.0}, {0.1, 2500.0}, {0.5, 500.0}}, 0.9);
  for (u32 i = 0; i < wash.size(); ++i) wash.s[i] *= f32(decayEnv(f64(i) / x.rate, 0.006, 0.11));
  addInto(x, wash, 0, 1.0f);
  Rng rng(371);
  for (int k = 0; k < 16; ++k) {
    f64 at = 0.04 + 0.4 * rng.uniform();
    f64 hz0 = rng.range(350, 900), len = rng.range(0.015f, 0.04f);
    f32 g = f32(0.25 * (1.0 - at));
    for (u32 i = u32(at * x.rate); i < x.size(); ++i) {
      f64 t = f64(i) / x.rate - at;
      if (t > len * 4) break;
      f64 hz = hz0 * (1.0 + 1.5 * t / len);
      x.s[i] += f32(g * std::exp(-t / len) * std::sin(kTwoPi * hz * t));
    }
  }
  return finish(x, 0.9f, 0.05);
}

// ------------------------------------------------------------------ radio voices

// A spoken line through the radio. The speech aims at the bank's length
// less the radio's lead and squelch.
Signal radioLine(u16 id, const char* phones, u32 seed, const VoiceStyle& voice = VoiceStyle{},
                 f32 drive = 1.2f) {
  const SoundBankEntry& e = kSoundBank[id];
  VoiceStyle heard = voice;
  heard.bandHz = kRadioTopHz;
  Signal v = speakPhones(phones, heard, e.rate, std::max(0.25, e.seconds - 0.085), seed);
  return finish(radioFilter(v, seed, drive, true), 0.8f, 0.004);
}

// 19: a police radio call, heard through a car's loudspeaker: a
// dispatcher's voice, higher and quicker than the helicopter's radio.
Signal policeRadio() {
  VoiceStyle v;
  v.pitchHz = 138;
  v.tract = 1.04;
  v.accent = 0.24;
  return radioLine(19, "AO1 L | Y UW1 N IH0 T S , AO1 F IH0 S ER0 | D AW2 N", 190, v, 1.6f);
}

// ------------------------------------------------------------------ music

f32 gGain[12] = {};

void setGains(std::initializer_list<std::pair<Instrument, f32>> g) {
  for (f32& v : gGain) v = 0;
  for (auto& p : g) gGain[u32(p.first)] = p.second;
}

// Tempo that fits `beats` into the bank length of `id` exactly.
f64 tempoFor(u16 id, f64 beats) { return beats * 60.0 / kSoundBank[id].seconds; }

void drums(std::vector<Note>& n, f64 bar, const char* kick, const char* snare, const char* hat, f32 vel) {
  // 16 steps per bar: 'x' hits, 'o' a softer hit.
  const char* lines[3] = {kick, snare, hat};
  const Instrument ins[3] = {Instrument::Kick, Instrument::Snare, Instrument::Hat};
  for (int l = 0; l < 3; ++l)
    for (int s = 0; s < 16 && lines[l][s]; ++s)
      if (lines[l][s] == 'x' || lines[l][s] == 'o')
        n.push_back(Note{bar * 4 + s * 0.25, 0.25, 60, lines[l][s] == 'x' ? vel : vel * 0.55f, ins[l]});
}

Signal musicTrack(u16 id, const std::vector<Note>& notes, f64 bpm, f32 room) {
  const SoundBankEntry& e = kSoundBank[id];
  Signal x = renderLoop(notes, e.rate, framesFor(e.rate, e.seconds), bpm, gGain);
  reverb(x, room, 0.6f, true);
  lowpass(x, 4500, 0.7071, true);
  return finishLoop(x, 0.85f);
}

// 10: the main menu: an A-minor groove with a hook.
Signal musicMenu() {
  std::vector<Note> n;
  const f64 bpm = tempoFor(10, 32);
  const i32 roots[8] = {45, 45, 41, 43, 45, 45, 38, 40};
  const bool minor[8] = {true, true, false, false, true, true, true, false};
  for (int b = 0; b < 8; ++b) {
    i32 r = roots[b];
    i32 third = minor[b] ? 3 : 4;
    chord(n, b * 4, 4, {r + 12, r + 12 + third, r + 19}, Instrument::Pad, 0.5f);
    const i32 pattern[8] = {0, 0, 12, 0, 7, 0, 10, 12};
    for (int s = 0; s < 8; ++s)
      n.push_back(Note{b * 4 + s * 0.5, 0.42, r + pattern[s], s % 2 ? 0.6f : 0.85f, Instrument::Bass});
    drums(n, b, "x.....x.x.......", "....x.......x...", "o.o.o.o.o.o.o.oo", 0.8f);
  }
  f64 beat = 0;
  beat = parseLine(n, "E5:1 C5:0.5 D5:0.5 E5:1 G5:1  A5:1.5 G5:0.5 E5:2", beat, Instrument::Lead, 0.6f);
  beat = parseLine(n, "F5:1 E5:0.5 D5:0.5 C5:1 A4:1  B4:1 C5:0.5 D5:0.5 G4:2", beat, Instrument::Lead, 0.6f);
  beat = parseLine(n, "E5:1 C5:0.5 D5:0.5 E5:1 A5:1  B5:1.5 A5:0.5 G5:1 E5:1", beat, Instrument::Lead, 0.6f);
  parseLine(n, "F5:1 A5:1 D5:1 F5:1  E5:1.5 D5:0.5 B4:1 G#4:1", beat, Instrument::Lead, 0.6f);
  setGains({{Instrument::Pad, 0.25f}, {Instrument::Bass, 0.55f}, {Instrument::Lead, 0.3f},
            {Instrument::Kick, 0.7f}, {Instrument::Snare, 0.35f}, {Instrument::Hat, 0.12f}});
  return musicTrack(10, n, bpm, 0.25f);
}

// 9: the story pages: slow C-minor arpeggios over a pad, a bell melody.
Signal musicStory() {
  std::vector<Note> n;
  const f64 bpm = tempoFor(9, 32);
  const i32 roots[8] = {48, 44, 51, 46, 48, 44, 41, 43};
  const i32 thirds[8] = {3, 4, 4, 4, 3, 4, 3, 4};
  for (int b = 0; b < 8; ++b) {
    i32 r = roots[b], t3 = thirds[b];
    chord(n, b * 4, 4, {r, r + t3, r + 7, r + 12}, Instrument::Pad, 0.45f);
    n.push_back(Note{f64(b * 4), 3.8, r - 12, 0.7f, Instrument::Bass});
    const i32 arp[16] = {0, 7, 12, 7, 12 + t3, 12, 7, t3, 0, 7, 12, 19, 12 + t3, 12, 7, t3};
    for (int s = 0; s < 16; ++s)
      n.push_back(Note{b * 4 + s * 0.25, 0.3, r + 12 + arp[s], s % 4 == 0 ? 0.55f : 0.38f, Instrument::Pluck});
    if (b % 2 == 0) n.push_back(Note{f64(b * 4), 1, 60, 0.5f, Instrument::Kick});
    n.push_back(Note{b * 4 + 2.5, 1, 60, 0.3f, Instrument::Kick});
  }
  f64 beat = 16;
  beat = parseLine(n, "G5:2 Eb5:1 F5:1 G5:3 Bb5:1  Ab5:2 G5:1 F5:1 Eb5:2 D5:2", beat, Instrument::Bell, 0.5f);
  parseLine(n, "C5:2 Eb5:1 G5:1 F5:2 Ab5:2  G5:3 D5:1 D5:4", beat, Instrument::Bell, 0.45f);
  setGains({{Instrument::Pad, 0.3f}, {Instrument::Bass, 0.45f}, {Instrument::Pluck, 0.3f},
            {Instrument::Bell, 0.3f}, {Instrument::Kick, 0.5f}});
  return musicTrack(9, n, bpm, 0.4f);
}

// 11: the mission book: a D-minor ostinato with a tune in its middle.
Signal musicBook() {
  std::vector<Note> n;
  const f64 bpm = tempoFor(11, 96);
  // Six phrases of four bars.
  const i32 prog[6][4] = {{38, 46, 48, 45}, {38, 46, 48, 45}, {43, 38, 46, 45},
                          {43, 38, 46, 45}, {38, 46, 48, 45}, {38, 46, 43, 45}};
  const i32 quality[6][4] = {{3, 4, 4, 4}, {3, 4, 4, 4}, {3, 3, 4, 4}, {3, 3, 4, 4}, {3, 4, 4, 4}, {3, 4, 3, 4}};
  for (int p = 0; p < 6; ++p)
    for (int c = 0; c < 4; ++c) {
      int b = p * 4 + c;
      i32 r = prog[p][c], t3 = quality[p][c];
      chord(n, b * 4, 4, {r + 12, r + 12 + t3, r + 19}, Instrument::Pad, 0.4f);
      for (int s = 0; s < 8; ++s)
        n.push_back(Note{b * 4 + s * 0.5, 0.4, r + (s == 6 ? 7 : 0), s % 2 ? 0.5f : 0.75f, Instrument::Bass});
      const i32 ost[8] = {12, 19, 12 + t3, 19, 24, 19, 12 + t3, 19};
      for (int s = 0; s < 8; ++s)
        n.push_back(Note{b * 4 + s * 0.5, 0.45, r + 12 + ost[s], s == 0 ? 0.5f : 0.35f, Instrument::Bell});
      if (p >= 1) drums(n, b, "x.......x.......", "............x...", "..o...o...o...o.", 0.7f);
      if (p >= 4) chord(n, b * 4, 3.5, {r + 12, r + 19, r + 24}, Instrument::Brass, 0.35f);
    }
  f64 beat = 32;
  beat = parseLine(n, "A4:2 D5:1 E5:1 F5:3 E5:1  D5:2 F5:1 G5:1 A5:4  G5:2 F5:1 E5:1 C5:2 E5:2  F5:3 D5:1 C#5:4",
                   beat, Instrument::Lead, 0.55f);
  parseLine(n, "A4:2 D5:1 F5:1 F5:3 D5:1  E5:2 G5:1 E5:1 C#5:4  D5:2 F5:1 A5:1 Bb5:2 A5:1 F5:1  G5:2 D5:2 E5:2 C#5:2",
            beat, Instrument::Lead, 0.55f);
  setGains({{Instrument::Pad, 0.22f}, {Instrument::Bass, 0.5f}, {Instrument::Bell, 0.25f},
            {Instrument::Lead, 0.28f}, {Instrument::Brass, 0.18f}, {Instrument::Kick, 0.6f},
            {Instrument::Snare, 0.3f}, {Instrument::Hat, 0.1f}});
  return musicTrack(11, n, bpm, 0.3f);
}

// 12: the game screen: a driving E-minor action loop in four sections.
Signal musicGame() {
  std::vector<Note> n;
  const f64 bpm = tempoFor(12, 128);
  const i32 sections[4][4] = {{40, 40, 36, 38}, {40, 36, 43, 38}, {45, 40, 45, 47}, {36, 38, 40, 40}};
  const i32 thirds[4][4] = {{3, 3, 4, 4}, {3, 4, 4, 4}, {3, 3, 3, 4}, {4, 4, 3, 3}};
  for (int sec = 0; sec < 4; ++sec)
    for (int rep = 0; rep < 2; ++rep)
      for (int c = 0; c < 4; ++c) {
        int b = sec * 8 + rep * 4 + c;
        i32 r = sections[sec][c], t3 = thirds[sec][c];
        const i32 bassLine[8] = {0, 0, 12, 0, 0, 10, 12, 7};
        for (int s = 0; s < 8; ++s)
          n.push_back(Note{b * 4 + s * 0.5, 0.38, r + bassLine[s], s % 2 ? 0.65f : 0.9f, Instrument::Bass});
        drums(n, b, "x.....x.x.....x.", "....x.......x..o", "o.x.o.x.o.x.o.x.", 0.85f);
        if (sec == 0 || sec == 3) {
          chord(n, b * 4, 0.4, {r + 24, r + 24 + t3, r + 31}, Instrument::Brass, 0.6f);
          chord(n, b * 4 + 1.5, 0.4, {r + 24, r + 24 + t3, r + 31}, Instrument::Brass, 0.45f);
        } else {
          chord(n, b * 4, 4, {r + 12, r + 12 + t3, r + 19}, Instrument::Pad, 0.4f);
        }
        if (c == 3 && rep == 1) n.push_back(Note{b * 4 + 3.0, 0.5, r + 19, 0.6f, Instrument::Tom});
      }
  f64 beat = 32;
  beat = parseLine(n, "B4:1.5 E5:0.5 G5:1 F#5:1  E5:1.5 D5:0.5 B4:2  C5:1.5 E5:0.5 G5:1 A5:1  F#5:3 D5:1", beat,
                   Instrument::Lead, 0.6f);
  parseLine(n, "B4:1.5 E5:0.5 G5:1 B5:1  A5:1.5 G5:0.5 E5:2  G5:1.5 F#5:0.5 E5:1 D5:1  E5:4", beat,
            Instrument::Lead, 0.6f);
  beat = 64;
  beat = parseLine(n, "A4:2 C5:1 E5:1  B4:2 E5:1 G5:1  A5:2 G5:1 E5:1  D#5:4", beat, Instrument::Organ, 0.5f);
  parseLine(n, "A4:2 C5:1 E5:1  G5:2 F#5:1 E5:1  C5:2 E5:1 A5:1  B5:4", beat, Instrument::Organ, 0.5f);
  setGains({{Instrument::Pad, 0.2f}, {Instrument::Bass, 0.55f}, {Instrument::Lead, 0.3f},
            {Instrument::Organ, 0.28f}, {Instrument::Brass, 0.22f}, {Instrument::Kick, 0.75f},
            {Instrument::Snare, 0.45f}, {Instrument::Hat, 0.13f}, {Instrument::Tom, 0.5f}});
  return musicTrack(12, n, bpm, 0.2f);
}

// 13: the title jingle (stereo): stabs that climb to a held E major and
// resolve to A minor, ringing out.
void titleJingle(Signal* left, Signal* right) {
  const SoundBankEntry& e = kSoundBank[13];
  const u32 frames = framesFor(e.rate, e.seconds);
  const f64 bpm = 120;
  std::vector<Note> a, b;   // a leans left, b right
  chord(a, 0, 0.45, {57, 60, 64}, Instrument::Brass, 0.8f);
  chord(b, 0, 0.45, {45, 69}, Instrument::Brass, 0.8f);
  chord(a, 1, 0.45, {55, 59, 62}, Instrument::Brass, 0.8f);
  chord(b, 1, 0.45, {43, 67}, Instrument::Brass, 0.8f);
  chord(a, 2, 0.9, {53, 57, 60}, Instrument::Brass, 0.85f);
  chord(b, 2, 0.9, {41, 65}, Instrument::Brass, 0.85f);
  chord(a, 3, 2.8, {52, 56, 59, 64}, Instrument::Brass, 0.75f);
  chord(b, 3, 2.8, {40, 68, 71}, Instrument::Brass, 0.75f);
  chord(a, 6, 2.8, {57, 60, 64, 69}, Instrument::Pad, 0.8f);
  chord(b, 6, 2.8, {45, 52, 72}, Instrument::Pad, 0.8f);
  for (f64 t : {0.0, 1.0, 2.0, 6.0}) {
    a.push_back(Note{t, 0.5, 60, 1.0f, Instrument::Kick});
    b.push_back(Note{t, 0.5, 60, 1.0f, Instrument::Kick});
  }
  for (int k = 0; k < 12; ++k) {   // a timpani roll under the held chord
    f32 v = 0.25f + 0.05f * k;
    (k % 2 ? b : a).push_back(Note{3.0 + k * 0.25, 0.3, 40, v, Instrument::Tom});
  }
  const i32 sparkle[6] = {81, 84, 88, 93, 88, 96};
  for (int k = 0; k < 6; ++k) (k % 2 ? a : b).push_back(Note{6.0 + k * 0.18, 0.5, sparkle[k], 0.4f, Instrument::Bell});
  setGains({{Instrument::Brass, 0.3f}, {Instrument::Pad, 0.3f}, {Instrument::Kick, 0.9f},
            {Instrument::Tom, 0.6f}, {Instrument::Bell, 0.25f}});
  setPartialLimit(8000);   // played once, at its own pitch
  // Rendered with room to spare, so no tail wraps round to the top; the
  // ringing end is faded at the file's length.
  const u32 spare = framesFor(e.rate, 3.0);
  Signal la = renderLoop(a, e.rate, frames + spare, bpm, gGain);
  Signal lb = renderLoop(b, e.rate, frames + spare, bpm, gGain);
  setPartialLimit(3000);
  *left = Signal(e.rate, frames);
  *right = Signal(e.rate, frames);
  for (u32 i = 0; i < frames; ++i) {
    left->s[i] = 0.75f * la.s[i] + 0.35f * lb.s[i];
    right->s[i] = 0.35f * la.s[i] + 0.75f * lb.s[i];
  }
  reverb(*left, 0.3f, 0.7f, false, 0);
  reverb(*right, 0.3f, 0.7f, false, 23);
  f32 p = std::max(peak(*left), peak(*right));
  for (Signal* s : {left, right}) {
    removeDc(*s);
    fadeOut(*s, 0.4);
    scale(*s, 0.9f / p);
  }
}

// ------------------------------------------------------------------ the bank

Signal makeSound(u16 id) {
  switch (id) {
    case 0: return rotor();
    case 1: return rotorStrike();
    case 2: return signalNote();
    case 3: return logoBeat();
    case 4: return logoUnfold();
    case 5: return logoAccent();
    case 6: return click();
    case 7: return beep();
    case 8: return lockTone();
    case 9: return musicStory();
    case 10: return musicMenu();
    case 11: return musicBook();
    case 12: return musicGame();
    case 14: return gasHiss();
    case 15: return vehicleKnock();
    case 16: return deathCry();
    case 17: return hurtCry();
    case 18: return engineStall();
    case 19: return policeRadio();
    case 20: return refusal();
    case 21: return boatEngine();
    case 22: return carEngine();
    case 23: return jetEngine();
    case 24: return motorcycleEngine();
    case 25: return policeEngine();
    case 26: return heavyEngine();
    case 27: return explosion();
    case 28: return glassBreak();
    case 29: return bounce();
    case 30: return metalHit();
    case 31: return debrisHit();
    case 32: return machineGun();
    case 33: return cannon();
    case 34: return missileFlight();
    case 35: return pickup();
    case 36: return gunshot();
    case 37: return splash();
    case 38: return wind();
    case 39: return bombWhistle();
    case 40: return radioLine(40, "M IH1 S AX | L AO2 N CH", 400);
    case 41: return radioLine(41, "M IH1 SH AX N | K AX M P L IY2 T", 410);
    case 42: return radioLine(42, "M IH1 SH AX N | F EY2 L D", 420);
    case 43: return radioLine(43, "T AA1 R G IH0 T | L AA2 K T", 430);
    case 44: return radioLine(44, "T AA1 R G IH0 T | D IH0 S T R OY2 D", 440);
    case 45: return radioLine(45, "L AE1 N D IH0 NG | K AX N F ER2 M D", 450);
    case 46: return radioLine(46, "W AO2 R N IH0 NG", 460);
    case 47: return radioLine(47, "T AA1 R G IH0 T | IH0 S K EY1 P IH0 NG | AA0 N | F UH2 T", 470);
  }
  return blank(id);
}

std::vector<u8> soundFile(u16 id) {
  if (id == 13) {
    Signal ch[2];
    titleJingle(&ch[0], &ch[1]);
    return wavBytes(ch, 2, {{"fill", std::string(64, '\0')}});
  }
  Signal x = makeSound(id);
  if (id >= 9 && id <= 12) {
    std::string info = "INFO";
    std::string name = kSoundBank[id].name;
    name.push_back('\0');
    info += "INAM";
    u32 len = u32(name.size());
    for (int i = 0; i < 4; ++i) info.push_back(char(len >> (8 * i)));
    info += name;
    if (len & 1) info.push_back('\0');
    return wavBytes(&x, 1, {{"LIST", info}});
  }
  return wavBytes(&x, 1);
}

void writeLiteral(std::FILE* f, const std::vector<u8>& bytes) {
  std::fputs("    \"", f);
  u32 col = 0;
  for (u8 c : bytes) {
    if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\' && c != '?') {
      std::fputc(c, f);
      col += 1;
    } else {
      std::fprintf(f, "\\%03o", c);
      col += 4;
    }
    if (col >= 120) {
      std::fputs("\"\n    \"", f);
      col = 0;
    }
  }
  std::fputs("\"", f);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: gen_sounds <out.cpp>\n");
    return 2;
  }
  std::string out = argv[1];
  std::string tmp = out + ".tmp";
  std::FILE* f = std::fopen(tmp.c_str(), "wb");
  if (!f) {
    std::fprintf(stderr, "gen_sounds: cannot write %s\n", tmp.c_str());
    return 1;
  }
  std::fputs("// Generated by gen_sounds: the 48 embedded sound files. Do not edit.\n"
             "#include \"assets/sound_data.h\"\n\n",
             f);
  std::vector<u32> sizes;
  for (u16 id = 0; id < kSoundBankSize; ++id) {
    std::vector<u8> bytes = soundFile(id);
    sizes.push_back(u32(bytes.size()));
    std::fprintf(f, "// %u %s\nstatic const char kSound%u[] =\n", unsigned(id), kSoundBank[id].name, unsigned(id));
    writeLiteral(f, bytes);
    std::fputs(";\n\n", f);
  }
  std::fputs("const SoundFile gSoundFiles[kSoundBankSize] = {\n", f);
  for (u16 id = 0; id < kSoundBankSize; ++id)
    std::fprintf(f, "  {kSound%u, %uu},\n", unsigned(id), unsigned(sizes[id]));
  std::fputs("};\n", f);
  if (std::fclose(f) != 0 || std::rename(tmp.c_str(), out.c_str()) != 0) {
    std::fprintf(stderr, "gen_sounds: cannot write %s\n", out.c_str());
    return 1;
  }
  return 0;
}
