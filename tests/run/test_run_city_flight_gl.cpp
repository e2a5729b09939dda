// The whole-city flight (city/city_flight.h) drawn as a player sees it:
// streamed every tick, a picture at each stop kept for review, every stop
// drawn (no black frame), and the basin's water in the dark value band, well
// below the paving beside it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "city/city_flight.h"
#include "city/city_view.h"
#include "platform/scripted/scripted.h"
#include "run/program.h"
#include "tests/run/window_shots.h"

namespace {

// Mean luminance (0..255) of a block of the picture; y counts from the top.
double luminance(const CityPicture& p, int x0, int y0, int w, int h) {
  double sum = 0.0;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) {
      const u8* px = &p.rgba[((size_t)(p.height - 1 - y) * p.width + x) * 4];
      sum += 0.299 * px[0] + 0.587 * px[1] + 0.114 * px[2];
    }
  return sum / (w * h);
}

TEST(CityFlight, EveryStopIsDrawnAndTheWaterReadsDark) {
  scriptedSetClientSize(900, 600);
  ASSERT_TRUE(createGLWindow());
  platformMakeCurrent();
  CityWorld city;
  city.create();
  int stops = 0;
  flyCity([&](f32 x, f32 z, int stop) {
    city.streamTo(x, z);
    if (stop < 0) return;
    ++stops;
    const char* name = kCityFlight[stop].name;
    SCOPED_TRACE(name);
    renderCityFrom(x, 200.0f, z);  // the first draw builds what came into view
    CityPicture pic = renderCityFrom(x, 200.0f, z);
    pic.save(outputPath(std::string("flight_") + name));
    size_t lit = 0;
    for (size_t i = 0; i < pic.rgba.size(); i += 4) lit += pic.rgba[i] + pic.rgba[i + 1] + pic.rgba[i + 2] > 60;
    EXPECT_GT(lit, pic.rgba.size() / 8);
    if (std::string(name) == "basin") {
      // Open water under the middle and lower half, the square's paving along the top.
      const double water = luminance(pic, 100, 380, 300, 150);
      const double paving = luminance(pic, 150, 20, 300, 40);
      EXPECT_LT(water, 120.0);
      EXPECT_LT(water, 0.7 * paving) << "water " << water << ", paving " << paving;
      std::printf("basin: water %.0f, paving %.0f\n", water, paving);
    }
  });
  EXPECT_EQ(stops, kCityFlightStops);
  city.destroy();
}

}  // namespace
