// The embedded images against the fixed table of sides and translucency, the
// stored head, the pixel rules their blend modes imply and the atlas cells
// that drawing code addresses; and the loader's translucency scan.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "assets/texture_data.h"
#include "assets/texture_layouts.h"
#include "engine/gfx/texture.h"

namespace {

// side, kind: 't' translucent, 'o' opaque, 'A' opaque with hasAlpha 1.
struct Expected {
  int side;
  char kind;
};
const Expected kTable[102] = {
    {64, 't'},  {64, 't'},  {64, 't'},  {64, 't'},  {64, 't'},  {64, 't'},  {64, 't'},  {64, 't'},   // 0
    {64, 't'},  {64, 't'},  {128, 't'}, {128, 't'}, {128, 't'}, {128, 'o'}, {256, 't'}, {512, 't'},  // 8
    {256, 't'}, {64, 'o'},  {256, 't'}, {256, 't'}, {128, 't'}, {128, 't'}, {32, 't'},  {64, 'A'},   // 16
    {64, 'A'},  {64, 't'},  {64, 'o'},  {64, 'o'},  {128, 'o'}, {64, 'o'},  {128, 't'}, {128, 't'},  // 24
    {64, 'o'},  {64, 'o'},  {128, 't'}, {128, 't'}, {128, 't'}, {128, 't'}, {128, 't'}, {32, 't'},   // 32
    {128, 'o'}, {128, 'o'}, {128, 'o'}, {64, 't'},  {32, 'o'},  {128, 'o'}, {64, 'o'},  {64, 'o'},   // 40
    {64, 'o'},  {64, 'o'},  {128, 'o'}, {32, 'o'},  {64, 'o'},  {128, 't'}, {64, 't'},  {64, 't'},   // 48
    {32, 't'},  {64, 'o'},  {32, 'o'},  {32, 'o'},  {64, 't'},  {32, 't'},  {32, 't'},  {64, 'o'},   // 56
    {128, 't'}, {128, 'o'}, {64, 'o'},  {64, 'o'},  {64, 'o'},  {64, 'o'},  {64, 'o'},  {64, 'o'},   // 64
    {64, 'o'},  {64, 't'},  {64, 'o'},  {256, 't'}, {128, 'o'}, {64, 't'},  {64, 't'},  {32, 't'},   // 72
    {64, 'o'},  {64, 'o'},  {64, 't'},  {256, 'o'}, {128, 't'}, {128, 'A'}, {128, 'o'}, {128, 'o'},  // 80
    {128, 't'}, {128, 't'}, {128, 't'}, {128, 'o'}, {128, 'A'}, {128, 't'}, {64, 't'},  {512, 'o'},  // 88
    {128, 'o'}, {128, 'o'}, {128, 'o'}, {128, 'o'}, {128, 'o'}, {256, 't'},                          // 96
};

struct View {
  TextureImageInfo info;
  explicit View(int id) { readTextureImage(gTextureImages[id], &info); }
  const u8* at(int x, int y) const { return info.pixels + (size_t(y) * info.width + x) * 4; }
  // Largest alpha in a texel rectangle [x0, x1) x [y0, y1).
  int maxAlpha(int x0, int y0, int x1, int y1) const {
    int m = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) m = std::max(m, int(at(x, y)[3]));
    return m;
  }
  int maxRgb(int x0, int y0, int x1, int y1) const {
    int m = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        for (int k = 0; k < 3; ++k) m = std::max(m, int(at(x, y)[k]));
    return m;
  }
};

