// Atlases of models: the helicopter, vehicles, ships, props, crates,
// containers, awnings, neon signs and people. Layouts: texture_layouts.h.
#include <cmath>

#include "assets/lib/image_paint.h"

namespace {

const float kPi = 3.14159265f;

void rectOf(Img& im, const TexRect& r, Col c) { fillRect(im, float(r.x0), float(r.y0), float(r.x1), float(r.y1), c, Blend::Set); }

// Soft top-lit shading inside a rect (a gentle cylinder look).
void roundShade(Img& im, const TexRect& r, float edge, bool vertical) {
  for (int y = r.y0; y < r.y1; ++y)
    for (int x = r.x0; x < r.x1; ++x) {
      float t = vertical ? (y - r.y0 + 0.5f) / (r.y1 - r.y0) : (x - r.x0 + 0.5f) / (r.x1 - r.x0);
      float k = 1.0f - edge * std::pow(std::fabs(2 * t - 1), 3.0f);
      im.at(x, y) = shade(im.at(x, y), k);
    }
}

}  // namespace

// 13: the player's helicopter: graphite paint with an orange stripe.
Img paintHeli13() {
  Img im(128, 128, rgb(0x2E3642));
  Col paint = rgb(0x2E3642), stripe = rgb(0xE8701E);
  rectOf(im, kHeliSide, paint);
  fillRect(im, 0, 20, 128, 30, stripe, Blend::Set);
  fillRect(im, 0, 31, 128, 33, rgb(0xF0ECE4), Blend::Set);
  for (int x = 16; x < 128; x += 24) fillRect(im, float(x), 2, x + 0.8f, 46, shade(paint, 0.75f), Blend::Set);
  fillRoundRect(im, 70, 6, 90, 16, 2, rgb(0x1A1E24));
  for (float x = 96; x < 124; x += 4) fillRect(im, x, 8, x + 2, 14, rgb(0x1A1E24), Blend::Set);
  roundShade(im, kHeliSide, 0.35f, true);
  // Top: engine deck and intakes.
  rectOf(im, kHeliTop, shade(paint, 1.05f));
  fillRoundRect(im, 8, 56, 56, 88, 4, rgb(0x3A424E));
  for (float y = 60; y < 86; y += 3) fillRect(im, 12, y, 52, y + 1.5f, rgb(0x1C2028), Blend::Set);
  fillRect(im, 30, 48, 34, 96, stripe, Blend::Set);
  // Belly: lighter grey.
  rectOf(im, kHeliBelly, rgb(0x8C929A));
  for (int y = 56; y < 96; y += 12) fillRect(im, 64, float(y), 128, y + 0.8f, rgb(0x6C727A), Blend::Set);
  rectOf(im, kHeliMetal, rgb(0x5A5E62));
  roundShade(im, kHeliMetal, 0.5f, true);
  rectOf(im, kHeliAccent, stripe);
  roundShade(im, kHeliAccent, 0.3f, true);
  rectOf(im, kHeliBlack, rgb(0x15181C));
  return im;
}

