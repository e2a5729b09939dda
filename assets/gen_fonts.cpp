// Generates the three font pages (textures 14, 15 and 54) and their glyph
// tables. The letter fonts are rasterised from DejaVu with FreeType: white
// glyphs with RGB = A = coverage on a clear page, packed greedily along the
// fixed rows; the build stops if a font does not fit its page.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "assets/formats/font_format.h"
#include "assets/lib/image_kit.h"

namespace {

struct Packed {
  std::vector<FontGlyph> glyphs;  // 95 entries, codes 33-127
};

// One rasterised glyph at the page's texel scale, squeezed horizontally.
struct Raster {
  int w = 0, h = 0;   // texels
  int left = 0;       // ink offset inside the box, texels
  int top = 0;        // rows above the base line
  int box = 0;        // box width in texels (the advance)
  std::vector<float> cov;
};

Raster rasterise(const char* file, float px, float squeeze, unsigned code) {
  GlyphBitmap g = renderGlyph(file, px, code);
  Raster r;
  r.h = g.h;
  r.top = g.top;
  r.w = int(std::ceil(g.w * squeeze));
  r.left = int(std::floor(std::max(0, g.left) * squeeze + 0.5f));
  r.box = std::max(int(std::floor(g.advance * squeeze + 0.5f)), r.left + r.w);
  r.cov.assign(size_t(r.w) * r.h, 0.0f);
  // Box-filter resample of each row by the squeeze.
  for (int y = 0; y < r.h; ++y)
    for (int x = 0; x < r.w; ++x) {
      float s0 = x / squeeze, s1 = (x + 1) / squeeze, sum = 0.0f;
      for (int sx = int(std::floor(s0)); sx < int(std::ceil(s1)); ++sx) {
        if (sx < 0 || sx >= g.w) continue;
        float lo = std::max(s0, float(sx)), hi = std::min(s1, float(sx + 1));
        sum += (hi - lo) * g.cov[size_t(y) * g.w + sx] / 255.0f;
      }
      r.cov[size_t(y) * r.w + x] = std::min(1.0f, sum / (s1 - s0));
    }
  return r;
}

// Pack codes 33-127 into the rows of a page. unitTexels: texels per unit.
// alias: code -> code whose box it shares (Font2's 0 = O, l = I), or 0.
bool packFont(Img& page, const char* file, float px, float squeeze, int unitTexels, int height, const int* rows,
              int rowCount, const int* alias, Packed* out) {
  float asc, desc;
  faceMetrics(file, px, &asc, &desc);
  float lineBox = asc - desc;
  int boxTexels = height * unitTexels;
  if (lineBox > boxTexels) return false;
  int baseline = int(std::floor((boxTexels - lineBox) * 0.5f + asc + 0.5f));
  out->glyphs.assign(kLetterFontGlyphs, FontGlyph{0, 0, 0, 0});
  int row = 0, x = 1;  // units
  std::vector<Raster> rasters(kLetterFontGlyphs);
  for (int i = 0; i < kLetterFontGlyphs; ++i) {
    unsigned code = 33 + i;
    if (alias[i]) continue;
    unsigned src = code == 127 ? 0x2022u : code;  // 127: a bullet
    rasters[i] = rasterise(file, px, squeeze, src);
    int wUnits = (rasters[i].box + unitTexels - 1) / unitTexels;
    if (wUnits < 1) wUnits = 1;
    if (x + wUnits > 256) {
      ++row;
      x = 1;
    }
    if (row >= rowCount) return false;
    out->glyphs[i] = FontGlyph{u8(x), u8(rows[row]), u8(wUnits), u8(height)};
    // Draw the ink centred in its box.
    const Raster& r = rasters[i];
    int ox = x * unitTexels + (wUnits * unitTexels - r.box) / 2 + r.left;
    int oy = rows[row] * unitTexels + baseline - r.top;
    for (int yy = 0; yy < r.h; ++yy)
      for (int xx = 0; xx < r.w; ++xx) {
        int tx = ox + xx, ty = oy + yy;
        if (tx < 0 || ty < 0 || tx >= page.w || ty >= page.h) continue;
        // Keep ink inside its own box.
        if (ty < rows[row] * unitTexels || ty >= (rows[row] + height) * unitTexels) continue;
        float c = r.cov[size_t(yy) * r.w + xx];
        Col& p = page.at(tx, ty);
        float a = std::min(1.0f, p.a + c);
        p = Col{1, 1, 1, a};
      }
    x += wUnits + 1;
  }
  for (int i = 0; i < kLetterFontGlyphs; ++i)
    if (alias[i]) out->glyphs[i] = out->glyphs[alias[i] - 33];
  return true;
}

// White glyphs: RGB = A = coverage.
void whiteToCoverage(Img& page) {
  for (Col& p : page.p) p = Col{1, 1, 1, p.a};
}

Packed makeLetterFont(Img& page, const char* file, float squeeze, int unitTexels, int height, const int* rows,
                      int rowCount, const int* alias, float maxPx) {
  for (float px = maxPx; px > 8.0f; px -= 0.5f) {
    Img trial(page.w, page.h, Col{0, 0, 0, 0});
    Packed packed;
    if (packFont(trial, file, px, squeeze, unitTexels, height, rows, rowCount, alias, &packed)) {
      page = trial;
      std::fprintf(stderr, "font %s: %.1f px\n", file, px);
      return packed;
    }
  }
  std::fprintf(stderr, "font %s does not fit its page\n", file);
  std::exit(1);
}

// The icon page: ticked box, empty box, open mission, pause; drawn at four
// times the size and reduced.
Img iconPage() {
  const int S = 256;
  Img big(S, S, Col{0, 0, 0, 0});
  const Col w = Col{1, 1, 1, 1};
  auto quad = [](int q, float* x, float* y) {
    *x = (q & 1) ? 129.0f : 0.0f;
    *y = (q & 2) ? 129.0f : 0.0f;
  };
  float x, y;
  for (int q = 0; q < 2; ++q) {
    quad(q, &x, &y);
    strokeRoundRect(big, x + 18, y + 18, x + 109, y + 109, 14, 11, w);
  }
  quad(0, &x, &y);
  line(big, x + 34, y + 64, x + 56, y + 88, 15, w);
  line(big, x + 56, y + 88, x + 100, y + 30, 15, w);
  quad(2, &x, &y);
  strokeCircle(big, x + 63.5f, y + 63.5f, 50, 10, w);
  fillPolygon(big, {{x + 48, y + 36}, {x + 92, y + 63.5f}, {x + 48, y + 91}}, w);
  quad(3, &x, &y);
  fillRoundRect(big, x + 10, y + 10, x + 117, y + 117, 22, Col{1, 1, 1, 0.35f});
  strokeRoundRect(big, x + 12, y + 12, x + 115, y + 115, 20, 6, w);
  fillRoundRect(big, x + 38, y + 34, x + 56, y + 93, 4, w);
  fillRoundRect(big, x + 71, y + 34, x + 89, y + 93, 4, w);
  Img page(64, 64, Col{0, 0, 0, 0});
  for (int py = 0; py < 64; ++py)
    for (int px = 0; px < 64; ++px) {
      float a = 0.0f;
      for (int k = 0; k < 16; ++k) a += big.at(px * 4 + (k & 3), py * 4 + (k >> 2)).a;
      page.at(px, py) = Col{1, 1, 1, a / 16.0f};
    }
  return page;
}

void writeGlyphs(DataWriter& w, const char* name, const std::vector<FontGlyph>& g) {
  w.line(std::string("const FontGlyph ") + name + "[" + std::to_string(g.size()) + "] = {");
  std::string s;
  for (size_t i = 0; i < g.size(); ++i) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "{%d,%d,%d,%d},", g[i].x, g[i].y, g[i].w, g[i].h);
    s += buf;
    if (i % 8 == 7) {
      w.line("  " + s);
      s.clear();
    }
  }
  if (!s.empty()) w.line("  " + s);
  w.line("};");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  int noAlias[kLetterFontGlyphs] = {};
  int font2Alias[kLetterFontGlyphs] = {};
  font2Alias['0' - 33] = 'O';
  font2Alias['l' - 33] = 'I';

  Img page1(256, 256, Col{0, 0, 0, 0});
  Packed font1 = makeLetterFont(page1, "DejaVuSansCondensed-Bold.ttf", 0.66f, 1, kFont1Height, kFont1Rows, 5,
                                noAlias, 40.0f);
  Img page2(512, 512, Col{0, 0, 0, 0});
  Packed font2 = makeLetterFont(page2, "DejaVuSans-Bold.ttf", 0.86f, 2, kFont2Height, kFont2Rows, 6, font2Alias,
                                70.0f);
  whiteToCoverage(page1);
  whiteToCoverage(page2);
  Img icons = iconPage();

  std::vector<FontGlyph> iconGlyphs = {{0, 0, 127, 127}, {129, 0, 127, 127}, {0, 129, 127, 127}, {129, 129, 127, 127}};

  DataWriter w(argv[1]);
  if (!w.ok()) return 1;
  w.line("// Generated by gen_fonts: do not edit.");
  w.line("#include \"assets/font_data.h\"");
  writeGlyphs(w, "gFont1Glyphs", font1.glyphs);
  writeGlyphs(w, "gFont2Glyphs", font2.glyphs);
  writeGlyphs(w, "gIconFontGlyphs", iconGlyphs);
  w.line("const FontTable gFontTables[3] = {");
  w.line("  {gFont1Glyphs, kLetterFontGlyphs, 33, kFont1Height, 14},");
  w.line("  {gFont2Glyphs, kLetterFontGlyphs, 33, kFont2Height, 15},");
  w.line("  {gIconFontGlyphs, kIconFontGlyphs, 33, kIconFontHeight, 54},");
  w.line("};");
  w.blob(textureBlobName(14), encodeTexture(14, page1, true));
  w.blob(textureBlobName(15), encodeTexture(15, page2, true));
  w.blob(textureBlobName(54), encodeTexture(54, icons, true));
  return 0;
}
