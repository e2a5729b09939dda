// HUD sheets, the maker's logo, menu backdrops, story pictures and buttons.
// HUD art is white (the HUD colours it) with a dark rim for legibility and is
// stored premultiplied; story pictures are drawn additively, so on black.
#include <cmath>
#include <string>

#include "assets/lib/image_paint.h"

namespace {

const float kPi = 3.14159265f;
const Col kWhite = Col{1, 1, 1, 1};
const Col kRim = Col{0, 0, 0, 0.65f};

// Draw a shape twice: a dark rim grown by `rim` texels, then the shape.
template <class F>
void rimmed(Img& im, float x0, float y0, float x1, float y1, F sdf, Col c, float rim = 1.5f) {
  fillSdf(im, x0 - rim, y0 - rim, x1 + rim, y1 + rim, [&](float x, float y) { return sdf(x, y) - rim; }, kRim);
  fillSdf(im, x0, y0, x1, y1, sdf, c);
}

void rimmedText(Img& im, const TextStyle& st, float x, float base, const char* s, Col c) {
  Img tmp(im.w, im.h, Col{0, 0, 0, 0});
  drawText(tmp, st, x, base, s, Col{1, 1, 1, 1});
  Img halo = tmp;
  blur(halo, 1, 2);
  for (size_t i = 0; i < im.p.size(); ++i) {
    float a = clamp01(halo.p[i].a * 2.2f) * kRim.a;
    if (a > 0) blendInto(im.p[i], kRim, a / kRim.a, Blend::Over);
  }
  for (size_t i = 0; i < im.p.size(); ++i)
    if (tmp.p[i].a > 0) blendInto(im.p[i], c, tmp.p[i].a, Blend::Over);
}

// Weapon silhouettes, each in a 40 x 24 box with its top-left at (x, y).
void weaponIcon(Img& im, int kind, float x, float y) {
  auto box = [&](float ax, float ay, float bx, float by, float r = 1.0f) {
    rimmed(im, x + ax, y + ay, x + bx, y + by,
           [=](float px, float py) { return sdBox(px, py, x + (ax + bx) / 2, y + (ay + by) / 2, (bx - ax) / 2, (by - ay) / 2, r); },
           kWhite);
  };
  auto disc = [&](float cx, float cy, float r) {
    rimmed(im, x + cx - r, y + cy - r, x + cx + r, y + cy + r, [=](float px, float py) { return sdCircle(px, py, x + cx, y + cy, r); },
           kWhite);
  };
  switch (kind) {
    case 0:  // rifle
      box(2, 10, 34, 13, 0.5f);
      box(2, 9, 12, 16, 1.5f);
      box(16, 13, 19, 19, 0.5f);
      box(33, 9, 38, 12, 0.5f);
      break;
    case 1:  // machine gun
      box(2, 9, 38, 14, 1);
      box(4, 14, 10, 19, 1);
      box(20, 14, 24, 21, 0.5f);
      box(26, 4, 30, 9, 0.5f);
      break;
    case 2:  // rockets
      for (int i = 0; i < 3; ++i) {
        float yy = 4 + i * 7.0f;
        box(6, yy, 32, yy + 4, 2);
        box(2, yy - 1, 6, yy + 5, 0.5f);
      }
      break;
    case 3:  // mine
      disc(20, 14, 8);
      box(18, 2, 22, 7, 0.5f);
      box(8, 13, 32, 15, 0.5f);
      break;
    case 4:  // homing missile
      box(4, 10, 34, 15, 2.5f);
      box(2, 6, 8, 19, 0.5f);
      box(18, 7, 22, 18, 0.5f);
      break;
    case 5:  // gas grenade
      box(12, 6, 28, 22, 3);
      box(16, 2, 24, 6, 0.5f);
      disc(8, 6, 3);
      disc(32, 6, 3);
      break;
    case 6:  // bomb
      box(8, 7, 30, 19, 6);
      box(30, 8, 36, 18, 0.5f);
      break;
    case 7:  // oil can
      box(10, 4, 30, 23, 2);
      box(10, 9, 30, 10, 0);
      box(10, 17, 30, 18, 0);
      break;
  }
}

}  // namespace

// 16: HUD sheet: digits, weapon icons with names, bar fill and frames.
Img paintHudSheet16() {
  Img im(256, 256, Col{0, 0, 0, 0});
  TextStyle digits{"DejaVuSansCondensed-Bold.ttf", 30.0f, 0};
  for (int n = 0; n < 10; ++n) {
    char s[2] = {char('0' + n), 0};
    float w = textWidth(digits, s);
    rimmedText(im, digits, 20 * n + 10 - w / 2, 27, s, kWhite);
  }
  struct Cell {
    int x, y;
    const char* name;
  };
  const Cell cells[8] = {{0, 32, "RIFLE"},    {0, 64, "MACHINE GUN"}, {0, 96, "ROCKETS"}, {0, 128, "MINES"},
                         {0, 160, "MISSILE"}, {0, 192, "GAS"},        {128, 32, "BOMBS"}, {128, 64, "OIL"}};
  // Each cell is shown whole and nothing past it, so a name too long for the
  // room beside the icon (one texel in from the edge, rim included) goes on
  // two lines at the same size rather than being cut at the cell's edge.
  TextStyle label{"DejaVuSansCondensed-Bold.ttf", 12.0f, 0.3f};
  const float labelX = 46.0f, room = 128.0f - labelX - 4.0f;
  for (int k = 0; k < 8; ++k) {
    const float x = cells[k].x + labelX, y = cells[k].y;
    weaponIcon(im, k, cells[k].x + 2.0f, y + 4.0f);
    const std::string name = cells[k].name;
    const size_t space = name.rfind(' ');
    if (textWidth(label, name.c_str()) <= room || space == std::string::npos) {
      rimmedText(im, label, x, y + 21.0f, name.c_str(), kWhite);
    } else {
      rimmedText(im, label, x, y + 15.0f, name.substr(0, space).c_str(), kWhite);
      rimmedText(im, label, x, y + 27.0f, name.substr(space + 1).c_str(), kWhite);
    }
  }
  // Bar fill: full at the top, red when low (its bottom rows show first).
  for (int y = 160; y < 256; ++y) {
    float t = (y - 160) / 96.0f;
    Col c = t < 0.5f ? mix(rgb(0x7CF060), rgb(0xF2D23A), t / 0.5f) : mix(rgb(0xF2D23A), rgb(0xF04A30), (t - 0.5f) / 0.5f);
    for (int x = 186; x < 206; ++x) {
      float k = 0.85f + 0.15f * std::sin((x - 186) / 20.0f * kPi);
      im.at(x, y) = withA(shade(c, k), 0.92f);
    }
    if ((y - 160) % 8 == 7)
      for (int x = 186; x < 206; ++x) im.at(x, y) = withA(shade(c, 0.6f), 0.92f);
  }
  // Frames with tick marks and their symbol at the top.
  for (int f = 0; f < 2; ++f) {
    float x0 = 208 + f * 24.0f;
    strokeRoundRect(im, x0 + 2.5f, 161.5f, x0 + 21.5f, 254.5f, 3, 3.5f, kRim);
    strokeRoundRect(im, x0 + 2.5f, 161.5f, x0 + 21.5f, 254.5f, 3, 2.0f, kWhite);
    for (int t = 1; t < 4; ++t) fillRect(im, x0 + 3, 161.5f + t * 23.25f, x0 + 8, 162.5f + t * 23.25f, kWhite);
    Col sym = f == 0 ? rgb(0xF04A40) : rgb(0xF2B83A);
    float cx = x0 + 12, cy = 150;
    (void)cy;
    if (f == 0) {
      fillRect(im, cx - 1.5f, 240, cx + 1.5f, 250, sym);
      fillRect(im, cx - 5, 243.5f, cx + 5, 246.5f, sym);
    } else {
      std::vector<Pt> drop = {{cx, 239}, {cx + 4.5f, 246}, {cx + 3, 250}, {cx, 251}, {cx - 3, 250}, {cx - 4.5f, 246}};
      fillPolygon(im, drop, sym);
    }
  }
  return im;
}