// 25: the props atlas: colour chips, stripes, panels, lamps, cut-outs.
Img paintProps25() {
  Img im(64, 64, rgb(0xFFFFFF));
  auto chip = [&](int row, int col, Col c) {
    fillRect(im, col * 8.0f, row * 8.0f, col * 8.0f + 8, row * 8.0f + 8, c, Blend::Set);
  };
  const unsigned rows[3][8] = {
      {0xF4F2EC, 0xC8C6C0, 0x8E8C88, 0x4E4E50, 0x1C1C1E, 0xB8C0C8, 0xC89C68, 0x7A5232},
      {0xD63A32, 0xEC7A24, 0xF2C63A, 0x4CA03C, 0x2A9A98, 0x2E62B4, 0x7A4AA6, 0xE86AA0},
      {0xC2623C, 0xD9C4A0, 0xEEE0BE, 0x6E7A3E, 0x26344C, 0x6E4A30, 0xC8A048, 0xB8703E},
  };
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 8; ++c) chip(r, c, rgb(rows[r][c]));
  // Chrome and wood chips get a gradient.
  for (int y = 0; y < 8; ++y)
    for (int x = 40; x < 48; ++x) im.at(x, y) = mix(rgb(0xE8EEF4), rgb(0x7A8490), y / 8.0f);
  for (int y = 0; y < 8; ++y)
    for (int x = 48; x < 64; ++x) im.at(x, y) = shade(im.at(x, y), 0.9f + 0.2f * ((x + y * 3) % 4 == 0));
  const unsigned stripe[8] = {0xD63A32, 0x1C1C1E, 0x2E62B4, 0x4CA03C, 0xEC7A24, 0x2A9A98, 0x8E8C88, 0x1C1C1E};
  const unsigned stripeB[8] = {0xF4F2EC, 0xF2C63A, 0xF4F2EC, 0xF4F2EC, 0xF4F2EC, 0xF4F2EC, 0xF4F2EC, 0xF4F2EC};
  for (int c = 0; c < 8; ++c)
    for (int y = 24; y < 32; ++y)
      for (int x = c * 8; x < c * 8 + 8; ++x) im.at(x, y) = rgb(((x / 2) & 1) ? stripe[c] : stripeB[c]);
  // Row 4: panels and lamps.
  chip(4, 0, rgb(0x8C9296));
  fillCircle(im, 2, 34, 0.8f, rgb(0x5A6064));
  fillCircle(im, 6, 38, 0.8f, rgb(0x5A6064));
  chip(4, 1, rgb(0x6E7478));
  for (int y = 33; y < 40; y += 2) fillRect(im, 8, float(y), 16, y + 1.0f, rgb(0x34383C), Blend::Set);
  chip(4, 2, rgb(0x2A2C30));
  for (int x = 17; x < 24; x += 2) fillRect(im, float(x), 32, x + 1.0f, 40, rgb(0x505458), Blend::Set);
  for (int y = 32; y < 40; ++y)
    for (int x = 24; x < 32; ++x) im.at(x, y) = mix(rgb(0x5A84A8), rgb(0x22344A), (y - 32) / 8.0f);
  chip(4, 4, rgb(0xFFE0A0));
  chip(4, 5, rgb(0xFFFFF4));
  chip(4, 6, rgb(0x3AD2C8));
  chip(4, 7, rgb(0x222224));
  const unsigned row5[8] = {0xD8D4CA, 0x8A6A3A, 0x3A8EB8, 0x5FA43F, 0x8A6440, 0xB0ACA4, 0xB06446, 0xC05A38};
  for (int c = 0; c < 8; ++c) chip(5, c, rgb(row5[c]));
  const unsigned row6[8] = {0xF6F4EE, 0xE04A3E, 0x3A6EC4, 0xF4CE48, 0x58AE4A, 0xF08A34, 0x36AAA6, 0xF08AB4};
  for (int c = 0; c < 8; ++c) chip(6, c, rgb(row6[c]));
  // Row 7: transparent chips, railing and grating with holes.
  clearRect(im, 0, 56, 32, 64);
  fillRect(im, 32, 56, 48, 64, Col{0.3f, 0.3f, 0.3f, 0.0f}, Blend::Set);
  fillRect(im, 32, 56, 48, 57.5f, rgb(0x6E7478), Blend::Set);
  for (int x = 32; x < 48; x += 3) fillRect(im, float(x), 56, x + 1.0f, 64, rgb(0x6E7478), Blend::Set);
  fillRect(im, 48, 56, 64, 64, Col{0.3f, 0.3f, 0.3f, 0.0f}, Blend::Set);
  for (int x = 48; x < 64; x += 2) fillRect(im, float(x), 56, x + 1.0f, 64, rgb(0x505458), Blend::Set);
  for (int y = 56; y < 64; y += 2) fillRect(im, 48, float(y), 64, y + 1.0f, rgb(0x505458), Blend::Set);
  return im;
}

