/*
 * Tests a box, swept along a segment or standing at a point, against the local boxes of nodes. The
 * node's box is grown by the query's half extent, which reduces the query itself to a segment or a
 * point. collideLocalBox filters by mask, carries the query into the node's frame and passes it to
 * collideQueryBox, which turns a hit back into world space and reports it through the callback. A
 * clipping sweep carries state from one node to the next, because a hit shortens it for those
 * tested later.
 */
#include "engine/collision.h"

#include "engine/node.h"

static f32 axisOf(const Vec3& v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }
static void setAxis(Vec3* v, int i, f32 value) {
  if (i == 0) v->x = value;
  else if (i == 1) v->y = value;
  else v->z = value;
}

void makeSweepQuery(CollisionQuery* q, Vec3 start, Vec3 end, Vec3 halfExtent, ColCallback* callback, u32 mask) {
  q->kind = CollisionQuery::Sweep;
  q->clipToHit = 1;
  q->localStart = Vec3{0.0f, 0.0f, 0.0f};
  q->localEnd = Vec3{0.0f, 0.0f, 0.0f};
  q->start = start;
  q->end = end;
  q->halfExtent = halfExtent;
  q->halfExtentLength = floatSqrt(halfExtent.x * halfExtent.x + halfExtent.y * halfExtent.y + halfExtent.z * halfExtent.z);
  // The bounds cover the path of the centre only; the half extent is not included in them.
  for (int i = 0; i < 3; i++) {
    f32 a = axisOf(start, i), b = axisOf(end, i);
    q->bounds.min[i] = a < b ? a : b;
    q->bounds.max[i] = a < b ? b : a;
  }
  q->bounds.valid = 1;
  sphereFromPoints(&q->boundsSphere, start, end);
  q->callback = callback;
  q->mask = mask;
}

void makePointQuery(CollisionQuery* q, Vec3 point, Vec3 halfExtent, ColCallback* callback, u32 mask) {
  q->kind = CollisionQuery::Point;
  q->clipToHit = 1;
  q->localStart = Vec3{0.0f, 0.0f, 0.0f};
  q->localEnd = Vec3{0.0f, 0.0f, 0.0f};
  q->start = point;
  q->end = Vec3{0.0f, 0.0f, 0.0f};
  q->halfExtent = halfExtent;
  q->halfExtentLength = floatSqrt(halfExtent.x * halfExtent.x + halfExtent.y * halfExtent.y + halfExtent.z * halfExtent.z);
  for (int i = 0; i < 3; i++) {
    q->bounds.min[i] = axisOf(point, i);
    q->bounds.max[i] = axisOf(point, i);
  }
  q->bounds.valid = 1;
  q->boundsSphere.centre[0] = point.x;
  q->boundsSphere.centre[1] = point.y;
  q->boundsSphere.centre[2] = point.z;
  q->boundsSphere.radius = 0.0f;
  q->boundsSphere.valid = 1;
  q->callback = callback;
  q->mask = mask;
}

void queryToLocal(CollisionQuery* q, const Mat4* inverseWorld) {
  transformPoint(&q->localStart, inverseWorld, &q->start);
  // A point query's localEnd keeps its zero, as pointBoxHit takes only the start.
  if (q->kind == CollisionQuery::Sweep) transformPoint(&q->localEnd, inverseWorld, &q->end);
}

// The nearest face of the grown box to a centre strictly inside it. Ties keep
// the earlier candidate: +x, +y, +z, -x, -y, -z.
static void pushOut(const Vec3& lo, const Vec3& hi, Vec3 p, CollisionHit* out) {
  int bestAxis = 0;
  f32 bestSign = 1.0f;
  f32 best = hi.x - p.x;
  // k % 3 is the axis, and k < 3 selects the upper faces. With lo 0 and hi 10 on each axis and p
  // at (9, 5, 2), the distances are 1, 5, 8, 9, 5, 2, so +x wins and the point moves to (10, 5,
  // 2).
  for (int k = 1; k < 6; k++) {
    int i = k % 3;
    f32 d = k < 3 ? axisOf(hi, i) - axisOf(p, i) : axisOf(p, i) - axisOf(lo, i);
    if (d < best) {
      best = d;
      bestAxis = i;
      bestSign = k < 3 ? 1.0f : -1.0f;
    }
  }
  out->normal = Vec3{0.0f, 0.0f, 0.0f};
  setAxis(&out->normal, bestAxis, bestSign);
  setAxis(&p, bestAxis, bestSign > 0.0f ? axisOf(hi, bestAxis) : axisOf(lo, bestAxis));
  out->point = p;
}

static void grownBox(const Box* local, const Vec3& he, Vec3* lo, Vec3* hi) {
  *lo = Vec3{local->min[0] - he.x, local->min[1] - he.y, local->min[2] - he.z};
  *hi = Vec3{local->max[0] + he.x, local->max[1] + he.y, local->max[2] + he.z};
}

static bool strictlyInside(const Vec3& lo, const Vec3& hi, const Vec3& p) {
  return p.x < hi.x && p.x > lo.x && p.y < hi.y && p.y > lo.y && p.z < hi.z && p.z > lo.z;
}