// 18: the maker's emblem: a sun setting into the sea inside a gold ring.
Img paintEmblem18() {
  Img im(256, 256, Col{0, 0, 0, 0});
  const float c = 128, R = 124;
  fillCircle(im, c, c, R, rgb(0x5A3A18));
  fillCircle(im, c, c, R - 3, rgb(0xE8B848));
  eachTexel(im, [&](float x, float y, Col& col) {
    if (col.a <= 0) return;
    float k = 1.1f - 0.3f * ((x - c) + (y - c)) / (2 * R);
    col = shade(col, k);
  });
  fillCircle(im, c, c, R - 16, rgb(0x5A3A18));
  // Inner disc: sky gradient, sun, sea with wave lines.
  Img inner(256, 256, Col{0, 0, 0, 0});
  fillCircle(inner, c, c, R - 19, kWhite);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) {
      Col& p = inner.at(x, y);
      if (p.a <= 0) continue;
      float a = p.a;
      Col sky = mix(rgb(0x2A1E5A), rgb(0xF08A3A), clamp01((y - 20) / 120.0f));
      Col sea = mix(rgb(0x1A5A6A), rgb(0x0E2E3E), clamp01((y - 140) / 90.0f));
      p = withA(y < 140 ? sky : sea, a);
    }
  // The sun half set: its disc stays above the horizon, its light lies
  // on the water below.
  Img sun(256, 256, Col{0, 0, 0, 0});
  glow(sun, c, 140, 90, rgb(0xFFB050), 2.0f, Blend::Over);
  fillCircle(sun, c, 140, 46, rgb(0xFFD860), Blend::Over);
  fillCircle(sun, c, 140, 38, rgb(0xFFF0B0), Blend::Over);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) {
      Col k = sun.at(x, y);
      if (k.a <= 0 || inner.at(x, y).a <= 0) continue;
      if (y >= 140) k.a *= k.r > 0.99f && k.g > 0.8f ? 0.0f : 0.25f;  // only the glow reaches the sea
      float a = inner.at(x, y).a;
      blendInto(inner.at(x, y), k, 1.0f, Blend::Over);
      inner.at(x, y).a = a;
    }
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x)
      if (y >= 140 && inner.at(x, y).a > 0) {
        float d = std::fabs(x - c);
        float refl = (1.0f - smooth01(10, 46, d)) * (0.5f + 0.5f * std::sin(y * 0.9f));
        Col& p = inner.at(x, y);
        p = mix(p, withA(rgb(0xFFC860), p.a), refl * 0.7f * (1.0f - (y - 140) / 110.0f));
      }
  for (int k = 0; k < 4; ++k) {
    float yy = 156 + k * 16.0f;
    for (float x = 20; x < 236; x += 24)
      line(inner, x, yy, x + 12, yy - 4, 2.5f, Col{0.7f, 0.95f, 1.0f, 0.7f});
  }
  // Mask the inner picture to its circle.
  for (size_t i = 0; i < inner.p.size(); ++i) {
    int x = int(i % 256), y = int(i / 256);
    float d = sdCircle(x + 0.5f, y + 0.5f, c, c, R - 19);
    if (d > 0.5f) inner.p[i].a = 0;
    else if (d > -0.5f) inner.p[i].a *= 0.5f - d;
  }
  for (size_t i = 0; i < im.p.size(); ++i)
    if (inner.p[i].a > 0) blendInto(im.p[i], inner.p[i], 1.0f, Blend::Over);
  // Keep the one-texel border clear.
  for (int i = 0; i < 256; ++i) im.at(i, 0).a = im.at(i, 255).a = im.at(0, i).a = im.at(255, i).a = 0;
  return im;
}

// 19: the maker's letters, one per cell of kLetterCells, each glyph stretched
// to its cell. The L's cell is narrow: its stem is squeezed less than its
// foot, so it keeps the weight of its neighbours.
Img paintLetters19() {
  Img im(256, 256, Col{0, 0, 0, 0});
  const char* font = "DejaVuSansCondensed-Bold.ttf";
  for (const LetterCell& p : kLetterCells) {
    GlyphBitmap g = renderGlyph(font, 150.0f, (unsigned char)p.letter);
    auto cov = [&](float fx, float fy) {
      int ix = int(std::floor(fx)), iy = int(std::floor(fy));
      if (ix < 0 || iy < 0 || ix >= g.w || iy >= g.h) return 0.0f;
      return g.cov[size_t(iy) * g.w + ix] / 255.0f;
    };
    // Fit the glyph into the cell (4 texels of margin for the outline).
    const float cw = p.w - 8.0f, sy = (p.h - 8.0f) / g.h;
    // Across x: one scale, or for the L two, the stem's (its first inked
    // run at half height) and the rest's.
    float stem = 0, to = 0;
    if (p.letter == 'L') {
      while (stem < g.w && cov(stem, g.h * 0.5f) > 0.5f) stem += 1;
      to = cw * 0.55f;
    }
    auto glyphX = [&](float x) {
      if (stem <= 0) return x * g.w / cw;
      return x < to ? x * stem / to : stem + (x - to) * (g.w - stem) / (cw - to);
    };
    auto scaleX = [&](float x) {
      if (stem <= 0) return cw / g.w;
      return x < to ? to / stem : (cw - to) / (g.w - stem);
    };
    for (int y = 0; y < p.h; ++y)
      for (int x = 0; x < p.w; ++x) {
        const float cx = x + 0.5f - 4, gx = glyphX(cx), gy = (y + 0.5f - 4) / sy, sx = scaleX(cx);
        float body = cov(gx, gy);
        float outline = 0.0f;
        for (int k = 0; k < 8; ++k) {
          float a = k * kPi / 4;
          outline = std::max(outline, cov(gx + 3.0f / sx * std::cos(a), gy + 3.0f / sy * std::sin(a)));
        }
        Col fillc = mix(rgb(0xFFFBF0), rgb(0xF0B848), clamp01((y - p.h * 0.45f) / (p.h * 0.55f)));
        Col c = Col{0.23f, 0.12f, 0.05f, outline};
        blendInto(c, fillc, body, Blend::Over);
        im.at(p.x + x, p.y + y) = c;
      }
  }
  return im;
}

