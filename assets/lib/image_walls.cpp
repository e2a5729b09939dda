// Window layers, the reflection picture, ground, roofs, rims and metals.
#include <cmath>

#include "assets/lib/image_paint.h"
#include "assets/model_uv_layout.h"

void fillAll(Img& im, Col c) {
  for (Col& p : im.p) p = c;
}

void mottle(Img& im, int period, int octaves, float amount, int seed) {
  float s = float(period) / im.w;
  eachTexel(im, [&](float x, float y, Col& c) {
    float n = fbm(x * s, y * s, period, octaves, seed) - 0.5f;
    float k = 1.0f + amount * n;
    c.r *= k;
    c.g *= k;
    c.b *= k;
  });
}

void shadeRows(Img& im, float top, float bottom) {
  eachTexel(im, [&](float, float y, Col& c) {
    float k = lerpf(top, bottom, y / im.h);
    c.r *= k;
    c.g *= k;
    c.b *= k;
  });
}

void clearRect(Img& im, int x0, int y0, int x1, int y1) {
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) im.at(x, y) = Col{0, 0, 0, 0};
}

void runningBond(Img& im, float y0, float y1, float unitW, float unitH, float gap, Col base, float vary, int seed) {
  int courses = int(std::ceil((y1 - y0) / unitH));
  int perRow = int(std::ceil(im.w / unitW)) + 1;
  for (int row = 0; row < courses; ++row)
    for (int col = -1; col < perRow; ++col) {
      float x = col * unitW + (row & 1) * unitW * 0.5f, y = y0 + row * unitH;
      float v = 1.0f - vary * 0.5f + vary * hash01(col + 7, row, seed);
      fillRect(im, x + gap * 0.5f, y + gap * 0.5f, x + unitW - gap * 0.5f, std::min(y + unitH - gap * 0.5f, y1), shade(base, v),
               Blend::Set);
    }
}

Img crop(const Img& im, int x0, int y0, int x1, int y1) {
  Img out(x1 - x0, y1 - y0);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) out.at(x - x0, y - y0) = im.get(x, y);
  return out;
}

void paste(Img& dst, const Img& src, int x0, int y0) {
  for (int y = 0; y < src.h; ++y)
    for (int x = 0; x < src.w; ++x) dst.at(x0 + x, y0 + y) = src.at(x, y);
}

namespace {

// Window layers. Alpha at or below 0.33 is cut by the opaque pass, so glass is
// alpha 0 and the tinted reflection shows through; walls and frames are 1;
// a lit window is a warm colour at partial alpha over the reflection.
const Col kGlass = Col{0.16f, 0.22f, 0.30f, 0.0f};
const Col kLit = Col{1.0f, 0.86f, 0.58f, 0.72f};

Img wallBase(unsigned wall, int seed, float amount = 0.06f) {
  Img im(64, 64, rgb(wall), true);
  mottle(im, 4, 3, amount, seed);
  return im;
}

// A punched window: reveal shadow, glass, frame, sill.
void punchedWindow(Img& im, float x0, float y0, float x1, float y1, Col frame, float fw, Col glass,
                   bool sill = true) {
  Col wall = im.get(int(x0) - 2, int(y0) - 2);
  // Shadow cast by the lintel and the left jamb (sun from the upper left).
  fillRect(im, x0 - 1, y0 - 1, x1 + 1, y1 + 1, shade(wall, 0.72f), Blend::Set);
  fillRect(im, x0, y0, x1, y1, frame, Blend::Set);
  fillRect(im, x0 + fw, y0 + fw, x1 - fw, y1 - fw, glass, Blend::Set);
  if (sill) {
    fillRect(im, x0 - 2, y1, x1 + 2, y1 + 2, shade(wall, 1.12f), Blend::Set);
    fillRect(im, x0 - 2, y1 + 2, x1 + 2, y1 + 3, shade(wall, 0.8f), Blend::Set);
  }
}

void mullionsV(Img& im, float x0, float y0, float x1, float y1, int n, float w, Col c) {
  for (int i = 1; i < n; ++i) {
    float x = x0 + (x1 - x0) * i / n;
    fillRect(im, x - w * 0.5f, y0, x + w * 0.5f, y1, c, Blend::Set);
  }
}

void blind(Img& im, float x0, float y0, float x1, float y1, Col c) {
  fillRect(im, x0, y0, x1, y1, c, Blend::Set);
  for (float y = y0 + 2; y < y1; y += 2) fillRect(im, x0, y, x1, y + 0.6f, shade(c, 0.85f), Blend::Set);
}

}  // namespace

// 0: off-white plaster, one tall window per tile with a pale frame.
Img paintWall0() {
  Img im = wallBase(pal::offwhite, 10);
  punchedWindow(im, 14, 10, 50, 52, rgb(0xF8F6F0), 3, kGlass);
  fillRect(im, 30.5f, 13, 33.5f, 49, rgb(0xF8F6F0), Blend::Set);
  return im;
}

// 1: dark curtain wall with a solid spandrel band (also the gunship's skin).
Img paintWall1() {
  Img im(64, 64, rgb(0x4A524A), true);
  mottle(im, 4, 2, 0.05f, 11);
  fillRect(im, 0, 0, 64, 40, kGlass, Blend::Set);
  mullionsV(im, 0, 0, 64, 40, 4, 3, rgb(0x2E3430));
  fillRect(im, 0, 0, 1.5f, 40, rgb(0x2E3430), Blend::Set);
  fillRect(im, 62.5f, 0, 64, 40, rgb(0x2E3430), Blend::Set);
  fillRect(im, 0, 38, 64, 41, rgb(0x2A2E2A), Blend::Set);
  // A solid transom along the top (the gunship samples this corner).
  fillRect(im, 0, 0, 64, 4, rgb(0x2E3430), Blend::Set);
  // Spandrel panels with seams, a mid olive (also the gunship's upper body).
  for (int i = 0; i < 4; ++i) fillRect(im, i * 16 + 0.5f, 42, i * 16 + 15.5f, 62, rgb(0x6A7448), Blend::Set);
  fillRect(im, 0, 62, 64, 64, rgb(0x2E3430), Blend::Set);
  return im;
}

// 2: glazing grid with light frames (also the skylight panes).
Img paintWall2() {
  Img im(64, 64, rgb(0xC9CDD0), true);
  fillRect(im, 2, 2, 30, 30, kGlass, Blend::Set);
  fillRect(im, 34, 2, 62, 30, kGlass, Blend::Set);
  fillRect(im, 2, 34, 30, 62, kGlass, Blend::Set);
  fillRect(im, 34, 34, 62, 62, kGlass, Blend::Set);
  // Glints on the panes keep them from reading as holes.
  line(im, 6, 26, 14, 6, 1.5f, Col{1, 1, 1, 0.45f}, Blend::Set);
  line(im, 38, 58, 46, 38, 1.5f, Col{1, 1, 1, 0.45f}, Blend::Set);
  return im;
}

