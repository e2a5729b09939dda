// Streaming cost of the city: a camera flies the whole-city flight at the
// helicopter's top speed (about 1.9 units per tick); for every window change
// it prints the expand-plus-prune time and the node count in the window,
// then the median and the worst change. The budget is a tenth of a tick.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <vector>

#include "city/city.h"
#include "city/city_flight.h"
#include "engine/globals.h"
#include "engine/pool.h"
#include "rules/mission.h"
#include "rules/spawn_table.h"

namespace {

long countNodes(Node* n) {
  long c = 1;
  for (Node* k = n->firstChild; k; k = k->nextSibling) c += countNodes(k);
  return c;
}

// This thread's CPU time: on a shared machine the wall clock also counts
// the time the scheduler gave to others.
double threadCpuMs() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double median(std::vector<double> v) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

double worst(const std::vector<double>& v) { return v.empty() ? 0.0 : *std::max_element(v.begin(), v.end()); }

}  // namespace

int main() {
  gPoolTable = new PoolTable();
  Mission mission;
  GameGlobals::mission = &mission;
  spawnTableUseStandIns();

  Xing* c[4] = {poolNew<Xing>(-400, -400, 1u), poolNew<Xing>(400, -400, 1u), poolNew<Xing>(-400, 400, 1u),
                poolNew<Xing>(400, 400, 1u)};
  Xing::connect(c[0], c[1], true);
  Xing::connect(c[2], c[3], true);
  Xing::connect(c[0], c[2], false);
  Xing::connect(c[1], c[3], false);
  u32 flags = 0;
  CellRect all{-400, -400, 800, 800};
  Area* root = poolNew<Area>(0.0f, 0.0f, 0.0f, 0u, c[0], c[1], c[2], c[3], &flags, &all);
  GameGlobals::cityRoot = root;

  // The whole-city flight the screenshots fly (city/city_flight.h).
  using clock = std::chrono::steady_clock;
  StreamWindow window;
  StreamWindow first = StreamWindow::around(kCityFlight[0].x, kCityFlight[0].z);
  auto t0 = clock::now();
  streamCity(root, &window, first);
  double initialMs = std::chrono::duration<double, std::milli>(clock::now() - t0).count();
  std::printf("initial window: %.3f ms, %ld nodes\n", initialMs, countNodes(root));

  std::vector<double> times, cpuTimes;
  f32 flown = 0.0f, lastX = kCityFlight[0].x, lastZ = kCityFlight[0].z;
  long ticks = 0;
  std::printf("change  tick  camera-x  camera-z  wall-ms  cpu-ms  nodes\n");
  flyCity([&](f32 x, f32 z, int) {
    ticks++;
    flown += std::sqrt((x - lastX) * (x - lastX) + (z - lastZ) * (z - lastZ));
    lastX = x;
    lastZ = z;
    StreamWindow next = StreamWindow::around(x, z);
    if (next.rect == window.rect) return;
    double c0 = threadCpuMs();
    auto a = clock::now();
    streamCity(root, &window, next);
    double ms = std::chrono::duration<double, std::milli>(clock::now() - a).count();
    double cpu = threadCpuMs() - c0;
    times.push_back(ms);
    cpuTimes.push_back(cpu);
    std::printf("%6zu %5ld %9.1f %9.1f %.3f %.3f %ld\n", times.size(), ticks, x, z, ms, cpu, countNodes(root));
  });

  std::printf("flown %.0f units in %ld ticks, %zu window changes\n", flown, ticks, times.size());
  std::printf("expand+prune per change, wall: median %.3f ms, worst %.3f ms; cpu: median %.3f ms, worst %.3f ms "
              "(budget 3.3 ms)\n",
              median(times), worst(times), median(cpuTimes), worst(cpuTimes));

  root->destroy();
  for (Xing* x : c) {
    for (Road* r : x->roads)
      if (r) r->release();
    poolFree(x);
  }
  GameGlobals::mission = nullptr;
  return 0;
}