// 39: the lock bracket: an L with its corner at the top left, the texel the
// HUD quad shows at its (+1, +1) corner, so the four turned copies frame the
// target as corners instead of a pinwheel.
Img paintLockBracket39() {
  Img im(32, 32, Col{0, 0, 0, 0});
  fillRect(im, 1, 1, 27, 6.5f, kRim);
  fillRect(im, 1, 1, 6.5f, 27, kRim);
  fillRect(im, 2, 2, 26, 5, kWhite);
  fillRect(im, 2, 2, 5, 26, kWhite);
  return im;
}

// 53: HUD symbol sheet, 4 x 4 cells of 32 (31 x 31 used).
Img paintHudSymbols53() {
  Img im(128, 128, Col{0, 0, 0, 0});
  auto cell = [](int n, float* x, float* y) {
    *x = (n & 3) * 32.0f;
    *y = (n >> 2) * 32.0f;
  };
  float x, y;
  auto stroke = [&](float ax, float ay, float bx, float by, float w, Col c) {
    line(im, x + ax, y + ay, x + bx, y + by, w + 2.0f, kRim);
    line(im, x + ax, y + ay, x + bx, y + by, w, c);
  };
  auto ring = [&](float r, float w, Col c) {
    strokeCircle(im, x + 15.5f, y + 15.5f, r, w + 2.0f, kRim);
    strokeCircle(im, x + 15.5f, y + 15.5f, r, w, c);
  };
  // 0 arrow toward the top right.
  cell(0, &x, &y);
  {
    std::vector<Pt> a = {{x + 28, y + 3}, {x + 26, y + 18}, {x + 21, y + 13}, {x + 8, y + 26},
                         {x + 5, y + 23}, {x + 18, y + 10}, {x + 13, y + 5}};
    std::vector<Pt> rim = a;
    fillSdf(im, x, y, x + 31, y + 31, [&](float px, float py) { return sdPolygon(px, py, rim) - 1.3f; }, kRim);
    fillPolygon(im, a, kWhite);
  }
  // 1 rifle: crosshair with a gap.
  cell(1, &x, &y);
  stroke(15.5f, 2, 15.5f, 11, 2, kWhite);
  stroke(15.5f, 20, 15.5f, 29, 2, kWhite);
  stroke(2, 15.5f, 11, 15.5f, 2, kWhite);
  stroke(20, 15.5f, 29, 15.5f, 2, kWhite);
  fillCircle(im, x + 15.5f, y + 15.5f, 1.5f, kWhite);
  // 2 mine: dotted circle with a centre dot.
  cell(2, &x, &y);
  for (int k = 0; k < 8; ++k) {
    float a = k * kPi / 4;
    fillCircle(im, x + 15.5f + 11 * std::cos(a), y + 15.5f + 11 * std::sin(a), 2.8f, kRim);
    fillCircle(im, x + 15.5f + 11 * std::cos(a), y + 15.5f + 11 * std::sin(a), 1.8f, kWhite);
  }
  fillCircle(im, x + 15.5f, y + 15.5f, 3.5f, kRim);
  fillCircle(im, x + 15.5f, y + 15.5f, 2.5f, kWhite);
  // 3 ring.
  cell(3, &x, &y);
  ring(12.5f, 2.2f, kWhite);
  // 4 bomb: square sight with a falling chevron.
  cell(4, &x, &y);
  stroke(5, 5, 26, 5, 2, kWhite);
  stroke(26, 5, 26, 26, 2, kWhite);
  stroke(26, 26, 5, 26, 2, kWhite);
  stroke(5, 26, 5, 5, 2, kWhite);
  stroke(10, 12, 15.5f, 19, 2, kWhite);
  stroke(21, 12, 15.5f, 19, 2, kWhite);
  // 5 machine gun: corner brackets and a dot.
  cell(5, &x, &y);
  for (int k = 0; k < 4; ++k) {
    float sx = (k & 1) ? 27.0f : 4.0f, sy = (k & 2) ? 27.0f : 4.0f, dx = (k & 1) ? -7.0f : 7.0f, dy = (k & 2) ? -7.0f : 7.0f;
    stroke(sx, sy, sx + dx, sy, 2, kWhite);
    stroke(sx, sy, sx, sy + dy, 2, kWhite);
  }
  fillCircle(im, x + 15.5f, y + 15.5f, 2.5f, kRim);
  fillCircle(im, x + 15.5f, y + 15.5f, 1.6f, kWhite);
  // 6 gas grenade: dashed ring with three puffs.
  cell(6, &x, &y);
  for (int k = 0; k < 6; ++k) {
    float a0 = k * kPi / 3, a1 = a0 + 0.6f;
    stroke(15.5f + 12 * std::cos(a0), 15.5f + 12 * std::sin(a0), 15.5f + 12 * std::cos(a1), 15.5f + 12 * std::sin(a1), 2, kWhite);
  }
  for (int k = 0; k < 3; ++k) {
    float a = k * 2 * kPi / 3 - kPi / 2;
    fillCircle(im, x + 15.5f + 4 * std::cos(a), y + 15.5f + 4 * std::sin(a), 3.2f, kRim);
    fillCircle(im, x + 15.5f + 4 * std::cos(a), y + 15.5f + 4 * std::sin(a), 2.4f, kWhite);
  }
  // 7 rocket: diamond with a cross.
  cell(7, &x, &y);
  stroke(15.5f, 3, 28, 15.5f, 2, kWhite);
  stroke(28, 15.5f, 15.5f, 28, 2, kWhite);
  stroke(15.5f, 28, 3, 15.5f, 2, kWhite);
  stroke(3, 15.5f, 15.5f, 3, 2, kWhite);
  stroke(15.5f, 10, 15.5f, 21, 1.5f, kWhite);
  stroke(10, 15.5f, 21, 15.5f, 1.5f, kWhite);
  // 8 repair: white wrench on green.
  cell(8, &x, &y);
  fillCircle(im, x + 15.5f, y + 15.5f, 14, rgb(0x1E6A2A));
  fillCircle(im, x + 15.5f, y + 15.5f, 12.5f, rgb(0x3CB44A));
  stroke(10, 21, 19, 12, 3.5f, kWhite);
  fillCircle(im, x + 20.5f, y + 10.5f, 4.5f, kWhite);
  fillCircle(im, x + 22.5f, y + 8.5f, 2.0f, rgb(0x3CB44A));
  // 9 fuel: amber can.
  cell(9, &x, &y);
  fillRoundRect(im, x + 6, y + 5, x + 25, y + 28, 3, rgb(0x5A3A10));
  fillRoundRect(im, x + 7.5f, y + 6.5f, x + 23.5f, y + 26.5f, 2, rgb(0xF2A82E));
  fillRect(im, x + 18, y + 2, x + 23, y + 6, rgb(0x5A3A10));
  line(im, x + 10, y + 10, x + 21, y + 23, 2, rgb(0x7A4A10));
  line(im, x + 21, y + 10, x + 10, y + 23, 2, rgb(0x7A4A10));
  // 10 homing missile: ring with ticks and an inner diamond.
  cell(10, &x, &y);
  ring(11, 1.8f, kWhite);
  stroke(15.5f, 1, 15.5f, 6, 2, kWhite);
  stroke(15.5f, 25, 15.5f, 30, 2, kWhite);
  stroke(1, 15.5f, 6, 15.5f, 2, kWhite);
  stroke(25, 15.5f, 30, 15.5f, 2, kWhite);
  stroke(15.5f, 11, 20, 15.5f, 1.5f, kWhite);
  stroke(20, 15.5f, 15.5f, 20, 1.5f, kWhite);
  stroke(15.5f, 20, 11, 15.5f, 1.5f, kWhite);
  stroke(11, 15.5f, 15.5f, 11, 1.5f, kWhite);
  // 11 oil can: a drop outline.
  cell(11, &x, &y);
  stroke(15.5f, 3, 24, 17, 2, kWhite);
  stroke(15.5f, 3, 7, 17, 2, kWhite);
  strokeCircle(im, x + 15.5f, y + 19, 8.6f, 4.0f, kRim);
  strokeCircle(im, x + 15.5f, y + 19, 8.6f, 2.0f, kWhite);
  // 12 ammunition: three brass rounds.
  cell(12, &x, &y);
  for (int k = 0; k < 3; ++k) {
    float bx = x + 8 + k * 7.5f;
    fillRoundRect(im, bx - 3.5f, y + 5, bx + 3.5f, y + 28, 2, rgb(0x3A2A10));
    fillRoundRect(im, bx - 2.5f, y + 12, bx + 2.5f, y + 27, 0.5f, rgb(0xE8B848));
    fillCircle(im, bx, y + 10, 2.6f, rgb(0xB87A3A));
  }
  // 13 target: red ring with a dot.
  cell(13, &x, &y);
  strokeCircle(im, x + 15.5f, y + 15.5f, 11, 5, kRim);
  strokeCircle(im, x + 15.5f, y + 15.5f, 11, 3, rgb(0xF03A30));
  fillCircle(im, x + 15.5f, y + 15.5f, 4.2f, kRim);
  fillCircle(im, x + 15.5f, y + 15.5f, 3.2f, rgb(0xF03A30));
  // 14 landing pad: white H on green.
  cell(14, &x, &y);
  fillCircle(im, x + 15.5f, y + 15.5f, 14, rgb(0x14501E));
  fillCircle(im, x + 15.5f, y + 15.5f, 12.5f, rgb(0x2EA040));
  fillRect(im, x + 9, y + 8, x + 12.5f, y + 23, kWhite);
  fillRect(im, x + 18.5f, y + 8, x + 22, y + 23, kWhite);
  fillRect(im, x + 12.5f, y + 14, x + 18.5f, y + 17, kWhite);
  // 15 hostile: orange warning triangle.
  cell(15, &x, &y);
  {
    std::vector<Pt> t = {{x + 15.5f, y + 3}, {x + 29, y + 27}, {x + 2, y + 27}};
    fillSdf(im, x, y, x + 31, y + 31, [&](float px, float py) { return sdPolygon(px, py, t) - 1.5f; }, kRim);
    fillPolygon(im, t, rgb(0xF08A20));
    fillRect(im, x + 14, y + 10, x + 17, y + 20, rgb(0x1A1A1A));
    fillRect(im, x + 14, y + 22, x + 17, y + 25, rgb(0x1A1A1A));
  }
  // Each cell's last row and column stay empty.
  for (int i = 0; i < 128; ++i)
    for (int k = 31; k < 128; k += 32) im.at(k, i) = im.at(i, k) = Col{0, 0, 0, 0};
  return im;
}

