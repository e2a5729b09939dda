// The whole city flown through as a player would: the mission camera
// streams the window every tick along the shared flight and writes a PNG at
// each stop (downtown, suburbs, harbour, basin, farms, site), and one when
// the window has just moved at speed.
//   city_flight OUTDIR [height]
// Runs without a display under SDL_VIDEODRIVER=offscreen.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "city/city_flight.h"
#include "city/city_view.h"
#include "platform/scripted/scripted.h"
#include "run/program.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: city_flight OUTDIR [height]\n");
    return 2;
  }
  std::string dir = argv[1];
  f32 height = argc > 2 ? std::strtof(argv[2], nullptr) : 150.0f;
  scriptedSetClientSize(900, 600);
  if (!createGLWindow()) return 1;
  platformMakeCurrent();
  CityWorld city;
  city.create();
  int rc = 0;
  long ticks = 0, moves = 0;
  flyCity([&](f32 x, f32 z, int stop) {
    ++ticks;
    if (city.streamTo(x, z)) ++moves;
    // The lazy builders run on the first draw; every stop is drawn as the
    // player sees it after flying in, with no forced builds.
    if (stop < 0 && ticks % 400 != 0) return;
    std::string name = stop >= 0 ? std::to_string(stop) + "_" + kCityFlight[stop].name
                                 : "tick" + std::to_string(ticks);
    renderCityFrom(x, height, z);  // the first draw builds what came into view
    CityPicture pic = renderCityFrom(x, height, z);
    std::string path = dir + "/" + name + ".png";
    if (!pic.save(path)) {
      std::fprintf(stderr, "city_flight: cannot write %s\n", path.c_str());
      rc = 1;
    }
    std::printf("%s at (%.0f, %.0f)\n", path.c_str(), x, z);
  });
  std::printf("%ld ticks, %ld window changes\n", ticks, moves);
  city.destroy();
  return rc;
}
