// The spoken radio lines and the cries, judged by measurement as a
// listener would hear them: the lines sit in a radio's band, break into
// syllables and carry an intonation (not a monotone buzz); the cries are
// high, rough voices with a shout's edge, not a smooth siren glide.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "assets/formats/wav.h"
#include "assets/sound_data.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Sound {
  std::vector<double> x;
  double rate = 0;
};

Sound load(u16 id) {
  WavFormat f;
  const u8* data;
  u32 size;
  Sound s;
  EXPECT_TRUE(parseWav(gSoundFiles[id].bytes, gSoundFiles[id].size, &f, &data, &size)) << id;
  for (u32 i = 0; i + 1 < size; i += f.blockAlign) s.x.push_back(i16(u16(data[i] | data[i + 1] << 8)) / 32768.0);
  s.rate = f.samplesPerSec;
  return s;
}

// Power by frequency band, summed over Hann-windowed frames of 32 ms.
struct Bands {
  double below150 = 0, in250to3600 = 0, above3000 = 0, above4500 = 0, total = 0;
};

Bands bandsOf(const Sound& s) {
  const size_t n = size_t(0.032 * s.rate);
  Bands b;
  for (size_t from = 0; from + n <= s.x.size(); from += n / 2) {
    for (size_t k = 1; k < n / 2; ++k) {
      double re = 0, im = 0;
      for (size_t i = 0; i < n; ++i) {
        double w = 0.5 - 0.5 * std::cos(2 * kPi * i / (n - 1));
        re += s.x[from + i] * w * std::cos(2 * kPi * k * i / n);
        im -= s.x[from + i] * w * std::sin(2 * kPi * k * i / n);
      }
      double p = re * re + im * im, hz = k * s.rate / n;
      b.total += p;
      if (hz < 150) b.below150 += p;
      if (hz >= 250 && hz <= 3600) b.in250to3600 += p;
      if (hz > 3000) b.above3000 += p;
      if (hz > 4500) b.above4500 += p;
    }
  }
  return b;
}

// Pitch of each voiced 40 ms frame (10 ms apart), by normalised
// autocorrelation within lo..hi Hz; frames that are not clearly periodic
// are left out.
std::vector<double> pitchTrack(const Sound& s, double lo, double hi) {
  const size_t n = size_t(0.04 * s.rate), maxLag = size_t(s.rate / lo), minLag = size_t(s.rate / hi);
  std::vector<double> out;
  double loudest = 0;
  for (double v : s.x) loudest = std::max(loudest, std::fabs(v));
  for (size_t from = 0; from + n + maxLag < s.x.size(); from += size_t(0.01 * s.rate)) {
    double e0 = 0;
    for (size_t i = 0; i < n; ++i) e0 += s.x[from + i] * s.x[from + i];
    if (std::sqrt(e0 / n) < 0.08 * loudest) continue;
    double best = 0;
    size_t bestLag = 0;
    for (size_t lag = minLag; lag <= maxLag; ++lag) {
      double c = 0, e1 = 0;
      for (size_t i = 0; i < n; ++i) {
        c += s.x[from + i] * s.x[from + i + lag];
        e1 += s.x[from + i + lag] * s.x[from + i + lag];
      }
      double r = c / std::sqrt(e0 * e1 + 1e-20);
      if (r > best) {
        best = r;
        bestLag = lag;
      }
    }
    if (best > 0.6) out.push_back(s.rate / bestLag);
  }
  return out;
}

double percentile(std::vector<double> v, double q) {
  std::sort(v.begin(), v.end());
  return v[size_t(q * (v.size() - 1))];
}

// Syllable-like swells: peaks of the 10 ms RMS envelope that stand at
// least 6 dB above the dips on either side (and above a tenth of the
// loudest). A held buzz has one; a line of words has several.
int swells(const Sound& s) {
  const size_t n = size_t(0.01 * s.rate);
  std::vector<double> env;
  for (size_t from = 0; from + n <= s.x.size(); from += n) {
    double e = 0;
    for (size_t i = 0; i < n; ++i) e += s.x[from + i] * s.x[from + i];
    env.push_back(std::sqrt(e / n));
  }
  const double top = *std::max_element(env.begin(), env.end());
  int count = 0;
  for (size_t i = 0; i < env.size(); ++i) {
    if (env[i] < 0.1 * top) continue;
    if ((i > 0 && env[i - 1] > env[i]) || (i + 1 < env.size() && env[i + 1] >= env[i])) continue;
    // The deepest dip on each side before anything louder.
    double left = env[i], right = env[i];
    for (size_t j = i; j-- > 0 && env[j] <= env[i];) left = std::min(left, env[j]);
    for (size_t j = i + 1; j < env.size() && env[j] <= env[i]; ++j) right = std::min(right, env[j]);
    if (env[i] >= 2 * std::max(left, right)) ++count;
  }
  return count;
}