// 55: corner buttons: skip (top right quadrant) and web link (bottom left).
Img paintCornerButtons55() {
  Img im(64, 64, Col{0, 0, 0, 0});
  for (int q = 0; q < 2; ++q) {
    float x0 = q == 0 ? 32.0f : 0.0f, y0 = q == 0 ? 0.0f : 32.0f;
    fillRoundRect(im, x0 + 2, y0 + 2, x0 + 30, y0 + 30, 6, Col{0.05f, 0.07f, 0.1f, 0.65f});
    strokeRoundRect(im, x0 + 2.5f, y0 + 2.5f, x0 + 29.5f, y0 + 29.5f, 6, 1.5f, Col{1, 1, 1, 0.85f});
    if (q == 0) {
      std::vector<Pt> a = {{x0 + 8, y0 + 9}, {x0 + 16, y0 + 16}, {x0 + 8, y0 + 23}};
      std::vector<Pt> b = {{x0 + 15, y0 + 9}, {x0 + 23, y0 + 16}, {x0 + 15, y0 + 23}};
      fillPolygon(im, a, kWhite);
      fillPolygon(im, b, kWhite);
      fillRect(im, x0 + 23, y0 + 9, x0 + 25.5f, y0 + 23, kWhite);
    } else {
      float cx = x0 + 16, cy = y0 + 16;
      strokeCircle(im, cx, cy, 9, 1.6f, kWhite);
      fillSdf(im, cx - 10, cy - 10, cx + 10, cy + 10,
              [=](float px, float py) {
                float e = std::fabs(std::sqrt((px - cx) * (px - cx) * 4.0f + (py - cy) * (py - cy)) - 9.0f) - 0.8f;
                return e;
              },
              kWhite);
      fillRect(im, cx - 9, cy - 0.8f, cx + 9, cy + 0.8f, kWhite);
      fillRect(im, cx - 7.5f, cy - 5.3f, cx + 7.5f, cy - 3.9f, kWhite);
      fillRect(im, cx - 7.5f, cy + 3.9f, cx + 7.5f, cy + 5.3f, kWhite);
    }
  }
  return im;
}