// 3: sandstone with arched windows.
Img paintWall3() {
  Img im = wallBase(pal::sand, 13, 0.08f);
  Col frame = rgb(0x7A4E30);
  Col wall = im.get(0, 0);
  fillSdf(im, 17, 6, 47, 56, [](float x, float y) { return std::min(sdBox(x, y, 32, 38, 13, 16), sdCircle(x, y, 32, 22, 13)); },
          shade(wall, 0.75f), Blend::Set);
  fillSdf(im, 18, 8, 46, 54, [](float x, float y) { return std::min(sdBox(x, y, 32, 38, 12, 15), sdCircle(x, y, 32, 22, 12)); },
          frame, Blend::Set);
  fillSdf(im, 20, 10, 44, 52, [](float x, float y) { return std::min(sdBox(x, y, 32, 38, 10, 13), sdCircle(x, y, 32, 22, 10)); },
          kGlass, Blend::Set);
  fillRect(im, 31, 10, 33, 52, frame, Blend::Set);
  fillRect(im, 16, 54, 48, 57, shade(wall, 1.1f), Blend::Set);
  // Course lines of the stone.
  for (int y = 0; y < 64; y += 16) fillRect(im, 0, float(y), 16, y + 0.7f, shade(wall, 0.88f), Blend::Mul);
  for (int y = 0; y < 64; y += 16) fillRect(im, 48, float(y), 64, y + 0.7f, shade(wall, 0.88f), Blend::Mul);
  return im;
}

// 4: ochre render, two windows and a balcony rail.
Img paintWall4() {
  Img im = wallBase(pal::ochre, 14, 0.07f);
  Col frame = rgb(0xF2EEE4);
  punchedWindow(im, 8, 8, 28, 44, frame, 2, kGlass, false);
  punchedWindow(im, 36, 8, 56, 44, frame, 2, kGlass, false);
  blind(im, 38, 10, 54, 22, rgb(0xE6D2A8));
  // Balcony slab and railing.
  fillRect(im, 0, 44, 64, 47, rgb(0xE4DED2), Blend::Set);
  fillRect(im, 0, 47, 64, 49, shade(rgb(pal::ochre), 0.6f), Blend::Set);
  fillRect(im, 0, 30, 64, 31.5f, rgb(0x3A3A3A), Blend::Set);
  for (int x = 2; x < 64; x += 5) fillRect(im, float(x), 31, x + 1.0f, 44, rgb(0x3A3A3A), Blend::Set);
  return im;
}

// 5: white concrete with a ribbon window.
Img paintWall5() {
  Img im = wallBase(0xE4E2DC, 15, 0.04f);
  fillRect(im, 0, 14, 64, 16, rgb(0xA8A6A0), Blend::Set);
  fillRect(im, 0, 16, 64, 46, kGlass, Blend::Set);
  mullionsV(im, 0, 16, 64, 46, 2, 2, rgb(0x30363C));
  fillRect(im, 0, 16, 1, 46, rgb(0x30363C), Blend::Set);
  fillRect(im, 63, 16, 64, 46, rgb(0x30363C), Blend::Set);
  fillRect(im, 0, 46, 64, 48, rgb(0xF6F4F0), Blend::Set);
  return im;
}

// 6: pale concrete with vertical fins and slot windows.
Img paintWall6() {
  Img im = wallBase(0xCFCAC0, 16, 0.05f);
  for (int i = 0; i < 3; ++i) {
    float x = 4.0f + i * 21.0f;
    fillRect(im, x, 0, x + 13, 64, kGlass, Blend::Set);
    fillRect(im, x, 30, x + 13, 34, rgb(0x8E8A84), Blend::Set);
    fillRect(im, x + 13, 0, x + 15, 64, rgb(0x9C978E), Blend::Set);
  }
  return im;
}

// 7: cream with green shutters and one warmly lit window.
Img paintWall7() {
  Img im = wallBase(pal::cream, 17, 0.07f);
  Col shutter = rgb(0x3F7058);
  punchedWindow(im, 10, 12, 26, 46, rgb(0xF4F0E6), 2, kGlass);
  punchedWindow(im, 40, 12, 56, 46, rgb(0xF4F0E6), 2, kLit);
  for (float y = 12; y < 46; y += 3) {
    fillRect(im, 3, y, 9, y + 2, shutter, Blend::Set);
    fillRect(im, 27, y, 33, y + 2, shutter, Blend::Set);
    fillRect(im, 33, y, 39, y + 2, shutter, Blend::Set);
    fillRect(im, 57, y, 63, y + 2, shutter, Blend::Set);
  }
  for (float y = 14; y < 46; y += 3) {
    fillRect(im, 3, y, 9, y + 1, shade(shutter, 0.7f), Blend::Set);
    fillRect(im, 27, y, 33, y + 1, shade(shutter, 0.7f), Blend::Set);
    fillRect(im, 33, y, 39, y + 1, shade(shutter, 0.7f), Blend::Set);
    fillRect(im, 57, y, 63, y + 1, shade(shutter, 0.7f), Blend::Set);
  }
  return im;
}

// 8: warm brick with small windows, one lit.
Img paintWall8() {
  Img im(64, 64, rgb(0xA8684C), true);
  runningBond(im, 0, 64, 8, 4, 1, rgb(0xB8764F), 0.25f, 8);
  punchedWindow(im, 8, 14, 24, 40, rgb(0xE8E4DA), 2, kGlass);
  punchedWindow(im, 40, 14, 56, 40, rgb(0xE8E4DA), 2, kLit);
  blind(im, 10, 16, 22, 24, rgb(0xD8CCB0));
  return im;
}

// 9: the commonest: warm off-white with two framed windows per tile.
Img paintWall9() {
  Img im = wallBase(0xE6DCC8, 19, 0.06f);
  Col frame = rgb(0x8C6A4E);
  punchedWindow(im, 7, 12, 27, 46, frame, 2, kGlass);
  punchedWindow(im, 37, 12, 57, 46, frame, 2, kGlass);
  fillRect(im, 16, 14, 18, 44, frame, Blend::Set);
  fillRect(im, 46, 14, 48, 44, frame, Blend::Set);
  blind(im, 39, 14, 55, 22, rgb(0xF0E8D6));
  // A string course between the storeys.
  fillRect(im, 0, 60, 64, 62, shade(rgb(0xE6DCC8), 0.86f), Blend::Set);
  return im;
}

