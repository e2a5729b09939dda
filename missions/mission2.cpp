/*
 * Gives missions their common difficulty settings and fills streets with random traffic. The
 * constructor turns mission index and difficulty into a skill factor, aircraft quotas and power-up
 * weights, which populateRoad() and pickPowerUp() read later. Random choices come from stepping a
 * seed with nextSeed and reading it with seedOutput, so the order and number of draws are part of
 * the result: one draw more or less changes what follows it.
 */
#include "missions/mission2.h"

#include <cmath>

#include "city/area.h"
#include "city/road.h"
#include "engine/globals.h"
#include "engine/marker.h"
#include "engine/node.h"
#include "forces/aircraft.h"
#include "missions/traffic.h"

namespace {

// A weight counts from mission index fromIndex on and is 0 before. The machine gun's {32, 4} gives
// 0 at index 3 and 32 chances in 1024 at index 4.
struct WeightRow {
  u16 weight;
  u32 fromIndex; // 0xffffffff: never
};

// By PowerUpKind: rifle, machine gun, missiles, rockets, bombs, mines, gas,
// oil, fuel, repair.
constexpr WeightRow kWeights[kPowerUpKindCount] = {
    {16, 0}, {32, 4}, {16, 13}, {32, 7}, {8, 19}, {0, 0xffffffffu}, {8, 19}, {8, 19}, {16, 0}, {8, 0},
};

// A street's length or placement as the seed takes it.
u32 seedPart(f64 v) { return (u32)(i32)std::floor(v + 0.1); }

f32 unit15(u32 s) { return (f32)seedOutput(s) / 32767.0f; }

// The random aircraft above the street: a point 100 up, scattered over 20 x 20.
template <class Craft>
void launchAircraft(Road* road, u32* s, u32* aircraftSeed, i8 tag, Node* layer) {
  *s = nextSeed(*s);
  f32 u1 = unit15(*s);
  *s = nextSeed(*s);
  f32 u2 = unit15(*s);
  // The first draw sets z and the second x. A draw of 0.75 gives 20 x 0.75 - 10 = 5 units off the
  // road's origin.
  Vec3 local{20.0f * u2 - 10.0f, 100.0f, 20.0f * u1 - 10.0f};
  Vec3 at;
  transformPoint(&at, &road->world, &local);
  Placement p{at.x, at.y, at.z, 0.0f, 0.0f, 0.0f};
  // Aircraft take their seed from a counter of their own, which moves on even when the pool has no
  // room.
  Craft* craft = poolNew<Craft>(RandomState{*aircraftSeed}, &p);
  *aircraftSeed += 1;
  if (!craft) return;
  craft->missionTag = tag;
  if (layer) Node::addChild(layer, craft, true, -1, true);
}

} // namespace

void MissionRun::resetToStart() { roadCounter = 1; }

f32 skillFactorFor(u32 missionIndex, u8 difficulty) {
  // At normal difficulty index 0 gives 1.0 and index 37 gives 1.5; the latter becomes 0.99 at
  // difficulty 0 and 2.25 at difficulty 2.
  f32 f = (f32)((f64)missionIndex / 37.0 * 0.5 + 1.0);
  if (difficulty == 0) f = (f32)(f * 0.66);
  if (difficulty == 2) f = (f32)(f * 1.5);
  return f;
}

Mission2::Mission2() {
  GameGlobals::mission = this;
  u32 index = GameGlobals::missionIndex;
  u8 d = GameGlobals::difficulty;
  GameGlobals::skillFactor = skillFactorFor(index, d);
  // At difficulty 1 and index 31 the quotas are 4, 3 and 2. The alive flags keep populateRoad from
  // launching a second craft of a kind while one is marked present.
  quotaX = index >= 25 ? (u16)(d + 3) : 0;
  quotaY = index >= 31 ? (u16)(d + 2) : 0;
  quotaZ = index >= 31 ? (u16)(d + 1) : 0;
  aliveX = aliveY = aliveZ = 0;
  for (int k = 0; k < kPowerUpKindCount; k++) powerUpWeight[k] = index >= kWeights[k].fromIndex ? kWeights[k].weight : 0;
}

// Kinds are tried in order with a separate draw each, and the first hit wins. A kind of weight 0
// takes no draw, so the weights also decide how far the caller's seed moves. For the rifle's
// weight of 16, low bits of 15 hit and 16 passes on to the next kind.
i32 Mission2::pickPowerUp(u32* seed) {
  for (int k = 0; k < kPowerUpKindCount; k++) {
    if (powerUpWeight[k] == 0) continue;
    *seed = nextSeed(*seed);
    if ((seedOutput(*seed) & 0x3ffu) < powerUpWeight[k]) return k;
  }
  return -1;
}