// 84: end-scene horizon: hazy hills, a skyline of tower clusters and low
// blocks with a few lit windows, palms in front; clear sky above (tiles in u).
Img paintHorizon84() {
  Img im(128, 128, Col{0.55f, 0.62f, 0.7f, 0.0f}, true);
  // Hills far behind, pale with haze.
  for (int x = 0; x < 128; ++x) {
    float hill = 78 + 10 * std::sin(x * 2 * kPi / 128.0f + 0.6f) + 5 * std::sin(x * 6 * kPi / 128.0f + 1.7f);
    for (int y = int(hill); y < 128; ++y) im.at(x, y) = mix(rgb(0xA8BCB8), rgb(0x8EA6A0), (y - hill) / 40.0f);
  }
  // Buildings: towers in two clusters, low blocks between.
  struct B {
    float x, w, top;
  };
  std::vector<B> blocks;
  for (int i = 0; i < 26; ++i) {
    float x = i * 128.0f / 26 + 2 * hash01(i, 0, 84);
    float c1 = std::fabs(std::remainder(x - 30, 128.0f)), c2 = std::fabs(std::remainder(x - 92, 128.0f));
    float cluster = std::max(0.0f, 1.0f - std::min(c1, c2) / 22.0f);
    float h = 12 + 10 * hash01(i, 1, 84) + cluster * (30 + 28 * hash01(i, 2, 84));
    blocks.push_back({x, 4 + 4 * hash01(i, 3, 84), 112 - h});
  }
  for (const B& b : blocks) {
    Col c = mix(rgb(0x6E8298), rgb(0x8A9AAA), hash01(int(b.x * 7), 4, 84));
    fillRect(im, b.x, b.top, b.x + b.w, 128, c, Blend::Set);
    fillRect(im, b.x, b.top, b.x + 1, 128, shade(c, 1.15f), Blend::Set);
    fillRect(im, b.x + b.w - 1, b.top, b.x + b.w, 128, shade(c, 0.85f), Blend::Set);
    if (b.top < 70) fillRect(im, b.x + b.w * 0.5f - 0.5f, b.top - 4, b.x + b.w * 0.5f + 0.5f, b.top, shade(c, 0.9f), Blend::Set);
    for (float wy = b.top + 3; wy < 108; wy += 4)
      for (float wx = b.x + 1.5f; wx < b.x + b.w - 1; wx += 2)
        if (hash01(int(wx * 3), int(wy), 85) > 0.78f) fillRect(im, wx, wy, wx + 1, wy + 1.5f, rgb(0xFFE2A8), Blend::Set);
  }
  // Palms and low trees along the front.
  for (int k = 0; k < 9; ++k) {
    float x = k * 128.0f / 9 + 5 * hash01(k, 0, 86), top = 96 + 6 * hash01(k, 1, 86);
    line(im, x, 128, x + 1.5f, top, 1.2f, rgb(0x4E5A3C));
    for (int f = 0; f < 6; ++f) {
      float a = f * kPi / 5 + 0.15f;
      line(im, x + 1.5f, top, x + 1.5f + std::cos(a) * 6, top + std::sin(a) * 2.5f - 1 + (f == 0 || f == 5 ? 2.0f : 0.0f),
           1.3f, rgb(0x3E5A34));
    }
  }
  for (int y = 108; y < 128; ++y)
    for (int x = 0; x < 128; ++x) im.at(x, y) = mix(im.at(x, y), rgb(0x5E7060), (y - 108) / 22.0f);
  return im;
}