TEST(AssetTextures, EveryIdHasItsSideKindAndHead) {
  int counts[5] = {}, translucent = 0;
  for (int id = 0; id < 102; ++id) {
    SCOPED_TRACE(id);
    const u8* head = reinterpret_cast<const u8*>(gTextureImages[id]);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(head) % 8, 0u) << "8-byte boundary";
    EXPECT_EQ(head[0] * 8, kTable[id].side);
    EXPECT_EQ(head[1] * 8, kTable[id].side);
    EXPECT_EQ(head[2], kTable[id].kind == 'o' ? 0 : 1) << "hasAlpha";
    EXPECT_EQ(head[3], 0);
    EXPECT_EQ(gTextureImageBytes[id], 4u + 4u * kTable[id].side * kTable[id].side);
    View v(id);
    EXPECT_EQ(v.info.width, kTable[id].side);
    EXPECT_EQ(v.info.height, kTable[id].side);
    EXPECT_EQ(v.info.bytesPerTexel, 4);
    EXPECT_EQ(v.info.translucent, kTable[id].kind == 't' ? 1 : 0);
    translucent += v.info.translucent;
    switch (kTable[id].side) {
      case 32: ++counts[0]; break;
      case 64: ++counts[1]; break;
      case 128: ++counts[2]; break;
      case 256: ++counts[3]; break;
      case 512: ++counts[4]; break;
    }
  }
  EXPECT_EQ(translucent, 52);
  EXPECT_EQ(counts[0], 10);
  EXPECT_EQ(counts[1], 45);
  EXPECT_EQ(counts[2], 38);
  EXPECT_EQ(counts[3], 7);
  EXPECT_EQ(counts[4], 2);
}

// Pages drawn with premultiplied blending or additively as text must never
// hold a colour brighter than their alpha.
TEST(AssetTextures, PremultipliedPagesKeepRgbWithinAlpha) {
  for (int id : {14, 15, 16, 39, 53, 54}) {
    SCOPED_TRACE(id);
    View v(id);
    int bad = 0;
    for (int y = 0; y < v.info.height; ++y)
      for (int x = 0; x < v.info.width; ++x) {
        const u8* p = v.at(x, y);
        if (p[0] > p[3] || p[1] > p[3] || p[2] > p[3]) ++bad;
      }
    EXPECT_EQ(bad, 0);
  }
}

// Clamped sprites: additive ones end in black, blended ones in clear texels,
// so the quad's edge never shows.
TEST(AssetTextures, ClampedSpritesHaveInvisibleBorders) {
  auto border = [](const View& v, bool rgb) {
    int n = v.info.width, m = 0;
    for (int i = 0; i < n; ++i)
      for (const u8* p : {v.at(i, 0), v.at(i, n - 1), v.at(0, i), v.at(n - 1, i)})
        m = std::max(m, rgb ? std::max({int(p[0]), int(p[1]), int(p[2])}) : int(p[3]));
    return m;
  };
  for (int id : {26, 27, 28, 29, 45, 46, 50, 51, 52, 97, 98, 99, 100}) {
    SCOPED_TRACE(id);
    EXPECT_LE(border(View(id), true), 2) << "additive sprite border must be black";
  }
  for (int id : {10, 11, 12, 18, 20, 93}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(border(View(id), false), 0) << "blended sprite border must be clear";
  }
  // The ripple rings are projected past 0..1: their border is clear and black.
  EXPECT_EQ(border(View(93), true), 0);
}

