/*
 * A ribbon kept as a ring of points: addPoint writes at head, act ages and widens the points and
 * drops expired ones at tail, and the draw hooks queue the line by height and then build its
 * triangles facing the eye. head == tail means empty, so one slot always stays free. An owner
 * holds a pointer that the line clears on release, unless the owner has let go first; after that
 * the line releases itself once empty.
 */
#include "effects/line3d.h"

#include <GL/gl.h>

#include "engine/gfx/renderer.h"

namespace {

// Adds the ring size first because -1 % n stays negative in C++ and would become 255 as a u8.
inline u8 ringPrev(u8 i) { return (u8)((i + kLineRing - 1) % kLineRing); }
inline u8 ringNext(u8 i) { return (u8)((i + 1) % kLineRing); }

}  // namespace

// Segment k joins vertex pairs k and k + 1 with two triangles. The macro does not bracket k, so
// pass plain numbers only.
const u16 lineStripIndices[120] = {
#define QD_SEG(k) 2 * k, 2 * k + 1, 2 * k + 2, 2 * k + 1, 2 * k + 3, 2 * k + 2
    QD_SEG(0),  QD_SEG(1),  QD_SEG(2),  QD_SEG(3),  QD_SEG(4),  QD_SEG(5),  QD_SEG(6),
    QD_SEG(7),  QD_SEG(8),  QD_SEG(9),  QD_SEG(10), QD_SEG(11), QD_SEG(12), QD_SEG(13),
    QD_SEG(14), QD_SEG(15), QD_SEG(16), QD_SEG(17), QD_SEG(18), QD_SEG(19),
#undef QD_SEG
};

// RGBA stops from newest to oldest. Each table ends with alpha 0, so a point has faded out by the
// time it expires. The stop count is passed separately by the creator and must match the table.
const u8 fireTrailGradient[8 * 4] = {255, 255, 128, 255, 255, 160, 0,  255, 220, 40, 0,  255, 32, 24, 16, 255,
                                     24,  20,  16,  192, 16,  16,  16, 128, 0,   0,  0,  64,  0,  0,  0,  0};
const u8 stuckDebrisSmokeGradient[6 * 4] = {0, 0, 0, 0, 0, 0, 0, 192, 0, 0, 0, 128, 0, 0, 0, 64, 0, 0, 0, 0, 0, 0, 0, 0};
const u8 missileTrailGradient[3 * 4] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 0};
const u8 rocketTrailGradient[3 * 4] = {128, 128, 128, 255, 128, 128, 128, 255, 128, 128, 128, 0};
const u8 mineTrailGradient[3 * 4] = {48, 32, 0, 128, 48, 32, 0, 96, 48, 32, 0, 0};
const u8 logoLineGradient[3 * 4] = {255, 255, 255, 96, 255, 255, 255, 96, 255, 255, 255, 0};

// Needs at least two stops. The clamp below 1 keeps stop i + 1 inside the table. With three stops
// and t = 0.75, x is 1.5, so i = 1 and w = 128: alphas 255 and 0 blend to 127.
void gradientColour(u8 out[4], const ColourGradient* g, f32 t) {
  if (t < 0) t = 0.0f;
  if (t >= 1) t = 0.9999f;
  const f32 x = (f32)(g->count - 1) * t;
  const i32 i = (i32)x;
  const i32 w = (i32)((x - (f32)i) * 256);
  const u8* a = g->stops + 4 * i;
  const u8* b = a + 4;
  for (int c = 0; c < 4; c++) out[c] = (u8)((a[c] * (256 - w) + b[c] * w) / 256);
}

Line3D::Line3D(Line3D** ownerSlot_, u32 gradientCount, const u8* gradientStops, f32 startWidth_, f32 targetWidth_,
               f32 widthRate_, f32 lifeSeconds, u8 blendPasses_, f32 textureLength_, f32 minSegment_)
    : Actor(Actor::kLinkAtBirth),
      ownerSlot(ownerSlot_),
      gradient{gradientCount, gradientStops},
      startWidth(startWidth_),
      targetWidth(targetWidth_),
      widthRate(widthRate_),
      agePerTick((f32)(1.0 / (lifeSeconds * 30.0))),
      textureLength(textureLength_),
      minSegment(minSegment_),
      texture(TextureId::Streak),
      blendPasses(blendPasses_),
      head(0),
      tail(0),
      drifting(0),
      drift{0.0f, 0.0f, 0.0f},
      detached(0) {
  for (LinePoint& p : points) p = LinePoint{{0.0f, 0.0f, 0.0f}, 0.0f, 0.0f, 0.0f};
}

void Line3D::addPoint(const Vec3* p) {
  if (head == tail) {
    points[head] = LinePoint{*p, startWidth, 0.0f, 0.0f};
    head = ringNext(head);
    // A line that ran empty starts its bounds afresh; otherwise they only grow, even as old points
    // expire.
    box = Box{{p->x, p->y, p->z}, {p->x, p->y, p->z}, 1};
    return;
  }
  const LinePoint& newest = points[ringPrev(head)];
  const Vec3 d3{p->x - newest.position.x, p->y - newest.position.y, p->z - newest.position.z};
  const f32 d = approxLength(&d3);
  // Points too close to the last one are dropped, so a slow or resting owner does not use up the
  // ring.
  if (d < minSegment) return;
  const u8 next = ringNext(head);
  // A full ring gives up its oldest point; otherwise head would meet tail and the line would count
  // as empty.
  if (next == tail) tail = ringNext(tail);
  // u follows the distance travelled, so the texture is not stretched by speed: a step of 1.5 with
  // textureLength 5 adds 0.3.
  points[head] = LinePoint{*p, startWidth, 0.0f, newest.u + d / textureLength};
  head = next;
  boxExtend(&box, p);
}

