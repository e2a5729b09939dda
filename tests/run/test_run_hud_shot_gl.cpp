// The cockpit HUD over the streamed city, in the states a player meets: it
// must stay legible over streets, roofs and water, with each piece where it
// belongs. Each picture is compared with the same frame drawn without the
// HUD.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "city/city_view.h"
#include "engine/actor.h"
#include "engine/input.h"
#include "engine/marker.h"
#include "platform/scripted/scripted.h"
#include "player/chopper.h"
#include "player/hud.h"
#include "player/player_globals.h"
#include "rules/governor.h"
#include "run/program.h"
#include "tests/gfx/texture_sheet.h"
#include "tests/run/window_shots.h"

namespace {

CityPicture drawFrame(Chopper* c, bool hud) {
  ++GameGlobals::frame;
  glEnable(GL_TEXTURE_2D);
  gRenderer->renderShadowMap(c);
  gRenderer->renderFrame();
  if (hud) drawHud(c);
  glDisable(GL_TEXTURE_2D);
  return readWindowPicture();
}

bool changedAt(const CityPicture& a, const CityPicture& b, size_t i) {
  const int d = std::abs(a.rgba[i] - b.rgba[i]) + std::abs(a.rgba[i + 1] - b.rgba[i + 1]) +
                std::abs(a.rgba[i + 2] - b.rgba[i + 2]);
  return d > 60;
}

size_t changed(const CityPicture& a, const CityPicture& b) {
  size_t n = 0;
  for (size_t i = 0; i < a.rgba.size(); i += 4) n += changedAt(a, b, i);
  return n;
}

// Window pixels, columns x0..x1 - 1 and rows y0..y1 - 1 counted from the
// top-left corner.
using Rect = SheetRect;

// The pixels the HUD changed inside a rectangle: their bounding box, number
// and summed distance from a point; all of them, only those it painted in
// its red, only light ones (the pause button's rim: the digits' dark rims
// darken what lies behind them) or only strongly coloured ones (the bars'
// fill).
enum class Paint { Any, Red, Light, Coloured };
struct Ink {
  int minX = 1 << 20, minY = 1 << 20, maxX = -1, maxY = -1, count = 0;
  f64 distance = 0;
  f64 meanDistance() const { return count ? distance / count : 0; }
};

Ink inkIn(const CityPicture& with, const CityPicture& without, Rect r, Paint paint = Paint::Any, f64 cx = 0,
          f64 cy = 0) {
  Ink ink;
  for (int y = std::max(r.y0, 0); y < std::min(r.y1, with.height); ++y)
    for (int x = std::max(r.x0, 0); x < std::min(r.x1, with.width); ++x) {
      const size_t i = 4 * ((size_t)(with.height - 1 - y) * with.width + x);
      if (!changedAt(with, without, i)) continue;
      const u8* c = &with.rgba[i];
      const int lo = std::min({c[0], c[1], c[2]}), hi = std::max({c[0], c[1], c[2]});
      if (paint == Paint::Red && !(c[0] > 140 && c[1] < 100 && c[2] < 100)) continue;
      if (paint == Paint::Light && lo <= 110) continue;
      if (paint == Paint::Coloured && hi - lo <= 80) continue;
      ++ink.count;
      ink.minX = std::min(ink.minX, x);
      ink.maxX = std::max(ink.maxX, x);
      ink.minY = std::min(ink.minY, y);
      ink.maxY = std::max(ink.maxY, y);
      ink.distance += std::hypot(x + 0.5 - cx, y + 0.5 - cy);
    }
  return ink;
}

// The share of red HUD pixels in r whose mirror image about the vertical
// line x = cx (or, with acrossY, the horizontal line y = cy) is red too,
// within a pixel. Frames of corner brackets are mirror-symmetric; a
// pinwheel of them is not.
f64 mirrorShare(const CityPicture& with, const CityPicture& without, Rect r, f64 cx, f64 cy, bool acrossY) {
  const int w = r.x1 - r.x0, h = r.y1 - r.y0;
  std::vector<u8> red((size_t)w * h, 0);
  for (int y = r.y0; y < r.y1; ++y)
    for (int x = r.x0; x < r.x1; ++x) {
      if (x < 0 || y < 0 || x >= with.width || y >= with.height) continue;
      const size_t i = 4 * ((size_t)(with.height - 1 - y) * with.width + x);
      const u8* c = &with.rgba[i];
      red[(size_t)(y - r.y0) * w + (x - r.x0)] =
          changedAt(with, without, i) && c[0] > 140 && c[1] < 100 && c[2] < 100;
    }
  auto redAt = [&](int x, int y) {
    return x >= r.x0 && y >= r.y0 && x < r.x1 && y < r.y1 && red[(size_t)(y - r.y0) * w + (x - r.x0)];
  };
  int inked = 0, mirrored = 0;
  for (int y = r.y0; y < r.y1; ++y)
    for (int x = r.x0; x < r.x1; ++x) {
      if (!redAt(x, y)) continue;
      ++inked;
      const int mx = acrossY ? x : (int)std::floor(2 * cx - x - 0.5);
      const int my = acrossY ? (int)std::floor(2 * cy - y - 0.5) : y;
      bool found = false;
      for (int dy = -1; dy <= 1 && !found; ++dy)
        for (int dx = -1; dx <= 1 && !found; ++dx) found = redAt(mx + dx, my + dy);
      mirrored += found;
    }
  return inked ? (f64)mirrored / inked : 0;
}

// Everything the HUD drew near `at` lies inside it (a pixel of slack for
// filtering) and reaches each side of it (three pixels of slack, for a rim
// pixel that happens to match what lies behind it).
void expectFills(const char* what, const Ink& ink, Rect at, int minCount) {
  SCOPED_TRACE(what);
  EXPECT_GE(ink.count, minCount);
  EXPECT_GE(ink.minX, at.x0 - 1);
  EXPECT_GE(ink.minY, at.y0 - 1);
  EXPECT_LE(ink.maxX, at.x1);
  EXPECT_LE(ink.maxY, at.y1);
  EXPECT_LE(ink.minX, at.x0 + 3);
  EXPECT_LE(ink.minY, at.y0 + 3);
  EXPECT_GE(ink.maxX, at.x1 - 4);
  EXPECT_GE(ink.maxY, at.y1 - 4);
}

// How well a sheet cell drawn with its top-left texel at window pixel (x, y)
// matches what the HUD changed there: the pixels where both agree.
int likeness(const CityPicture& with, const CityPicture& without, const TextureSheet& sheet, int u, int v, int w, int h,
             int x, int y) {
  int score = 0;
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      const size_t at = 4 * ((size_t)(with.height - 1 - (y + j)) * with.width + x + i);
      score += changedAt(with, without, at) == sheet.shows(u + i, v + j);
    }
  return score;
}