TEST(AssetTextures, FixedAtlasCellsHoldTheirArt) {
  View hud(16);
  for (int n = 0; n < 10; ++n) EXPECT_GT(hud.maxAlpha(20 * n, 0, 20 * n + 20, 32), 200) << "digit " << n;
  const int icons[8][2] = {{0, 32}, {0, 64}, {0, 96}, {0, 128}, {0, 160}, {0, 192}, {128, 32}, {128, 64}};
  for (auto& c : icons) EXPECT_GT(hud.maxAlpha(c[0], c[1], c[0] + 128, c[1] + 32), 200) << c[0] << "," << c[1];
  EXPECT_GT(hud.maxAlpha(184, 160, 208, 256), 200) << "bar fill";
  EXPECT_GT(hud.maxAlpha(208, 160, 232, 256), 200) << "health frame";
  EXPECT_GT(hud.maxAlpha(232, 160, 256, 256), 200) << "fuel frame";
  // The bar fill is sampled down to v = 1 at every value: it reaches the bottom row.
  EXPECT_GT(hud.maxAlpha(184, 255, 208, 256), 200);

  View sym(53);
  for (int cell = 0; cell < 16; ++cell) {
    int x = (cell & 3) * 32, y = (cell >> 2) * 32;
    SCOPED_TRACE(cell);
    EXPECT_GT(sym.maxAlpha(x, y, x + 31, y + 31), 200);
    EXPECT_EQ(sym.maxAlpha(x + 31, y, x + 32, y + 32), 0) << "last column of the cell is empty";
    EXPECT_EQ(sym.maxAlpha(x, y + 31, x + 32, y + 32), 0) << "last row of the cell is empty";
  }
  // The arrow points to its cell's top right: more ink there than bottom left.
  EXPECT_GT(sym.maxAlpha(22, 0, 31, 9), 200);

  // The lock bracket's L has its corner at the top left (the texel the
  // HUD's quad shows at its (+1, +1) corner); the bottom right stays clear.
  View bracket(39);
  EXPECT_GT(bracket.maxAlpha(0, 0, 6, 6), 200);
  EXPECT_EQ(bracket.maxAlpha(12, 8, 32, 32), 0);

  View emblem(18);
  EXPECT_GT(emblem.maxAlpha(1, 1, 255, 255), 200);

  // Letter cells: ink inside each, none outside all of them, and a clear
  // border round each, so touching cells never filter into one another.
  View letters(19);
  int outside = 0;
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) {
      bool in = false;
      for (const LetterCell& p : kLetterCells) in = in || (x > p.x && x < p.x + p.w - 1 && y > p.y && y < p.y + p.h - 1);
      if (!in && letters.at(x, y)[3] != 0) ++outside;
    }
  EXPECT_EQ(outside, 0);
  for (const LetterCell& p : kLetterCells) EXPECT_GT(letters.maxAlpha(p.x, p.y, p.x + p.w, p.y + p.h), 200) << p.letter;

  View icons54(54);
  for (int q = 0; q < 4; ++q) {
    int x = (q & 1) * 32, y = (q >> 1) * 32;
    EXPECT_GT(icons54.maxAlpha(x, y, x + 32, y + 32), 200) << "icon " << q;
  }

  // The tree crown stays inside its fan's band (v from 0.066).
  EXPECT_EQ(View(31).maxAlpha(0, 0, 128, 8), 0);
  // The link button's picture is in rows 0-88 only.
  EXPECT_GT(View(101).maxAlpha(0, 0, 256, 89), 200);
  // Corner buttons: skip at u 0.5-1, v 0-0.5; the link at u 0-0.5, v 0.5-1.
  View corners(55);
  EXPECT_GT(corners.maxAlpha(32, 0, 64, 32), 200);
  EXPECT_GT(corners.maxAlpha(0, 32, 32, 64), 200);
}

// The opaque pass cuts alpha at 0.33: the window layers need real glass
// holes and real wall, and the rims, fences and leaves real cut-outs.
TEST(AssetTextures, CutOutTexturesHaveHolesAndSolidParts) {
  for (int id : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 30, 31, 43, 56, 61, 62, 64, 73, 75, 78, 79}) {
    SCOPED_TRACE(id);
    View v(id);
    int holes = 0, solid = 0, n = v.info.width * v.info.height;
    for (int i = 0; i < n; ++i) {
      int a = v.info.pixels[i * 4 + 3];
      if (a <= 84) ++holes;
      if (a > 200) ++solid;
    }
    EXPECT_GT(holes, n / 40);
    EXPECT_GT(solid, n / 40);
  }
  // The gunship maps onto texture 1's spandrel band: all solid.
  EXPECT_EQ(View(1).maxAlpha(0, 40, 64, 64), 255);
  int minA = 255;
  View w1(1);
  for (int y = 40; y < 64; ++y)
    for (int x = 0; x < 64; ++x) minA = std::min(minA, int(w1.at(x, y)[3]));
  EXPECT_EQ(minA, 255);
}

// Opaque ground pictures are uploaded at 5 bits a channel (each byte's top
// five bits). Fine colour noise only a step deep comes out as blotches of
// hue where red, green and blue step at different places; the wide ground
// pictures carry their detail in neutral steps instead. Count the
// neighbouring texel pairs whose 5-bit colours differ by at most one step
// in each channel but not by the same step in all three.
TEST(AssetTextures, GroundPicturesSurviveFiveBitStorage) {
  for (int id : {40, 41, 63, 65, 80, 85, 86, 87, 91, 92}) {
    SCOPED_TRACE(id);
    View v(id);
    const int n = v.info.width;
    int hueSteps = 0, pairs = 0;
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x)
        for (const u8* q : {v.at((x + 1) % n, y), v.at(x, (y + 1) % n)}) {
          const u8* p = v.at(x, y);
          int d[3], most = 0;
          for (int k = 0; k < 3; ++k) {
            d[k] = int(q[k] >> 3) - int(p[k] >> 3);
            most = std::max(most, std::abs(d[k]));
          }
          ++pairs;
          if (most == 1 && !(d[0] == d[1] && d[1] == d[2])) ++hueSteps;
        }
    EXPECT_LT(hueSteps, pairs / 50) << hueSteps << " of " << pairs;
  }
}

