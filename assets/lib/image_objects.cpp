// Atlases of models: the helicopter, vehicles, ships, props, crates,
// containers, awnings, neon signs and people. Layouts: texture_layouts.h.
#include <cmath>

#include "assets/lib/image_paint.h"
#include "assets/model_uv_layout.h"

namespace {

const float kPi = 3.14159265f;

}  // namespace

// 13: the player's helicopter, in the model's layout: top view (u 0-0.5,
// nose at v 0, +x side at u 0.5), side view from +x (u 0.5-1, v 0-0.5, nose
// at u 1, top at v 0), chips sand, graphite, glass, red (v 0.5-1).
// Light sand above with a red spine stripe, so it stands out from above on
// asphalt, water and grass alike; graphite only below the side stripe.
Img paintHeli13() {
  Img im(128, 128, rgb(0xE4D8BC));
  const Col sand = rgb(0xE4D8BC), deck = rgb(0xCFC2A4), stripe = rgb(0xD2401C), dark = rgb(0x2A2E34), pin = rgb(0xFAF6EE);
  // Box of the body: x -1.12..1.12, y 0.5..2.831, z -3.3..5.9.
  auto topRow = [](float z) { return (z + 3.3f) / 9.2f * 128.0f; };
  auto topCol = [](float x) { return (x + 1.12f) / 2.24f * 64.0f; };
  auto sideX = [](float z) { return 64.0f + 64.0f * (1.0f - (z + 3.3f) / 9.2f); };
  auto sideRow = [](float y) { return (2.831f - y) / 2.331f * 64.0f; };
  // Top view: gentle rounding toward the flanks, engine deck with two dark
  // intake grilles, the spine stripe nose to tail and a band on the tail.
  fillRect(im, 0, 0, 64, 128, sand, Blend::Set);
  eachTexel(im, [&](float x, float, Col& c) {
    if (x >= 64) return;
    c = shade(c, 1.0f - 0.16f * std::pow(std::fabs(x - 32) / 32.0f, 2.0f));
  });
  fillRect(im, topCol(-0.55f), topRow(-0.9f), topCol(0.55f), topRow(1.4f), deck, Blend::Set);
  for (float z = -0.7f; z < 1.2f; z += 0.3f) {
    fillRect(im, topCol(-0.46f), topRow(z), topCol(-0.16f), topRow(z + 0.15f), dark, Blend::Set);
    fillRect(im, topCol(0.16f), topRow(z), topCol(0.46f), topRow(z + 0.15f), dark, Blend::Set);
  }
  fillRect(im, topCol(-0.1f), 0, topCol(0.1f), 128, stripe, Blend::Set);
  fillRect(im, 0, topRow(4.2f), 64, topRow(4.7f), stripe, Blend::Set);
  fillCircle(im, topCol(0), topRow(0.1f), 4.5f, dark);
  fillCircle(im, topCol(0), topRow(0.1f), 2.0f, rgb(0x8A9098));
  // Side view: sand above the stripe, graphite below it, a door seam and
  // the tail code.
  fillRect(im, 64, 0, 128, 64, sand, Blend::Set);
  fillRect(im, 64, sideRow(1.2f), 128, 64, dark, Blend::Set);
  fillRect(im, 64, sideRow(1.5f), 128, sideRow(1.2f), stripe, Blend::Set);
  fillRect(im, 64, sideRow(1.18f), 128, sideRow(1.12f), pin, Blend::Set);
  fillRect(im, sideX(1.4f), sideRow(2.45f), sideX(-0.9f), sideRow(1.9f), deck, Blend::Set);
  for (float z = -0.7f; z < 1.2f; z += 0.3f) fillRect(im, sideX(z + 0.15f), sideRow(2.35f), sideX(z), sideRow(2.0f), dark, Blend::Set);
  fillCircle(im, sideX(1.5f), sideRow(2.2f), 2.5f, rgb(0x101214));
  line(im, sideX(0.3f), sideRow(2.0f), sideX(0.3f), sideRow(1.5f), 0.8f, shade(sand, 0.7f));
  line(im, sideX(-1.0f), sideRow(2.0f), sideX(-1.0f), sideRow(1.5f), 0.8f, shade(sand, 0.7f));
  TextStyle tail{"DejaVuSansCondensed-Bold.ttf", 6.5f, 0.2f};
  drawText(im, tail, sideX(4.4f), sideRow(2.1f) - 1, "QD-7", dark);
  // Chips.
  fillRect(im, 64, 64, 96, 96, sand, Blend::Set);
  fillRect(im, 96, 64, 128, 96, dark, Blend::Set);
  fillRect(im, 64, 96, 96, 128, rgb(0x1E3440), Blend::Set);
  fillRect(im, 96, 96, 128, 128, rgb(0xC8302A), Blend::Set);
  return im;
}

namespace {

// 4 x 4 chips of 16 texels (the models sample each chip's middle half).
void chip16(Img& im, int k, Col c) {
  float x = (k % 4) * 16.0f, y = (k / 4) * 16.0f;
  fillRect(im, x, y, x + 16, y + 16, c, Blend::Set);
}
void stripes16(Img& im, int k, Col a, Col b) {
  int x0 = (k % 4) * 16, y0 = (k / 4) * 16;
  for (int y = y0; y < y0 + 16; ++y)
    for (int x = x0; x < x0 + 16; ++x) im.at(x, y) = ((x / 2) & 1) ? a : b;
}
void boards16(Img& im, int k, Col c, int seed) {
  int x0 = (k % 4) * 16, y0 = (k / 4) * 16;
  for (int y = y0; y < y0 + 16; ++y)
    for (int x = x0; x < x0 + 16; ++x) {
      float g = fbm(x / 16.0f, y / 2.0f, 0, 2, seed);
      Col v = shade(c, 0.85f + 0.3f * g);
      if ((y - y0) % 4 == 3) v = shade(c, 0.6f);
      im.at(x, y) = v;
    }
}

}  // namespace

