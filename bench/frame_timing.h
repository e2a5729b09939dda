#pragma once
// Frame timing shared by the frame benchmarks. Techniques are interleaved
// frame by frame in one process, so the machine's noise falls on all of them
// alike and ratios between them hold still; each frame is drawn, swapped as
// the program swaps, and closed by waiting for the rasteriser, so the next
// frame starts on an idle GPU.
#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

#include "platform/platform.h"

namespace bench {

using Clock = std::chrono::steady_clock;

inline double msSince(Clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

struct Stats {
  double median = 0, p99 = 0;
};

inline Stats stats(std::vector<double> ms) {
  if (ms.empty()) return {};
  std::sort(ms.begin(), ms.end());
  return {ms[ms.size() / 2], ms[(ms.size() * 99) / 100]};
}

struct Technique {
  const char* name;
  std::function<void()> frame;
  std::vector<double> ms;
};

inline double timedFrame(const std::function<void()>& frame) {
  const auto t0 = Clock::now();
  frame();
  platformSwapBuffers();
  glFinish();
  return msSince(t0);
}

// Each round runs every technique once, in an order rotated by the round,
// so no technique always follows the same one; warm-up rounds are dropped.
inline void interleave(std::vector<Technique>& techniques, int warmRounds, int rounds) {
  const size_t n = techniques.size();
  for (int i = 0; i < warmRounds + rounds; i++)
    for (size_t k = 0; k < n; k++) {
      Technique& t = techniques[(k + (size_t)i) % n];
      const double ms = timedFrame(t.frame);
      if (i >= warmRounds) t.ms.push_back(ms);
    }
}

}  // namespace bench
