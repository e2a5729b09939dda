#pragma once
// A small synthesiser kit for the sound generator: deterministic noise,
// oscillators, filters, envelopes, loop-safe (circular) rendering, a note
// sequencer for the music, a formant speech synthesiser with a radio
// filter, and the 16-bit RIFF/WAVE writer.
//
// Signals are mono f32 at a fixed rate, nominally within -1..1. Everything
// is plain arithmetic on floats and doubles in a fixed order, so the same
// build writes the same bytes every time.
#include <functional>
#include <string>
#include <vector>

#include "base/math.h"
#include "base/types.h"

namespace synth {

constexpr f64 kPi = 3.14159265358979323846;
constexpr f64 kTwoPi = 2.0 * kPi;

// ------------------------------------------------------------------ signal

struct Signal {
  u32 rate = 22050;
  std::vector<f32> s;

  Signal() = default;
  Signal(u32 r, u32 frames) : rate(r), s(frames, 0.0f) {}
  u32 size() const { return u32(s.size()); }
  f64 seconds() const { return f64(s.size()) / rate; }
  f32& operator[](u32 i) { return s[i]; }
  f32 operator[](u32 i) const { return s[i]; }
};

u32 framesFor(u32 rate, f64 seconds);
// Adds `src` x gain into `dst` starting at frame `at`; with wrap the part
// past the end comes back in at the start (a loop's tails).
void addInto(Signal& dst, const Signal& src, i64 at, f32 gain = 1.0f, bool wrap = false);
void scale(Signal& x, f32 gain);
f32 peak(const Signal& x);
f64 rms(const Signal& x);
void normalizePeak(Signal& x, f32 target);
void fadeIn(Signal& x, f64 seconds);
void fadeOut(Signal& x, f64 seconds);
// Removes a constant offset (a DC step at a loop seam would click).
void removeDc(Signal& x);
// Drops leading and trailing samples quieter than threshold.
void trimSilence(Signal& x, f32 threshold);
void softClip(Signal& x, f32 drive);

// ------------------------------------------------------------------ noise

// The game's 15-bit linear congruential generator, widened to floats.
class Rng {
 public:
  explicit Rng(u32 seed) : seed_(seed) {}
  u32 next() {
    seed_ = nextSeed(seed_);
    return seedOutput(seed_);
  }
  f32 uniform() { return f32(next()) / 32767.0f; }              // 0..1
  f32 bipolar() { return 2.0f * uniform() - 1.0f; }             // -1..1
  f32 range(f32 lo, f32 hi) { return lo + (hi - lo) * uniform(); }
  // 30 bits of noise for audio (the 15-bit steps alone repeat too soon).
  f32 white() {
    u32 a = next(), b = next();
    return f32(f64((a << 15) | b) / f64(1u << 29) - 1.0);
  }

 private:
  u32 seed_;
};

Signal whiteNoise(u32 rate, u32 frames, u32 seed);

// ------------------------------------------------------------------ filters

// Second-order sections (the usual cookbook forms), direct form I.
struct Biquad {
  f64 b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
  f64 x1 = 0, x2 = 0, y1 = 0, y2 = 0;

  static Biquad lowpass(f64 rate, f64 hz, f64 q = 0.7071);
  static Biquad highpass(f64 rate, f64 hz, f64 q = 0.7071);
  static Biquad bandpass(f64 rate, f64 hz, f64 q);   // 0 dB peak gain
  static Biquad peaking(f64 rate, f64 hz, f64 q, f64 db);
  void setLowpass(f64 rate, f64 hz, f64 q);           // keeps the state
  void setBandpass(f64 rate, f64 hz, f64 q);
  f32 run(f32 x) {
    f64 y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return f32(y);
  }
};

struct OnePole {
  f64 a = 0, y = 0;
  static OnePole lowpass(f64 rate, f64 hz);
  f32 run(f32 x) {
    y += a * (f64(x) - y);
    return f32(y);
  }
};

// Runs a filter over a signal. With loop set the filter first runs over the
// whole signal once to settle, so the output is continuous across the seam.
template <typename Filter>
void filter(Signal& x, Filter f, bool loop = false) {
  if (loop)
    for (f32 v : x.s) f.run(v);
  for (f32& v : x.s) v = f.run(v);
}
void lowpass(Signal& x, f64 hz, f64 q = 0.7071, bool loop = false);
void highpass(Signal& x, f64 hz, f64 q = 0.7071, bool loop = false);
void bandpass(Signal& x, f64 hz, f64 q, bool loop = false);

// ------------------------------------------------------------------ envelopes

// Piecewise linear through (seconds, level) points; flat outside.
class Envelope {
 public:
  Envelope(std::initializer_list<std::pair<f64, f64>> points);
  f64 at(f64 t) const;