bool sweepBoxHit(const Box* local, Vec3 s, Vec3 e, Vec3 halfExtent, CollisionHit* out) {
  Vec3 lo, hi;
  grownBox(local, halfExtent, &lo, &hi);
  static const int rejectOrder[3] = {0, 2, 1};
  for (int i : rejectOrder) {
    f32 si = axisOf(s, i), ei = axisOf(e, i);
    // Equality rejects too, so a sweep that slides along a face or just ends on it from outside is
    // a miss.
    if (si >= axisOf(hi, i) && ei >= axisOf(hi, i)) return false;
    if (si <= axisOf(lo, i) && ei <= axisOf(lo, i)) return false;
  }
  // A start already inside crosses no face inwards, so the nearest face is reported whatever the
  // sweep's direction.
  if (strictlyInside(lo, hi, s)) {
    pushOut(lo, hi, s, out);
    return true;
  }
  for (int i = 0; i < 3; i++) {
    f32 si = axisOf(s, i), ei = axisOf(e, i);
    f32 face, sign;
    if (si >= axisOf(hi, i) && ei < axisOf(hi, i)) {
      face = axisOf(hi, i);
      sign = 1.0f;
    } else if (si <= axisOf(lo, i) && ei > axisOf(lo, i)) {
      face = axisOf(lo, i);
      sign = -1.0f;
    } else {
      continue;
    }
    // The two ends lie on different sides of the face, so the divisor can't be zero. With the face
    // at 10, si 14 and ei 6, t is -4 / -8 = 0.5.
    f32 t = (face - si) / (ei - si);
    f32 u = 1.0f - t;
    Vec3 p{s.x * u + e.x * t, s.y * u + e.y * t, s.z * u + e.z * t};
    int j = (i + 1) % 3, k = (i + 2) % 3;
    // Crossing the plane counts only within the face's extent on the other two axes. Edges are
    // included, so on a shared edge the lower axis wins.
    if (axisOf(p, j) >= axisOf(lo, j) && axisOf(p, j) <= axisOf(hi, j) && axisOf(p, k) >= axisOf(lo, k) &&
        axisOf(p, k) <= axisOf(hi, k)) {
      out->point = p;
      out->normal = Vec3{0.0f, 0.0f, 0.0f};
      setAxis(&out->normal, i, sign);
      return true;
    }
  }
  return false;
}

bool pointBoxHit(const Box* local, Vec3 p, Vec3 halfExtent, CollisionHit* out) {
  Vec3 lo, hi;
  grownBox(local, halfExtent, &lo, &hi);
  if (!strictlyInside(lo, hi, p)) return false;
  pushOut(lo, hi, p, out);
  return true;
}

void collideQueryBox(CollisionQuery* q, const Mat4* world, Node* node, const Box* localBox, u32 kinds) {
  CollisionHit hit;
  hit.point = Vec3{0.0f, 0.0f, 0.0f};
  hit.normal = Vec3{0.0f, 0.0f, 0.0f};
  hit.distance = 0.0f;
  hit.kinds = 0;
  hit.node = node;
  hit.query = q;
  if (q->kind == CollisionQuery::Sweep) {
    if (!sweepBoxHit(localBox, q->localStart, q->localEnd, q->halfExtent, &hit)) return;
    if (q->clipToHit) q->localEnd = hit.point;
    Vec3 p, n;
    transformPoint(&p, world, &hit.point);
    rotateVector(&n, world, &hit.normal);
    hit.point = p;
    hit.normal = n;
    // queryToLocal rebuilds localEnd from this world end for each node, so shortening localEnd
    // alone would be lost at the next one.
    if (q->clipToHit) q->end = p;
    hit.kinds = kinds;
    if (!q->clipToHit) {
      Vec3 lc, c;
      boxCentre(&lc, localBox);
      transformPoint(&c, world, &lc);
      Vec3 dir{q->end.x - q->start.x, q->end.y - q->start.y, q->end.z - q->start.z};
      Vec3 off{q->start.x - c.x, q->start.y - c.y, q->start.z - c.z};
      f32 len = approxLength(&dir);
      if (len > 0.0f) {
        // The cross product's length is the area spanned by dir and off; divided by the base it
        // gives the centre's distance from the infinite line. For dir (10, 0, 0) and off (3, 4, 0)
        // that is 40 / 10 = 4, up to the error of approxLength.
        Vec3 cr;
        crossProduct(&cr, &dir, &off);
        hit.distance = approxLength(&cr) / len;
      } else {
        // A sweep of zero length is a point: its distance is the one from the centre.
        hit.distance = approxLength(&off);
      }
    }
  } else {
    // Point queries ignore clipToHit and report a distance of zero.
    if (!pointBoxHit(localBox, q->localStart, q->halfExtent, &hit)) return;
    Vec3 p, n;
    transformPoint(&p, world, &hit.point);
    rotateVector(&n, world, &hit.normal);
    hit.point = p;
    hit.normal = n;
    hit.kinds = kinds;
  }
  q->callback->onHit(&hit);
}

void collideLocalBox(CollisionQuery* q, Node* node, const Box* localBox, u32 kinds) {
  if (!(q->mask & kinds)) return;
  // Must precede the test, which reads the local ends and not the world ones.
  queryToLocal(q, &node->inverseWorld);
  collideQueryBox(q, &node->world, node, localBox, kinds);
}
