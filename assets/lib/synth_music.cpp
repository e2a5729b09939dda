// Instruments, the note sequencer and the room of the music tracks.
//
// The tracks are also played eight times faster during fast-forward, so by
// default every instrument keeps its partials below 3 kHz: pitched up, they
// stay under the output's Nyquist limit instead of folding into noise.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "assets/lib/synth_kit.h"

namespace synth {

namespace {

// Shared by every later render: Pad, Lead, Pluck, Organ and Brass read it while they build a note,
// so setPartialLimit has to run before renderNote or renderLoop and stays in force until it is
// called again. Bass passes its own 1800 Hz, and Bell does not consult it.
f64 gPartialLimitHz = 3000.0;

// Squaring the ramp makes the fall quick at first and gentle at the end: halfway through the
// release the gain is 0.25. The release must be above zero, and the callers allocate more tail
// than they release, so the gate closes before the buffer ends.
f64 releaseGate(f64 t, f64 length, f64 release) {
  if (t < length) return 1.0;
  f64 u = (t - length) / release;
  return u >= 1.0 ? 0.0 : (1.0 - u) * (1.0 - u);
}

Signal note(u32 rate, f64 seconds) { return Signal(rate, framesFor(rate, seconds)); }

}  // namespace

void setPartialLimit(f64 hz) { gPartialLimitHz = hz; }

// len is in seconds and the result runs past it by each instrument's tail. The drums have fixed
// lengths and ignore len; seed matters only to Snare, Hat and Shaker.
Signal renderNote(Instrument ins, u32 rate, f64 hz, f64 len, f32 vel, u32 seed) {
  const f64 dt = 1.0 / rate;
  switch (ins) {
    case Instrument::Bass: {
      // The first amplitude is zero because the loop adds the fundamental itself, outside the
      // bright fade.
      static const std::vector<f64> upper = {0.0, 0.55, 0.28, 0.14, 0.07, 0.035};
      Signal out = note(rate, len + 0.12);
      for (u32 i = 0; i < out.size(); ++i) {
        f64 t = i * dt;
        f64 env = std::min(1.0, t / 0.004) * (0.65 + 0.35 * std::exp(-t / 0.18)) *
                  releaseGate(t, len, 0.1);
        // The upper partials fade faster: a round, plucked bass.
        f64 bright = 0.6 + 0.4 * std::exp(-t / 0.12);
        f64 ph = kTwoPi * hz * t;
        out[i] = f32(vel * env * (std::sin(ph) + bright * additive(ph, upper, hz, 1800.0)));
      }
      return out;
    }
    case Instrument::Pad: {
      static const std::vector<f64> amps = {1.0, 0.45, 0.28, 0.16, 0.1, 0.06, 0.04};
      Signal out = note(rate, len + 0.8);
      // Detuned copies beat slowly against the true pitch: at 440 Hz they sit near 441.8 and
      // 438.2, about 1.8 Hz away on either side.
      const f64 detune[3] = {1.0, 1.0041, 0.9959};
      for (u32 i = 0; i < out.size(); ++i) {
        f64 t = i * dt;
        f64 env = std::min(1.0, t / 0.35) * releaseGate(t, len, 0.75);
        f64 v = 0;
        for (f64 d : detune) v += additive(kTwoPi * hz * d * t + d * 7.0, amps, hz * d, gPartialLimitHz);
        out[i] = f32(vel * env * v * 0.33 * (1.0 + 0.08 * std::sin(kTwoPi * 0.7 * t)));
      }
      return out;
    }
    case Instrument::Bell: {
      // Two-operator FM, the index falling as the note rings: an electric
      // piano's bite that mellows.
      Signal out = note(rate, len + 1.2);
      for (u32 i = 0; i < out.size(); ++i) {
        f64 t = i * dt;
        f64 env = decayEnv(t, 0.002, 0.9) * releaseGate(t, len, 0.5);
        // Below 900 Hz the index falls from 1.85 towards 0.25. Higher notes hold a small 0.6,
        // which limits how many overtones the modulation throws upward.
        f64 index = hz > 900 ? 0.6 : 1.6 * std::exp(-t / 0.25) + 0.25;
        f64 m = std::sin(kTwoPi * hz * t) * index;
        out[i] = f32(vel * env * std::sin(kTwoPi * hz * t + m));
      }
      return out;
    }
    case Instrument::Lead: {
      static const std::vector<f64> amps = {1.0, 0.35, 0.3, 0.12, 0.16, 0.06, 0.08, 0.03};
      Signal out = note(rate, len + 0.15);
      f64 phase = 0;
      for (u32 i = 0; i < out.size(); ++i) {
        f64 t = i * dt;
        f64 vib = t > 0.18 ? 0.005 * std::min(1.0, (t - 0.18) / 0.2) * std::sin(kTwoPi * 5.5 * t) : 0;
        // The phase is accumulated because the vibrato varies the frequency; multiplying the
        // varying frequency by t would make the pitch swing grow as the note goes on.
        phase += kTwoPi * hz * (1.0 + vib) * dt;
        f64 env = std::min(1.0, t / 0.012) * (0.8 + 0.2 * std::exp(-t / 0.1)) * releaseGate(t, len, 0.12);
        out[i] = f32(vel * env * 0.7 * additive(phase, amps, hz, gPartialLimitHz));
      }
      return out;
    }
    case Instrument::Pluck: {
      Signal out = note(rate, len + 0.6);
      const u32 partials = 10;
      for (u32 i = 0; i < out.size(); ++i) {
        f64 t = i * dt;
        f64 v = 0;
        // At 440 Hz the sixth partial (2640 Hz) is the last under a 3000 Hz limit. Higher partials
        // die faster, at 5.5 per second for the first and 32.5 for the tenth.
        for (u32 n = 1; n <= partials && n * hz < gPartialLimitHz; ++n)
          v += std::sin(kTwoPi * hz * n * t + n) * std::exp(-t * (2.5 + 3.0 * n)) / n;
        out[i] = f32(vel * std::min(1.0, t / 0.002) * releaseGate(t, len, 0.3) * v);
      }
      return out;
    }
    case Instrument::Organ: {
      static const std::vector<f64> amps = {1.0, 0.7, 0.0, 0.45, 0.0, 0.25, 0.0, 0.15};
      Signal out = note(rate, len + 0.1);
      for (u32 i = 0; i < out.size(); ++i) {
        f64 t = i * dt;
        f64 env = std::min(1.0, t / 0.01) * releaseGate(t, len, 0.08);
        out[i] = f32(vel * env * 0.5 * additive(kTwoPi * hz * t, amps, hz, gPartialLimitHz) *
                     (1.0 + 0.1 * std::sin(kTwoPi * 6.0 * t)));
      }
      return out;
    }
    case Instrument::Brass: {
      // A sawtooth whose partials open up as the note swells.
      Signal out = note(rate, len + 0.2);
      for (u32 i = 0; i < out.size(); ++i) {
        f64 t = i * dt;
        // The cutoff climbs from 400 Hz to about 2675 Hz at 70 ms, then settles towards 2200 Hz.
        f64 cutoff = 400.0 + 2400.0 * std::min(1.0, t / 0.07) * (0.75 + 0.25 * std::exp(-t / 0.3));
        f64 v = 0;
        // Needs a positive hz, since only n * hz reaching the limit ends the loop.
        for (u32 n = 1; n * hz < gPartialLimitHz; ++n) {
          f64 w = n * hz < cutoff ? 1.0 : std::exp(-(n * hz - cutoff) / 300.0);
          v += w * std::sin(kTwoPi * hz * n * t) / n;
        }
        f64 env = std::min(1.0, t / 0.03) * releaseGate(t, len, 0.15);
        out[i] = f32(vel * env * 0.6 * v);
      }
      return out;
    }
    case Instrument::Kick: {
      Signal out = note(rate, 0.45);
      addThump(out, 0, 158, 48, 0.035, 0.16, vel);
      return out;
    }
    case Instrument::Snare: {
      // Body and noise get the same frame count, so one index serves both.
      Signal body = note(rate, 0.3), noise = whiteNoise(rate, framesFor(rate, 0.3), seed);
      bandpass(noise, 1700.0, 0.6);
      for (u32 i = 0; i < body.size(); ++i) {
        f64 t = i * dt;
        body[i] = f32(vel * (0.55 * std::exp(-t / 0.045) * std::sin(kTwoPi * 185.0 * t) +
                             1.6 * std::exp(-t / 0.09) * noise[i]));
      }
      lowpass(body, 4500.0);
      return body;
    }
    case Instrument::Hat: {
      Signal out = whiteNoise(rate, framesFor(rate, 0.12), seed);
      highpass(out, 4200.0);
      for (u32 i = 0; i < out.size(); ++i) out[i] *= f32(vel * std::exp(-f64(i) * dt / 0.025));
      lowpass(out, 7000.0);
      return out;
    }
    case Instrument::Tom: {
      Signal out = note(rate, 0.5);
      addThump(out, 0, hz * 1.6, hz, 0.04, 0.22, vel);
      return out;
    }
    case Instrument::Shaker: {
      Signal out = whiteNoise(rate, framesFor(rate, 0.1), seed);
      bandpass(out, 3800.0, 1.2);
      for (u32 i = 0; i < out.size(); ++i) {
        f64 t = i * dt;
        out[i] *= f32(vel * 2.0 * std::min(1.0, t / 0.012) * std::exp(-t / 0.03));
      }
      return out;
    }
  }
  return Signal(rate, 1);
}

// gain is indexed by the Instrument value, so its twelve entries must follow the enum's order.
Signal renderLoop(const std::vector<Note>& notes, u32 rate, u32 frames, f64 bpm,
                  const f32 gain[12]) {
  Signal out(rate, frames);
  const f64 beatSeconds = 60.0 / bpm;
  u32 seed = 1;
  for (const Note& n : notes) {
    f64 hz = midiHz(n.pitch);
    // Counting seeds up gives repeated drum hits different noise while the same note list renders
    // identically. Inserting a note shifts the seeds of all that follow.
    Signal s = renderNote(n.instrument, rate, hz, n.length * beatSeconds, n.velocity, seed++);
    // At 120 bpm and 44100 Hz, beat 1.5 is 0.75 s, or frame 33075.
    i64 at = std::llround(n.beat * beatSeconds * rate);
    addInto(out, s, at, gain[u32(n.instrument)], true);
  }
  return out;
}

// ------------------------------------------------------------------ room

namespace {

// Freeverb's shape: parallel damped combs into series all-passes.
struct Comb {
  std::vector<f32> buf;
  u32 at = 0;
  f32 store = 0;
  // Reading before writing makes the delay exactly the buffer's length, which must not be zero.
  // The store low-passes what is fed back, so high frequencies die away sooner; feedback has to
  // stay below 1 for the echoes to decay.
  f32 run(f32 x, f32 feedback, f32 damp) {
    f32 y = buf[at];
    store = y * (1 - damp) + store * damp;
    buf[at] = x + store * feedback;
    if (++at == buf.size()) at = 0;
    return y;
  }
};

struct AllPass {
  std::vector<f32> buf;
  u32 at = 0;
  // A single 1 comes out as -1 at once, then 1, 0.5, 0.25 and so on, one buffer length apart.
  f32 run(f32 x) {
    f32 b = buf[at];
    buf[at] = x + b * 0.5f;
    if (++at == buf.size()) at = 0;
    return b - x;
  }
};

struct Room {
  Comb combs[4];
  AllPass passes[2];
  // Lengths are given for 44100 Hz and scaled: 1116 becomes 558 at 22050 Hz. A different spread
  // shifts every delay, so two rooms ring differently.
  Room(u32 rate, u32 spread) {
    static const u32 combLen[4] = {1116, 1188, 1277, 1356};
    static const u32 passLen[2] = {556, 441};
    for (u32 i = 0; i < 4; ++i) combs[i].buf.assign((combLen[i] + spread) * rate / 44100, 0.0f);
    for (u32 i = 0; i < 2; ++i) passes[i].buf.assign((passLen[i] + spread) * rate / 44100, 0.0f);
  }
  f32 run(f32 x, f32 feedback, f32 damp) {
    f32 y = 0;
    for (Comb& c : combs) y += c.run(x * 0.25f, feedback, damp);
    for (AllPass& a : passes) y = a.run(y);
    return y;
  }
};

}  // namespace

// Works in place, adding the wet sound to the untouched dry one. Without loop the tail is cut
// where the signal ends.
void reverb(Signal& x, f32 wet, f32 size, bool loop, u32 spread) {
  Room room(x.rate, spread);
  // A size from 0 to 1 gives feedback from 0.7 to 0.98; from about 1.07 up the combs would no
  // longer decay.
  const f32 feedback = 0.7f + 0.28f * size, damp = 0.35f;
  // A loop runs through the room once first, so its own tail is what rings
  // into the top of the next pass.
  if (loop)
    for (f32 v : x.s) room.run(v, feedback, damp);
  for (f32& v : x.s) v += wet * room.run(v, feedback, damp);
}

namespace {

// Returns a MIDI number, or -1 for a bad letter: C4 gives 60 and Bb3 gives 58.
i32 parsePitch(const char* tok) {
  static const i32 base[7] = {9, 11, 0, 2, 4, 5, 7};   // A B C D E F G
  char letter = tok[0];
  if (letter < 'A' || letter > 'G') return -1;
  i32 p = base[letter - 'A'];
  const char* q = tok + 1;
  if (*q == '#') {
    ++p;
    ++q;
  } else if (*q == 'b') {
    --p;
    ++q;
  }
  i32 octave = std::atoi(q);
  return 12 * (octave + 1) + p;
}

}  // namespace

// Returns the beat after the last token, so lines can be chained. From beat 0, "C4:1 r:0.5 E4:0.5"
// places notes at 0 and 1.5 and returns 2.
f64 parseLine(std::vector<Note>& out, const char* line, f64 beat, Instrument ins, f32 vel,
              i32 transpose) {
  const char* p = line;
  char tok[16];
  while (*p) {
    while (*p == ' ') ++p;
    if (!*p) break;
    size_t n = 0;
    // A token holds at most 15 characters; the rest would be read as another token.
    while (p[n] && p[n] != ' ' && n + 1 < sizeof tok) {
      tok[n] = p[n];
      ++n;
    }
    tok[n] = 0;
    p += n;
    char* colon = std::strchr(tok, ':');
    f64 len = colon ? std::atof(colon + 1) : 1.0;
    // Cutting here leaves only the pitch part to search, so an accent counts only before the
    // colon.
    if (colon) *colon = 0;
    f32 v = vel;
    char* accent = std::strchr(tok, '!');   // "C4!:1" plays accented
    if (accent) {
      *accent = 0;
      v = std::min(1.0f, vel * 1.3f);
    }
    if (tok[0] != 'r') {
      i32 pitch = parsePitch(tok);
      // Sounding for 92% of the written length leaves a small gap between repeated notes. A bad
      // pitch adds nothing but still takes its time below, as a rest does.
      if (pitch >= 0) out.push_back(Note{beat, len * 0.92, pitch + transpose, v, ins});
    }
    beat += len;
  }
  return beat;
}

// Unlike parseLine, keeps the length as given and leaves advancing the beat to the caller.
void chord(std::vector<Note>& out, f64 beat, f64 length, std::initializer_list<i32> pitches,
           Instrument ins, f32 vel) {
  for (i32 p : pitches) out.push_back(Note{beat, length, p, vel, ins});
}

}  // namespace synth