 private:
  std::vector<std::pair<f64, f64>> p_;
};

// exp(-t / tau) after a linear attack of `attack` seconds.
f64 decayEnv(f64 t, f64 attack, f64 tau);

// ------------------------------------------------------------------ voices and notes

f64 midiHz(f64 note);

// Additive tone: partial n (1-based) has amplitude amps[n-1]; partials at or
// above `maxHz` are left out, so pitched-up playback stays clean.
f64 additive(f64 phase, const std::vector<f64>& amps, f64 hz, f64 maxHz);

// A music instrument renders one note (duration and frequency) into a fresh
// signal; the sequencer places it, wrapping tails around the loop.
enum class Instrument : u8 { Bass, Pad, Bell, Lead, Pluck, Organ, Brass, Kick, Snare, Hat, Tom, Shaker };

struct Note {
  f64 beat;       // start, in beats from the top of the loop
  f64 length;     // in beats
  i32 pitch;      // MIDI note (drums: ignored except Tom)
  f32 velocity;   // 0..1
  Instrument instrument;
};

// Highest partial the instruments play (3 kHz unless set; music that is
// never pitched up may go brighter).
void setPartialLimit(f64 hz);
Signal renderNote(Instrument instrument, u32 rate, f64 hz, f64 seconds, f32 velocity, u32 seed);

// Renders notes into a loop of `frames` at `bpm`; notes sounding past the
// end come back in at the start.
Signal renderLoop(const std::vector<Note>& notes, u32 rate, u32 frames, f64 bpm,
                  const f32 instrumentGain[12]);

// Adds a small room (wet share, size 0..1). With loop set the room's tail
// wraps around the seam. `spread` offsets the delay lines (a second
// channel of a stereo pair).
void reverb(Signal& x, f32 wet, f32 size, bool loop, u32 spread = 0);

// Parses a compact note line: space-separated tokens "pitch:length" where
// pitch is like C4, F#3, Bb2, or "r" for a rest, and length in beats;
// appends notes from `startBeat`, returns the beat after the last token.
f64 parseLine(std::vector<Note>& out, const char* line, f64 startBeat, Instrument instrument,
              f32 velocity, i32 transpose = 0);
// A chord held for `length` beats.
void chord(std::vector<Note>& out, f64 beat, f64 length, std::initializer_list<i32> pitches,
           Instrument instrument, f32 velocity);

// ------------------------------------------------------------------ effects

// The frequency nearest approxHz that fits a whole number of cycles into a
// loop, so a periodic part joins itself at the seam.
f64 loopHz(f64 approxHz, f64 loopSeconds);
// Band-limited noise that is continuous across the loop seam.
Signal loopNoise(u32 rate, u32 frames, u32 seed, f64 lowHz, f64 highHz);
// Filters whose frequency follows a function of time (seconds -> Hz).
void sweptFilter(Signal& x, const std::function<f64(f64)>& hz, f64 q, bool bandpass, bool loop);
void sweptLowpass(Signal& x, const Envelope& hz, f64 q, bool loop = false);
void sweptBandpass(Signal& x, const Envelope& hz, f64 q, bool loop = false);

struct Partial {
  f64 ratio;   // x base frequency
  f64 amp;
  f64 decay;   // seconds (exp time constant)
  f64 phase = 0;
};
// A struck resonator (metal, glass, wood): decaying sines from `at` seconds.
void addPartials(Signal& x, f64 at, f64 baseHz, const std::vector<Partial>& partials, f32 gain);
// A burst of filtered noise (0 = no filter on that side).
void addNoiseBurst(Signal& x, f64 at, f64 attack, f64 decay, f32 gain, u32 seed, f64 lowHz,
                   f64 highHz);
// A sine whose pitch falls from startHz to endHz (time constant sweep).
void addThump(Signal& x, f64 at, f64 startHz, f64 endHz, f64 sweep, f64 decay, f32 gain);

// ------------------------------------------------------------------ speech

// How a speaker sounds. Pitch in Hz; `tract` scales every formant (a
// shorter vocal tract is above 1); jitter, shimmer and wander are relative
// (per glottal cycle, per cycle, slow); breath is noise on the open phase;
// the open quotient and the tilt set how pressed and bright the voice is.
struct VoiceStyle {
  f64 pitchHz = 112;
  f64 tract = 1.0;
  f64 jitter = 0.006;
  f64 shimmer = 0.05;
  f64 wander = 0.02;
  f64 wanderHz = 15;     // how often the slow wander picks a new aim
  f64 breath = 0.02;
  f64 openQuotient = 0.6;
  f64 tiltHz = 5000;
  f64 edge = 0;          // a parallel upper branch (3-6 kHz): a shout's edge
  f64 radiation = 0.85;  // the lips' lift of the highs (0 none, near 1 full)
  f64 roughness = 0;     // every other cycle weaker and longer (strain)
  f64 tremor = 0;        // an irregular 6-9 Hz shake of pitch and loudness
  f64 rasp = 0;          // noisy flutter of loudness and period (a torn voice)
  f64 accent = 0.28;     // pitch-accent height, relative
  f64 startPitch = 1.0;  // the first syllable's pitch against the baseline
  f64 bandHz = 0;        // the top of the band it is heard through (0: the rate's)
};

// Speaks a phonetic spelling: phones separated by spaces, words by '|', a
// ',' is a short pause. The phones: vowels IY IH EH AE AH AX AA AO UH UW
// ER EY AW OY, then L R W Y M N NG S SH F P B T D K G CH. Vowels carry a
// stress digit (0 unstressed, 1 stressed, 2 the phrase's main accent):
// "T AA1 R G IH0 T | L AA2 K T". The pace is fitted toward `seconds`
// within limits that stay clear.
Signal speakPhones(const char* phones, const VoiceStyle& style, u32 rate, f64 seconds, u32 seed);

// A cry: the voice and tract follow the points (linear between them).
struct CryPoint {
  f64 t;                 // seconds
  f64 f0, voice, breath;
  f64 f1, f2, f3;
};
Signal voiceCry(const std::vector<CryPoint>& points, const VoiceStyle& style, u32 rate, u32 seed);

// The top of the radio's band.
constexpr f64 kRadioTopHz = 3400;
// A radio voice: a gentle 300-3400 Hz band, light drive, carrier hiss, a
// squelch as the key opens and (with `squelch`) a burst on release.
Signal radioFilter(const Signal& speech, u32 seed, f32 drive, bool squelch);
// Resamples with a windowed-sinc low-pass below the lower Nyquist.
Signal resample(const Signal& x, u32 rate);

// ------------------------------------------------------------------ files

// Reads a RIFF/WAVE file of 16-bit PCM (mono, or the left channel).
bool readWavFile(const std::string& path, Signal* out);
// A complete RIFF/WAVE file of 16-bit PCM, mono or two channels of equal
// length. Extra chunks (id, content) go between "fmt " and "data".
std::vector<u8> wavBytes(const Signal* channels, u32 count,
                         const std::vector<std::pair<std::string, std::string>>& extra = {});

}  // namespace synth