// 25: the props atlas: 16 chips (see PropChip in model_uv_layout.h).
Img paintProps25() {
  Img im(64, 64, rgb(0xFFFFFF));
  chip16(im, 0, rgb(0xF2F0EA));
  chip16(im, 1, rgb(0xC4C6C8));
  chip16(im, 2, rgb(0x55585C));
  chip16(im, 3, rgb(0x1C1C1E));
  chip16(im, 4, rgb(0xC2623C));
  chip16(im, 5, rgb(0xD9C4A0));
  boards16(im, 6, rgb(0x8A5A34), 25);
  chip16(im, 7, rgb(0x4C9A3C));
  stripes16(im, 8, rgb(0xD63A32), rgb(0xF6F4EE));
  stripes16(im, 9, rgb(0x2E62B4), rgb(0xF6F4EE));
  stripes16(im, 10, rgb(0xF2C63A), rgb(0xF6F4EE));
  boards16(im, 11, rgb(0x9A2E24), 26);
  chip16(im, 12, rgb(0xF2C63A));
  chip16(im, 13, rgb(0x6E7A3E));
  chip16(im, 14, rgb(0x2E62B4));
  // Glass: dark blue with a glint, a touch under full alpha (drawn solid).
  for (int y = 48; y < 64; ++y)
    for (int x = 48; x < 64; ++x) im.at(x, y) = withA(mix(rgb(0x4A7098), rgb(0x1E3450), (y - 48) / 16.0f), 0.92f);
  return im;
}

