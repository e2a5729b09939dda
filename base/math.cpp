/*
 * Supplies seeded random draws, vector and matrix arithmetic, bounding volumes and visibility
 * tests. Random helpers advance the state their caller passes, so the number and order of draws
 * decide what follows; the crt functions share one global state instead. Matrices store their axes
 * as consecutive columns, with a Mat4's translation in elements 12 to 14, and the in-place
 * rotations all go through one column-turning helper. Boxes and spheres carry a valid flag, and
 * the frustum tests let an invalid volume pass as visible. Those tests also narrow a caller's
 * mask, so surfaces already cleared are not tested again.
 */
#include "base/math.h"

#include <cmath>
#include <cstring>

// ---------------------------------------------------------------- random

u32 randNext(RandomState* r) { return seedOutput(randStepSeed(r)); }

void randNextTo(u32* out, RandomState* r) { *out = randNext(r); }

// An output of 32767 gives exactly 1, so the upper end is reachable; scaling this to an array
// index could step one past the end.
f32 randUnit(RandomState* r) { return (f32)(randNext(r) / 32767.0); }

i32 randRange(RandomState* r, i32 lo, i32 hi) {
  // 64-bit: output * span overflows 32 bits once the span passes 65536.
  i64 span = (i64)hi - (i64)lo + 1;
  // Both ends are included. For lo 1 and hi 6 the span is 6, and an output of 32767 gives 196602 /
  // 32768 = 5, hence 6. A draw is consumed even when lo equals hi.
  return (i32)((i64)lo + ((i64)randNext(r) * span) / 32768);
}

f32 randLerp(RandomState* r, f32 a, f32 b) { return a + (b - a) * randUnit(r); }

i32 randChoice389(RandomState* r) {
  static const i32 kValues[3] = {3, 8, 9};
  // Multiplying before the shift splits 0..32767 into three nearly equal parts: 10922 still gives
  // index 0, 10923 gives 1 and 32767 gives 2.
  return kValues[(randNext(r) * 3) >> 15];
}

i32 randChoice01247(RandomState* r) {
  static const i32 kValues[5] = {0, 1, 2, 4, 7};
  return kValues[(randNext(r) * 5) >> 15];
}

// Fills a cube of -1..1 on each axis; the result is not unit length. The first draw goes to z and
// the last to x, so reordering them changes the vector a given seed produces.
void randVector(Vec3* out, RandomState* r) {
  f32 u1 = randUnit(r);
  f32 u2 = randUnit(r);
  f32 u3 = randUnit(r);
  out->x = 2.0f * u3 - 1.0f;
  out->y = 2.0f * u2 - 1.0f;
  out->z = 2.0f * u1 - 1.0f;
}

// 1 is the seed the C standard gives rand() before any call to srand().
void CrtRandom::resetToStart() { state = {1}; }

void crtSrand(u32 seed) { CrtRandom::state.seed = seed; }

i32 crtRand() { return (i32)randNext(&CrtRandom::state); }

// ---------------------------------------------------------------- vectors

f32 floatSqrt(f32 v) { return std::sqrt(v); }

// Approximates 1 / length to within about 0.2 percent without a square root or division. A zero
// vector yields a huge but finite number, not infinity.
f32 invLength(const Vec3* v) {
  f32 x = v->x * v->x + v->y * v->y + v->z * v->z;
  f32 h = 0.5f * x;
  i32 i;
  std::memcpy(&i, &x, sizeof i);
  // Shifting the float's bits right halves its exponent, and subtracting from the constant negates
  // it, which gives a first guess at 1 / sqrt(x). memcpy moves the bits without breaking the
  // aliasing rules.
  i = 0x5F3759D5 - (i >> 1);
  f32 y;
  std::memcpy(&y, &i, sizeof y);
  // One Newton step sharpens the guess; h is half the squared length.
  return y * (1.5f - h * y * y);
}

// Estimates the length from the sorted absolute components, without a square root. (3, 4, 0) gives
// 4 + 0.34375 * 3 = 5.03125 against a true 5.
f32 approxLength(const Vec3* v) {
  f32 a = std::fabs(v->x), b = std::fabs(v->y), c = std::fabs(v->z);
  // Sort so that a >= b >= c.
  if (a < b) { f32 t = a; a = b; b = t; }
  if (b < c) { f32 t = b; b = c; c = t; }
  // The second swap may have lifted a larger value into b, so the first pair is compared again: 1,
  // 2, 3 becomes 2, 1, 3, then 2, 3, 1, then 3, 2, 1.
  if (a < b) { f32 t = a; a = b; b = t; }
  return a + 0.34375f * b + 0.25f * c;
}