// Wide fields repeat their tile every 10 units, many times across the
// mission camera's view: whatever the tile holds at a quarter of its width
// or more (rows, patches, drifts) marks that period as a grid. Averaged over
// a quarter tile, a field picture stays within two 5-bit steps; its look
// comes from small marks at least two steps off their surroundings.
TEST(AssetTextures, WideFieldTilesHideTheirRepeat) {
  for (int id : {63, 91, 92}) {
    SCOPED_TRACE(id);
    View v(id);
    const int n = v.info.width, q = n / 4;
    // Brightness in 5-bit steps, each texel the mean of its three channels.
    std::vector<double> lum(size_t(n) * n);
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        const u8* p = v.at(x, y);
        lum[size_t(y) * n + x] = (p[0] + p[1] + p[2]) / 3.0 / 8.0;
      }
    auto box = [&](int x0, int y0, int side) {
      double s = 0;
      for (int y = y0; y < y0 + side; ++y)
        for (int x = x0; x < x0 + side; ++x) s += lum[size_t(y % n) * n + x % n];
      return s / (side * side);
    };
    double lo = 1e9, hi = -1e9;
    int marked = 0;
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        const double m = box(x, y, q);
        lo = std::min(lo, m);
        hi = std::max(hi, m);
        // A mark: two steps or more off its 5 x 5 neighbourhood.
        const double local = box(x + n - 2, y + n - 2, 5);
        if (std::fabs(lum[size_t(y) * n + x] - local) >= 2.0) ++marked;
      }
    EXPECT_LE(hi - lo, 2.0);
    EXPECT_GT(marked, n * n / 100);
  }
}

// A roof rim's floor (rows 64 to the middle of row 127 over the 9.4 units
// from the parapet to the cell edge) is its flat roof's picture at the flat
// roof's scale: rim row y covers the roof rows 128 - 12.8 s for s from
// (127.5 - y - 1) to (127.5 - y) times 9.4 / 63.5 units in from the cell edge. Row by row, away from the
// parapet's shadow, the rim's mean colour follows the roof's over those rows:
// the same shade, and the same joints, pours and brick courses in step.
TEST(AssetTextures, RoofRimFloorsContinueTheirRoofs) {
  auto rowMean = [](const View& v, int y) {
    double m = 0.0;
    for (int x = 0; x < 128; ++x)
      for (int k = 0; k < 3; ++k) m += v.at(x, y)[k];
    return m / 384.0;
  };
  for (int variant = 0; variant < 3; ++variant) {
    SCOPED_TRACE(variant);
    View rim(88 + variant), roof(85 + variant);
    std::vector<double> a, b;
    for (int y = 76; y < 128; ++y) {
      const double near = 128.0 - 12.8 * (127.5 - y) * 9.4 / 63.5, far = 128.0 - 12.8 * (126.5 - y) * 9.4 / 63.5;
      double sum = 0.0;
      int n = 0;
      for (int r = int(std::floor(near)); r < int(std::ceil(far)); ++r, ++n) sum += rowMean(roof, (r % 128 + 128) % 128);
      a.push_back(rowMean(rim, y));
      b.push_back(sum / n);
    }
    double ma = 0.0, mb = 0.0;
    for (size_t i = 0; i < a.size(); ++i) ma += a[i] / a.size(), mb += b[i] / b.size();
    double sab = 0.0, saa = 0.0, sbb = 0.0;
    for (size_t i = 0; i < a.size(); ++i) {
      sab += (a[i] - ma) * (b[i] - mb);
      saa += (a[i] - ma) * (a[i] - ma);
      sbb += (b[i] - mb) * (b[i] - mb);
    }
    EXPECT_LT(std::fabs(ma - mb), 8.0) << "the rim's floor is another shade";
    EXPECT_GT(sab / std::sqrt(saa * sbb + 1e-9), 0.6) << "the rim's floor pattern is out of step with the roof's";
  }
}

