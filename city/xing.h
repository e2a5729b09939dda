#pragma once
// Street crossings: the nodes of the street graph. Each crossing holds the
// segment leaving it in each RoadDirection; segments come in opposite pairs,
// one per direction. Crossings are pool objects, not scene nodes.
#include "engine/pool.h"
#include "base/types.h"

class Road;

class Xing : public Object {
public:
  Road* roads[4] = {nullptr, nullptr, nullptr, nullptr};  // by RoadDirection
  i32 x = 0, z = 0;                                        // cells
  // Areas using this crossing as a split end; the city's corners start at 1
  // and are never removed.
  u32 refCount = 0;

  Xing(i32 x_, i32 z_, u32 refCount_) : x(x_), z(z_), refCount(refCount_) {}

  // The free pair between two crossings, from at the lower coordinate.
  static void connect(Xing* from, Xing* to, bool alongX);
  // The crossing at (x, z) on the straight chain from first towards last:
  // found (refCount raised) or inserted (refCount 1, segments split).
  static Xing* findOrInsert(Xing* first, i32 x, i32 z, Xing* last, bool alongX);
  // Takes c out of its chain along the axis, merging the segments on both
  // sides, and frees it.
  static void remove(Xing* c, bool alongX);
};

QD_POOLED(Xing);
