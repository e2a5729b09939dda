// Rotor discs, smoke, glows, flares, fire, sparks, water, trees, palms, birds
// and sky. Additively drawn images are painted on black; alpha-blended
// sprites fade to a fully transparent border.
#include <cmath>

#include "assets/lib/image_paint.h"

namespace {

const float kPi = 3.14159265f;

float radius(float x, float y, float cx, float cy) {
  return std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy));
}

float angleOf(float x, float y, float cx, float cy) { return std::atan2(y - cy, x - cx); }

// Opaque additive sprite: colour ramp on black by a 0..1 intensity.
Col fireRamp(float t) {
  t = clamp01(t);
  if (t < 0.35f) return mix(rgb(0x000000), rgb(0x8A1E04), t / 0.35f);
  if (t < 0.65f) return mix(rgb(0x8A1E04), rgb(0xF07A10), (t - 0.35f) / 0.3f);
  if (t < 0.88f) return mix(rgb(0xF07A10), rgb(0xFFD060), (t - 0.65f) / 0.23f);
  return mix(rgb(0xFFD060), rgb(0xFFFAE8), (t - 0.88f) / 0.12f);
}

Img blackImage(int side) { return Img(side, side, rgb(0x000000)); }

// A rotor disc: a ghostly blur of `blades` blades with a tip ring.
Img rotorDisc(unsigned tint, float baseAlpha, int blades, unsigned tip, int seed) {
  Img im(128, 128, withA(rgb(tint), 0.0f));
  eachTexel(im, [&](float x, float y, Col& c) {
    float r = radius(x, y, 64, 64) / 62.0f;
    if (r >= 1.0f) return;
    float a = angleOf(x, y, 64, 64);
    float ghost = 0.5f + 0.5f * std::cos(a * blades);
    ghost = std::pow(ghost, 6.0f);
    float al = baseAlpha * (0.55f + 0.45f * r) + 0.18f * ghost * r;
    al += 0.02f * (hash01(int(r * 40), 0, seed) - 0.5f);
    if (r > 0.92f) al += 0.18f * smooth01(0.92f, 0.96f, r);
    al *= 1.0f - smooth01(0.97f, 1.0f, r);
    c = withA(mix(rgb(tint), rgb(tip), r > 0.92f ? 0.8f : 0.0f), clamp01(al));
  });
  fillCircle(im, 64, 64, kRotorHubRadius, rgb(0x2A2C30), Blend::Set);
  fillCircle(im, 63, 63, 4, rgb(0x7A8088), Blend::Set);
  return im;
}

}  // namespace

// The player's rotor has two blades. Angle from blade k's leading edge,
// measured against the turn (0 .. 2 pi), at the nearest blade behind.
float behindBlade(float a, float offset) {
  float d = std::fmod(a - offset, kPi);
  return d < 0 ? d + kPi : d;
}

// 10: the player's spinning rotor disc: a faint pale blur, two smeared arcs
// that fade behind each blade (no crisp blade, so a turn of 45-50 degrees a
// frame doesn't strobe) and a light tip ring. Only the hub is solid.
Img paintRotorDisc10() {
  Img im(128, 128, Col{0.62f, 0.63f, 0.64f, 0.0f});
  eachTexel(im, [](float x, float y, Col& c) {
    float r = radius(x, y, 64, 64) / 62.0f;
    if (r >= 1.0f) return;
    float d = behindBlade(angleOf(x, y, 64, 64), 0.0f);
    // The arc rises over a few degrees and fades over most of a half turn.
    float arc = smooth01(0.0f, 0.12f, d) * std::exp(-d / 0.9f);
    float al = 0.07f + 0.05f * r + 0.14f * arc * smooth01(0.15f, 0.5f, r);
    Col col = mix(rgb(0xA8AAAC), rgb(0x4A4E54), arc);
    float tip = smooth01(0.9f, 0.935f, r) * (1.0f - smooth01(0.965f, 0.99f, r));
    col = mix(col, rgb(0xF4F0E6), tip);
    al = std::max(al, 0.42f * tip);
    al *= 1.0f - smooth01(0.975f, 1.0f, r);
    c = withA(col, clamp01(al));
  });
  fillCircle(im, 64, 64, kRotorHubRadius, rgb(0x2A2C30), Blend::Set);
  fillCircle(im, 63, 63, 4, rgb(0x8A9098), Blend::Set);
  return im;
}