// 95: the city seen from high above: blocks of roofs with their shadows,
// streets with markings, parks and plazas, a beach, the sea with boats and
// the harbour. Shown stretched to 3:2, so it is painted on a 768 x 512 plan.
Img paintGroundMap95() {
  Img im(512, 512, rgb(0x5E5E62));
  const float sx = 512.0f / 768.0f;
  auto R = [&](float x0, float y0, float x1, float y1, Col c, Blend m = Blend::Set) {
    fillRect(im, x0 * sx, y0, x1 * sx, y1, c, m);
  };
  // Round on the plan: narrowed in x here, so the stretch makes it round again.
  auto C = [&](float x, float y, float r, Col c) {
    const float cx = x * sx;
    fillSdf(im, cx - r * sx - 1, y - r - 1, cx + r * sx + 1, y + r + 1,
            [=](float px, float py) {
              float dx = (px - cx) / sx, dy = py - y;
              return (std::sqrt(dx * dx + dy * dy) - r) * sx;
            },
            c);
  };
  mottle(im, 8, 3, 0.08f, 95);
  const float cell = 96, street = 14;
  for (int by = 0; by < 6; ++by)
    for (int bx = 0; bx < 8; ++bx) {
      float x0 = bx * cell + street / 2, y0 = by * cell + street / 2, x1 = x0 + cell - street, y1 = y0 + cell - street;
      float kind = hash01(bx, by, 95);
      R(x0 - 3, y0 - 3, x1 + 3, y1 + 3, rgb(0xC4BBA8));  // pavements
      if (kind < 0.14f) {  // park with paths and trees
        R(x0, y0, x1, y1, rgb(0x5FA43F));
        line(im, x0 * sx, y0, x1 * sx, y1, 2.5f, rgb(0xD8C8A0));
        line(im, x1 * sx, y0, x0 * sx, y1, 2.5f, rgb(0xD8C8A0));
        C((x0 + x1) / 2, (y0 + y1) / 2, 7, rgb(0xD8C8A0));
        C((x0 + x1) / 2, (y0 + y1) / 2, 4, rgb(0x5ACAD6));
        for (int t = 0; t < 14; ++t) {
          float tx = x0 + 8 + (x1 - x0 - 16) * hash01(t, bx * 8 + by, 96), ty = y0 + 8 + (y1 - y0 - 16) * hash01(t, bx * 8 + by, 97);
          C(tx + 2, ty + 2, 5, Col{0, 0, 0, 0.3f});
          C(tx, ty, 5, rgb(0x2F6A2B));
          C(tx - 1.5f, ty - 1.5f, 2.5f, rgb(0x4E8E3A));
        }
        continue;
      }
      if (kind < 0.22f) {  // plaza
        R(x0, y0, x1, y1, rgb(0xD8CCB4));
        for (float g = x0; g < x1; g += 8) R(g, y0, g + 0.6f, y1, rgb(0xC0B49C));
        for (float g = y0; g < y1; g += 8) R(x0, g, x1, g + 0.6f, rgb(0xC0B49C));
        C((x0 + x1) / 2, (y0 + y1) / 2, 12, rgb(0xE8E0CC));
        C((x0 + x1) / 2, (y0 + y1) / 2, 9, rgb(0x4ABCCC));
        continue;
      }
      int n = 2 + int(hash01(bx, by, 98) * 2);
      for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
          float w = (x1 - x0) / n, h = (y1 - y0) / n;
          float rx0 = x0 + i * w + 2, ry0 = y0 + j * h + 2, rx1 = rx0 + w - 4, ry1 = ry0 + h - 4;
          float r = hash01(bx * 7 + i, by * 7 + j, 99);
          float tall = hash01(bx * 7 + i, by * 7 + j, 102);
          Col roof = r < 0.3f ? rgb(0xC2623C) : r < 0.55f ? rgb(0xE6DED0) : r < 0.8f ? rgb(0xA8A49C) : rgb(0xD8BC94);
          float sh = 2 + tall * 6;
          R(rx0 + sh, ry0 + sh, rx1 + sh, ry1 + sh, Col{0.1f, 0.1f, 0.12f, 0.55f}, Blend::Over);  // shadow
          R(rx0, ry0, rx1, ry1, roof);
          R(rx0, ry0, rx1, ry0 + 1.5f, shade(roof, 1.15f));
          R(rx0, ry1 - 1.5f, rx1, ry1, shade(roof, 0.8f));
          float d = hash01(bx * 7 + i, by * 7 + j, 100);
          if (d > 0.78f) {
            R(rx0 + 3, ry0 + 3, rx0 + 3 + (rx1 - rx0) * 0.45f, ry0 + 3 + (ry1 - ry0) * 0.3f, rgb(0xE8E0CE));
            R(rx0 + 4, ry0 + 4, rx0 + 2 + (rx1 - rx0) * 0.45f, ry0 + 2 + (ry1 - ry0) * 0.3f, rgb(0x5ACAD6));
          } else if (d > 0.45f) {
            for (int u = 0; u < 3; ++u)
              R(rx0 + 3 + u * 6, ry1 - 9, rx0 + 7 + u * 6, ry1 - 5, rgb(0x8A8E90));
          }
        }
    }
  // Lane dashes and crossings.
  for (int k = 0; k <= 8; ++k)
    for (float y = 0; y < 512; y += 16) R(k * cell - 0.6f, y + 3, k * cell + 0.6f, y + 11, rgb(0xE8E6DC));
  for (int k = 0; k <= 6; ++k)
    for (float x = 0; x < 768; x += 16) R(x + 3, k * cell - 0.6f, x + 11, k * cell + 0.6f, rgb(0xE8E6DC));
  // The sea along the south with surf on the beach.
  eachTexel(im, [&](float x, float y, Col& c) {
    float X = x / sx;
    float coast = 400 + 30 * std::sin(X / 120.0f) + 14 * std::sin(X / 37.0f);
    if (y > coast + 18) {
      float n = fbm(x / 64.0f, y / 64.0f, 8, 3, 101);
      c = mix(rgb(0x23808A), rgb(0x124A58), clamp01((y - coast) / 80.0f) * 0.7f + n * 0.3f);
      if (y < coast + 22) c = mix(c, rgb(0xE8F4F0), 0.6f);
    } else if (y > coast + 14) {
      c = rgb(0x6CB4B0);
    } else if (y > coast) {
      c = mix(rgb(0xEADBB0), rgb(0xD8C490), (y - coast) / 14.0f);
    }
  });
  // Parasols on the beach.
  for (int k = 0; k < 40; ++k) {
    float X = 20 + k * 12.0f + 6 * hash01(k, 0, 103);
    if (X > 490) break;
    float coast = 400 + 30 * std::sin(X / 120.0f) + 14 * std::sin(X / 37.0f);
    const unsigned cols[4] = {0xE04A3E, 0x3A6EC4, 0xF4CE48, 0xF6F4EE};
    C(X, coast + 6, 2.2f, rgb(cols[k & 3]));
  }
  // Harbour: piers, moored boats, a freighter.
  for (int k = 0; k < 4; ++k) {
    float px = 520 + k * 60.0f;
    R(px, 380, px + 12, 500, rgb(0xA8A49C));
    R(px + 12, 470, px + 40, 478, rgb(0xA8A49C));
  }
  for (int k = 0; k < 3; ++k) {
    float px = 548 + k * 60.0f;
    R(px, 420 + k * 10.0f, px + 9, 470 + k * 10.0f, rgb(0xF0EEE8));
    R(px + 2, 430 + k * 10.0f, px + 7, 440 + k * 10.0f, rgb(0x2E3A4A));
  }
  R(600, 488, 740, 506, rgb(0x243650));
  for (int k = 0; k < 6; ++k) {
    const unsigned cc[3] = {0xC8502E, 0x2E6AA8, 0xE8B83A};
    R(612 + k * 18.0f, 491, 626 + k * 18.0f, 503, rgb(cc[k % 3]));
  }
  for (int k = 0; k < 5; ++k) {
    float bxp = 60 + 80 * k + 20 * hash01(k, 1, 104), byp = 470 + 25 * hash01(k, 2, 104);
    line(im, (bxp - 14) * sx, byp + 1, bxp * sx, byp, 2.0f, Col{1, 1, 1, 0.5f});
    fillRoundRect(im, bxp * sx, byp - 2, (bxp + 9) * sx, byp + 2, 1.5f, rgb(0xF6F4EE));
  }
  return im;
}

// 96: four bamboo stalks on black, one per quarter of u.
Img paintBamboo96() {
  Img im(128, 128, rgb(0x000000));
  for (int s = 0; s < 4; ++s) {
    float cx = s * 32 + 16.0f + 3 * (hash01(s, 0, 96) - 0.5f), w = 6.5f + 2 * hash01(s, 1, 96);
    float phase = hash01(s, 2, 96) * 40;
    for (int y = 0; y < 128; ++y)
      for (int x = s * 32; x < s * 32 + 32; ++x) {
        float d = (x + 0.5f - cx) / w;
        if (std::fabs(d) >= 1.0f) continue;
        float lit = std::sqrt(1 - d * d) * (0.75f + 0.25f * (-d));
        Col c = mix(rgb(0x1E4A14), rgb(0x9AC84A), lit);
        float node = std::fmod(y + phase, 42.0f);
        if (node < 2.5f) c = shade(c, 0.55f);
        else if (node < 4.5f) c = shade(c, 1.2f);
        im.at(x, y) = c;
      }
    // A couple of leaves sprouting from the nodes.
    for (int k = 0; k < 3; ++k) {
      float y0 = std::fmod(42.0f * k + 42 - phase, 128.0f) + 1;
      float dir = (k + s) & 1 ? 1.0f : -1.0f;
      std::vector<Pt> leaf = {{cx, y0}, {cx + dir * 8, y0 + 5}, {cx + dir * 14, y0 + 14}, {cx + dir * 6, y0 + 8}};
      fillPolygon(im, leaf, rgb(0x5E9A34));
    }
  }
  return im;
}