// A world point where the HUD draws it, in window pixels: the eye's
// projection onto the HUD frame, whose x runs up the window and y to the
// left, one HUD pixel p = 2W / screen width.
void hudPixelOf(Vec3 q, f64* col, f64* row) {
  Mat3 rot;
  std::memcpy(rot.m, gRenderer->viewRotation, sizeof rot.m);
  const Vec3 ex{1, 0, 0}, ey{0, 1, 0}, ez{0, 0, 1};
  Vec3 a, b, c;
  mat3TransformVector(&a, &rot, &ex);
  mat3TransformVector(&b, &rot, &ey);
  mat3TransformVector(&c, &rot, &ez);
  const Vec3 e = gRenderer->eyePosition;
  const Vec3 d{q.x - e.x, q.y - e.y, q.z - e.z};
  auto dot = [&d](const Vec3& v) { return (f64)d.x * v.x + (f64)d.y * v.y + (f64)d.z * v.z; };
  const f64 w = std::max(1.0, -dot(c) / gRenderer->focalLength);
  const f64 X = dot(a) / w, Y = dot(b) / w;
  const f64 W = GameGlobals::orthoHalfWidth, H = GameGlobals::orthoHalfHeight;
  const f64 p = 2 * W / GameGlobals::screenWidth;
  *col = (W - Y) / p;
  *row = (H - X) / p;
}

