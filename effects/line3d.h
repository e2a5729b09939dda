#pragma once
// A camera-facing ribbon through the recent positions of a moving point:
// missile and rocket smoke, the smoke of stuck debris, fire lines. The
// owner feeds points; once it lets go, the line fades out and removes
// itself when its last point has aged out.
#include "effects/effect_node.h"

// count RGBA stops of four bytes, evenly spaced over age 0..1.
struct ColourGradient {
  u32 count;
  const u8* stops;
};

struct LinePoint {
  Vec3 position;  // world
  f32 width;      // half-width
  f32 age;        // 0..1
  f32 u;          // texture coordinate along the line
};

constexpr int kLineRing = 20;  // one slot always stays empty: 19 live points at most

class Line3D : public Node, public virtual Actor {
public:
  Line3D** ownerSlot;  // the owner's pointer to this line, cleared on release
  ColourGradient gradient;
  f32 startWidth, targetWidth, widthRate;
  f32 agePerTick;
  f32 textureLength;  // world length per texture repeat
  f32 minSegment;     // least spacing of points
  u32 texture;        // TextureId
  u8 blendPasses;     // bit 0 alpha-blended pass, bit 1 additive pass
  u8 head, tail;      // ring indices; empty when equal
  u8 drifting;
  Vec3 drift;  // added to every point per tick while drifting
  u8 detached;
  LinePoint points[kLineRing];
  f32 vertices[2 * kLineRing][3];
  f32 texCoords[2 * kLineRing][2];
  u8 colours[2 * kLineRing][4];

  Line3D(Line3D** ownerSlot, u32 gradientCount, const u8* gradientStops, f32 startWidth, f32 targetWidth,
         f32 widthRate, f32 lifeSeconds, u8 blendPasses, f32 textureLength, f32 minSegment);

  void addPoint(const Vec3* p);
  void translate(const Vec3* delta);
  // The owner lets go: the line keeps no owner and ends by itself.
  void letGo();
  int liveCount() const { return (head + kLineRing - tail) % kLineRing; }

  void release() override;
  void drawTranslucent() override;
  void drawSorted() override;
  void act() override;
};

QD_POOLED(Line3D);

// Two triangles per segment k: (2k, 2k+1, 2k+2) and (2k+1, 2k+3, 2k+2).
extern const u16 lineStripIndices[120];

void gradientColour(u8 out[4], const ColourGradient* g, f32 t);

extern const u8 fireTrailGradient[8 * 4];
extern const u8 stuckDebrisSmokeGradient[6 * 4];
extern const u8 missileTrailGradient[3 * 4];
extern const u8 rocketTrailGradient[3 * 4];
extern const u8 mineTrailGradient[3 * 4];
extern const u8 logoLineGradient[3 * 4];
