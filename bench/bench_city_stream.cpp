// Streaming cost of the city: a camera flies at the helicopter's top speed
// (about 1.9 units per tick) first along a fixed 3000-unit path, then the
// whole-city flight; for every window change it prints the expand-plus-prune
// time and the node count in the window, then the median and the worst
// change. The budget is a tenth of a tick. A third flight crosses downtown,
// where the towers the new cells bring are also built (as their first draw
// would), timed apart from the stream.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <vector>

#include "city/city.h"
#include "city/city_flight.h"
#include "city/props.h"
#include "city/lazy_build.h"
#include "engine/globals.h"
#include "engine/pool.h"
#include "rules/mission.h"
#include "forces/register_forces.h"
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

struct Leg {
  f32 x, z;
};

}  // namespace

int main() {
  gPoolTable = new PoolTable();
  Mission mission;
  GameGlobals::mission = &mission;
  registerForces();  // the streamed city with its real units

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

  const f32 speed = kCityFlightSpeed;
  using clock = std::chrono::steady_clock;
  StreamWindow window;

  // Times one window change and prints its line.
  std::vector<double> times, cpuTimes;
  auto timeChange = [&](long tick, f32 x, f32 z, const StreamWindow& next) {
    double c0 = threadCpuMs();
    auto a = clock::now();
    streamCity(root, &window, next);
    double ms = std::chrono::duration<double, std::milli>(clock::now() - a).count();
    double cpu = threadCpuMs() - c0;
    times.push_back(ms);
    cpuTimes.push_back(cpu);
    std::printf("%6zu %5ld %9.1f %9.1f %.3f %.3f %ld\n", times.size(), tick, x, z, ms, cpu, countNodes(root));
  };
  auto summary = [&](const char* name, f32 flown, long ticks) {
    std::printf("%s: flown %.0f units in %ld ticks, %zu window changes\n", name, flown, ticks, times.size());
    std::printf("%s expand+prune per change, wall: median %.3f ms, worst %.3f ms; cpu: median %.3f ms, worst %.3f ms "
                "(budget 3.3 ms)\n",
                name, median(times), worst(times), median(cpuTimes), worst(cpuTimes));
    times.clear();
    cpuTimes.clear();
  };

  // A fixed path of 3000 units: across the centre, a dog-leg over the
  // special site's quarter, and back east.
  const Leg path[] = {{-600.0f, 300.0f}, {400.0f, 300.0f}, {400.0f, -700.0f}, {-100.0f, -700.0f}, {-100.0f, -1200.0f}};
  StreamWindow first = StreamWindow::around(path[0].x, path[0].z);
  auto t0 = clock::now();
  streamCity(root, &window, first);
  double initialMs = std::chrono::duration<double, std::milli>(clock::now() - t0).count();
  std::printf("initial window: %.3f ms, %ld nodes\n", initialMs, countNodes(root));

  f32 flown = 0.0f;
  long ticks = 0;
  std::printf("change  tick  camera-x  camera-z  wall-ms  cpu-ms  nodes\n");
  for (size_t leg = 0; leg + 1 < sizeof path / sizeof path[0]; leg++) {
    f32 dx = path[leg + 1].x - path[leg].x, dz = path[leg + 1].z - path[leg].z;
    f32 len = std::sqrt(dx * dx + dz * dz);
    for (f32 s = 0.0f; s < len; s += speed, ticks++) {
      f32 x = path[leg].x + dx * (s / len), z = path[leg].z + dz * (s / len);
      StreamWindow next = StreamWindow::around(x, z);
      if (next.rect == window.rect) continue;
      timeChange(ticks, x, z, next);
    }
    flown += len;
  }
  summary("fixed path", flown, ticks);

  // The whole-city flight the screenshots fly (city/city_flight.h); the jump
  // to its start is not timed.
  streamCity(root, &window, StreamWindow::around(kCityFlight[0].x, kCityFlight[0].z));
  flown = 0.0f;
  ticks = 0;
  f32 lastX = kCityFlight[0].x, lastZ = kCityFlight[0].z;
  std::printf("change  tick  camera-x  camera-z  wall-ms  cpu-ms  nodes\n");
  flyCity([&](f32 x, f32 z, int) {
    ticks++;
    flown += std::sqrt((x - lastX) * (x - lastX) + (z - lastZ) * (z - lastZ));
    lastX = x;
    lastZ = z;
    StreamWindow next = StreamWindow::around(x, z);
    if (next.rect == window.rect) return;
    timeChange(ticks, x, z, next);
  });
  summary("city flight", flown, ticks);

  // Downtown: east along a tower-dense row, then north through it.
  const Leg downtown[] = {{-2500.0f, 1500.0f}, {-1000.0f, 1500.0f}, {-1000.0f, 2500.0f}};
  streamCity(root, &window, StreamWindow::around(downtown[0].x, downtown[0].z));
  buildLazyNow(root);
  std::vector<double> dtStream, dtBuild, dtBoth;
  long dtTicks = 0;
  f32 dtFlown = 0.0f;
  for (size_t leg = 0; leg + 1 < sizeof downtown / sizeof downtown[0]; leg++) {
    f32 dx = downtown[leg + 1].x - downtown[leg].x, dz = downtown[leg + 1].z - downtown[leg].z;
    f32 len = std::sqrt(dx * dx + dz * dz);
    for (f32 s = 0.0f; s < len; s += speed, dtTicks++) {
      f32 x = downtown[leg].x + dx * (s / len), z = downtown[leg].z + dz * (s / len);
      StreamWindow next = StreamWindow::around(x, z);
      if (next.rect == window.rect) continue;
      double c0 = threadCpuMs();
      streamCity(root, &window, next);
      double c1 = threadCpuMs();
      buildLazyNow(root);
      double c2 = threadCpuMs();
      dtStream.push_back(c1 - c0);
      dtBuild.push_back(c2 - c1);
      dtBoth.push_back(c2 - c0);
    }
    dtFlown += len;
  }
  std::printf("downtown: flown %.0f units in %ld ticks, %zu window changes, %ld nodes at the end\n", dtFlown, dtTicks,
              dtStream.size(), countNodes(root));
  std::printf("downtown cpu per change: expand+prune median %.3f ms, worst %.3f ms; tower builds median %.3f ms, "
              "worst %.3f ms; both median %.3f ms, worst %.3f ms (budget 3.3 ms)\n",
              median(dtStream), worst(dtStream), median(dtBuild), worst(dtBuild), median(dtBoth), worst(dtBoth));

  root->destroy();
  for (Xing* x : c) {
    for (Road* r : x->roads)
      if (r) r->release();
    poolFree(x);
  }
  GameGlobals::mission = nullptr;
  return 0;
}