// The pieces at the window's edges, with the pause button fully in (the
// counter slides with it): the weapon's icon cell 128 x 32 in the top-left
// corner; the three 20-pixel digits, hundreds first, left of the 32-pixel
// pause button; the health bar on the left edge and the fuel bar on the
// right, each 24 wide and 96 long from 48 below the top, their fill rising
// from the bottom by the value.
void expectEdgePieces(const CityPicture& with, const CityPicture& without, const Chopper* c) {
  static const int kIconCell[8][2] = {{0, 32}, {0, 64}, {0, 96}, {0, 128}, {0, 160}, {0, 192}, {128, 32}, {128, 64}};
  const TextureSheet sheet(TextureId(16));
  ASSERT_GE(sheet.side(), 256);
  const int w = with.width;
  {
    const Rect icon = sheet.pictureOf(kIconCell[c->weapon][0], kIconCell[c->weapon][1], 128, 32, 0, 0);
    expectFills("weapon icon", inkIn(with, without, {0, 0, 144, 44}), icon, 150);
    int best = -1, bestScore = -1;
    for (int n = 0; n < 8; ++n) {
      const int score = likeness(with, without, sheet, kIconCell[n][0], kIconCell[n][1], 128, 32, 0, 0);
      if (score > bestScore) best = n, bestScore = score;
    }
    EXPECT_EQ(best, (int)c->weapon) << "the current weapon's icon";
  }
  const int ammo = c->ammo[c->weapon], digit[3] = {ammo / 100 % 10, ammo / 10 % 10, ammo % 10};
  Rect digits{1 << 20, 1 << 20, -1, -1};
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(testing::Message() << "digit " << k << " (" << digit[k] << ")");
    const int x = w - 92 + 20 * k;
    const Rect at = sheet.pictureOf(20 * digit[k], 0, 20, 32, x, 0);
    // Its neighbours' pixels stay out of a slot but for filtering.
    expectFills("ammunition digit", inkIn(with, without, {x + 1, 0, x + 19, 44}), at, 40);
    EXPECT_GE(inkIn(with, without, {x, 0, x + 20, 32}, Paint::Red).count, 15) << "in the HUD's red";
    // And it is that digit: of the sheet's ten it matches best.
    int best = -1, bestScore = -1;
    for (int n = 0; n < 10; ++n) {
      const int score = likeness(with, without, sheet, 20 * n, 0, 20, 32, x, 0);
      if (score > bestScore) best = n, bestScore = score;
    }
    EXPECT_EQ(best, digit[k]);
    digits = {std::min(digits.x0, at.x0), std::min(digits.y0, at.y0), std::max(digits.x1, at.x1),
              std::max(digits.y1, at.y1)};
  }
  expectFills("all three digits", inkIn(with, without, {w - 112, 0, w - 32, 44}), digits, 120);
  expectFills("pause button", inkIn(with, without, {w - 32, 0, w, 44}, Paint::Light), {w - 32, 0, w, 32}, 100);
  const struct {
    const char* what;
    int x, u;
    f32 value;
  } bars[] = {{"health bar", 0, 208, c->health}, {"fuel bar", w - 24, 232, c->fuel}};
  for (const auto& b : bars) {
    SCOPED_TRACE(b.what);
    expectFills("frame", inkIn(with, without, {b.x - 12, 36, b.x + 36, 156}), sheet.pictureOf(b.u, 160, 24, 96, b.x, 48),
                600);
    const int top = 144 - (int)std::lround(96 * b.value);
    const Ink fill = inkIn(with, without, {b.x + 3, 40, b.x + 21, 152}, Paint::Coloured);
    EXPECT_NEAR(fill.minY, top, 3) << "the fill rises by the value";
    EXPECT_NEAR(fill.maxY, 143, 3);
  }
}

