#include "assets/lib/image_kit.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>

// ---- canvas ---------------------------------------------------------------

void blendInto(Col& d, Col c, float k, Blend mode) {
  switch (mode) {
    case Blend::Over: {
      float a = c.a * k;
      float oa = a + d.a * (1.0f - a);
      if (oa <= 0.0f) {
        d = Col{0, 0, 0, 0};
        return;
      }
      float wd = d.a * (1.0f - a);
      d.r = (c.r * a + d.r * wd) / oa;
      d.g = (c.g * a + d.g * wd) / oa;
      d.b = (c.b * a + d.b * wd) / oa;
      d.a = oa;
      return;
    }
    case Blend::Add: {
      float a = c.a * k;
      d.r += c.r * a;
      d.g += c.g * a;
      d.b += c.b * a;
      return;
    }
    case Blend::Set:
      d = mix(d, c, k);
      return;
    case Blend::Mul: {
      float a = c.a * k;
      d.r *= 1.0f + (c.r - 1.0f) * a;
      d.g *= 1.0f + (c.g - 1.0f) * a;
      d.b *= 1.0f + (c.b - 1.0f) * a;
      return;
    }
    case Blend::Erase:
      d.a *= 1.0f - c.a * k;
      return;
    case Blend::Light: {
      float a = c.a * k;
      d.r += (c.r - d.r) * a;
      d.g += (c.g - d.g) * a;
      d.b += (c.b - d.b) * a;
      return;
    }
  }
}

void Img::put(int x, int y, Col c, float coverage, Blend mode) {
  if (wrap) {
    x = ((x % w) + w) % w;
    y = ((y % h) + h) % h;
  } else if (x < 0 || y < 0 || x >= w || y >= h) {
    return;
  }
  blendInto(at(x, y), c, coverage, mode);
}

Col Img::sample(float x, float y) const {
  x -= 0.5f;
  y -= 0.5f;
  int x0 = int(std::floor(x)), y0 = int(std::floor(y));
  float fx = x - x0, fy = y - y0;
  Col a = get(x0, y0), b = get(x0 + 1, y0), c = get(x0, y0 + 1), d = get(x0 + 1, y0 + 1);
  return mix(mix(a, b, fx), mix(c, d, fx), fy);
}

// ---- distances ------------------------------------------------------------

float sdCircle(float x, float y, float cx, float cy, float r) {
  return std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)) - r;
}