// Inherits invLength's small error, so the result is only nearly unit length. A zero vector stays
// zero because the factor is finite.
Vec3* normalize(Vec3* v) {
  f32 s = invLength(v);
  v->x *= s;
  v->y *= s;
  v->z *= s;
  return v;
}

void crossProduct(Vec3* out, const Vec3* a, const Vec3* b) {
  // Built in a local so that out may be the same vector as a or b.
  Vec3 r;
  r.x = a->y * b->z - a->z * b->y;
  r.y = a->z * b->x - a->x * b->z;
  r.z = a->x * b->y - a->y * b->x;
  *out = r;
}

Vec3* vecAddTo(Vec3* a, const Vec3* b) {
  a->x += b->x;
  a->y += b->y;
  a->z += b->z;
  return a;
}

void vecScaled(Vec3* out, const Vec3* v, f32 s) {
  out->x = v->x * s;
  out->y = v->y * s;
  out->z = v->z * s;
}

// ---------------------------------------------------------------- matrices

void matrixFromAxes(Mat4* out, const Vec3* zAxis, const Vec3* translation, const Vec3* xAxis,
                    const Vec3* yAxis) {
  // The parameters put the z axis and translation first, while storage runs x, y, z, translation.
  f32* m = out->m;
  m[0] = xAxis->x; m[1] = xAxis->y; m[2] = xAxis->z; m[3] = 0.0f;
  m[4] = yAxis->x; m[5] = yAxis->y; m[6] = yAxis->z; m[7] = 0.0f;
  m[8] = zAxis->x; m[9] = zAxis->y; m[10] = zAxis->z; m[11] = 0.0f;
  m[12] = translation->x; m[13] = translation->y; m[14] = translation->z; m[15] = 1.0f;
}