// 11: slow rotor: the same two blades, softly blurred, each with a short
// trail behind it and a light tip.
Img paintRotorSlow11() {
  Img im(128, 128, Col{0.2f, 0.21f, 0.23f, 0.0f});
  eachTexel(im, [](float x, float y, Col& c) {
    float r = radius(x, y, 64, 64) / 62.0f;
    if (r >= 1.0f || r < 0.05f) return;
    float d = behindBlade(angleOf(x, y, 64, 64), 0.3f);
    // Arc length from the blade (in disc radii), so the blade keeps one width.
    float s = d * r, back = (kPi - d) * r;
    float blade = 1.0f - smooth01(0.015f, 0.085f, std::min(s, back));
    float trail = d < 1.2f ? 0.5f * (1.0f - d / 1.2f) * (1.0f - d / 1.2f) : 0.0f;
    float best = std::max(blade * 0.9f, trail);
    float al = std::max(best, 0.05f) * (1.0f - smooth01(0.96f, 1.0f, r));
    Col col = mix(rgb(0x7A7E84), rgb(0x30343A), blade);
    if (r > 0.88f) col = mix(col, rgb(0xF4F0E6), blade);
    c = withA(col, al);
  });
  fillCircle(im, 64, 64, kRotorHubRadius, rgb(0x2A2C30), Blend::Set);
  fillCircle(im, 63, 63, 4, rgb(0x8A9098), Blend::Set);
  return im;
}

// 12: enemy rotor disc: olive blur, five faint blade ghosts, yellow tips.
Img paintRotorEnemy12() {
  Img im = rotorDisc(0x2C3224, 0.24f, 5, 0xE8C440, 12);
  for (int k = 0; k < 5; ++k) {
    float dxk = std::sin(k * 2 * kPi / 5), dyk = -std::cos(k * 2 * kPi / 5);
    fillSdf(im, 0, 0, 128, 128,
            [&](float x, float y) {
              float dx = x - 64, dy = y - 64;
              float along = dx * dxk + dy * dyk, across = std::fabs(dx * dyk - dy * dxk);
              return std::max(across - 4.0f, std::max(11.0f - along, along - 56.0f));
            },
            Col{0.17f, 0.19f, 0.14f, 0.55f}, Blend::Over, 3.0f);
  }
  fillCircle(im, 64, 64, kRotorHubRadius, rgb(0x2A2C26), Blend::Set);
  fillCircle(im, 63, 63, 4, rgb(0x7A8070), Blend::Set);
  return im;
}

// 20: soft white smoke puff: overlapping billows, lit from the upper left,
// fading to a clear border.
Img paintSmoke20() {
  Img im(128, 128, Col{1, 1, 1, 0});
  struct Billow {
    float x, y, r;
  };
  std::vector<Billow> billows = {{64, 64, 30}};
  for (int i = 0; i < 11; ++i) {
    float a = i * 2 * kPi / 11 + 0.3f * hash01(i, 0, 20), d = 18 + 8 * hash01(i, 1, 20);
    billows.push_back({64 + std::cos(a) * d, 64 + std::sin(a) * d, 15 + 7 * hash01(i, 2, 20)});
  }
  eachTexel(im, [&](float x, float y, Col& c) {
    float dens = 0.0f, light = 0.0f;
    for (const Billow& b : billows) {
      float dx = (x - b.x) / b.r, dy = (y - b.y) / b.r, q = dx * dx + dy * dy;
      if (q >= 1.0f) continue;
      float w = (1.0f - q) * (1.0f - q);
      dens += w;
      light += w * clamp01(0.6f - 0.4f * (dx + dy));
    }
    float n = fbm(x / 16.0f, y / 16.0f, 0, 3, 21);
    float a = 1.0f - std::exp(-dens * (1.8f + 1.2f * n));
    float r = radius(x, y, 64, 64) / 63.0f;
    a *= 1.0f - smooth01(0.8f, 1.0f, r);
    float lit = dens > 0 ? 0.78f + 0.22f * clamp01(light / dens + 0.3f) : 1.0f;
    c = Col{lit, lit, lit * 0.99f, clamp01(a * 1.15f)};
  });
  return im;
}