float sdBox(float x, float y, float cx, float cy, float hw, float hh, float radius) {
  float qx = std::fabs(x - cx) - hw + radius, qy = std::fabs(y - cy) - hh + radius;
  float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

float sdSegment(float x, float y, float ax, float ay, float bx, float by) {
  float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
  float len2 = dx * dx + dy * dy;
  float t = len2 > 0.0f ? clamp01((px * dx + py * dy) / len2) : 0.0f;
  float ex = px - dx * t, ey = py - dy * t;
  return std::sqrt(ex * ex + ey * ey);
}

float sdPolygon(float x, float y, const std::vector<Pt>& v) {
  size_t n = v.size();
  float d = (x - v[0].x) * (x - v[0].x) + (y - v[0].y) * (y - v[0].y);
  float s = 1.0f;
  for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
    float ex = v[j].x - v[i].x, ey = v[j].y - v[i].y;
    float wx = x - v[i].x, wy = y - v[i].y;
    float t = clamp01((wx * ex + wy * ey) / (ex * ex + ey * ey));
    float bx = wx - ex * t, by = wy - ey * t;
    d = std::min(d, bx * bx + by * by);
    bool c1 = y >= v[i].y, c2 = y < v[j].y, c3 = ex * wy > ey * wx;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}

// ---- shapes ---------------------------------------------------------------

void fillRect(Img& im, float x0, float y0, float x1, float y1, Col c, Blend mode) {
  int ix0 = int(std::floor(x0)), iy0 = int(std::floor(y0));
  int ix1 = int(std::ceil(x1)), iy1 = int(std::ceil(y1));
  for (int y = iy0; y < iy1; ++y) {
    float cy = std::min(float(y + 1), y1) - std::max(float(y), y0);
    for (int x = ix0; x < ix1; ++x) {
      float cx = std::min(float(x + 1), x1) - std::max(float(x), x0);
      float k = clamp01(cx) * clamp01(cy);
      if (k > 0.0f) im.put(x, y, c, k, mode);
    }
  }
}

void fillRoundRect(Img& im, float x0, float y0, float x1, float y1, float radius, Col c, Blend mode,
                   float soft) {
  float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f, hw = (x1 - x0) * 0.5f, hh = (y1 - y0) * 0.5f;
  fillSdf(im, x0 - soft, y0 - soft, x1 + soft, y1 + soft,
          [&](float x, float y) { return sdBox(x, y, cx, cy, hw, hh, radius); }, c, mode, soft);
}

void strokeRoundRect(Img& im, float x0, float y0, float x1, float y1, float radius, float width, Col c,
                     Blend mode) {
  float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f, hw = (x1 - x0) * 0.5f, hh = (y1 - y0) * 0.5f;
  fillSdf(im, x0 - width, y0 - width, x1 + width, y1 + width,
          [&](float x, float y) { return std::fabs(sdBox(x, y, cx, cy, hw, hh, radius)) - width * 0.5f; }, c,
          mode);
}

void fillCircle(Img& im, float cx, float cy, float r, Col c, Blend mode, float soft) {
  fillSdf(im, cx - r - soft, cy - r - soft, cx + r + soft, cy + r + soft,
          [&](float x, float y) { return sdCircle(x, y, cx, cy, r); }, c, mode, soft);
}

void strokeCircle(Img& im, float cx, float cy, float r, float width, Col c, Blend mode, float soft) {
  float e = r + width + soft;
  fillSdf(im, cx - e, cy - e, cx + e, cy + e,
          [&](float x, float y) { return std::fabs(sdCircle(x, y, cx, cy, r)) - width * 0.5f; }, c, mode, soft);
}

void line(Img& im, float ax, float ay, float bx, float by, float width, Col c, Blend mode, float soft) {
  float e = width + soft;
  fillSdf(im, std::min(ax, bx) - e, std::min(ay, by) - e, std::max(ax, bx) + e, std::max(ay, by) + e,
          [&](float x, float y) { return sdSegment(x, y, ax, ay, bx, by) - width * 0.5f; }, c, mode, soft);
}

void fillPolygon(Img& im, const std::vector<Pt>& poly, Col c, Blend mode, float soft) {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (const Pt& q : poly) {
    x0 = std::min(x0, q.x);
    y0 = std::min(y0, q.y);
    x1 = std::max(x1, q.x);
    y1 = std::max(y1, q.y);
  }
  fillSdf(im, x0 - soft, y0 - soft, x1 + soft, y1 + soft, [&](float x, float y) { return sdPolygon(x, y, poly); },
          c, mode, soft);
}

void glow(Img& im, float cx, float cy, float r, Col c, float power, Blend mode) {
  int x0 = int(std::floor(cx - r)), x1 = int(std::ceil(cx + r));
  int y0 = int(std::floor(cy - r)), y1 = int(std::ceil(cy + r));
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      float d = std::sqrt((x + 0.5f - cx) * (x + 0.5f - cx) + (y + 0.5f - cy) * (y + 0.5f - cy)) / r;
      if (d >= 1.0f) continue;
      im.put(x, y, c, std::pow(1.0f - d, power), mode);
    }
}

void vgradient(Img& im, float y0, float y1, Col top, Col bottom) {
  for (int y = 0; y < im.h; ++y) {
    float t = clamp01((y + 0.5f - y0) / (y1 - y0));
    if (y + 0.5f < y0 || y + 0.5f > y1) continue;
    Col c = mix(top, bottom, t);
    for (int x = 0; x < im.w; ++x) im.at(x, y) = c;
  }
}

// ---- noise ----------------------------------------------------------------

