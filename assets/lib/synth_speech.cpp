// Speech through espeak-ng, the resampler and the radio voice.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "assets/lib/synth_kit.h"

namespace synth {

namespace {

f64 sinc(f64 x) { return x == 0 ? 1.0 : std::sin(kPi * x) / (kPi * x); }

void requireEspeak() {
  static bool checked = false;
  if (checked) return;
  if (std::system("command -v espeak-ng >/dev/null 2>&1") != 0) {
    std::fprintf(stderr,
                 "gen_sounds: the speech synthesiser espeak-ng was not found.\n"
                 "The spoken radio lines are made with it at build time: install the\n"
                 "Debian package espeak-ng (scripts/setup.sh installs it).\n");
    std::exit(1);
  }
  checked = true;
}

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

Signal speak(const char* text, const SpeechStyle& style, u32 rate, const std::string& tempDir) {
  requireEspeak();
  std::string path = tempDir + "/gen_sounds_speech.wav";
  char cmd[1024];
  std::snprintf(cmd, sizeof cmd, "espeak-ng -v %s -p %d -s %d -w '%s' '%s'", style.voice,
                style.pitch, style.wordsPerMinute, path.c_str(), text);
  if (std::system(cmd) != 0) {
    std::fprintf(stderr, "gen_sounds: espeak-ng failed on \"%s\"\n", text);
    std::exit(1);
  }
  Signal voice;
  if (!readWavFile(path, &voice)) {
    std::fprintf(stderr, "gen_sounds: cannot read espeak-ng's output %s\n", path.c_str());
    std::exit(1);
  }
  std::remove(path.c_str());
  trimSilence(voice, 0.01f);
  return resample(voice, rate);
}

Signal radioFilter(const Signal& speech, u32 seed, f32 drive, bool squelch) {
  const u32 rate = speech.rate;
  const u32 lead = framesFor(rate, 0.02), tail = framesFor(rate, squelch ? 0.07 : 0.02);
  Signal out(rate, lead + speech.size() + tail);
  addInto(out, speech, lead);
  // The handset's band, gently: 280 Hz to 3.3 kHz with a slight presence
  // lift, enough to sound like a radio while the words stay clear.
  highpass(out, 280.0);
  lowpass(out, std::min(3300.0, 0.42 * rate));
  filter(out, Biquad::peaking(rate, 1700.0, 0.8, 2.0));
  normalizePeak(out, 0.8f);
  softClip(out, drive);
  // Carrier hiss while the key is down, and the squelch burst on release.
  Signal hiss = whiteNoise(rate, out.size(), seed);
  bandpass(hiss, 2000.0, 0.7);
  const u32 keyUp = out.size() - tail;
  for (u32 i = 0; i < out.size(); ++i) {
    f64 gate = std::min(1.0, i / (0.006 * rate));
    f64 level = 0.018;
    if (squelch && i >= keyUp) level = 0.35 * std::exp(-f64(i - keyUp) / (0.018 * rate));
    else if (i >= keyUp) gate *= 1.0 - f64(i - keyUp) / tail;
    out.s[i] += f32(gate * level * hiss.s[i] * 3.0);
  }
  fadeOut(out, 0.004);
  normalizePeak(out, 0.9f);
  return out;
}

}  // namespace synth
