// The streamed city drawn from the mission camera: a window flown away from
// and back to must look exactly as before (the clock stands still, so only a
// change in what was rebuilt can change a pixel), and a picture of each
// place is kept for review.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "run/program.h"
#include "platform/scripted/scripted.h"
#include "city/city_view.h"
#include "tests/run/window_shots.h"

namespace {

class CityShotTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    resetGlobalBlocks();
    scriptedSetClientSize(900, 600);
    ASSERT_TRUE(createGLWindow());
    platformMakeCurrent();
  }
};

TEST_F(CityShotTest, FlyingAwayAndBackDrawsTheSameWindow) {
  struct Place {
    const char* name;
    f32 x, z;
  };
  // The origin (basins, farm blocks), a residential district with squares,
  // the farms around the anchors of the west and the special site.
  const Place places[] = {
      {"city_origin", 0.0f, 0.0f},
      {"city_farms", -1340.0f, -1358.0f},
      {"city_residential", -2060.0f, 2510.0f},
      {"city_site", -1230.0f, -1910.0f},
  };
  for (const Place& p : places) {
    SCOPED_TRACE(p.name);
    CityWorld city;
    city.create();
    city.streamTo(p.x, p.z);
    city.forceLazyBuilds();
    CityPicture before = renderCityFrom(p.x, 300.0f, p.z);
    before.save(outputPath(p.name));
    flyCells(city, p.x, p.z, 0, 40);
    flyCells(city, p.x, p.z + 400.0f, 0, -40);
    city.forceLazyBuilds();
    CityPicture after = renderCityFrom(p.x, 300.0f, p.z);
    after.save(outputPath(std::string(p.name) + "_back"));
    ASSERT_EQ(after.rgba.size(), before.rgba.size());
    size_t differ = 0;
    for (size_t i = 0; i < before.rgba.size(); ++i) differ += before.rgba[i] != after.rgba[i];
    EXPECT_EQ(differ, 0u);
    // Something was drawn: not a black frame.
    size_t lit = 0;
    for (size_t i = 0; i < before.rgba.size(); i += 4) lit += before.rgba[i] + before.rgba[i + 1] + before.rgba[i + 2] > 60;
    EXPECT_GT(lit, before.rgba.size() / 8);
    city.destroy();
  }
}

}  // namespace
