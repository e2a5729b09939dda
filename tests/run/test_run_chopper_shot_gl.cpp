// The helicopter as the player sees it over the streamed city: hovering with
// its shadow and rotor disc, and the scene after a crash. The helicopter
// must stand out from whatever lies under it, so each picture is compared
// with the same frame drawn without it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "city/city_view.h"
#include "engine/actor.h"
#include "engine/input.h"
#include "platform/scripted/scripted.h"
#include "player/chopper.h"
#include "player/player_globals.h"
#include "run/program.h"
#include "tests/run/window_shots.h"

namespace {

// One game frame as the frame step draws it, the shadow bake first.
CityPicture drawFrame(Chopper* c) {
  ++GameGlobals::frame;
  glEnable(GL_TEXTURE_2D);
  RendererState::shadowBakeTick = GameGlobals::tick - 2;
  gRenderer->renderShadowMap(c);
  gRenderer->renderFrame();
  glDisable(GL_TEXTURE_2D);
  return readWindowPicture();
}

struct Difference {
  size_t pixels = 0;   // pixels that changed
  f64 meanDelta = 0;   // mean luminance change over them
};

Difference compare(const CityPicture& with, const CityPicture& without) {
  Difference d;
  f64 sum = 0;
  for (size_t i = 0; i < with.rgba.size(); i += 4) {
    const int a = with.rgba[i] * 3 + with.rgba[i + 1] * 6 + with.rgba[i + 2];
    const int b = without.rgba[i] * 3 + without.rgba[i + 1] * 6 + without.rgba[i + 2];
    const int delta = std::abs(a - b) / 10;
    if (delta > 8) {
      ++d.pixels;
      sum += delta;
    }
  }
  d.meanDelta = d.pixels ? sum / (f64)d.pixels : 0;
  return d;
}

class ChopperShotTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    resetGlobalBlocks();
    scriptedSetClientSize(900, 600);
    ASSERT_TRUE(createGLWindow());
    platformMakeCurrent();
  }
  void SetUp() override { PlayerGlobals::resetToStart(); }
};

TEST_F(ChopperShotTest, HoveringOverTheCityItStandsOutWithShadowAndRotor) {
  struct Place {
    const char* name;
    f32 x, z;
    bool fast;  // W held: the light body, the camera running ahead and tilting back
  } places[] = {
      {"chopper_hover_origin", 0.0f, 0.0f, false},
      {"chopper_hover_street", 0.0f, -15.0f, false},
      {"chopper_hover_residential", -2060.0f, 2510.0f, false},
      {"chopper_fast_shift_w", 0.0f, 0.0f, true},
  };
  for (const Place& p : places) {
    SCOPED_TRACE(p.name);
    crtSrand(1);
    CityWorld city;
    city.create();
    gRenderer->setFocalLength(2.0f);
    gRenderer->fadeAlpha = 0;
    gRenderer->eyePosition = {p.x, 52.0f, p.z};
    const Placement spawn = {p.x, 40.0f, p.z, 0, 0, 0};
    Chopper* c = poolNew<Chopper>(&spawn, (u8)0);
    Node::addChild(GameGlobals::worldRoot, c, false, -1, true);
    GameGlobals::player = c;
    c->setLoadout(100, 0, 0, 0, 0, 0, 0, 0);
    city.forceLazyBuilds();
    if (p.fast) {
      onKey(1, 16);
      onKey(1, 87);
    }
    tickActors(40);  // the camera settles behind it
    onKey(0, 16);
    onKey(0, 87);
    CityPicture with = drawFrame(c);
    with.save(outputPath(p.name));
    c->clearPassFlags(PassFlag::Draw | PassFlag::Translucent);
    CityPicture without = drawFrame(c);
    Difference d = compare(with, without);
    std::printf("%s: %zu pixels changed, mean luminance change %.1f\n", p.name, d.pixels, d.meanDelta);
    // The body, the rotor disc (radius 4.26) and the shadow cover a good
    // part of the picture from 12 units up, and clearly.
    EXPECT_GT(d.pixels, with.rgba.size() / 4 / 50);
    // At full speed the camera runs far ahead and only the nose and the
    // rotor stay in the picture: less of it, and against the ground blur.
    EXPECT_GT(d.meanDelta, p.fast ? 15.0 : 25.0);
    c->release();
    GameGlobals::player = nullptr;
    city.destroy();
  }
}

TEST_F(ChopperShotTest, AfterTheCrashOnlyFireAndDebrisAreLeft) {
  crtSrand(1);
  CityWorld city;
  city.create();
  gRenderer->setFocalLength(2.0f);
  gRenderer->eyePosition = {0, 22, 0};
  const Placement spawn = {0, 10.0f, 0, 0, 0, 0};
  Chopper* c = poolNew<Chopper>(&spawn, (u8)0);
  Node::addChild(GameGlobals::worldRoot, c, false, -1, true);
  GameGlobals::player = c;
  city.forceLazyBuilds();
  tickActors(20);
  c->fuel = 0;
  int ticks = 0;
  while ((c->passFlags & PassFlag::Draw) && ticks < 300) {
    tickActors(1);
    ++ticks;
  }
  ASSERT_FALSE(c->passFlags & PassFlag::Draw) << "it never touched the ground";
  tickActors(4);
  CityPicture after = drawFrame(c);
  after.save(outputPath("chopper_crash"));
  // The fire is bright: many pixels near white or orange.
  size_t bright = 0;
  for (size_t i = 0; i < after.rgba.size(); i += 4) bright += after.rgba[i] > 200 && after.rgba[i + 1] > 120;
  EXPECT_GT(bright, after.rgba.size() / 4 / 100);
  tickActors(30);
  drawFrame(c).save(outputPath("chopper_crash_later"));
  c->release();
  GameGlobals::player = nullptr;
  // Let the effects end before the city goes.
  tickActors(300);
  city.destroy();
}

}  // namespace