namespace {

struct CarLook {
  Col paint;
  Col glass;
  bool police;
};

// The shared vehicle layout: top view (front up), side (front left), front,
// rear, tyre, underside, cut-out.
Img vehicle(const CarLook& look) {
  Img im(128, 128, look.paint);
  Col paint = look.paint;
  Col dark = rgb(0x18191C);
  // Top view.
  rectOf(im, kCarTop, shade(paint, 0.9f));
  fillRoundRect(im, 4, 4, 60, 124, 10, paint);
  fillRoundRect(im, 8, 30, 56, 48, 4, look.glass);   // windscreen
  fillRoundRect(im, 10, 48, 54, 92, 4, shade(paint, 1.06f));  // roof
  fillRoundRect(im, 9, 92, 55, 104, 4, look.glass);  // rear window
  line(im, 12, 52, 12, 88, 1.5f, Col{1, 1, 1, 0.5f});
  fillRect(im, 8, 4, 18, 8, rgb(0xFFF4D0), Blend::Set);
  fillRect(im, 46, 4, 56, 8, rgb(0xFFF4D0), Blend::Set);
  fillRect(im, 8, 120, 18, 124, rgb(0xD02A22), Blend::Set);
  fillRect(im, 46, 120, 56, 124, rgb(0xD02A22), Blend::Set);
  if (look.police) {
    fillRect(im, 4, 62, 60, 70, dark, Blend::Set);
    fillRect(im, 10, 63, 31, 69, rgb(0x2E6AE8), Blend::Set);
    fillRect(im, 33, 63, 54, 69, rgb(0xE83A32), Blend::Set);
    fillRect(im, 4, 14, 60, 26, rgb(0x1E3A8A), Blend::Set);
  }
  // Side view, front to the left.
  rectOf(im, kCarSide, shade(paint, 0.92f));
  fillRoundRect(im, 66, 22, 126, 48, 5, paint);
  std::vector<Pt> cabin = {{80, 22}, {86, 8}, {110, 8}, {118, 22}};
  fillPolygon(im, cabin, paint);
  std::vector<Pt> win = {{83, 21}, {88, 11}, {97, 11}, {97, 21}};
  std::vector<Pt> win2 = {{99, 21}, {99, 11}, {108, 11}, {114, 21}};
  fillPolygon(im, win, look.glass);
  fillPolygon(im, win2, look.glass);
  line(im, 98, 22, 98, 46, 0.8f, shade(paint, 0.6f));
  fillRect(im, 66, 34, 126, 35, shade(paint, 0.75f), Blend::Set);
  if (look.police) {
    fillRect(im, 66, 30, 126, 38, rgb(0x1E3A8A), Blend::Set);
    TextStyle st{"DejaVuSansCondensed-Bold.ttf", 7.0f, 0.3f};
    drawTextCentred(im, st, 96, 37, "POLICE", rgb(0xFFFFFF));
  }
  for (float wx : {78.0f, 114.0f}) {
    fillCircle(im, wx, 48, 9, shade(paint, 0.35f));
    fillCircle(im, wx, 48, 7, dark);
    fillCircle(im, wx, 48, 3.5f, rgb(0xA8AEB4));
  }
  fillRect(im, 64, 56, 128, 64, shade(paint, 0.92f), Blend::Set);
  roundShade(im, kCarSide, 0.2f, true);
  // Front and rear.
  rectOf(im, kCarFront, paint);
  fillRect(im, 66, 76, 94, 86, rgb(0x2A2C30), Blend::Set);
  for (float y = 77; y < 86; y += 2) fillRect(im, 68, y, 92, y + 0.8f, rgb(0x6A6E74), Blend::Set);
  fillRoundRect(im, 66, 70, 74, 76, 1.5f, rgb(0xFFF4D0));
  fillRoundRect(im, 86, 70, 94, 76, 1.5f, rgb(0xFFF4D0));
  fillRect(im, 66, 64, 94, 69, look.glass, Blend::Set);
  rectOf(im, kCarRear, paint);
  fillRect(im, 98, 64, 126, 69, look.glass, Blend::Set);
  fillRoundRect(im, 98, 72, 106, 78, 1.5f, rgb(0xD02A22));
  fillRoundRect(im, 118, 72, 126, 78, 1.5f, rgb(0xD02A22));
  fillRect(im, 104, 82, 120, 88, rgb(0xE8E4D8), Blend::Set);
  // Tyre tread and underside.
  rectOf(im, kCarTyre, dark);
  for (int y = 96; y < 128; y += 4) fillRect(im, 64, float(y), 96, y + 2.0f, rgb(0x2A2C30), Blend::Set);
  rectOf(im, kCarUnder, rgb(0x2C2E32));
  clearRect(im, kCarCutout.x0, kCarCutout.y0, kCarCutout.x1, kCarCutout.y1);
  return im;
}

// The tank layout fills the same rects: hull top (front up), track side,
// front and rear plates, track links, dark metal.
Img tank(unsigned base, unsigned camo, unsigned camo2, int seed, bool cayuse) {
  Img im(128, 128, rgb(base));
  eachTexel(im, [&](float x, float y, Col& c) {
    float n = fbm(x / 24.0f, y / 24.0f, 0, 3, seed);
    float m = fbm(x / 20.0f + 7, y / 20.0f, 0, 3, seed + 5);
    c = rgb(base);
    if (n > 0.58f) c = rgb(camo);
    if (m > 0.62f) c = rgb(camo2);
  });
  // Top: engine deck louvres at the rear, hatch at the front.
  fillRoundRect(im, 6, 4, 58, 124, 4, Col{0, 0, 0, 0.25f});
  for (float y = 92; y < 118; y += 4) fillRect(im, 14, y, 50, y + 2, Col{0, 0, 0, 0.45f});
  strokeCircle(im, 32, 56, 16, 2.0f, Col{0, 0, 0, 0.4f});
  fillCircle(im, 38, 52, 5, Col{0, 0, 0, 0.35f});
  // Side: tracks and road wheels.
  fillRect(im, 64, 30, 128, 62, rgb(0x2A2A28), Blend::Set);
  for (float x = 64; x < 128; x += 4) fillRect(im, x, 30, x + 2, 34, rgb(0x4A4A46), Blend::Set);
  for (float x = 64; x < 128; x += 4) fillRect(im, x, 58, x + 2, 62, rgb(0x4A4A46), Blend::Set);
  for (int i = 0; i < 6; ++i) {
    float wx = 70 + i * 10.6f;
    fillCircle(im, wx, 46, 5.5f, rgb(0x3E3E3A));
    fillCircle(im, wx, 46, 2.0f, rgb(0x7A7A70));
  }
  // Tyre rect: track links; underside: dark metal.
  rectOf(im, kCarTyre, rgb(0x2A2A28));
  for (int y = 96; y < 128; y += 4) fillRect(im, 64, float(y), 96, y + 2.0f, rgb(0x4A4A46), Blend::Set);
  rectOf(im, kCarUnder, cayuse ? rgb(0x1E2220) : rgb(0x3A3C36));
  if (cayuse)
    for (int y = 96; y < 120; ++y)
      for (int x = 96; x < 128; ++x) im.at(x, y) = mix(rgb(0x3A423E), rgb(0x121614), (y - 96) / 24.0f);
  // Front and rear plates with lights.
  fillRoundRect(im, 66, 70, 72, 74, 1, rgb(0xFFF0C8));
  fillRoundRect(im, 88, 70, 94, 74, 1, rgb(0xFFF0C8));
  fillRect(im, 100, 80, 124, 90, Col{0, 0, 0, 0.4f});
  clearRect(im, kCarCutout.x0, kCarCutout.y0, kCarCutout.x1, kCarCutout.y1);
  return im;
}

}  // namespace

