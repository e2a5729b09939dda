#pragma once
// The whole-city flight the screenshot tool and the city benchmarks share:
// downtown, the suburbs, the harbour, a water basin, the farms and the
// building site, flown in straight legs at the helicopter's top speed.
#include <cmath>

#include "base/types.h"

struct CityStop {
  const char* name;
  f32 x, z;  // world units
};

inline constexpr CityStop kCityFlight[] = {
    {"downtown", -1400.0f, 1250.0f}, {"suburbs", 0.0f, 2000.0f},   {"harbour", 2740.0f, 700.0f},
    {"basin", 455.0f, -567.0f},      {"farms", -1340.0f, -1358.0f}, {"site", -1230.0f, -1910.0f},
};
inline constexpr int kCityFlightStops = sizeof kCityFlight / sizeof kCityFlight[0];
inline constexpr f32 kCityFlightSpeed = 1.9f;  // units per tick

// Calls tick(x, z, stop) for every tick of the flight; stop is the index of
// the stop reached on that tick, or -1.
template <class Tick>
void flyCity(Tick tick) {
  tick(kCityFlight[0].x, kCityFlight[0].z, 0);
  for (int leg = 0; leg + 1 < kCityFlightStops; ++leg) {
    const CityStop& a = kCityFlight[leg];
    const CityStop& b = kCityFlight[leg + 1];
    f32 dx = b.x - a.x, dz = b.z - a.z;
    f32 len = std::sqrt(dx * dx + dz * dz);
    i32 steps = (i32)std::ceil(len / kCityFlightSpeed);
    for (i32 s = 1; s <= steps; ++s) {
      f32 t = (f32)s / (f32)steps;
      tick(a.x + dx * t, a.z + dz * t, s == steps ? leg + 1 : -1);
    }
  }
}
