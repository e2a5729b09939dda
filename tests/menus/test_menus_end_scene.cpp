// The end scene without a window: the camera values it sets and puts back,
// the scene items the script drives through their slots, the rotor and its
// sound, the skyline, and the hand-over to the credits.
#include "engine/gfx/renderer.h"
#include "engine/sound/mixer.h"
#include "menus/end_scene_menu.h"
#include "ui/screens.h"
#include "menus_screen_support.h"

namespace {

MenuItem* creditsProbe = nullptr;
// Registered under the credits' id. A creditsProbe that is no longer null tells a test that the
// hand-over has happened.
MenuItem* buildCreditsProbe(i32, App*, i32) {
  creditsProbe = poolNew<ProbeItem>();
  return creditsProbe;
}

class EndSceneTest : public ScreenTest {
protected:
  void SetUp() override {
    ScreenTest::SetUp();
    ScreenSwitcher::resetToStart();
    ScreenSwitcher::registerBuilder(ScreenId::CreditsAfterEndScene, buildCreditsProbe);
    creditsProbe = nullptr;
    app->hideStreaks();
    // Counted once the streaks are hidden, so that the end of the scene can be compared with a
    // screen that holds none of its items.
    baseChildren = screenChildren();
    baseActors = actorCount();
    // Known camera values that the scene has to replace and later put back; its eye separation of
    // 0.13125 is a quarter of the one set here.
    gRenderer->setFocalLength(1.5f);
    gRenderer->projectionScale = 1.0f;
    gRenderer->eyeSeparation = 0.525f;
  }
  void TearDown() override {
    // The tests here leave screen null, so the base TearDown has nothing to release and the probe
    // must go here.
    if (creditsProbe) creditsProbe->release();
    creditsProbe = nullptr;
    ScreenSwitcher::resetToStart();
    ScreenTest::TearDown();
  }
  int baseChildren = 0, baseActors = 0;
};

TEST_F(EndSceneTest, SceneRunsItsScriptThenPutsTheCameraBackForTheCredits) {
  EndSceneMenu* e = poolNew<EndSceneMenu>(app);
  ASSERT_NE(e, nullptr);
  e->attachToScreen();
  ASSERT_TRUE(e->chopper && e->people && e->head && e->hat);
  EXPECT_FLOAT_EQ(gRenderer->focalLength, 2.5f);
  EXPECT_FLOAT_EQ(gRenderer->projectionScale, 0.5f);
  EXPECT_FLOAT_EQ(gRenderer->eyeSeparation, 0.13125f);
  // The comparison adds 0 or 1 for each text item that has these flags and full red and green
  // without blue.
  int yellow = 0;
  for (Node* c = GameGlobals::screenRoot->firstChild; c; c = c->nextSibling)
    if (auto* t = dynamic_cast<MenuItemText*>(c))
      yellow += t->flags == 0x39 && t->colour[0] == 1 && t->colour[1] == 1 && t->colour[2] == 0;
  EXPECT_EQ(yellow, 2) << "lines 6 and 7";

  // The script reaches each item through the slot it was put in.
  EndSceneChopper* chopper = e->chopper;
  EndScenePeople* people = e->people;
  EndScenePeopleHead* head = e->head;
  EndScenePeopleHat* hat = e->hat;
  u32 tick = 0;
  // Ticks are counted from the attach and run only forward, so the targets must rise. It calls the
  // base tick, which leaves the input model out.
  auto runTo = [&](u32 t) {
    while (tick < t) {
      ++tick;
      MenusTest::tick();
    }
  };
  runTo(61);
  EXPECT_NEAR(chopper->current.x, 1, 1e-5) << "rotor sound up over 60 ticks (slot 17)";
  EXPECT_FLOAT_EQ(chopper->current.y, 0);
  runTo(1808);
  // Items are checked for rest before their cue and for movement after it, so a tween that starts
  // early or reaches the wrong slot shows up.
  EXPECT_FLOAT_EQ(people->current.x, 0) << "slot 16 still";
  EXPECT_GT(chopper->current.y, 0.7f) << "the rotor slows over the scene";
  runTo(1899);
  EXPECT_NEAR(people->current.x, 1, 1e-5) << "the camera moved (slot 16)";
  runTo(2242);
  EXPECT_NEAR(people->current.y, 1, 1e-5) << "the bow";
  EXPECT_FLOAT_EQ(hat->current.x, 0);
  runTo(2259);
  EXPECT_GT(hat->current.x, 0) << "the hat flies (slot 14)";
  EXPECT_FLOAT_EQ(head->current.x, 0);
  runTo(2260);
  EXPECT_FLOAT_EQ(chopper->current.x, 1);
  EXPECT_FLOAT_EQ(chopper->current.y, 1.057f) << "set at once";
  runTo(2290);
  EXPECT_NEAR(head->current.x, 1, 1e-5) << "the head flies (slot 15)";
  EXPECT_EQ(creditsProbe, nullptr);
  runTo(2321);
  // From here on the scene items are gone and their pointers must not be read; what remains to
  // check is the camera and the counts, where the one extra is the probe.
  ASSERT_NE(creditsProbe, nullptr) << "End in tick 2321";
  EXPECT_FLOAT_EQ(gRenderer->focalLength, 1.5f);
  EXPECT_FLOAT_EQ(gRenderer->projectionScale, 1.0f);
  EXPECT_FLOAT_EQ(gRenderer->eyeSeparation, 0.525f);
  EXPECT_EQ(screenChildren(), baseChildren + 1) << "the four scene items went with the story";
  EXPECT_EQ(actorCount(), baseActors + 1);
}

TEST_F(EndSceneTest, RotorTurnsWithItsSlownessAndItsVoiceFollows) {
  struct Case {
    f32 x, y;
    f32 step, pitch;
  };
  // The step is 50 - 44y and the pitch 1.1 - y: y 0.5 gives 28 and 0.6. The volume depends on x
  // alone, with a gain of 0.6x.
  const Case cases[] = {{0, 0, 50, 1.1f}, {1, 0, 50, 1.1f}, {0.5f, 1, 6, 0.1f}, {1, 0.5f, 28, 0.6f}};
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "x " << k.x << " y " << k.y);
    const Placement at = {0, 0, -5, 0, 230, 0};
    EndSceneChopper* c = poolNew<EndSceneChopper>(&at);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->cloudU, 0.5f);
    c->current.x = k.x;
    c->current.y = k.y;
    // Two acts tell what adds up from what is set anew: the rotor angle and the cloud shift
    // double, while the blade step stays a quarter of one step.
    c->act();
    c->act();
    EXPECT_FLOAT_EQ(c->rotorAngle, 2 * k.step);
    EXPECT_FLOAT_EQ(c->bladeStep, k.step * 0.25f);
    EXPECT_FLOAT_EQ(c->cloudV, -0.0006f);
    // Copied out because it is looked up again after the helicopter is released.
    const SoundHandle h = c->rotorSound;
    const SoundVoice* v = gSound->findVoice(h);
    ASSERT_NE(v, nullptr) << "the rotor loop starts with the helicopter";
    // The buffers lie in the same order as the voices, so the voice's place in its array finds its
    // buffer.
    const MixVoice* b = gSound->voiceBuffers[v - gSound->voices];
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->volume(), mixVolumeFromGain(k.x * 0.6f));
    EXPECT_EQ(b->frequency(), (u32)mixFrequency(gSound->slots[0].baseFrequency, k.pitch));
    c->release();
    EXPECT_EQ(gSound->findVoice(h), nullptr) << "the looping voice stops with the helicopter";
  }
}

