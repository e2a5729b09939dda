#pragma once
// The common base of every mission: difficulty, the power-up each new
// destroyable object drops, and the random traffic on every street the city
// lays (with police, tanks and, late in the story, enemy aircraft).
#include "base/math.h"
#include "base/types.h"
#include "rules/mission.h"

class Road;

constexpr int kPowerUpKindCount = 10;

class Mission2 : public Mission {
public:
  u8 aliveX;  // a random Cayuse (tag 120) is in the world
  u8 aliveY;  // a random Apache (tag 121)
  u8 aliveZ;  // a random F35 (tag 122)
  u16 quotaX; // random aircraft of each kind still allowed in this mission
  u16 quotaY;
  u16 quotaZ;
  u16 powerUpWeight[kPowerUpKindCount]; // chance per 1024, by PowerUpKind

  // Sets GameGlobals::mission and skillFactor, the quotas and the weights.
  Mission2();

  void populateRoad(Road* road) override;
  i32 pickPowerUp(u32* seed) override;
};

// (missionIndex / 37 x 0.5 + 1) scaled by difficulty (0.66, 1, 1.5).
f32 skillFactorFor(u32 missionIndex, u8 difficulty);

// A point near the segment from b to a, scattered in a square of half-size
// dist, at height 100, clamped to the city. The seed is taken by value.
Vec3* randomPointBetween(Vec3* out, const Vec3* a, const Vec3* b, u32 seed, f32 dist);

// What the missions keep for the whole run: the count of populateRoad calls
// that feeds each street's seed, 1 at program start. The game never puts it
// back, so a street's traffic differs every time it is laid; tests do.
struct MissionRun {
  static inline u32 roadCounter = 1;

  // Every field back to the value above.
  static void resetToStart();
};
