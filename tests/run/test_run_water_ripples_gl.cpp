// Rings on the basin water under a low helicopter: the same frame drawn with
// the helicopter hovering 9 units over the water and with the rings off (no
// player to follow) differs only round the point under it; at 60 units up
// no rings are drawn at all. The low picture is kept for review.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "city/city_view.h"
#include "effects/effect_node.h"
#include "engine/actor.h"
#include "platform/scripted/scripted.h"
#include "run/program.h"
#include "tests/run/window_shots.h"

namespace {

CityPicture frame() {
  gRenderer->renderFrame();
  return readWindowPicture();
}

size_t differing(const CityPicture& a, const CityPicture& b) {
  size_t n = 0;
  for (size_t i = 0; i < a.rgba.size(); i += 4)
    n += (a.rgba[i] != b.rgba[i] || a.rgba[i + 1] != b.rgba[i + 1] || a.rgba[i + 2] != b.rgba[i + 2]) ? 1 : 0;
  return n;
}

TEST(WaterRipples, RingsUnderALowHelicopterOnly) {
  scriptedSetClientSize(900, 600);
  ASSERT_TRUE(createGLWindow());
  platformMakeCurrent();
  CityWorld city;
  city.create();
  gRenderer->setFocalLength(2.0f);
  gRenderer->fadeAlpha = 0;
  const f32 x = 455.0f, z = -470.0f;  // open basin water, its surface at -4
  city.streamTo(x, z);
  city.forceLazyBuilds();
  struct Case {
    f32 height;  // the helicopter above the water
    bool rings;
  };
  for (const Case& c : {Case{9.0f, true}, Case{60.0f, false}}) {
    SCOPED_TRACE(c.height);
    // A plain node as the helicopter: only its position matters to the water.
    Node* heli = poolNew<Node>();
    placementAt(&heli->placement, x, -4.0f + c.height, z);
    Node::addChild(GameGlobals::worldRoot, heli, false, -1, true);
    const Placement eye = {x, 150.0f, z, -90.0f, 0.0f, 90.0f};
    const f32 none[3] = {0.0f, 0.0f, 0.0f};
    gRenderer->setCamera(none, &eye);
    GameGlobals::tick = 1000;
    GameGlobals::player = heli;
    CityPicture with = frame();
    GameGlobals::player = nullptr;
    CityPicture without = frame();
    if (c.rings) with.save(outputPath("water_ripples_low"));
    const size_t d = differing(with, without);
    std::printf("%.0f up: %zu pixels differ\n", c.height, d);
    if (c.rings) {
      EXPECT_GT(d, 500u);
      EXPECT_LT(d, with.rgba.size() / 4 / 2) << "rings only round the point under the helicopter";
    } else {
      EXPECT_EQ(d, 0u);
    }
    heli->release();
  }
  city.destroy();
}

}  // namespace