// 17: the reflection picture: sky at the top, a skyline on the horizon row,
// warm ground at the bottom, as a convex mirror shows them, with the near
// towers crowding round the middle in a dark ring.
// The reflective draw looks the picture up by the normal as the eye sees it,
// at a distance from the middle of sin(angle between normal and eye), above
// the middle for faces turned away from the eye. Faces turned to the eye
// (roofs, bonnets, pool water) sample the middle column, from the horizon up
// to about row 12 as the view grows oblique; the walls one sees sample the
// rim's lower half and its sides, beyond 0.7. Windscreens (their normals 40
// degrees from up) sample the ring between, so under the additive sheen they
// stay dark glass while bodies keep their sheen and walls their reflection.
Img paintReflection17() {
  Img im(64, 64);
  for (int y = 0; y < 64; ++y) {
    float t = y / 63.0f;
    Col c;
    if (t < 0.5f)
      c = mix(rgb(0x6FA6D6), rgb(0xF2DDC0), smooth01(0.0f, 0.5f, t));
    else
      c = mix(rgb(0x9A8C7C), rgb(0x4A443E), smooth01(0.5f, 1.0f, t));
    for (int x = 0; x < 64; ++x) im.at(x, y) = c;
  }
  // Soft clouds in the sky band.
  eachTexel(im, [](float x, float y, Col& c) {
    if (y > 28) return;
    float n = fbm(x / 16.0f, y / 8.0f, 4, 3, 171);
    float k = smooth01(0.55f, 0.8f, n) * 0.5f;
    c = mix(c, rgb(0xFFFFFF), k);
  });
  // Skyline just above the horizon.
  for (int i = 0; i < 16; ++i) {
    float x0 = i * 4.0f, hgt = 4.0f + 10.0f * hash01(i, 3, 17);
    Col b = mix(rgb(0x6A7C90), rgb(0x8C98A4), hash01(i, 4, 17));
    fillRect(im, x0, 32 - hgt, x0 + 4, 32, b, Blend::Set);
    for (float wy = 32 - hgt + 1.5f; wy < 31; wy += 2.5f)
      if (hash01(i, int(wy), 18) > 0.6f) fillRect(im, x0 + 1, wy, x0 + 2, wy + 1, rgb(0xFFE2A8), Blend::Set);
  }
  fillRect(im, 0, 32, 64, 34, rgb(0xB8A890), Blend::Set);
  // The near towers: dark fronts with a faint window grid in the ring from
  // 0.47 to 0.68 of the radius. Above the middle the ring starts further out
  // (0.58), past where the roofs at the screen's edge look, and reaches 0.85,
  // where only faces turned away look; below it, where only faces tilted
  // toward the eye look, it starts at 0.25.
  eachTexel(im, [](float x, float y, Col& c) {
    const float dx = x - 32.0f, dy = y - 32.0f, r = std::sqrt(dx * dx + dy * dy) / 32.0f;
    const float upward = smooth01(8.0f, 4.0f, std::fabs(dx)) * smooth01(0.0f, -6.0f, dy);
    const float inner = 0.47f + 0.11f * upward - 0.22f * smooth01(2.0f, 10.0f, dy);
    const float outer = 0.68f + 0.17f * smooth01(2.0f, -8.0f, dy);
    const float k = smooth01(inner - 0.03f, inner + 0.03f, r) * smooth01(outer + 0.02f, outer - 0.02f, r);
    if (k <= 0) return;
    const float tower = hash01(int(std::floor((std::atan2(dy, dx) + 3.1416f) * 4.0f)), 1, 35);
    Col wall = mix(rgb(0x2A3242), rgb(0x36404E), tower);
    if (int(x) % 3 == 1 && int(y) % 3 != 0) wall = shade(wall, 1.2f);
    // Partly: the title logo mirrors the whole picture and must stay a
    // bright plate; this much already keeps windscreens slate-dark.
    c = mix(c, wall, 0.6f * k);
  });
  return im;
}

// 23: pale blue metal with panel seams (also pale glass).
Img paintBlueMetal23() {
  Img im(64, 64, rgb(0xA9C1D2), true);
  eachTexel(im, [](float x, float y, Col& c) {
    float k = 1.05f - 0.1f * (y / 64.0f) + 0.04f * std::sin(x * 0.2f);
    c = shade(c, k);
  });
  for (int i = 0; i < 64; i += 32) {
    fillRect(im, float(i), 0, i + 1.0f, 64, rgb(0x7E96A8), Blend::Set);
    fillRect(im, 0, float(i), 64, i + 1.0f, rgb(0x7E96A8), Blend::Set);
    fillRect(im, i + 1.0f, 0, i + 2.0f, 64, rgb(0xD2E2EC), Blend::Set);
  }
  line(im, 6, 58, 26, 6, 2.0f, Col{1, 1, 1, 0.35f});
  line(im, 38, 58, 58, 6, 2.0f, Col{1, 1, 1, 0.35f});
  return im;
}

// 24: a round fan in its housing over dark metal (also the factory chimney).
Img paintFan24() {
  Img im(64, 64, rgb(0x54585C), true);
  mottle(im, 4, 2, 0.08f, 24);
  for (int y = 0; y < 64; y += 8) fillRect(im, 0, float(y), 64, y + 1.0f, rgb(0x44484C), Blend::Set);
  fillCircle(im, 32, 32, 29, rgb(0x3A3E42), Blend::Set);
  fillCircle(im, 32, 32, 27, rgb(0x1E2022), Blend::Set);
  for (int b = 0; b < 5; ++b) {
    float a = b * 6.2831853f / 5;
    std::vector<Pt> blade;
    for (int k = 0; k <= 8; ++k) {
      float t = k / 8.0f, r = 5 + 20 * t, aa = a + 0.7f * t;
      blade.push_back({32 + r * std::cos(aa), 32 + r * std::sin(aa)});
    }
    for (int k = 8; k >= 0; --k) {
      float t = k / 8.0f, r = 5 + 20 * t, aa = a + 0.7f * t + 0.55f;
      blade.push_back({32 + r * std::cos(aa), 32 + r * std::sin(aa)});
    }
    fillPolygon(im, blade, rgb(0x848A90), Blend::Set);
  }
  fillCircle(im, 32, 32, 6, rgb(0x6A7076), Blend::Set);
  fillCircle(im, 30.5f, 30.5f, 2.5f, rgb(0xB8BEC4), Blend::Set);
  // Guard grille.
  for (int r = 10; r < 28; r += 6) strokeCircle(im, 32, 32, float(r), 0.8f, Col{0.7f, 0.72f, 0.74f, 0.8f});
  return im;
}