// The lock frame's four brackets around the projected target: one quad of
// half-size 6.4 pixels shifted by (d, d) of those and turned by 45, 135,
// 225 and 315 degrees, with d = 1.5 + 3.5 x countdown / 60 (5.0 closing in,
// 1.5 locked). Whatever the bracket's picture, its copies are centred on
// the target, reach no further than the quads' far corners, and move out
// by sqrt(2) x 6.4 pixels for each unit of d. Returns their pixels' mean
// distance from the target.
f64 expectLockFrame(const CityPicture& with, const CityPicture& without, const Chopper* c) {
  f64 cx, cy, rx, ry;
  hudPixelOf(c->targetPosition, &cx, &cy);
  hudPixelOf(c->aimPoint, &rx, &ry);
  const f64 d = 1.5 + 3.5 * c->lockCountdown / 60.0;
  const f64 reach = 6.4 * std::sqrt(2.0) * (d + 1);
  const int look = (int)std::ceil(reach) + 8;
  SCOPED_TRACE(testing::Message() << "lock frame, countdown " << (int)c->lockCountdown << ", at " << cx << ", " << cy);
  // The reticle (24 pixels) must stay out of the square looked at.
  EXPECT_GT(std::max(std::fabs(rx - cx), std::fabs(ry - cy)), look + 24 * std::sqrt(2.0));
  const Ink ink = inkIn(with, without, {(int)cx - look, (int)cy - look, (int)cx + look + 1, (int)cy + look + 1},
                        Paint::Red, cx, cy);
  EXPECT_GT(ink.count, 40);
  EXPECT_NEAR((ink.minX + ink.maxX + 1) / 2.0, cx, 2.0) << "centred on the target";
  EXPECT_NEAR((ink.minY + ink.maxY + 1) / 2.0, cy, 2.0);
  EXPECT_LE(std::max(ink.maxX + 1 - ink.minX, ink.maxY + 1 - ink.minY) / 2.0, reach + 1.5);
  // Each bracket's corner points away from the target, so the four frame it
  // symmetrically about both axes.
  const Rect square = {(int)cx - look, (int)cy - look, (int)cx + look + 1, (int)cy + look + 1};
  EXPECT_GT(mirrorShare(with, without, square, cx, cy, false), 0.9) << "mirrored left to right";
  EXPECT_GT(mirrorShare(with, without, square, cx, cy, true), 0.9) << "mirrored top to bottom";
  return ink.meanDistance();
}

class ShotGovernor : public Governor {
public:
  bool paused = false;
  void pause() override { paused = true; }
  bool isPaused() override { return paused; }
  void showMessage(const char*, f32) override {}
};

class ShotMarker : public Marker {
public:
  Vec3 at;
  void getPosition(Vec3* out) override { *out = at; }
};

class HudShotTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    resetGlobalBlocks();
    scriptedSetClientSize(600, 900);
    ASSERT_TRUE(createGLWindow());
    platformMakeCurrent();
  }
  void SetUp() override { PlayerGlobals::resetToStart(); }
};