namespace {

// A car's side in its own units (z along, nose at z0; y up), painted into
// the side view and the large car's flank band alike.
struct CarSide {
  float z0, z1, y0, y1;     // the box the side view spans
  std::vector<Pt> cabin;    // (z, y) outline of the cabin's side
  float beltY, sillY;       // window line, bottom of the body
  float wheelZ[2], wheelY, wheelR;
  float seams[3];           // door seams; the middle one is the door pillar
};

// The models' own profiles (model_vehicles.cpp). The large car's wheels and
// seams sit symmetric about the flank band's middle, z -0.225.
const CarSide kSmallCarSide = {-2.0f, 2.0f, 0.0f, 1.0f, {{-0.9f, 0.6f}, {1.5f, 0.6f}, {1.3f, 1.0f}, {-0.35f, 1.0f}},
                               0.6f, 0.2f, {-1.25f, 1.25f}, 0.3f, 0.3f, {-0.85f, 0.0f, 0.85f}};
const CarSide kLargeCarSide = {-2.779f, 2.175f, 0.029f, 1.675f, {{-1.3f, 0.95f}, {1.35f, 0.95f}, {1.1f, 1.675f}, {-0.6f, 1.675f}},
                               0.95f, 0.3f, {-1.75f, 1.3f}, 0.429f, 0.4f, {-1.2f, -0.225f, 0.75f}};

struct CarLook {
  Col paint, paint2, glass;
  bool police;
  const CarSide* side;
};

bool insidePolygon(const std::vector<Pt>& poly, float x, float y) {
  bool in = false;
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++)
    if ((poly[i].y > y) != (poly[j].y > y) &&
        x < (poly[j].x - poly[i].x) * (y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x)
      in = !in;
  return in;
}

// The police stripe along the body side, and the lettering's base line in it.
const float kStripeY0 = 0.38f, kStripeY1 = 0.82f, kPoliceTextBaseY = 0.455f;

// Colour of the car's side at (z, y), in model units, so that wheels stay
// round and every part sits where the model has it.
Col sideAt(const CarLook& k, float z, float y) {
  const CarSide& s = *k.side;
  const Col dark = rgb(0x18191C);
  Col c = shade(k.paint, std::fmin(1.06f, 0.84f + 0.22f * (y - s.sillY) / (s.beltY - s.sillY)));
  if (y > s.beltY) {
    float edge = 1e9f;
    for (size_t i = 0; i < s.cabin.size(); ++i) {
      const Pt a = s.cabin[i], b = s.cabin[(i + 1) % s.cabin.size()];
      edge = std::fmin(edge, sdSegment(z, y, a.x, a.y, b.x, b.y));
    }
    if (insidePolygon(s.cabin, z, y) && edge > 0.07f && std::fabs(z - s.seams[1]) > 0.05f) c = k.glass;
  } else if (k.police && y > kStripeY0 && y < kStripeY1) {
    c = k.paint2;
  }
  if (std::fabs(y - s.beltY) < 0.025f) c = shade(k.paint, 0.62f);
  if (y < s.beltY && y > s.sillY + 0.06f)
    for (float sz : s.seams)
      if (std::fabs(z - sz) < 0.02f) c = shade(c, 0.6f);
  if (y < s.beltY - 0.08f && y > s.beltY - 0.2f) {
    if (z < s.z0 + 0.08f) c = rgb(0xFFF4D0);  // headlight wrapping round
    if (z > s.z1 - 0.08f) c = rgb(0xD02A22);  // rear light
  }
  if (y < s.sillY + 0.04f) c = dark;
  for (float wz : s.wheelZ) {
    const float d = std::hypot(z - wz, y - s.wheelY);
    if (d < s.wheelR + 0.07f) c = shade(k.paint, 0.28f);  // the arch
    if (d < s.wheelR) c = rgb(0x1A1A1C);
    if (d < s.wheelR * 0.55f) c = rgb(0xA8AEB4);
    if (d < s.wheelR * 0.18f) c = rgb(0x505458);
  }
  return c;
}

// Fills a region of texels with sideAt, four samples a texel; at(u, v) turns
// the position in the region (0..1 each way) into the car's (z, y).
template <class At>
void paintSide(Img& im, int x0, int y0, int w, int h, const CarLook& k, At at) {
  for (int ty = 0; ty < h; ++ty)
    for (int tx = 0; tx < w; ++tx) {
      Col sum{0, 0, 0, 0};
      for (int sy = 0; sy < 2; ++sy)
        for (int sx = 0; sx < 2; ++sx) {
          float z, y;
          at((tx + 0.25f + 0.5f * sx) / w, (ty + 0.25f + 0.5f * sy) / h, &z, &y);
          const Col c = sideAt(k, z, y);
          sum = Col{sum.r + c.r / 4, sum.g + c.g / 4, sum.b + c.b / 4, 1.0f};
        }
      im.at(x0 + tx, y0 + ty) = sum;
    }
}

// Vehicle layout (model_uv_layout.h): top view x 0-64 (nose at row 0),
// side view from +x x 64-128 rows 0-64 (nose at the right), front 64-96 and
// back 96-128 in rows 64-80 (painted in rows 64-96, then squeezed), the
// flank band's two strips in rows 80-112, chips of 8 x 16 in rows 112-128.
void vehicleChips(Img& im, const CarLook& k) {
  const Col chips[8] = {k.paint, k.glass, rgb(0x1A1A1C), rgb(0x9AA0A6), rgb(0xD8281E), rgb(0xF0A020), rgb(0x101010), k.paint2};
  for (int c = 0; c < 8; ++c) fillRect(im, 64.0f + c * 8, 112, 72.0f + c * 8, 128, chips[c], Blend::Set);
  for (int y = 112; y < 128; ++y)
    for (int x = 72; x < 80; ++x) im.at(x, y).a = 0.92f;  // glass chip, drawn solid
}

// The flank band of the large car: its body side over the doors, in two
// strips (the half on the viewer's left, then the right), each tail to nose.
// The police car's "POLICE" fills its stripe: set at 100 texels a unit in the
// car's own (z, y), then filtered into the strips, 40 x 30 texels a unit.
void flankBand(Img& im, const CarLook& k) {
  const float z0 = kFlankBandZ0, z1 = kFlankBandZ1, y0 = kFlankBandY0, y1 = kFlankBandY1;
  const int tw = (int)std::lround((z1 - z0) * 100), th = (int)std::lround((y1 - y0) * 100);
  Img text(tw, th);
  if (k.police) {
    TextStyle st{"DejaVuSansCondensed-Bold.ttf", 44.0f, 3.0f};
    drawTextCentred(text, st, tw / 2.0f, (y1 - kPoliceTextBaseY) * 100, "POLICE", rgb(0xFFFFFF));
  }
  const int n = 4;  // samples a texel each way
  for (int strip = 0; strip < 2; ++strip)
    for (int ty = 0; ty < 16; ++ty)
      for (int tx = 0; tx < 64; ++tx) {
        Col sum{0, 0, 0, 1};
        for (int sy = 0; sy < n; ++sy)
          for (int sx = 0; sx < n; ++sx) {
            // Texel centres at the strip's ends sit on the half's ends (the
            // models map the strips half a texel in).
            const float u = 0.5f * strip + 0.5f * (tx + (sx + 0.5f) / n - 0.5f) / 63.0f;  // along the band from the left
            const float v = (ty + (sy + 0.5f) / n - 0.5f) / 15.0f;
            const float z = z1 - u * (z1 - z0), y = y1 - v * (y1 - y0);
            Col c = sideAt(k, z, y);
            const Col& l = text.get(std::min(tw - 1, std::max(0, (int)(u * tw))), std::min(th - 1, std::max(0, (int)(v * th))));
            c = mix(c, Col{l.r, l.g, l.b, 1}, l.a);
            sum = Col{sum.r + c.r / (n * n), sum.g + c.g / (n * n), sum.b + c.b / (n * n), 1};
          }
        im.at(64 + tx, 80 + 16 * strip + ty) = sum;
      }
}

// The end views are painted at 32 x 32 and kept at 32 x 16 (rows 64-80):
// from above they are edge-on, and the flank band takes the rows freed.
void squeezeEndViews(Img& im) {
  for (int y = 0; y < 16; ++y)
    for (int x = 64; x < 128; ++x) im.at(x, 64 + y) = mix(im.at(x, 64 + 2 * y), im.at(x, 65 + 2 * y), 0.5f);
}

Img vehicle(const CarLook& k) {
  Img im(128, 128, k.paint);
  const Col dark = rgb(0x18191C), light = rgb(0xFFF4D0), red = rgb(0xD02A22);
  // Top view. A dark rim round the body, so that pale paint still has an edge on pale
  // paving; the lights are drawn over it.
  // Lit from above the paint saturates, so the rim must be dark and a good
  // texel or two wide to survive the filtering at the camera's distance.
  const Col rim = shade(k.paint, 0.18f);
  fillRoundRect(im, 0, 0, 64, 128, 5, rim, Blend::Set);
  eachTexel(im, [&](float x, float y, Col& c) {
    if (x >= 7 && x < 57 && y >= 5 && y < 123)
      c = shade(k.paint, 1.04f - 0.22f * std::pow(std::fabs(x - 32) / 25.0f, 3.0f));
  });
  // The cabin: roof panel with a dark seam round it, pillars to the body.
  fillRoundRect(im, 4, 34, 60, 116, 4, shade(k.paint, 0.35f));
  fillRoundRect(im, 8, 59, 56, 101, 3, shade(k.paint, 0.96f), Blend::Set);
  fillRoundRect(im, 5, 36, 59, 56, 3, k.glass);       // windscreen
  fillRoundRect(im, 6, 104, 58, 113, 3, k.glass);     // rear window
  fillRect(im, 2, 40, 5, 100, k.glass, Blend::Set);   // side windows seen from above
  fillRect(im, 59, 40, 62, 100, k.glass, Blend::Set);
  line(im, 10, 60, 10, 100, 1.5f, Col{1, 1, 1, 0.35f});
  line(im, 32, 4, 32, 34, 0.8f, Col{0, 0, 0, 0.18f});  // bonnet crease
  fillRoundRect(im, 6, 1, 17, 5, 1.5f, light);
  fillRoundRect(im, 47, 1, 58, 5, 1.5f, light);
  fillRoundRect(im, 6, 123, 17, 127, 1.5f, red);
  fillRoundRect(im, 47, 123, 58, 127, 1.5f, red);
  if (k.police) {
    fillRoundRect(im, 10, 74, 54, 82, 2, dark);
    fillRect(im, 12, 75, 31, 81, rgb(0x2E6AE8), Blend::Set);
    fillRect(im, 33, 75, 52, 81, rgb(0xE83A32), Blend::Set);
    fillRect(im, 4, 8, 60, 20, k.paint2, Blend::Set);
    TextStyle st{"DejaVuSansCondensed-Bold.ttf", 8.0f, 0.5f};
    drawTextCentred(im, st, 32, 17, "POLICE", rgb(0xFFFFFF));
  }
  // Side view (nose at the right), from the car's own profile.
  const CarSide& sd = *k.side;
  paintSide(im, 64, 0, 64, 64, k, [&](float u, float v, float* z, float* y) {
    *z = sd.z0 + (1 - u) * (sd.z1 - sd.z0);
    *y = sd.y1 - v * (sd.y1 - sd.y0);
  });
  // Front (+x side at the left) and back.
  fillRect(im, 64, 64, 96, 96, k.paint, Blend::Set);
  fillRect(im, 66, 64, 94, 75, k.glass, Blend::Set);
  fillRect(im, 68, 84, 92, 90, rgb(0x2A2C30), Blend::Set);
  for (float x = 69; x < 92; x += 2) fillRect(im, x, 84, x + 0.8f, 90, rgb(0x6A6E74), Blend::Set);
  fillRoundRect(im, 65, 79, 72, 83, 1.5f, light);
  fillRoundRect(im, 88, 79, 95, 83, 1.5f, light);
  fillRect(im, 64, 92, 96, 96, dark, Blend::Set);
  fillRect(im, 96, 64, 128, 96, k.paint, Blend::Set);
  fillRect(im, 98, 64, 126, 74, k.glass, Blend::Set);
  fillRoundRect(im, 97, 79, 104, 84, 1.5f, red);
  fillRoundRect(im, 120, 79, 127, 84, 1.5f, red);
  fillRect(im, 106, 85, 118, 90, rgb(0xE8E4D8), Blend::Set);
  fillRect(im, 96, 92, 128, 96, dark, Blend::Set);
  squeezeEndViews(im);
  if (k.side == &kLargeCarSide) flankBand(im, k);
  vehicleChips(im, k);
  return im;
}

// Tanks fill the same layout: hull and turret deck from above, tracks and
// road wheels from the side, front and rear plates.
Img tank(unsigned base, unsigned camo, unsigned camo2, int seed) {
  Img im(128, 128, rgb(base));
  eachTexel(im, [&](float x, float y, Col& c) {
    float n = fbm(x / 24.0f, y / 24.0f, 0, 3, seed);
    float m = fbm(x / 20.0f + 7, y / 20.0f, 0, 3, seed + 5);
    c = rgb(base);
    if (n > 0.58f) c = rgb(camo);
    if (m > 0.62f) c = rgb(camo2);
  });
  const Col shadow = Col{0, 0, 0, 0.45f};
  // Top (x ±1.85 over 64, z -4..4 over 128): track covers at the edges,
  // engine louvres at the rear, the turret ring and hatches in the middle.
  fillRect(im, 0, 0, 12, 128, Col{0, 0, 0, 0.3f});
  fillRect(im, 52, 0, 64, 128, Col{0, 0, 0, 0.3f});
  for (float y = 104; y < 124; y += 3.5f) fillRect(im, 16, y, 48, y + 1.8f, shadow);
  strokeCircle(im, 32, 60, 22, 1.6f, Col{0, 0, 0, 0.35f});
  fillCircle(im, 24, 52, 5, Col{0, 0, 0, 0.3f});
  strokeCircle(im, 24, 52, 5, 1.2f, Col{1, 1, 1, 0.15f});
  fillCircle(im, 40, 66, 3.5f, Col{0, 0, 0, 0.3f});
  // Side (z -4..4 across x 64..128, nose at the right; y 0..2.99 over 64).
  auto sx = [](float z) { return 64.0f + 64.0f * (1.0f - (z + 4.0f) / 8.0f); };
  auto sy = [](float y) { return (2.99f - y) / 2.99f * 64.0f; };
  fillRect(im, 64, sy(1.5f), 128, sy(0.15f), rgb(0x2C2C2A), Blend::Set);
  for (float x = 64; x < 128; x += 3) {
    fillRect(im, x, sy(1.5f), x + 1.6f, sy(1.35f), rgb(0x4C4C48), Blend::Set);
    fillRect(im, x, sy(0.32f), x + 1.6f, sy(0.15f), rgb(0x4C4C48), Blend::Set);
  }
  for (int i = 0; i < 5; ++i) {
    float wx = sx(-2.8f + 1.4f * i);
    fillCircle(im, wx, sy(0.45f), 8.5f, rgb(0x3E3E3A));
    strokeCircle(im, wx, sy(0.45f), 6.0f, 1.0f, rgb(0x5A5A54));
    fillCircle(im, wx, sy(0.45f), 2.0f, rgb(0x7A7A70));
  }
  fillRect(im, 64, sy(2.0f), 128, sy(1.92f), shadow);
  fillRect(im, 64, sy(2.99f), 128, sy(2.92f), Col{1, 1, 1, 0.15f});
  fillRect(im, 64, sy(-0.01f), 128, 64, rgb(0x2C2C2A), Blend::Set);
  // Front and rear plates.
  fillRoundRect(im, 66, 76, 71, 80, 1, rgb(0xFFF0C8));
  fillRoundRect(im, 89, 76, 94, 80, 1, rgb(0xFFF0C8));
  fillRect(im, 64, 86, 96, 96, rgb(0x2C2C2A), Blend::Set);
  fillRect(im, 100, 72, 124, 82, shadow);
  fillRect(im, 96, 86, 128, 96, rgb(0x2C2C2A), Blend::Set);
  squeezeEndViews(im);
  CarLook chips{rgb(base), rgb(0x26302A), rgb(camo2), false, nullptr};
  chips.paint2 = rgb(camo);
  vehicleChips(im, chips);
  return im;
}

}  // namespace