// 32: rooftop machinery panels: louvres, a pipe, a warning stripe.
Img paintMachine32() {
  Img im(64, 64, rgb(0x9AA29A), true);
  mottle(im, 4, 2, 0.06f, 32);
  fillRect(im, 0, 0, 64, 2, rgb(0x6E766E), Blend::Set);
  for (float y = 6; y < 30; y += 3) fillRect(im, 4, y, 40, y + 1.5f, rgb(0x5E665E), Blend::Set);
  fillRect(im, 44, 4, 60, 30, rgb(0x7E867E), Blend::Set);
  fillCircle(im, 52, 17, 5, rgb(0x404640), Blend::Set);
  fillRect(im, 0, 34, 64, 40, rgb(0xB8B4A8), Blend::Set);
  fillRect(im, 0, 36, 64, 37, rgb(0xE8E4D8), Blend::Set);
  fillRect(im, 0, 44, 64, 56, rgb(0xE8BE3A), Blend::Set);
  for (int i = 0; i < 8; ++i) {
    std::vector<Pt> s = {{i * 8.0f, 56}, {i * 8.0f + 4, 56}, {i * 8.0f + 12, 44}, {i * 8.0f + 8, 44}};
    fillPolygon(im, s, rgb(0x2A2A2A), Blend::Set);
  }
  return im;
}

// 33: pool basin tiles with a stone coping band at the top.
Img paintPoolBasin33() {
  Img im(64, 64, rgb(0x62C4D4), false);
  eachTexel(im, [](float, float y, Col& c) { c = mix(rgb(0x7ED6E0), rgb(0x2E9AB4), y / 64.0f); });
  for (int i = 0; i <= 64; i += 8) {
    fillRect(im, float(i) - 0.4f, 0, i + 0.4f, 64, Col{1, 1, 1, 0.5f});
    fillRect(im, 0, float(i) - 0.4f, 64, i + 0.4f, Col{1, 1, 1, 0.5f});
  }
  // Coping stones on the rim (v 0-0.25), a dark waterline band below.
  fillRect(im, 0, 0, 64, 16, rgb(0xE8E0CE), Blend::Set);
  for (int x = 0; x < 64; x += 16) fillRect(im, float(x), 0, x + 1.0f, 16, rgb(0xC8C0AE), Blend::Set);
  fillRect(im, 0, 14, 64, 16, rgb(0xB8B0A0), Blend::Set);
  fillRect(im, 0, 16, 64, 20, rgb(0x24607A), Blend::Set);
  return im;
}

namespace {

// Tileable asphalt: dark grey with a soft large-scale mottle.
// Moves all three channels by the same number of 5-bit steps, so a mark
// stays neutral and survives storage at 5 bits a channel.
void stepTexel(Img& im, int x, int y, int steps) {
  Col& c = im.at(((x % im.w) + im.w) % im.w, ((y % im.h) + im.h) % im.h);
  const float d = steps * 8.0f / 255.0f;
  c.r = clamp01(c.r + d);
  c.g = clamp01(c.g + d);
  c.b = clamp01(c.b + d);
}

// Wear for ground pictures in shapes rather than fine noise: patched
// rectangles, hairline cracks and sparse grit, all wrapped so the tile
// repeats, each at least two 5-bit steps from the ground around it.
void wear(Img& im, int seed, int patches, int cracks, int grit) {
  for (int i = 0; i < patches; ++i) {
    int x0 = int(hash01(i, 1, seed) * im.w), y0 = int(hash01(i, 2, seed) * im.h);
    int w = 8 + int(hash01(i, 3, seed) * im.w / 5), h = 6 + int(hash01(i, 4, seed) * im.h / 6);
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x) stepTexel(im, x, y, -2);
  }
  for (int i = 0; i < cracks; ++i) {
    float x = hash01(i, 5, seed) * im.w, y = hash01(i, 6, seed) * im.h, a = hash01(i, 7, seed) * 6.2831853f;
    for (int k = 0; k < 90; ++k) {
      stepTexel(im, int(std::floor(x)), int(std::floor(y)), -3);
      a += (hash01(i * 128 + k, 8, seed) - 0.5f) * 0.8f;
      x += std::cos(a);
      y += std::sin(a);
    }
  }
  for (int i = 0; i < grit; ++i)
    stepTexel(im, int(hash01(i, 9, seed) * im.w), int(hash01(i, 10, seed) * im.h), hash01(i, 11, seed) < 0.5f ? -2 : 2);
}

Img asphalt(int side, int seed) {
  Img im(side, side, rgb(pal::asphalt), true);
  wear(im, seed, 0, 1, side);
  return im;
}

// Square slabs with joints, each slab a whole neutral 5-bit step lighter or
// darker than the next (a soft mottle here would posterise into blotches).
void slabs(Img& im, int cell, Col base, float vary, int seed, Col joint) {
  const int range = vary > 0.075f ? 2 : 1;
  for (int y = 0; y < im.h; y += cell)
    for (int x = 0; x < im.w; x += cell) {
      fillRect(im, float(x), float(y), float(x + cell), float(y + cell), base, Blend::Set);
      int k = int(hash01(x / cell, y / cell, seed) * (2 * range + 1)) - range;
      for (int yy = y; yy < y + cell; ++yy)
        for (int xx = x; xx < x + cell; ++xx) stepTexel(im, xx, yy, k);
    }
  for (int i = 0; i < im.w; i += cell) {
    fillRect(im, float(i), 0, i + 1.0f, float(im.h), joint, Blend::Set);
    fillRect(im, 0, float(i), float(im.w), i + 1.0f, joint, Blend::Set);
  }
}

}  // namespace

// 40: half a street, laid in the cell along a block's edge. v 0 is the
// street's centre line (the neighbouring block's ring meets it there), so
// the first 7 units are carriageway with half of a dashed centre line, then
// the kerb, then 3 units of pavement up to the block.
Img paintPaving40() {
  Img im = asphalt(128, 40);
  for (int x = 0; x < 128; x += 64) fillRect(im, x + 12.0f, 0, x + 52.0f, 2, rgb(pal::marking), Blend::Set);
  Img paving(128, 128, rgb(0xCFC2A6), true);
  slabs(paving, 32, rgb(0xCFC2A6), 0.08f, 40, rgb(0xA89C84));
  for (int y = 96; y < 128; ++y)
    for (int x = 0; x < 128; ++x) im.at(x, y) = paving.at(x, y);
  fillRect(im, 0, 87, 128, 89, rgb(pal::asphaltDark), Blend::Set);  // gutter
  fillRect(im, 0, 89, 128, 96, rgb(0xB9B6AE), Blend::Set);          // kerb stones
  fillRect(im, 0, 89, 128, 90, rgb(0xDAD8D2), Blend::Set);
  for (int x = 0; x < 128; x += 32) fillRect(im, float(x), 89, x + 1.0f, 96, rgb(0x8E8C86), Blend::Set);
  return im;
}

// 41: asphalt with a dashed lane line along u through the middle.
Img paintLaneAsphalt41() {
  Img im = asphalt(128, 41);
  for (int i = 0; i < 2; ++i) fillRect(im, i * 64.0f + 12, 62, i * 64.0f + 52, 66, rgb(pal::marking), Blend::Set);
  // Worn tyre tracks, two 5-bit steps darker.
  for (int y : {26, 90})
    for (int yy = y; yy < y + 10; ++yy)
      for (int x = 0; x < 128; ++x) stepTexel(im, x, yy, -2);
  return im;
}

