// The generated bank, checked by measurement: every file parses with the
// game's loader in its id's format; loops join without a click; one-shots
// end in silence; nothing clips; lengths are near their targets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "assets/formats/wav.h"
#include "assets/sound_data.h"
#include "engine/sound/sound_tools.h"

namespace {

std::vector<f32> samplesOf(u16 id, WavFormat* format) {
  const u8* data;
  u32 size;
  EXPECT_TRUE(parseWav(gSoundFiles[id].bytes, gSoundFiles[id].size, format, &data, &size)) << id;
  std::vector<f32> out;
  // The first channel (all but the stereo jingle are mono).
  for (u32 i = 0; i + 1 < size; i += format->blockAlign)
    out.push_back(f32(i16(u16(data[i] | data[i + 1] << 8))) / 32768.0f);
  return out;
}

f64 rmsOf(const std::vector<f32>& x, size_t from, size_t count) {
  f64 sum = 0;
  for (size_t i = 0; i < count; ++i) {
    f64 v = x[(from + i) % x.size()];
    sum += v * v;
  }
  return std::sqrt(sum / count);
}

TEST(SoundAssets, EveryFileHasItsIdsFormat) {
  for (u16 id = 0; id < kSoundBankSize; ++id) {
    SCOPED_TRACE(kSoundBank[id].name);
    WavFormat f;
    std::vector<f32> x = samplesOf(id, &f);
    EXPECT_EQ(f.formatTag, 1);
    EXPECT_EQ(f.bitsPerSample, 16);
    EXPECT_EQ(f.channels, kSoundBank[id].channels);
    EXPECT_EQ(f.samplesPerSec, kSoundBank[id].rate);
    EXPECT_EQ(f.blockAlign, 2 * f.channels);
    // The size handed to the loader is 8 + riffSize.
    const u8* b = reinterpret_cast<const u8*>(gSoundFiles[id].bytes);
    EXPECT_EQ(gSoundFiles[id].size, 8u + (b[4] | b[5] << 8 | b[6] << 16 | u32(b[7]) << 24));
    f64 seconds = f64(x.size()) / f.samplesPerSec;
    EXPECT_NEAR(seconds, kSoundBank[id].seconds, 0.25 * kSoundBank[id].seconds + 0.01);
  }
}

// No sample sits at full scale (a clipped waveform), and every sound has
// some body: a peak near its level and an RMS level that is not a whisper.
TEST(SoundAssets, LevelsAreBalancedAndNothingClips) {
  for (u16 id = 0; id < kSoundBankSize; ++id) {
    SCOPED_TRACE(kSoundBank[id].name);
    WavFormat f;
    std::vector<f32> x = samplesOf(id, &f);
    f32 peak = 0;
    for (f32 v : x) peak = std::max(peak, std::fabs(v));
    EXPECT_LE(peak, 0.97f);
    EXPECT_GE(peak, 0.5f);
    f64 rms = rmsOf(x, 0, x.size());
    EXPECT_GE(rms, 0.03);
    // Played at full volume through the mixer, the peaks between samples
    // must not reach full scale either.
    SoundRender how;
    how.seconds = std::min(2.0 * kSoundBank[id].seconds, 4.0);
    std::vector<f32> out;
    ASSERT_TRUE(renderSound(id, how, &out));
    f32 mixed = 0;
    for (f32 v : out) mixed = std::max(mixed, std::fabs(v));
    EXPECT_LT(mixed, 0.99f);
  }
}

// A loop's seam (last frame into the first) must look like any other point
// of the waveform: neither the step across it nor its curvature (where a
// click shows) may stand out from the rest of the file.
TEST(SoundAssets, LoopsJoinWithoutAClick) {
  for (u16 id = 0; id < kSoundBankSize; ++id) {
    if (!kSoundBank[id].loop) continue;
    SCOPED_TRACE(kSoundBank[id].name);
    WavFormat f;
    std::vector<f32> x = samplesOf(id, &f);
    const size_t n = x.size();
    auto at = [&](i64 i) { return x[size_t((i % i64(n) + i64(n)) % i64(n))]; };
    std::vector<f32> steps, bends;
    for (size_t i = 1; i + 1 < n; ++i) {
      steps.push_back(std::fabs(x[i] - x[i - 1]));
      bends.push_back(std::fabs(x[i + 1] - 2 * x[i] + x[i - 1]));
    }
    std::sort(steps.begin(), steps.end());
    std::sort(bends.begin(), bends.end());
    f32 step = steps[steps.size() * 999 / 1000], bend = bends[bends.size() * 999 / 1000];
    EXPECT_LE(std::fabs(at(0) - at(-1)), step) << "seam step";
    EXPECT_LE(std::fabs(at(1) - 2 * at(0) + at(-1)), bend) << "seam bend before";
    EXPECT_LE(std::fabs(at(0) - 2 * at(-1) + at(-2)), bend) << "seam bend after";
  }
}

TEST(SoundAssets, OneShotsEndInSilence) {
  for (u16 id = 0; id < kSoundBankSize; ++id) {
    if (kSoundBank[id].loop) continue;
    SCOPED_TRACE(kSoundBank[id].name);
    WavFormat f;
    std::vector<f32> x = samplesOf(id, &f);
    EXPECT_LT(std::fabs(x.back()), 0.01f);
  }
}

}  // namespace
