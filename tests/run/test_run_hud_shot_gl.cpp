// The cockpit HUD over the streamed city, in the states a player meets: it
// must stay legible over streets, roofs and water. Each picture is compared with the
// same frame drawn without the HUD.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "city/city_view.h"
#include "engine/actor.h"
#include "engine/input.h"
#include "engine/marker.h"
#include "platform/scripted/scripted.h"
#include "player/chopper.h"
#include "player/hud.h"
#include "rules/governor.h"
#include "run/program.h"
#include "tests/run/window_shots.h"

namespace {

CityPicture drawFrame(Chopper* c, bool hud) {
  ++GameGlobals::frame;
  glEnable(GL_TEXTURE_2D);
  gRenderer->renderShadowMap(c);
  gRenderer->renderFrame();
  if (hud) drawHud(c);
  glDisable(GL_TEXTURE_2D);
  return readWindowPicture();
}

size_t changed(const CityPicture& a, const CityPicture& b) {
  size_t n = 0;
  for (size_t i = 0; i < a.rgba.size(); i += 4) {
    const int d = std::abs(a.rgba[i] - b.rgba[i]) + std::abs(a.rgba[i + 1] - b.rgba[i + 1]) +
                  std::abs(a.rgba[i + 2] - b.rgba[i + 2]);
    if (d > 60) ++n;
  }
  return n;
}

class ShotGovernor : public Governor {
public:
  bool paused = false;
  void pause() override { paused = true; }
  bool isPaused() override { return paused; }
  void showMessage(const char*, f32) override {}
};

class ShotMarker : public Marker {
public:
  Vec3 at;
  void getPosition(Vec3* out) override { *out = at; }
};

class HudShotTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    scriptedSetClientSize(600, 900);
    ASSERT_TRUE(createGLWindow());
    platformMakeCurrent();
  }
};

TEST_F(HudShotTest, TheHudInEachStateStaysLegible) {
  struct Shot {
    const char* name;
    f32 x, z;
    int state;  // 0 normal, 1 low health, 2 locking, 3 locked, 4 edge arrows, 5 sticks, 6 paused
  } shots[] = {
      {"hud_normal_street", 0.0f, -15.0f, 0},  {"hud_low_health", 0.0f, -15.0f, 1},
      {"hud_locking", 0.0f, -15.0f, 2},        {"hud_locked_roofs", -2060.0f, 2510.0f, 3},
      {"hud_edge_arrows", 0.0f, -15.0f, 4},    {"hud_sticks_roofs", -2060.0f, 2510.0f, 5},
      {"hud_paused", 0.0f, -15.0f, 6},
      {"hud_normal_downtown_roofs", -1400.0f, 1250.0f, 0}, {"hud_normal_basin_water", 455.0f, -567.0f, 0},
  };
  for (const Shot& s : shots) {
    SCOPED_TRACE(s.name);
    crtSrand(1);
    CityWorld city;
    city.create();
    ShotGovernor governor;
    GameGlobals::governor = &governor;
    gRenderer->setFocalLength(2.0f);
    gRenderer->fadeAlpha = 0;
    gRenderer->eyePosition = {s.x, 52.0f, s.z};
    const Placement spawn = {s.x, 40.0f, s.z, 0, 0, 0};
    Chopper* c = poolNew<Chopper>(&spawn, (u8)0);
    Node::addChild(GameGlobals::worldRoot, c, false, -1, true);
    GameGlobals::player = c;
    c->setLoadout(7, 999, 0, 0, 12, 0, 0, 0);
    city.forceLazyBuilds();
    ShotMarker markers[3];
    GameGlobals::config.setBit(Config::visibleSticks, s.state == 5);
    if (s.state == 2 || s.state == 3) c->selectWeapon(WeaponSlot::HomingMissile);
    tickActors(40);
    if (s.state == 1) {
      c->health = 0.2f;
      c->hitShake = 0.3f;
      GameGlobals::tick |= 8u;  // a frame where the low bar is hidden would say less
      GameGlobals::tick ^= 8u;
    }
    if (s.state == 2 || s.state == 3) {
      c->lockCountdown = s.state == 2 ? 40 : 0;
      GameGlobals::tick &= ~4u;
      Vec3 f, r;
      c->headingAxes(&f, &r);
      c->targetPosition = {c->placement.x + 25 * f.x, 5.0f, c->placement.z + 25 * f.z};
    }
    if (s.state == 4) {
      const u32 kinds[3] = {MarkerKind::Target, MarkerKind::Fuel, MarkerKind::Hostile};
      const Vec3 at[3] = {{s.x + 400, 0, s.z}, {s.x - 300, 0, s.z + 300}, {s.x, 0, s.z + 400}};
      for (int i = 0; i < 3; ++i) {
        markers[i].at = at[i];
        Marker::setKind(&markers[i], kinds[i]);
      }
    }
    if (s.state == 5) {
      gInput->sticks[0] = 0.5f;
      gInput->sticks[1] = 0.7f;
    }
    if (s.state == 6) governor.paused = true;
    // The pause button slides in over 45 drawn frames.
    for (int i = 0; i < 45; ++i) drawHud(c);
    CityPicture without = drawFrame(c, false);
    CityPicture with = drawFrame(c, true);
    with.save(outputPath(s.name));
    const size_t n = changed(with, without);
    std::printf("%s: %zu pixels changed by the HUD\n", s.name, n);
    EXPECT_GT(n, with.rgba.size() / 4 / 200) << "the HUD draws something that can be seen";
    for (ShotMarker& m : markers) Marker::setKind(&m, MarkerKind::None);
    GameGlobals::config.setBit(Config::visibleSticks, false);
    c->release();
    GameGlobals::player = nullptr;
    GameGlobals::governor = nullptr;
    tickActors(60);
    city.destroy();
  }
}

}  // namespace
