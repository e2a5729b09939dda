// Screen fades: steps, hand-over tick, short and zero durations.
#include "tests/ui/ui_fixture.h"
#include "ui/fader.h"

namespace {

TEST_F(MenusTest, FadeOutRisesInThirtyStepsAndHandsOverInTheThirtieth) {
  ProbeItem* item = poolNew<ProbeItem>();
  gRenderer->fadeColour[0] = 0.5f;
  const u32 start = GameGlobals::tick;
  ASSERT_NE(fadeOut(1.0f, item, 7), nullptr);
  EXPECT_EQ(gRenderer->fadeColour[0], 0.0f);  // always black
  f32 last = 0;
  for (int i = 1; i <= 30; ++i) {
    tick();
    EXPECT_GT(gRenderer->fadeAlpha, last) << "tick " << i;
    EXPECT_NEAR(gRenderer->fadeAlpha, i / 30.0f, 1e-5f) << "tick " << i;
    last = gRenderer->fadeAlpha;
    EXPECT_EQ(item->transitions, i == 30 ? 1 : 0) << "tick " << i;
  }
  EXPECT_EQ(gRenderer->fadeAlpha, 1.0f);
  EXPECT_EQ(item->lastArg, 7);
  EXPECT_EQ(item->transitionTick, start + 30);
  EXPECT_EQ(actorCount(), 1);  // the fader is gone, the item stays
  tick();
  EXPECT_EQ(item->transitions, 1);
  item->release();
}

TEST_F(MenusTest, FadeInStartsFromBlackAndEndsAtExactlyZero) {
  gRenderer->fadeAlpha = 0.3f;
  ASSERT_NE(fadeIn(1.0f), nullptr);
  tick();
  EXPECT_NEAR(gRenderer->fadeAlpha, 29 / 30.0f, 1e-5f);
  for (int i = 2; i <= 30; ++i) tick();
  EXPECT_EQ(gRenderer->fadeAlpha, 0.0f);
  EXPECT_EQ(actorCount(), 0);
}

struct FadeLength {
  f32 seconds;
  u32 ticks;
};

class FadeLengthTest : public MenusTest, public ::testing::WithParamInterface<FadeLength> {};

// The hand-over comes after seconds x 30 ticks, truncated, counted in f32:
// the logo's 28/30 s fade runs 28 ticks, not 27; 0.2 s (6.0000001) runs 6.
TEST_P(FadeLengthTest, HandsOverAfterItsTruncatedTicks) {
  const FadeLength c = GetParam();
  ProbeItem* item = poolNew<ProbeItem>();
  const u32 start = GameGlobals::tick;
  fadeOut(c.seconds, item, 1);
  for (u32 i = 0; i < c.ticks + 2; ++i) tick();
  EXPECT_EQ(item->transitions, 1);
  EXPECT_EQ(item->transitionTick, start + c.ticks);
  EXPECT_GT(gRenderer->fadeAlpha, 0.999f);
  EXPECT_EQ(actorCount(), 1);
  item->release();
}

INSTANTIATE_TEST_SUITE_P(Callers, FadeLengthTest,
                         ::testing::Values(FadeLength{0.5f, 15}, FadeLength{28 / 30.0f, 28}, FadeLength{2.0f, 60},
                                           FadeLength{3.0f, 90}, FadeLength{0.2f, 6}, FadeLength{0.1f, 3}));

struct ShortFade {
  f32 seconds;
  bool out;
};

class ShortFadeTest : public MenusTest, public ::testing::WithParamInterface<ShortFade> {};

// Below one tick (zero and negative included) one act reaches the end
// value: never NaN, never the wrong end.
TEST_P(ShortFadeTest, EndsInOneTickOnTheEndValue) {
  const ShortFade c = GetParam();
  ProbeItem* item = poolNew<ProbeItem>();
  gRenderer->fadeAlpha = 0.5f;
  if (c.out)
    fadeOut(c.seconds, item, 3);
  else
    fadeIn(c.seconds);
  tick();
  EXPECT_EQ(gRenderer->fadeAlpha, c.out ? 1.0f : 0.0f);
  EXPECT_EQ(item->transitions, c.out ? 1 : 0);
  EXPECT_EQ(actorCount(), 1);
  item->release();
}

INSTANTIATE_TEST_SUITE_P(Durations, ShortFadeTest,
                         ::testing::Values(ShortFade{0.0f, true}, ShortFade{0.0f, false}, ShortFade{0.02f, true},
                                           ShortFade{0.02f, false}, ShortFade{-1.0f, true},
                                           ShortFade{-1.0f, false}));

TEST_F(MenusTest, TargetMayReleaseItselfInTheHandOver) {
  ProbeItem* item = poolNew<ProbeItem>();
  item->releaseOnTransition = true;
  fadeOut(0.5f, item, 0);
  for (int i = 0; i < 15; ++i) tick();
  EXPECT_EQ(actorCount(), 0);
}

// Two faders at once: the older one acts last in a tick, so its value wins.
TEST_F(MenusTest, OlderFaderWinsWhileBothRun) {
  fadeIn(1.0f);
  tick();
  fadeOut(2.0f, nullptr, 0);
  tick();
  EXPECT_NEAR(gRenderer->fadeAlpha, 28 / 30.0f, 1e-5f);
  for (int i = 0; i < 28; ++i) tick();
  EXPECT_EQ(gRenderer->fadeAlpha, 0.0f);  // the fade-in's last act
  tick();
  EXPECT_NEAR(gRenderer->fadeAlpha, 30 / 60.0f, 1e-5f);  // now the fade-out shows
  for (int i = 0; i < 30; ++i) tick();
  EXPECT_NEAR(gRenderer->fadeAlpha, 1.0f, 1e-6f);  // 60 f32 sixtieths fall a hair short
  EXPECT_EQ(actorCount(), 0);
}

}  // namespace