void matrixIdentity(Mat4* out) {
  // Elements 0, 5, 10 and 15 form the diagonal.
  for (int i = 0; i < 16; ++i) out->m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

// Turns the opposite way to rotateY: 90 degrees here carries the x axis to +z, while rotateY on an
// identity matrix carries it to -z.
void matrixRotationY(Mat4* out, f32 radians) {
  f32 c = std::cos(radians), s = std::sin(radians);
  matrixIdentity(out);
  out->m[0] = c;  out->m[2] = s;
  out->m[8] = -s; out->m[10] = c;
}

// Applies the axes only and leaves out the translation, so it suits directions; transformPoint
// adds the translation for positions.
void rotateVector(Vec3* out, const Mat4* mat, const Vec3* v) {
  const f32* m = mat->m;
  Vec3 r;
  r.x = m[0] * v->x + m[4] * v->y + m[8] * v->z;
  r.y = m[1] * v->x + m[5] * v->y + m[9] * v->z;
  r.z = m[2] * v->x + m[6] * v->y + m[10] * v->z;
  *out = r;
}

void transformPoint(Vec3* out, const Mat4* m, const Vec3* p) {
  Vec3 r;
  rotateVector(&r, m, p);
  out->x = r.x + m->m[12];
  out->y = r.y + m->m[13];
  out->z = r.z + m->m[14];
}

// v is measured along the matrix's own axes, so if these are scaled, the step is scaled too.
void translateLocal(Mat4* m, const Vec3* v) {
  Vec3 r;
  rotateVector(&r, m, v);
  m->m[12] += r.x;
  m->m[13] += r.y;
  m->m[14] += r.z;
}

// Stretches each axis column and leaves the translation alone. Afterwards the matrix is no longer
// rigid, unless the factors are 1, and rigidInverse does not invert it.
void scaleAxes(Mat4* m, const Vec3* s) {
  for (int i = 0; i < 3; ++i) {
    m->m[i] *= s->x;
    m->m[4 + i] *= s->y;
    m->m[8 + i] *= s->z;
  }
}

// Turns column pair (p, q) in place: P' = P c + Q s, Q' = Q c - P s.
static void turnColumns(f32* p, f32* q, f32 radians) {
  f32 c = std::cos(radians), s = std::sin(radians);
  for (int i = 0; i < 3; ++i) {
    // Both old values are saved first, since the second formula needs P as it was before the turn.
    // Three rows suffice for Mat4 and Mat3 alike.
    f32 pi = p[i], qi = q[i];
    p[i] = pi * c + qi * s;
    q[i] = qi * c - pi * s;
  }
}

// The pairs run cyclically, (Y, Z), (Z, X), (X, Y), which gives all three rotations the same
// handedness; swapping a pair reverses its turn.
void rotateX(Mat4* m, f32 radians) { turnColumns(m->m + 4, m->m + 8, radians); }
// X' = X c - Z s, Z' = Z c + X s: the pair (Z, X).
void rotateY(Mat4* m, f32 radians) { turnColumns(m->m + 8, m->m + 0, radians); }
void rotateZ(Mat4* m, f32 radians) { turnColumns(m->m + 0, m->m + 4, radians); }

// Transposes the rotation and turns the negated translation by it. This is an inverse only while
// the axes are perpendicular and of unit length.
void rigidInverse(Mat4* out, const Mat4* mat) {
  // The copy lets out and mat be the same matrix.
  Mat4 in = *mat;
  const f32* m = in.m;
  f32* o = out->m;
  o[0] = m[0]; o[1] = m[4]; o[2] = m[8];  o[3] = 0.0f;
  o[4] = m[1]; o[5] = m[5]; o[6] = m[9];  o[7] = 0.0f;
  o[8] = m[2]; o[9] = m[6]; o[10] = m[10]; o[11] = 0.0f;
  o[12] = -(m[0] * m[12] + m[1] * m[13] + m[2] * m[14]);
  o[13] = -(m[4] * m[12] + m[5] * m[13] + m[6] * m[14]);
  o[14] = -(m[8] * m[12] + m[9] * m[13] + m[10] * m[14]);
  o[15] = 1.0f;
}

// Clears twelve floats although the matrix itself takes nine, so the buffer must have room for all
// twelve.
void mat3Identity(f32* twelve) {
  for (int i = 0; i < 12; ++i) twelve[i] = 0.0f;
  twelve[0] = twelve[4] = twelve[8] = 1.0f;
}

void mat3TransformVector(Vec3* out, const Mat3* mat, const Vec3* v) {
  const f32* m = mat->m;
  Vec3 r;
  r.x = m[0] * v->x + m[3] * v->y + m[6] * v->z;
  r.y = m[1] * v->x + m[4] * v->y + m[7] * v->z;
  r.z = m[2] * v->x + m[5] * v->y + m[8] * v->z;
  *out = r;
}

void mat3RotateX(Mat3* m, f32 radians) { turnColumns(m->m + 3, m->m + 6, radians); }
void mat3RotateY(Mat3* m, f32 radians) { turnColumns(m->m + 6, m->m + 0, radians); }
void mat3RotateZ(Mat3* m, f32 radians) { turnColumns(m->m + 0, m->m + 3, radians); }

// ---------------------------------------------------------------- boxes

void boxUnion(const Box* a, Box* b) {
  // An invalid b is not replaced by a, so a running union must start from a valid box.
  if (!a->valid || !b->valid) return;
  for (int i = 0; i < 3; ++i) {
    if (a->min[i] < b->min[i]) b->min[i] = a->min[i];
    if (a->max[i] > b->max[i]) b->max[i] = a->max[i];
  }
}

void boxExtend(Box* b, const Vec3* p) {
  if (!b->valid) return;
  const f32 v[3] = {p->x, p->y, p->z};
  for (int i = 0; i < 3; ++i) {
    if (v[i] < b->min[i]) b->min[i] = v[i];
    if (v[i] > b->max[i]) b->max[i] = v[i];
  }
}

bool boxEqual(const Box* a, const Box* b) {
  if (!a->valid && !b->valid) return true;
  for (int i = 0; i < 3; ++i)
    if (a->min[i] != b->min[i] || a->max[i] != b->max[i]) return false;
  return true;
}

// Encloses the eight transformed corners in a new axis-aligned box, so rotation usually enlarges
// it: a square of side 2 turned 45 degrees about its normal needs about 2.83. Bits 0, 1 and 2 of k
// choose min or max on x, y and z.
void boxTransform(const Box* in, Box* out, const Mat4* m) {
  Box src = *in;
  Box r = {};
  for (int k = 0; k < 8; ++k) {
    Vec3 c = {(k & 1) ? src.max[0] : src.min[0], (k & 2) ? src.max[1] : src.min[1],
              (k & 4) ? src.max[2] : src.min[2]};
    Vec3 p;
    transformPoint(&p, m, &c);
    const f32 v[3] = {p.x, p.y, p.z};
    for (int i = 0; i < 3; ++i) {
      // The first corner seeds the bounds; otherwise the zeros in r would stretch the box to the
      // origin.
      if (k == 0 || v[i] < r.min[i]) r.min[i] = v[i];
      if (k == 0 || v[i] > r.max[i]) r.max[i] = v[i];
    }
  }
  r.valid = 1;
  *out = r;
}

// One axis with a gap of at least the margin is enough to separate the boxes, and exact contact at
// zero margin counts as apart. Invalid boxes are reported as not apart.
bool boxesApart(const Box* a, const Box* b, const Vec3* margin) {
  if (!a->valid || !b->valid) return false;
  const f32 g[3] = {margin->x, margin->y, margin->z};
  for (int i = 0; i < 3; ++i)
    if (b->max[i] + g[i] <= a->min[i]) return true;
  for (int i = 0; i < 3; ++i)
    if (a->max[i] + g[i] <= b->min[i]) return true;
  return false;
}

// Shrinks a in place to the overlap. On false, a is left with min above max on some axis; boxes
// that just touch still count as overlapping. With an invalid box, a stays unchanged and the
// result is true.
bool boxIntersect(Box* a, const Box* b) {
  if (!a->valid || !b->valid) return true;
  bool nonEmpty = true;
  for (int i = 0; i < 3; ++i) {
    if (b->min[i] > a->min[i]) a->min[i] = b->min[i];
    if (b->max[i] < a->max[i]) a->max[i] = b->max[i];
    if (a->min[i] > a->max[i]) nonEmpty = false;
  }
  return nonEmpty;
}

void boxCentre(Vec3* out, const Box* b) {
  out->x = (b->min[0] + b->max[0]) * 0.5f;
  out->y = (b->min[1] + b->max[1]) * 0.5f;
  out->z = (b->min[2] + b->max[2]) * 0.5f;
}

// The points are the two ends of a diameter.
void sphereFromPoints(Sphere* out, Vec3 a, Vec3 b) {
  out->centre[0] = (a.x + b.x) * 0.5f;
  out->centre[1] = (a.y + b.y) * 0.5f;
  out->centre[2] = (a.z + b.z) * 0.5f;
  f32 dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
  out->radius = floatSqrt(dx * dx + dy * dy + dz * dz) * 0.5f;
  out->valid = 1;
}

void sphereFromBox(Sphere* out, const Box* b) {
  out->centre[0] = out->centre[1] = out->centre[2] = 0.0f;
  out->radius = 0.0f;
  out->valid = b->valid;
  if (!b->valid) return;
  Vec3 c;
  boxCentre(&c, b);
  out->centre[0] = c.x;
  out->centre[1] = c.y;
  out->centre[2] = c.z;
  f32 dx = b->max[0] - c.x, dy = b->max[1] - c.y, dz = b->max[2] - c.z;
  // Distance from the centre to a corner, so the sphere encloses the whole box: a cube of side 2
  // gets radius 1.732.
  out->radius = floatSqrt(dx * dx + dy * dy + dz * dz);
}

bool sphereApartFromBox(const Sphere* s, const Vec3* margin, const Box* b) {
  if (!s->valid || !b->valid) return false;
  const f32 g[3] = {margin->x, margin->y, margin->z};
  // Sums the squared distance from the centre to the nearest point of the widened box; an axis on
  // which the centre lies within the box adds nothing. Offsets of 3 and 4 give 25, so a radius of
  // 5 touches and is not apart.
  f32 d2 = 0.0f;
  for (int i = 0; i < 3; ++i) {
    f32 lo = b->min[i] - g[i], hi = b->max[i] + g[i], c = s->centre[i];
    if (c < lo) {
      f32 e = lo - c;
      d2 += e * e;
    } else if (c > hi) {
      f32 e = c - hi;
      d2 += e * e;
    }
  }
  return d2 > s->radius * s->radius;
}

void rectIntersect(const Rect* a, const Rect* b, Rect* out) {
  i32 x = a->x > b->x ? a->x : b->x;
  i32 y = a->y > b->y ? a->y : b->y;
  i32 ax = a->x + a->w, bx = b->x + b->w;
  i32 ay = a->y + a->h, by = b->y + b->h;
  out->x = x;
  out->y = y;
  // Width or height goes negative when the rectangles miss each other: x 0, w 10 against x 15, w 5
  // gives w -5. Callers must treat sizes of zero or less as empty.
  out->w = (ax < bx ? ax : bx) - x;
  out->h = (ay < by ? ay : by) - y;
}

// ---------------------------------------------------------------- poses

void placementZero(Placement* p) { *p = Placement{0, 0, 0, 0, 0, 0}; }

void placementAt(Placement* p, f32 x, f32 y, f32 z) { *p = Placement{x, y, z, 0, 0, 0}; }

void placementAtPoint(Placement* p, const Vec3* pos) { placementAt(p, pos->x, pos->y, pos->z); }

void placementFrom(Placement* p, const Vec3* position, const Vec3* angles) {
  *p = Placement{position->x, position->y, position->z, angles->x, angles->y, angles->z};
}

// ---------------------------------------------------------------- culling

f32 coneDistance(const Cone* c, f32 x, f32 y, f32 z) {
  f32 dx = x - c->origin.x, dy = y - c->origin.y, dz = z - c->origin.z;
  // The distance along the axis, which must be of unit length. At or behind the origin the radius
  // does not grow and the full offset counts, which closes the cone with a round end.
  f32 t = dx * c->axis.x + dy * c->axis.y + dz * c->axis.z;
  f32 r = c->radius;
  if (t > 0.0f) {
    dx -= c->axis.x * t;
    dy -= c->axis.y * t;
    dz -= c->axis.z * t;
    r = c->radius + c->slope * t;
  }
  // Negative means inside. With radius 1, slope 0.5 and a point 2 along the axis and 4 away from
  // it, the radius there is 2 and the gap is 2 before slopeNorm rescales it.
  return (floatSqrt(dx * dx + dy * dy + dz * dz) - r) / c->slopeNorm;
}

void planeFromNormalPoint(const Vec3* point, Plane* out, const Vec3* normal) {
  out->normal[0] = normal->x;
  out->normal[1] = normal->y;
  out->normal[2] = normal->z;
  out->d = -(normal->x * point->x + normal->y * point->y + normal->z * point->z);
  // A set bit makes cornerDistance take min on that axis, so minCornerMask picks the corner with
  // the lowest signed distance and its complement the highest. Normal (1, -1, 0) gives masks 1 and
  // 6.
  u8 mask = 0;
  if (normal->x > 0.0f) mask |= 1;
  if (normal->y > 0.0f) mask |= 2;
  if (normal->z > 0.0f) mask |= 4;
  out->minCornerMask = mask;
  out->maxCornerMask = (u8)(7 - mask);
}

static f32 planeDistance(const Plane* p, f32 x, f32 y, f32 z) {
  return p->normal[0] * x + p->normal[1] * y + p->normal[2] * z + p->d;
}

// Bit 0 of the mask stands for the cone, bits 1 to 5 for planes 0 to 4. A bit is cleared once the
// sphere lies wholly inside that surface, so anything enclosed by the sphere can skip it. Bits may
// already be cleared when the result is false, so siblings need their own copy of the mask.
bool frustumTestSphere(const Frustum* f, u8* mask, const Sphere* s) {
  if (!s->valid) return true;
  const f32* c = s->centre;
  if (*mask & 1) {
    f32 dist = coneDistance(&f->cone, c[0], c[1], c[2]);
    if (dist >= s->radius) return false;
    if (dist <= -s->radius) *mask &= (u8)~1u;
  }
  for (int k = 1; k <= 5; ++k) {
    u8 bit = (u8)(1u << k);
    if (!(*mask & bit)) continue;
    f32 dist = planeDistance(&f->planes[k - 1], c[0], c[1], c[2]);
    if (dist >= s->radius) return false;
    if (dist <= -s->radius) *mask &= (u8)~bit;
  }
  return true;
}

// The corner taking min on the axes set in cornerMask, max on the others.
static f32 cornerDistance(const Plane* p, const Box* b, u8 cornerMask) {
  f32 x = (cornerMask & 1) ? b->min[0] : b->max[0];
  f32 y = (cornerMask & 2) ? b->min[1] : b->max[1];
  f32 z = (cornerMask & 4) ? b->min[2] : b->max[2];
  return planeDistance(p, x, y, z);
}

bool frustumTestBox(const Box* b, const Frustum* f, u8* mask) {
  if (!b->valid) return true;
  // Rejection runs first over all the planes, so a box that fails leaves the mask untouched. The
  // cone is not tested here and its bit stays as it was.
  for (int k = 1; k <= 5; ++k) {
    if (!(*mask & (1u << k))) continue;
    const Plane* p = &f->planes[k - 1];
    // If even the lowest corner is outside, the whole box is. A box outside near a frustum edge
    // can still pass, because each plane is judged alone.
    if (cornerDistance(p, b, p->minCornerMask) > 0.0f) return false;
  }
  for (int k = 1; k <= 5; ++k) {
    u8 bit = (u8)(1u << k);
    if (!(*mask & bit)) continue;
    const Plane* p = &f->planes[k - 1];
    if (cornerDistance(p, b, p->maxCornerMask) < 0.0f) *mask &= (u8)~bit;
  }
  return true;
}

bool boxMeetsShadowPrism(const Box* b, Vec3 origin, Vec3 direction, Vec3 halfExtent) {
  const f32 o[3] = {origin.x, origin.y, origin.z};
  const f32 d[3] = {direction.x, direction.y, direction.z};
  const f32 h[3] = {halfExtent.x, halfExtent.y, halfExtent.z};
  f32 lo[3], hi[3];
  // Widening the box by the half extents reduces the swept volume to a single ray from origin.
  for (int i = 0; i < 3; ++i) {
    lo[i] = b->min[i] - h[i];
    hi[i] = b->max[i] + h[i];
  }
  static const int kOrder[3] = {0, 2, 1};  // x, then z, then y
  for (int n = 0; n < 3; ++n) {
    int i = kOrder[n];
    // Outside or on a face and not moving toward the box on this axis, the ray cannot enter it.
    // The axis order affects only how soon this is found.
    if ((o[i] >= hi[i] && d[i] >= 0.0f) || (o[i] <= lo[i] && d[i] <= 0.0f)) return false;
  }
  if (o[0] > lo[0] && o[0] < hi[0] && o[1] > lo[1] && o[1] < hi[1] && o[2] > lo[2] && o[2] < hi[2])
    return true;
  for (int i = 0; i < 3; ++i) {
    f32 face;
    if (o[i] >= hi[i] && d[i] < 0.0f)
      face = hi[i];
    else if (o[i] <= lo[i] && d[i] > 0.0f)
      face = lo[i];
    else
      continue;
    // Where the ray reaches the facing side, the other two coordinates must lie within the box.
    // From (0, 10, 0) along (0.5, -1, 0), a top face at y 2 is met at t 8 with x 4, a hit if x
    // spans 3..6. d[i] is nonzero here, and t has no upper limit.
    f32 t = (face - o[i]) / d[i];
    bool inside = true;
    for (int j = 0; j < 3; ++j) {
      if (j == i) continue;
      f32 p = o[j] + d[j] * t;
      if (p < lo[j] || p > hi[j]) inside = false;
    }
    if (inside) return true;
  }
  return false;
}

// Approximates atan2(a, b) in degrees, exact at multiples of 45 and within about four degrees
// elsewhere: (1, 3) gives 45 - 45 * 2 / 4 = 22.5 against a true 18.4. The early return avoids
// dividing zero by zero.
f32 fastAtan2Deg(f32 a, f32 b) {
  if (a == 0 && b == 0) return 0;
  if (a >= 0) {
    if (b >= 0) return 45 - 45 * (b - a) / (a + b);
    // Negative b mirrors the first-quadrant angle about 90, so (1, -1) gives 135; the negative a
    // cases below repeat both forms with the sign flipped.
    return 180 - (45 - 45 * (-b - a) / (a - b));
  }
  if (b >= 0) return -(45 - 45 * (b + a) / (b - a));
  return -(180 - (45 - 45 * (a - b) / (-a - b)));
}
