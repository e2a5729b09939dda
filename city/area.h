#pragma once
// The city's split tree. Only the areas that meet the stream window exist;
// each one is a pure function of its path from the root (seed, rectangle,
// kind), so a place that leaves the window and comes back is rebuilt with
// the same child ids, which the missions' id paths rely on.
#include "engine/gfx/texture.h"
#include "base/math.h"
#include "engine/node.h"
#include "base/types.h"

class Xing;
struct CollisionQuery;

// A rectangle of 10-unit cells: low corner and extents.
struct CellRect {
  i32 x, z, w, h;
};

inline bool operator==(const CellRect& a, const CellRect& b) {
  return a.x == b.x && a.z == b.z && a.w == b.w && a.h == b.h;
}
inline bool operator!=(const CellRect& a, const CellRect& b) { return !(a == b); }

// The overlap of two rectangles; w or h is 0 or negative when they miss.
CellRect cellRectIntersect(const CellRect& a, const CellRect& b);
// Whether the rectangles share at least one cell.
inline bool cellRectMeets(const CellRect& a, const CellRect& b) {
  CellRect r = cellRectIntersect(a, b);
  return r.w > 0 && r.h > 0;
}

struct AreaType {
  static constexpr u32 Block = 1;
  static constexpr u32 AvenueBlock = 2;
  static constexpr u32 ParcelBlock = 3;
  static constexpr u32 Residential = 4;
  static constexpr u32 SmallBlock = 5;
  static constexpr u32 Basin = 6;
  static constexpr u32 Compound = 7;
  static constexpr u32 FarmBlock = 8;
  static constexpr u32 Plot = 9;
  static constexpr u32 Farm = 10;
  static constexpr u32 ParkingTower = 11;
  static constexpr u32 Yard = 12;
  static constexpr u32 Tower = 13;
  static constexpr u32 Site = 16;
};

// The word a parent hands each child: four 3-bit side codes, the double-block
// bit and the forced kind.
struct AreaFlags {
  static constexpr u32 X0Shift = 0;
  static constexpr u32 X1Shift = 3;
  static constexpr u32 Z1Shift = 6;
  static constexpr u32 Z0Shift = 9;
  static constexpr u32 DoubleHalf = 0x1000;
  static constexpr u32 ForcedShift = 20;

  static u32 sideCode(u32 flags, u32 shift) { return (flags >> shift) & 7u; }
  static u32 withSideCode(u32 flags, u32 shift, u32 code) {
    return (flags & ~(7u << shift)) | (code << shift);
  }
  static u32 forced(u32 type) { return type << ForcedShift; }
};

// Side codes.
struct SideCode {
  static constexpr u32 Street = 0;
  static constexpr u32 Closed = 1;
  static constexpr u32 Earth = 2;
  static constexpr u32 Inner = 3;
};

// The city's density noise at a cell, 0..65535.
u32 cityNoise(i32 x, i32 z);
// The kind an area of this rectangle and flag word takes (the site override included).
u32 areaTypeOf(const CellRect& rect, u32 flags);

class Area : public Node {
public:
  u32 seed;
  CellRect rect;
  u32 flags;
  Area* children[2] = {nullptr, nullptr};  // ids 1 (low part) and 2 (high part)
  Xing* corners[4];                         // c0 (x, z), c1 (x + w, z), c2 (x, z + h), c3
  Xing* splitEnds[2] = {nullptr, nullptr};
  u8 built = 0;
  u8 water = 0;
  u8 roadSides = 0;  // 1 z0 (+x), 2 z1 (-x), 4 x1 (+z), 8 x0 (-z)

  static constexpr u32 kSolidKinds = 0x4b;  // Downwash, Landable, Solid, Splinter
  static constexpr u32 kWaterKinds = 0x288; // Solid, Water, NoDecal

  Area(f32 x, f32 y, f32 z, u32 seed, Xing* c0, Xing* c1, Xing* c2, Xing* c3, const u32* flags,
       const CellRect* rect);

  void onTransformed() override;
  void collide(CollisionQuery* query) override;

  // Builds what meets newWindow and did not lie wholly inside oldWindow.
  void expand(const CellRect* oldWindow, const CellRect* newWindow);
  // Destroys the child areas that no longer meet the window.
  void prune(const CellRect* window);
  // Tears the area and its subtree down and returns its block. Never
  // Node::release on an area: streets, split ends and eggs need this order.
  void destroy();

  // The street frame of the framed kinds (see block_builders.h).
  void buildBlockFrame(RandomState* seed, i32* w, i32* h, f32 streetWidth, u8 stripTrees,
                       TextureId ringTexture, u8 hedges, i32 crowd);
};

QD_POOLED(Area);
