#include "city/street_exits.h"

#include "city/road.h"
#include "city/xing.h"

bool roadUsable(const Road* road) { return road && road->parent && (road->flags & 5) == 0; }

i32 chooseExitDirection(const Xing* ahead, u8 direction, u32* seed) {
  i32 candidates[3];
  i32 count = 0;
  u8 reverse = direction ^ 2;
  for (u8 d = 0; d < 4; d++)
    if (d != reverse && roadUsable(ahead->roads[d])) candidates[count++] = d;
  if (count == 0) {
    if (!roadUsable(ahead->roads[reverse])) return -1;
    candidates[count++] = reverse;
  }
  RandomState r{*seed};
  u32 out = randNext(&r);
  *seed = r.seed;
  return candidates[(out * (u32)count) >> 15];
}

f32 exitTurnOffset(const Xing* ahead, u8 direction, i32 exit) {
  if (exit < 0) return 0.0f;
  return exit == ((direction + 1) & 3) ? ahead->roads[exit]->width : 0.0f;
}

f32 exitStartDistance(u8 oldDirection, u8 newDirection, f32 laneOffset) {
  if (newDirection == ((oldDirection + 1) & 3)) return laneOffset;
  if (newDirection == ((oldDirection - 1) & 3)) return -laneOffset;
  return 0.0f;
}

i32 takeExitDirection(const Xing* ahead, u8 direction, i32 nextDirection, u32* seed) {
  if (nextDirection >= 0 && nextDirection < 4 && roadUsable(ahead->roads[nextDirection])) return nextDirection;
  return chooseExitDirection(ahead, direction, seed);
}
