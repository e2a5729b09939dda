// Renders every embedded image onto contact sheets (PNG), labelled with its
// id, side and kind; translucent images sit on a checkerboard. Also writes
// the font pages at full size with a line of sample text in each font.
//   gallery_images [output folder] [--each]   (default: ./gallery)
// --each also writes every image at its own size as image_<id>.png.
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "assets/font_data.h"
#include "assets/texture_data.h"
#include "engine/gfx/texture.h"
#include "engine/png.h"

namespace {

struct Canvas {
  int w, h;
  std::vector<u8> px;
  Canvas(int width, int height, u8 grey) : w(width), h(height), px(size_t(width) * height * 4, grey) {
    for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
  }
  u8* at(int x, int y) { return &px[(size_t(y) * w + x) * 4]; }
};

// The HUD sheets and font pages are stored premultiplied.
bool premultiplied(int id) { return id == 14 || id == 15 || id == 16 || id == 39 || id == 53 || id == 54; }

u8 checker(int x, int y) { return ((x / 8 + y / 8) & 1) ? 204 : 153; }

// Draws image id scaled to a square of `size` at (ox, oy): nearest texel
// when enlarging, the mean of the covered texels when reducing.
void drawImage(Canvas& c, int id, int ox, int oy, int size) {
  TextureImageInfo info;
  readTextureImage(gTextureImages[id], &info);
  const int side = info.width;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      int x0 = x * side / size, x1 = std::max(x0 + 1, (x + 1) * side / size);
      int y0 = y * side / size, y1 = std::max(y0 + 1, (y + 1) * side / size);
      float acc[4] = {0, 0, 0, 0};
      int n = 0;
      for (int sy = y0; sy < y1; ++sy)
        for (int sx = x0; sx < x1; ++sx, ++n)
          for (int k = 0; k < 4; ++k) acc[k] += info.pixels[(size_t(sy) * side + sx) * 4 + k];
      float r = acc[0] / n, g = acc[1] / n, b = acc[2] / n, a = acc[3] / n / 255.0f;
      float bg = info.translucent ? checker(x, y) : 0.0f;
      u8* p = c.at(ox + x, oy + y);
      if (premultiplied(id)) {
        p[0] = u8(std::min(255.0f, r + bg * (1 - a)));
        p[1] = u8(std::min(255.0f, g + bg * (1 - a)));
        p[2] = u8(std::min(255.0f, b + bg * (1 - a)));
      } else {
        p[0] = u8(r * a + bg * (1 - a));
        p[1] = u8(g * a + bg * (1 - a));
        p[2] = u8(b * a + bg * (1 - a));
      }
    }
}

// Text with the game's own Font1 or Font2 (page coverage as ink).
int drawLabel(Canvas& c, const char* s, int x, int y, int height, int font, const u8 rgb[3]) {
  const FontTable& f = gFontTables[font];
  TextureImageInfo page;
  readTextureImage(gTextureImages[f.textureId], &page);
  const float unitTexels = page.width / 256.0f;
  for (; *s; ++s) {
    int code = (unsigned char)*s;
    if (code < f.firstCode || code >= f.firstCode + f.count) {
      x += height / 4;
      continue;
    }
    const FontGlyph& g = f.glyphs[code - f.firstCode];
    int w = g.w * height / g.h;
    for (int yy = 0; yy < height; ++yy)
      for (int xx = 0; xx < w; ++xx) {
        int px = x + xx, py = y + yy;
        if (px < 0 || py < 0 || px >= c.w || py >= c.h) continue;
        int tx = int((g.x + (xx + 0.5f) * g.w / w) * unitTexels);
        int ty = int((g.y + (yy + 0.5f) * g.h / height) * unitTexels);
        float a = page.pixels[(size_t(ty) * page.width + tx) * 4 + 3] / 255.0f;
        u8* p = c.at(px, py);
        for (int k = 0; k < 3; ++k) p[k] = u8(p[k] * (1 - a) + rgb[k] * a);
      }
    x += (g.w + 1) * height / g.h;
  }
  return x;
}

bool save(const std::string& path, const Canvas& c) {
  bool ok = writePngRgba(path.c_str(), u32(c.w), u32(c.h), c.px.data());
  std::printf("%s %s\n", ok ? "wrote" : "FAILED", path.c_str());
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  std::string dir = argc > 1 ? argv[1] : "gallery";
  bool each = argc > 2 && std::strcmp(argv[2], "--each") == 0;
  mkdir(dir.c_str(), 0755);
  const int cell = 256, label = 30, cols = 5, rows = 4, pad = 8;
  const u8 white[3] = {240, 240, 240};
  bool ok = true;
  for (int sheet = 0; sheet * cols * rows < kTextureCount; ++sheet) {
    Canvas c(cols * (cell + pad) + pad, rows * (cell + label + pad) + pad, 40);
    for (int k = 0; k < cols * rows; ++k) {
      int id = sheet * cols * rows + k;
      if (id >= kTextureCount) break;
      int ox = pad + (k % cols) * (cell + pad), oy = pad + (k / cols) * (cell + label + pad);
      drawImage(c, id, ox, oy, cell);
      TextureImageInfo info;
      readTextureImage(gTextureImages[id], &info);
      char text[64];
      std::snprintf(text, sizeof text, "%d   %d %s%s", id, info.width, info.translucent ? "translucent" : "opaque",
                    gTextureImages[id]->hasAlpha && !info.translucent ? " (A)" : "");
      drawLabel(c, text, ox, oy + cell + 3, 24, 0, white);
    }
    char name[32];
    std::snprintf(name, sizeof name, "/images_%d.png", sheet);
    ok = save(dir + name, c) && ok;
  }
  // The font pages at full size and a sample line in each letter font.
  Canvas f(512 + 256 + 64 + 4 * pad, 512 + 160, 40);
  drawImage(f, 15, pad, pad, 512);
  drawImage(f, 14, 512 + 2 * pad, pad, 256);
  drawImage(f, 54, 512 + 256 + 3 * pad, pad, 64);
  const char* sample = "Quorvel Dantz: MISSION COMPLETE! v1.1 (0O lI) \"quick\" fox?";
  drawLabel(f, sample, pad, 512 + 2 * pad, 48, 0, white);
  drawLabel(f, sample, pad, 512 + 3 * pad + 52, 48, 1, white);
  ok = save(dir + "/fonts.png", f) && ok;
  if (each)
    for (int id = 0; id < kTextureCount; ++id) {
      TextureImageInfo info;
      readTextureImage(gTextureImages[id], &info);
      Canvas one(info.width, info.width, 0);
      drawImage(one, id, 0, 0, info.width);
      char name[32];
      std::snprintf(name, sizeof name, "/image_%d.png", id);
      ok = save(dir + name, one) && ok;
    }
  return ok ? 0 : 1;
}
