#pragma once
// What the turret tests of armed units share: the aim a turret's angles
// give in a unit's world, and the check that a shot leaves from a point
// facing along it.
#include <gtest/gtest.h>

#include <cmath>

#include "base/math.h"
#include "engine/node.h"

// From the unit's world axes: the yaw turns from -z toward -x, the pitch
// lifts above the unit's horizontal plane (degrees).
inline Vec3 turretAim(const Mat4& world, f32 yaw, f32 pitch) {
  const f32* w = world.m;
  const f64 y = yaw * kDegToRad, p = pitch * kDegToRad;
  const f64 ax = -std::sin(y) * std::cos(p), ay = std::sin(p), az = -std::cos(y) * std::cos(p);
  return Vec3{(f32)(ax * w[0] + ay * w[4] + az * w[8]), (f32)(ax * w[1] + ay * w[5] + az * w[9]),
              (f32)(ax * w[2] + ay * w[6] + az * w[10])};
}

// Placed at `from`, its pitch and yaw those of d, no roll.
inline void expectShotFrom(const Node* shot, Vec3 from, Vec3 d) {
  EXPECT_NEAR(shot->placement.x, from.x, 1e-4);
  EXPECT_NEAR(shot->placement.y, from.y, 1e-4);
  EXPECT_NEAR(shot->placement.z, from.z, 1e-4);
  EXPECT_NEAR(shot->placement.pitch, fastAtan2Deg(d.y, std::sqrt(d.x * d.x + d.z * d.z)), 1e-3);
  EXPECT_NEAR(shot->placement.yaw, fastAtan2Deg(-d.x, -d.z), 1e-3);
  EXPECT_EQ(shot->placement.roll, 0.0f);
}
