// The HUD's arithmetic: projection, edge arrows, bar blink, icon roll, digits.
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cmath>

#include "player/hud.h"
#include "tests/harness/arena.h"

namespace {

// Column-major 4x4 helpers that build the 3-D pass's matrices as GL would.
struct M4 {
  // The element at row r, column c sits at m[c * 4 + r], so a translation lies in m[12] to m[14].
  // gluProject expects this layout, which lets the arrays be passed to it as they are.
  double m[16];
};
M4 identity() {
  M4 r = {};
  r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1;
  return r;
}
// Gives a * b for column vectors, so b acts on a point first. A chain of view = mul(view, next)
// therefore applies the last factor first.
M4 mul(const M4& a, const M4& b) {
  M4 r = {};
  for (int c = 0; c < 4; ++c)
    for (int rr = 0; rr < 4; ++rr)
      for (int k = 0; k < 4; ++k) r.m[c * 4 + rr] += a.m[k * 4 + rr] * b.m[c * 4 + k];
  return r;
}
// The axis must already have length 1, because it isn't normalised here. With 90 degrees about z,
// c is 0 and s is 1, which sends (x, y) to (-y, x).
M4 rotate(double deg, double x, double y, double z) {
  const double a = deg * M_PI / 180.0, c = std::cos(a), s = std::sin(a);
  M4 r = identity();
  r.m[0] = x * x * (1 - c) + c;
  r.m[1] = y * x * (1 - c) + z * s;
  r.m[2] = x * z * (1 - c) - y * s;
  r.m[4] = x * y * (1 - c) - z * s;
  r.m[5] = y * y * (1 - c) + c;
  r.m[6] = y * z * (1 - c) + x * s;
  r.m[8] = x * z * (1 - c) + y * s;
  r.m[9] = y * z * (1 - c) - x * s;
  r.m[10] = z * z * (1 - c) + c;
  return r;
}
M4 translate(double x, double y, double z) {
  M4 r = identity();
  r.m[12] = x;
  r.m[13] = y;
  r.m[14] = z;
  return r;
}
M4 frustum(double l, double r, double b, double t, double n, double f) {
  // Starts from zeros, not the identity: m[15] has to stay 0 so that, with m[11] = -1, the
  // resulting w is exactly -z.
  M4 m = {};
  m.m[0] = 2 * n / (r - l);
  m.m[5] = 2 * n / (t - b);
  m.m[8] = (r + l) / (r - l);
  m.m[9] = (t + b) / (t - b);
  m.m[10] = -(f + n) / (f - n);
  m.m[11] = -1;
  m.m[14] = -2 * f * n / (f - n);
  return m;
}

// A world point in front of the camera at HUD coordinates (x, y), depth D.
Vec3 worldAt(f32 x, f32 y, f32 depth) {
  // Reads the renderer's current camera, so setCamera must have run before. The three turned unit
  // axes serve as the camera's right, up and backward directions in the world, which is why depth
  // is subtracted along c.
  const Mat3 view = gRenderer->viewRotationMatrix();
  const Mat3* rot = &view;
  Vec3 a, b, c;
  const Vec3 ex = {1, 0, 0}, ey = {0, 1, 0}, ez = {0, 0, 1};
  mat3TransformVector(&a, rot, &ex);
  mat3TransformVector(&b, rot, &ey);
  mat3TransformVector(&c, rot, &ez);
  // HUD coordinates hold at the focal length, so they grow in proportion to depth. With a focal
  // length of 2 and a depth of 40, an x of 0.1 would become 2 world units.
  const f32 w = depth / gRenderer->focalLength;
  const Vec3 e = gRenderer->eyePosition;
  return {e.x + w * (x * a.x + y * b.x) - depth * c.x, e.y + w * (x * a.y + y * b.y) - depth * c.y,
          e.z + w * (x * a.z + y * b.z) - depth * c.z};
}

}  // namespace