// 21: soft white streak: alpha peaks at v 0.5 and is 0 at v 0 and 1; the
// same all along u, so trails stretched over it show no beads.
Img paintStreak21() {
  Img im(128, 128, Col{1, 1, 1, 0}, true);
  eachTexel(im, [](float, float y, Col& c) {
    float v = y / 128.0f;
    float a = std::sin(v * kPi);
    a = a * a;
    if (y < 1.0f || y > 127.0f) a = 0.0f;
    c = Col{1, 1, 1, clamp01(a)};
  });
  return im;
}

// 22: cockpit glass: blue-green tint with a bright streak.
Img paintCockpitGlass22() {
  Img im(32, 32, Col{0.22f, 0.38f, 0.46f, 0.55f});
  eachTexel(im, [](float x, float y, Col& c) { c.a = 0.45f + 0.2f * (y / 32.0f); });
  line(im, 4, 26, 20, 4, 3.0f, Col{0.9f, 0.96f, 1.0f, 0.75f});
  line(im, 12, 30, 28, 8, 1.5f, Col{0.9f, 0.96f, 1.0f, 0.55f});
  return im;
}

// 26: soft white glow disc on black (police lights, pole lights).
Img paintGlowDisc26() {
  Img im = blackImage(64);
  glow(im, 32, 32, 31, Col{1, 1, 1, 1}, 2.2f, Blend::Add);
  glow(im, 32, 32, 10, Col{1, 1, 1, 1}, 1.0f, Blend::Add);
  return im;
}

// 27: a small lens-flare halo: a soft ring on black.
Img paintFlareHalo27() {
  Img im = blackImage(64);
  eachTexel(im, [](float x, float y, Col& c) {
    float r = radius(x, y, 32, 32) / 30.0f;
    float ring = std::exp(-std::pow((r - 0.78f) / 0.1f, 2.0f));
    float fill = 0.18f * (1.0f - smooth01(0.0f, 0.8f, r));
    float v = clamp01(ring * 0.8f + fill) * (1.0f - smooth01(0.95f, 1.0f, r));
    c = Col{v, v, v, 1};
  });
  return im;
}

// 28: the main flare star: a hot core with rays.
Img paintFlareStar28() {
  Img im = blackImage(128);
  eachTexel(im, [](float x, float y, Col& c) {
    float r = radius(x, y, 64, 64) / 63.0f;
    float a = angleOf(x, y, 64, 64);
    float core = std::exp(-r * r * 60.0f);
    float halo = std::pow(clamp01(1.0f - r), 3.0f) * 0.5f;
    float rays = std::pow(std::fabs(std::cos(a * 3.0f)), 60.0f) * std::pow(clamp01(1.0f - r), 1.5f);
    float rays2 = std::pow(std::fabs(std::cos(a * 3.0f + 0.52f)), 120.0f) * std::pow(clamp01(1.0f - r), 2.5f) * 0.5f;
    float v = clamp01(core + halo + rays + rays2) * (1.0f - smooth01(0.9f, 1.0f, r));
    c = Col{v, v * 0.97f, v * 0.9f, 1};
  });
  return im;
}

// 29: the large flare halo: a faint ring with a warm-to-cool fringe.
Img paintFlareBigHalo29() {
  Img im = blackImage(64);
  eachTexel(im, [](float x, float y, Col& c) {
    float r = radius(x, y, 32, 32) / 31.0f;
    float ring = std::exp(-std::pow((r - 0.85f) / 0.07f, 2.0f));
    float inner = 0.08f * smooth01(0.2f, 0.85f, r);
    float v = (ring * 0.55f + inner) * (1.0f - smooth01(0.96f, 1.0f, r));
    c = Col{v * (0.8f + 0.4f * smooth01(0.8f, 0.95f, r)), v, v * (1.2f - 0.4f * smooth01(0.8f, 0.95f, r)), 1};
  });
  return im;
}

