#include "effects/line3d.h"

#include <GL/gl.h>

#include "engine/gfx/renderer.h"

namespace {

// Six indices per segment k: (2k, 2k+1, 2k+2) and (2k+1, 2k+3, 2k+2).
struct StripIndices {
  u16 v[6 * Line3D::kRing];
  constexpr StripIndices() : v() {
    for (int k = 0; k < Line3D::kRing; ++k) {
      v[6 * k + 0] = (u16)(2 * k);
      v[6 * k + 1] = (u16)(2 * k + 1);
      v[6 * k + 2] = (u16)(2 * k + 2);
      v[6 * k + 3] = (u16)(2 * k + 1);
      v[6 * k + 4] = (u16)(2 * k + 3);
      v[6 * k + 5] = (u16)(2 * k + 2);
    }
  }
};
constexpr StripIndices lineStripIndices;

Vec3 sub(const Vec3& a, const Vec3& b) { return Vec3{a.x - b.x, a.y - b.y, a.z - b.z}; }

}  // namespace

Line3D::Line3D(Line3D** ownerSlot, u32 gradientCount, const u8* gradientStops, f32 startWidth, f32 targetWidth,
               f32 widthRate, f32 lifeSeconds, u8 blendPasses, f32 textureLength, f32 minSegment)
    : ownerSlot(ownerSlot),
      gradient{gradientCount, gradientStops},
      startWidth(startWidth),
      targetWidth(targetWidth),
      widthRate(widthRate),
      agePerTick(1 / (lifeSeconds * 30)),
      textureLength(textureLength),
      minSegment(minSegment),
      blendPasses(blendPasses) {
  Actor::link(this);
}

void Line3D::addPoint(const Vec3* p) {
  if (head == tail) {
    points[head] = LinePoint{*p, startWidth, 0, 0};
    head = (u8)((head + 1) % kRing);
    for (int i = 0; i < 3; ++i) box.min[i] = box.max[i] = (&p->x)[i];
    box.valid = 1;
    return;
  }
  const LinePoint& newest = points[(head + kRing - 1) % kRing];
  const Vec3 step = sub(*p, newest.position);
  const f32 d = approxLength(&step);
  if (d < minSegment) return;
  const u8 next = (u8)((head + 1) % kRing);
  if (next == tail) tail = (u8)((tail + 1) % kRing);
  points[head] = LinePoint{*p, startWidth, 0, newest.u + d / textureLength};
  head = next;
  boxExtend(&box, p);
}

void Line3D::translate(const Vec3* delta) {
  for (int i = tail; i != head; i = (i + 1) % kRing) vecAddTo(&points[i].position, delta);
  const f32* d = &delta->x;
  for (int i = 0; i < 3; ++i) {
    box.min[i] += d[i];
    box.max[i] += d[i];
    sphere.centre[i] += d[i];
  }
}

void Line3D::act() {
  const int n = liveCount();
  for (int k = 0, i = tail; k < n; ++k, i = (i + 1) % kRing) {
    LinePoint& pt = points[i];
    pt.width += (targetWidth - pt.width) * widthRate;
    pt.age += agePerTick;
    if (pt.age > 1) tail = (u8)((tail + 1) % kRing);
  }
  if (drifting) translate(&drift);
  if (detached && head == tail) release();
}

void Line3D::release() {
  if (ownerSlot) *ownerSlot = nullptr;
  ownerSlot = nullptr;
  Actor::unlink(this);
  Node::release();
}

void Line3D::drawTranslucent() {
  if (liveCount() < 2) return;
  const f32 oldest = points[tail].position.y;
  const f32 newest = points[(head + kRing - 1) % kRing].position.y;
  gRenderer->pushSorted(this, (oldest + newest) / 2);
}

void Line3D::drawSorted() {
  const int n = liveCount();
  if (n < 2) return;
  Vec3 previousSide = {0, 0, 0};
  for (int k = 0; k < n; ++k) {
    const LinePoint& pt = points[(tail + k) % kRing];
    const Vec3& p = pt.position;
    const Vec3 e = sub(gRenderer->eyePosition, p);
    Vec3 d;
    if (k == 0)
      d = sub(points[(tail + 1) % kRing].position, p);
    else if (k == n - 1)
      d = sub(p, points[(tail + k - 1) % kRing].position);
    else
      d = sub(points[(tail + k + 1) % kRing].position, points[(tail + k - 1) % kRing].position);
    Vec3 side;
    crossProduct(&side, &e, &d);
    // Never let the ribbon twist through itself.
    if (k > 0 && side.x * previousSide.x + side.y * previousSide.y + side.z * previousSide.z < 0) {
      side = Vec3{-side.x, -side.y, -side.z};
    }
    const f32 inv = invLength(&side);
    side = Vec3{side.x * inv, side.y * inv, side.z * inv};
    previousSide = side;
    for (int s = 0; s < 2; ++s) {
      const f32 sign = s == 0 ? -1.0f : 1.0f;
      vertices[2 * k + s][0] = p.x + sign * pt.width * side.x;
      vertices[2 * k + s][1] = p.y + sign * pt.width * side.y;
      vertices[2 * k + s][2] = p.z + sign * pt.width * side.z;
      texCoords[2 * k + s][0] = pt.u;
      texCoords[2 * k + s][1] = (f32)s;
      gradientColour(colours[2 * k + s], &gradient, pt.age);
      // The ribbon fades in and out at its ends.
      if (k == 0 || k == n - 1) colours[2 * k + s][3] = 0;
    }
  }
  gRenderer->bindTexture((TextureId)texture, true);
  glDisable(GL_LIGHTING);
  glDisable(GL_CULL_FACE);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
  glVertexPointer(3, GL_FLOAT, 0, vertices);
  glTexCoordPointer(2, GL_FLOAT, 0, texCoords);
  glColorPointer(4, GL_UNSIGNED_BYTE, 0, colours);
  glColor4f(1, 1, 1, 1);
  glEnable(GL_BLEND);
  const GLsizei count = (GLsizei)((n - 1) * 6);
  if (blendPasses & 1) {
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_SHORT, lineStripIndices.v);
  }
  if (blendPasses & 2) {
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_SHORT, lineStripIndices.v);
  }
  glEnable(GL_CULL_FACE);
  glEnable(GL_LIGHTING);
  glDisableClientState(GL_COLOR_ARRAY);
  glEnableClientState(GL_NORMAL_ARRAY);
}

void gradientColour(u8 out[4], const ColourGradient* g, f32 t) {
  if (t < 0) t = 0;
  if (t >= 1) t = 0.9999f;
  const f32 x = (f32)(g->count - 1) * t;
  const u32 i = (u32)x;
  const u32 w = (u32)((x - (f32)i) * 256);
  const u8* a = g->stops + 4 * i;
  const u8* b = g->stops + 4 * (i + 1 < g->count ? i + 1 : i);
  for (int c = 0; c < 4; ++c) out[c] = (u8)((a[c] * (256 - w) + b[c] * w) / 256);
}