// 34: small car (tinted: near-white paint).
Img paintCarSmall34() { return vehicle({rgb(0xF0F0EE), rgb(0x2C3A48), false}); }
// 35: white vehicle paint (large car, truck, motorcycle, farm machines).
Img paintCarWhite35() { return vehicle({rgb(0xF4F4F2), rgb(0x26323E), false}); }
// 36: police car.
Img paintCarPolice36() { return vehicle({rgb(0xF6F6F6), rgb(0x1E2832), true}); }
// 37: olive tank (also the small helicopter's dark paint in the underside rect).
Img paintTank37() { return tank(0x5A6438, 0x3E4826, 0x7A7A50, 37, true); }
// 38: desert tank.
Img paintTank38() { return tank(0xB89E6A, 0x8E7446, 0xD2BC8A, 38, false); }

namespace {

Img crate(unsigned wood, int seed) {
  Img im(64, 64, rgb(wood));
  eachTexel(im, [&](float x, float y, Col& c) {
    float grain = fbm(x / 32.0f, y / 4.0f, 0, 3, seed);
    c = shade(rgb(wood), 0.85f + 0.3f * grain);
  });
  for (int y = 0; y < 64; y += 16) fillRect(im, 0, float(y), 64, y + 1.0f, shade(rgb(wood), 0.55f), Blend::Set);
  strokeRoundRect(im, 2, 2, 62, 62, 1, 4, shade(rgb(wood), 0.7f), Blend::Set);
  line(im, 4, 4, 60, 60, 4, shade(rgb(wood), 0.78f));
  return im;
}

}  // namespace