// 30: palm fronds radiating from the crown, open between the leaflets.
Img paintPalm30() {
  Img im(128, 128, Col{0.18f, 0.35f, 0.12f, 0.0f});
  for (int f = 0; f < 9; ++f) {
    float a0 = f * 2 * kPi / 9 + 0.2f * hash01(f, 0, 30);
    float len = 52 + 8 * hash01(f, 1, 30);
    float bend = 0.35f * (hash01(f, 2, 30) - 0.5f);
    Pt prev{64, 64};
    for (int s = 1; s <= 24; ++s) {
      float t = s / 24.0f;
      float a = a0 + bend * t;
      Pt p{64 + std::cos(a) * len * t, 64 + std::sin(a) * len * t};
      Col mid = mix(rgb(0x6E8A3A), rgb(0x4E7A2A), t);
      line(im, prev.x, prev.y, p.x, p.y, 1.6f, mid);
      // Leaflets on both sides, swept back.
      float leaf = 14.0f * std::sin(t * kPi) * (0.6f + 0.4f * t);
      if (s > 2) {
        for (int side = -1; side <= 1; side += 2) {
          float la = a + side * 1.15f;
          Pt q{p.x + std::cos(la) * leaf - std::cos(a) * 4, p.y + std::sin(la) * leaf - std::sin(a) * 4};
          Col lc = mix(rgb(0x3E7A26), rgb(0x86B84A), hash01(f * 31 + s, side + 2, 31));
          if (side > 0) lc = shade(lc, 0.8f);
          line(im, p.x, p.y, q.x, q.y, 1.3f, lc);
        }
      }
      prev = p;
    }
  }
  fillCircle(im, 64, 64, 5, rgb(0x6A5A34));
  return im;
}

// 31: tree crown from above: leafy clusters lit from the upper left, inside
// rows 8.5-127 (the crown fan's uv band); also side-on skyline quads.
Img paintTreeCrown31() {
  Img im(128, 128, Col{0.15f, 0.3f, 0.1f, 0.0f});
  const float cx = 64, cy = 68, R = 54;
  for (int i = 0; i < 160; ++i) {
    float a = hash01(i, 0, 31) * 2 * kPi, d = std::sqrt(hash01(i, 1, 31)) * R * 0.8f;
    float x = cx + std::cos(a) * d, y = cy + std::sin(a) * d;
    float r = 9 + 8 * hash01(i, 2, 31);
    float lit = clamp01(0.55f - ((x - cx) + (y - cy)) / (2.6f * R)) + 0.25f * hash01(i, 3, 31);
    Col c = mix(rgb(0x1E4A1C), rgb(0x7CB848), clamp01(lit));
    fillCircle(im, x, y, r, c);
    fillCircle(im, x - r * 0.3f, y - r * 0.3f, r * 0.45f, shade(c, 1.15f));
  }
  // Ragged outline: leaf-sized bites out of the rim.
  eachTexel(im, [&](float x, float y, Col& c) {
    float r = radius(x, y, cx, cy) / R;
    float n = fbm(x / 10.0f, y / 10.0f, 0, 2, 33);
    if (r > 0.82f + 0.3f * (n - 0.5f)) c.a = 0.0f;
    if (y < 9.0f) c.a = 0.0f;
  });
  return im;
}

// 43: a flock of gulls seen from above: long bent wings with dark tips,
// small bodies, each bird at its own angle and wing beat.
Img paintBirds43() {
  Img im(64, 64, Col{0.9f, 0.9f, 0.9f, 0.0f});
  const float pos[6][4] = {{16, 14, 0.3f, 0.0f}, {46, 12, -0.2f, 0.6f}, {31, 31, 0.1f, 0.3f},
                           {12, 45, -0.3f, 0.9f}, {50, 41, 0.25f, 0.2f}, {33, 54, 0.0f, 0.7f}};
  const Col wing = rgb(0xF2F2EE), tip = rgb(0x2E3034), body = rgb(0xFAFAF6);
  for (const auto& b : pos) {
    float x = b[0], y = b[1], ang = b[2], beat = b[3];
    float ca = std::cos(ang), sa = std::sin(ang);
    auto P = [&](float u, float v) { return Pt{x + u * ca - v * sa, y + u * sa + v * ca}; };
    float span = 11.0f, sweep = 2.0f + 2.5f * beat;
    for (int side = -1; side <= 1; side += 2) {
      // Shoulder, wrist (swept forward), tip (swept back): a gull's bent wing.
      Pt s0 = P(0, 0), s1 = P(side * span * 0.45f, -sweep), s2 = P(side * span, sweep * 0.6f);
      line(im, s0.x, s0.y, s1.x, s1.y, 2.6f, wing);
      line(im, s1.x, s1.y, s2.x, s2.y, 1.8f, wing);
      Pt t0 = P(side * span * 0.8f, sweep * 0.2f);
      line(im, t0.x, t0.y, s2.x, s2.y, 1.9f, tip);
    }
    Pt h = P(0, -3.2f), t = P(0, 3.5f);
    line(im, h.x, h.y, t.x, t.y, 2.4f, body);
  }
  return im;
}