// 42: asphalt with zebra crossing bars and a stop line.
Img paintCrossing42() {
  Img im = asphalt(128, 42);
  for (int i = 0; i < 6; ++i) fillRect(im, 8.0f + i * 20, 18, 20.0f + i * 20, 110, rgb(pal::marking), Blend::Set);
  fillRect(im, 0, 118, 128, 123, rgb(pal::marking), Blend::Set);
  mottle(im, 8, 2, 0.08f, 43);
  return im;
}

// 57: riveted steel plates.
Img paintRivets57() {
  Img im(64, 64, rgb(0x8C9296), true);
  for (int py = 0; py < 2; ++py)
    for (int px = 0; px < 2; ++px) {
      float v = 0.94f + 0.12f * hash01(px, py, 57);
      fillRect(im, px * 32.0f, py * 32.0f, px * 32.0f + 32, py * 32.0f + 32, shade(rgb(0x8C9296), v), Blend::Set);
    }
  mottle(im, 4, 3, 0.08f, 58);
  for (int i = 0; i < 64; i += 32) {
    fillRect(im, float(i), 0, i + 1.0f, 64, rgb(0x5A6064), Blend::Set);
    fillRect(im, 0, float(i), 64, i + 1.0f, rgb(0x5A6064), Blend::Set);
    fillRect(im, i + 1.0f, 0, i + 2.0f, 64, rgb(0xB4BABE), Blend::Set);
    fillRect(im, 0, i + 1.0f, 64, i + 2.0f, rgb(0xB4BABE), Blend::Set);
  }
  // Rivets along every seam, a dark head with a lit upper left.
  for (int seam = 0; seam < 64; seam += 32)
    for (int k = 4; k < 64; k += 8) {
      for (float d : {4.0f, 28.0f}) {
        float ax = seam + d, ay = float(k), bx = float(k), by = seam + d;
        fillCircle(im, ax, ay, 1.5f, rgb(0x5A6064));
        fillCircle(im, ax - 0.4f, ay - 0.4f, 0.7f, rgb(0xC8CED2));
        fillCircle(im, bx, by, 1.5f, rgb(0x5A6064));
        fillCircle(im, bx - 0.4f, by - 0.4f, 0.7f, rgb(0xC8CED2));
      }
    }
  return im;
}

namespace {

// Roof tiles fill v 0-0.75; v 0.75-1 is plain plaster for the house walls.
void plasterBand(Img& im, Col plaster) {
  fillRect(im, 0, 24, 32, 32, plaster, Blend::Set);
  fillRect(im, 0, 24, 32, 25, shade(plaster, 0.75f), Blend::Set);
  mottle(im, 4, 2, 0.03f, 58);
}

}  // namespace

// 58: near-white clay roof tiles (tinted by the houses).
Img paintRoofTilesWhite58() {
  Img im(32, 32, rgb(0xF0EAE2), true);
  // Odd rows are offset half a tile; the one cut at the right edge is drawn
  // again at the left, so the rows run on seamlessly from cell to cell.
  for (int row = 0; row < 3; ++row)
    for (int col = (row & 1) ? -1 : 0; col < 4; ++col) {
      float x = col * 8.0f + (row & 1) * 4.0f, y = row * 8.0f;
      fillSdf(im, x, y, x + 8, y + 8, [=](float px, float py) { return sdBox(px, py, x + 4, y + 4.5f, 3.6f, 3.6f, 2.5f); },
              rgb(0xFAF6F0), Blend::Set);
      fillRect(im, x + 0.5f, y + 6.5f, x + 7.5f, y + 8, rgb(0xB8AEA4), Blend::Set);
    }
  plasterBand(im, rgb(0xF4F0EA));
  return im;
}

// 59: grey slate tiles.
Img paintRoofTilesGrey59() {
  Img im(32, 32, rgb(0x747880), true);
  runningBond(im, 0, 24, 8, 8, 1, rgb(0x8A8E96), 0.2f, 59);
  for (int y = 7; y < 24; y += 8) fillRect(im, 0, float(y), 32, y + 1.0f, rgb(0x4E5258), Blend::Set);
  plasterBand(im, rgb(0xE8E4DC));
  return im;
}

// 60: helipad: the deck's dark concrete in the 48 x 48 block with a few soft
// stains (the model projects it once across the deck), and
// the flat colours its markings and kerb are cut from (kHelipadConcrete,
// PadChip).
Img paintHelipad60() {
  Img im(64, 64, rgb(0x505456), true);
  mottle(im, 4, 3, 0.08f, 60);
  for (int i = 0; i < 5; ++i) {
    const float x = 8 + 32 * hash01(i, 1, 60), y = 8 + 32 * hash01(i, 2, 60);
    fillCircle(im, x, y, 4.0f + 3 * hash01(i, 3, 60), Col{0.26f, 0.27f, 0.28f, 0.3f}, Blend::Over, 5.0f);
  }
  const Col white = rgb(pal::marking), yellow = rgb(pal::markYellow), kerb = rgb(0xB4B2AA);
  for (int k = 0; k < 16; ++k) {
    const float x = (k % 4) * 16.0f, y = (k / 4) * 16.0f;
    if (k % 4 < 3 && k / 4 < 3) continue;
    const Col c = k == (int)PadChip::White ? white : k == (int)PadChip::Yellow ? yellow : k == (int)PadChip::Kerb ? kerb : rgb(0x505456);
    fillRect(im, x, y, x + 16, y + 16, c, Blend::Set);
  }
  // The outer texel ring is drawn a hair below full alpha (well above the
  // 0.33 cut): the pad counts as a translucent texture.
  for (int i = 0; i < 64; ++i) {
    im.at(i, 0).a = im.at(i, 63).a = im.at(0, i).a = im.at(63, i).a = 0.96f;
  }
  return im;
}

// 61: chain-link: a diamond wire mesh with open cells (four per side).
Img paintChainLink61() {
  Img im(32, 32, Col{0.55f, 0.58f, 0.6f, 0.0f}, true);
  Col wire = rgb(0xA6AEB4);
  for (int k = -4; k <= 4; ++k) {
    line(im, k * 8.0f, 0, k * 8.0f + 32, 32, 1.6f, wire);
    line(im, k * 8.0f + 32, 0, k * 8.0f, 32, 1.6f, wire);
  }
  // Top and bottom rails make the fence read at a distance.
  fillRect(im, 0, 0, 32, 2, rgb(0x8A9298));
  // A clear guard row at the bottom: where the picture wraps, the top rail
  // filters into nothing instead of into the wires.
  for (int x = 0; x < 32; ++x) im.at(x, 31).a = 0.0f;
  return im;
}