// 34: small car (tinted: near-white paint).
Img paintCarSmall34() { return vehicle({rgb(0xF0F0EE), rgb(0xC8CACC), rgb(0x2C3A48), false, &kSmallCarSide}); }
// 35: white vehicle paint (large car, truck, motorcycle, farm machines).
Img paintCarWhite35() { return vehicle({rgb(0xF4F4F2), rgb(0xB8BABC), rgb(0x26323E), false, &kLargeCarSide}); }
// 36: police car.
Img paintCarPolice36() { return vehicle({rgb(0xF6F6F6), rgb(0x1E3A8A), rgb(0x1E2832), true, &kLargeCarSide}); }
// 37: olive tank (its paint chips also skin the small enemy helicopter).
Img paintTank37() { return tank(0x5A6438, 0x3E4826, 0x7A7A50, 37); }
// 38: desert tank.
Img paintTank38() { return tank(0xB89E6A, 0x8E7446, 0xD2BC8A, 38); }

namespace {

// Crate chips (CrateChip): flat colours, the boards with a faint grain
// along u. Chips a crate does not use keep its lid colour, so the pictures
// of the other crates cut into a shared model vanish into the lid.
struct CratePaint {
  unsigned board, side, lid, dark;
};

Img crateChips(const CratePaint& p, int seed) {
  Img im(64, 64, rgb(p.lid));
  for (int k = 0; k < 16; ++k) chip16(im, k, rgb(p.lid));
  chip16(im, (int)CrateChip::Board, rgb(p.board));
  const int x0 = 16 * ((int)CrateChip::Board % 4), y0 = 16 * ((int)CrateChip::Board / 4);
  for (int y = y0; y < y0 + 16; ++y)
    for (int x = x0; x < x0 + 16; ++x) im.at(x, y) = shade(rgb(p.board), 0.95f + 0.1f * fbm(x / 16.0f, y / 3.0f, 0, 2, seed));
  chip16(im, (int)CrateChip::Side, rgb(p.side));
  chip16(im, (int)CrateChip::Dark, rgb(p.dark));
  return im;
}

}  // namespace