// 47: rifle stencilled on an olive crate.
Img paintCrateRifle47() {
  Img im = crate(0x6E7640, 47);
  Col stencil = rgb(0xF2E6A8);
  fillRect(im, 8, 26, 50, 31, stencil);
  fillRect(im, 48, 25, 58, 29, stencil);
  std::vector<Pt> stock = {{8, 26}, {2, 28}, {2, 36}, {12, 31}};
  fillPolygon(im, stock, stencil);
  fillRect(im, 26, 31, 30, 40, stencil);
  fillRect(im, 20, 31, 24, 36, stencil);
  return im;
}

// 48: cartridges on an olive crate (also the oil can).
Img paintCrateAmmo48() {
  Img im = crate(0x5E6A3A, 48);
  for (int i = 0; i < 4; ++i) {
    float x = 14 + i * 11.0f;
    fillRoundRect(im, x - 3.5f, 24, x + 3.5f, 48, 1, rgb(0xD8A848));
    fillSdf(im, x - 4, 12, x + 4, 26, [=](float px, float py) { return std::min(sdCircle(px, py, x, 18, 3.5f), sdBox(px, py, x, 22, 3.5f, 4)); },
            rgb(0xB87A3A));
    fillRect(im, x - 3.5f, 44, x + 3.5f, 48, rgb(0xA07A30), Blend::Set);
    line(im, x - 1.8f, 26, x - 1.8f, 44, 1.0f, Col{1, 1, 1, 0.4f});
  }
  return im;
}

// 49: a red fuel can with yellow labels.
Img paintCrateFuel49() {
  Img im(64, 64, rgb(0xC8302A));
  eachTexel(im, [](float x, float, Col& c) { c = shade(c, 0.85f + 0.3f * std::sin(x / 64.0f * kPi)); });
  fillRoundRect(im, 12, 16, 52, 48, 3, rgb(0xF2C63A));
  std::vector<Pt> drop = {{32, 20}, {40, 34}, {38, 40}, {32, 43}, {26, 40}, {24, 34}};
  fillPolygon(im, drop, rgb(0x1C1C1E));
  fillRect(im, 0, 4, 64, 7, rgb(0xF2C63A), Blend::Set);
  fillRect(im, 0, 57, 64, 60, rgb(0xF2C63A), Blend::Set);
  return im;
}

