// The mixer's unit laws (volume and pan in hundredths of a dB, frequency)
// and what it does to real samples: exact gains, pan, pitch by
// interpolation, one-shot ends, loops, clipping.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/sound/mixer.h"
#include "sound_test_support.h"

using namespace soundtest;

namespace {

struct GainCase {
  f32 gain;
  i32 volume;
};

TEST(SoundLaws, GainToVolume) {
  const GainCase cases[] = {
      {1.0f, 0},          {0.5f, -500},   {0.25f, -1000}, {0.01f, -3321},  // -3321.9 truncated
      {0.0f, -10000},     {-1.0f, -10000}, {1e-9f, -10000},               // below the floor
      {1.5f, 0},          {3.5f, 0},                                       // a buffer cannot amplify
      {std::numeric_limits<f32>::quiet_NaN(), -10000},
      {std::numeric_limits<f32>::infinity(), 0},
  };
  for (const GainCase& c : cases) EXPECT_EQ(mixVolumeFromGain(c.gain), c.volume) << "gain " << c.gain;
}

TEST(SoundLaws, BalanceToPanAndFrequency) {
  EXPECT_EQ(mixPanFromBalance(0.0f), 0);
  EXPECT_EQ(mixPanFromBalance(0.5f), 2500);
  EXPECT_EQ(mixPanFromBalance(-0.5f), -2500);
  EXPECT_EQ(mixPanFromBalance(1.0f), 10000);
  EXPECT_EQ(mixPanFromBalance(1.08f), 10000);   // approxLength can make |p| exceed 1
  EXPECT_EQ(mixPanFromBalance(-3.0f), -10000);
  EXPECT_EQ(mixPanFromBalance(std::numeric_limits<f32>::quiet_NaN()), 0);

  EXPECT_EQ(mixFrequency(22050.0f, 1.0f), 22050);
  EXPECT_EQ(mixFrequency(22050.0f, 8.0f), 176400);   // music under fast-forward
  EXPECT_EQ(mixFrequency(44100.0f, 0.3f), 13230);
  EXPECT_EQ(mixFrequency(22050.0f, 0.333f), 7342);   // 7342.65 truncated
  EXPECT_EQ(mixFrequency(44100.0f, 5.0f), 200000);   // held at the top
  EXPECT_EQ(mixFrequency(22050.0f, 0.001f), 100);    // and at the bottom
  EXPECT_EQ(mixFrequency(22050.0f, std::numeric_limits<f32>::quiet_NaN()), 100);
}

TEST(SoundLaws, AmplitudeOfHundredthsOfDecibels) {
  EXPECT_FLOAT_EQ(mixAmplitude(0), 1.0f);
  EXPECT_NEAR(mixAmplitude(-500), 0.562341f, 1e-6);   // gain 0.5 sounds at -5 dB
  EXPECT_NEAR(mixAmplitude(-2000), 0.1f, 1e-7);
  EXPECT_EQ(mixAmplitude(-10000), 0.0f);               // the floor is silence
  f32 l, r;
  mixChannelAmplitudes(-500, 2500, &l, &r);            // right of centre: left attenuated
  EXPECT_NEAR(r, 0.562341f, 1e-6);
  EXPECT_NEAR(l, 0.562341f * 0.0562341f, 1e-6);
  mixChannelAmplitudes(0, -10000, &l, &r);
  EXPECT_FLOAT_EQ(l, 1.0f);
  EXPECT_EQ(r, 0.0f);
}

class MixerTest : public ::testing::Test {
 protected:
  SoundMixer mixer{44100};
  MixVoice* voiceOf(u32 rate, const std::vector<i16>& samples, u16 channels = 1) {
    std::string wav = riff(chunk("fmt ", fmtContent(channels, rate)) + chunk("data", pcm16(samples)));
    MixSample* s = createSampleBuffer(&mixer, wav.data(), u32(wav.size()));
    EXPECT_NE(s, nullptr);
    return mixer.duplicate(s);
  }
  std::vector<f32> mix(u32 frames) {
    std::vector<f32> out(size_t(frames) * 2);
    mixer.mix(out.data(), frames);
    return out;
  }
};

TEST_F(MixerTest, VolumeAndPanScaleChannelsExactly) {
  MixVoice* v = voiceOf(44100, constant(4000, 16384));   // 0.5 full scale
  v->setVolume(mixVolumeFromGain(0.5f));
  v->setPan(mixPanFromBalance(0.5f));
  v->play(false);
  std::vector<f32> out = mix(64);
  EXPECT_NEAR(out[0], 0.5f * 0.562341f * 0.0562341f, 1e-6);
  EXPECT_NEAR(out[1], 0.5f * 0.562341f, 1e-6);

  // A change while sounding glides there within a few milliseconds.
  v->setVolume(0);
  v->setPan(0);
  out = mix(512);
  EXPECT_GT(out[2], out[0]);   // rising, not jumping
  EXPECT_NEAR(out[2 * 511], 0.5f, 1e-6);
  EXPECT_NEAR(out[2 * 511 + 1], 0.5f, 1e-6);
}

TEST_F(MixerTest, FrequencySetsTheStepWithInterpolation) {
  std::vector<i16> ramp;
  for (i16 i = 0; i < 100; ++i) ramp.push_back(i16(i * 100));
  MixVoice* v = voiceOf(22050, ramp);
  // 22050 Hz on a 44100 Hz output: half a frame per output frame. Inside
  // the data the interpolation reproduces a straight line exactly.
  v->setCurrentPosition(40);
  v->play(false);
  std::vector<f32> out = mix(6);
  for (int k = 0; k < 6; ++k) EXPECT_NEAR(out[2 * k] * 32768.0f, 4000.0f + 50.0f * k, 0.05f) << k;

  // Faster than the output the kernel widens with the step (a low-pass at
  // the output's limit); a straight line still passes unchanged.
  v->stop();
  v->setCurrentPosition(40);
  v->setFrequency(88200);   // two frames per output frame
  v->play(false);
  out = mix(4);
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(out[2 * k] * 32768.0f, 4000.0f + 200.0f * k, 0.5f) << k;
}

// Pitched up eight times (music under fast-forward), a tone that the output
// can no longer carry is filtered out instead of folding back down.
TEST_F(MixerTest, PitchedUpBeyondTheOutputFiltersInsteadOfFolding) {
  std::vector<i16> tone;
  for (int i = 0; i < 22050; ++i) tone.push_back(i16(16000 * std::sin(2 * 3.14159265358979 * 3500.0 * i / 22050)));
  MixVoice* v = voiceOf(22050, tone);
  v->setFrequency(mixFrequency(22050.0f, 8.0f));   // 3500 Hz becomes 28 kHz
  v->setCurrentPosition(200);
  v->play(true);
  std::vector<f32> out = mix(2048);
  f64 e = 0;
  for (u32 i = 0; i < 2048; ++i) e += f64(out[2 * i]) * out[2 * i];
  EXPECT_LT(std::sqrt(e / 2048), 0.003);   // the tone alone would have an RMS of 0.35
}

// A low-rate sample played at the output rate leaves almost nothing above
// its own Nyquist limit (a straight line between samples would leave images
// around every multiple of the sample rate).
TEST_F(MixerTest, UpsamplingKeepsImagesDown) {
  std::vector<i16> tone;
  for (int i = 0; i < 8000; ++i) tone.push_back(i16(16000 * std::sin(2 * 3.14159265358979 * 2800.0 * i / 8000)));
  MixVoice* v = voiceOf(8000, tone);
  v->setCurrentPosition(1000);
  v->play(false);
  std::vector<f32> out = mix(4410);
  // Correlate with the tone and with its first image (8000 - 2800 = 5200 Hz).
  auto level = [&](f64 hz) {
    f64 c = 0, q = 0;
    for (u32 i = 0; i < 4410; ++i) {
      c += out[2 * i] * std::cos(2 * 3.14159265358979 * hz * i / 44100);
      q += out[2 * i] * std::sin(2 * 3.14159265358979 * hz * i / 44100);
    }
    return std::sqrt(c * c + q * q) / 4410 * 2;
  };
  f64 wanted = level(2800), image = level(5200);
  EXPECT_NEAR(wanted, 16000.0 / 32768.0, 0.01);
  EXPECT_LT(image, wanted * 0.001);   // at least 60 dB down
}

TEST_F(MixerTest, OneShotStopsAtItsEndAndLoopWraps) {
  MixVoice* once = voiceOf(44100, constant(100, 8192));
  MixVoice* loop = voiceOf(44100, constant(100, 8192));
  once->play(false);
  loop->play(true);
  std::vector<f32> out = mix(250);
  EXPECT_FALSE(once->playing());
  EXPECT_TRUE(loop->playing());
  EXPECT_NEAR(out[2 * 50], 0.5f, 1e-6);    // both sounding
  EXPECT_NEAR(out[2 * 200], 0.25f, 1e-6);  // the loop alone, on its third pass
  EXPECT_EQ(loop->currentFrame(), 50u);
  // Played again, a finished one-shot starts from the top.
  once->play(false);
  EXPECT_EQ(once->currentFrame(), 0u);
  EXPECT_TRUE(once->playing());
}

TEST_F(MixerTest, StereoSamplesKeepTheirChannelsAndTheSumClips) {
  std::vector<i16> lr;
  for (int i = 0; i < 200; ++i) {
    lr.push_back(16384);
    lr.push_back(-8192);
  }
  MixVoice* s = voiceOf(44100, lr, 2);
  s->play(false);
  std::vector<f32> out = mix(8);
  EXPECT_NEAR(out[0], 0.5f, 1e-6);
  EXPECT_NEAR(out[1], -0.25f, 1e-6);

  for (int i = 0; i < 3; ++i) voiceOf(44100, constant(400, 32000))->play(false);
  out = mix(8);
  EXPECT_EQ(out[0], 1.0f);   // 0.5 + 3 x 0.98 held at full scale
}

TEST_F(MixerTest, SettersClampOutOfRangeValues) {
  MixVoice* v = voiceOf(22050, constant(10, 0));
  v->setVolume(350);
  EXPECT_EQ(v->volume(), 0);
  v->setVolume(-20000);
  EXPECT_EQ(v->volume(), -10000);
  v->setPan(12000);
  EXPECT_EQ(v->pan(), 10000);
  v->setFrequency(50);
  EXPECT_EQ(v->frequency(), 100u);
  v->setFrequency(400000);
  EXPECT_EQ(v->frequency(), 200000u);
  v->setCurrentPosition(5000);   // past the end: held at the last frame
  EXPECT_EQ(v->currentFrame(), 9u);
}

}  // namespace