// The rims lay their roof's picture turned a quarter or a half round (and so
// mirrored about the tile edge) against the flat roof on three sides of a
// roof. The joints therefore run on the same lines in rows and columns and
// straddle the tile edge (a row k has its mirror 127 - k), or those seams
// show two slabs meeting flush without a joint. A joint line is a row (or
// column) where three quarters of the texels are darker than the texels two
// away on both sides.
TEST(AssetTextures, RoofJointsMeetTheRimsTurnedAnyWay) {
  for (int id : {85, 86, 87}) {
    SCOPED_TRACE(id);
    View v(id);
    auto lum = [&](int x, int y) {
      const u8* p = v.at((x + 128) % 128, (y + 128) % 128);
      return int(p[0]) + p[1] + p[2];
    };
    std::vector<int> rows, cols;
    for (int k = 0; k < 128; ++k) {
      int r = 0, c = 0;
      for (int t = 0; t < 128; ++t) {
        r += lum(t, k) + 12 < std::min(lum(t, k - 2), lum(t, k + 2));
        c += lum(k, t) + 12 < std::min(lum(k - 2, t), lum(k + 2, t));
      }
      if (r >= 96) rows.push_back(k);
      if (c >= 96) cols.push_back(k);
    }
    EXPECT_GE(rows.size(), 4u);
    EXPECT_EQ(rows, cols) << "joints differ between rows and columns";
    std::vector<int> mirrored;
    for (int k : rows) mirrored.push_back(127 - k);
    std::sort(mirrored.begin(), mirrored.end());
    EXPECT_EQ(rows, mirrored) << "joints don't straddle the tile edge";
  }
}

// Atlas chips (the props atlas and the ship liveries, 4 x 4 chips of 16
// texels; the vehicle chips, 8 x 16 in rows 112-128 from column 64; the
// helicopter's four 32-texel chips) carry their own colour out to their
// edges: the models sample each chip's middle half, and the mipmap texels
// along a chip's edge average only that margin, so a flat chip that kept a
// border or a stray neighbour's colour there would tint its smaller levels.
TEST(AssetTextures, FlatAtlasChipsFillTheirCells) {
  struct Cells {
    int id, x0, y0, w, h, nx, ny, minFlat;
  };
  const Cells atlases[] = {{25, 0, 0, 16, 16, 4, 4, 10}, {66, 0, 0, 16, 16, 4, 4, 10}, {67, 0, 0, 16, 16, 4, 4, 10},
                           {68, 0, 0, 16, 16, 4, 4, 10}, {34, 64, 112, 8, 16, 8, 1, 8},  {35, 64, 112, 8, 16, 8, 1, 8},
                           {36, 64, 112, 8, 16, 8, 1, 8}, {37, 64, 112, 8, 16, 8, 1, 8},  {38, 64, 112, 8, 16, 8, 1, 8},
                           {13, 64, 64, 32, 32, 2, 2, 4}};
  for (const Cells& a : atlases) {
    View v(a.id);
    int flat = 0;
    for (int cy = 0; cy < a.ny; ++cy)
      for (int cx = 0; cx < a.nx; ++cx) {
        SCOPED_TRACE("texture " + std::to_string(a.id) + " chip " + std::to_string(cy * a.nx + cx));
        const int x0 = a.x0 + cx * a.w, y0 = a.y0 + cy * a.h;
        const u8* ref = v.at(x0 + a.w / 2, y0 + a.h / 2);
        auto same = [&](int x, int y) {
          const u8* p = v.at(x, y);
          return p[0] == ref[0] && p[1] == ref[1] && p[2] == ref[2] && p[3] == ref[3];
        };
        bool sampledFlat = true;
        for (int y = y0 + a.h / 4; y < y0 + a.h * 3 / 4; ++y)
          for (int x = x0 + a.w / 4; x < x0 + a.w * 3 / 4; ++x) sampledFlat = sampledFlat && same(x, y);
        if (!sampledFlat) continue;  // a patterned chip: its pattern runs to the edge
        ++flat;
        int off = 0;
        for (int y = y0; y < y0 + a.h; ++y)
          for (int x = x0; x < x0 + a.w; ++x) off += !same(x, y);
        EXPECT_EQ(off, 0) << "texels of the margin differ from the chip";
      }
    EXPECT_GE(flat, a.minFlat) << "texture " << a.id;
  }
}