// Frame-wise measures: power in a band (a Hann-windowed DFT) and the
// normalised autocorrelation peak over a pitch range.
struct Frames {
  const Sound& s;
  size_t n;
  std::vector<double> hann, cosTab, sinTab;
  Frames(const Sound& sound, double seconds) : s(sound), n(size_t(seconds * sound.rate)) {
    for (size_t i = 0; i < n; ++i) {
      hann.push_back(0.5 - 0.5 * std::cos(2 * kPi * i / (n - 1)));
      cosTab.push_back(std::cos(2 * kPi * i / n));
      sinTab.push_back(std::sin(2 * kPi * i / n));
    }
  }
  double power(size_t from, double lo, double hi) const {
    double p = 0;
    for (size_t k = 1; k < n / 2; ++k) {
      const double hz = k * s.rate / n;
      if (hz < lo || hz >= hi) continue;
      double re = 0, im = 0;
      for (size_t i = 0; i < n; ++i) {
        const double v = s.x[from + i] * hann[i];
        re += v * cosTab[k * i % n];
        im -= v * sinTab[k * i % n];
      }
      p += re * re + im * im;
    }
    return p;
  }
  // The best lag (samples) and its correlation; 0 past the end.
  double periodicity(size_t from, double lo, double hi, size_t* lagOut = nullptr) const {
    const size_t maxLag = size_t(s.rate / lo), minLag = size_t(s.rate / hi);
    if (from + n + maxLag > s.x.size()) return 0;
    double e0 = 0, best = 0;
    for (size_t i = 0; i < n; ++i) e0 += s.x[from + i] * s.x[from + i];
    for (size_t lag = minLag; lag <= maxLag; ++lag) {
      double c = 0, e1 = 0;
      for (size_t i = 0; i < n; ++i) {
        c += s.x[from + i] * s.x[from + i + lag];
        e1 += s.x[from + i + lag] * s.x[from + i + lag];
      }
      const double r = c / std::sqrt(e0 * e1 + 1e-20);
      if (r > best) {
        best = r;
        if (lagOut) *lagOut = lag;
      }
    }
    return best;
  }
  // The loudest frame's RMS, frames `hop` apart.
  double loudest(size_t hop) const {
    double top = 0;
    for (size_t from = 0; from + n <= s.x.size(); from += hop) top = std::max(top, rms(from));
    return top;
  }
  double rms(size_t from) const {
    double e = 0;
    for (size_t i = 0; i < n; ++i) e += s.x[from + i] * s.x[from + i];
    return std::sqrt(e / n);
  }
};

struct Line {
  u16 id;
  int swells;   // at least this many (about half its syllables)
};
const Line kLines[] = {{19, 5}, {40, 2}, {41, 3}, {42, 2}, {43, 3}, {44, 3}, {45, 3}, {46, 2}, {47, 5}};

TEST(SoundSpeech, RadioLinesSitInAGentleRadioBand) {
  for (const Line& line : kLines) {
    SCOPED_TRACE(kSoundBank[line.id].name);
    Bands b = bandsOf(load(line.id));
    ASSERT_GT(b.total, 0);
    // The handset cuts the lows (the fundamental's bottom and any hum)...
    EXPECT_LT(b.below150 / b.total, 0.03);
    // ...and nearly all the voice lies in the telephone band, with the
    // slopes gentle enough to leave a little either side.
    EXPECT_GT(b.in250to3600 / b.total, 0.9);
    if (line.id == 19) {
      EXPECT_LT(b.above4500 / b.total, 0.02);   // the car's speaker, at 22050 Hz
      EXPECT_GT(b.above3000 / b.total, 0.001);
    }
  }
}

TEST(SoundSpeech, RadioLinesHaveSyllablesAndIntonation) {
  for (const Line& line : kLines) {
    SCOPED_TRACE(kSoundBank[line.id].name);
    Sound s = load(line.id);
    EXPECT_GE(swells(s), line.swells);
    std::vector<double> f0 = pitchTrack(s, 70, 320);
    ASSERT_GE(f0.size(), 5u);
    // A man's speaking pitch...
    double median = percentile(f0, 0.5);
    EXPECT_GT(median, 85);
    EXPECT_LT(median, 200);
    // ...that rises on the accents and falls at the end, not one held note.
    EXPECT_GT(percentile(f0, 0.9) / percentile(f0, 0.1), 1.12);
  }
}

