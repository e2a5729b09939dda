// The application object: fast-forward streaks, music tracks and fades
// (the time-scale easing itself is covered with the frame clock).
#include <cmath>

#include "engine/sound/sound.h"
#include "platform/platform_audio.h"
#include "tests/ui/ui_fixture.h"
#include "ui/app.h"

namespace {

class AppTest : public MenusTest {
protected:
  void SetUp() override {
    MenusTest::SetUp();
    if (!gSound) gSound = new Sound(platformAudio());
    GameGlobals::config.setBit(Config::musicOff, false);
    app = new App();
  }
  void TearDown() override {
    app->stopMusic();
    app->hideStreaks();
  }

  // The streak's centre on the screen (anchored to the top edge).
  f32 streakY(int i) const { return app->streaks[i]->screenRect().cy; }

  App* app = nullptr;
};

TEST_F(AppTest, StreaksFollowTheTimeScaleAndParkAtOne) {
  const f32 wo = GameGlobals::orthoHalfWidth, ho = GameGlobals::orthoHalfHeight;
  for (int i = 0; i < App::kStreakCount; ++i) {
    ASSERT_NE(app->streaks[i], nullptr);
    EXPECT_EQ(app->streaks[i]->parent, GameGlobals::screenRoot);
    EXPECT_EQ(app->streaks[i]->current.y, -2 * (wo + ho));
    EXPECT_EQ(app->streaks[i]->additive, 1);
  }
  app->timeScale = 8.0f;
  app->tick(false);  // eases to 6.6 and lays the streaks out
  const f32 s = app->timeScale;
  for (int i = 0; i < App::kStreakCount; ++i) {
    const f32 h = 0.2f / s;
    EXPECT_NEAR(streakY(i), ho + h / 2 - (i + 1) * 2 * ho / s, 1e-5f) << i;
    EXPECT_NEAR(app->streaks[i]->current.h, h, 1e-6f);
    const f32 x = app->streaks[i]->current.x;
    EXPECT_GE(x, -3.0f);
    EXPECT_LE(x, 2.977f);
    EXPECT_EQ(std::fmod(x / 0.0234375f, 1.0f), 0.0f);  // steps of 3/128
  }
  // Back at 1: parked again on the tick the scale snaps.
  int ticks = 0;
  while (app->timeScale != 1.0f && ticks++ < 100) app->tick(false);
  for (int i = 0; i < App::kStreakCount; ++i) EXPECT_EQ(app->streaks[i]->current.y, -2 * (wo + ho));
}

TEST_F(AppTest, HideAndShowTakeTheStreaksOffAndBack) {
  app->hideStreaks();
  for (MenuItemSprite* s : app->streaks) EXPECT_EQ(s->prevSiblingLink, nullptr);
  app->hideStreaks();  // already off: nothing
  app->showStreaks();
  int onTree = 0;
  for (Node* n = GameGlobals::screenRoot->firstChild; n; n = n->nextSibling)
    for (MenuItemSprite* s : app->streaks) onTree += n == s;
  EXPECT_EQ(onTree, App::kStreakCount);
  app->showStreaks();  // already on: not linked twice
  onTree = 0;
  for (Node* n = GameGlobals::screenRoot->firstChild; n; n = n->nextSibling)
    for (MenuItemSprite* s : app->streaks) onTree += n == s;
  EXPECT_EQ(onTree, App::kStreakCount);
}

TEST_F(AppTest, TrackFadesInAndKeepsPlaying) {
  app->startMusic(SoundId::MusicMenu, 0.7f, 4.0f, 1.0f);
  ASSERT_NE(app->musicVoice, 0u);
  EXPECT_EQ(app->musicTrack, SoundId::MusicMenu);
  EXPECT_EQ(app->musicVolume, 0.0f);
  EXPECT_EQ(app->musicFadeTicks, 120);
  for (int i = 0; i < 120; ++i) app->tick(false);
  EXPECT_EQ(app->musicFadeTicks, 0);
  EXPECT_NEAR(app->musicVolume, 0.7f, 1e-4f);
  SoundVoice* v = gSound->findVoice(app->musicVoice);
  ASSERT_NE(v, nullptr);
  EXPECT_NEAR(v->volume, 0.7f, 1e-4f);
  EXPECT_EQ(app->musicTrack, SoundId::MusicMenu);
}

TEST_F(AppTest, FadeOutThatEndsStopsAndForgetsTheTrack) {
  app->startMusic(SoundId::MusicBook, 0.7f, 0.5f, 1.0f);
  for (int i = 0; i < 15; ++i) app->tick(false);
  const SoundHandle voice = app->musicVoice;
  ASSERT_NE(voice, 0u);
  app->fadeOutMusic(0.5f);
  EXPECT_EQ(app->musicFadeTicks, 15);
  for (int i = 0; i < 14; ++i) app->tick(false);
  EXPECT_EQ(app->musicTrack, SoundId::MusicBook);
  app->tick(false);
  EXPECT_EQ(app->musicVoice, 0u);
  EXPECT_EQ(app->musicTrack, -1);
  EXPECT_EQ(gSound->findVoice(voice), nullptr);
}

TEST_F(AppTest, MusicOffRemembersTheTrackAndOnStartsItAtTheLevelReached) {
  GameGlobals::config.setBit(Config::musicOff, true);
  app->startMusic(SoundId::MusicStory, 0.5f, 1.0f, 1.5f);
  EXPECT_EQ(app->musicVoice, 0u);
  EXPECT_EQ(app->musicTrack, SoundId::MusicStory);
  for (int i = 0; i < 30; ++i) app->tick(false);
  EXPECT_NEAR(app->musicVolume, 0.5f, 1e-5f);

  GameGlobals::config.setBit(Config::musicOff, false);
  app->applyMusicOption();
  ASSERT_NE(app->musicVoice, 0u);
  SoundVoice* v = gSound->findVoice(app->musicVoice);
  ASSERT_NE(v, nullptr);
  EXPECT_NEAR(v->volume, 0.5f, 1e-5f);
  EXPECT_NEAR(v->pitch, 1.5f, 1e-5f);

  // Off again: the voice stops, the track stays remembered.
  const SoundHandle voice = app->musicVoice;
  GameGlobals::config.setBit(Config::musicOff, true);
  app->applyMusicOption();
  EXPECT_EQ(app->musicVoice, 0u);
  EXPECT_EQ(app->musicTrack, SoundId::MusicStory);
  EXPECT_EQ(gSound->findVoice(voice), nullptr);
}

TEST_F(AppTest, LevelAndPitchFollowTheTimeScale) {
  app->startMusic(SoundId::MusicMenu, 0.8f, 1.0f, 1.0f);
  for (int i = 0; i < 30; ++i) app->tick(false);
  app->timeScale = 2.0f;
  app->applyMusicLevels();
  SoundVoice* v = gSound->findVoice(app->musicVoice);
  ASSERT_NE(v, nullptr);
  EXPECT_NEAR(v->volume, 0.8f * 0.875f, 1e-5f);
  EXPECT_NEAR(v->pitch, 2.0f, 1e-5f);

  // Worked in double and rounded once (0.69125); float arithmetic would
  // give the next float up.
  app->musicVolume = 0.7f;
  app->timeScale = 1.1f;
  app->applyMusicLevels();
  EXPECT_EQ(v->volume, 0.691249967f);
}

// Zero-second fades must not divide by zero: no fade runs, the values stay
// finite, and the track stays silent as a fade below one tick leaves it.
TEST_F(AppTest, ZeroSecondMusicFadesStayFinite) {
  app->startMusic(SoundId::MusicMenu, 0.7f, 0.0f, 1.0f);
  EXPECT_EQ(app->musicFadeTicks, 0);
  EXPECT_TRUE(std::isfinite(app->musicVolumeStep));
  app->tick(false);
  EXPECT_EQ(app->musicVolume, 0.0f);
  EXPECT_EQ(app->musicTrack, SoundId::MusicMenu);

  app->fadeOutMusic(0.0f);
  EXPECT_EQ(app->musicFadeTicks, 0);
  EXPECT_TRUE(std::isfinite(app->musicVolumeStep));
  app->tick(false);
  EXPECT_TRUE(std::isfinite(app->musicVolume));
  EXPECT_EQ(app->musicTrack, SoundId::MusicMenu);
}

}  // namespace
