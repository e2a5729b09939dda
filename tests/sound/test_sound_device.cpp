// The sound system as engine start-up makes it: the whole bank on the
// platform's audio output, mixing whenever the device pulls; and a machine
// without audio, where the game runs on silently.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/sound/sound.h"
#include "platform/scripted/scripted_audio.h"
#include "tests/harness/harness.h"

namespace {

f64 energy(const std::vector<f32>& x) {
  f64 e = 0;
  for (f32 v : x) e += f64(v) * v;
  return e;
}

TEST(SoundDevice, StartUpOpensTheOutputWithTheWholeBank) {
  scriptedAudioSetAvailable(true);
  Harness h;
  ASSERT_TRUE(h.started());
  ASSERT_NE(gSound, nullptr);
  ASSERT_NE(gSound->device, nullptr);
  EXPECT_EQ(gSound->voiceCount, 81u);
  EXPECT_NE(gSound->primaryBuffer, nullptr);

  std::vector<f32> out(2 * 2048);
  gSound->setMuted(false);
  SoundHandle h1 = gSound->play(SoundId::Pickup, 1.0f, 1.0f);
  ASSERT_NE(h1, 0u);
  ASSERT_TRUE(scriptedAudioPull(out.data(), 2048));
  EXPECT_GT(energy(out), 1.0);
  gSound->stop(h1);
  ASSERT_TRUE(scriptedAudioPull(out.data(), 2048));
  EXPECT_EQ(energy(out), 0.0);
}

TEST(SoundDevice, NoAudioDeviceRunsSilent) {
  scriptedAudioSetAvailable(false);
  {
    Harness h;
    ASSERT_TRUE(h.started());
    ASSERT_NE(gSound, nullptr);
    EXPECT_EQ(gSound->device, nullptr);
    EXPECT_EQ(gSound->play(SoundId::Click, 1.0f, 1.0f), 0u);
    Vec3 p{0, 0, 0};
    int owner = 0;
    EXPECT_EQ(gSound->loop3D(0, &owner, &p, nullptr, 1, 1, 32), 15);
    std::vector<f32> out(2 * 64);
    EXPECT_FALSE(scriptedAudioPull(out.data(), 64));
    EXPECT_EQ(h.ticks(30), 30u);   // the game goes on
  }
  scriptedAudioSetAvailable(true);
}

}  // namespace
