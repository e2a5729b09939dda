// The weapon cells of the HUD sheet (texture 16): the HUD and the guide show
// each cell whole and nothing beyond it, so an icon or a name that runs past
// its cell is cut off there and shows up at the edge of its neighbour.
#include <gtest/gtest.h>

#include <algorithm>

#include "assets/texture_data.h"
#include "engine/gfx/texture.h"

namespace {

struct Box {
  int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;  // inclusive; empty while x1 < x0
  bool empty() const { return x1 < x0; }
};

// Cells of 128 x 32 texels, left and top texel; rifle to oil can.
const int kCells[8][2] = {{0, 32}, {0, 64}, {0, 96}, {0, 128}, {0, 160}, {0, 192}, {128, 32}, {128, 64}};

}  // namespace

// Every texel with any ink (alpha above 0) in the band of rows of a cell, on
// either half of the sheet, must lie in the cell's inner rectangle: one
// texel in from each edge. The icon sits at the left, so the ink that
// reaches furthest right is the end of the weapon's name.
TEST(AssetHudSheet, EveryWeaponCellKeepsItsInkInsideWithAMargin) {
  TextureImageInfo info;
  readTextureImage(gTextureImages[16], &info);
  ASSERT_EQ(info.width, 256);
  ASSERT_EQ(info.height, 256);
  auto alpha = [&](int x, int y) { return info.pixels[(size_t(y) * info.width + x) * 4 + 3]; };

  for (const auto& cell : kCells) {
    const int cx = cell[0], cy = cell[1];
    SCOPED_TRACE(testing::Message() << "cell at " << cx << ", " << cy);
    Box ink;
    for (int y = cy; y < cy + 32; ++y)
      for (int x = cx; x < cx + 128; ++x)
        if (alpha(x, y) > 0) {
          ink.x0 = std::min(ink.x0, x);
          ink.x1 = std::max(ink.x1, x);
          ink.y0 = std::min(ink.y0, y);
          ink.y1 = std::max(ink.y1, y);
        }
    ASSERT_FALSE(ink.empty());
    EXPECT_GE(ink.x0, cx + 1);
    EXPECT_LE(ink.x1, cx + 126) << "ink reaches column " << ink.x1 - cx << " of 0-127";
    EXPECT_GE(ink.y0, cy + 1);
    EXPECT_LE(ink.y1, cy + 30);
    // The name is there: ink well right of the icon (which ends before 40).
    EXPECT_GT(ink.x1 - cx, 60);
  }
}