namespace {

// Shared lighting for the portraits: a warm key light from the right and a
// cool rim from the left, fading to black at the border.
void vignette(Img& im, float inner, float outer) {
  eachTexel(im, [&](float x, float y, Col& c) {
    float r = std::sqrt((x - 64) * (x - 64) + (y - 64) * (y - 64)) / 64.0f;
    float k = 1.0f - smooth01(inner, outer, r);
    c = Col{c.r * k, c.g * k, c.b * k, 1};
  });
}

void lit(Img& im, const std::vector<Pt>& poly, Col base, float keyX, float rim) {
  float x0 = 1e9f, x1 = -1e9f;
  for (const Pt& p : poly) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
  }
  Img tmp(im.w, im.h, Col{0, 0, 0, 0});
  fillPolygon(tmp, poly, kWhite);
  for (size_t i = 0; i < im.p.size(); ++i) {
    if (tmp.p[i].a <= 0) continue;
    float x = float(i % im.w);
    float t = clamp01((x - x0) / std::max(1.0f, x1 - x0));
    float k = lerpf(rim, 1.0f, std::pow(t, keyX));
    blendInto(im.p[i], shade(base, k), tmp.p[i].a, Blend::Over);
  }
}

std::vector<Pt> ellipse(float cx, float cy, float rx, float ry, int n = 40) {
  std::vector<Pt> p;
  for (int i = 0; i < n; ++i) {
    float a = i * 2 * kPi / n;
    p.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
  }
  return p;
}

}  // namespace

// 97: speaker A: the boss in a fedora, cigar glowing.
Img paintPortraitA97() {
  Img im(128, 128, rgb(0x000000));
  glow(im, 64, 60, 60, rgb(0x3A1C10), 1.5f, Blend::Add);
  lit(im, {{10, 128}, {22, 96}, {46, 86}, {82, 86}, {106, 96}, {118, 128}}, rgb(0x2A3040), 1.5f, 0.25f);
  lit(im, {{52, 86}, {64, 104}, {76, 86}}, rgb(0xE8E4DC), 1.0f, 0.4f);
  lit(im, {{61, 90}, {64, 108}, {67, 90}}, rgb(0xA82A2A), 1.0f, 0.4f);
  lit(im, ellipse(64, 62, 19, 24), rgb(0xD89A70), 1.4f, 0.18f);
  // The brim's shadow over the eyes, eyes catching the key light.
  for (int y = 50; y < 66; ++y)
    for (int x = 44; x < 84; ++x) {
      float k = 1.0f - 0.55f * (1.0f - smooth01(52, 66, float(y)));
      im.at(x, y) = shade(im.at(x, y), k);
    }
  fillRoundRect(im, 54, 61, 61, 64, 1.5f, rgb(0xE8E0D4));
  fillRoundRect(im, 68, 61, 75, 64, 1.5f, rgb(0xE8E0D4));
  fillCircle(im, 58, 62.5f, 1.3f, rgb(0x2A1810));
  fillCircle(im, 72, 62.5f, 1.3f, rgb(0x2A1810));
  line(im, 53, 59, 61, 58.5f, 1.3f, rgb(0x2A1810));
  line(im, 68, 58.5f, 76, 59, 1.3f, rgb(0x2A1810));
  line(im, 56, 76, 70, 77, 2, rgb(0x6A3A2A));
  line(im, 70, 78, 90, 82, 3.2f, rgb(0x6A4A2A));
  glow(im, 91, 82, 6, rgb(0xFF7A20), 1.0f, Blend::Add);
  lit(im, ellipse(64, 44, 36, 7), rgb(0x3A3230), 1.6f, 0.3f);
  lit(im, {{40, 44}, {44, 22}, {56, 16}, {72, 16}, {84, 22}, {88, 44}}, rgb(0x3A3230), 1.6f, 0.3f);
  fillRect(im, 42, 36, 86, 42, rgb(0x8A2A22), Blend::Over);
  // Smoke curl from the cigar.
  for (int k = 0; k < 20; ++k) {
    float t = k / 20.0f;
    glow(im, 92 + 8 * std::sin(t * 7), 78 - 40 * t, 5 + 6 * t, Col{0.3f, 0.3f, 0.32f, 1}, 2.0f, Blend::Add);
  }
  vignette(im, 0.75f, 1.0f);
  return im;
}

// 98: speaker B: the informant with a bob cut and sunglasses.
Img paintPortraitB98() {
  Img im(128, 128, rgb(0x000000));
  glow(im, 64, 60, 60, rgb(0x10223A), 1.5f, Blend::Add);
  lit(im, {{14, 128}, {28, 100}, {50, 92}, {78, 92}, {100, 100}, {114, 128}}, rgb(0xB83A5A), 1.4f, 0.25f);
  lit(im, ellipse(64, 58, 30, 34), rgb(0x2A1A14), 1.4f, 0.35f);
  lit(im, {{56, 80}, {72, 80}, {70, 96}, {58, 96}}, rgb(0xD8A07A), 1.2f, 0.3f);
  lit(im, ellipse(64, 62, 18, 23), rgb(0xE8B090), 1.3f, 0.25f);
  lit(im, {{36, 40}, {64, 30}, {92, 40}, {84, 50}, {64, 40}, {44, 50}}, rgb(0x2A1A14), 1.4f, 0.35f);
  fillRoundRect(im, 47, 56, 62, 65, 4, rgb(0x101014));
  fillRoundRect(im, 66, 56, 81, 65, 4, rgb(0x101014));
  fillRect(im, 61, 58, 67, 60, rgb(0x101014));
  line(im, 50, 58, 54, 62, 1.2f, Col{0.6f, 0.8f, 1.0f, 0.8f});
  line(im, 69, 58, 73, 62, 1.2f, Col{0.6f, 0.8f, 1.0f, 0.8f});
  fillRoundRect(im, 58, 74, 70, 78, 2, rgb(0xC8283A));
  glow(im, 46, 76, 4, rgb(0xFFE8A0), 1.0f, Blend::Add);
  glow(im, 82, 76, 4, rgb(0xFFE8A0), 1.0f, Blend::Add);
  vignette(im, 0.75f, 1.0f);
  return im;
}

