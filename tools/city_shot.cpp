// A look at the city as a player sees it in a mission: the camera straight
// down over a point, the city streamed around it, one PNG.
//   city_shot X Z out.png [height] [away]
// height: the eye above the ground (default 300, where the window fills the
// picture's height). away: when given, a second picture <out>_back.png
// after flying that many cells east and back, and whether it matches.
// Runs without a display under SDL_VIDEODRIVER=offscreen.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "run/program.h"
#include "platform/scripted/scripted.h"
#include "city/city_view.h"

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: city_shot X Z out.png [height] [away]\n");
    return 2;
  }
  f32 x = std::strtof(argv[1], nullptr), z = std::strtof(argv[2], nullptr);
  std::string out = argv[3];
  f32 height = argc > 4 ? std::strtof(argv[4], nullptr) : 300.0f;
  i32 away = argc > 5 ? std::atoi(argv[5]) : -1;

  scriptedSetClientSize(900, 600);
  if (!createGLWindow()) return 1;
  platformMakeCurrent();
  CityWorld city;
  city.create();
  city.streamTo(x, z);
  city.forceLazyBuilds();
  CityPicture first = renderCityFrom(x, height, z);
  if (!first.save(out)) {
    std::fprintf(stderr, "city_shot: cannot write %s\n", out.c_str());
    return 1;
  }
  int rc = 0;
  if (away >= 0) {
    flyCells(city, x, z, away, 0);
    flyCells(city, x + 10.0f * away, z, -away, 0);
    city.forceLazyBuilds();
    CityPicture back = renderCityFrom(x, height, z);
    std::string stem = out.size() > 4 && out.compare(out.size() - 4, 4, ".png") == 0 ? out.substr(0, out.size() - 4) : out;
    back.save(stem + "_back.png");
    bool same = back.rgba == first.rgba;
    std::printf("after %d cells away and back: %s\n", away, same ? "identical" : "DIFFERENT");
    rc = same ? 0 : 3;
  }
  city.destroy();
  return rc;
}
