#pragma once
// Field-by-field comparison of two vehicle states, for the sleep-and-wake
// tests: a vehicle woken from its egg must come back as it went to sleep.
#include <gtest/gtest.h>

#include "forces/vehicle.h"

inline void expectSameCarState(const CarState& a, const CarState& b) {
  EXPECT_EQ(a.seed.seed, b.seed.seed);
  EXPECT_EQ(a.mesh, b.mesh);
  EXPECT_EQ(a.textureId, b.textureId);
  EXPECT_EQ(a.collisionKinds, b.collisionKinds);
  EXPECT_EQ(a.speedFactor, b.speedFactor);
  EXPECT_EQ(a.width, b.width);
  EXPECT_EQ(a.mass, b.mass);
  EXPECT_EQ(a.maxHitPoints, b.maxHitPoints);
  EXPECT_EQ(a.hitPoints, b.hitPoints);
  EXPECT_EQ(a.armour, b.armour);
  EXPECT_EQ(a.distance, b.distance);
  EXPECT_EQ(a.lean, b.lean);
  EXPECT_EQ(a.colour, b.colour);
  EXPECT_EQ(a.colour2, b.colour2);
  EXPECT_EQ(a.vehicleType, b.vehicleType);
  EXPECT_EQ(a.dyingCountdown, b.dyingCountdown);
  EXPECT_EQ(a.occupantLook, b.occupantLook);
  EXPECT_EQ(a.powerUpKind, b.powerUpKind);
  EXPECT_EQ(a.direction, b.direction);
  EXPECT_EQ(a.missionTag, b.missionTag);
  EXPECT_EQ(a.riderThrown, b.riderThrown);
  EXPECT_EQ(a.persistent, b.persistent);
  EXPECT_EQ(a.oilOnly, b.oilOnly);
}

// The roaming area and lane too, for vehicles that roam a box.
inline void expectSameCarArea(const CarState& a, const CarState& b) {
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ((&a.areaMin.x)[i], (&b.areaMin.x)[i]);
    EXPECT_EQ((&a.areaMax.x)[i], (&b.areaMax.x)[i]);
    EXPECT_EQ((&a.laneOrigin.x)[i], (&b.laneOrigin.x)[i]);
  }
}
