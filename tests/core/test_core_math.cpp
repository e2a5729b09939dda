/*
 * Pins the results of the maths library, in many places to the exact bit: random draws, vectors,
 * matrices, boxes, spheres, and the culling and shadow tests. The random tests work backwards: the
 * generator's step is inverted to find the seed that yields a wanted output, so a function can be
 * handed the very draw where its rounding or limit matters. The geometry tests use small shapes
 * placed on and just beside a boundary, because touching counts differently from one function to
 * the next. Several calls write into their own operand, which requires the function to read
 * everything it needs before it stores.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>

#include "base/math.h"

namespace {

// The seed whose next step yields exactly `next` (the step is a bijection:
// the multiplier is odd, so it has an inverse modulo 2^32).
u32 seedBefore(u32 next) {
  // An odd number is its own inverse modulo 8, so `inv` starts with three correct low bits. Each
  // round of the loop doubles that: 6, 12, 24, then more than 32. The arithmetic must stay
  // unsigned, because it relies on wrapping.
  u32 a = 214013u, inv = a;
  for (int i = 0; i < 5; ++i) inv *= 2u - a * inv;
  // Undoes next = seed * 214013 + 2531011 in reverse order: first the addition, then the
  // multiplication.
  return (next - 2531011u) * inv;
}
// An output is bits 16 to 30 of the new seed, so the wanted value is shifted there and the low 16
// bits become zero. Outputs range from 0 to 32767.
RandomState stateGiving(u32 output) { return RandomState{seedBefore(output << 16)}; }

// Lets a test compare floats bit by bit, where a difference in the last place still shows.
u32 bitsOf(f32 f) {
  u32 u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

Box box(f32 x0, f32 y0, f32 z0, f32 x1, f32 y1, f32 z1) { return Box{{x0, y0, z0}, {x1, y1, z1}, 1}; }
// The corners hold real numbers although the box is invalid, so a test can tell whether a function
// left them alone.
Box invalidBox() { return Box{{1, 2, 3}, {4, 5, 6}, 0}; }

}  // namespace

// From seed 0 the first new seed is 2531011, and shifted right by 16 that is 38.
TEST(Random, SequenceFromSeedZero) {
  RandomState r{0};
  const u32 expected[] = {38, 7719, 21238, 2437};
  for (u32 e : expected) EXPECT_EQ(randNext(&r), e);
}

// The bare-seed step the city, missions and menus use walks the same seeds.
TEST(Random, BareSeedStepWalksTheStatesSequence) {
  // Both forms advance side by side: randNext changes the state in place, while nextSeed returns
  // the new seed and seedOutput reads the value from it.
  RandomState r{0};
  u32 seed = 0;
  const u32 expected[] = {38, 7719, 21238, 2437};
  for (u32 e : expected) {
    seed = nextSeed(seed);
    EXPECT_EQ(seedOutput(seed), e);
    EXPECT_EQ(randNext(&r), e);
    EXPECT_EQ(r.seed, seed);
  }
}

// Checks the helper itself, on which the tables below depend.
TEST(Random, StepHelperInvertsTheStep) {
  RandomState r = stateGiving(32767);
  EXPECT_EQ(randNext(&r), 32767u);
  EXPECT_EQ(r.seed, 32767u << 16);
}

// The output is divided by 32767, not 32768, so exactly 1 can be returned; code that scales the
// result to an index must allow for that.
TEST(Random, UnitReachesBothEnds) {
  RandomState lo = stateGiving(0), hi = stateGiving(32767);
  EXPECT_EQ(randUnit(&lo), 0.0f);
  EXPECT_EQ(randUnit(&hi), 1.0f);
}

// The draw is taken even when the answer is forced, so the bounds never shift the place of later
// draws in the sequence.
TEST(Random, RangeSingleValueStillAdvances) {
  RandomState r{0};
  EXPECT_EQ(randRange(&r, 5, 5), 5);
  EXPECT_EQ(randRange(&r, 5, 5), 5);
  EXPECT_EQ(randNext(&r), 21238u);  // two draws were taken
}

// lo + output * (hi - lo + 1) / 32768, also where the product passes 2^31.
TEST(Random, RangeTable) {
  // For 0 to 9 with output 16384 the sum is 16384 * 10 / 32768 = 5. With more than 32768 values
  // some are never drawn: 0 to 65535 ends at 65534. The full i32 range has 2^32 values, so even
  // the count needs 64 bits.
  struct Case { i32 lo, hi; u32 output; i32 expected; };
  const Case cases[] = {
      {-5, 5, 0, -5},
      {-5, 5, 32767, 5},
      {0, 9, 16384, 5},
      {0, 65535, 32767, 65534},
      {0, 99999, 32767, 99996},  // 32767 * 100000 overflows i32
      {INT_MIN, INT_MAX, 0, INT_MIN},
      {INT_MIN, INT_MAX, 32767, 2147352576},  // INT_MIN + 32767 * 2^17
      {-1000000, 1000000, 16384, 0},
  };
  for (const Case& c : cases) {
    RandomState r = stateGiving(c.output);
    EXPECT_EQ(randRange(&r, c.lo, c.hi), c.expected) << c.lo << ".." << c.hi << " @" << c.output;
  }
}

TEST(Random, ChoiceTables) {
  // The outputs after 0 are the first ones to reach a new part: 6554 is the first in the second
  // fifth and 10923 the first in the second third. One lower would still give the previous choice.
  struct Case { u32 output; i32 of389, of01247; };
  const Case cases[] = {
      {0, 3, 0}, {6554, 3, 1}, {10923, 8, 1}, {13108, 8, 2}, {19661, 8, 4}, {26215, 9, 7}, {32767, 9, 7},
  };
  for (const Case& c : cases) {
    // Two equal states, because each function takes a draw of its own.
    RandomState a = stateGiving(c.output), b = stateGiving(c.output);
    EXPECT_EQ(randChoice389(&a), c.of389) << c.output;
    EXPECT_EQ(randChoice01247(&b), c.of01247) << c.output;
  }
}

TEST(Random, PickOf4ByBits16And17) {
  for (u32 k = 0; k < 4; ++k) {
    // Bits 18 to 31 are all set here, so the right answer shows that bits above 17 are masked off.
    RandomState r{seedBefore((k << 16) | 0xfffc0000u)};
    EXPECT_EQ(randPickOf4(&r, 10, 11, 12, 13), (int)(10 + k));
  }
  RandomState f{seedBefore(2u << 16)};
  EXPECT_EQ(randPickOf4(&f, 0.5f, 1.5f, 2.5f, 3.5f), 2.5f);
  RandomState m{seedBefore(3u << 16)};
  EXPECT_EQ(randPickOf4(&m, 1.0f, 2, 3u, 4.0), 4.0f);  // mixed arguments take the first's type
}

TEST(Random, LerpAndVectorDrawOrder) {
  RandomState r{0};
  Vec3 v;
  // Each part is 2 * output / 32767 - 1, so the first draw of 38 puts z close to -1. Drawing in x,
  // y, z order would give different vectors from the same seed.
  randVector(&v, &r);  // draws 38, 7719, 21238: the first goes to z
  EXPECT_FLOAT_EQ(v.z, 2.0f * (f32)(38 / 32767.0) - 1.0f);
  EXPECT_FLOAT_EQ(v.y, 2.0f * (f32)(7719 / 32767.0) - 1.0f);
  EXPECT_FLOAT_EQ(v.x, 2.0f * (f32)(21238 / 32767.0) - 1.0f);
  RandomState top = stateGiving(32767);
  EXPECT_EQ(randLerp(&top, 2.0f, 6.0f), 6.0f);
}

// The C library generator's rule: seed 1 gives 41, 18467, 6334 first.
TEST(Random, LibraryGenerator) {
  // Same step as randNext, but on a seed kept inside the library: seed 1 becomes 2745024, and
  // shifted right by 16 that is 41.
  crtSrand(1);
  EXPECT_EQ(crtRand(), 41);
  EXPECT_EQ(crtRand(), 18467);
  EXPECT_EQ(crtRand(), 6334);
  crtSrand(0);
  EXPECT_EQ(crtRand(), 38);
}

TEST(Vectors, ApproxLength) {
  // The estimate is the largest part plus 0.34375 of the middle one plus 0.25 of the smallest,
  // signs dropped: 4 + 0.34375 * 3 = 5.03125. The three cases show that the order of the axes does
  // not matter.
  const Vec3 cases[] = {{3, 4, 0}, {0, -3, 4}, {-4, 0, -3}};
  for (const Vec3& v : cases) EXPECT_EQ(approxLength(&v), 5.03125f);
  Vec3 all = {2, -8, 4};
  EXPECT_EQ(approxLength(&all), 8.0f + 0.34375f * 4.0f + 0.25f * 2.0f);
}

TEST(Vectors, InvLengthUsesItsOwnConstant) {
  // 0x5F3759D5 with one Newton step; the common 0x5F3759DF gives 0x3f7f910f.
  Vec3 unit = {1, 0, 0};
  EXPECT_EQ(bitsOf(invLength(&unit)), 0x3f7f910eu);
  Vec3 five = {3, 4, 0};
  EXPECT_EQ(bitsOf(invLength(&five)), 0x3e4c7b7au);
  // One Newton step leaves a small error: the result is about 0.1997, so a normalized vector is
  // only nearly of length 1.
  EXPECT_NEAR(invLength(&five), 0.2f, 0.001f);
}

TEST(Vectors, ZeroVectorStaysZero) {
  Vec3 z = {0, 0, 0};
  // The estimate starts from the bits of the squared length and never divides, so a zero length
  // gives a large but finite factor. Zero times that stays zero, where a true division would give
  // NaN.
  EXPECT_TRUE(std::isfinite(invLength(&z)));
  EXPECT_EQ(normalize(&z), &z);
  EXPECT_EQ(z.x, 0.0f);
  EXPECT_EQ(z.y, 0.0f);
  EXPECT_EQ(z.z, 0.0f);
}

TEST(Vectors, CrossIntoOperand) {
  Vec3 a = {1, 0, 0}, b = {0, 1, 0};
  // The result goes into the first operand. If x were stored before z is worked out, z would
  // become 0 instead of 1.
  crossProduct(&a, &a, &b);
  EXPECT_EQ(a.x, 0.0f);
  EXPECT_EQ(a.y, 0.0f);
  EXPECT_EQ(a.z, 1.0f);
}

TEST(Matrices, RotationConventions) {
  const f32 t = 0.5f, c = std::cos(t), s = std::sin(t);
  Mat4 y;
  matrixRotationY(&y, t);
  // Stored column by column: the first four numbers are where the x axis goes, here (c, 0, s).
  const f32 expectY[16] = {c, 0, s, 0, 0, 1, 0, 0, -s, 0, c, 0, 0, 0, 0, 1};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(y.m[i], expectY[i]) << i;

  // The in-place turns work on the matrix's own columns.
  struct Case { void (*turn)(Mat4*, f32); int p, q; };  // P' = P c + Q s, Q' = Q c - P s
  // p and q are the first indices of the two columns that are mixed; rotateY takes z before x,
  // which sets the direction of its turn.
  const Case cases[] = {{rotateX, 4, 8}, {rotateY, 8, 0}, {rotateZ, 0, 4}};
  for (const Case& k : cases) {
    Mat4 m;
    // Sixteen different values, so a mix-up of rows or columns cannot cancel out.
    for (int i = 0; i < 16; ++i) m.m[i] = (f32)(i + 1);
    Mat4 before = m;
    k.turn(&m, t);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(m.m[k.p + i], before.m[k.p + i] * c + before.m[k.q + i] * s);
      EXPECT_EQ(m.m[k.q + i], before.m[k.q + i] * c - before.m[k.p + i] * s);
    }
    // The translation column must not move: the turn happens about the matrix's own origin.
    for (int i = 12; i < 16; ++i) EXPECT_EQ(m.m[i], before.m[i]);
  }
}

TEST(Matrices, RigidInverseUndoesTransform) {
  Mat4 m;
  matrixIdentity(&m);
  rotateY(&m, 0.7f);
  rotateX(&m, -0.3f);
  rotateZ(&m, 1.1f);
  Vec3 move = {4, -2, 9};
  translateLocal(&m, &move);
  Mat4 inv;
  // Works only for rotation plus translation, which is all that `m` was built from.
  rigidInverse(&inv, &m);
  const Vec3 points[] = {{0, 0, 0}, {1, 2, 3}, {-7, 0.5f, 11}};
  for (const Vec3& p : points) {
    Vec3 w, back;
    transformPoint(&w, &m, &p);
    transformPoint(&back, &inv, &w);
    EXPECT_NEAR(back.x, p.x, 1e-4f);
    EXPECT_NEAR(back.y, p.y, 1e-4f);
    EXPECT_NEAR(back.z, p.z, 1e-4f);
  }
  // Must match the separate result exactly, which it could not if entries were overwritten before
  // they were read.
  rigidInverse(&m, &m);  // in place
  for (int i = 0; i < 16; ++i) EXPECT_EQ(m.m[i], inv.m[i]);
}

TEST(Matrices, FromAxesAndMat3) {
  Vec3 z = {0, 0, 1}, t = {5, 6, 7}, x = {1, 0, 0}, y = {0, 1, 0};
  Mat4 m;
  // The z axis and the translation come first, then x and y; swapped arguments would still
  // compile, since all are vectors.
  matrixFromAxes(&m, &z, &t, &x, &y);
  EXPECT_EQ(m.m[12], 5.0f);
  EXPECT_EQ(m.m[15], 1.0f);
  EXPECT_EQ(m.m[3], 0.0f);
  f32 cam[12];
  // Filled with 9 so that an entry left unwritten shows. mat3Identity writes twelve floats, not
  // nine, so its buffer needs room for all of them.
  for (f32& f : cam) f = 9.0f;
  mat3Identity(cam);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(cam[i], (i == 0 || i == 4 || i == 8) ? 1.0f : 0.0f) << i;
  Mat3 r;
  std::memcpy(r.m, cam, sizeof r.m);
  mat3RotateZ(&r, (f32)(90 * kDegToRad));
  Vec3 v = {1, 0, 0}, out;
  mat3TransformVector(&out, &r, &v);  // X' = X c + Y s
  EXPECT_NEAR(out.x, 0.0f, 1e-6f);
  EXPECT_NEAR(out.y, 1.0f, 1e-6f);
}

// An invalid box stands for unknown bounds. It does not grow, is never reported as apart, limits
// nothing when intersected, and equals any other invalid box whatever its corners hold.
TEST(Boxes, InvalidBoxRules) {
  Box inv = invalidBox(), b = box(0, 0, 0, 1, 1, 1);
  Box target = inv;
  boxUnion(&b, &target);
  EXPECT_EQ(std::memcmp(&target, &inv, sizeof inv), 0);
  Vec3 p = {9, 9, 9};
  boxExtend(&target, &p);
  EXPECT_EQ(std::memcmp(&target, &inv, sizeof inv), 0);
  Vec3 zero = {0, 0, 0};
  EXPECT_FALSE(boxesApart(&inv, &b, &zero));
  EXPECT_FALSE(boxesApart(&b, &inv, &zero));
  Box a = b;
  EXPECT_TRUE(boxIntersect(&a, &inv));
  EXPECT_EQ(std::memcmp(&a, &b, sizeof b), 0);
  Box other = {{7, 7, 7}, {8, 8, 8}, 0};
  EXPECT_TRUE(boxEqual(&inv, &other));
  Sphere s;
  sphereFromBox(&s, &inv);
  EXPECT_EQ(s.valid, 0);
  EXPECT_EQ(s.centre[0], 0.0f);
  EXPECT_EQ(s.centre[1], 0.0f);
  EXPECT_EQ(s.centre[2], 0.0f);
}

TEST(Boxes, ApartTable) {
  // Boxes are apart once the gap on one axis is at least the margin. With a gap of 0.5, a margin
  // of 0.5 still says apart and 0.6 does not.
  struct Case { Box a, b; Vec3 margin; bool apart; };
  const Case cases[] = {
      {box(0, 0, 0, 1, 1, 1), box(1, 0, 0, 2, 1, 1), {0, 0, 0}, true},     // touching
      {box(0, 0, 0, 1, 1, 1), box(0, -2, 0, 1, 0, 1), {0, 0, 0}, true},    // touching below
      {box(0, 0, 0, 1, 1, 1), box(0.5f, 0, 0, 2, 1, 1), {0, 0, 0}, false},
      {box(0, 0, 0, 1, 1, 1), box(1.5f, 0, 0, 2, 1, 1), {0.5f, 0, 0}, true},
      {box(0, 0, 0, 1, 1, 1), box(1.5f, 0, 0, 2, 1, 1), {0.6f, 0, 0}, false},
      {box(0, 0, 0, 1, 1, 1), box(0, 0, 3, 1, 1, 4), {0, 0, 1}, true},
  };
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i)
    EXPECT_EQ(boxesApart(&cases[i].a, &cases[i].b, &cases[i].margin), cases[i].apart) << i;
}

TEST(Boxes, IntersectUnionTransform) {
  Box a = box(0, 0, 0, 2, 2, 2), b = box(1, 1, 1, 3, 3, 3);
  // The overlap replaces the first box, whereas boxUnion below grows its second argument.
  EXPECT_TRUE(boxIntersect(&a, &b));
  Box want = box(1, 1, 1, 2, 2, 2);
  EXPECT_TRUE(boxEqual(&a, &want));
  Box far = box(5, 0, 0, 6, 1, 1), c = box(0, 0, 0, 1, 1, 1);
  EXPECT_FALSE(boxIntersect(&c, &far));
  boxUnion(&far, &b);
  Box grown = box(1, 0, 0, 6, 3, 3);
  EXPECT_TRUE(boxEqual(&b, &grown));

  Mat4 m;
  matrixRotationY(&m, (f32)(90 * kDegToRad));
  m.m[12] = 10;
  Box in = box(0, 0, 0, 1, 2, 3), out;
  in.valid = 0;  // the result is valid whatever the input says
  // After the quarter turn the box's depth of 3 lies along -x, so minimum and maximum have to be
  // worked out anew: -3 to 0, moved by 10, is 7 to 10.
  boxTransform(&in, &out, &m);
  EXPECT_EQ(out.valid, 1);
  EXPECT_NEAR(out.min[0], 7.0f, 1e-5f);  // x' = x c - z s: -3 .. 0
  EXPECT_NEAR(out.max[0], 10.0f, 1e-5f);
  EXPECT_NEAR(out.min[2], 0.0f, 1e-5f);  // z' = x s + z c: 0 .. 1
  EXPECT_NEAR(out.max[2], 1.0f, 1e-5f);
  EXPECT_EQ(out.max[1], 2.0f);
}

TEST(Spheres, FromPointsBoxAndApart) {
  Sphere s;
  // The centre is the midpoint and the radius half the distance: (0, 6, 8) is 10 away, which gives
  // 5.
  sphereFromPoints(&s, Vec3{0, 0, 0}, Vec3{0, 6, 8});
  EXPECT_EQ(s.radius, 5.0f);
  EXPECT_EQ(s.centre[1], 3.0f);
  Box b = box(-1, -2, -2, 1, 2, 2);
  sphereFromBox(&s, &b);
  // Half the box's diagonal: the half sizes 1, 2 and 2 give the square root of 9.
  EXPECT_EQ(s.radius, 3.0f);
  EXPECT_EQ(s.valid, 1);

  struct Case { Sphere s; Vec3 margin; bool apart; };
  const Box unit = box(0, 0, 0, 1, 1, 1);
  // The distance is taken to the nearest point of the box, which is 2 for the sphere at x 3. At
  // the corner each axis alone is only 3 away, less than the radius of 4, so axis-by-axis checks
  // would miss that the two are apart.
  const Case cases[] = {
      {{{3, 0.5f, 0.5f}, 1.9f, 1}, {0, 0, 0}, true},
      {{{3, 0.5f, 0.5f}, 2.0f, 1}, {0, 0, 0}, false},  // touching is not apart
      {{{3, 0.5f, 0.5f}, 1.5f, 1}, {0.5f, 0, 0}, false},
      {{{4, 4, 1}, 4.0f, 1}, {0, 0, 0}, true},         // corner: 3^2 + 3^2 > 16
      {{{0.5f, 0.5f, 0.5f}, 0.1f, 1}, {0, 0, 0}, false},
      {{{9, 9, 9}, 0.1f, 0}, {0, 0, 0}, false},        // invalid
  };
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i)
    EXPECT_EQ(sphereApartFromBox(&cases[i].s, &cases[i].margin, &unit), cases[i].apart) << i;
}

TEST(Rects, Intersect) {
  Rect a = {0, 0, 10, 10}, b = {5, -5, 10, 10}, out;
  // The overlap runs from the larger start to the smaller end: x 5 to 10 and y 0 to 5.
  rectIntersect(&a, &b, &out);
  EXPECT_EQ(out.x, 5);
  EXPECT_EQ(out.y, 0);
  EXPECT_EQ(out.w, 5);
  EXPECT_EQ(out.h, 5);
  Rect c = {20, 0, 5, 5};
  rectIntersect(&a, &c, &out);
  // Rectangles that do not meet are reported only by a width or height of zero or less, so callers
  // must look at both.
  EXPECT_LE(out.w, 0);
}

// A frustum whose first plane is z = 0 (outside above), the others far away,
// and a cone along -z with radius 1 at the apex (0, 0, 10) and no slope.
class FrustumTest : public ::testing::Test {
 protected:
  void SetUp() override {
    f.cone = Cone{{0, 0, 10}, {0, 0, -1}, 1.0f, 0.0f, 1.0f};
    Vec3 origin = {0, 0, 0}, up = {0, 0, 1};
    planeFromNormalPoint(&origin, &f.planes[0], &up);
    // Normals point outwards, so these four planes reject only what lies below z = -1000.
    for (int k = 1; k < 5; ++k) {
      Vec3 far = {0, 0, -1000}, down = {0, 0, -1};
      planeFromNormalPoint(&far, &f.planes[k], &down);
    }
  }
  Frustum f;
};

TEST_F(FrustumTest, PlaneMasks) {
  Vec3 p = {1, 2, 3}, n = {0.5f, -1, 0};
  Plane pl;
  planeFromNormalPoint(&p, &pl, &n);
  // One bit per axis, x lowest: axes with a positive normal part use the box's minimum corner, the
  // rest its maximum, and a zero part counts with the rest. The distance term is -(0.5 * 1 - 1 *
  // 2) = 1.5.
  EXPECT_EQ(pl.minCornerMask, 1);
  EXPECT_EQ(pl.maxCornerMask, 6);
  EXPECT_EQ(pl.d, 1.5f);
}

TEST_F(FrustumTest, SphereAgainstPlane) {
  // Bit 0 of the mask stands for the cone and bits 1 to 5 for the planes. A cleared bit means the
  // shape lies wholly inside, so what it contains needs no further test there.
  struct Case { f32 z, radius; bool visible; u8 maskAfter; };
  const Case cases[] = {
      {-2.0f, 2.0f, true, 0x00},   // touching from inside: plane 0 cleared
      {-1.0f, 2.0f, true, 0x02},   // straddling: kept
      {2.0f, 2.0f, false, 0x02},   // centre distance equals radius: outside
      {1.9f, 2.0f, true, 0x02},
  };
  for (const Case& c : cases) {
    u8 mask = 0x02;
    Sphere s = {{0, 0, c.z}, c.radius, 1};
    EXPECT_EQ(frustumTestSphere(&f, &mask, &s), c.visible) << c.z;
    EXPECT_EQ(mask, c.maskAfter) << c.z;
  }
  u8 mask = 0x3e;
  // An invalid sphere counts as visible and clears no bits, so whatever lies below it is still
  // tested.
  Sphere invalid = {{0, 0, 50}, 1, 0};
  EXPECT_TRUE(frustumTestSphere(&f, &mask, &invalid));
  EXPECT_EQ(mask, 0x3e);
  Sphere near = {{0, 0, -5}, 1, 1};  // wholly inside all five planes
  EXPECT_TRUE(frustumTestSphere(&f, &mask, &near));
  EXPECT_EQ(mask, 0x00);
}

TEST_F(FrustumTest, SphereAgainstCone) {
  u8 mask = 0x01;
  Sphere inside = {{0, 0, 5}, 0.5f, 1};
  EXPECT_TRUE(frustumTestSphere(&f, &mask, &inside));
  EXPECT_EQ(mask, 0x00);
  mask = 0x01;
  // It lies 3 from the axis, less the cone's radius of 1, which is more than its own radius of
  // 1.5.
  Sphere beside = {{3, 0, 5}, 1.5f, 1};  // 2 from the surface
  EXPECT_FALSE(frustumTestSphere(&f, &mask, &beside));
  EXPECT_EQ(coneDistance(&f.cone, 3, 0, 5), 2.0f);
  // 3 from the apex, less the radius of 1.
  EXPECT_EQ(coneDistance(&f.cone, 0, 0, 13), 2.0f);  // behind the apex: from the apex
}

TEST_F(FrustumTest, BoxAgainstPlanes) {
  // Only the corner nearest the inside decides visibility. A box that just touches the plane from
  // outside stays visible, unlike a sphere in the same position.
  struct Case { Box b; bool visible; u8 maskAfter; };
  const Case cases[] = {
      {box(-1, -1, -3, 1, 1, -1), true, 0x00},  // wholly inside plane 0
      {box(-1, -1, -1, 1, 1, 1), true, 0x02},   // straddles
      {box(-1, -1, 0, 1, 1, 1), true, 0x02},    // nearest corner on the plane
      {box(-1, -1, 0.5f, 1, 1, 1), false, 0x02},
  };
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    u8 mask = 0x03;  // the cone bit is not the box test's business
    EXPECT_EQ(frustumTestBox(&cases[i].b, &f, &mask), cases[i].visible) << i;
    // The mask is compared only for visible boxes; after a rejection nothing is said about its
    // value.
    if (cases[i].visible) {
      EXPECT_EQ(mask, cases[i].maskAfter | 1) << i;
    }
  }
}

TEST(ShadowPrism, Cases) {
  const Box b = box(0, 0, 0, 2, 2, 2);
  const Vec3 half = {0.5f, 0.5f, 0.5f};
  // The box grows by 0.5 on each side, to -0.5 to 2.5, and is then met by a ray. From (10, 11) the
  // ray reaches y 2.5 at x 1.5 and hits the top; from (10, 13) it gets there at x -0.5, just on
  // the edge.
  struct Case { Vec3 origin, dir; bool meets; };
  const Case cases[] = {
      {{1, 10, 1}, {0, -1, 0}, true},          // straight down onto it
      {{1, 10, 1}, {0, 1, 0}, false},          // pointing away
      {{1, 1, 1}, {0, 1, 0}, true},            // inside
      {{5, 10, 1}, {0, -1, 0}, false},         // beside the grown box
      {{2.5f, 10, 1}, {0, -1, 0}, false},      // on the grown face, moving along it
      {{10, 6, 1}, {-1, -1, 0}, false},        // passes below the +x face
      {{10, 11, 1}, {-1, -1, 0}, true},        // enters the top face
      {{10, 8, 1}, {-1, -1, 0}, true},         // enters the +x face
      {{10, 13, 1}, {-1, -1, 0}, true},        // touches the grown edge: inclusive
      {{10, 13.01f, 1}, {-1, -1, 0}, false},
  };
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i)
    EXPECT_EQ(boxMeetsShadowPrism(&b, cases[i].origin, cases[i].dir, half), cases[i].meets) << i;
}

TEST(Poses, Builders) {
  Placement p;
  // `p` starts out unset, so the zero yaw below shows that the angles are written as well as the
  // position.
  placementAt(&p, 1, 2, 3);
  EXPECT_EQ(p.x, 1.0f);
  EXPECT_EQ(p.yaw, 0.0f);
  Vec3 pos = {4, 5, 6}, ang = {10, 20, 30};
  // The angle vector is read as pitch, yaw, roll.
  placementFrom(&p, &pos, &ang);
  EXPECT_EQ(p.pitch, 10.0f);
  EXPECT_EQ(p.yaw, 20.0f);
  EXPECT_EQ(p.roll, 30.0f);
  placementZero(&p);
  EXPECT_EQ(p.z, 0.0f);
  EXPECT_EQ(p.roll, 0.0f);
}