// 47: the rifle crate: olive boards, the rifle stencilled in cream.
Img paintCrateRifle47() {
  Img im = crateChips({0x7A8448, 0x5E6838, 0x6E7640, 0x2E3420}, 47);
  chip16(im, (int)CrateChip::Stencil, rgb(0xF2E6A8));
  return im;
}

// 48: the cartridge crate: darker olive, brass cases, copper tips, and the
// oil can's wall (its boards between two dark hoops are the model's).
Img paintCrateAmmo48() {
  Img im = crateChips({0x6C7844, 0x525E34, 0x5E6A3A, 0x2A3020}, 48);
  chip16(im, (int)CrateChip::Brass, rgb(0xD8A848));
  chip16(im, (int)CrateChip::Copper, rgb(0xB87A3A));
  chip16(im, (int)CrateChip::Rim, rgb(0x9A7430));
  return im;
}

// 49: the fuel can: red with a yellow label and band, a black drop mark.
Img paintCrateFuel49() {
  Img im(64, 64, rgb(0xC8302A));
  for (int k = 0; k < 16; ++k) chip16(im, k, rgb(0xC8302A));
  chip16(im, (int)CrateChip::DarkRed, rgb(0x8A2420));
  chip16(im, (int)CrateChip::Yellow, rgb(0xF2C63A));
  chip16(im, (int)CrateChip::Black, rgb(0x1C1C1E));
  return im;
}

namespace {

// Ship liveries: 16 chips (see ShipChip in model_uv_layout.h).
Img ship(unsigned hull, unsigned deck, unsigned super, unsigned funnel, unsigned band, int seed) {
  Img im(64, 64, rgb(hull));
  chip16(im, 0, rgb(hull));
  chip16(im, 1, rgb(0xA8322A));
  boards16(im, 2, rgb(deck), seed);
  chip16(im, 3, rgb(super));
  chip16(im, 4, rgb(super));
  for (int x = 0; x < 16; x += 4) fillRect(im, x + 0.5f, 22, x + 3.0f, 26, rgb(0x22303C), Blend::Set);
  chip16(im, 5, rgb(funnel));
  chip16(im, 6, rgb(band));
  chip16(im, 7, rgb(0x3E4246));
  chip16(im, 8, rgb(0xB4B8BC));
  chip16(im, 9, rgb(0x2A4A62));
  chip16(im, 10, rgb(0x141414));
  chip16(im, 11, rgb(0x8A4A2A));
  eachTexel(im, [&](float x, float y, Col& c) {
    if (x >= 48 && x < 64 && y >= 32 && y < 48) c = shade(c, 0.8f + 0.4f * fbm(x / 4.0f, y / 4.0f, 0, 2, seed + 3));
  });
  chip16(im, 12, rgb(0x848C92));
  chip16(im, 13, rgb(0x5E666C));
  chip16(im, 14, rgb(0x7C848A));
  for (int k = 0; k < 16; k += 5) {
    fillRect(im, 32, 48.0f + k, 48, 48.5f + k, rgb(0x4E5458), Blend::Set);
    fillRect(im, 32.0f + k, 48, 32.5f + k, 64, rgb(0x4E5458), Blend::Set);
  }
  chip16(im, 15, rgb(0xC8302A));
  return im;
}

}  // namespace

