#pragma once
// Radar interface: a marker with a non-zero kind is on GameGlobals::markers.
#include "base/math.h"
#include "base/types.h"

struct MarkerKind {
  static constexpr u32 None = 0;
  static constexpr u32 Repair = 1;
  static constexpr u32 Fuel = 2;
  static constexpr u32 Ammo = 3;
  static constexpr u32 Target = 4;
  static constexpr u32 LandingPad = 5;
  static constexpr u32 Hostile = 6;
};

class Marker {
public:
  u32 kind = MarkerKind::None;
  Marker** prev = nullptr;
  Marker* next = nullptr;

  virtual void getPosition(Vec3* out) = 0;

  // 0 -> non-zero links at the head, non-zero -> 0 unlinks, between two
  // non-zero kinds the place in the list stays.
  static void setKind(Marker* m, u32 kind);

protected:
  Marker() = default;
  ~Marker() = default;
};