// Bounds shift with the points, so they need no rebuilding.
void Line3D::translate(const Vec3* delta) {
  for (u8 i = tail; i != head; i = ringNext(i)) {
    points[i].position.x += delta->x;
    points[i].position.y += delta->y;
    points[i].position.z += delta->z;
  }
  box.min[0] += delta->x;
  box.min[1] += delta->y;
  box.min[2] += delta->z;
  box.max[0] += delta->x;
  box.max[1] += delta->y;
  box.max[2] += delta->z;
  sphere.centre[0] += delta->x;
  sphere.centre[1] += delta->y;
  sphere.centre[2] += delta->z;
}

// For an owner that is going away: release will no longer write to its pointer, and the line may
// end itself once its points have expired.
void Line3D::letGo() {
  ownerSlot = nullptr;
  detached = 1;
}

void Line3D::act() {
  // Counted before the loop, because tail moves while it runs.
  const int n = liveCount();
  u8 i = tail;
  for (int k = 0; k < n; k++, i = ringNext(i)) {
    LinePoint& p = points[i];
    // Closes a fixed share of the remaining gap: from 0.1 toward 20 at rate 0.002, the first tick
    // gives about 0.14.
    p.width += (targetWidth - p.width) * widthRate;
    p.age += agePerTick;
    // Ages grow toward the tail, so expired points are always the oldest.
    if (p.age > 1) tail = ringNext(tail);
  }
  if (drifting) translate(&drift);
  // A line still owned stays alive while empty, since its owner may add points again.
  if (detached && head == tail) release();
}

void Line3D::release() {
  // Clears the owner's pointer before the line goes, so the owner's null test holds.
  if (ownerSlot) *ownerSlot = nullptr;
  ownerSlot = nullptr;
  Actor::unlink(this);
  Node::release();
}

void Line3D::drawTranslucent() {
  if (liveCount() < 2) return;
  // The sort key is the mean height of the oldest and newest points.
  const f32 key = (points[tail].position.y + points[ringPrev(head)].position.y) / 2;
  gRenderer->pushSorted(this, key);
}

void Line3D::drawSorted() {
  const int n = liveCount();
  if (n < 2) return;
  const Vec3 eye = gRenderer->eyePosition;
  Vec3 previousSide{0.0f, 0.0f, 0.0f};
  u8 i = tail;
  for (int k = 0; k < n; k++, i = ringNext(i)) {
    const LinePoint& pt = points[i];
    const Vec3 p = pt.position;
    const Vec3 e{eye.x - p.x, eye.y - p.y, eye.z - p.z};
    Vec3 d;
    // End points have one neighbour to take a direction from; inner points use the chord between
    // both neighbours, which smooths the bends.
    if (k == 0) {
      const Vec3 q = points[ringNext(i)].position;
      d = {q.x - p.x, q.y - p.y, q.z - p.z};
    } else if (k == n - 1) {
      const Vec3 q = points[ringPrev(i)].position;
      d = {p.x - q.x, p.y - q.y, p.z - q.z};
    } else {
      const Vec3 a = points[ringNext(i)].position, b = points[ringPrev(i)].position;
      d = {a.x - b.x, a.y - b.y, a.z - b.z};
    }
    Vec3 side;
    // Perpendicular to both the view and the line, so the ribbon's flat side faces the eye.
    crossProduct(&side, &e, &d);
    // Flipped to agree with the last side, so the ribbon never twists.
    if (k > 0 && side.x * previousSide.x + side.y * previousSide.y + side.z * previousSide.z < 0) {
      side = {-side.x, -side.y, -side.z};
    }
    const f32 inv = invLength(&side);
    side = {side.x * inv, side.y * inv, side.z * inv};
    previousSide = side;
    // Width is measured from the centre line, so a width of 2 gives a ribbon 4 across.
    vertices[2 * k][0] = p.x - pt.width * side.x;
    vertices[2 * k][1] = p.y - pt.width * side.y;
    vertices[2 * k][2] = p.z - pt.width * side.z;
    vertices[2 * k + 1][0] = p.x + pt.width * side.x;
    vertices[2 * k + 1][1] = p.y + pt.width * side.y;
    vertices[2 * k + 1][2] = p.z + pt.width * side.z;
    texCoords[2 * k][0] = pt.u;
    texCoords[2 * k][1] = 0.0f;
    texCoords[2 * k + 1][0] = pt.u;
    texCoords[2 * k + 1][1] = 1.0f;
    u8 c[4];
    gradientColour(c, &gradient, pt.age);
    // The ends fade in and out.
    if (k == 0 || k == n - 1) c[3] = 0;
    for (int j = 0; j < 4; j++) colours[2 * k][j] = colours[2 * k + 1][j] = c[j];
  }

  gRenderer->bindTexture((TextureId)(i32)texture, true);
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
  const GLsizei count = (GLsizei)((n - 1) * 6);
  // Both bits may be set: the same triangles are then drawn twice, first covering what is behind
  // and then adding light.
  if (blendPasses & 1) {
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_SHORT, lineStripIndices);
  }
  if (blendPasses & 2) {
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_SHORT, lineStripIndices);
  }
  glEnable(GL_CULL_FACE);
  glEnable(GL_LIGHTING);
  // Puts back the array setup changed above: colours off, normals on. The vertex and texture
  // arrays stay enabled.
  glDisableClientState(GL_COLOR_ARRAY);
  glEnableClientState(GL_NORMAL_ARRAY);
}
