#pragma once
// Street segments. A segment is a scene node under the area that claimed it,
// attached only once the areas on both of its sides have claimed theirs; its
// child id comes from its start point, so it is the same on every rebuild.
#include "base/math.h"
#include "engine/node.h"
#include "base/types.h"

class Area;
class Xing;

// 0 towards -x, 1 towards -z, 2 towards +x, 3 towards +z; d ^ 2 reverses.
typedef u8 RoadDirection;

struct RoadFlags {
  static constexpr u8 WaterSide = 1;  // borders water: no traffic, quay furniture
  static constexpr u8 Paved = 2;      // promenade
  static constexpr u8 Closed = 4;     // closed to traffic
  static constexpr u8 Quay = 8;       // land side of a water side, no overtaking
};

// Unit vector of a RoadDirection.
Vec3 roadDirectionVector(RoadDirection d);

class Road : public Node {
public:
  Area* owner = nullptr;  // the area that claimed it and waits to attach it
  Xing* from = nullptr;
  Xing* to = nullptr;
  Vec3 start{0.0f, 0.0f, 0.0f};  // in the owner area's frame
  Vec3 dir{0.0f, 0.0f, 0.0f};
  Vec3 worldDir{0.0f, 0.0f, 0.0f};
  f32 width = 0.0f;
  u16 length = 0;  // units
  RoadDirection direction = 0;
  u8 flags = 0;

  Road(Xing* from, Xing* to);
  Road(const Vec3* start, const Vec3* dir, Xing* from, Xing* to, u16 length, f32 width, u8 flags);

  void onTransformed() override;

  // Splits at a new crossing; the part beyond is returned, free and unattached.
  static Road* splitAt(Road* road, Xing* at, u16 firstLength, u16 secondLength);
  // Attaches a claimed segment under its owner and builds what lives on it.
  static void lay(Road* road, Road* opposite);
  // Takes an attached segment out of the scene; it waits on its area again.
  static void detach(Road* road);
  // The median of a wide pair (only the +x or +z segment builds it).
  static void decorate(Road* road);
  static Vec3 midpoint(const Road* road);
  // The child id a segment takes under its owner for its start point.
  static u16 childIdFor(const Road* road);
};

QD_POOLED(Road);

// Claims the chain from one crossing to another in direction d for an area;
// pairs whose other side is already claimed are attached.
void layRoadChain(const f32* start, Xing* from, Area* owner, RoadDirection d, Xing* end, f32 width,
                  u8 flags);
// Gives a chain back when its area goes.
void unlinkRoadChain(Xing* from, RoadDirection d, Xing* end);