// 66: merchant livery: navy hull, teak deck, red funnel with a white band.
Img paintShipA66() { return ship(0x243650, 0xB08A5A, 0xF2F0EA, 0xC83A2E, 0xF2F0EA, 66); }
// 67: warship grey (also the gun emplacement and the jet).
Img paintShipWar67() { return ship(0x7C848A, 0x6A7074, 0xA2AAB0, 0x7C848A, 0x3A3E42, 67); }
// 68: second merchant livery: teal-green hull, orange funnel.
Img paintShipB68() { return ship(0x1E5A56, 0x8A8E84, 0xF4F0E4, 0xE8801E, 0x1E2A3A, 68); }

// 70: container: corrugated sides (rows 0-32), roof (rows 32-48), doors at
// the right (u 0.75-1, rows 32-64); near white for tinting.
Img paintContainer70() {
  Img im(64, 64, rgb(0xE8E8E4));
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      float k = 0.84f + 0.16f * (0.5f + 0.5f * std::cos(x * 2 * kPi / 4.0f));
      im.at(x, y) = shade(rgb(0xEAEAE6), k);
    }
  fillRect(im, 0, 0, 64, 2, rgb(0x9A9A96), Blend::Set);
  fillRect(im, 0, 30, 64, 32, rgb(0x9A9A96), Blend::Set);
  for (int y = 32; y < 48; ++y)
    for (int x = 0; x < 48; ++x) im.at(x, y) = shade(rgb(0xE4E4E0), 0.9f + 0.1f * ((x / 6) & 1));
  fillRect(im, 48, 32, 64, 64, rgb(0xDEDED8), Blend::Set);
  fillRect(im, 55.5f, 32, 56.5f, 64, rgb(0x7A7A76), Blend::Set);
  for (float x : {50.0f, 53.0f, 59.0f, 62.0f}) fillRect(im, x, 33, x + 1.0f, 63, rgb(0x6E6E6A), Blend::Set);
  strokeRoundRect(im, 48.5f, 32.5f, 63.5f, 63.5f, 0, 1, rgb(0x8A8A86), Blend::Set);
  return im;
}
// 71: four awning stripes (tinted), one above the other: wide stripes,
// narrow stripes, plain with a border, two-tone; each ends in a scalloped
// valance and is shaded darker toward its outer edge.
Img paintAwnings71() {
  Img im(64, 64, rgb(0xFFFFFF));
  Col w = rgb(0xFAFAF6), g = rgb(0x9A9A96);
  for (int s = 0; s < 4; ++s)
    for (int y = s * 16; y < s * 16 + 16; ++y)
      for (int x = 0; x < 64; ++x) {
        bool dark = s == 0 ? ((x / 8) & 1) : s == 1 ? ((x / 4) & 1) : s == 2 ? (y - s * 16 < 3) : ((x / 16) & 1);
        Col c = dark ? g : w;
        int ly = y - s * 16;
        if (ly >= 12) {
          // Valance: scallops with clear-cut lower edge shading.
          float cx = (x / 8) * 8 + 4.0f, d = std::sqrt((x + 0.5f - cx) * (x + 0.5f - cx) + (ly - 11.5f) * (ly - 11.5f));
          c = d < 4.2f ? shade(c, 0.9f) : shade(c, 0.7f);
        }
        im.at(x, y) = shade(c, 0.94f + 0.06f * (ly / 16.0f));
      }
  return im;
}

// 72: four rows of neon words, white glow on black (tinted by the sign).
Img paintNeonText72() {
  Img im(64, 64, rgb(0x000000));
  Img glowLayer(64, 64, Col{0, 0, 0, 0});
  const char* words[4] = {"HOTEL", "BAR", "OPEN", "CLUB"};
  TextStyle st{"DejaVuSansCondensed-Bold.ttf", 12.0f, 0.5f};
  for (int k = 0; k < 4; ++k) {
    Img row(64, 16, Col{1, 1, 1, 0});
    drawTextCentred(row, st, 32, 12.5f, words[k], Col{1, 1, 1, 1});
    paste(glowLayer, row, 0, k * 16);
  }
  Img halo = glowLayer;
  blur(halo, 2, 2);
  for (size_t i = 0; i < im.p.size(); ++i) {
    float v = clamp01(glowLayer.p[i].a * 0.95f + halo.p[i].a * 0.6f);
    im.p[i] = Col{v, v, v, 1};
  }
  return im;
}

// 73: neon sign frame: a scaffold of bars with open cells.
Img paintNeonFrame73() {
  Img im(64, 64, Col{0.3f, 0.3f, 0.32f, 0.0f});
  Col bar = rgb(0x5A5E64), light = rgb(0x8A9096);
  strokeRoundRect(im, 2, 2, 62, 62, 0, 4, bar);
  for (int x = 16; x < 64; x += 16) fillRect(im, x - 1.0f, 0, x + 1.0f, 64, bar);
  fillRect(im, 0, 31, 64, 33, bar);
  for (int i = 0; i < 4; ++i) {
    line(im, i * 16.0f, 0, i * 16.0f + 16, 32, 1.2f, light);
    line(im, i * 16.0f + 16, 32, i * 16.0f, 64, 1.2f, light);
  }
  fillRect(im, 0, 0, 64, 1.5f, light);
  return im;
}