namespace {

Img ship(unsigned hull, unsigned boot, unsigned deck, unsigned cabin, unsigned funnel, unsigned band, int seed) {
  Img im(64, 64, rgb(hull));
  rectOf(im, kShipHull, rgb(hull));
  mottle(im, 4, 2, 0.06f, seed);
  fillRect(im, 0, 0, 64, 4, rgb(0xF0EEE8), Blend::Set);
  fillRect(im, 0, 24, 64, 32, rgb(boot), Blend::Set);
  fillRect(im, 0, 23, 64, 24, rgb(0xE8E6E0), Blend::Set);
  for (int x = 6; x < 64; x += 12) fillCircle(im, float(x), 9, 1.4f, rgb(0x1A1C20));
  rectOf(im, kShipDeck, rgb(deck));
  for (int y = 32; y < 48; y += 2) fillRect(im, 0, float(y), 32, y + 0.5f, shade(rgb(deck), 0.8f), Blend::Set);
  rectOf(im, kShipCabin, rgb(cabin));
  for (int x = 34; x < 64; x += 5) fillRect(im, float(x), 36, x + 3.0f, 41, rgb(0x26323E), Blend::Set);
  fillRect(im, 32, 46, 64, 48, shade(rgb(cabin), 0.7f), Blend::Set);
  rectOf(im, kShipFunnel, rgb(funnel));
  fillRect(im, 0, 52, 32, 57, rgb(band), Blend::Set);
  fillRect(im, 0, 48, 32, 50, rgb(0x1A1A1A), Blend::Set);
  roundShade(im, kShipFunnel, 0.4f, false);
  rectOf(im, kShipMetal, rgb(0x9CA2A6));
  for (int y = 48; y < 64; y += 4) fillRect(im, 32, float(y), 64, y + 0.7f, rgb(0x7A8084), Blend::Set);
  return im;
}

}  // namespace

// 66: merchant livery: navy hull, red boot-top, teak deck, red funnel.
Img paintShipA66() { return ship(0x243650, 0xA8322A, 0xB08A5A, 0xF2F0EA, 0xC83A2E, 0xF2F0EA, 66); }
// 67: warship grey (also the gun emplacement and the jet).
Img paintShipWar67() {
  Img im = ship(0x7C848A, 0x4A5054, 0x5E6468, 0x9AA2A8, 0x7C848A, 0x3A3E42, 67);
  TextStyle st{"DejaVuSansCondensed-Bold.ttf", 10.0f, 0.0f};
  drawText(im, st, 40, 19, "27", rgb(0xF0F0F0));
  return im;
}
// 68: second merchant livery: teal-green hull, orange funnel.
Img paintShipB68() { return ship(0x1E5A56, 0x8E2A24, 0x8A8E84, 0xF4F0E4, 0xE8801E, 0x1E2A3A, 68); }