TEST(Hud, ProjectionMatchesTheThreeDimensionalPassWithinOnePixel) {
  Arena a;
  a.spawn({0, 50, 0}, false);
  const f32 angles[3] = {-35.0f, 20.0f, 5.0f};
  const Placement base = {10, 80, -30, 3, 40, -2};
  // All six angles are nonzero and differ, so a swapped order or a wrong sign in either set would
  // shift the projected points.
  gRenderer->setCamera(angles, &base);
  const f32 W = GameGlobals::orthoHalfWidth, H = GameGlobals::orthoHalfHeight, f = gRenderer->focalLength;
  const f32 s = gRenderer->projectionScale;
  // s scales the near plane's distance and its extents alike, so it moves the near plane without
  // changing where points land. The quarter turn comes after the view and before the perspective.
  const M4 proj = mul(frustum(-W * s, W * s, -H * s, H * s, f * s, 200.0), rotate(90, 0, 0, 1));
  M4 view = identity();
  const f32* ca = gRenderer->cameraAngles;
  const f32* ba = gRenderer->baseAngles;
  // The view undoes the camera's placement, hence the negated angles. A point is first moved by
  // minus the eye, then turned by the base angles and last by the camera angles, each set in the
  // order y, x, z.
  view = mul(view, rotate(-ca[2], 0, 0, 1));
  view = mul(view, rotate(-ca[0], 1, 0, 0));
  view = mul(view, rotate(-ca[1], 0, 1, 0));
  view = mul(view, rotate(-ba[2], 0, 0, 1));
  view = mul(view, rotate(-ba[0], 1, 0, 0));
  view = mul(view, rotate(-ba[1], 0, 1, 0));
  const Vec3 e = gRenderer->eyePosition;
  view = mul(view, translate(-e.x, -e.y, -e.z));
  const i32 sw = GameGlobals::screenWidth, sh = GameGlobals::screenHeight;
  const GLint viewport[4] = {0, 0, sw, sh};
  const Vec3 points[] = {worldAt(0, 0, 30), worldAt(0.4f, -0.3f, 50), worldAt(-1.2f, 0.8f, 20),
                         worldAt(1.4f, 0.9f, 120), worldAt(-0.1f, -0.95f, 8)};
  for (const Vec3& q : points) {
    SCOPED_TRACE(::testing::Message() << q.x << ", " << q.y << ", " << q.z);
    double wx, wy, wz;
    // gluProject fails when w comes out 0 and would leave the window coordinates unset, so the
    // test stops there.
    ASSERT_EQ(gluProject(q.x, q.y, q.z, view.m, proj.m, viewport, &wx, &wy, &wz), GL_TRUE);
    f32 x, y;
    hudProject(&q, &x, &y);
    // The HUD frame is the 2-D frame turned a quarter: window x runs along -y.
    const double px = (-y + W) / (2 * W) * sw, py = (x + H) / (2 * H) * sh;
    EXPECT_NEAR(px, wx, 1.0);
    EXPECT_NEAR(py, wy, 1.0);
  }
}

TEST(Hud, EdgeArrowCases) {
  Arena a;
  a.spawn({0, 50, 0}, false);
  const f32 angles[3] = {-40.0f, 0.0f, 0.0f};
  const Placement base = {0, 100, 0, 0, 0, 0};
  gRenderer->setCamera(angles, &base);
  const f32 W = GameGlobals::orthoHalfWidth, H = GameGlobals::orthoHalfHeight;
  // Size of one screen pixel in HUD units: the frame is 2 * W wide across screenWidth pixels.
  const f32 p = 2.0f * W / (f32)GameGlobals::screenWidth;
  struct Case {
    const char* name;
    u32 kind;
    f32 x, y;
    int moved, pulsing, drawn;
    // Equal bounds pin the fade to one exact value; the landing pad's 0 to 1 accepts any valid
    // fade.
    f32 fadeMin, fadeMax;
  };
  const Case cases[] = {
      {"fuel on screen shows nothing", MarkerKind::Fuel, 0.1f, 0.1f, 0, 0, 0, 0, 0},
      {"landing pad on screen pulses", MarkerKind::LandingPad, 0.1f, -0.2f, 0, 1, 1, 0, 1},
      {"target far past the top edge", MarkerKind::Target, 10 * H, 0.0f, 1, 0, 1, 1, 1},
      {"hostile far to the side", MarkerKind::Hostile, 0.0f, -10 * W, 1, 0, 1, 1, 1},
      {"repair far off a top corner", MarkerKind::Repair, 8 * H, -8 * W, 1, 0, 1, 1, 1},
      {"ammo just past the bottom edge fades in", MarkerKind::Ammo, -(H + 0.2f), 0.0f, 1, 0, 1, 0.05f, 0.6f},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const Vec3 q = worldAt(k.x, k.y, 40);
    // A marker higher than 5 below the eye is treated as if it were lower, so its HUD position
    // would no longer be the (x, y) of the case.
    ASSERT_LT(q.y, 100.0f - 5.0f) << "the case must lie below the eye";
    const EdgeArrow e = placeEdgeArrow(k.kind, &q, 0, p);
    EXPECT_EQ(e.moved, k.moved);
    EXPECT_EQ(e.pulsing, k.pulsing);
    EXPECT_EQ(e.drawn, k.drawn);
    EXPECT_GE(e.fade, k.fadeMin);
    EXPECT_LE(e.fade, k.fadeMax);
    if (e.moved) {
      // x is limited by H and y by W because the HUD frame is turned a quarter. The small margin
      // only absorbs float rounding.
      EXPECT_LE(std::fabs(e.x), H - e.size + 1e-4f) << "kept inside the screen";
      EXPECT_LE(std::fabs(e.y), W - e.size + 1e-4f);
      // Still in the marker's direction.
      EXPECT_GE(e.x * k.x + e.y * k.y, 0.0f);
    }
  }
  // A marker above the eye counts as 5 below it.
  const Vec3 above = {20, 160, -30}, below = {20, 95, -30};
  // The eye is at height 100, so 160 is replaced by 95. The two markers then match in all
  // coordinates and the results can be compared exactly.
  const EdgeArrow ea = placeEdgeArrow(MarkerKind::Target, &above, 0, p);
  const EdgeArrow eb = placeEdgeArrow(MarkerKind::Target, &below, 0, p);
  EXPECT_EQ(ea.x, eb.x);
  EXPECT_EQ(ea.y, eb.y);
}

