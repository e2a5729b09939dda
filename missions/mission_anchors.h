#pragma once
// Where the missions find their objects in the generated city: each anchor
// names one object by the child ids from the city root down to it. The city
// regenerates every object under the same ids, so these paths stay valid only
// while the generator numbers its children exactly as it does now.
#include "base/types.h"

struct MissionAnchor {
  f32 position[3];     // world position of the object
  f32 groundPoint[3];  // a street-level point near it (y 0, x and z multiples of 5)
  const u8* idPath;    // encoded child ids from GameGlobals::cityRoot
};

constexpr int kMissionAnchorCount = 129;
extern const MissionAnchor missionAnchors[kMissionAnchorCount];

// Decodes an anchor's path into out (at most capacity ids); returns the path's
// length, which may exceed capacity.
int anchorPathIds(const MissionAnchor* anchor, u16* out, int capacity);
