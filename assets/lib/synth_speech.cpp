// Our own speaking voice: a formant synthesiser driven by phonetic
// spellings, the resampler and the radio voice.
//
// A line is a list of phones. Each phone becomes one or more segments with
// target formants, amplitudes and a frication colour (stops split into a
// closure, a burst and aspiration). The targets are laid out on a 1 ms grid
// and smoothed both ways, so formants glide between neighbours as a mouth
// does, while bursts stay sharp. A glottal flow pulse with jitter, shimmer
// and breath drives a cascade of formant resonators (with a nasal pole and
// zero); frication noise runs through its own parallel resonators.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "assets/lib/synth_kit.h"

namespace synth {

namespace {

f64 sinc(f64 x) { return x == 0 ? 1.0 : std::sin(kPi * x) / (kPi * x); }

enum class Kind : u8 { Vowel, Glide, Nasal, Fricative, Stop, Affricate, Pause };

// One phone: formant targets (a second set for diphthongs), how loud each
// source is, the frication colour (two bands) and a base duration.
struct Phone {
  const char* name;
  Kind kind;
  f64 f1, f2, f3;
  f64 e1, e2, e3;       // end targets of a diphthong (0: none)
  f64 voice;            // voicing amplitude
  f64 fric;             // frication (or burst) amplitude
  f64 fricHz, fricBw, fric2Hz, fric2Bw, fric2Gain;
  bool voiced;          // voiced stops and fricatives
  f64 ms;               // base duration (stressed vowel, or the consonant)
};

// Formants of a man's voice; bursts and frication by place.
const Phone kPhones[] = {
    {"IY", Kind::Vowel, 280, 2250, 2950, 0, 0, 0, 1.0, 0, 0, 0, 0, 0, 0, true, 105},
    {"IH", Kind::Vowel, 400, 1920, 2550, 0, 0, 0, 1.0, 0, 0, 0, 0, 0, 0, true, 75},
    {"EH", Kind::Vowel, 540, 1800, 2480, 0, 0, 0, 1.0, 0, 0, 0, 0, 0, 0, true, 95},
    {"AE", Kind::Vowel, 680, 1700, 2420, 0, 0, 0, 1.0, 0, 0, 0, 0, 0, 0, true, 140},
    {"AH", Kind::Vowel, 600, 1200, 2400, 0, 0, 0, 1.0, 0, 0, 0, 0, 0, 0, true, 80},
    {"AX", Kind::Vowel, 500, 1400, 2450, 0, 0, 0, 0.9, 0, 0, 0, 0, 0, 0, true, 45},
    {"AA", Kind::Vowel, 730, 1100, 2450, 0, 0, 0, 1.0, 0, 0, 0, 0, 0, 0, true, 130},
    {"AO", Kind::Vowel, 590, 880, 2450, 0, 0, 0, 1.0, 0, 0, 0, 0, 0, 0, true, 125},
    {"UH", Kind::Vowel, 450, 1050, 2250, 0, 0, 0, 1.0, 0, 0, 0, 0, 0, 0, true, 80},
    {"UW", Kind::Vowel, 320, 950, 2250, 0, 0, 0, 1.0, 0, 0, 0, 0, 0, 0, true, 110},
    {"ER", Kind::Vowel, 480, 1350, 1700, 0, 0, 0, 1.0, 0, 0, 0, 0, 0, 0, true, 110},
    {"EY", Kind::Vowel, 500, 1950, 2550, 340, 2200, 2800, 1.0, 0, 0, 0, 0, 0, 0, true, 130},
    {"AW", Kind::Vowel, 720, 1250, 2500, 420, 950, 2300, 1.0, 0, 0, 0, 0, 0, 0, true, 170},
    {"OY", Kind::Vowel, 560, 880, 2450, 380, 1900, 2550, 1.0, 0, 0, 0, 0, 0, 0, true, 170},
    {"L", Kind::Glide, 340, 1050, 2800, 0, 0, 0, 0.7, 0, 0, 0, 0, 0, 0, true, 55},
    {"R", Kind::Glide, 330, 1150, 1400, 0, 0, 0, 0.75, 0, 0, 0, 0, 0, 0, true, 65},
    {"W", Kind::Glide, 300, 650, 2200, 0, 0, 0, 0.7, 0, 0, 0, 0, 0, 0, true, 55},
    {"Y", Kind::Glide, 270, 2100, 3000, 0, 0, 0, 0.7, 0, 0, 0, 0, 0, 0, true, 45},
    {"M", Kind::Nasal, 260, 1050, 2200, 0, 0, 0, 0.2, 0, 0, 0, 0, 0, 0, true, 60},
    {"N", Kind::Nasal, 260, 1600, 2600, 0, 0, 0, 0.2, 0, 0, 0, 0, 0, 0, true, 55},
    {"NG", Kind::Nasal, 260, 2000, 2450, 0, 0, 0, 0.2, 0, 0, 0, 0, 0, 0, true, 65},
    {"S", Kind::Fricative, 320, 1450, 2600, 0, 0, 0, 0, 0.9, 4300, 2200, 2700, 700, 0.25, false, 95},
    {"SH", Kind::Fricative, 300, 1800, 2600, 0, 0, 0, 0, 0.6, 2500, 900, 3600, 1500, 0.5, false, 100},
    {"F", Kind::Fricative, 340, 1100, 2100, 0, 0, 0, 0, 0.22, 1800, 3000, 4500, 3000, 0.6, false, 85},
    {"P", Kind::Stop, 220, 900, 2150, 0, 0, 0, 0, 0.35, 1100, 2500, 0, 0, 0, false, 60},
    {"B", Kind::Stop, 220, 900, 2150, 0, 0, 0, 0, 0.25, 1100, 2500, 0, 0, 0, true, 50},
    {"T", Kind::Stop, 240, 1700, 2650, 0, 0, 0, 0, 0.7, 3600, 1600, 2600, 800, 0.35, false, 55},
    {"D", Kind::Stop, 240, 1700, 2650, 0, 0, 0, 0, 0.45, 3400, 1600, 2600, 800, 0.35, true, 45},
    {"K", Kind::Stop, 240, 1800, 2400, 0, 0, 0, 0, 0.7, 1900, 600, 3000, 1200, 0.3, false, 60},
    {"G", Kind::Stop, 240, 1800, 2400, 0, 0, 0, 0, 0.45, 1900, 600, 3000, 1200, 0.3, true, 50},
    {"CH", Kind::Affricate, 280, 1850, 2600, 0, 0, 0, 0, 0.6, 2600, 900, 3700, 1500, 0.5, false, 60},
    {",", Kind::Pause, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, false, 70},
};

const Phone* findPhone(const std::string& name) {
  for (const Phone& p : kPhones)
    if (name == p.name) return &p;
  return nullptr;
}

// One segment of the score: targets held over its span.
struct Segment {
  f64 seconds;
  f64 f[3];
  f64 voice, asp, fric;
  f64 fricHz, fricBw, fric2Hz, fric2Bw, fric2Gain;
  f64 nasal;        // 1 in a nasal murmur
  i32 stress;       // -1 consonant, 0 unstressed vowel, 1 stressed, 2 the phrase's nucleus
  bool vowelStart;  // the first segment of a vowel (a diphthong has two)
  bool fixed;       // keeps its length whatever the pace (bursts)
};

struct Token {
  const Phone* phone;
  i32 stress;       // vowels: 0, 1 (or 2 for the main accent); else -1
  bool wordStart, wordEnd;
};

std::vector<Token> parsePhones(const char* text) {
  std::vector<Token> out;
  bool wordStart = true;
  const char* p = text;
  while (*p) {
    while (*p == ' ') ++p;
    if (!*p) break;
    if (*p == '|') {
      if (!out.empty()) out.back().wordEnd = true;
      wordStart = true;
      ++p;
      continue;
    }
    std::string name;
    while (*p && *p != ' ' && *p != '|') name += *p++;
    i32 stress = -1;
    if (!name.empty() && name.back() >= '0' && name.back() <= '2') {
      stress = name.back() - '0';
      name.pop_back();
    }
    const Phone* ph = findPhone(name);
    if (!ph) {
      std::fprintf(stderr, "gen_sounds: unknown phone \"%s\" in \"%s\"\n", name.c_str(), text);
      std::exit(1);
    }
    if (ph->kind == Kind::Vowel && stress < 0) stress = 0;
    out.push_back(Token{ph, stress, wordStart, false});
    wordStart = ph->kind == Kind::Pause;
  }
  if (!out.empty()) out.back().wordEnd = true;
  return out;
}

bool isVowel(const Token* t) { return t && t->phone->kind == Kind::Vowel; }
bool isSonorant(const Token* t) {
  return t && (t->phone->kind == Kind::Vowel || t->phone->kind == Kind::Glide || t->phone->kind == Kind::Nasal);
}

Segment plain(const Phone& p, f64 seconds) {
  Segment s{};
  s.seconds = seconds;
  s.f[0] = p.f1;
  s.f[1] = p.f2;
  s.f[2] = p.f3;
  s.voice = p.voice;
  s.stress = -1;
  return s;
}

void setFric(Segment& s, const Phone& p, f64 level) {
  s.fric = level;
  s.fricHz = p.fricHz;
  s.fricBw = p.fricBw;
  s.fric2Hz = p.fric2Hz;
  s.fric2Bw = p.fric2Bw;
  s.fric2Gain = p.fric2Gain;
}

// Expands the phones into segments (durations in seconds at pace 1).
std::vector<Segment> score(const std::vector<Token>& tokens) {
  std::vector<Segment> out;
  for (size_t i = 0; i < tokens.size(); ++i) {
    const Token& tk = tokens[i];
    const Phone& p = *tk.phone;
    const Token* prev = i > 0 ? &tokens[i - 1] : nullptr;
    const Token* next = i + 1 < tokens.size() ? &tokens[i + 1] : nullptr;
    // The vowel a consonant leans on, for its transitions.
    const Token* vowelNext = nullptr;
    for (size_t j = i + 1; j < tokens.size() && !vowelNext; ++j)
      if (isVowel(&tokens[j])) vowelNext = &tokens[j];
    bool finalSyllable = true;
    for (size_t j = i + 1; j < tokens.size(); ++j)
      if (isVowel(&tokens[j]) || tokens[j].phone->kind == Kind::Pause) finalSyllable = false;
    const f64 lengthen = finalSyllable ? 1.35 : 1.0;
    f64 dur = p.ms / 1000.0 * lengthen;
    switch (p.kind) {
      case Kind::Pause: {
        Segment s{};
        s.seconds = dur;
        s.stress = -1;
        if (prev) std::copy(out.back().f, out.back().f + 3, s.f);
        out.push_back(s);
        break;
      }
      case Kind::Vowel: {
        if (tk.stress == 0) dur *= 0.7;
        if (next && !next->phone->voiced && next->wordEnd) dur *= 0.85;   // clipped before a voiceless stop
        f64 level = (tk.stress == 0 ? 0.85 : 1.0) * p.voice;
        if (p.e1 > 0) {   // a diphthong: glide from the first to the second target
          Segment a = plain(p, dur * 0.55), b = plain(p, dur * 0.45);
          b.f[0] = p.e1;
          b.f[1] = p.e2;
          b.f[2] = p.e3;
          a.voice = b.voice = level;
          a.stress = b.stress = tk.stress;
          a.vowelStart = true;
          out.push_back(a);
          out.push_back(b);
        } else {
          Segment s = plain(p, dur);
          s.voice = level;
          s.stress = tk.stress;
          s.vowelStart = true;
          out.push_back(s);
        }
        break;
      }
      case Kind::Glide:
      case Kind::Nasal: {
        Segment s = plain(p, dur);
        s.nasal = p.kind == Kind::Nasal ? 1 : 0;
        // Devoiced after a voiceless stop in the same onset ("pl", "tr"):
        // the stop's aspiration runs through it.
        const bool afterS = i >= 2 && std::string(tokens[i - 2].phone->name) == "S";
        if (prev && prev->phone->kind == Kind::Stop && !prev->phone->voiced && !tk.wordStart && !afterS) {
          Segment d = s;
          d.seconds = 0.035;
          d.voice = 0;
          d.asp = 0.5;
          out.push_back(d);
          s.seconds *= 0.7;
        }
        out.push_back(s);
        break;
      }
      case Kind::Fricative: {
        Segment s = plain(p, dur * (tk.wordStart ? 1.0 : 0.9));
        setFric(s, p, p.fric);
        s.voice = 0;
        out.push_back(s);
        break;
      }
      case Kind::Stop:
      case Kind::Affricate: {
        // Closure: the tract at the place's locus, silent or a voice bar.
        Segment cl = plain(p, dur * 0.8);
        cl.voice = p.voiced ? 0.12 : 0.0;
        if (p.name[0] == 'K' || p.name[0] == 'G') {   // velars follow the vowel's front or back
          const Token* v = vowelNext ? vowelNext : prev;
          f64 f2 = v ? v->phone->f2 : 1800;
          cl.f[1] = std::min(2300.0, std::max(1350.0, f2 + 250));
          cl.f[2] = cl.f[1] + 550;
        }
        // After a voiced sound in the same word the closure is shorter; at
        // the very start silence already stands for it.
        if (prev && isSonorant(prev) && !tk.wordStart) cl.seconds *= 0.8;
        if (!prev) cl.seconds = 0.012;
        out.push_back(cl);
        const bool afterS = prev && std::string(prev->phone->name) == "S";
        const bool released = next || p.kind == Kind::Affricate;
        Segment burst = cl;
        burst.seconds = released ? 0.012 : 0.008;
        burst.voice = 0;
        burst.fixed = true;
        setFric(burst, p, p.fric * (released ? 1.0 : 0.55));
        if (p.name[0] == 'K' || p.name[0] == 'G') burst.fricHz = cl.f[1];
        out.push_back(burst);
        if (p.kind == Kind::Affricate) {
          const Phone* sh = findPhone("SH");
          Segment f = plain(*sh, 0.075 * lengthen);
          setFric(f, *sh, sh->fric);
          f.voice = 0;
          out.push_back(f);
          break;
        }
        if (!p.voiced && isVowel(next) && !afterS) {
          // Aspiration: breath through a tract already moving to the vowel.
          Segment asp = cl;
          asp.seconds = next->stress >= 1 ? 0.05 : 0.03;
          asp.asp = 0.9;
          asp.voice = 0;
          asp.f[0] = 0.5 * (cl.f[0] + next->phone->f1);
          asp.f[1] = 0.5 * (cl.f[1] + next->phone->f2);
          asp.f[2] = 0.5 * (cl.f[2] + next->phone->f3);
          out.push_back(asp);
        } else if (!next) {
          Segment rel = cl;   // the final release: a breath of air
          rel.seconds = 0.035;
          rel.asp = 0.5;
          rel.voice = 0;
          out.push_back(rel);
        }
        break;
      }
    }
  }
  return out;
}

// A Klatt resonator (unity gain at 0 Hz); the anti-resonator inverts it.
struct Resonator {
  f64 a = 1, b = 0, c = 0, y1 = 0, y2 = 0;
  void set(f64 rate, f64 hz, f64 bw) {
    f64 r = std::exp(-kPi * bw / rate);
    c = -r * r;
    b = 2 * r * std::cos(kTwoPi * hz / rate);
    a = 1 - b - c;
  }
  f64 run(f64 x) {
    f64 y = a * x + b * y1 + c * y2;
    y2 = y1;
    y1 = y;
    return y;
  }
};

struct AntiResonator {
  f64 a = 1, b = 0, c = 0, x1 = 0, x2 = 0;
  void set(f64 rate, f64 hz, f64 bw) {
    Resonator r;
    r.set(rate, hz, bw);
    a = 1 / r.a;
    b = -r.b / r.a;
    c = -r.c / r.a;
  }
  f64 run(f64 x) {
    f64 y = a * x + b * x1 + c * x2;
    x2 = x1;
    x1 = x;
    return y;
  }
};

struct FricBand {
  f64 hz, bw;
};

// A noise band [hz - bw/2, hz + bw/2] with its top edge held at `top` (and
// at least kMinBw wide); `gain` keeps the band's power, which goes with
// its width.
FricBand underTop(f64 hz, f64 bw, f64 top, f64* gain) {
  constexpr f64 kMinBw = 800;
  const f64 hi = hz + 0.5 * bw;
  *gain = 1;
  if (hi <= top) return FricBand{hz, bw};
  const f64 lo = std::min(hz - 0.5 * bw, top - kMinBw);
  *gain = std::sqrt(bw / (top - lo));
  return FricBand{0.5 * (lo + top), top - lo};
}

// Smooths a track forward and back with a one-pole of time constant tau
// (in frames), so a change is anticipated as much as it lingers.
void smoothBothWays(std::vector<f64>& v, f64 tau) {
  if (v.empty() || tau <= 0) return;
  const f64 a = 1 - std::exp(-1.0 / tau);
  f64 y = v.front();
  for (f64& x : v) x = y += a * (x - y);
  y = v.back();
  for (size_t i = v.size(); i-- > 0;) v[i] = y += a * (v[i] - y);
}

constexpr f64 kFrame = 0.001;   // seconds per control frame

// Control tracks, one value per frame.
struct Tracks {
  std::vector<f64> f0, voice, asp, fric, f[3], nasal, fricHz, fricBw, fric2Hz, fric2Bw, fric2Gain;
  explicit Tracks(u32 n)
      : f0(n), voice(n), asp(n), fric(n), nasal(n), fricHz(n, 3000), fricBw(n, 1000),
        fric2Hz(n, 3000), fric2Bw(n, 1000), fric2Gain(n) {
    for (auto& v : f) v.assign(n, 500);
  }
  u32 size() const { return u32(f0.size()); }
};

// Glottal source through the formant cascade, plus parallel frication.
// Runs at `rate` (oversampled: the closing edge of each glottal cycle is a
// step, and its images fold back at the output rate otherwise).
// `topHz` is the highest frequency the listener will hear (the output's
// band): a frication band reaching above it is squeezed under it with its
// power kept, so an s stays a hiss in a telephone band instead of being
// filtered away.
Signal synthesize(const Tracks& tr, const VoiceStyle& style, u32 rate, f64 topHz, u32 seed) {
  const u32 n = tr.size();
  Signal out(rate, framesFor(rate, n * kFrame));
  Rng rng(seed);
  Resonator formant[5], nasalPole;
  AntiResonator nasalZero;
  Biquad fricA, fricB, upper[3];
  const f64 upperHz[3] = {3300, 4300, 5600}, upperGain[3] = {1.0, 0.8, 0.6};
  for (int m = 0; m < 3; ++m) upper[m] = Biquad::bandpass(rate, std::min(upperHz[m] * style.tract, 0.45 * rate), 3.0);
  OnePole tilt = OnePole::lowpass(rate, style.tiltHz);
  f64 phase = 0, jitter = 0, shimmer = 1, wander = 0, wanderTarget = 0, shake = 0, shakeHz = 7.5;
  u32 cycle = 0;
  f64 lastV = 0;
  const u32 wanderStep = u32(rate / style.wanderHz);
  f64 fricGain1 = 1, fricGain2 = 0;
  // Rasp: the folds of a strained throat flap irregularly, so loudness and
  // period flutter by noise below about 150 Hz. That spreads every
  // harmonic into a band of noise, the low ones too, where breath alone
  // leaves them clean.
  Rng raspRng(seed * 31u + 7u);
  f64 cycleOq = style.openQuotient;
  OnePole raspAm = OnePole::lowpass(rate, 150), raspFm = OnePole::lowpass(rate, 90);
  // Scales that bring the filtered noise back to unit variance.
  const f64 raspNormAm = std::sqrt(3 * (2 - raspAm.a) / raspAm.a), raspNormFm = std::sqrt(3 * (2 - raspFm.a) / raspFm.a);
  for (u32 i = 0; i < out.size(); ++i) {
    f64 pos = f64(i) / rate / kFrame;
    u32 k = std::min(n - 1, u32(pos));
    u32 k1 = std::min(n - 1, k + 1);
    f64 u = std::min(1.0, pos - k);
    auto at = [&](const std::vector<f64>& v) { return v[k] + (v[k1] - v[k]) * u; };
    f64 asp = at(tr.asp), nasal = at(tr.nasal);
    if (i % 16 == 0) {
      // Bandwidths widen with the formant, while the glottis is open (breath)
      // and in a nasal murmur.
      const f64 base[3] = {40, 40, 60}, slope[3] = {0.03, 0.02, 0.02}, open[3] = {180, 80, 80},
                nas[3] = {80, 150, 200};
      for (int m = 0; m < 3; ++m) {
        f64 hz = at(tr.f[m]) * style.tract;
        f64 bw = base[m] + slope[m] * hz + open[m] * std::min(1.0, asp * 2) + nas[m] * nasal;
        formant[m].set(rate, hz, bw);
      }
      formant[3].set(rate, 3400 * style.tract, 250);
      formant[4].set(rate, 4200 * style.tract, 320);
      // The nasal zero moves off the pole only in a murmur (and nasalised
      // vowels beside it), letting the low nasal resonance through.
      nasalPole.set(rate, 270, 100);
      nasalZero.set(rate, 270 + 230 * nasal, 100);
      f64 gainA, gainB;
      const FricBand a = underTop(at(tr.fricHz), at(tr.fricBw), topHz, &gainA);
      const FricBand b = underTop(at(tr.fric2Hz), at(tr.fric2Bw), topHz, &gainB);
      fricA.setBandpass(rate, a.hz, a.hz / a.bw);
      fricB.setBandpass(rate, b.hz, b.hz / b.bw);
      fricGain1 = gainA;
      fricGain2 = at(tr.fric2Gain) * gainB;
    }
    // A slow wander of pitch, and per-cycle jitter and shimmer: a throat
    // never holds still.
    if (i % wanderStep == 0) wanderTarget = style.wander * rng.bipolar();
    wander += (wanderTarget - wander) * (3.0 / wanderStep);
    shake += shakeHz / rate;
    if (shake >= 1) {
      shake -= 1;
      shakeHz = 6 + 3 * rng.uniform();
    }
    const f64 quiver = style.tremor * std::sin(kTwoPi * shake);
    f64 flapAm = 0, flapFm = 0;
    if (style.rasp > 0) {
      flapAm = style.rasp * raspNormAm * raspAm.run(raspRng.bipolar());
      flapFm = 0.06 * style.rasp * raspNormFm * raspFm.run(raspRng.bipolar());
    }
    f64 f0 = at(tr.f0) * (1 + wander + jitter + quiver + flapFm);
    phase += f0 / rate;
    if (phase >= 1) {
      phase -= std::floor(phase);
      jitter = style.jitter * rng.bipolar();
      shimmer = 1 + style.shimmer * rng.bipolar();
      // A strained voice: every other cycle weaker and longer, a rough,
      // split tone an octave under.
      if (style.roughness > 0 && (++cycle & 1)) {
        shimmer *= 1 - style.roughness;
        jitter -= 0.06 * style.roughness;
      }
      // Torn folds open a little differently every cycle, so the pulse's
      // shape (its harmonics' balance) changes from one cycle to the next.
      if (style.rasp > 0) cycleOq = style.openQuotient * (1 + 0.2 * style.rasp * raspRng.bipolar());
    }
    // Glottal flow derivative: a cubic opening over the open quotient and
    // an abrupt close, the edge that excites the tract.
    const f64 oq = style.rasp > 0 ? cycleOq : style.openQuotient;
    f64 flow = 0, dflow = 0;
    if (phase < oq) {
      f64 t = phase / oq;
      flow = 6.75 * t * t * (1 - t);
      dflow = 6.75 * (2 * t - 3 * t * t) / oq * 0.1;
    }
    f64 av = at(tr.voice) * shimmer * (1 + 3 * quiver) * (1 + 0.7 * std::tanh(flapAm / 0.7));
    f64 noise = rng.white();
    // Breath rides on the open phase; aspiration is breath alone.
    f64 src = tilt.run(f32(av * dflow)) + noise * (style.breath * av * (0.2 + flow) + 0.35 * asp);
    f64 v = nasalZero.run(nasalPole.run(src));
    for (int m = 4; m >= 0; --m) v = formant[m].run(v);
    if (style.edge > 0) {
      f64 hi = 0;
      for (int m = 0; m < 3; ++m) hi += upperGain[m] * upper[m].run(f32(src));
      v += style.edge * hi;
    }
    // Sound leaving the lips rises with frequency: a first difference.
    f64 lips = v - style.radiation * lastV;
    lastV = v;
    f64 fn = rng.white();
    f64 fric = at(tr.fric) * (fricGain1 * fricA.run(f32(fn)) + fricGain2 * fricB.run(f32(fn)));
    out.s[i] = f32(lips * 3 + fric);
  }
  return out;
}

Tracks layOut(const std::vector<Segment>& segs, const VoiceStyle& style) {
  f64 total = 0;
  for (const Segment& s : segs) total += s.seconds;
  const u32 n = u32(std::ceil(total / kFrame)) + 1;
  Tracks tr(n);
  // Pitch anchors: a declining baseline, a rise-fall on each stressed
  // vowel (the nucleus highest), and a fall to the end.
  std::vector<std::pair<f64, f64>> anchors;
  auto baseline = [&](f64 t) { return style.pitchHz * (1.06 - 0.14 * t / total); };
  anchors.push_back({0, baseline(0) * style.startPitch});
  i32 nucleus = -1;
  for (size_t j = 0; j < segs.size(); ++j)
    if (segs[j].vowelStart && segs[j].stress >= 1 && (nucleus < 0 || segs[j].stress >= segs[size_t(nucleus)].stress))
      nucleus = i32(j);
  // The span of the last vowel, which dies away.
  f64 fadeFrom = total, fadeTo = total;
  {
    f64 at = 0;
    for (const Segment& s : segs) {
      if (s.vowelStart) fadeFrom = at;
      if (s.stress >= 0) fadeTo = at + s.seconds;
      at += s.seconds;
    }
  }
  // Pitch is pushed up by the airflow after a voiceless consonant and held
  // down in a closure or murmur.
  std::vector<f64> micro(n, 1.0);
  f64 t = 0;
  i32 accents = 0;
  for (size_t j = 0; j < segs.size(); ++j) {
    const Segment& s = segs[j];
    u32 a = u32(std::lround(t / kFrame)), b = std::min(n, u32(std::lround((t + s.seconds) / kFrame)));
    const bool vowel = s.stress >= 0;
    const f64 lift = s.voice == 0 && (s.fric > 0 || s.asp > 0) ? 1.08 : s.nasal > 0 || (!vowel && s.voice < 0.2) ? 0.95 : 1.0;
    for (u32 k = a; k < b; ++k) {
      // A vowel swells and ebbs; the last one dies away.
      f64 u = b > a + 1 ? f64(k - a) / (b - a - 1) : 0.5;
      f64 shape = vowel ? 0.88 + 0.12 * std::sin(kPi * u) : 1.0;
      f64 tk = k * kFrame;
      if (vowel && tk >= fadeFrom && fadeTo > fadeFrom) shape *= 1.0 - 0.3 * std::min(1.0, (tk - fadeFrom) / (fadeTo - fadeFrom));
      micro[k] = lift;
      tr.voice[k] = s.voice * shape;
      tr.asp[k] = s.asp;
      tr.fric[k] = s.fric;
      for (int m = 0; m < 3; ++m) tr.f[m][k] = s.f[m];
      tr.nasal[k] = s.nasal;
      if (s.fric > 0) {
        tr.fricHz[k] = s.fricHz;
        tr.fricBw[k] = s.fricBw;
        tr.fric2Hz[k] = s.fric2Hz > 0 ? s.fric2Hz : s.fricHz;
        tr.fric2Bw[k] = s.fric2Bw > 0 ? s.fric2Bw : s.fricBw;
        tr.fric2Gain[k] = s.fric2Gain;
      }
    }
    if (s.vowelStart) {
      f64 dur = s.seconds;
      if (j + 1 < segs.size() && !segs[j + 1].vowelStart && segs[j + 1].stress == s.stress) dur += segs[j + 1].seconds;
      if (i32(j) == nucleus) {
        anchors.push_back({t, baseline(t) * (1 + 0.5 * style.accent)});
        anchors.push_back({t + 0.35 * dur, baseline(t) * (1 + 1.2 * style.accent)});
        anchors.push_back({t + dur, baseline(t + dur) * 0.82});
      } else if (s.stress >= 1) {
        f64 h = accents == 0 ? 1.0 : 0.75;
        anchors.push_back({t, baseline(t)});
        anchors.push_back({t + 0.55 * dur, baseline(t) * (1 + h * style.accent)});
        ++accents;
      } else {
        anchors.push_back({t + 0.5 * dur, baseline(t) * (i32(j) > nucleus && nucleus >= 0 ? 0.8 : 0.98)});
      }
    }
    t += s.seconds;
  }
  anchors.push_back({total, style.pitchHz * 0.74});
  std::sort(anchors.begin(), anchors.end(),
            [](const std::pair<f64, f64>& x, const std::pair<f64, f64>& y) { return x.first < y.first; });
  size_t q = 0;
  for (u32 k = 0; k < n; ++k) {
    f64 tk = k * kFrame;
    while (q + 1 < anchors.size() && anchors[q + 1].first <= tk) ++q;
    if (q + 1 >= anchors.size()) {
      tr.f0[k] = anchors.back().second;
      continue;
    }
    f64 span = anchors[q + 1].first - anchors[q].first;
    f64 w = span > 0 ? (tk - anchors[q].first) / span : 1;
    w = 0.5 - 0.5 * std::cos(kPi * std::min(1.0, std::max(0.0, w)));
    tr.f0[k] = anchors[q].second + (anchors[q + 1].second - anchors[q].second) * w;
  }
  // The tract glides; the sources switch fast; the pitch is smoothest.
  for (auto& v : tr.f) smoothBothWays(v, 6);
  smoothBothWays(micro, 10);
  for (u32 k = 0; k < n; ++k) tr.f0[k] *= micro[k];
  smoothBothWays(tr.f0, 12);
  smoothBothWays(tr.voice, 4);
  smoothBothWays(tr.asp, 3);
  smoothBothWays(tr.fric, 1.5);
  smoothBothWays(tr.nasal, 6);
  for (auto* v : {&tr.fricHz, &tr.fricBw, &tr.fric2Hz, &tr.fric2Bw, &tr.fric2Gain}) smoothBothWays(*v, 2);
  return tr;
}

u32 oversampled(u32 rate) { return rate <= 11025 ? rate * 4 : rate * 2; }

}  // namespace

Signal resample(const Signal& x, u32 rate) {
  if (x.rate == rate) return x;
  const f64 ratio = f64(rate) / x.rate;
  const f64 cutoff = 0.45 * std::min(x.rate, rate) / x.rate;   // cycles per input sample
  const i64 half = i64(std::ceil(10.0 / (2.0 * cutoff)));      // ten zero crossings each side
  Signal out(rate, u32(std::floor(x.size() * ratio)));
  for (u32 j = 0; j < out.size(); ++j) {
    f64 p = j / ratio;
    i64 c = i64(std::floor(p));
    f64 sum = 0, weight = 0;
    for (i64 k = c - half + 1; k <= c + half; ++k) {
      f64 d = p - f64(k);
      f64 w = d / half;
      if (w <= -1 || w >= 1) continue;
      f64 window = 0.42 + 0.5 * std::cos(kPi * w) + 0.08 * std::cos(kTwoPi * w);
      f64 h = 2 * cutoff * sinc(2 * cutoff * d) * window;
      weight += h;
      if (k >= 0 && k < i64(x.size())) sum += h * x.s[size_t(k)];
    }
    out.s[j] = f32(weight != 0 ? sum / weight : 0);
  }
  return out;
}

Signal speakPhones(const char* phones, const VoiceStyle& style, u32 rate, f64 seconds, u32 seed) {
  std::vector<Segment> segs = score(parsePhones(phones));
  // Fit the pace to the length asked for, within what stays clear: vowels
  // give most, consonants less, bursts nothing.
  f64 vowels = 0, others = 0, fixedPart = 0;
  for (const Segment& s : segs) (s.fixed ? fixedPart : s.stress >= 0 ? vowels : others) += s.seconds;
  f64 pace = (seconds - fixedPart - 0.2 * others) / (vowels + 0.8 * others + 1e-9);
  pace = std::min(1.15, std::max(0.55, pace));
  for (Segment& s : segs)
    if (!s.fixed) {
      // A vowel squeezed below about 40 ms stops being heard as one.
      if (s.stress >= 0) s.seconds = std::max(std::min(s.seconds, 0.04), s.seconds * pace);
      else s.seconds *= 1 - 0.8 * (1 - pace);
    }
  Tracks tr = layOut(segs, style);
  const f64 top = style.bandHz > 0 ? std::min(style.bandHz, 0.43 * rate) : 0.43 * rate;
  Signal x = resample(synthesize(tr, style, oversampled(rate), top, seed), rate);
  highpass(x, 70.0);
  return x;
}

Signal voiceCry(const std::vector<CryPoint>& points, const VoiceStyle& style, u32 rate, u32 seed) {
  const f64 total = points.empty() ? 0 : points.back().t;
  const u32 n = u32(std::ceil(total / kFrame)) + 1;
  Tracks tr(n);
  size_t q = 0;
  for (u32 k = 0; k < n; ++k) {
    f64 t = k * kFrame;
    while (q + 1 < points.size() && points[q + 1].t <= t) ++q;
    const CryPoint& a = points[q];
    const CryPoint& b = points[std::min(q + 1, points.size() - 1)];
    f64 w = b.t > a.t ? std::min(1.0, (t - a.t) / (b.t - a.t)) : 0;
    auto mix = [&](f64 x, f64 y) { return x + (y - x) * w; };
    tr.f0[k] = mix(a.f0, b.f0);
    tr.voice[k] = mix(a.voice, b.voice);
    tr.asp[k] = mix(a.breath, b.breath);
    tr.f[0][k] = mix(a.f1, b.f1);
    tr.f[1][k] = mix(a.f2, b.f2);
    tr.f[2][k] = mix(a.f3, b.f3);
  }
  for (auto& v : tr.f) smoothBothWays(v, 8);
  smoothBothWays(tr.f0, 6);
  Signal x = resample(synthesize(tr, style, oversampled(rate), 0.45 * rate, seed), rate);
  highpass(x, 90.0);
  return x;
}

Signal radioFilter(const Signal& speech, u32 seed, f32 drive, bool squelch) {
  const u32 rate = speech.rate;
  const u32 lead = framesFor(rate, 0.025), tail = framesFor(rate, squelch ? 0.06 : 0.02);
  Signal out(rate, lead + speech.size() + tail);
  addInto(out, speech, lead);
  // A handset's band with gentle slopes: 12 dB per octave below about
  // 300 Hz and above 3.4 kHz, and the small microphone's presence peak.
  highpass(out, 300.0, 0.65);
  lowpass(out, std::min(kRadioTopHz, 0.43 * rate), 0.65);
  filter(out, Biquad::peaking(rate, 2200.0, 0.8, 5.0));
  normalizePeak(out, 0.8f);
  softClip(out, drive);
  // Carrier hiss while the key is down; a short squelch as it opens and
  // when it is released.
  Signal hiss = whiteNoise(rate, out.size(), seed);
  highpass(hiss, 400.0);
  lowpass(hiss, std::min(3200.0, 0.4 * rate));
  const u32 keyUp = out.size() - tail;
  const f64 open = 0.012 * rate;
  for (u32 i = 0; i < out.size(); ++i) {
    f64 level = 0.006;
    if (i < lead) level += 0.10 * std::exp(-f64(i) / open);
    if (i >= keyUp) level = squelch ? 0.16 * std::exp(-f64(i - keyUp) / (0.015 * rate)) : level * (1.0 - f64(i - keyUp) / tail);
    out.s[i] += f32(level * hiss.s[i] * 2.0);
  }
  fadeIn(out, 0.002);
  fadeOut(out, 0.004);
  normalizePeak(out, 0.9f);
  return out;
}

}  // namespace synth