// The loader decides translucency from the alpha bytes alone.
// Paving 87 serves roofs, car parks and yards as well as the second median,
// whose planted top samples one run of it: the greenery must stay in the
// joints, or it repeats as a mark every tile across every roof.
TEST(AssetTextures, PavingGreeneryStaysInTheJoints) {
  View pav(87);
  auto green = [&](int x, int y) {
    const u8* c = pav.at(x, y);
    return c[1] > c[0] + 8 && c[1] > c[2];
  };
  auto inJoint = [](int t) { return t % 16 == 15 || t % 16 == 0; };
  int greens = 0, outside = 0;
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x)
      if (green(x, y)) {
        ++greens;
        if (!inJoint(y) && !inJoint(x)) ++outside;
      }
  EXPECT_EQ(outside, 0) << "green texels inside tiles";
  EXPECT_LT(greens, 128 * 128 / 50);
  const TexRect& run = kPavers87Weeds;
  for (int y = run.y0; y < run.y1; ++y)
    for (int x = run.x0 + 2; x < run.x1 - 2; ++x) EXPECT_TRUE(green(x, y)) << x << "," << y;
}

TEST(AssetTextures, ReadTextureImageScansAlpha) {
  struct Case {
    u8 hasAlpha;
    int texel;  // which texel gets alpha `alpha` (-1: none)
    u8 alpha;
    u8 translucent;
  };
  const Case cases[] = {
      {1, -1, 255, 0},  // says hasAlpha, every alpha 255: opaque
      {0, 63, 254, 1},  // one texel of 254, the last one: translucent
      {0, 0, 0, 1},     // the first texel clear
      {1, 20, 254, 1},
      {0, -1, 255, 0},
  };
  for (const Case& c : cases) {
    alignas(8) u8 image[4 + 8 * 8 * 4];
    image[0] = 1;
    image[1] = 1;
    image[2] = c.hasAlpha;
    image[3] = 0;
    for (int i = 0; i < 64; ++i) {
      image[4 + i * 4 + 0] = u8(i);
      image[4 + i * 4 + 1] = 7;
      image[4 + i * 4 + 2] = 9;
      image[4 + i * 4 + 3] = i == c.texel ? c.alpha : 255;
    }
    TextureImageInfo info;
    readTextureImage(reinterpret_cast<const TextureImage*>(image), &info);
    EXPECT_EQ(info.width, 8);
    EXPECT_EQ(info.height, 8);
    EXPECT_EQ(info.bytesPerTexel, 4);
    EXPECT_EQ(info.pixels, image + 4);
    EXPECT_EQ(info.translucent, c.translucent) << "texel " << c.texel;
  }
}

struct LadderLog {
  std::vector<i32> tried;
  int acceptFrom;  // attempts from this index on succeed
};

bool ladderAttempt(i32 format, void* context) {
  LadderLog* log = static_cast<LadderLog*>(context);
  log->tried.push_back(format);
  return int(log->tried.size()) - 1 >= log->acceptFrom;
}

TEST(AssetTextures, FormatLadderTriesSixteenBitsFirstForOpaqueImages) {
  const i32 kRgba = 0x1908, kRgb = 0x1907, kRgb5 = 0x8050, kRgb5A1 = 0x8057;
  struct Case {
    bool translucent;
    int acceptFrom;
    std::vector<i32> tried;
  };
  const Case cases[] = {
      {false, 0, {kRgb5}},
      {false, 1, {kRgb5, kRgb5A1}},
      {false, 2, {kRgb5, kRgb5A1, kRgb}},
      {false, 99, {kRgb5, kRgb5A1, kRgb, kRgba}},  // the last try is not checked
      {true, 0, {kRgba}},
      {true, 99, {kRgba}},  // translucent: once, without a check
  };
  for (const Case& c : cases) {
    LadderLog log{{}, c.acceptFrom};
    i32 last = uploadWithFormatLadder(c.translucent, ladderAttempt, &log);
    EXPECT_EQ(log.tried, c.tried) << c.translucent << " " << c.acceptFrom;
    EXPECT_EQ(last, c.tried.back());
  }
}

}  // namespace
