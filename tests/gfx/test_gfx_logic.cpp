// Renderer and text rules that need no GL context: the angle
// approximation, the sorted queue, lens-flare acceptance and placement, and
// text measurement.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "assets/font_data.h"
#include "engine/gfx/gl_entry_points.h"
#include "engine/gfx/renderer.h"
#include "engine/gfx/text.h"
#include "engine/globals.h"
#include "engine/node.h"
#include "engine/pool.h"

namespace {

struct AtanCase {
  f32 a, b, expected;
};

TEST(GfxLogic, FastAtan2DegIsExactAtMultiplesOf45) {
  const AtanCase cases[] = {
      {1, 0, 90},    {0, -1, 180},  {-1, -1, -135}, {0, 0, 0},     {0, 1, 0},
      {1, 1, 45},    {1, -1, 135},  {-1, 0, -90},   {-1, 1, -45},  {0, -5, 180},
      {3, 3, 45},    {-2, -2, -135},
  };
  for (const AtanCase& c : cases) EXPECT_FLOAT_EQ(fastAtan2Deg(c.a, c.b), c.expected) << c.a << "," << c.b;
}

TEST(GfxLogic, FastAtan2DegIsLinearInTheRatioBetween) {
  // Halfway between 0 and 45 degrees in the ratio (b - a) / (a + b) = 0.5.
  EXPECT_FLOAT_EQ(fastAtan2Deg(1, 3), 22.5f);
  // Stays within a few degrees of the true angle and in (-180, 180].
  for (int i = 0; i < 360; i += 7) {
    const double t = i * M_PI / 180.0;
    const f32 a = (f32)std::sin(t), b = (f32)std::cos(t);
    const f32 got = fastAtan2Deg(a, b);
    double want = std::atan2(a, b) * 180.0 / M_PI;
    double diff = std::fabs(got - want);
    if (diff > 180) diff = 360 - diff;
    EXPECT_LT(diff, 4.5) << i;
    EXPECT_GT(got, -180.0f);
    EXPECT_LE(got, 180.0f);
  }
}

class SortedQueue : public ::testing::Test {
protected:
  void SetUp() override {
    GameGlobals::resetToStart();
    Platform::resetToStart();
    RendererState::resetToStart();
    Platform::renderTargetSupported = 0;
    if (!gPoolTable) gPoolTable = new PoolTable();
    renderer = new Renderer();
    renderer->eyePosition = {0, 1000, 0};
    for (int i = 0; i < 300; i++) nodes.push_back(poolNew<Node>());
  }
  std::vector<f32> drain() {
    std::vector<f32> keys;
    while (renderer->sortedCount > 0) {
      keys.push_back(renderer->sorted[0].key);
      renderer->popSorted();
    }
    return keys;
  }
  Renderer* renderer = nullptr;
  std::vector<Node*> nodes;
};

TEST_F(SortedQueue, FullQueueDropsTheLowestAndDrainsAscending) {
  for (int k = 1; k <= 257; k++) renderer->pushSorted(nodes[k], (f32)k);
  EXPECT_EQ(renderer->sortedCount, 256);
  const std::vector<f32> keys = drain();
  ASSERT_EQ(keys.size(), 256u);
  for (int i = 0; i < 256; i++) EXPECT_EQ(keys[i], (f32)(i + 2));
}

TEST_F(SortedQueue, EqualOrLowerKeyIntoFullQueueIsDropped) {
  for (int k = 1; k <= 256; k++) renderer->pushSorted(nodes[k], (f32)k);
  renderer->pushSorted(nodes[290], 1.0f);   // equal to the smallest: dropped
  renderer->pushSorted(nodes[291], 0.5f);   // below it: dropped
  EXPECT_EQ(renderer->sortedCount, 256);
  EXPECT_EQ(renderer->sorted[0].node, nodes[1]);
  renderer->pushSorted(nodes[292], 1.5f);   // above it: replaces it
  EXPECT_EQ(renderer->sortedCount, 256);
  EXPECT_EQ(renderer->sorted[0].node, nodes[292]);
}

TEST_F(SortedQueue, KeysAboveTheEyeAreNeverQueued) {
  renderer->eyePosition.y = 10;
  renderer->pushSorted(nodes[0], 10.5f);
  EXPECT_EQ(renderer->sortedCount, 0);
  renderer->pushSorted(nodes[1], 10.0f);
  EXPECT_EQ(renderer->sortedCount, 1);
}

TEST_F(SortedQueue, MixedKeysDrainInOrder) {
  const f32 keys[] = {5, -3, 7, 7, 0, 2.5f, -3, 100, 1, 7, 0};
  int i = 0;
  for (f32 k : keys) renderer->pushSorted(nodes[i++], k);
  std::vector<f32> got = drain();
  std::vector<f32> want(std::begin(keys), std::end(keys));
  std::sort(want.begin(), want.end());
  EXPECT_EQ(got, want);
}

class LensFlares : public ::testing::Test {
protected:
  void SetUp() override {
    GameGlobals::resetToStart();
    Platform::resetToStart();
    RendererState::resetToStart();  // an identity eye, no flares queued
    Platform::renderTargetSupported = 0;
    if (!gPoolTable) gPoolTable = new PoolTable();
    if (!gRenderer) gRenderer = new Renderer();
    GameGlobals::orthoHalfWidth = 1.5f;   // a 900 x 600 window
    GameGlobals::orthoHalfHeight = 1.0f;
    gRenderer->setFocalLength(1.5f);
  }
};

TEST_F(LensFlares, AcceptanceCases) {
  gRenderer->addLensFlare({0, 0, -1.5f}, 1.0f, 0.3f);   // centre, w = 1: alpha 1
  ASSERT_EQ(RendererState::lensFlareCount, 1);
  EXPECT_FLOAT_EQ(RendererState::lensFlares[0].alpha, 1.0f);
  EXPECT_FLOAT_EQ(RendererState::lensFlares[0].w, 1.0f);
  gRenderer->addLensFlare({1.0f, 0, -1.5f}, 1.0f, 0.3f);   // x = 1 on the ellipse: alpha 0
  gRenderer->addLensFlare({0, 0, -1.49f}, 1.0f, 0.3f);     // w just below 1
  gRenderer->addLensFlare({0, 0, 3.0f}, 1.0f, 0.3f);       // behind the eye
  gRenderer->addLensFlare({0, 0, -320.0f}, 1.0f, 0.3f);    // alpha 1/213 below 0.005
  // The bound is the double 0.005: the float nearest it lies just below.
  gRenderer->addLensFlare({0, 0, -1.5f}, 0.005f, 0.3f);
  EXPECT_EQ(RendererState::lensFlareCount, 1);
  gRenderer->addLensFlare({0, 0, -1.5f}, std::nextafter(0.005f, 1.0f), 0.3f);
  ASSERT_EQ(RendererState::lensFlareCount, 2);
  EXPECT_GT(RendererState::lensFlares[1].alpha, 0.005);
  RendererState::lensFlareCount = 1;
  gRenderer->addLensFlare({0, 0, -3.0f}, 4.0f, 0.3f);      // alpha 2, capped at 1
  ASSERT_EQ(RendererState::lensFlareCount, 2);
  EXPECT_FLOAT_EQ(RendererState::lensFlares[1].alpha, 1.0f);
  for (int i = 0; i < 20; i++) gRenderer->addLensFlare({0, 0, -1.5f}, 1.0f, 0.3f);
  EXPECT_EQ(RendererState::lensFlareCount, kMaxLensFlares);
}

TEST_F(LensFlares, ElementCountFollowsAlpha) {
  // Alpha 0.1: two elements, the second at 0.4 of its brightness.
  EXPECT_FLOAT_EQ(lensFlareElementDim(0.1f, 0), 1.0f);
  EXPECT_NEAR(lensFlareElementDim(0.1f, 1), 0.4f, 1e-5);
  EXPECT_EQ(lensFlareElementDim(0.1f, 2), 0.0f);
  int drawn = 0;
  for (int i = 0; i < kLensFlareElementCount; i++) drawn += lensFlareElementDim(1.0f, i) > 0;
  EXPECT_EQ(drawn, 14);
}

// A narrower view moves a flare on the screen but must not make it brighter,
// larger, or vanish sooner: depth, alpha, element size and element count
// come from the depth over 1.5 at every focal length.
TEST_F(LensFlares, BrightnessSizeAndCutOffIgnoreTheFocalLength) {
  struct Case {
    f32 focal;
    Vec3 p;
    f32 intensity;
    bool kept;
    f32 w, alpha;
    int elements;
  };
  const Case cases[] = {
      {1.5f, {0, 0, -1.5f}, 1.0f, true, 1.0f, 1.0f, 14},
      {2.0f, {0, 0, -1.5f}, 1.0f, true, 1.0f, 1.0f, 14},
      {1.5f, {0, 0, -1.8f}, 0.1f, true, 1.2f, 0.1f / 1.2f, 2},
      {2.0f, {0, 0, -1.8f}, 0.1f, true, 1.2f, 0.1f / 1.2f, 2},
      {1.5f, {0, 0, -3.0f}, 0.5f, true, 2.0f, 0.25f, 4},
      {2.0f, {0, 0, -3.0f}, 0.5f, true, 2.0f, 0.25f, 4},
      // Off the axis the ellipse test sees the projected position: 0.15 and 0.2.
      {1.5f, {0.3f, 0, -3.0f}, 1.0f, true, 2.0f, 0.85f / 2, 6},
      {2.0f, {0.3f, 0, -3.0f}, 1.0f, true, 2.0f, 0.8f / 2, 6},
      {1.5f, {0, 0, -1.49f}, 1.0f, false, 0, 0, 0},
      {2.0f, {0, 0, -1.49f}, 1.0f, false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "focal " << c.focal << ", z " << c.p.z << ", x " << c.p.x);
    gRenderer->setFocalLength(c.focal);
    RendererState::lensFlareCount = 0;
    gRenderer->addLensFlare(c.p, c.intensity, 0.3f);
    ASSERT_EQ(RendererState::lensFlareCount, c.kept ? 1 : 0);
    if (!c.kept) continue;
    const LensFlare& f = RendererState::lensFlares[0];
    EXPECT_FLOAT_EQ(f.w, c.w);
    EXPECT_NEAR(f.alpha, c.alpha, 1e-6);
    EXPECT_NEAR(f.size / f.w, 0.3f / c.w, 1e-6);  // element 0's half size
    int drawn = 0;
    for (int i = 0; i < kLensFlareElementCount; i++) drawn += lensFlareElementDim(f.alpha, i) > 0;
    EXPECT_EQ(drawn, c.elements);
  }
}

// The flare must sit where the projection puts its source, whatever the
// focal length: the turned ortho space maps (x, y) to ndc (-y / W, x / H),
// and the turned frustum maps eye (px, py, pz) to (f py / (pz W), -f px / (pz H)).
TEST_F(LensFlares, PositionMatchesTheProjectionAtEveryFocalLength) {
  const f32 focals[] = {1.5f, 2.0f, 2.5f};
  const Vec3 points[] = {{0.4f, 0.3f, -3}, {-0.2f, 0.9f, -4}, {0.5f, -0.7f, -2.5f}};
  const f32 W = GameGlobals::orthoHalfWidth, H = GameGlobals::orthoHalfHeight;
  for (f32 f : focals) {
    gRenderer->setFocalLength(f);
    for (const Vec3& p : points) {
      RendererState::lensFlareCount = 0;
      gRenderer->addLensFlare(p, 1.0f, 0.3f);
      ASSERT_EQ(RendererState::lensFlareCount, 1) << f;
      const f32 ndcX = f * p.y / (p.z * W), ndcY = -f * p.x / (p.z * H);
      EXPECT_NEAR(-RendererState::lensFlares[0].y / W, ndcX, 1e-5) << f;
      EXPECT_NEAR(RendererState::lensFlares[0].x / H, ndcY, 1e-5) << f;
    }
  }
}

TEST(GfxText, RightAlignedWidthIsTheSumOfAdvances) {
  const FontGlyph& a = gFontTables[0].glyphs['A' - 33];
  const FontGlyph& b = gFontTables[0].glyphs['B' - 33];
  const f32 want = ((a.w + 1) + (b.w + 1)) * 0.2f / 48;
  EXPECT_FLOAT_EQ(measureTextLine("AB", 0.2f, 0, false), want);
  // Highlight adds two glyph units per glyph, toggles counted.
  EXPECT_FLOAT_EQ(measureTextLine("\x01" "AB", 0.2f, 0, false), want + 4 * 0.2f / 48);
  EXPECT_FLOAT_EQ(measureTextLine("A\x01" "B", 0.2f, 0, true), want + 2 * 0.2f / 48);
  // The line ends at a newline; colour codes and style toggles take no room.
  EXPECT_FLOAT_EQ(measureTextLine("AB\nCCCC", 0.2f, 0, false), want);
  EXPECT_FLOAT_EQ(measureTextLine("\x05" "c900A\x02\x03\x04" "B", 0.2f, 0, false), want);
  // Wide and narrow spaces, bytes above 127 as narrow spaces.
  EXPECT_FLOAT_EQ(measureTextLine("\x09 \xC8", 0.2f, 0, false), 3 * 0.2f + 2 * 0.2f / 8);
  // Font switches apply to the glyphs after them.
  const FontGlyph& a2 = gFontTables[1].glyphs['A' - 33];
  EXPECT_FLOAT_EQ(measureTextLine("\x07" "A", 0.2f, 0, false), (a2.w + 1) * 0.2f / 41);
}

TEST(GfxText, EndsInsideACodeAndGlyphsOutsideATable) {
  // A colour code cut short by the end of the string ends the text there.
  const char cut[] = {'A', 5, 'c', '9', 0, 'B', 'B', 'B', 0};
  const FontGlyph& a = gFontTables[0].glyphs['A' - 33];
  EXPECT_FLOAT_EQ(measureTextLine(cut, 0.2f, 0, false), (a.w + 1) * 0.2f / 48);
  // The icon font has four glyphs; later codes are narrow spaces.
  const FontGlyph& icon = gFontTables[2].glyphs[0];
  EXPECT_FLOAT_EQ(measureTextLine("\x08!%z", 0.2f, 0, false), (icon.w + 1) * 0.2f / 127 + 2 * 0.2f / 8);
}

}  // namespace

