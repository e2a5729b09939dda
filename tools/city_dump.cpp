// Prints the streamed city around a camera point, one line per node (see
// dumpCityTree in tools/city_world.h for the format):
//   city_dump X Z
// A fresh city as the game screen builds it, the window of a camera at world
// (X, Z), every lazy builder in it forced. No display needed. The time taken
// goes to stderr, so two runs' outputs compare equal.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "city/city_world.h"
#include "forces/register_forces.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: city_dump X Z   (world units, -4000..4000)\n");
    return 2;
  }
  char* end = nullptr;
  f32 x = std::strtof(argv[1], &end);
  bool ok = end != argv[1] && *end == 0;
  f32 z = std::strtof(argv[2], &end);
  ok = ok && end != argv[2] && *end == 0;
  if (!ok) {
    std::fprintf(stderr, "city_dump: X and Z must be numbers\n");
    return 2;
  }
  registerForces();
  auto t0 = std::chrono::steady_clock::now();
  CityWorld city;
  city.create();
  city.streamTo(x, z);
  city.forceLazyBuilds();
  auto t1 = std::chrono::steady_clock::now();
  std::string out;
  size_t nodes = 0;
  dumpCityTree(out, city.root, ".", false, &nodes);
  std::fwrite(out.data(), 1, out.size(), stdout);
  city.destroy();
  auto t2 = std::chrono::steady_clock::now();
  auto ms = [](auto a, auto b) { return std::chrono::duration<double, std::milli>(b - a).count(); };
  std::fprintf(stderr, "city_dump: %zu nodes; build %.1f ms, dump and tear-down %.1f ms\n", nodes, ms(t0, t1),
               ms(t1, t2));
  return 0;
}