namespace {

// The bay at dusk: sky, sea, the skyline and its reflection.
Img duskCity(int seed) {
  Img im(128, 128, rgb(0x000000));
  for (int y = 0; y < 128; ++y) {
    Col c = y < 80 ? mix(rgb(0x2A1A4A), rgb(0xF08A40), std::pow(y / 80.0f, 1.6f))
                   : mix(rgb(0x6A3A3A), rgb(0x101828), (y - 80) / 48.0f);
    for (int x = 0; x < 128; ++x) im.at(x, y) = c;
  }
  glow(im, 92, 78, 30, rgb(0xFFC060), 2.0f, Blend::Add);
  fillCircle(im, 92, 78, 9, rgb(0xFFE8A0));
  for (int i = 0; i < 18; ++i) {
    float x0 = 6 + i * 6.5f, w = 4 + 3 * hash01(i, 0, seed), top = 40 + 34 * hash01(i, 1, seed);
    Col b = mix(rgb(0x1A1428), rgb(0x2E2438), hash01(i, 2, seed));
    fillRect(im, x0, top, x0 + w, 80, b, Blend::Set);
    for (float wy = top + 2; wy < 78; wy += 3)
      for (float wx = x0 + 1; wx < x0 + w - 1; wx += 2)
        if (hash01(int(wx * 5), int(wy), seed + 1) > 0.65f) fillRect(im, wx, wy, wx + 1, wy + 1, rgb(0xFFD890), Blend::Set);
    // Reflection in the water below.
    for (float ry = 80; ry < 80 + (80 - top) * 0.6f; ry += 2)
      fillRect(im, x0, ry, x0 + w, ry + 1, Col{0.2f, 0.15f, 0.25f, 0.5f});
  }
  for (float y = 82; y < 128; y += 3) line(im, 70, y, 114, y, 1, Col{1.0f, 0.75f, 0.4f, 0.25f * (1 - (y - 80) / 48)});
  // A yacht on the bay.
  std::vector<Pt> hull = {{20, 96}, {48, 96}, {44, 101}, {24, 101}};
  fillPolygon(im, hull, rgb(0xD8D0C8));
  fillRect(im, 28, 91, 40, 96, rgb(0xC8C0B8), Blend::Set);
  return im;
}

}  // namespace

// 99: the opening story's picture: the bay at dusk.
Img paintStoryCity99() {
  Img im = duskCity(99);
  vignette(im, 0.8f, 1.0f);
  return im;
}

// 100: the same view after the explosion: a tower bursts into a fireball
// under a rising column of smoke lit from below, the water aglow.
Img paintStoryBlast100() {
  Img im = duskCity(99);
  const float bx = 56, by = 52;
  // Smoke column, dark, drifting right as it rises.
  for (int k = 0; k < 30; ++k) {
    float t = k / 30.0f;
    float x = bx + 14 * t * t + 4 * std::sin(t * 9), y = by - 46 * t, r = 7 + 13 * t;
    fillCircle(im, x, y, r, Col{0.09f, 0.08f, 0.09f, 0.5f}, Blend::Over, 4.0f);
    fillCircle(im, x - r * 0.3f, y + r * 0.4f, r * 0.6f, Col{0.5f, 0.22f, 0.08f, 0.18f}, Blend::Add, 4.0f);
  }
  // The fireball: turbulent core and glow.
  eachTexel(im, [&](float x, float y, Col& c) {
    float r = std::sqrt((x - bx) * (x - bx) + (y - by) * (y - by)) / 20.0f;
    if (r >= 1.0f) return;
    float n = fbm(x / 7.0f, y / 7.0f, 0, 3, 100);
    float t = (1.1f - r) * (0.6f + 0.7f * n);
    Col f = t > 0.75f ? mix(rgb(0xFFC850), rgb(0xFFF4D0), (t - 0.75f) * 4) : mix(rgb(0xB02808), rgb(0xFFA030), t / 0.75f);
    c = mix(c, f, clamp01(t * 1.6f));
  });
  glow(im, bx, by, 40, rgb(0xFF6A10), 1.8f, Blend::Add);
  for (int i = 0; i < 24; ++i) {
    float a = hash01(i, 0, 100) * 2 * kPi, d = 16 + 20 * hash01(i, 1, 100);
    line(im, bx + std::cos(a) * d * 0.6f, by + std::sin(a) * d * 0.6f, bx + std::cos(a) * d, by + std::sin(a) * d, 0.9f,
         rgb(0xFFB040), Blend::Add);
  }
  // Its reflection on the bay.
  for (float y = 82; y < 120; y += 2.5f)
    line(im, bx - 12 + (y - 82) * 0.2f, y, bx + 12 - (y - 82) * 0.2f, y, 1.2f, Col{1.0f, 0.5f, 0.15f, 0.5f * (1 - (y - 82) / 40)},
         Blend::Add);
  vignette(im, 0.8f, 1.0f);
  return im;
}

// 101: the advertising page's link button (rows 0-88).
Img paintLinkButton101() {
  Img im(256, 256, Col{0, 0, 0, 0});
  fillRoundRect(im, 4, 6, 252, 86, 18, Col{0, 0, 0, 0.45f});
  Img face(256, 256, Col{0, 0, 0, 0});
  fillRoundRect(face, 2, 2, 254, 82, 18, kWhite);
  for (size_t i = 0; i < face.p.size(); ++i) {
    if (face.p[i].a <= 0) continue;
    int x = int(i % 256), y = int(i / 256);
    Col c = mix(rgb(0xF29A2E), rgb(0xE0365E), x / 255.0f);
    c = shade(c, 1.12f - 0.3f * (y / 82.0f));
    face.p[i] = withA(c, face.p[i].a);
  }
  for (size_t i = 0; i < im.p.size(); ++i)
    if (face.p[i].a > 0) blendInto(im.p[i], face.p[i], 1.0f, Blend::Over);
  strokeRoundRect(im, 3, 3, 253, 81, 17, 2, Col{1, 1, 1, 0.7f});
  fillRoundRect(im, 8, 6, 248, 36, 14, Col{1, 1, 1, 0.18f});
  // Phone icon and the words.
  fillRoundRect(im, 18, 16, 46, 70, 5, rgb(0x1A1A22));
  fillRect(im, 21, 22, 43, 60, rgb(0x5ACAD6));
  fillCircle(im, 32, 65, 2, rgb(0x8A8A92));
  TextStyle big{"DejaVuSansCondensed-Bold.ttf", 28.0f, 0.5f};
  TextStyle small{"DejaVuSansCondensed-Bold.ttf", 15.0f, 0.3f};
  // Fit both lines into the face right of the phone.
  while (textWidth(big, "POCKET EDITION") > 184) big.px -= 0.5f;
  while (textWidth(small, "Take Quorvel Dantz with you") > 184) small.px -= 0.5f;
  drawText(im, big, 58, 44, "POCKET EDITION", Col{0.2f, 0.05f, 0.05f, 0.5f});
  drawText(im, big, 57, 42, "POCKET EDITION", kWhite);
  drawText(im, small, 59, 66, "Take Quorvel Dantz with you", Col{1, 1, 0.92f, 1});
  for (int y = 89; y < 256; ++y)
    for (int x = 0; x < 256; ++x) im.at(x, y) = Col{0, 0, 0, 0};
  return im;
}