TEST(SoundSpeech, CriesAreRoughHighVoicesNotASiren) {
  for (u16 id : {u16(16), u16(17)}) {
    SCOPED_TRACE(kSoundBank[id].name);
    Sound s = load(id);
    Bands b = bandsOf(s);
    ASSERT_GT(b.total, 0);
    // A shout carries breath and an edge well above its formants.
    EXPECT_GT(b.above3000 / b.total, 0.01);
    std::vector<double> f0 = pitchTrack(s, 90, 900);
    ASSERT_GE(f0.size(), 6u);
    EXPECT_GT(percentile(f0, 0.5), 180);
    // A siren glides smoothly; a throat under strain wavers from frame to
    // frame: the pitch's bend (second difference) stays well above zero.
    double bend = 0;
    for (size_t i = 1; i + 1 < f0.size(); ++i) bend += std::fabs(f0[i + 1] - 2 * f0[i] + f0[i - 1]) / f0[i];
    EXPECT_GT(bend / (f0.size() - 2), 0.01);
  }
}

// The spectral envelope of a frame by linear prediction (autocorrelation
// method, Hamming window, pre-emphasis), in dB on a grid of `step` Hz.
std::vector<double> lpcEnvelope(const Sound& s, size_t from, size_t n, int order, double step, double top) {
  std::vector<double> y(n);
  for (size_t i = 0; i < n; ++i) {
    const double w = 0.54 - 0.46 * std::cos(2 * kPi * i / (n - 1));
    y[i] = w * (s.x[from + i] - (from + i > 0 ? 0.9 * s.x[from + i - 1] : 0));
  }
  std::vector<double> r(size_t(order) + 1), a(size_t(order) + 1), prev;
  for (int k = 0; k <= order; ++k)
    for (size_t i = size_t(k); i < n; ++i) r[size_t(k)] += y[i] * y[i - size_t(k)];
  r[0] *= 1.0001;
  a[0] = 1;
  double err = r[0];
  for (int i = 1; i <= order; ++i) {
    double acc = r[size_t(i)];
    for (int j = 1; j < i; ++j) acc += a[size_t(j)] * r[size_t(i - j)];
    const double k = -acc / err;
    prev = a;
    for (int j = 1; j < i; ++j) a[size_t(j)] = prev[size_t(j)] + k * prev[size_t(i - j)];
    a[size_t(i)] = k;
    err *= 1 - k * k;
  }
  std::vector<double> env;
  for (double hz = 0; hz <= top; hz += step) {
    const double w = 2 * kPi * hz / s.rate;
    double re = 0, im = 0;
    for (int j = 0; j <= order; ++j) {
      re += a[size_t(j)] * std::cos(w * j);
      im -= a[size_t(j)] * std::sin(w * j);
    }
    env.push_back(-10 * std::log10(re * re + im * im));
  }
  return env;
}

// The radio vowels' second formant is a sharp peak, as a voice's is, not
// a blur spread over its neighbours: its 3 dB width in the envelope of the
// lines' vowel frames (clearly periodic and loud), pooled over the 8 kHz
// lines. A side that meets a neighbouring peak before falling 3 dB takes
// the other side's half-width.
TEST(SoundSpeech, RadioVowelsHaveSharpSecondFormants) {
  std::vector<double> widths;
  const double step = 5;
  for (u16 id = 40; id <= 47; ++id) {
    const Sound s = load(id);
    const Frames fr(s, 0.025);
    const size_t hop = size_t(0.005 * s.rate);
    std::vector<size_t> voiced;
    double loudest = 0;
    for (size_t from = 0; from + fr.n + size_t(s.rate / 70) <= s.x.size(); from += hop)
      if (fr.periodicity(from, 70, 320) > 0.7) {
        voiced.push_back(from);
        loudest = std::max(loudest, fr.rms(from));
      }
    for (size_t from : voiced) {
      if (fr.rms(from) < 0.3 * loudest) continue;
      const std::vector<double> env = lpcEnvelope(s, from, fr.n, int(s.rate / 1000) + 2, step, 3600);
      std::vector<size_t> peaks;
      for (size_t i = size_t(200 / step); i + 1 < env.size(); ++i)
        if (env[i] > env[i - 1] && env[i] >= env[i + 1]) peaks.push_back(i);
      if (peaks.size() < 2) continue;
      const size_t p = peaks[1];
      const double floor = env[p] - 3;
      size_t lo = p, hi = p;
      while (lo > 0 && env[lo] > floor && env[lo - 1] <= env[lo]) --lo;
      while (hi + 1 < env.size() && env[hi] > floor && env[hi + 1] <= env[hi]) ++hi;
      const bool loOk = env[lo] <= floor, hiOk = env[hi] <= floor;
      if (loOk && hiOk) widths.push_back((hi - lo) * step);
      else if (loOk || hiOk) widths.push_back(2 * (loOk ? p - lo : hi - p) * step);
    }
  }
  ASSERT_GE(widths.size(), 100u);
  // A blurred voice's F2 measures about 100 Hz here.
  EXPECT_LT(percentile(widths, 0.5), 88);
}