TEST(Hud, LowBarsBlinkBelowTheDoubleBound) {
  struct Case {
    f32 value;
    bool blinks;
  };
  // 0.33f widens to about 0.33000001, which is not below a double 0.33, so that bar stays steady.
  const Case cases[] = {{0.32f, true}, {0.34f, false}, {0.33f, false}, {0.0f, true}, {1.0f, false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.value);
    int hidden = 0;
    // 32 ticks span two full blink cycles of 16, each with 8 hidden ticks, which gives the 16
    // expected below. The zero flash counter keeps the flash out of the count.
    for (u32 t = 0; t < 32; ++t) hidden += hudBarFilled(k.value, t, 0) ? 0 : 1;
    EXPECT_EQ(hidden, k.blinks ? 16 : 0);
    if (k.blinks) {
      EXPECT_TRUE(hudBarFilled(k.value, 7, 0));
      EXPECT_FALSE(hudBarFilled(k.value, 8, 0)) << "8 ticks hidden, 8 shown";
    }
  }
  // A flash hides the fill on frames with bit 1 of the counter.
  EXPECT_FALSE(hudBarFilled(1.0f, 0, 30));
  // In binary 30 is 11110, with bit 1 set, and 29 is 11101, with it clear. A full bar doesn't
  // blink, so the flash alone decides.
  EXPECT_TRUE(hudBarFilled(1.0f, 0, 29));
}

TEST(Hud, WeaponRollStartsOnAChangeAndRestartsOnASecond) {
  Arena a;
  Chopper* c = a.spawn({0, 50, 0}, false);
  c->setLoadout(10, 10, 10, 0, 0, 0, 0, 0);
  const f32 H = 1.5f, p = 0.01f;
  // The chopper remembers the weapon between calls, so these calls depend on their order and on
  // the ticks passed.
  WeaponRoll r = hudWeaponRoll(c, 100, H, p);
  EXPECT_EQ(r.rolling, 0) << "the first frame shows the icon without a roll";
  EXPECT_FLOAT_EQ(r.currentFrom, H - 32 * p);
  c->selectWeapon(WeaponSlot::MachineGun);
  r = hudWeaponRoll(c, 200, H, p);
  ASSERT_EQ(r.rolling, 1);
  EXPECT_EQ(c->hudPreviousWeapon, WeaponSlot::Rifle);
  EXPECT_FLOAT_EQ(r.currentFrom, H - 3 * p);
  r = hudWeaponRoll(c, 207, H, p);
  EXPECT_EQ(r.rolling, 1);
  // 7 ticks into the roll the edge is at 31 pixels, one short of the resting 32; the roll ends at
  // 8 ticks.
  EXPECT_FLOAT_EQ(r.previousTo, H - 31 * p);
  c->selectWeapon(WeaponSlot::Rocket);
  // The roll is timed from the call that notices the change, so 204 becomes the new start. Had the
  // first roll run on from 200, the icon would not be back at 3 pixels.
  r = hudWeaponRoll(c, 204, H, p);
  EXPECT_EQ(c->hudPreviousWeapon, WeaponSlot::MachineGun) << "rolls from the weapon shown before";
  EXPECT_FLOAT_EQ(r.currentFrom, H - 3 * p);
  r = hudWeaponRoll(c, 212, H, p);
  EXPECT_EQ(r.rolling, 0) << "8 ticks after the second change";
  EXPECT_FLOAT_EQ(r.currentFrom, H - 32 * p);
}

TEST(Hud, AmmunitionDigits) {
  struct Case {
    u32 count;
    u8 digits[3];
  };
  // The digits run from hundreds to units and keep their leading zeros, so 7 gives 0, 0, 7. 999 is
  // the largest count three digits can hold.
  const Case cases[] = {{7, {0, 0, 7}}, {999, {9, 9, 9}}, {0, {0, 0, 0}}, {120, {1, 2, 0}}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.count);
    u8 d[3];
    hudDigits(k.count, d);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(d[i], k.digits[i]);
  }
}
