#pragma once
// Camera-facing ribbons through the recent positions of a moving point
// (projectile smoke, debris smoke, fire lines, the title logo's strokes).
// The owner feeds points; a line it lets go of fades out by itself.
#include "engine/actor.h"
#include "engine/math.h"
#include "engine/node.h"
#include "engine/types.h"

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

class Line3D : public Node, public virtual Actor {
public:
  static constexpr int kRing = 20;  // at most 19 points are live

  Line3D** ownerSlot;  // cleared when the line goes; may be null
  ColourGradient gradient;
  f32 startWidth, targetWidth, widthRate;
  f32 agePerTick;
  f32 textureLength;
  f32 minSegment;
  u32 texture = 21;
  u8 blendPasses;      // bit 0 alpha-blended pass, bit 1 additive pass
  u8 head = 0, tail = 0;
  u8 drifting = 0;
  Vec3 drift = {0, 0, 0};
  u8 detached = 0;
  LinePoint points[kRing] = {};
  f32 vertices[2 * kRing][3];
  f32 texCoords[2 * kRing][2];
  u8 colours[2 * kRing][4];

  Line3D(Line3D** ownerSlot, u32 gradientCount, const u8* gradientStops, f32 startWidth, f32 targetWidth,
         f32 widthRate, f32 lifeSeconds, u8 blendPasses, f32 textureLength, f32 minSegment);

  void addPoint(const Vec3* p);
  void translate(const Vec3* delta);
  int liveCount() const { return (head - tail + kRing) % kRing; }

  void act() override;
  void release() override;
  void drawTranslucent() override;
  void drawSorted() override;
};
QD_POOLED(Line3D);

void gradientColour(u8 out[4], const ColourGradient* g, f32 t);
