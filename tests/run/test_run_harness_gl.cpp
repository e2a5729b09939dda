// The harness's view of the screen: what GL draws into the window is what
// readPixels returns (top row first) and what a screenshot stores.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <fstream>

#include "engine/globals.h"
#include "engine/input.h"
#include "platform/platform.h"
#include "tests/harness/harness.h"

TEST(Harness, ScreenshotShowsTheDrawnFrame) {
  Harness h;
  ASSERT_TRUE(h.started());
  EXPECT_EQ(h.ticks(2), 2u);
  platformMakeCurrent();
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  // A red band over the top quarter tells the row order.
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, h.height() * 3 / 4, h.width(), h.height() / 4);
  glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
  glFinish();

  std::vector<u8> px = h.readPixels();
  ASSERT_EQ(px.size(), static_cast<size_t>(900 * 600 * 4));
  auto at = [&](int x, int y) { return &px[(static_cast<size_t>(y) * 900 + x) * 4]; };
  EXPECT_EQ(at(10, 10)[0], 255);  // top: red
  EXPECT_EQ(at(10, 10)[2], 0);
  const u8* mid = at(450, 400);
  EXPECT_NEAR(mid[0], 51, 1);
  EXPECT_NEAR(mid[1], 102, 1);
  EXPECT_NEAR(mid[2], 153, 1);

  std::string path = h.screenshot("harness_clear");
  ASSERT_FALSE(path.empty());
  std::ifstream f(path, std::ios::binary);
  char sig[4] = {};
  f.read(sig, 4);
  EXPECT_EQ(std::string(sig + 1, 3), "PNG");
}

// A tap given in 2-D units comes back from popTap where it was aimed (to
// within a pixel), on a landscape and on a portrait window.
TEST(Harness, TapInDrawingUnitsReachesPopTap) {
  for (i32 w : {900, 320}) {
    HarnessOptions o;
    o.width = w;
    o.height = w == 900 ? 600 : 480;
    Harness h(o);
    ASSERT_TRUE(h.started());
    const f32 pixel = 2.0f * GameGlobals::orthoHalfWidth / GameGlobals::screenWidth;
    const f32 points[][2] = {{0.0f, 0.0f}, {0.5f, -0.25f}, {-0.9f, 0.9f}};
    for (const auto& p : points) {
      h.tap(p[0], p[1]);
      f32 x = 0, y = 0;
      ASSERT_TRUE(popTap(&x, &y));
      EXPECT_NEAR(x, p[0], pixel);
      EXPECT_NEAR(y, p[1], pixel);
      h.ticks(1);  // the tick drops what is left of the ring
    }
  }
}