namespace {

struct Look {
  unsigned hair, skin, shirt, legs, shoes;
  bool bareLegs;
};
const Look kLooks[8] = {
    {0x3A2618, 0xE0B08A, 0xF0F0EC, 0x3A5A8E, 0x2A2A2A, false},  // white shirt, jeans
    {0x1C1410, 0xB07A50, 0xD83A32, 0x2C2C30, 0x1A1A1A, false},  // red top
    {0xC8A060, 0xF0C8A0, 0xF2C63A, 0xC8B488, 0x6A4A30, true},   // yellow top, shorts
    {0x5A3A22, 0x8A5A3A, 0x4CA03C, 0x6E6E70, 0x2A2A2A, false},  // green top
    {0x2A1E14, 0xE8B890, 0xE8B890, 0x2E62B4, 0xE8B890, true},   // swimmer
    {0x141414, 0xD0A07A, 0x26262A, 0x26262A, 0x101010, false},  // dark suit
    {0xF4F4F0, 0xD8A880, 0x223C6E, 0x223C6E, 0x101010, false},  // navy crew, white cap
    {0x4A5230, 0xC8946A, 0x5A6438, 0x4A5230, 0x2A2620, false},  // olive crew
};

}  // namespace

// 74: people atlas: 4 x 2 looks of 16 x 32. The models map a front view into
// each cell: the front on the left half, the back (mirrored) on the right,
// head at the top; x -0.4..0.4 across a half, y 1.95 (row 0) to 0 (row 32).
Img paintPeople74() {
  Img im(64, 64, rgb(0x808080));
  for (int L = 0; L < 8; ++L) {
    const Look& k = kLooks[L];
    int x0 = (L & 3) * 16, y0 = (L >> 2) * 32;
    for (int half = 0; half < 2; ++half)
      for (int row = 0; row < 32; ++row)
        for (int col = 0; col < 8; ++col) {
          // World point of this texel on the front view.
          float fx = (col + 0.5f) / 8.0f;
          if (half) fx = 1.0f - fx;
          float x = -0.4f + 0.8f * fx, y = 1.95f - 1.95f * (row + 0.5f) / 32.0f;
          float ax = std::fabs(x);
          Col c = rgb(k.shirt);
          if (y > 1.66f) {  // head
            bool hair = half ? true : (y > 1.86f || ax > 0.12f);
            c = hair ? rgb(k.hair) : rgb(k.skin);
            if (!half && y > 1.76f && y < 1.8f && ax > 0.03f && ax < 0.09f) c = rgb(0x201810);
            if (!half && y > 1.69f && y < 1.71f && ax < 0.05f) c = shade(rgb(k.skin), 0.7f);
          } else if (y > 1.56f) {
            c = rgb(k.skin);  // neck
          } else if (ax > 0.3f) {  // arms
            c = y < 1.0f ? rgb(k.skin) : (L == 4 ? rgb(k.skin) : rgb(k.shirt));
            if (y > 1.2f) c = shade(c, 0.92f);
          } else if (y > 0.9f) {  // torso
            c = L == 4 ? rgb(k.skin) : rgb(k.shirt);
            if (L == 5 && !half && ax < 0.08f && y > 1.2f) c = ax < 0.03f ? rgb(0xB02A2A) : rgb(0xF0F0EC);
            if (L == 6 && y > 1.45f && !half && ax < 0.12f) c = rgb(0xF2F2EE);  // sailor collar
            if (y < 0.97f) c = shade(rgb(k.legs), 0.7f);                          // belt
          } else if (y > 0.08f) {  // legs
            bool bare = k.bareLegs && y < 0.62f;
            c = bare ? rgb(k.skin) : rgb(k.legs);
            if (ax < 0.04f) c = shade(c, 0.6f);
          } else {
            c = rgb(k.shoes);
          }
          // Soft side shading: the edges of each body part turn away.
          c = shade(c, 1.04f - 0.1f * std::pow(std::fabs(2 * fx - 1), 2.0f));
          // Left of the head, where no head samples: the rider's
          // white helmet, the same in every look.
          if (!half && y > 1.66f && x < -0.2f) c = rgb(0xF2F2EE);
          im.at(x0 + half * 8 + col, y0 + row) = c;
        }
  }
  return im;
}

// 75: far people seen from above: row = look, column = pose (0 stand,
// 1-3 walk, 4 aim, 5 dead; 6-7 empty); each figure faces the top of its cell.
Img paintFarPeople75() {
  Img sheet(256, 256, Col{0.2f, 0.2f, 0.2f, 0.0f});
  const float k = 1.35f;  // figure scale within the 32-texel cell
  for (int L = 0; L < 8; ++L) {
    const Look& look = kLooks[L];
    for (int pose = 0; pose < 6; ++pose) {
      // Each figure is drawn into its own cell so nothing spills over.
      Img im(32, 32, Col{0.2f, 0.2f, 0.2f, 0.0f});
      const float cx = 16.0f, cy = 16.0f;
      auto X = [&](float dx) { return cx + dx * k; };
      auto Y = [&](float dy) { return cy + dy * k; };
      auto limb = [&](float ax, float ay, float bx, float by, float w, Col c) { line(im, X(ax), Y(ay), X(bx), Y(by), w * k, c); };
      auto disc = [&](float dx, float dy, float r, Col c) { fillCircle(im, X(dx), Y(dy), r * k, c); };
      Col shirt = rgb(look.shirt), skin = rgb(look.skin), legs = rgb(look.legs), hair = rgb(look.hair), shoes = rgb(look.shoes);
      if (pose == 5) {
        // Lying flat, limbs spread.
        limb(-3, 4, -7, 12, 2.6f, legs);
        limb(3, 4, 6, 12, 2.6f, legs);
        limb(-5, -3, -11, -6, 2.2f, shirt);
        limb(5, -3, 11, 1, 2.2f, shirt);
        fillRoundRect(im, X(-5), Y(-6), X(5), Y(6), 3 * k, shirt);
        disc(0, -9, 3.4f, skin);
        disc(0, -9.8f, 2.9f, hair);
        paste(sheet, im, pose * 32, L * 32);
        continue;
      }
      float stride = pose >= 1 && pose <= 3 ? (pose - 2) * 4.0f : 0.0f;
      disc(-2.5f, -stride, 2.0f, shoes);  // feet ahead and behind
      disc(2.5f, stride, 2.0f, shoes);
      if (pose == 4) {
        limb(4, 0, 2, -9, 2.0f, shirt);
        limb(-4, 0, 1, -7, 2.0f, shirt);
        limb(1, -6, 1, -13, 1.6f, rgb(0x1C1C1C));
      } else {
        limb(-6, 0, -6.5f, stride * 0.8f, 2.2f, shirt);
        limb(6, 0, 6.5f, -stride * 0.8f, 2.2f, shirt);
      }
      fillSdf(im, X(-8), Y(-5), X(8), Y(5), [&](float x, float y) { return sdBox(x, y, cx, cy, 6.5f * k, 3.2f * k, 3.0f * k); },
              shirt);
      disc(0, -0.5f, 3.3f, skin);
      disc(0, 0.3f, 2.9f, hair);
      paste(sheet, im, pose * 32, L * 32);
    }
  }
  return sheet;
}