float hash01(int x, int y, int seed) {
  unsigned h = unsigned(x) * 374761393u + unsigned(y) * 668265263u + unsigned(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return (h & 0xffffff) / 16777216.0f;
}

float valueNoise(float x, float y, int period, int seed) {
  int x0 = int(std::floor(x)), y0 = int(std::floor(y));
  float fx = x - x0, fy = y - y0;
  auto wrapi = [period](int v) { return period > 0 ? ((v % period) + period) % period : v; };
  float a = hash01(wrapi(x0), wrapi(y0), seed), b = hash01(wrapi(x0 + 1), wrapi(y0), seed);
  float c = hash01(wrapi(x0), wrapi(y0 + 1), seed), d = hash01(wrapi(x0 + 1), wrapi(y0 + 1), seed);
  fx = fx * fx * (3.0f - 2.0f * fx);
  fy = fy * fy * (3.0f - 2.0f * fy);
  return lerpf(lerpf(a, b, fx), lerpf(c, d, fx), fy);
}

float fbm(float x, float y, int period, int octaves, int seed, float gain) {
  float sum = 0.0f, amp = 1.0f, norm = 0.0f;
  for (int o = 0; o < octaves; ++o) {
    sum += valueNoise(x, y, period, seed + o * 101) * amp;
    norm += amp;
    amp *= gain;
    x *= 2.0f;
    y *= 2.0f;
    period *= 2;
  }
  return sum / norm;
}

// ---- whole-image operations ----------------------------------------------

void blur(Img& im, int radius, int passes) {
  if (radius <= 0) return;
  // Blur premultiplied colour so transparent texels do not bleed black.
  std::vector<Col> a(im.p.size()), b(im.p.size());
  for (size_t i = 0; i < im.p.size(); ++i) {
    Col c = im.p[i];
    a[i] = Col{c.r * c.a, c.g * c.a, c.b * c.a, c.a};
  }
  float inv = 1.0f / float(2 * radius + 1);
  auto fetch = [&](const std::vector<Col>& s, int x, int y) -> Col {
    if (im.wrap) {
      x = ((x % im.w) + im.w) % im.w;
      y = ((y % im.h) + im.h) % im.h;
    } else {
      x = std::min(std::max(x, 0), im.w - 1);
      y = std::min(std::max(y, 0), im.h - 1);
      // Outside a clamped image counts as empty.
    }
    return s[size_t(y) * im.w + x];
  };
  // One box pass along x (dx 1) or y (dy 1) from src into dst.
  auto pass1d = [&](const std::vector<Col>& src, std::vector<Col>& dst, int dx, int dy) {
    for (int y = 0; y < im.h; ++y)
      for (int x = 0; x < im.w; ++x) {
        Col s{0, 0, 0, 0};
        for (int k = -radius; k <= radius; ++k) {
          int xx = x + k * dx, yy = y + k * dy;
          if (!im.wrap && (xx < 0 || xx >= im.w || yy < 0 || yy >= im.h)) continue;
          Col c = fetch(src, xx, yy);
          s.r += c.r;
          s.g += c.g;
          s.b += c.b;
          s.a += c.a;
        }
        dst[size_t(y) * im.w + x] = Col{s.r * inv, s.g * inv, s.b * inv, s.a * inv};
      }
  };
  for (int pass = 0; pass < passes; ++pass) {
    pass1d(a, b, 1, 0);
    pass1d(b, a, 0, 1);
  }
  for (size_t i = 0; i < im.p.size(); ++i) {
    Col c = a[i];
    im.p[i] = c.a > 1e-6f ? Col{c.r / c.a, c.g / c.a, c.b / c.a, c.a} : Col{0, 0, 0, 0};
  }
}

void addImage(Img& dst, const Img& src, float k) {
  for (size_t i = 0; i < dst.p.size() && i < src.p.size(); ++i) {
    dst.p[i].r += src.p[i].r * src.p[i].a * k;
    dst.p[i].g += src.p[i].g * src.p[i].a * k;
    dst.p[i].b += src.p[i].b * src.p[i].a * k;
  }
}

void drawImage(Img& dst, const Img& src, float ox, float oy, float s, Blend mode) {
  int x0 = int(std::floor(ox)), y0 = int(std::floor(oy));
  int x1 = int(std::ceil(ox + src.w * s)), y1 = int(std::ceil(oy + src.h * s));
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      float sx = (x + 0.5f - ox) / s, sy = (y + 0.5f - oy) / s;
      if (sx < 0 || sy < 0 || sx >= src.w || sy >= src.h) continue;
      Col c = s == 1.0f ? src.at(int(sx), int(sy)) : src.sample(sx, sy);
      dst.put(x, y, c, 1.0f, mode);
    }
}