// 70: container: near white corrugated steel for tinting.
Img paintContainer70() {
  Img im(64, 64, rgb(0xE8E8E4));
  for (int x = 0; x < 64; ++x) {
    float k = 0.84f + 0.16f * (0.5f + 0.5f * std::cos(x * 2 * kPi / 4.0f));
    for (int y = 0; y < 40; ++y) im.at(x, y) = shade(rgb(0xEAEAE6), k);
  }
  fillRect(im, 0, 0, 64, 2, rgb(0x9A9A96), Blend::Set);
  fillRect(im, 0, 38, 64, 40, rgb(0x9A9A96), Blend::Set);
  rectOf(im, kContainerDoor, rgb(0xDEDED8));
  fillRect(im, 31.5f, 40, 32.5f, 56, rgb(0x7A7A76), Blend::Set);
  for (float x : {10.0f, 24.0f, 40.0f, 54.0f}) fillRect(im, x, 41, x + 1.5f, 55, rgb(0x6E6E6A), Blend::Set);
  for (int y = 56; y < 64; ++y)
    for (int x = 0; x < 64; ++x) im.at(x, y) = shade(rgb(0xE4E4E0), 0.9f + 0.1f * ((x / 8) & 1));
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

// 74: people atlas: 4 x 2 looks of 16 x 32.
Img paintPeople74() {
  Img im(64, 64, rgb(0x808080));
  for (int L = 0; L < 8; ++L) {
    const Look& k = kLooks[L];
    float x0 = (L & 3) * 16.0f, y0 = (L >> 2) * 32.0f;
    fillRect(im, x0, y0, x0 + 16, y0 + 32, rgb(k.skin), Blend::Set);
    fillRect(im, x0, y0 + kPeopleHairRow, x0 + 16, y0 + kPeopleFaceRow, rgb(k.hair), Blend::Set);
    fillRect(im, x0, y0 + 3, x0 + 3, y0 + 6, rgb(k.hair), Blend::Set);
    fillRect(im, x0 + 13, y0 + 3, x0 + 16, y0 + 6, rgb(k.hair), Blend::Set);
    fillRect(im, x0 + 5, y0 + 5, x0 + 6, y0 + 6, rgb(0x202020), Blend::Set);
    fillRect(im, x0 + 10, y0 + 5, x0 + 11, y0 + 6, rgb(0x202020), Blend::Set);
    fillRect(im, x0, y0 + kPeopleShirtRow, x0 + 16, y0 + kPeopleLegsRow, rgb(k.shirt), Blend::Set);
    if (L == 4) fillRect(im, x0, y0 + 8, x0 + 16, y0 + 18, rgb(k.skin), Blend::Set);
    if (L == 5) {
      fillRect(im, x0 + 6, y0 + 8, x0 + 10, y0 + 12, rgb(0xF0F0EC), Blend::Set);
      fillRect(im, x0 + 7, y0 + 8, x0 + 9, y0 + 14, rgb(0xB02A2A), Blend::Set);
    }
    fillRect(im, x0, y0 + 17, x0 + 16, y0 + 18, shade(rgb(k.shirt), 0.6f), Blend::Set);
    if (k.bareLegs) {
      fillRect(im, x0, y0 + 18, x0 + 16, y0 + 23, rgb(k.legs), Blend::Set);
      fillRect(im, x0, y0 + 23, x0 + 16, y0 + 28, rgb(k.skin), Blend::Set);
    } else {
      fillRect(im, x0, y0 + 18, x0 + 16, y0 + 28, rgb(k.legs), Blend::Set);
    }
    fillRect(im, x0, y0 + kPeopleShoesRow, x0 + 16, y0 + 32, rgb(k.shoes), Blend::Set);
  }
  return im;
}

// 75: far people seen from above: row = look, column = pose.
Img paintFarPeople75() {
  Img im(256, 256, Col{0.2f, 0.2f, 0.2f, 0.0f});
  for (int L = 0; L < 8; ++L) {
    const Look& k = kLooks[L];
    for (int pose = 0; pose < 6; ++pose) {
      float cx = pose * 32 + 16.0f, cy = L * 32 + 16.0f;
      Col shirt = rgb(k.shirt), skin = rgb(k.skin), legs = rgb(k.legs), hair = rgb(k.hair);
      if (pose == 5) {
        // Lying flat, limbs spread.
        line(im, cx - 3, cy + 4, cx - 7, cy + 13, 2.6f, legs);
        line(im, cx + 3, cy + 4, cx + 6, cy + 13, 2.6f, legs);
        line(im, cx - 5, cy - 3, cx - 12, cy - 6, 2.2f, shirt);
        line(im, cx + 5, cy - 3, cx + 12, cy + 1, 2.2f, shirt);
        fillRoundRect(im, cx - 5, cy - 6, cx + 5, cy + 6, 3, shirt);
        fillCircle(im, cx, cy - 9, 3.6f, skin);
        fillCircle(im, cx, cy - 10, 3.0f, hair);
        continue;
      }
      float stride = pose >= 1 && pose <= 3 ? (pose - 2) * 4.0f : 0.0f;
      // Feet peeking out ahead and behind.
      fillCircle(im, cx - 2.5f, cy - stride, 2.0f, rgb(k.shoes));
      fillCircle(im, cx + 2.5f, cy + stride, 2.0f, rgb(k.shoes));
      // Shoulders and arms.
      if (pose == 4) {
        line(im, cx + 4, cy, cx + 2, cy - 10, 2.0f, shirt);
        line(im, cx - 4, cy, cx + 1, cy - 8, 2.0f, shirt);
        line(im, cx + 1, cy - 6, cx + 1, cy - 14, 1.6f, rgb(0x1C1C1C));
      } else {
        line(im, cx - 6, cy, cx - 6.5f, cy + stride * 0.8f, 2.2f, shirt);
        line(im, cx + 6, cy, cx + 6.5f, cy - stride * 0.8f, 2.2f, shirt);
      }
      fillSdf(im, cx - 8, cy - 5, cx + 8, cy + 5, [=](float x, float y) { return sdBox(x, y, cx, cy, 6.5f, 3.2f, 3.0f); }, shirt);
      fillCircle(im, cx, cy - 0.5f, 3.4f, skin);
      fillCircle(im, cx, cy + 0.3f, 3.0f, hair);
    }
  }
  return im;
}

// 83: end-scene figures: a 4 x 4 grid of materials.
Img paintEndFigures83() {
  Img im(256, 256, rgb(0x808080));
  const unsigned cells[16] = {0xE0AC84, 0xE0AC84, 0x2E3034, 0xF4F2EC, 0xB8262A, 0x3A3230, 0xB89A5A, 0x1A1614,
                              0x141416, 0xE8DCC0, 0xD8B04A, 0x0E0E10, 0x34363E, 0x8A5A34, 0xC89C48, 0xF6F6F2};
  for (int i = 0; i < 16; ++i) {
    TexRect r{(i & 3) * 64, (i >> 2) * 64, (i & 3) * 64 + 64, (i >> 2) * 64 + 64};
    rectOf(im, r, rgb(cells[i]));
    roundShade(im, r, 0.25f, false);
  }
  // Face cell: brows, eyes, nose shadow, mouth.
  fillRoundRect(im, 78, 20, 94, 23, 1.5f, rgb(0x3A2618));
  fillRoundRect(im, 98, 20, 114, 23, 1.5f, rgb(0x3A2618));
  fillCircle(im, 86, 28, 3, rgb(0xFFFFFF));
  fillCircle(im, 106, 28, 3, rgb(0xFFFFFF));
  fillCircle(im, 86, 28, 1.6f, rgb(0x2A1A10));
  fillCircle(im, 106, 28, 1.6f, rgb(0x2A1A10));
  fillRoundRect(im, 93, 30, 99, 42, 2, shade(rgb(0xE0AC84), 0.82f));
  fillRoundRect(im, 86, 47, 106, 50, 1.5f, rgb(0x8A4A3A));
  // Pinstripes.
  for (int x = 0; x < 64; x += 6) fillRect(im, float(x), 192, x + 0.8f, 256, rgb(0x6A6C74), Blend::Set);
  // Wood grain.
  for (int y = 192; y < 256; y += 5) fillRect(im, 64, float(y), 128, y + 1.0f, rgb(0x6E4628), Blend::Set);
  return im;
}