// 62: white fence planks with pointed tops and gaps.
Img paintPlanks62() {
  Img im(32, 32, Col{0.9f, 0.9f, 0.88f, 0.0f}, true);
  for (int i = 0; i < 4; ++i) {
    float x = i * 8.0f + 1;
    std::vector<Pt> p = {{x, 4}, {x + 3, 1}, {x + 6, 4}, {x + 6, 32}, {x, 32}};
    fillPolygon(im, p, rgb(0xF4F2EC));
    fillRect(im, x + 4.5f, 4, x + 6, 32, rgb(0xC8C6C0), Blend::Set);
  }
  fillRect(im, 0, 9, 32, 12, rgb(0xE6E4DE));
  fillRect(im, 0, 24, 32, 27, rgb(0xE6E4DE));
  return im;
}

// 64: hedge strip: dense leaves across the middle of u, ragged open edges;
// tiles along v.
Img paintHedge64() {
  Img im(128, 128, Col{0.2f, 0.4f, 0.15f, 0.0f}, true);
  for (int i = 0; i < 420; ++i) {
    float y = hash01(i, 1, 64) * 128, u = hash01(i, 2, 64);
    float x = 14 + u * 100;
    float r = 5 + 6 * hash01(i, 3, 64);
    float lit = hash01(i, 4, 64);
    Col c = mix(rgb(0x2C5E22), rgb(0x6CAA40), lit * (1.0f - 0.5f * std::fabs(u - 0.35f)));
    fillCircle(im, x, y, r, c);
  }
  // Darker inner shadow toward the far side.
  eachTexel(im, [](float x, float, Col& c) { c = shade(c, 1.05f - 0.25f * (x / 128.0f)); });
  return im;
}

// 65: deep teal sea: broad swells and soft crests in whole neutral 5-bit
// steps on one teal, a step or two deep, and a few glints (tiles; scrolled
// in play).
Img paintSea65() {
  Img im(128, 128, rgb(0x1C6C78), true);
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x) {
      float fx = x + 0.5f, fy = y + 0.5f;
      float n = fbm(fx / 32.0f, fy / 32.0f, 4, 3, 65);
      // Wave crests: a warped stripe pattern that tiles across the image.
      float warp = fbm(fx / 64.0f, fy / 32.0f, 2, 2, 67) * 2.0f;
      float crest = std::sin((fy / 128.0f * 6.0f + warp) * 6.2831853f);
      crest = smooth01(0.55f, 0.95f, crest) * (0.5f + 0.5f * fbm(fx / 16.0f, fy / 16.0f, 8, 2, 68));
      // Single steps: the picture is drawn magnified (a texel is over half a
      // unit), so deeper steps show their texel staircase up close.
      int k = n < 0.4f ? -1 : (n > 0.6f ? 1 : 0);
      if (crest > 0.45f) k = 2;
      else if (crest > 0.2f) k = 1;
      if (hash01(x, y, 69) > 0.996f && crest > 0.3f) k = 8;
      stepTexel(im, x, y, k);
    }
  return im;
}

// 69: street median: kerbs on both long edges, planting in between.
Img paintMedian69() {
  Img im(64, 64, rgb(0x4E8A34), true);
  eachTexel(im, [](float x, float y, Col& c) {
    float n = fbm(x / 8.0f, y / 8.0f, 8, 3, 69);
    c = mix(rgb(0x3C7428), rgb(0x78B048), n);
  });
  for (int i = 0; i < 12; ++i) {
    float x = hash01(i, 0, 70) * 64, y = 16 + hash01(i, 1, 70) * 32;
    fillCircle(im, x, y, 2.2f, i & 1 ? rgb(0xE8484A) : rgb(0xF2C84A));
  }
  fillRect(im, 0, 0, 64, 10, rgb(0xC2BEB4), Blend::Set);
  fillRect(im, 0, 8, 64, 10, rgb(0x8A867E), Blend::Set);
  fillRect(im, 0, 54, 64, 64, rgb(0xC2BEB4), Blend::Set);
  fillRect(im, 0, 54, 64, 56, rgb(0x8A867E), Blend::Set);
  for (int x = 0; x < 64; x += 16) {
    fillRect(im, float(x), 0, x + 1.0f, 10, rgb(0x9A968E), Blend::Set);
    fillRect(im, float(x), 54, x + 1.0f, 64, rgb(0x9A968E), Blend::Set);
  }
  return im;
}

// 80: pier wall: stone blocks above a dark wet band with weed. The wet and
// weed bands are whole 5-bit steps with ragged tops, not gradients.
Img paintPier80() {
  Img im(64, 64, rgb(0x9C968A), true);
  runningBond(im, 0, 56, 32, 14, 2, rgb(0xA8A294), 0.18f, 80);
  for (int x = 0; x < 64; ++x) {
    int wet = 38 + int(hash01(x / 3, 0, 80) * 4), weed = 51 + int(hash01(x / 2, 1, 80) * 5);
    for (int y = wet; y < 64; ++y) stepTexel(im, x, y, y < wet + 6 ? -3 : -6);
    for (int y = weed; y < 64; ++y) im.at(x, y) = y < weed + 2 ? rgb(0x4C6A3C) : rgb(0x34482C);
  }
  fillRect(im, 0, 0, 64, 3, rgb(0xC8C2B4), Blend::Set);
  return im;
}

namespace {

// Roof joints straddle the tile edges: rows and columns `period` k - 1 and
// `period` k. The rims lay the roof picture mirrored and turned against the
// flat roof on three sides of a roof, so a joint on one side of the tile edge
// only would leave those seams without a joint, two differently shaded
// slabs meeting flush; straddling, every seam shows one whole joint.
void edgeJoints(Img& im, int period, Col joint) {
  for (int i = 0; i < im.w; i += period)
    for (int t = 0; t < im.w; ++t)
      for (int k : {(i + im.w - 1) % im.w, i}) im.at(k, t) = im.at(t, k) = joint;
}

}  // namespace

// 85: pale square paving (roof surface variant 0).
Img paintPavingPale85() {
  Img im(128, 128, rgb(0xE2D8C4), true);
  slabs(im, 32, rgb(0xE2D8C4), 0.07f, 85, rgb(0xBEB29C));
  edgeJoints(im, 32, rgb(0xC8BCA6));
  return im;
}

// 86: grey concrete with expansion joints and faint stains.
Img paintConcrete86() {
  Img im(128, 128, rgb(0xA8A8A0), true);
  // Pours a step lighter or darker than their neighbours, then the wear.
  for (int y = 0; y < 128; y += 64)
    for (int x = 0; x < 128; x += 64) {
      int k = hash01(x / 64, y / 64, 86) < 0.5f ? -1 : 1;
      for (int yy = y; yy < y + 64; ++yy)
        for (int xx = x; xx < x + 64; ++xx) stepTexel(im, xx, yy, k);
    }
  wear(im, 86, 0, 2, 80);
  edgeJoints(im, 64, rgb(0x949490));
  return im;
}