// 44: exhaust flame on black, hot along the middle of u, flickering along v.
Img paintFlame44() {
  Img im(32, 32, rgb(0x000000), true);
  eachTexel(im, [](float x, float y, Col& c) {
    float u = (x - 16) / 16.0f;
    float n = fbm(x / 8.0f, y / 8.0f, 4, 2, 44);
    float t = (1.0f - u * u * (1.3f - 0.5f * n)) * (0.8f + 0.3f * n);
    c = fireRamp(t);
  });
  return im;
}

// 45: an orange starburst.
Img paintStarburst45() {
  Img im = blackImage(128);
  eachTexel(im, [](float x, float y, Col& c) {
    float r = radius(x, y, 64, 64) / 63.0f;
    float a = angleOf(x, y, 64, 64);
    float rays = 0.0f;
    for (int k = 0; k < 3; ++k) {
      float n = valueNoise((a / (2 * kPi) + 0.5f) * (12 + k * 10), float(k), 12 + k * 10, 45);
      rays = std::max(rays, std::pow(n, 3.0f));
    }
    float t = std::exp(-r * 3.2f) * 1.2f + rays * clamp01(1.0f - r) * 0.9f;
    t *= 1.0f - smooth01(0.85f, 1.0f, r);
    c = fireRamp(t);
  });
  return im;
}

// 46: a ball of fire: turbulent flame inside a soft circle.
Img paintFireball46() {
  Img im = blackImage(64);
  eachTexel(im, [](float x, float y, Col& c) {
    float r = radius(x, y, 32, 32) / 31.0f;
    float n = fbm(x / 12.0f, y / 12.0f, 0, 4, 46);
    float t = (1.15f - r * 1.1f) * (0.55f + 0.8f * n);
    t *= 1.0f - smooth01(0.82f, 1.0f, r);
    c = fireRamp(t);
  });
  return im;
}

// 50: sparks flying out: streaks with hot heads on black.
Img paintSparks50() {
  Img im = blackImage(128);
  for (int i = 0; i < 46; ++i) {
    float a = hash01(i, 0, 50) * 2 * kPi, d0 = 8 + 20 * hash01(i, 1, 50), len = 10 + 26 * hash01(i, 2, 50);
    float ca = std::cos(a), sa = std::sin(a);
    float d1 = std::min(d0 + len, 60.0f);
    for (int s = 0; s < 8; ++s) {
      float t0 = s / 8.0f, t1 = (s + 1) / 8.0f;
      float dd0 = d0 + (d1 - d0) * t0, dd1 = d0 + (d1 - d0) * t1;
      Col col = mix(rgb(0x602006), rgb(0xFFD880), t1);
      line(im, 64 + ca * dd0, 64 + sa * dd0, 64 + ca * dd1, 64 + sa * dd1, 0.8f + 1.0f * t1, col, Blend::Add);
    }
    glow(im, 64 + ca * d1, 64 + sa * d1, 3.0f, rgb(0xFFF0C0), 1.5f, Blend::Add);
  }
  glow(im, 64, 64, 26, rgb(0xFF9A30), 2.0f, Blend::Add);
  eachTexel(im, [](float x, float y, Col& c) {
    float r = radius(x, y, 64, 64) / 63.0f;
    float k = 1.0f - smooth01(0.92f, 1.0f, r);
    c = Col{clamp01(c.r) * k, clamp01(c.g) * k, clamp01(c.b) * k, 1};
  });
  return im;
}