// An s heard through the radio: the band ends near 3.4 kHz, so its hiss
// must lie just under that and stand near the vowels' level, or "missile"
// and "destroyed" lose their s. The hiss is the loudest frame that is not
// periodic and has most of its power in 2.4-3.7 kHz; it is held against
// the loudest voiced frame.
TEST(SoundSpeech, SibilantsHissWithinTheRadioBand) {
  for (u16 id : {u16(19), u16(40), u16(44), u16(47)}) {
    SCOPED_TRACE(kSoundBank[id].name);
    const Sound s = load(id);
    const Frames fr(s, 0.025);
    const size_t hop = size_t(0.005 * s.rate);
    const double loudest = fr.loudest(hop);
    double hiss = 0, vowel = 0, hissShare = 0;
    for (size_t from = 0; from + fr.n + size_t(s.rate / 70) <= s.x.size(); from += hop) {
      if (fr.rms(from) < 0.02 * loudest) continue;
      const double r = fr.periodicity(from, 70, 320);
      const double total = fr.power(from, 0, s.rate / 2);
      if (r > 0.7) vowel = std::max(vowel, total);
      if (r < 0.45) {
        const double high = fr.power(from, 2400, 3700);
        if (high > 0.5 * total && high > hiss) {
          hiss = high;
          hissShare = high / total;
        }
      }
    }
    ASSERT_GT(vowel, 0);
    ASSERT_GT(hiss, 0) << "no hiss in the band";
    EXPECT_GT(10 * std::log10(hiss / vowel), -12.0);
    EXPECT_GT(hissShare, 0.7);   // a hiss, not a burst smeared over the band
  }
}

// A cry is a torn voice, not a shaken tone: below 1.5 kHz, where its
// first formant lifts them, the harmonics stand only a little above the
// breath and rasp between them. In each 40 ms frame, the three deepest
// spectral peaks are measured against the higher of their flanking dips;
// clean lines under a shake stand 19-20 dB deep.
TEST(SoundSpeech, CriesHaveNoCleanHarmonicLines) {
  for (u16 id : {u16(16), u16(17)}) {
    SCOPED_TRACE(kSoundBank[id].name);
    const Sound s = load(id);
    const Frames fr(s, 0.04);
    const size_t hop = size_t(0.01 * s.rate);
    const double loudest = fr.loudest(hop);
    std::vector<double> depths;
    for (size_t from = 0; from + fr.n <= s.x.size(); from += hop) {
      if (fr.rms(from) < 0.1 * loudest) continue;
      std::vector<double> db;
      for (size_t k = 1; k < fr.n / 2; ++k) {
        const double hz = k * s.rate / fr.n;
        if (hz >= 100 && hz <= 1500) db.push_back(10 * std::log10(fr.power(from, hz - 1e-6, hz + 1e-6) + 1e-12));
      }
      std::vector<double> peaks;
      for (size_t i = 1; i + 1 < db.size(); ++i) {
        if (db[i] <= db[i - 1] || db[i] < db[i + 1]) continue;
        double left = db[i], right = db[i];
        for (size_t j = i; j-- > 0 && db[j] <= db[j + 1];) left = db[j];
        for (size_t j = i + 1; j < db.size() && db[j] <= db[j - 1]; ++j) right = db[j];
        peaks.push_back(db[i] - std::max(left, right));
      }
      std::sort(peaks.rbegin(), peaks.rend());
      if (peaks.size() < 3) continue;
      depths.push_back((peaks[0] + peaks[1] + peaks[2]) / 3);
    }
    ASSERT_GE(depths.size(), 10u);
    EXPECT_LT(percentile(depths, 0.5), 17.5);
  }
}

}  // namespace