// 87: warm brick tiles, square so that the rims, which lay this picture
// turned a quarter or a half round along three sides of a roof, meet the
// flat roof joint for joint. Weeds grow in a few joints; the longest run is
// what the second median piece samples for its planted top, so the median
// gets greenery without a planter-shaped mark repeating on every roof, car
// park and yard that shares this picture.
Img paintPavers87() {
  Img im(128, 128, rgb(0x9A7054), true);
  // Each tile a whole neutral 5-bit step off the next or level with it;
  // joints two steps under the tiles on the 16-texel grid, straddling the
  // tile edges like the other roofs'.
  for (int row = 0; row < 8; ++row)
    for (int col = 0; col < 8; ++col) {
      int k = int(hash01(col + 7, row, 87) * 3) - 1;
      for (int y = row * 16 + 1; y < row * 16 + 15; ++y)
        for (int x = col * 16 + 1; x < col * 16 + 15; ++x) {
          im.at(x, y) = rgb(0xAA8064);
          stepTexel(im, x, y, k);
        }
    }
  // Weeds along horizontal joints (both joint rows): soil at the ends,
  // leaves between, a lighter crown in the middle. The long run ends in a
  // pale texel past the soil, which on the median is the planter's coping
  // and on a roof reads as the tile edge.
  auto weeds = [&](int x0, int x1, int yJoint, int crown) {
    for (int x = x0; x < x1; ++x)
      for (int y = yJoint; y < yJoint + 2; ++y) {
        const bool end = x == x0 || x == x1 - 1;
        im.at(x, y) = end ? rgb(0x5A4432) : rgb(0x4C7E34);
        if (!end) {
          const int mid2 = x0 + x1 - 1;  // twice the run's middle
          const int fromMid = std::abs(2 * x - mid2);
          stepTexel(im, x, y, fromMid <= (x1 - x0) / 3 ? crown : 0);
        }
      }
  };
  const TexRect& m = kPavers87Weeds;
  weeds(m.x0 + 1, m.x1 - 1, m.y0, 2);
  for (int y = m.y0; y < m.y1; ++y) {
    im.at(m.x0, y) = rgb(0xC09878);
    im.at(m.x1 - 1, y) = rgb(0xC09878);
  }
  weeds(100, 106, 15, 0);
  weeds(18, 23, 111, 0);
  weeds(84, 88, 95, 0);
  return im;
}

namespace {

// Roof rim, in the models' layout: rows 0-32 the parapet's outer face (top
// edge at row 0; also the walls of chimneys and stair housings), 32-48 the
// coping on top, 48-64 the inner face, 64-128 the roof beside the rim (row
// 64 at the parapet, row 128 ten units in, at the cell edge where the flat
// roof takes over; the models stop at the middle of row 127 there).
//
// The roof rows are the rim's own roof picture resampled: rows 64 to 127.5
// span 9.4 units, against 10 units over 128 texels on the flat roof, so each
// row takes the roof texel at its middle. Joints, pours and tiles then meet
// the flat roof at the same size and phase, and the two read as one surface.
Img rim(unsigned face, unsigned coping, const Img& roof) {
  Img im(128, 128, rgb(face), true);
  fillRect(im, 0, 0, 128, 32, rgb(face), Blend::Set);
  fillRect(im, 0, 0, 128, 3, shade(rgb(face), 1.12f), Blend::Set);   // drip edge under the coping
  fillRect(im, 0, 3, 128, 5, shade(rgb(face), 0.7f), Blend::Set);
  fillRect(im, 0, 28, 128, 32, shade(rgb(face), 0.8f), Blend::Set);  // plinth band
  fillRect(im, 0, 32, 128, 48, rgb(coping), Blend::Set);
  for (int x = 0; x < 128; x += 32) fillRect(im, float(x), 32, x + 1.0f, 48, shade(rgb(coping), 0.78f), Blend::Set);
  fillRect(im, 0, 48, 128, 64, shade(rgb(face), 0.82f), Blend::Set);
  const float roofRowsPerRow = 9.4f / 63.5f * 12.8f;
  for (int y = 64; y < 128; ++y)
    for (int x = 0; x < 128; ++x) {
      // The roof texel under the row's middle: a roof joint is two texels,
      // about one of these rows, so each joint lands whole on the row
      // nearest to it and stays as crisp as the flat roof's.
      const float fromEdge = (127.5f - (y + 0.5f)) * roofRowsPerRow;
      const int ry = int(std::floor(128.0f - fromEdge));
      Col sum = roof.at(x, ((ry % 128) + 128) % 128);
      sum.a = 1.0f;
      // The parapet's shadow: a dark gutter line, then a short soft fall-off.
      float t = (y + 0.5f - 64.0f) / 64.0f;
      im.at(x, y) = shade(sum, y < 66 ? 0.6f : 0.8f + 0.2f * smooth01(0.0f, 0.12f, t));
    }
  return im;
}

// The far roof rows a hair under full alpha (drawn solid in the opaque
// pass), so the rim counts as translucent like its railing sibling.
void softFarRows(Img& im) {
  for (int y = 124; y < 128; ++y)
    for (int x = 0; x < 128; ++x) im.at(x, y).a = 0.97f;
}

}  // namespace

// 88: white rendered parapet with pale stone coping on the pale paving.
Img paintRim88() {
  Img im = rim(0xE6E0D4, 0xF2EEE6, paintPavingPale85());
  softFarRows(im);
  return im;
}

// 89: terracotta brick parapet (also chimney stacks and roof housings) on
// the grey concrete.
Img paintRim89() {
  Img im = rim(0xB06446, 0xD8CCB8, paintConcrete86());
  runningBond(im, 5, 28, 16, 3, 0.9f, rgb(0xBA6C4C), 0.22f, 89);
  softFarRows(im);
  return im;
}

// 90: steel railing on the brick pavers: open between the bars on both
// faces.
Img paintRim90() {
  Img im = rim(0x6E7478, 0x9CA2A6, paintPavers87());
  const Col hole = Col{0.4f, 0.42f, 0.44f, 0.0f}, bar = rgb(0x7E8488), rail = rgb(0x9CA2A6);
  for (int band : {0, 48}) {
    int h = band == 0 ? 28 : 16;
    fillRect(im, 0, float(band), 128, float(band + h), hole, Blend::Set);
    fillRect(im, 0, float(band), 128, band + 3.0f, rail, Blend::Set);
    fillRect(im, 0, band + h * 0.55f, 128, band + h * 0.55f + 1.5f, bar, Blend::Set);
    for (int x = 0; x < 128; x += 8) fillRect(im, x + 3.0f, float(band), x + 4.5f, float(band + h), bar, Blend::Set);
  }
  fillRect(im, 0, 28, 128, 32, rgb(0x5A6064), Blend::Set);
  return im;
}