TEST_F(EndSceneTest, SkylineIsTheSameEveryFrame) {
  SkylineBlock a[33], b[33];
  endSceneSkyline(a);
  // Nothing reseeds the generator between the two calls, so equal results mean that the function
  // starts its own sequence afresh.
  endSceneSkyline(b);
  for (int k = 0; k < 33; ++k) {
    SCOPED_TRACE(k);
    // Blocks stand 4 apart from -64 to 64, and a draw shifts each by up to 3 either way.
    const f32 i = (f32)(-64 + 4 * k);
    EXPECT_EQ(a[k].cx, b[k].cx);
    EXPECT_EQ(a[k].z, b[k].z);
    EXPECT_EQ(a[k].height, b[k].height);
    EXPECT_GE(a[k].cx, i - 3);
    EXPECT_LE(a[k].cx, i + 3);
    EXPECT_GE(a[k].z, -65);
    EXPECT_LE(a[k].z, -40);
    EXPECT_GE(a[k].halfWidth, 1);
    EXPECT_LE(a[k].halfWidth, 4);
    EXPECT_GE(a[k].height, 4);
    EXPECT_LE(a[k].height, 10);
  }
  // Seed 27's first draw: 27 x 214013 + 2531011 = 8309362, bits 16-30 = 126.
  EXPECT_FLOAT_EQ(a[0].cx, -67 + 6.0f * 126 / 32767);
}

}  // namespace
