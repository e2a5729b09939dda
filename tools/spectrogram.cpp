// Draws a sound as a PNG to judge it by eye: a spectrogram (0 Hz at the
// bottom, a faint line every 500 Hz, a brighter one every kHz; a tick
// every 0.1 s), a pitch track (log scale 50-800 Hz, lines at 100, 200 and
// 400 Hz) and the waveform with full scale marked. Prints the length,
// peak, RMS, the share of energy below 300 Hz, in 300-3400 Hz and above,
// and the pitch of the voiced frames (10th, 50th and 90th percentile).
//   spectrogram <id> <out.png>          a sound of the bank
//   spectrogram <in.wav> <out.png>      any 16-bit PCM file (first channel)
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "assets/formats/sound_format.h"
#include "assets/formats/wav.h"
#include "assets/sound_data.h"
#include "engine/png.h"

namespace {

// Decodes one sound to mono floats and draws three panels that share a time axis of 800 pixels per
// second, stacked from the top: spectrogram, pitch track, waveform. load picks the source and
// decode turns it into samples; main then fills a grid of decibel values, which serves both the
// picture and the energy shares. The pitch loop draws the track and also collects the values for
// the printed percentiles. The figures are printed before the PNG is written, so a failed write
// still leaves them on the console.
constexpr double kPi = 3.14159265358979323846;

// Appends the first channel, scaled to -1..1. Fails unless the data is 16-bit and yields at least
// one sample, which lets main divide by the sample count.
bool decode(const void* bytes, u32 size, std::vector<float>* out, u32* rate) {
  WavFormat f;
  const u8* data;
  u32 n;
  if (!parseWav(bytes, size, &f, &data, &n) || f.bitsPerSample != 16) return false;
  // blockAlign steps over whole frames: 4 bytes for 16-bit stereo, so just the left sample is
  // read. The low byte comes first: 00 40 is 16384, or 0.5.
  for (u32 i = 0; i + 1 < n; i += f.blockAlign)
    out->push_back(float(i16(u16(data[i] | data[i + 1] << 8))) / 32768.0f);
  *rate = f.samplesPerSec;
  return !out->empty();
}

bool load(const char* what, std::vector<float>* out, u32* rate) {
  char* end;
  long id = std::strtol(what, &end, 10);
  // The whole argument must be a number within the bank; "12.wav" stops at the dot and is opened
  // as a file, as is a number past the end of the bank.
  if (*end == 0 && id >= 0 && id < kSoundBankSize)
    return decode(gSoundFiles[id].bytes, gSoundFiles[id].size, out, rate);
  std::FILE* f = std::fopen(what, "rb");
  if (!f) return false;
  std::vector<u8> b;
  u8 buf[65536];
  size_t got;
  while ((got = std::fread(buf, 1, sizeof buf, f)) > 0) b.insert(b.end(), buf, buf + got);
  std::fclose(f);
  return decode(b.data(), u32(b.size()), out, rate);
}

struct Rgb {
  u8 r, g, b;
};

// Black, blue, red, yellow, white: quiet to loud.
Rgb heat(double v) {
  v = std::min(1.0, std::max(0.0, v));
  const double stops[5][3] = {{0, 0, 0}, {30, 20, 140}, {200, 30, 60}, {250, 200, 40}, {255, 255, 255}};
  double p = v * 4;
  // Capped at 3 so that k + 1 stays in the table when v is 1. For v = 0.6, p is 2.4, and 0.4 of
  // the way from red to yellow gives (220, 98, 52).
  int k = std::min(3, int(p));
  double u = p - k;
  Rgb c;
  c.r = u8(stops[k][0] + (stops[k + 1][0] - stops[k][0]) * u);
  c.g = u8(stops[k][1] + (stops[k + 1][1] - stops[k][1]) * u);
  c.b = u8(stops[k][2] + (stops[k + 1][2] - stops[k][2]) * u);
  return c;
}

// Autocorrelation pitch of a window; 0 when unvoiced.
double pitchAt(const std::vector<float>& x, u32 rate, size_t centre) {
  const size_t win = size_t(0.03 * rate);
  // The window and its copy shifted by the longest lag must both fit in the sound, so the track
  // stays empty near the ends.
  if (centre < win / 2 || centre + win / 2 + rate / 50 >= x.size()) return 0;
  const size_t from = centre - win / 2;
  double energy = 0;
  for (size_t i = 0; i < win; ++i) energy += double(x[from + i]) * x[from + i];
  // A mean square below 1e-5, about -50 dB of full scale, counts as silence.
  if (energy / win < 1e-5) return 0;
  // Lags for 800 Hz down to 50 Hz: 55 to 882 samples at 44100 Hz.
  const size_t lo = rate / 800, hi = rate / 50;
  double best = 0;
  size_t bestLag = 0;
  for (size_t lag = lo; lag <= hi; ++lag) {
    double sum = 0, e2 = 0;
    for (size_t i = 0; i < win; ++i) {
      sum += double(x[from + i]) * x[from + i + lag];
      e2 += double(x[from + i + lag]) * x[from + i + lag];
    }
    // Dividing by the energy of both windows keeps r within -1..1 even when the loudness changes;
    // the small term prevents division by zero over silence.
    double r = sum / std::sqrt(energy * e2 + 1e-12);
    // Strictly greater, so the shorter lag wins a tie and the higher pitch is kept.
    if (r > best) {
      best = r;
      bestLag = lag;
    }
  }
  // A lag of 441 at 44100 Hz gives 100 Hz. bestLag is nonzero whenever best passes the threshold.
  return best > 0.5 ? double(rate) / bestLag : 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: spectrogram <id | in.wav> <out.png>\n");
    return 2;
  }
  std::vector<float> x;
  u32 rate = 0;
  if (!load(argv[1], &x, &rate)) {
    std::fprintf(stderr, "spectrogram: cannot read %s\n", argv[1]);
    return 1;
  }
  const double seconds = double(x.size()) / rate;
  const double topHz = std::min(rate / 2.0, 6000.0);
  const u32 pxPerSecond = 800;
  // Very short sounds still get 200 columns; those past the end stay empty.
  const u32 w = std::max(200u, u32(seconds * pxPerSecond) + 1);
  const u32 specH = 360, pitchH = 120, waveH = 100, gap = 4;
  const u32 h = specH + gap + pitchH + gap + waveH;
  std::vector<u8> img(size_t(w) * h * 4, 0);
  // Drawing code relies on this clipping: a negative row cast to u32 becomes huge and is dropped
  // too.
  auto put = [&](u32 px, u32 py, Rgb c) {
    if (px >= w || py >= h) return;
    u8* p = &img[(size_t(py) * w + px) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = 255;
  };
  for (u32 i = 0; i < w * h; ++i) img[i * 4 + 3] = 255;

  // Spectrogram: a 10 ms Hann window, which resolves formants and shows
  // glottal pulses as vertical striations.
  const size_t win = size_t(0.010 * rate);
  std::vector<double> hann(win);
  for (size_t i = 0; i < win; ++i) hann[i] = 0.5 - 0.5 * std::cos(2 * kPi * i / (win - 1));
  // Indexed by column, then by row with the lowest frequency first; drawing flips the rows.
  std::vector<std::vector<double>> db(w, std::vector<double>(specH, -120));
  double loudest = -120;
  for (u32 col = 0; col < w; ++col) {
    double centre = double(col) / pxPerSecond * rate;
    for (u32 row = 0; row < specH; ++row) {
      double hz = (row + 0.5) * topHz / specH;
      // Sums the transform directly at each row's own frequency, so rows need not match FFT bins.
      // The cost is columns x 360 x win: about 127 million steps for one second at 44100 Hz.
      double re = 0, im = 0;
      for (size_t i = 0; i < win; ++i) {
        long k = long(centre) - long(win / 2) + long(i);
        // Samples before the start or past the end count as silence; k is signed so that the first
        // case shows.
        if (k < 0 || k >= long(x.size())) continue;
        double ph = 2 * kPi * hz * i / rate;
        re += x[size_t(k)] * hann[i] * std::cos(ph);
        im -= x[size_t(k)] * hann[i] * std::sin(ph);
      }
      db[col][row] = 10 * std::log10(re * re + im * im + 1e-14);
      loudest = std::max(loudest, db[col][row]);
    }
  }
  // Needs the finished grid, since colours are relative to the loudest value: 70 dB below it is
  // black, 35 dB below is red.
  for (u32 col = 0; col < w; ++col)
    for (u32 row = 0; row < specH; ++row)
      put(col, specH - 1 - row, heat((db[col][row] - loudest + 70) / 70));
  for (double hz = 500; hz < topHz; hz += 500) {
    u32 py = specH - 1 - u32(hz / topHz * specH);
    bool kHz = std::fmod(hz, 1000) == 0;
    for (u32 px = 0; px < w; px += kHz ? 1 : 3) put(px, py, kHz ? Rgb{90, 160, 90} : Rgb{50, 90, 50});
  }
  for (double t = 0.1; t < seconds; t += 0.1)
    for (u32 py = 0; py < 8; ++py) put(u32(t * pxPerSecond), specH - 1 - py, Rgb{255, 255, 255});

  // Pitch track.
  const u32 pitchTop = specH + gap;
  // On the log scale each of the four octaves takes about 30 rows; 200 Hz lies halfway up. Values
  // outside 50-800 Hz are clamped to the panel's edges.
  auto pitchRow = [&](double hz) {
    double v = std::log(hz / 50) / std::log(800.0 / 50);
    return pitchTop + pitchH - 1 - u32(std::min(1.0, std::max(0.0, v)) * (pitchH - 1));
  };
  for (double hz : {100.0, 200.0, 400.0})
    for (u32 px = 0; px < w; px += 2) put(px, pitchRow(hz), Rgb{60, 60, 60});
  std::vector<double> pitches;
  double fsteps = 0, last = 0;
  u32 voiced = 0;
  // Every second column, so one pitch frame is 2.5 ms.
  for (u32 col = 0; col < w; col += 2) {
    double f0 = pitchAt(x, rate, size_t(double(col) / pxPerSecond * rate));
    if (f0 <= 0) {
      // Forgetting the last pitch keeps a jump across an unvoiced gap out of the frame-to-frame
      // figure.
      last = 0;
      continue;
    }
    put(col, pitchRow(f0), Rgb{120, 220, 255});
    put(col + 1, pitchRow(f0), Rgb{120, 220, 255});
    pitches.push_back(f0);
    // Relative change: 200 to 204 Hz adds 0.02.
    if (last > 0) fsteps += std::fabs(f0 - last) / last;
    last = f0;
    ++voiced;
  }

  // Waveform, peak per column; red where within 1% of full scale.
  const u32 waveTop = pitchTop + pitchH + gap, mid = waveTop + waveH / 2;
  for (u32 px = 0; px < w; ++px) put(px, mid, Rgb{60, 60, 60});
  for (u32 px = 0; px < w; ++px) {
    // Each range ends where the next begins, so no peak is lost between columns.
    size_t a = size_t(double(px) / pxPerSecond * rate), b = size_t(double(px + 1) / pxPerSecond * rate);
    // Starting from zero makes every bar touch the middle line.
    float lo = 0, hi = 0;
    for (size_t i = a; i < b && i < x.size(); ++i) {
      lo = std::min(lo, x[i]);
      hi = std::max(hi, x[i]);
    }
    bool clip = hi > 0.99f || lo < -0.99f;
    for (int py = int(mid - hi * (waveH / 2 - 1)); py <= int(mid - lo * (waveH / 2 - 1)); ++py)
      put(px, u32(py), clip ? Rgb{255, 40, 40} : Rgb{200, 200, 200});
  }

  // Energy by band, from one long DFT-free measure: the same windows.
  double low = 0, band = 0, high = 0;
  for (u32 col = 0; col < w; ++col)
    for (u32 row = 0; row < specH; ++row) {
      // Undoes the decibels to add up power. The grid ends at topHz, so the high share covers
      // nothing above that.
      double hz = (row + 0.5) * topHz / specH, e = std::pow(10.0, db[col][row] / 10);
      (hz < 300 ? low : hz <= 3400 ? band : high) += e;
    }
  double total = low + band + high + 1e-30;
  float peak = 0;
  double sum = 0;
  for (float v : x) {
    peak = std::max(peak, std::fabs(v));
    sum += double(v) * v;
  }
  std::printf("%s: %u Hz, %.3f s, peak %.3f, rms %.3f, energy <300 %.1f%% band %.1f%% >3400 %.1f%%",
              argv[1], rate, seconds, peak, std::sqrt(sum / x.size()), 100 * low / total,
              100 * band / total, 100 * high / total);
  if (voiced) {
    // Sorting loses the time order, which the frame-to-frame sum no longer needs. With 101 frames
    // the 10th percentile is element 10.
    std::sort(pitches.begin(), pitches.end());
    auto pct = [&](double q) { return pitches[size_t(q * (pitches.size() - 1))]; };
    std::printf(", f0 10/50/90%% %.0f/%.0f/%.0f Hz, frame-to-frame %.1f%%, voiced %.2f s", pct(0.1), pct(0.5),
                pct(0.9), 100 * fsteps / std::max(1u, voiced - 1), voiced * 2.0 / pxPerSecond);
  }
  std::printf("\n");
  if (!writePngRgba(argv[2], w, h, img.data())) {
    std::fprintf(stderr, "spectrogram: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