namespace {
int gAsked = 0;
void* fakeGetProc(const char* name) {
  ++gAsked;
  static int dummy;
  return std::strcmp(name, "glCheckFramebufferStatusEXT") == 0 ? nullptr : &dummy;
}
}  // namespace

TEST(GlEntryPoints, MissingEntryPointTurnsRenderTargetOff) {
  Platform::resetToStart();
  GlEntryPoints::resetToStart();
  fetchFramebufferEntryPoints(fakeGetProc);
  EXPECT_EQ(gAsked, 8);  // the others are still fetched
  EXPECT_EQ(Platform::renderTargetSupported, 0);
  EXPECT_NE(gGlEntryPoints.bindFramebufferEXT, nullptr);
  EXPECT_NE(gGlEntryPoints.framebufferRenderbufferEXT, nullptr);
  EXPECT_EQ(gGlEntryPoints.checkFramebufferStatusEXT, nullptr);

  // Back to the start: supported, nothing fetched.
  Platform::resetToStart();
  GlEntryPoints::resetToStart();
  EXPECT_EQ(Platform::renderTargetSupported, 1);
  EXPECT_EQ(gGlEntryPoints.bindFramebufferEXT, nullptr);
  EXPECT_EQ(gGlEntryPoints.framebufferRenderbufferEXT, nullptr);
}