TEST_F(HudShotTest, TheHudInEachStateStaysLegible) {
  struct Shot {
    const char* name;
    f32 x, z;
    int state;  // 0 normal, 1 low health, 2 locking, 3 locked, 4 edge arrows, 5 sticks, 6 paused
  } shots[] = {
      {"hud_normal_street", 0.0f, -15.0f, 0},  {"hud_low_health", 0.0f, -15.0f, 1},
      {"hud_locking", 0.0f, -15.0f, 2},        {"hud_locked_roofs", -2060.0f, 2510.0f, 3},
      {"hud_edge_arrows", 0.0f, -15.0f, 4},    {"hud_sticks_roofs", -2060.0f, 2510.0f, 5},
      {"hud_paused", 0.0f, -15.0f, 6},
      {"hud_normal_downtown_roofs", -1400.0f, 1250.0f, 0}, {"hud_normal_basin_water", 455.0f, -567.0f, 0},
  };
  f64 lockSpread[2] = {0, 0};  // closing in (countdown 40), locked
  for (const Shot& s : shots) {
    SCOPED_TRACE(s.name);
    crtSrand(1);
    CityWorld city;
    city.create();
    ShotGovernor governor;
    GameGlobals::governor = &governor;
    gRenderer->setFocalLength(2.0f);
    gRenderer->fadeAlpha = 0;
    gRenderer->eyePosition = {s.x, 52.0f, s.z};
    const Placement spawn = {s.x, 40.0f, s.z, 0, 0, 0};
    Chopper* c = poolNew<Chopper>(&spawn, (u8)0);
    Node::addChild(GameGlobals::worldRoot, c, false, -1, true);
    GameGlobals::player = c;
    c->setLoadout(7, 999, 0, 0, 12, 0, 0, 0);
    city.forceLazyBuilds();
    ShotMarker markers[3];
    GameGlobals::config.setBit(Config::visibleSticks, s.state == 5);
    if (s.state == 2 || s.state == 3) c->selectWeapon(WeaponSlot::HomingMissile);
    tickActors(40);
    if (s.state == 0) {
      // Part-full bars, to see where their fill ends.
      c->health = 0.75f;
      c->fuel = 0.5f;
    }
    if (s.state == 1) {
      c->health = 0.2f;
      c->hitShake = 0.3f;
      GameGlobals::tick |= 8u;  // a frame where the low bar is hidden would say less
      GameGlobals::tick ^= 8u;
    }
    if (s.state == 2 || s.state == 3) {
      c->lockCountdown = s.state == 2 ? 40 : 0;
      GameGlobals::tick &= ~4u;
      Vec3 f, r;
      c->headingAxes(&f, &r);
      // Ahead and to the side, clear of the reticle.
      c->targetPosition = {c->placement.x + 25 * f.x + 8 * r.x, 5.0f, c->placement.z + 25 * f.z + 8 * r.z};
    }
    if (s.state == 4) {
      const u32 kinds[3] = {MarkerKind::Target, MarkerKind::Fuel, MarkerKind::Hostile};
      const Vec3 at[3] = {{s.x + 400, 0, s.z}, {s.x - 300, 0, s.z + 300}, {s.x, 0, s.z + 400}};
      for (int i = 0; i < 3; ++i) {
        markers[i].at = at[i];
        Marker::setKind(&markers[i], kinds[i]);
      }
    }
    if (s.state == 5) {
      gInput->sticks[0] = 0.5f;
      gInput->sticks[1] = 0.7f;
    }
    if (s.state == 6) governor.paused = true;
    // The pause button slides in over 45 drawn frames.
    for (int i = 0; i < 45; ++i) drawHud(c);
    CityPicture without = drawFrame(c, false);
    CityPicture with = drawFrame(c, true);
    with.save(outputPath(s.name));
    const size_t n = changed(with, without);
    std::printf("%s: %zu pixels changed by the HUD\n", s.name, n);
    EXPECT_GT(n, with.rgba.size() / 4 / 200) << "the HUD draws something that can be seen";
    // The damage flash tints the whole picture; elsewhere each piece is
    // found where it belongs.
    if (s.state != 1) expectEdgePieces(with, without, c);
    if (s.state == 2 || s.state == 3) lockSpread[s.state - 2] = expectLockFrame(with, without, c);
    for (ShotMarker& m : markers) Marker::setKind(&m, MarkerKind::None);
    GameGlobals::config.setBit(Config::visibleSticks, false);
    c->release();
    GameGlobals::player = nullptr;
    GameGlobals::governor = nullptr;
    tickActors(60);
    city.destroy();
  }
  // The brackets close in by sqrt(2) x 6.4 pixels per unit of d, from 3.5 x
  // 40 / 60 units out to none.
  EXPECT_NEAR(lockSpread[0] - lockSpread[1], std::sqrt(2.0) * 6.4 * 3.5 * 40.0 / 60.0, 1.5);
}

}  // namespace