// 51: a small orange glow (bullet streaks).
Img paintOrangeGlow51() {
  Img im = blackImage(32);
  glow(im, 16, 16, 15.5f, rgb(0xFF8A20), 1.6f, Blend::Add);
  glow(im, 16, 16, 6, rgb(0xFFE8A0), 1.0f, Blend::Add);
  return im;
}

// 52: a white sparkle star.
Img paintSparkle52() {
  Img im = blackImage(64);
  eachTexel(im, [](float x, float y, Col& c) {
    float dx = std::fabs(x - 32) / 31.0f, dy = std::fabs(y - 32) / 31.0f;
    float r = std::sqrt(dx * dx + dy * dy);
    float star = std::exp(-dx * 28.0f) * (1 - dy) + std::exp(-dy * 28.0f) * (1 - dx);
    float diag = std::exp(-std::fabs(dx - dy) * 30.0f) * std::pow(clamp01(1 - r * 1.6f), 2.0f) * 0.5f;
    float core = std::exp(-r * r * 80.0f);
    float v = clamp01(star * 0.9f + diag + core) * (1.0f - smooth01(0.9f, 1.0f, std::max(dx, dy)));
    c = Col{v, v, v * 0.96f, 1};
  });
  return im;
}

// 56: bullet hole: a dark pit, chipped rim and cracks; clear around.
Img paintBulletHole56() {
  Img im(32, 32, Col{0.2f, 0.2f, 0.2f, 0.0f});
  for (int i = 0; i < 7; ++i) {
    float a = i * 2 * kPi / 7 + 0.4f * hash01(i, 0, 56);
    float l = 9 + 5 * hash01(i, 1, 56);
    float mx = 16 + std::cos(a + 0.2f) * l * 0.5f, my = 16 + std::sin(a + 0.2f) * l * 0.5f;
    line(im, 16, 16, mx, my, 1.1f, rgb(0x2A2A2A));
    line(im, mx, my, 16 + std::cos(a) * l, 16 + std::sin(a) * l, 0.9f, rgb(0x3A3A3A));
  }
  fillCircle(im, 16, 16, 6.5f, rgb(0x8A8680));
  fillCircle(im, 16, 16, 4.5f, rgb(0x3A3836));
  fillCircle(im, 16.5f, 16.5f, 3.0f, rgb(0x0E0E0E));
  return im;
}

// 76: a deep clear sky with scattered soft cumulus (tiles). The sea draws
// it additively as its reflection, so the blue stays deep enough for the
// water to keep to the dark value band, with the clouds as pale drifts.
Img paintSky76() {
  Img im(128, 128, rgb(pal::sky), true);
  eachTexel(im, [](float x, float y, Col& c) {
    float n = fbm(x / 32.0f, y / 32.0f, 4, 5, 76);
    float cloud = smooth01(0.56f, 0.76f, n);
    Col skyc = mix(rgb(0x2A6AA8), rgb(0x4A8AC2), fbm(x / 64.0f, y / 64.0f, 2, 2, 77));
    Col cl = mix(rgb(0xF4F6F8), rgb(0xD4D8E0), smooth01(0.72f, 0.9f, n));
    c = mix(skyc, cl, cloud);
  });
  return im;
}

// 77: water spray: droplets in a burst with a soft mist.
Img paintSpray77() {
  Img im(64, 64, Col{1, 1, 1, 0});
  eachTexel(im, [](float x, float y, Col& c) {
    float r = radius(x, y, 32, 32) / 30.0f;
    float n = fbm(x / 8.0f, y / 8.0f, 0, 3, 77);
    c.a = clamp01((1.0f - r) * 0.5f * (0.4f + n));
  });
  for (int i = 0; i < 40; ++i) {
    float a = hash01(i, 0, 78) * 2 * kPi, d = 6 + 22 * std::sqrt(hash01(i, 1, 78));
    fillCircle(im, 32 + std::cos(a) * d, 32 + std::sin(a) * d, 0.8f + 1.4f * hash01(i, 2, 78), Col{1, 1, 1, 0.9f});
  }
  return im;
}

