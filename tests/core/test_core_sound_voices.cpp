// The sound system's voice rules: handles and voice stealing, the
// positional gain, pan and Doppler, loops held by owners, muting, the
// silent system without a device, suspend and resume.
#include <gtest/gtest.h>

#include "sound_test_support.h"

using namespace soundtest;

namespace {

constexpr u16 kLoop = 0;      // looping, 3 voices
constexpr u16 kShot = 27;     // one-shot, 3 voices
constexpr u16 kSingle = 8;    // looping, 1 voice

class VoicesTest : public ::testing::Test {
 protected:
  struct FreshOutput {
    FreshOutput() { FakeOutput::reset(); }
  } fresh;   // before the sound system opens it
  TestSound sound{{{kLoop, 1, 3, monoWav(22050, constant(22050, 8192))},
                   {kShot, 0, 3, monoWav(22050, constant(2205, 8192))},
                   {kSingle, 1, 1, monoWav(22050, constant(1000, 8192))}}};
  Vec3 origin{0, 0, 0};
  Vec3 right{1, 0, 0};

  void SetUp() override { sound.setListener(&origin, &right, 1.0f); }
  MixVoice* bufferOf(SoundHandle h) { return sound.buffer(sound.findVoice(h)); }
};

TEST_F(VoicesTest, FourthPlayStealsTheOldestVoiceAndItsHandleGoesStale) {
  SoundHandle h[4];
  for (int i = 0; i < 4; ++i) h[i] = sound.play(kShot, 1.0f, 1.0f);
  EXPECT_EQ(h[0], (u32(kShot) << 16) | 1u);
  EXPECT_EQ(h[3], (u32(kShot) << 16) | 4u);
  // The fourth took the first one's voice.
  EXPECT_EQ(sound.findVoice(h[0]), nullptr);
  EXPECT_EQ(sound.findVoice(h[3]), &sound.voices[sound.slots[kShot].firstVoice]);
  sound.stop(h[0]);   // stale: ignored
  EXPECT_TRUE(bufferOf(h[3])->playing());
  sound.stop(h[3]);
  EXPECT_EQ(sound.findVoice(h[3]), nullptr);
  EXPECT_EQ(sound.voices[sound.slots[kShot].firstVoice].sequence, 0);
}

TEST_F(VoicesTest, SequenceSkipsZeroAndAFinishedOneShotStaysBusy) {
  sound.slots[kShot].sequence = 0xffff;
  SoundHandle h = sound.play(kShot, 1.0f, 1.0f);
  EXPECT_EQ(h & 0xffff, 1u);
  sound.pull(8000);   // the 0.1 s sample has ended
  EXPECT_FALSE(bufferOf(h)->playing());
  ASSERT_NE(sound.findVoice(h), nullptr);   // still counted busy until reused
  EXPECT_EQ(sound.findFreeVoice(&sound.slots[kShot]), &sound.voices[sound.slots[kShot].firstVoice + 1]);
}

// Age is the u16 difference from the slot's counter, so the oldest voice
// is found across the wrap from 0xffff to 1.
TEST_F(VoicesTest, OldestVoiceIsFoundAcrossTheSequenceWrap) {
  sound.slots[kShot].sequence = 0xfffd;
  SoundHandle h[4];
  for (int i = 0; i < 4; ++i) h[i] = sound.play(kShot, 1.0f, 1.0f);
  EXPECT_EQ(h[0] & 0xffff, 0xfffeu);
  EXPECT_EQ(h[2] & 0xffff, 1u);
  EXPECT_EQ(h[3] & 0xffff, 2u);
  EXPECT_EQ(sound.findVoice(h[0]), nullptr);   // 0xfffe was the oldest, not 1
  EXPECT_EQ(sound.findVoice(h[3]), &sound.voices[sound.slots[kShot].firstVoice]);
  EXPECT_NE(sound.findVoice(h[1]), nullptr);
  EXPECT_NE(sound.findVoice(h[2]), nullptr);
}

TEST_F(VoicesTest, PlaySetsTheBufferFromGainAndPitch) {
  SoundHandle h = sound.play(kLoop, 0.5f, 0.5f);
  MixVoice* b = bufferOf(h);
  EXPECT_EQ(b->frequency(), 11025u);
  EXPECT_EQ(b->volume(), -500);
  EXPECT_EQ(b->pan(), 0);
  EXPECT_TRUE(b->looping());
  sound.setPitch(h, 2.0f);
  EXPECT_EQ(b->frequency(), 44100u);
  EXPECT_FLOAT_EQ(sound.findVoice(h)->pitch, 2.0f);
  // The music's direct voice calls, by index and by record.
  SoundVoice* v = sound.findVoice(h);
  sound.setVoiceVolume(v, 0.25f);
  EXPECT_EQ(b->volume(), -1000);
  sound.setVoiceFrequency(sound.index(v), 22050.0f, 8.0f);
  EXPECT_EQ(b->frequency(), 176400u);
  sound.setVoicePan(sound.index(v), -1.0f);
  EXPECT_EQ(b->pan(), -10000);
  // Every call from the game thread held the device lock.
  EXPECT_GT(FakeOutput::locks, 0);
  EXPECT_EQ(FakeOutput::locks, FakeOutput::unlocks);
}

TEST_F(VoicesTest, PositionalGainFallsWithDistanceAndCutsOffBelowOneTwentieth) {
  Vec3 atRange{0, 0, 16};
  SoundHandle h = sound.play3D(&atRange, nullptr, kShot, 1.0f, 1.0f, 16.0f);
  ASSERT_NE(h, 0u);
  EXPECT_FLOAT_EQ(sound.findVoice(h)->volume, 0.5f);
  EXPECT_EQ(bufferOf(h)->volume(), -500);
  Vec3 far{0, 0, 16 * 4.36f};
  EXPECT_EQ(sound.play3D(&far, nullptr, kShot, 1.0f, 1.0f, 16.0f), 0u);
  EXPECT_EQ(sound.findFreeVoice(&sound.slots[kShot]), &sound.voices[sound.slots[kShot].firstVoice + 1]);
}

TEST_F(VoicesTest, PanFollowsTheListenersRightVector) {
  Vec3 onRight{10, 0, 0}, diagonal{-10, 0, 10};
  EXPECT_EQ(bufferOf(sound.play3D(&onRight, nullptr, kShot, 1, 1, 50))->pan(), 10000);
  // approxLength(-10, 0, 10) = 13.4375: balance -0.7442, pan -(0.7442^2) x 10000.
  EXPECT_EQ(bufferOf(sound.play3D(&diagonal, nullptr, kShot, 1, 1, 50))->pan(), -5538);
  // At the listener there is no direction.
  EXPECT_EQ(bufferOf(sound.play3D(&origin, nullptr, kShot, 1, 1, 50))->pan(), 0);
}

struct DopplerCase {
  f32 speedAway;   // units per tick, source moving along +z away from the listener
  f32 pitch;       // given to play3D
  f32 expected;    // the voice's pitch, exactly
};

TEST_F(VoicesTest, DopplerPitchWithItsClamps) {
  const DopplerCase cases[] = {
      {0.0f, 1.0f, 1.0f},
      {10.0f, 1.0f, f32(5.0 / 9.99)},   // receding: held at 4.99
      // The cap is the double 4.99: its nearest float would give 0.150150165.
      {10.0f, 0.3f, f32(f64(0.3f) * 5.0 / 9.99)},
      {-2.5f, 1.0f, 2.0f},              // approaching at 2.5
      {-10.0f, 1.0f, 5.0f},             // approaching fast: held at 5 times, never past the pole
      {-5.0f, 1.0f, 5.0f},
  };
  Vec3 at{0, 0, 20};
  for (const DopplerCase& c : cases) {
    Vec3 vel{0, 0, c.speedAway};
    SoundHandle h = sound.play3D(&at, &vel, kLoop, 1.0f, c.pitch, 50.0f);
    ASSERT_NE(h, 0u);
    EXPECT_EQ(sound.findVoice(h)->pitch, c.expected) << c.speedAway << " " << c.pitch;
    EXPECT_EQ(bufferOf(h)->frequency(), u32(mixFrequency(22050.0f, c.expected)));
    sound.stop(h);
  }
  // The listener's own motion counts too: moving toward a still source.
  Vec3 step{0, 0, 2.5f};
  sound.setListener(&step, &right, 1.0f);
  SoundHandle h = sound.play3D(&at, nullptr, kLoop, 1.0f, 1.0f, 50.0f);
  EXPECT_NEAR(sound.findVoice(h)->pitch, 2.0f, 1e-5);
}

TEST_F(VoicesTest, LoopKeepsOneVoicePerOwnerAndReturnsItsRefreshTicks) {
  int a = 0, b = 0;
  Vec3 near{0, 0, 0}, mid{64, 0, 0}, far{5000, 0, 0};
  EXPECT_EQ(sound.loop3D(kLoop, &a, &near, nullptr, 1, 1, 32), 1);
  SoundVoice* v = &sound.voices[sound.slots[kLoop].firstVoice];
  EXPECT_EQ(v->owner, &a);
  sound.pull(1000);
  u32 frame = sound.buffer(v)->currentFrame();
  EXPECT_EQ(sound.loop3D(kLoop, &a, &mid, nullptr, 1, 1, 32), 3);   // updated, not restarted
  EXPECT_EQ(sound.buffer(v)->currentFrame(), frame);
  EXPECT_FLOAT_EQ(v->volume, 1.0f / 5.0f);
  EXPECT_EQ(sound.loop3D(kLoop, &a, &far, nullptr, 1, 1, 32), 30);
  // ticks = min(30, trunc(dist / 32 + 1)) in double: just short of each
  // 32 units is still the lower count.
  const struct {
    f32 dist;
    i32 ticks;
  } refresh[] = {{31.999998f, 1}, {32.0f, 2}, {63.999996f, 2}, {511.99997f, 16}, {928.0f, 30}};
  for (const auto& r : refresh) {
    Vec3 p{r.dist, 0, 0};
    EXPECT_EQ(sound.loop3D(kLoop, &a, &p, nullptr, 1, 1, 32), r.ticks) << r.dist;
  }
  EXPECT_EQ(sound.loop3D(kLoop, &b, &near, nullptr, 1, 1, 32), 1);
  EXPECT_EQ(sound.voices[sound.slots[kLoop].firstVoice + 1].owner, &b);
  sound.stopLoop(kLoop, &a);
  EXPECT_EQ(v->sequence, 0);
  EXPECT_EQ(v->owner, nullptr);
  EXPECT_FALSE(sound.buffer(v)->playing());
}

TEST_F(VoicesTest, FourthOwnerTakesOverTheQuietestOnlyWhenAsLoud) {
  int owners[4] = {};
  const f32 volumes[3] = {0.8f, 0.3f, 0.6f};
  for (int i = 0; i < 3; ++i) sound.loop3D(kLoop, &owners[i], &origin, nullptr, volumes[i], 1, 32);
  SoundVoice* quiet = &sound.voices[sound.slots[kLoop].firstVoice + 1];
  u16 sequence = quiet->sequence;
  sound.pull(500);
  u32 frame = sound.buffer(quiet)->currentFrame();

  EXPECT_EQ(sound.loop3D(kLoop, &owners[3], &origin, nullptr, 0.2f, 1, 32), 1);
  EXPECT_EQ(quiet->owner, &owners[1]);   // quieter than every voice: nothing changes
  EXPECT_FLOAT_EQ(quiet->volume, 0.3f);

  sound.loop3D(kLoop, &owners[3], &origin, nullptr, 0.3f, 1.5f, 32);
  EXPECT_EQ(quiet->owner, &owners[3]);   // as loud: taken over, not restarted
  EXPECT_EQ(quiet->sequence, sequence);
  EXPECT_EQ(sound.buffer(quiet)->currentFrame(), frame);
  EXPECT_EQ(sound.buffer(quiet)->frequency(), 33075u);
}

// A loop voice stolen by a plain play used to keep its owner: the owner's
// next loop3D retuned the new sound and its stopLoop stopped it.
TEST_F(VoicesTest, StolenLoopVoiceNoLongerAnswersToItsOldOwner) {
  int a = 0, b = 0, c = 0;
  sound.loop3D(kLoop, &a, &origin, nullptr, 1, 1, 32);
  sound.loop3D(kLoop, &b, &origin, nullptr, 1, 1, 32);
  sound.loop3D(kLoop, &c, &origin, nullptr, 1, 1, 32);
  SoundHandle music = sound.play(kLoop, 0.7f, 1.0f);   // steals a's voice, the oldest
  SoundVoice* v = sound.findVoice(music);
  ASSERT_EQ(v, &sound.voices[sound.slots[kLoop].firstVoice]);
  EXPECT_EQ(v->owner, nullptr);

  sound.stopLoop(kLoop, &a);
  EXPECT_TRUE(sound.buffer(v)->playing());
  EXPECT_EQ(sound.findVoice(music), v);
  Vec3 away{0, 0, 100};
  sound.loop3D(kLoop, &a, &away, nullptr, 1.0f, 2.0f, 32);
  EXPECT_FLOAT_EQ(v->volume, 0.7f);
  EXPECT_EQ(sound.buffer(v)->frequency(), 22050u);
}

TEST_F(VoicesTest, OwnerWhoseVoiceWasStoppedStartsAfresh) {
  int a = 0;
  sound.loop3D(kSingle, &a, &origin, nullptr, 1, 1, 32);
  SoundVoice* v = &sound.voices[sound.slots[kSingle].firstVoice];
  sound.stop((u32(kSingle) << 16) | v->sequence);
  EXPECT_FALSE(sound.buffer(v)->playing());
  sound.loop3D(kSingle, &a, &origin, nullptr, 1, 1, 32);
  EXPECT_NE(v->sequence, 0);
  EXPECT_EQ(v->owner, &a);
  EXPECT_TRUE(sound.buffer(v)->playing());
  EXPECT_EQ(sound.buffer(v)->currentFrame(), 0u);
}

TEST_F(VoicesTest, MutingSilencesEverythingAndUnmutingBringsBackOnlyLoops) {
  int a = 0;
  sound.loop3D(kLoop, &a, &origin, nullptr, 0.5f, 1, 32);
  SoundHandle shot = sound.play(kShot, 1.0f, 1.0f);
  SoundVoice* loop = &sound.voices[sound.slots[kLoop].firstVoice];
  sound.setMuted(true);
  EXPECT_EQ(sound.buffer(loop)->volume(), -10000);
  EXPECT_EQ(bufferOf(shot)->volume(), -10000);
  EXPECT_EQ(sound.play(kShot, 1, 1), 0u);
  EXPECT_EQ(sound.play3D(&origin, nullptr, kShot, 1, 1, 10), 0u);
  EXPECT_EQ(sound.loop3D(kLoop, &a, &origin, nullptr, 1, 1, 32), 15);
  sound.stopLoop(kLoop, &a);
  EXPECT_EQ(loop->owner, &a);   // nothing stops while muted

  sound.setMuted(false);
  EXPECT_EQ(sound.buffer(loop)->volume(), -500);
  EXPECT_EQ(bufferOf(shot)->volume(), -10000);   // stays silent until it ends
  std::vector<f32> out = sound.pull(600);
  EXPECT_NEAR(out[2 * 599], 0.25f * 0.562341f, 1e-5);
}

TEST_F(VoicesTest, SuspendFreesOneShotsAndResumeRestartsBusyLoops) {
  int a = 0;
  Vec3 at{0, 0, 32};
  sound.loop3D(kLoop, &a, &at, nullptr, 1.0f, 1.5f, 32);
  SoundHandle shot = sound.play(kShot, 1, 1);
  sound.pull(3000);
  sound.suspend();
  EXPECT_EQ(sound.muted, 1);
  EXPECT_EQ(sound.findVoice(shot), nullptr);
  sound.resume();
  EXPECT_EQ(sound.muted, 0);
  SoundVoice* v = &sound.voices[sound.slots[kLoop].firstVoice];
  EXPECT_EQ(v->owner, &a);
  MixVoice* b = sound.buffer(v);
  EXPECT_TRUE(b->playing());
  EXPECT_EQ(b->currentFrame(), 0u);
  EXPECT_EQ(b->volume(), -500);
  EXPECT_EQ(b->frequency(), 33075u);
  EXPECT_EQ(sound.loop3D(kLoop, &a, &at, nullptr, 1.0f, 1.5f, 32), 2);   // same voice again
  EXPECT_EQ(sound.voices[sound.slots[kLoop].firstVoice + 1].sequence, 0);
}

TEST(SoundWithoutDevice, RunsSilent) {
  FakeOutput::reset(false);
  TestSound sound({{kLoop, 1, 3, monoWav(22050, constant(100, 1000))}});
  EXPECT_EQ(sound.device, nullptr);
  EXPECT_EQ(sound.voiceCount, 0u);
  EXPECT_EQ(sound.slots[kLoop].voiceCount, 0);
  Vec3 p{0, 0, 0};
  int owner = 0;
  EXPECT_EQ(sound.play(kLoop, 1, 1), 0u);
  EXPECT_EQ(sound.play3D(&p, nullptr, kLoop, 1, 1, 10), 0u);
  EXPECT_EQ(sound.loop3D(kLoop, &owner, &p, nullptr, 1, 1, 10), 15);
  sound.stopLoop(kLoop, &owner);
  sound.stop(0x00000001);
  EXPECT_EQ(sound.findVoice(0x00000001), nullptr);

  Sound none;   // no output at all
  EXPECT_EQ(none.play(SoundId::Click, 1, 1), 0u);
}

TEST(SoundBank, LoadsAll48WithTheirVoices) {
  // The bank as the game fixes it, per id 0-47: loop flag, voices, rate
  // (a 8000, b 11025, c 22050, d 44100) and channels.
  const char* loop = "10000000" "11111010" "00000111" "11100000" "10100011" "00000000";
  const char* voices = "33121111" "11111122" "22211222" "22233222" "33222312" "11111111";
  const char* rate = "dcccdddc" "cccccdab" "cccccccc" "ccbccccc" "cbccccac" "aaaaaaaa";
  const u32 rates[] = {8000, 11025, 22050, 44100};
  FakeOutput::reset();
  Sound sound(FakeOutput::get());
  EXPECT_EQ(sound.voiceCount, 81u);
  u32 loops = 0, next = 0;
  for (u16 id = 0; id < 48; ++id) {
    SCOPED_TRACE(id);
    const SoundSlot& s = sound.slots[id];
    EXPECT_EQ(s.loop, loop[id] - '0');
    EXPECT_EQ(s.voiceCount, voices[id] - '0');
    EXPECT_EQ(s.firstVoice, next);
    EXPECT_EQ(s.baseFrequency, f32(rates[rate[id] - 'a']));
    ASSERT_NE(sound.sampleBuffers[id], nullptr);
    EXPECT_EQ(sound.sampleBuffers[id]->channels, id == SoundId::TitleJingle ? 2 : 1);
    next += s.voiceCount;
    loops += s.loop;
  }
  EXPECT_EQ(loops, 17u);
  EXPECT_NE(sound.play(SoundId::TitleJingle, 1, 1), 0u);
}

}  // namespace