void Mission2::populateRoad(Road* road) {
  // seedPart adds 0.1 before rounding down, so 39.95 and 40.0 both count as 40 and a small float
  // error doesn't change the seed. Negative coordinates pass through i32 and wrap as unsigned.
  u32 x = seedPart(road->placement.x);
  u32 z = seedPart(road->placement.z);
  u32 len = seedPart(road->length);
  u32 seed0 = x * 47u + (z * 7u + len) * 13u + MissionRun::roadCounter + GameGlobals::tick;
  MissionRun::roadCounter += 1;
  u32 aircraftSeed = seed0 + 1;
  u32 s = nextSeed(seed0);
  // A length of 100 gives 100 >> 5 = 3, plus 1, so 0 to 3 passes. Below 32 the factor is 1 and the
  // result is 0: no traffic.
  u32 passes = (seedOutput(s) * ((len >> 5) + 1)) >> 15;

  u32 areaType = 0;
  if (road->parent) {
    if (Area* area = dynamic_cast<Area*>(road->parent)) areaType = area->flags >> 20;
  }
  // Draws run from 0 to 1023, so 1024 means a car in each pass; its draw is still taken and moves
  // the seed.
  const u32 carChance = 1024, policeChance = 16, truckChance = 64;
  const u32 bikeChance = areaType == 1 ? 128 : 64;
  u32 index = GameGlobals::missionIndex;
  u8 dir = road->direction;
  f32 flen = (f32)len;

  auto draw = [&s]() {
    s = nextSeed(s);
    return seedOutput(s) & 0x3ffu;  // a chance per 1024
  };
  for (u32 pass = 0; pass < passes; pass++) {
    if (draw() < carChance) {
      u32 s1 = nextSeed(s);
      VehicleType type = (VehicleType)(1 - (seedOutput(s1) & 1));  // LargeCar or SmallCar
      u32 s2 = nextSeed(s1);
      // Maps the draw to 0.1 to 0.9 of the length, so on a street of 100 the car starts between 10
      // and 90, clear of both ends.
      f32 distance = flen * ((f32)seedOutput(s2) / 32767.0f * 0.8f + 0.1f);
      u32 s3 = nextSeed(s2);
      s = s3;
      attachTraffic(road, newTrafficDrivingCar(type, RandomState{seedOutput(s3)}, road, dir, distance));
    }
    if (draw() < policeChance) {
      u32 s1 = nextSeed(s);
      f32 distance = flen * ((f32)seedOutput(s1) / 32767.0f * 0.8f + 0.1f);
      u32 s2 = nextSeed(s1);
      s = s2;
      Node* car = newTrafficDrivingCar(VehicleType::PoliceCar, RandomState{seedOutput(s2)}, road, dir, distance);
      if (car && index >= 19) armPoliceCar(car);
      attachTraffic(road, car);
    }
    if (draw() < bikeChance) {
      s = nextSeed(s);
      attachTraffic(road, newTrafficMotorcycle(RandomState{seedOutput(s)}, road, dir));
    }
    if (draw() < truckChance) {
      s = nextSeed(s);
      attachTraffic(road, newTrafficTruck(RandomState{seedOutput(s)}, road, dir));
    }
    if (index >= 25) {
      if (draw() < 16) {
        s = nextSeed(s);
        attachTraffic(road, newTrafficTank(RandomState{seedOutput(s)}, road, dir, 0));
      }
      // The draw comes last in the test, so it is taken only while no such craft is marked present
      // and quota remains. Moving it forward would shift the draws after it.
      if (aliveX == 0 && quotaX > 0 && draw() < 3) {
        quotaX -= 1;
        launchAircraft<Cayuse>(road, &s, &aircraftSeed, 120, GameGlobals::unitsLayer);
        aliveX = 1;
      }
    }
    if (index >= 31) {
      if (draw() < 16) {
        s = nextSeed(s);
        attachTraffic(road, newTrafficTank(RandomState{seedOutput(s)}, road, dir, 1));
      }
      if (aliveY == 0 && quotaY > 0 && draw() < 2) {
        quotaY -= 1;
        launchAircraft<Apache>(road, &s, &aircraftSeed, 121, GameGlobals::unitsLayer);
        aliveY = 1;
      }
      if (aliveZ == 0 && quotaZ > 0 && draw() == 0) {
        quotaZ -= 1;
        launchAircraft<F35>(road, &s, &aircraftSeed, 122, GameGlobals::debrisLayer);
        aliveZ = 1;
      }
    }
  }
}

Vec3* randomPointBetween(Vec3* out, const Vec3* a, const Vec3* b, u32 seed, f32 dist) {
  u32 s1 = nextSeed(seed);
  // t = 0 gives b and t = 1 gives a. The third output is skipped on purpose of order: x scatters
  // by the fourth, z by the second. The interpolated y is then overwritten.
  f32 t = unit15(s1);
  out->x = b->x + (a->x - b->x) * t;
  out->y = b->y + (a->y - b->y) * t;
  out->z = b->z + (a->z - b->z) * t;
  u32 s2 = nextSeed(s1), s3 = nextSeed(s2), s4 = nextSeed(s3);
  f32 u1 = unit15(s2);
  (void)s3;
  f32 u3 = unit15(s4);
  out->x += dist * (2.0f * u3 - 1.0f);
  out->z += dist * (2.0f * u1 - 1.0f);
  out->y = 100.0f;
  if (out->x < -3880.0f) out->x = -3880.0f;
  if (out->x > 3880.0f) out->x = 3880.0f;
  if (out->z < -3880.0f) out->z = -3880.0f;
  if (out->z > 3880.0f) out->z = 3880.0f;
  return out;
}