// 83: end-scene figures in four quarters (front views on the left half of
// each, backs mirrored on the right): the three figures' lower bodies and
// figure A's upper body; the bowing upper bodies of B and C; A's head; A's
// hat. A (x 0.28) wears charcoal, B (x -0.75) cream, C (x 1.3) navy pinstripe.
namespace {

struct FigureSuit {
  float cx;
  unsigned suit, trousers;
  bool pinstripe;
};
const FigureSuit kFigures[3] = {{0.28f, 0x2E3034, 0x26282C, false},
                                {-0.75f, 0xE8DCC0, 0xD8CCB0, false},
                                {1.3f, 0x2A3448, 0x222A3A, true}};

Col figureColour(float x, float y, bool back) {
  const FigureSuit* f = &kFigures[0];
  for (const FigureSuit& g : kFigures)
    if (std::fabs(x - g.cx) < std::fabs(x - f->cx)) f = &g;
  float dx = x - f->cx, ax = std::fabs(dx);
  const Col skin = rgb(0xE0AC84), hair = rgb(0x2A1C14);
  Col suit = rgb(f->suit);
  if (f->pinstripe && int(std::floor(dx * 40.0f + 100)) % 3 == 0) suit = shade(suit, 1.35f);
  if (y > 1.97f) {  // head
    bool isHair = back || y > 2.27f || ax > 0.13f;
    Col c = isHair ? hair : skin;
    if (!back) {
      if (y > 2.14f && y < 2.17f && ax > 0.03f && ax < 0.1f) c = rgb(0x1A1210);  // eyes
      if (y > 2.18f && y < 2.2f && ax > 0.025f && ax < 0.11f) c = rgb(0x3A2618);  // brows
      if (y > 2.03f && y < 2.05f && ax < 0.05f) c = rgb(0x8A4A3A);                // mouth
      if (y > 2.07f && y < 2.13f && ax < 0.02f) c = shade(skin, 0.85f);            // nose
    }
    return c;
  }
  if (y > 1.92f) return skin;                    // neck
  if (ax > 0.36f) return y < 1.2f ? rgb(0xF6F6F2) : suit;  // sleeves, white gloves
  if (y > 1.0f) {                                // jacket
    if (!back && ax < 0.1f && y > 1.55f) {
      if (ax < 0.03f) return rgb(0xB8262A);      // tie
      return rgb(0xF4F2EC);                      // shirt
    }
    if (!back && ax < 0.015f) return shade(suit, 0.6f);  // button line
    return suit;
  }
  if (y < 0.08f) return rgb(0x121214);          // shoes
  Col t = rgb(f->trousers);
  return ax < 0.05f ? shade(t, 0.6f) : t;
}

// Fill one quarter by the world rectangle its front view covers.
void figureQuarter(Img& im, int qx, int qy, float x0, float x1, float y0, float y1,
                   Col (*colourAt)(float, float, bool)) {
  for (int row = 0; row < 128; ++row)
    for (int col = 0; col < 128; ++col) {
      bool back = col >= 64;
      float fx = ((col & 63) + 0.5f) / 64.0f;
      if (back) fx = 1.0f - fx;
      float x = x0 + (x1 - x0) * fx, y = y1 - (y1 - y0) * (row + 0.5f) / 128.0f;
      Col c = colourAt(x, y, back);
      c = shade(c, back ? 0.85f : 1.0f);
      im.at(qx + col, qy + row) = c;
    }
}

Col hatColour(float x, float y, bool back) {
  (void)back;
  float ax = std::fabs(x - 0.28f);
  Col felt = rgb(0x2E2826);
  if (y < 2.115f) return shade(felt, 0.8f);           // brim
  if (y < 2.17f) return rgb(0x8A2A22);                // band
  Col c = shade(felt, 1.0f + 0.25f * (0.18f - ax));
  if (y > 2.3f) c = shade(c, 1.1f);
  return c;
}

}  // namespace

Img paintEndFigures83() {
  Img im(256, 256, rgb(0x808080));
  figureQuarter(im, 0, 0, -1.2f, 1.8f, 0.0f, 2.4f, figureColour);
  figureQuarter(im, 128, 0, -1.2f, 1.8f, 1.0f, 2.4f, figureColour);
  figureQuarter(im, 0, 128, 0.1f, 0.46f, 1.9f, 2.2f, figureColour);
  figureQuarter(im, 128, 128, -0.02f, 0.58f, 2.05f, 2.35f, hatColour);
  return im;
}