namespace {

// Ground variation that hides the tile's repeat over wide fields: a
// tileable noise four lattice cells across the tile, cut into whole neutral
// 5-bit steps (darker and lighter drifts a step off the ground, most about a
// quarter of the tile across), so no single patch marks the tile's period.
void drifts(Img& im, int seed, float dark, float light) {
  for (int y = 0; y < im.h; ++y)
    for (int x = 0; x < im.w; ++x) {
      float n = fbm((x + 0.5f) * 4.0f / im.w, (y + 0.5f) * 4.0f / im.h, 4, 3, seed);
      if (n < dark) stepTexel(im, x, y, -1);
      else if (n > light) stepTexel(im, x, y, 1);
    }
}

// Jittered grid: one point per cell of an n x n grid over the tile, so small
// marks spread evenly instead of clumping into a recognisable spot.
template <typename F>
void scatter(const Img& im, int n, int seed, F&& f) {
  const float cell = float(im.w) / n;
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      const int k = j * n + i;
      f(k, (i + 0.15f + 0.7f * hash01(k, 1, seed)) * cell, (j + 0.15f + 0.7f * hash01(k, 2, seed)) * cell);
    }
}

}  // namespace

// 63: straw stubble: eight drill rows a tile, each a line of cut tufts (a
// dark dash two or three 5-bit steps under the straw, lit above, set
// at jittered spacing, some missing), chopped straw lying about at any angle
// in short strokes two steps light, and a grain of single texels a step off,
// all in whole neutral steps of one gold. The marks are spread evenly and
// nothing a quarter tile wide stands out, so a big field doesn't show its
// 10-unit repeat from above.
Img paintStraw63() {
  Img im(64, 64, rgb(0xD8B058), true);
  // The grain is denser where a tileable noise is high, so the straw drifts
  // in tone without an edge the eye could follow from tile to tile.
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const float n = fbm((x + 0.5f) / 8.0f, (y + 0.5f) / 8.0f, 8, 2, 63);
      const float h = hash01(x, y, 363);
      if (h < 0.35f * (1.0f - n)) stepTexel(im, x, y, -1);
      else if (h > 1.0f - 0.35f * n) stepTexel(im, x, y, 1);
    }
  for (int row = 0; row < 8; ++row)
    for (int j = 0; j < 24; ++j) {
      const int k = row * 24 + j;
      if (hash01(k, 1, 163) < 0.2f) continue;
      const int x = int(j * 64 / 24.0f + hash01(k, 2, 163) * 1.6f);
      const int y = row * 8 + 3 + (hash01(k, 3, 163) < 0.3f ? 1 : 0);
      stepTexel(im, x, y, -3);
      stepTexel(im, x + 1, y, -2);
      stepTexel(im, x, y - 1, 1);
    }
  scatter(im, 12, 263, [&](int i, float cx, float cy) {
    const float a = hash01(i, 3, 263) * 3.1415927f;
    const int len = 2 + int(hash01(i, 4, 263) * 2.99f);
    for (int t = 0; t < len; ++t)
      stepTexel(im, int(std::floor(cx + std::cos(a) * t)), int(std::floor(cy + std::sin(a) * t)), 2);
  });
  return im;
}

// 91: saturated grass: soft drifts a step lighter or darker, then many small
// tufts and clover patches spread evenly, all in whole neutral 5-bit steps of
// one green, so storage at 5 bits keeps them as shapes instead of hue
// blotches and wide meadows don't show the tile's 10-unit repeat.
Img paintGrass91() {
  Img im(128, 128, rgb(0x5CA43C), true);
  drifts(im, 91, 0.38f, 0.62f);
  scatter(im, 9, 91, [&](int i, float cx, float cy) {
    const float r = 1.5f + 2.5f * hash01(i, 3, 91);
    const int k = hash01(i, 4, 91) < 0.6f ? -2 : 2;
    // Three overlapping lobes make a ragged patch.
    float lx[3], ly[3], lr[3];
    for (int j = 0; j < 3; ++j) {
      float a = hash01(i, 5 + j, 91) * 6.2831853f;
      lx[j] = cx + std::cos(a) * r * 0.7f;
      ly[j] = cy + std::sin(a) * r * 0.7f;
      lr[j] = r * (0.5f + 0.4f * hash01(i, 8 + j, 91));
    }
    for (int y = int(cy - 2 * r); y <= int(cy + 2 * r); ++y)
      for (int x = int(cx - 2 * r); x <= int(cx + 2 * r); ++x) {
        bool in = false;
        for (int j = 0; j < 3; ++j) in = in || sdCircle(x + 0.5f, y + 0.5f, lx[j], ly[j], lr[j]) < 0.0f;
        if (in) stepTexel(im, x, y, k);
      }
  });
  // Single blades and shadows between the tufts: close up the lawn keeps a
  // grain, from above it averages out.
  scatter(im, 24, 191, [&](int i, float cx, float cy) {
    const int k = hash01(i, 3, 191) < 0.5f ? -2 : 2;
    stepTexel(im, int(cx), int(cy), k);
    stepTexel(im, int(cx), int(cy) + 1, k);
  });
  return im;
}

// 92: ploughed earth: four furrows a tile, each a lit ridge, a flank and a
// shadowed trough in whole neutral 5-bit steps; each furrow wanders on its
// own (a tileable noise, eight cells across), damp and dry drifts a step off
// the soil lie across them, and small clods, each a lit top over a shadow,
// spread evenly: wide fields stay calm from above and don't show the tile.
Img paintEarth92() {
  Img im(128, 128, rgb(0x7C5838), true);
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x) {
      float wobble = 5.0f * (fbm((x + 0.5f) / 16.0f, (y + 0.5f) / 16.0f, 8, 2, 92) - 0.5f);
      float t = std::fmod(y + 0.5f + wobble + 128.0f, 32.0f);
      int k = t < 7 ? 2 : (t < 15 ? 1 : (t < 24 ? -1 : -2));
      stepTexel(im, x, y, k);
    }
  drifts(im, 192, 0.36f, 0.64f);
  scatter(im, 9, 92, [&](int i, float fx, float fy) {
    int cx = int(fx), cy = int(fy);
    int w = 2 + int(hash01(i, 3, 92) * 3), h = 2 + int(hash01(i, 4, 92) * 2);
    for (int y = 0; y <= h; ++y)
      for (int x = 0; x < w; ++x) stepTexel(im, cx + x + (y == h ? 1 : 0), cy + y, y == h ? -3 : 3);
  });
  return im;
}
