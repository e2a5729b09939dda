#pragma once
// The image kit of the texture generators: a float RGBA canvas, anti-aliased
// shapes from signed distances, tileable noise, blur, FreeType text, and the
// writer that turns finished images into the stored TextureImage blobs.
// Everything is deterministic: no clocks, no library random generator.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "assets/formats/texture_format.h"

struct Col {
  float r, g, b, a;
};

inline Col rgb(unsigned hex, float a = 1.0f) {
  return Col{((hex >> 16) & 255) / 255.0f, ((hex >> 8) & 255) / 255.0f, (hex & 255) / 255.0f, a};
}
inline Col grey(float v, float a = 1.0f) { return Col{v, v, v, a}; }
inline Col mix(Col a, Col b, float t) {
  return Col{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
inline Col shade(Col c, float k) { return Col{c.r * k, c.g * k, c.b * k, c.a}; }
inline Col withA(Col c, float a) { return Col{c.r, c.g, c.b, a}; }
inline float clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }
inline float smooth01(float e0, float e1, float x) {
  float t = clamp01((x - e0) / (e1 - e0));
  return t * t * (3.0f - 2.0f * t);
}
inline float lerpf(float a, float b, float t) { return a + (b - a) * t; }

enum class Blend {
  Over,   // straight-alpha "over"
  Add,    // rgb += src.rgb * src.a * coverage (alpha kept)
  Set,    // replace, coverage-weighted (alpha too)
  Mul,    // rgb *= lerp(1, src.rgb, coverage * src.a)
  Erase,  // alpha *= 1 - coverage * src.a
  Light,  // rgb = lerp(rgb, rgb * 0 + src, coverage * src.a), alpha kept
};

struct Img {
  int w = 0, h = 0;
  bool wrap = false;  // shapes past an edge come back on the other side (tiles)
  std::vector<Col> p;

  Img() = default;
  Img(int width, int height, Col fill = Col{0, 0, 0, 0}, bool tile = false)
      : w(width), h(height), wrap(tile), p(size_t(width) * height, fill) {}

  Col& at(int x, int y) { return p[size_t(y) * w + x]; }
  const Col& at(int x, int y) const { return p[size_t(y) * w + x]; }
  Col get(int x, int y) const {
    x = ((x % w) + w) % w;
    y = ((y % h) + h) % h;
    return at(x, y);
  }
  // Bilinear sample in texel units with wrap-around.
  Col sample(float x, float y) const;
  // Composite one colour into texel (x, y) with a coverage; respects wrap/clip.
  void put(int x, int y, Col c, float coverage, Blend mode = Blend::Over);
};

// Composite c into d by mode with coverage k.
void blendInto(Col& d, Col c, float k, Blend mode);

// Fill the texels of the box [x0, x1) x [y0, y1) (may pass the edges) by a
// signed distance in texels: coverage = clamp(0.5 - d / soft).
template <class F>
void fillSdf(Img& im, float x0, float y0, float x1, float y1, F sdf, Col c, Blend mode = Blend::Over,
             float soft = 1.0f) {
  int ix0 = int(std::floor(x0)) - 1, iy0 = int(std::floor(y0)) - 1;
  int ix1 = int(std::ceil(x1)) + 1, iy1 = int(std::ceil(y1)) + 1;
  if (!im.wrap) {
    if (ix0 < 0) ix0 = 0;
    if (iy0 < 0) iy0 = 0;
    if (ix1 > im.w) ix1 = im.w;
    if (iy1 > im.h) iy1 = im.h;
  }
  for (int y = iy0; y < iy1; ++y)
    for (int x = ix0; x < ix1; ++x) {
      float d = sdf(x + 0.5f, y + 0.5f);
      float k = clamp01(0.5f - d / soft);
      if (k > 0.0f) im.put(x, y, c, k, mode);
    }
}

// Per-texel painter: f(x, y, Col&) for every texel (x, y in texel centres).
template <class F>
void eachTexel(Img& im, F f) {
  for (int y = 0; y < im.h; ++y)
    for (int x = 0; x < im.w; ++x) f(x + 0.5f, y + 0.5f, im.at(x, y));
}

// Signed distances (texel units).
float sdCircle(float x, float y, float cx, float cy, float r);
float sdBox(float x, float y, float cx, float cy, float hw, float hh, float radius = 0.0f);
float sdSegment(float x, float y, float ax, float ay, float bx, float by);
struct Pt {
  float x, y;
};
float sdPolygon(float x, float y, const std::vector<Pt>& poly);

// Shapes.
void fillRect(Img& im, float x0, float y0, float x1, float y1, Col c, Blend mode = Blend::Over);
void fillRoundRect(Img& im, float x0, float y0, float x1, float y1, float radius, Col c,
                   Blend mode = Blend::Over, float soft = 1.0f);
void strokeRoundRect(Img& im, float x0, float y0, float x1, float y1, float radius, float width, Col c,
                     Blend mode = Blend::Over);
void fillCircle(Img& im, float cx, float cy, float r, Col c, Blend mode = Blend::Over, float soft = 1.0f);
void strokeCircle(Img& im, float cx, float cy, float r, float width, Col c, Blend mode = Blend::Over,
                  float soft = 1.0f);
void line(Img& im, float ax, float ay, float bx, float by, float width, Col c, Blend mode = Blend::Over,
          float soft = 1.0f);
void fillPolygon(Img& im, const std::vector<Pt>& poly, Col c, Blend mode = Blend::Over, float soft = 1.0f);
// Radial glow: c scaled by (1 - d / r)^power, composited by mode.
void glow(Img& im, float cx, float cy, float r, Col c, float power, Blend mode = Blend::Add);
// Vertical gradient over rows [y0, y1).
void vgradient(Img& im, float y0, float y1, Col top, Col bottom);

// Deterministic noise. hash01 is white noise; valueNoise is smooth and tiles
// with the given period (in lattice cells); fbm adds octaves (each tiling).
float hash01(int x, int y, int seed);
float valueNoise(float x, float y, int period, int seed);
float fbm(float x, float y, int period, int octaves, int seed, float gain = 0.5f);

// Separable box blur of all channels (alpha-weighted), radius in texels,
// repeated `passes` times (3 passes is near Gaussian). Honours wrap.
void blur(Img& im, int radius, int passes = 3);
// Dst += src (additive composite of whole images of equal size).
void addImage(Img& dst, const Img& src, float k = 1.0f);
// Draw src onto dst with its top-left at (ox, oy), scaled by s (bilinear).
void drawImage(Img& dst, const Img& src, float ox, float oy, float s = 1.0f, Blend mode = Blend::Over);

// Text through FreeType from the DejaVu folder. Sizes in texels (pixel size
// of the em); x is the pen start, baseline the text's base line.
struct TextStyle {
  const char* file = "DejaVuSans-Bold.ttf";
  float px = 16.0f;
  float tracking = 0.0f;  // extra advance per glyph in texels
};
float textWidth(const TextStyle& st, const char* s);
void drawText(Img& im, const TextStyle& st, float x, float baseline, const char* s, Col c,
              Blend mode = Blend::Over);
void drawTextCentred(Img& im, const TextStyle& st, float cx, float baseline, const char* s, Col c,
                     Blend mode = Blend::Over);
// Glyph coverage bitmap of one character (for the font pages).
struct GlyphBitmap {
  int w = 0, h = 0, left = 0, top = 0;  // top: rows above the base line
  float advance = 0.0f;
  std::vector<unsigned char> cov;
};
GlyphBitmap renderGlyph(const char* file, float px, unsigned code, float emboldenPx = 0.0f);
// Ascender and descender of a face at a pixel size.
void faceMetrics(const char* file, float px, float* ascender, float* descender);

// Id, side and kind of every texture: 't' translucent, 'o' opaque,
// 'A' opaque with the hasAlpha byte 1.
struct TexSpec {
  int side;
  char kind;
};
extern const TexSpec kTexSpecs[kTextureCount];

// Finished image to stored bytes. Opaque kinds force alpha 255; translucent
// ones must hold a texel below 255 (the generator stops otherwise).
// premultiply scales RGB by alpha first (HUD and text pages).
std::vector<unsigned char> encodeTexture(int id, const Img& im, bool premultiply = false);

// Writes a generated source file of constant data.
class DataWriter {
 public:
  explicit DataWriter(const char* path);
  ~DataWriter();
  bool ok() const { return f_ != nullptr; }
  void line(const std::string& s);
  // alignas(8) extern const unsigned char name[bytes + 1] = "...";
  void blob(const std::string& name, const std::vector<unsigned char>& bytes);
  // The pointer and size tables of all 102 images, referring to the blobs
  // qdTextureBlob<id> that the texture and font generators define.
  void textureTable();

 private:
  FILE* f_ = nullptr;
};
std::string textureBlobName(int id);

// Painters: the image of each texture id (the font pages are gen_fonts').
typedef Img (*TexturePainter)();
TexturePainter texturePainter(int id);
// Writes the images of the given ids into one generated file (with the
// table when withTable). Returns a process exit code.
int generateTextures(const char* outPath, const std::vector<int>& ids, bool withTable);
