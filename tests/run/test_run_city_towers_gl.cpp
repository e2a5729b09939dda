// A downtown block as the player meets it: from the mission camera above and
// from a low pass between the towers. The pictures are kept for review; the
// checks are that the towers' glass and the neon glow show at all.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "city/city_view.h"
#include "platform/scripted/scripted.h"
#include "run/program.h"
#include "tests/run/window_shots.h"

namespace {

CityPicture renderFromEye(const Placement* eye) {
  gRenderer->setFocalLength(2.0f);
  gRenderer->clearColour = 1;
  gRenderer->fadeAlpha = 0;
  const f32 none[3] = {0.0f, 0.0f, 0.0f};
  gRenderer->setCamera(none, eye);
  // Level-of-detail pieces look at the eye on one frame in eight.
  for (int i = 0; i < 8; ++i) gRenderer->renderFrame();
  return readWindowPicture();
}

// Pixels of a pure glow colour: one channel bright, one nearly dark.
int glowPixels(const CityPicture& pic) {
  int n = 0;
  for (size_t i = 0; i + 3 < pic.rgba.size(); i += 4) {
    const int r = pic.rgba[i], g = pic.rgba[i + 1], b = pic.rgba[i + 2];
    const int hi = std::max(r, std::max(g, b)), lo = std::min(r, std::min(g, b));
    if (hi > 200 && lo < 70) ++n;
  }
  return n;
}

class CityTowersShot : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    resetGlobalBlocks();
    scriptedSetClientSize(900, 600);
    ASSERT_TRUE(createGLWindow());
    platformMakeCurrent();
  }
};

TEST_F(CityTowersShot, DowntownBlockFromAboveAndFromALowPass) {
  // A landing-pad tower of the old town and its neighbours.
  const f32 x = -3060.0f, z = 2553.0f;
  CityWorld city;
  city.create();
  city.streamTo(x, z);
  city.forceLazyBuilds();

  Placement above = {x, 150.0f, z, -90.0f, 0.0f, 90.0f};
  CityPicture top = renderFromEye(&above);
  ASSERT_TRUE(top.save(outputPath("city_towers_above")));
  EXPECT_GT(glowPixels(top), 50);

  Placement low = {x, 60.0f, z + 170.0f, -12.0f, 0.0f, 90.0f};
  CityPicture side = renderFromEye(&low);
  ASSERT_TRUE(side.save(outputPath("city_towers_low")));
  EXPECT_GT(glowPixels(side), 20);
  city.destroy();
}

}  // namespace