// ---- text -----------------------------------------------------------------

namespace {

FT_Library ftLibrary() {
  static FT_Library lib = nullptr;
  if (!lib && FT_Init_FreeType(&lib) != 0) {
    std::fprintf(stderr, "image kit: FreeType failed to start\n");
    std::exit(1);
  }
  return lib;
}

FT_Face face(const char* file, float px) {
  static std::map<std::string, FT_Face> faces;
  auto it = faces.find(file);
  FT_Face f;
  if (it == faces.end()) {
    std::string path = std::string(QD_FONT_DIR) + "/" + file;
    if (FT_New_Face(ftLibrary(), path.c_str(), 0, &f) != 0) {
      std::fprintf(stderr, "image kit: cannot open font %s\n", path.c_str());
      std::exit(1);
    }
    faces[file] = f;
  } else {
    f = it->second;
  }
  FT_Set_Char_Size(f, FT_F26Dot6(px * 64.0f + 0.5f), 0, 72, 72);
  return f;
}

}  // namespace

GlyphBitmap renderGlyph(const char* file, float px, unsigned code, float emboldenPx) {
  FT_Face f = face(file, px);
  GlyphBitmap g;
  if (FT_Load_Char(f, code, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0) return g;
  if (emboldenPx > 0.0f && f->glyph->format == FT_GLYPH_FORMAT_OUTLINE)
    FT_Outline_Embolden(&f->glyph->outline, FT_Pos(emboldenPx * 64.0f));
  if (FT_Render_Glyph(f->glyph, FT_RENDER_MODE_NORMAL) != 0) return g;
  FT_Bitmap& bm = f->glyph->bitmap;
  g.w = int(bm.width);
  g.h = int(bm.rows);
  g.left = f->glyph->bitmap_left;
  g.top = f->glyph->bitmap_top;
  g.advance = f->glyph->advance.x / 64.0f + emboldenPx;
  g.cov.resize(size_t(g.w) * g.h);
  for (int y = 0; y < g.h; ++y)
    for (int x = 0; x < g.w; ++x) g.cov[size_t(y) * g.w + x] = bm.buffer[y * bm.pitch + x];
  return g;
}

void faceMetrics(const char* file, float px, float* ascender, float* descender) {
  FT_Face f = face(file, px);
  *ascender = f->size->metrics.ascender / 64.0f;
  *descender = f->size->metrics.descender / 64.0f;
}

float textWidth(const TextStyle& st, const char* s) {
  float w = 0.0f;
  for (const char* c = s; *c; ++c) {
    FT_Face f = face(st.file, st.px);
    if (FT_Load_Char(f, (unsigned char)*c, FT_LOAD_DEFAULT) == 0) w += f->glyph->advance.x / 64.0f;
    if (c[1]) w += st.tracking;
  }
  return w;
}

void drawText(Img& im, const TextStyle& st, float x, float baseline, const char* s, Col c, Blend mode) {
  float pen = x;
  for (const char* ch = s; *ch; ++ch) {
    GlyphBitmap g = renderGlyph(st.file, st.px, (unsigned char)*ch);
    int gx = int(std::floor(pen + 0.5f)) + g.left, gy = int(std::floor(baseline + 0.5f)) - g.top;
    for (int y = 0; y < g.h; ++y)
      for (int xx = 0; xx < g.w; ++xx) {
        float k = g.cov[size_t(y) * g.w + xx] / 255.0f;
        if (k > 0.0f) im.put(gx + xx, gy + y, c, k, mode);
      }
    pen += g.advance + st.tracking;
  }
}

void drawTextCentred(Img& im, const TextStyle& st, float cx, float baseline, const char* s, Col c, Blend mode) {
  drawText(im, st, cx - textWidth(st, s) * 0.5f, baseline, s, c, mode);
}

// ---- specs and encoding ---------------------------------------------------

const TexSpec kTexSpecs[kTextureCount] = {
    {64, 't'},  {64, 't'},  {64, 't'},  {64, 't'},  {64, 't'},  {64, 't'},  {64, 't'},  {64, 't'},   // 0-7
    {64, 't'},  {64, 't'},  {128, 't'}, {128, 't'}, {128, 't'}, {128, 'o'}, {256, 't'}, {512, 't'},  // 8-15
    {256, 't'}, {64, 'o'},  {256, 't'}, {256, 't'}, {128, 't'}, {128, 't'}, {32, 't'},  {64, 'A'},   // 16-23
    {64, 'A'},  {64, 't'},  {64, 'o'},  {64, 'o'},  {128, 'o'}, {64, 'o'},  {128, 't'}, {128, 't'},  // 24-31
    {64, 'o'},  {64, 'o'},  {128, 't'}, {128, 't'}, {128, 't'}, {128, 't'}, {128, 't'}, {32, 't'},   // 32-39
    {128, 'o'}, {128, 'o'}, {128, 'o'}, {64, 't'},  {32, 'o'},  {128, 'o'}, {64, 'o'},  {64, 'o'},   // 40-47
    {64, 'o'},  {64, 'o'},  {128, 'o'}, {32, 'o'},  {64, 'o'},  {128, 't'}, {64, 't'},  {64, 't'},   // 48-55
    {32, 't'},  {64, 'o'},  {32, 'o'},  {32, 'o'},  {64, 't'},  {32, 't'},  {32, 't'},  {64, 'o'},   // 56-63
    {128, 't'}, {128, 'o'}, {64, 'o'},  {64, 'o'},  {64, 'o'},  {64, 'o'},  {64, 'o'},  {64, 'o'},   // 64-71
    {64, 'o'},  {64, 't'},  {64, 'o'},  {256, 't'}, {128, 'o'}, {64, 't'},  {64, 't'},  {32, 't'},   // 72-79
    {64, 'o'},  {64, 'o'},  {64, 't'},  {256, 'o'}, {128, 't'}, {128, 'A'}, {128, 'o'}, {128, 'o'},  // 80-87
    {128, 't'}, {128, 't'}, {128, 't'}, {128, 'o'}, {128, 'A'}, {128, 't'}, {64, 't'},  {512, 'o'},  // 88-95
    {128, 'o'}, {128, 'o'}, {128, 'o'}, {128, 'o'}, {128, 'o'}, {256, 't'},                          // 96-101
};

static unsigned char toByte(float v) {
  int i = int(clamp01(v) * 255.0f + 0.5f);
  return (unsigned char)(i > 255 ? 255 : i);
}

std::vector<unsigned char> encodeTexture(int id, const Img& im, bool premultiply) {
  const TexSpec& spec = kTexSpecs[id];
  if (im.w != spec.side || im.h != spec.side) {
    std::fprintf(stderr, "texture %d: painted %dx%d, must be %d square\n", id, im.w, im.h, spec.side);
    std::exit(1);
  }
  std::vector<unsigned char> out(textureImageBytes(im.w, im.h));
  out[0] = (unsigned char)(im.w / 8);
  out[1] = (unsigned char)(im.h / 8);
  out[2] = spec.kind == 'o' ? 0 : 1;
  out[3] = 0;
  bool anyBelow = false;
  for (size_t i = 0; i < im.p.size(); ++i) {
    Col c = im.p[i];
    float a = spec.kind == 't' ? clamp01(c.a) : 1.0f;
    if (premultiply) {
      c.r = std::min(clamp01(c.r) * a, a);
      c.g = std::min(clamp01(c.g) * a, a);
      c.b = std::min(clamp01(c.b) * a, a);
    }
    unsigned char* q = &out[4 + i * 4];
    q[3] = toByte(a);
    q[0] = toByte(c.r);
    q[1] = toByte(c.g);
    q[2] = toByte(c.b);
    if (premultiply) {
      // Rounding must not lift a channel above its alpha.
      for (int k = 0; k < 3; ++k) q[k] = std::min(q[k], q[3]);
    }
    if (q[3] != 255) anyBelow = true;
  }
  if (spec.kind == 't' && !anyBelow) {
    std::fprintf(stderr, "texture %d must be translucent but every alpha is 255\n", id);
    std::exit(1);
  }
  return out;
}

// ---- writer ---------------------------------------------------------------

std::string textureBlobName(int id) { return "qdTextureBlob" + std::to_string(id); }

DataWriter::DataWriter(const char* path) {
  f_ = std::fopen(path, "wb");
  if (!f_) std::fprintf(stderr, "cannot write %s\n", path);
}

DataWriter::~DataWriter() {
  if (f_) std::fclose(f_);
}

void DataWriter::line(const std::string& s) {
  std::fputs(s.c_str(), f_);
  std::fputc('\n', f_);
}

void DataWriter::blob(const std::string& name, const std::vector<unsigned char>& bytes) {
  std::fprintf(f_, "alignas(8) extern const unsigned char %s[%zu];\n", name.c_str(), bytes.size() + 1);
  std::fprintf(f_, "alignas(8) const unsigned char %s[%zu] =\n\"", name.c_str(), bytes.size() + 1);
  // Printable bytes as themselves, the rest as 3-digit octal escapes (which
  // never swallow a following digit). Lines of bounded length.
  std::string buf;
  buf.reserve(bytes.size() * 3);
  int col = 0;
  for (unsigned char b : bytes) {
    if (b >= 32 && b < 127 && b != '"' && b != '\\' && b != '?') {
      buf.push_back(char(b));
      col += 1;
    } else {
      char esc[5];
      std::snprintf(esc, sizeof esc, "\\%03o", b);
      buf += esc;
      col += 4;
    }
    if (col >= 160) {
      buf += "\"\n\"";
      col = 0;
    }
  }
  std::fwrite(buf.data(), 1, buf.size(), f_);
  std::fputs("\";\n", f_);
}

void DataWriter::textureTable() {
  line("#include \"assets/texture_data.h\"");
  for (int id = 0; id < kTextureCount; ++id)
    std::fprintf(f_, "alignas(8) extern const unsigned char %s[];\n", textureBlobName(id).c_str());
  line("const TextureImage* const gTextureImages[kTextureCount] = {");
  for (int id = 0; id < kTextureCount; ++id)
    std::fprintf(f_, "  reinterpret_cast<const TextureImage*>(%s),\n", textureBlobName(id).c_str());
  line("};");
  line("const u32 gTextureImageBytes[kTextureCount] = {");
  for (int id = 0; id < kTextureCount; ++id)
    std::fprintf(f_, "  %uu,\n", textureImageBytes(kTexSpecs[id].side, kTexSpecs[id].side));
  line("};");
}

int generateTextures(const char* outPath, const std::vector<int>& ids, bool withTable) {
  DataWriter w(outPath);
  if (!w.ok()) return 1;
  w.line("// Generated by the texture generators: do not edit.");
  if (withTable) w.textureTable();
  for (int id : ids) {
    TexturePainter paint = texturePainter(id);
    if (!paint) {
      std::fprintf(stderr, "texture %d has no painter\n", id);
      return 1;
    }
    // The HUD pages are stored premultiplied.
    bool premultiplied = id == 16 || id == 39 || id == 53;
    w.blob(textureBlobName(id), encodeTexture(id, paint(), premultiplied));
  }
  return 0;
}
