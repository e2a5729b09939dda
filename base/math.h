#pragma once
// Value types and small routines shared by the whole game. Everything is
// single precision and stored as f32 after each routine: the generated city
// and its child ids depend on these exact roundings, so do not "improve"
// the approximations (invLength, approxLength) or reorder arithmetic.
#include "base/types.h"

struct Vec3 {
  f32 x, y, z;
};

// Component-wise value helpers, each one f32 operation per component.
inline Vec3 add(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 sub(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 scaled(Vec3 a, f32 k) { return {a.x * k, a.y * k, a.z * k}; }
inline f32 dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Column-major as in OpenGL: X axis 0-2, Y axis 4-6, Z axis 8-10,
// translation 12-14.
struct Mat4 {
  f32 m[16];
};

// Column-major rotation: columns 0-2, 3-5, 6-8.
struct Mat3 {
  f32 m[9];
};

// An invalid box has no extent yet: unions skip it, overlap tests treat it
// as overlapping, the frustum lets it pass.
struct Box {
  f32 min[3];
  f32 max[3];
  u8 valid;
};

struct Sphere {
  f32 centre[3];
  f32 radius;
  u8 valid;
};

struct Rect {
  i32 x, y, w, h;
};

// Position and angles in degrees; applied as translate, yaw, pitch, roll.
struct Placement {
  f32 x, y, z;
  f32 pitch, yaw, roll;
};

struct RandomState {
  u32 seed;
};

struct Cone {
  Vec3 origin;  // apex
  Vec3 axis;    // unit
  f32 radius;   // at the apex
  f32 slope;    // radius growth per unit along the axis; 0 is a cylinder
  f32 slopeNorm;  // sqrt(slope^2 + 1)
};

// Outside when normal . p + d > 0. The masks pick a box's nearest corner
// (minimum on the set axes) and farthest corner.
struct Plane {
  f32 normal[3];
  f32 d;
  u8 minCornerMask;
  u8 maxCornerMask;
};

// Test masks: bit 0 the cone, bits 1-5 planes 0-4. A test clears the bit of
// every surface that wholly contains the shape, so children skip it.
struct Frustum {
  Cone cone;
  Plane planes[5];
};

// Degrees to radians as the game writes it (a double constant).
constexpr f64 kDegToRad = 0.01745329;

// --- Random draws: seed = seed * 214013 + 2531011, output bits 16-30. ---
// The step and the output alone, for rules that carry a bare seed.
constexpr u32 nextSeed(u32 seed) { return seed * 214013u + 2531011u; }
constexpr u32 seedOutput(u32 seed) { return (seed >> 16) & 0x7fffu; }
// Advances the seed and returns the new seed (for chances read from its bits).
inline u32 randStepSeed(RandomState* r) {
  r->seed = nextSeed(r->seed);
  return r->seed;
}
u32 randNext(RandomState* r);
void randNextTo(u32* out, RandomState* r);
f32 randUnit(RandomState* r);                    // output / 32767.0, 0..1 inclusive
i32 randRange(RandomState* r, i32 lo, i32 hi);   // lo..hi
f32 randLerp(RandomState* r, f32 a, f32 b);
i32 randChoice389(RandomState* r);               // 3, 8 or 9
i32 randChoice01247(RandomState* r);             // 0, 1, 2, 4 or 7
void randVector(Vec3* out, RandomState* r);      // first draw goes to z

// One of four values by bits 16-17 of the new seed (the type is the first
// argument's).
template <class T>
struct RandSame {
  typedef T type;
};
template <class T>
T randPickOf4(RandomState* r, T a, typename RandSame<T>::type b, typename RandSame<T>::type c,
              typename RandSame<T>::type d) {
  switch ((randStepSeed(r) >> 16) & 3u) {
    case 0: return a;
    case 1: return b;
    case 2: return c;
    default: return d;
  }
}

// "The C library generator": the same 15-bit step with one global seed that
// starts at 1. glibc's rand uses another rule, so everything drawn from "the
// C library's rand" calls these.
void crtSrand(u32 seed);
i32 crtRand();  // 0..32767
// Its seed, kept for the whole run as the library keeps it; tests put it back.
struct CrtRandom {
  static inline RandomState state = {1};

  // The seed back to 1.
  static void resetToStart();
};

// --- Angles ---
// Angle of the direction (a, b) in degrees from +b toward +a, in (-180, 180];
// piecewise linear between the multiples of 45 degrees, exact at them.
f32 fastAtan2Deg(f32 a, f32 b);

// --- Vectors ---
f32 floatSqrt(f32 v);
f32 invLength(const Vec3* v);     // bit trick with one Newton step; finite for 0
f32 approxLength(const Vec3* v);  // max + 0.34375 mid + 0.25 min
Vec3* normalize(Vec3* v);         // a zero vector stays zero
void crossProduct(Vec3* out, const Vec3* a, const Vec3* b);  // out may be a or b
Vec3* vecAddTo(Vec3* a, const Vec3* b);
void vecScaled(Vec3* out, const Vec3* v, f32 s);

// --- Matrices ---
void matrixFromAxes(Mat4* out, const Vec3* zAxis, const Vec3* translation, const Vec3* xAxis,
                    const Vec3* yAxis);
void matrixIdentity(Mat4* out);
void matrixRotationY(Mat4* out, f32 radians);  // X axis (c, 0, s), Z axis (-s, 0, c)
void rotateVector(Vec3* out, const Mat4* m, const Vec3* v);
void transformPoint(Vec3* out, const Mat4* m, const Vec3* p);
void translateLocal(Mat4* m, const Vec3* v);
void scaleAxes(Mat4* m, const Vec3* s);
void rotateX(Mat4* m, f32 radians);  // about the matrix's own axes
void rotateY(Mat4* m, f32 radians);
void rotateZ(Mat4* m, f32 radians);
void rigidInverse(Mat4* out, const Mat4* m);
// The renderer keeps its camera rotation as a Mat3 plus three f32, all twelve
// reset here.
void mat3Identity(f32* twelve);
void mat3TransformVector(Vec3* out, const Mat3* m, const Vec3* v);
void mat3RotateX(Mat3* m, f32 radians);
void mat3RotateY(Mat3* m, f32 radians);
void mat3RotateZ(Mat3* m, f32 radians);

// --- Boxes, spheres, rectangles ---
void boxUnion(const Box* a, Box* b);        // b grows to hold a when both valid
void boxExtend(Box* b, const Vec3* p);      // only a valid box grows
bool boxEqual(const Box* a, const Box* b);
void boxTransform(const Box* in, Box* out, const Mat4* m);  // out is valid
bool boxesApart(const Box* a, const Box* b, const Vec3* margin);
bool boxIntersect(Box* a, const Box* b);
void boxCentre(Vec3* out, const Box* b);
void sphereFromPoints(Sphere* out, Vec3 a, Vec3 b);
void sphereFromBox(Sphere* out, const Box* b);
bool sphereApartFromBox(const Sphere* s, const Vec3* margin, const Box* b);
void rectIntersect(const Rect* a, const Rect* b, Rect* out);

// --- Poses ---
void placementZero(Placement* p);
void placementAt(Placement* p, f32 x, f32 y, f32 z);
void placementAtPoint(Placement* p, const Vec3* pos);
void placementFrom(Placement* p, const Vec3* position, const Vec3* angles);

// --- Culling ---
f32 coneDistance(const Cone* c, f32 x, f32 y, f32 z);  // negative inside
void planeFromNormalPoint(const Vec3* point, Plane* out, const Vec3* normal);
bool frustumTestSphere(const Frustum* f, u8* mask, const Sphere* s);
bool frustumTestBox(const Box* b, const Frustum* f, u8* mask);  // planes only
bool boxMeetsShadowPrism(const Box* b, Vec3 origin, Vec3 direction, Vec3 halfExtent);
