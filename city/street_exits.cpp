/*
 * Decides where a vehicle goes at the crossing ahead and moves it onto that segment. chooseExit
 * stores a pick in the caller's state early; takeExit uses that pick if its road is still usable,
 * draws a new one if not, then rewrites the state and reparents the vehicle. Directions are 0 to
 * 3, counted modulo 4.
 */
#include "city/street_exits.h"

#include "city/road.h"
#include "city/xing.h"
#include "engine/node.h"

bool roadUsable(const Road* road) { return road && road->parent && (road->flags & 5) == 0; }

i32 chooseExitDirection(const Xing* ahead, u8 direction, RandomState* seed) {
  i32 candidates[3];
  i32 count = 0;
  // Opposite directions differ by two, so flipping bit 1 gives the way back: 1 becomes 3, 2
  // becomes 0.
  u8 reverse = direction ^ 2;
  for (u8 d = 0; d < 4; d++)
    if (d != reverse && roadUsable(ahead->roads[d])) candidates[count++] = d;
  if (count == 0) {
    if (!roadUsable(ahead->roads[reverse])) return -1;
    candidates[count++] = reverse;
  }
  // Scales a 15-bit draw to 0..count - 1: 20000 with three candidates gives 60000 >> 15 = 1.
  return candidates[(randNext(seed) * (u32)count) >> 15];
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

i32 takeExitDirection(const Xing* ahead, u8 direction, i32 nextDirection, RandomState* seed) {
  if (nextDirection >= 0 && nextDirection < 4 && roadUsable(ahead->roads[nextDirection])) return nextDirection;
  return chooseExitDirection(ahead, direction, seed);
}

void chooseExit(const Road* road, u8 direction, RandomState* seed, i8* nextDirection, f32* turnOffset) {
  const Xing* ahead = road->to;
  i32 pick = chooseExitDirection(ahead, direction, seed);
  if (pick < 0) return;
  *nextDirection = (i8)pick;
  *turnOffset = exitTurnOffset(ahead, direction, pick);
}

bool takeExit(Node* vehicle, Road** road, u8* direction, i8* nextDirection, f32* turnOffset, f32* distance,
              f32 laneOffset, RandomState* seed, bool seen, Vec3* velocity) {
  Road* old = *road;
  Xing* ahead = old->to;
  i32 exit = takeExitDirection(ahead, *direction, *nextDirection, seed);
  if (exit < 0) return false;
  // The old direction is needed for the start distance, so it is overwritten only after that is
  // worked out.
  Road* next = ahead->roads[exit];
  *turnOffset = 0.0f;
  *nextDirection = -1;
  *distance = exitStartDistance(*direction, (u8)exit, laneOffset);
  *direction = (u8)exit;
  *road = next;
  if (seen && next->parent != old->parent) {
    // Keep the pose across the change of frame: the two segments' areas differ.
    Vec3 origin{0.0f, 0.0f, 0.0f};
    Vec3 worldPos, worldVel;
    // Both are taken to world space before the unlink and the placement change; the velocity goes
    // through the old segment's matrix because it is held in that segment's frame.
    transformPoint(&worldPos, &vehicle->world, &origin);
    rotateVector(&worldVel, &old->world, velocity);
    vehicle->unlink();
    Vec3 p;
    transformPoint(&p, &next->inverseWorld, &worldPos);
    rotateVector(velocity, &next->inverseWorld, &worldVel);
    vehicle->placement.x = p.x;
    vehicle->placement.y = p.y;
    vehicle->placement.z = p.z;
  } else {
    vehicle->unlink();
  }
  Node::addChild(next, vehicle, false, 0, true);
  return true;
}