// 78: a splash shape: irregular pool with splatter arms (tinted red or brown).
Img paintSplash78() {
  Img im(64, 64, Col{1, 1, 1, 0});
  eachTexel(im, [](float x, float y, Col& c) {
    float r = radius(x, y, 32, 32);
    float a = angleOf(x, y, 32, 32);
    float edge = 15 + 5 * valueNoise((a / (2 * kPi) + 0.5f) * 9, 0, 9, 78) +
                 3 * valueNoise((a / (2 * kPi) + 0.5f) * 23, 1, 23, 79);
    if (r < edge) c = Col{0.92f, 0.92f, 0.92f, 1};
  });
  for (int i = 0; i < 9; ++i) {
    float a = hash01(i, 0, 80) * 2 * kPi, d = 20 + 9 * hash01(i, 1, 80);
    line(im, 32 + std::cos(a) * 12, 32 + std::sin(a) * 12, 32 + std::cos(a) * d, 32 + std::sin(a) * d, 2.5f,
         Col{0.92f, 0.92f, 0.92f, 1});
    fillCircle(im, 32 + std::cos(a) * (d + 2), 32 + std::sin(a) * (d + 2), 2.2f, Col{0.92f, 0.92f, 0.92f, 1});
  }
  // A lighter sheen toward the upper left reads as liquid.
  eachTexel(im, [](float x, float y, Col& c) { c = shade(c, 1.0f + 0.08f * ((64 - x - y) / 64.0f)); });
  return im;
}

// 79: droplets.
Img paintDroplets79() {
  Img im(32, 32, Col{0.9f, 0.9f, 0.9f, 0});
  for (int i = 0; i < 9; ++i) {
    float x = 4 + 24 * hash01(i, 0, 79), y = 4 + 24 * hash01(i, 1, 79), r = 1.2f + 2.2f * hash01(i, 2, 79);
    fillCircle(im, x, y, r, Col{0.92f, 0.92f, 0.92f, 1});
  }
  return im;
}

// 81: grey streaks for the shock rings (additive). The flat ring maps its
// radii 0.73-1 onto the texture's annulus 23-32 texels about the centre, so
// the streaks run radially there: brightest at the shock front outside.
Img paintStreaks81() {
  Img im(64, 64, rgb(0x000000));
  eachTexel(im, [](float x, float y, Col& c) {
    float r = radius(x, y, 32, 32) / 32.0f;
    float a = angleOf(x, y, 32, 32) / (2 * kPi) + 0.5f;
    float fine = valueNoise(a * 120.0f, r * 2.0f, 120, 81);
    float streak = 0.25f + 0.75f * fine * fine;
    streak *= 0.6f + 0.4f * valueNoise(a * 23.0f, 0.5f, 23, 82);
    float front = smooth01(0.6f, 0.97f, r) * (1.0f - smooth01(0.97f, 1.0f, r));
    float v = clamp01(streak * front * 0.95f);
    c = Col{v, v, v, 1};
  });
  return im;
}

// 82: unused: a soft ring of light.
Img paintSoftRing82() {
  Img im(64, 64, Col{1, 1, 1, 0});
  eachTexel(im, [](float x, float y, Col& c) {
    float r = radius(x, y, 32, 32) / 30.0f;
    c.a = clamp01(std::exp(-std::pow((r - 0.7f) / 0.15f, 2.0f)));
  });
  return im;
}

// 93: water ripple rings, centred, with a clear black border.
Img paintRipple93() {
  Img im(128, 128, Col{0, 0, 0, 0});
  eachTexel(im, [](float x, float y, Col& c) {
    float r = radius(x, y, 64, 64) / 60.0f;
    float ring1 = std::exp(-std::pow((r - 0.82f) / 0.06f, 2.0f));
    float ring2 = 0.55f * std::exp(-std::pow((r - 0.55f) / 0.05f, 2.0f));
    float ring3 = 0.3f * std::exp(-std::pow((r - 0.3f) / 0.04f, 2.0f));
    float a = clamp01(ring1 + ring2 + ring3) * (1.0f - smooth01(0.92f, 0.98f, r));
    c = a > 0.002f ? Col{1, 1, 1, a} : Col{0, 0, 0, 0};
  });
  return im;
}

// 94: unused: a soft white dot.
Img paintSoftDot94() {
  Img im(64, 64, Col{1, 1, 1, 0});
  glow(im, 32, 32, 30, Col{1, 1, 1, 1}, 2.0f, Blend::Over);
  return im;
}
