// City models: generic quads, roof props, roof rims, wall shells, ground tiles.
#include <cmath>

#include "assets/lib/model_set.h"

static const f32 kPi = 3.14159265358979f;

// The unit quad: sprites turn it to the camera, decals lay it flat.
Model mSmallQuad() { return flatQuad(-1, -1, 1, 1, 0, {1, 0, 0, 1}); }

// Half the texture span the dome's radius covers: the rim lands just inside
// the fire picture's soft edge.
static const f32 kDomeUvHalf = 0.38f;

Model mExplosionDome() {
  std::vector<P2> prof;
  for (int i = 0; i <= 4; i++) {
    f32 a = i * kPi / 8;
    prof.push_back({std::cos(a), std::sin(a)});
  }
  prof.back().a = 0;
  Model m = lathe(prof, 16);
  // Texture 46 is a ball of fire on black: project it from above so the top
  // shows the hot core and the base ring the picture's outer flames. A lathe's
  // wrapped u would show the black border as a seam and darken top and base.
  const f32 lo = 0.5f - kDomeUvHalf, hi = 0.5f + kDomeUvHalf;
  projectPlanar(m, 1, v3(-1, 0, -1), v3(1, 1, 1), {lo, lo, hi, hi});
  return snap(m, v3(-1, 0, -1), v3(1, 1, 1));
}

Model mShockRing() { return ring(0.73f, 1.0f, 24); }

Model mShard() {
  std::vector<V3> pts = {v3(0.05f, 0, -0.45f), v3(0.3f, 0, -0.3f), v3(0.35f, 0, 0.05f), v3(0.2f, 0, 0.4f),
                         v3(-0.05f, 0, 0.45f), v3(-0.3f, 0, 0.25f), v3(-0.35f, 0, -0.1f), v3(-0.2f, 0, -0.35f)};
  Model m = face(pts, v3(0, 1, 0));
  m.map({0.35f, 0.35f, 0.65f, 0.65f});
  return m.padTo(10);
}

Model mDebrisChunk() {
  Model m = extrudeZ({{-0.85f, 0.1f}, {-0.2f, -0.65f}, {0.85f, -0.4f}, {0.6f, 0.55f}, {-0.3f, 0.65f}}, -0.4f, 0.4f);
  m.transform(rotY(15));
  fit(m, v3(-0.85f, -0.65f, -0.4f), v3(0.85f, 0.65f, 0.4f));
  // Texture 30 is palm leaves with gaps, drawn with the opaque pass's alpha
  // test: keep to the solid crown at its centre so the chunk has no holes.
  return m.map({0.475f, 0.475f, 0.515f, 0.515f});
}

// Bullet hole: its front faces local -z, along the hit normal.
Model mBulletHole() { return quad(v3(1, -1, 0), v3(-1, -1, 0), v3(-1, 1, 0), v3(1, 1, 0)); }

// Oil sheen: a fan whose normals lean a little, so the reflection shimmers.
Model mOilSheen() {
  Model m;
  const f32 r = 0.94f;
  m.vertex(v3(0, 0, 0), 0.5f, 0.5f, v3(0, 1, 0));
  for (int i = 0; i < 36; i++) {
    f32 a = 2 * kPi * i / 36;
    f32 lean = 0.18f * std::sin(a * 5);
    m.vertex(v3(r * std::cos(a), 0, r * std::sin(a)), 0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a),
             v3(lean * std::cos(a * 3), 1, lean * std::sin(a * 2)));
  }
  for (int i = 0; i < 36; i++) m.tri(0, 1 + (i + 1) % 36, 1 + i);
  return m;
}

Model mVentilatorBox() {
  Model m = box(v3(-2.6f, 0, -2.6f), v3(2.6f, 1.8f, 2.6f), ALL & ~NY);
  m.add(box(v3(-2.8f, 1.8f, -2.8f), v3(2.8f, 2.1f, 2.8f), ALL & ~NY));
  return m;
}

// The fan disc lies just above the box top; its texture turns about (0.5, 0.5).
Model mVentilatorDisc() {
  return quad(v3(-2.3f, 2.12f, 2.3f), v3(2.3f, 2.12f, 2.3f), v3(2.3f, 2.12f, -2.3f), v3(-2.3f, 2.12f, -2.3f));
}

Model mAntennaModel() {
  Model m = box(v3(-1.5f, 0, -1.5f), v3(1.5f, 0.4f, 1.5f), ALL & ~NY).chip(prop(PropChip::DarkGrey));
  m.add(cone(0.35f, 0.1f, 0.4f, 15.0f, 4, false, false).chip(prop(PropChip::LightGrey)));
  m.add(box(v3(-1.6f, 10, -0.08f), v3(1.6f, 10.2f, 0.08f)).chip(prop(PropChip::LightGrey)));
  m.add(box(v3(-0.08f, 12.5f, -1.2f), v3(0.08f, 12.7f, 1.2f)).chip(prop(PropChip::LightGrey)));
  m.add(box(v3(-0.5f, 6.5f, -0.5f), v3(0.5f, 7.5f, 0.5f)).chip(prop(PropChip::White)));
  return m;
}

// Pole with a warning lamp; the blinking light quad is drawn at y 10.3.
Model mPoleModel() {
  Model m = box(v3(-0.8f, 0, -0.8f), v3(0.8f, 0.3f, 0.8f), ALL & ~NY).chip(prop(PropChip::DarkGrey));
  for (int i = 0; i < 5; i++) {
    Model seg = cylinder(0.18f, 0.3f + 2 * i, 2.3f + 2 * i, 6, false, false, false);
    seg.chip(prop(i % 2 ? PropChip::White : PropChip::StripeRed));
    m.add(seg);
  }
  m.add(cylinder(0.3f, 10.0f, 10.3f, 6, true, true, false).chip(prop(PropChip::Terracotta)));
  return m;
}

Model mRoofMachine() {
  Model m = box(v3(-2.95f, 0, -1.5f), v3(2.95f, 2.6f, 1.5f), ALL & ~NY);
  m.add(box(v3(-2.6f, 2.6f, -1.3f), v3(-0.2f, 4.4f, 1.3f), ALL & ~NY));
  m.add(cylinder(1.1f, 4.4f, 5.3f, 8, true, false, false).transform(move(-1.4f, 0, 0)));
  m.add(box(v3(0.4f, 2.6f, -1.0f), v3(2.6f, 3.6f, 1.0f), ALL & ~NY));
  projectPlanar(m, 2, v3(-2.95f, 0, -1.5f), v3(2.95f, 5.3f, 1.5f), {0, 0, 1, 1});
  return snap(m, v3(-2.95f, 0, -1.5f), v3(2.95f, 5.3f, 1.5f));
}

static Model parasol(int sides, f32 radius, f32 height, PropChip canopy) {
  Model m = cylinder(0.06f, 0, height, 5, false, false, false).chip(prop(PropChip::White));
  m.add(cylinder(0.45f, 0, 0.12f, 8, true, false, false).chip(prop(PropChip::DarkGrey)));
  // Canopy: a shallow pyramid, each panel mapped across the striped chip.
  UvRect c = inset(prop(canopy), 0.15f);
  for (int i = 0; i < sides; i++) {
    f32 a0 = 2 * kPi * i / sides, a1 = 2 * kPi * (i + 1) / sides;
    V3 tip = v3(0, height + 0.45f, 0);
    V3 p0 = v3(radius * std::cos(a0), height - 0.3f, radius * std::sin(a0));
    V3 p1 = v3(radius * std::cos(a1), height - 0.3f, radius * std::sin(a1));
    Model top = face({tip, p1, p0}, v3(0, 1, 0));
    top.uv = {0.5f, 0, 1, 1, 0, 1};
    top.map(c);
    Model under = top;
    under.flipFaces();
    m.add(top).add(under);
  }
  return m;
}
Model mParasolA() { return parasol(8, 2.2f, 2.3f, PropChip::StripeRed); }
Model mParasolB() { return parasol(4, 2.4f, 2.2f, PropChip::StripeBlue); }
Model mParasolC() { return parasol(6, 2.0f, 2.4f, PropChip::StripeYellow); }

// Palm: 17 vertices in the wobble groups (0-3 base, 4-7 mid trunk, 8-11 top
// trunk, 12 crown tip, 13-16 crown corners), 22 triangles.
Model mPalmModel() {
  Model m;
  const f32 ring[3][2] = {{0.45f, 0}, {0.32f, 5}, {0.25f, 9.2f}};
  const f32 lean[3] = {0, 0.35f, 0.6f};
  for (int r = 0; r < 3; r++)
    for (int i = 0; i < 4; i++) {
      f32 a = kPi / 4 + i * kPi / 2;
      V3 n = v3(std::cos(a), 0.1f, std::sin(a));
      // The trunk samples the frond knot in the middle of the picture.
      m.vertex(v3(lean[r] + ring[r][0] * std::cos(a), ring[r][1], ring[r][0] * std::sin(a)), 0.49f + 0.02f * (i % 2),
               0.51f - 0.01f * r, n);
    }
  m.vertex(v3(0.6f, 10, 0), 0.5f, 0.5f, v3(0, 1, 0));
  const f32 cx[4] = {5, -5, -5, 5}, cz[4] = {-5, -5, 5, 5};
  for (int i = 0; i < 4; i++)
    m.vertex(v3(cx[i], 9, cz[i]), cx[i] > 0 ? 1.f : 0.f, cz[i] > 0 ? 1.f : 0.f,
             v3(cx[i] * 0.04f, 1, cz[i] * 0.04f));
  // Trunk: base -> mid -> top, four sides each.
  for (int r = 0; r < 2; r++)
    for (int i = 0; i < 4; i++) {
      int a = r * 4 + i, b = r * 4 + (i + 1) % 4, c = a + 4, d = b + 4;
      m.tri(a, c, b);
      m.tri(b, c, d);
    }
  // Crown: four leaves from the tip (seen from above, counter-clockwise).
  for (int i = 0; i < 4; i++) m.tri(12, 13 + i, 13 + (i + 1) % 4);
  // Cap on the trunk top, under the crown.
  m.tri(8, 10, 9);
  m.tri(8, 11, 10);
  return m;
}

Model mSunchairModel() {
  Model m = box(v3(-0.4f, 0.35f, -0.3f), v3(0.4f, 0.45f, 1.2f)).chip(prop(PropChip::StripeBlue));
  m.add(box(v3(-0.4f, 0.4f, -0.2f), v3(0.4f, 0.5f, 0.8f)).transform(rotX(-50) * move(0, -0.4f, 0.2f))
            .transform(move(0, 0.75f, -0.85f)).chip(prop(PropChip::StripeBlue)));
  for (f32 x : {-0.35f, 0.3f})
    for (f32 z : {-0.2f, 1.05f}) m.add(box(v3(x, 0, z), v3(x + 0.05f, 0.35f, z + 0.08f)).chip(prop(PropChip::White)));
  return m;
}

Model mPoolBasin() {
  // The pool stands on its roof as a raised tank (a roof can't be dug
  // into): coping walls 0.6 high, their inner faces the basin's sides, and
  // the floor a step above the roof so the two never fight.
  const f32 x = 4.5f, z = 3.0f, w = 0.6f, h = 0.6f, floorY = 0.03f;
  Model m;
  m.add(box(v3(-x, 0, -z), v3(x, h, -z + w), ALL & ~NY));
  m.add(box(v3(-x, 0, z - w), v3(x, h, z), ALL & ~NY));
  m.add(box(v3(-x, 0, -z + w), v3(-x + w, h, z - w), PX | NX | PY));
  m.add(box(v3(x - w, 0, -z + w), v3(x, h, z - w), PX | NX | PY));
  m.map({0, 0, 1, 0.25f});
  return m.add(flatQuad(-x + w, -z + w, x - w, z - w, floorY, {0, 0.25f, 1, 1}));
}

Model mPoolWater() {
  Model m;
  const int nx = 4, nz = 3;
  for (int k = 0; k <= nz; k++)
    for (int i = 0; i <= nx; i++) {
      f32 x = -3.9f + 7.8f * i / nx, z = -2.4f + 4.8f * k / nz;
      // Well below the coping's top, low enough that a swimmer standing in
      // the basin shows head and shoulders above it.
      m.vertex(v3(x, 0.3f, z), (f32)i / nx, (f32)k / nz, v3(0.12f * std::sin(i * 2.1f + k), 1, 0.12f * std::cos(i + k * 1.7f)));
    }
  for (int k = 0; k < nz; k++)
    for (int i = 0; i < nx; i++) {
      int a = k * (nx + 1) + i, b = a + 1, c = a + nx + 1, d = c + 1;
      m.tri(a, c, d);
      m.tri(a, d, b);
    }
  return m;
}

// The Roof model: u, v linear in x, z so stretched copies repeat per cell.
Model mQuad() { return flatQuad(-5, -5, 5, 5, 0, {0, 0, 1, 1}); }

// Roof rim pieces: parapet on the local -z edge (outer side), roof surface
// behind it. u = (x + 5) / 10 everywhere, so stretching keeps the texture scale.
static void rimUv(Model& m, f32 v0, f32 v1, f32 a0, f32 a1, int axis) {
  for (int i = 0; i < m.vertexCount(); i++) {
    V3 p = m.pos[i];
    f32 along = axis == 1 ? p.y : p.z;
    f32 t = (along - a0) / (a1 - a0);
    m.uv[2 * i] = (p.x + 5) / 10;
    m.uv[2 * i + 1] = v0 + (v1 - v0) * t;
  }
}

// The roof floor ends half a texel short of v 1: the rims repeat, and at v 1
// the filter would wrap into row 0, the parapet's bright drip edge, and draw
// a light line along the seam with the flat roof.
static const f32 kRimFloorEnd = 1.0f - 0.5f / 128;

static Model rimStrip(f32 xa, f32 xb) {
  Model m;
  Model outer = quad(v3(xb, 0, -5), v3(xa, 0, -5), v3(xa, 1.8f, -5), v3(xb, 1.8f, -5));
  rimUv(outer, 0.25f, 0.02f, 0, 1.8f, 1);
  Model chamfer = quad(v3(xb, 1.8f, -5), v3(xa, 1.8f, -5), v3(xa, 2, -4.8f), v3(xb, 2, -4.8f));
  rimUv(chamfer, 0.25f, 0.3f, -5, -4.8f, 2);
  Model top = quad(v3(xa, 2, -4.4f), v3(xb, 2, -4.4f), v3(xb, 2, -4.8f), v3(xa, 2, -4.8f));
  rimUv(top, 0.375f, 0.3f, -4.4f, -4.8f, 2);
  // The inner face stops half a texel above the roof rows, so the railing's
  // open band is not filtered into a line of roof along its foot.
  Model inner = quad(v3(xa, 0, -4.4f), v3(xb, 0, -4.4f), v3(xb, 2, -4.4f), v3(xa, 2, -4.4f));
  rimUv(inner, 0.5f - 0.5f / 128, 0.375f, 0, 2, 1);
  return m.add(outer).add(chamfer).add(top).add(inner);
}

Model mRoofEdge() {
  Model m = rimStrip(-5, 5);
  Model roof = quad(v3(-5, 0, 5), v3(5, 0, 5), v3(5, 0, -4.4f), v3(-5, 0, -4.4f));
  rimUv(roof, 0.5f, kRimFloorEnd, -4.4f, 5, 2);
  return m.add(roof).padTo(22);
}

Model mRoofEdge_Lo() {
  Model band = quad(v3(-5, 0, -4.4f), v3(5, 0, -4.4f), v3(5, 0, -5), v3(-5, 0, -5));
  rimUv(band, 0.375f, 0.3f, -4.4f, -5, 2);
  Model roof = quad(v3(-5, 0, 5), v3(5, 0, 5), v3(5, 0, -4.4f), v3(-5, 0, -4.4f));
  rimUv(roof, 0.5f, kRimFloorEnd, -4.4f, 5, 2);
  return band.add(roof);
}

// Corner: parapets along local -z and +x; the +x one is the -z strip turned.
static Model cornerRoof(bool flat) {
  Model m;
  if (flat) {
    Model band = quad(v3(-5, 0, -4.4f), v3(5, 0, -4.4f), v3(5, 0, -5), v3(-5, 0, -5));
    rimUv(band, 0.375f, 0.3f, -4.4f, -5, 2);
    Model side = quad(v3(-4.4f, 0, -4.4f), v3(5, 0, -4.4f), v3(5, 0, -5), v3(-4.4f, 0, -5));
    rimUv(side, 0.375f, 0.3f, -4.4f, -5, 2);
    side.transform(rotY(-90));  // -z edge to +x, running z -4.4..5
    m.add(band).add(side);
  } else {
    Model side = rimStrip(-4.4f, 5);
    side.transform(rotY(-90));
    // The -z parapet's end at the outer corner, facing +x.
    Model cap = face({v3(5, 0, -5), v3(5, 0, -4.4f), v3(5, 2, -4.4f), v3(5, 2, -4.8f), v3(5, 1.8f, -5)}, v3(1, 0, 0));
    projectPlanar(cap, 0, v3(5, 0, -5), v3(5, 2, -4.4f), {0, 0.02f, 0.06f, 0.25f});
    m.add(rimStrip(-5, 5)).add(side).add(cap);
  }
  Model roof = quad(v3(-5, 0, 5), v3(4.4f, 0, 5), v3(4.4f, 0, -4.4f), v3(-5, 0, -4.4f));
  rimUv(roof, 0.5f, kRimFloorEnd, -4.4f, 5, 2);
  m.add(roof);
  return snap(m, v3(-5, 0, -5), v3(5, 2, 5));
}
Model mRoofCorner() { return cornerRoof(false); }
Model mRoofCornerFlat() { return cornerRoof(true); }

// Skylights: glass roofs drawn reflectively, the pane layer on top.
Model mSkylightRidge() {
  Model m = box(v3(-4, 0, -2.5f), v3(4, 0.6f, 2.5f), PX | NX | PZ | NZ);
  m.add(extrudeX({{-2.5f, 0.6f}, {2.5f, 0.6f}, {0, 2.6f}}, -4, 4));
  for (int i = 0; i < m.vertexCount(); i++) {
    m.uv[2 * i] = m.pos[i].x / 2.5f;
    m.uv[2 * i + 1] = (m.pos[i].z + m.pos[i].y) / 2.5f;
  }
  return m;
}

Model mSkylightPyramid() {
  Model m = box(v3(-3.5f, 0, -3.5f), v3(3.5f, 0.6f, 3.5f), PX | NX | PZ | NZ);
  m.add(cone(3.5f * std::sqrt(2.f), 0, 0.6f, 3.2f, 4, false, false).transform(rotY(45)));
  for (int i = 0; i < m.vertexCount(); i++) {
    m.uv[2 * i] = (m.pos[i].x + m.pos[i].z * 0.3f) / 2.5f;
    m.uv[2 * i + 1] = (m.pos[i].z - m.pos[i].y) / 2.5f;
  }
  return snap(m, v3(-3.5f, 0, -3.5f), v3(3.5f, 3.2f, 3.5f));
}

// Tree crown: the same five-vertex fan the wobble draws.
Model mTreeCrown() {
  Model m;
  V3 up = v3(0, 1, 0);
  m.vertex(v3(5, 0, -5), 0, 0.066f, up);
  m.vertex(v3(-5, 0, -5), 1, 0.066f, up);
  m.vertex(v3(-5, 0, 5), 1, 0.992f, up);
  m.vertex(v3(5, 0, 5), 0, 0.992f, up);
  m.vertex(v3(0, 0, 0), 0.5f, 0.531f, up);
  m.tri(4, 0, 1);
  m.tri(4, 1, 2);
  m.tri(4, 2, 3);
  m.tri(4, 3, 0);
  return m;
}

// Road sign: the board lies wholly above 5.5 (only it is hit).
Model mSignpostModel() {
  Model m = cylinder(0.12f, 0, 5.9f, 6, true, false, false).chip(prop(PropChip::LightGrey));
  Model board = box(v3(-1.6f, 5.7f, -0.08f), v3(1.6f, 7.5f, 0.08f));
  projectPlanar(board, 2, v3(-1.6f, 5.7f, -0.08f), v3(1.6f, 7.5f, 0.08f), inset(prop(PropChip::Blue), 0.125f));
  m.add(board);
  m.add(box(v3(-1.5f, 5.8f, -0.12f), v3(1.5f, 6.0f, -0.08f)).chip(prop(PropChip::White)));
  return m;
}

// Neon panel: the sign plane at z 0, front toward -z, text reading left to right.
Model mNeonPanel() {
  Model m;
  V3 n = v3(0, 0, -1);
  m.vertex(v3(4.8f, 3, 0), 0, 0, n);
  m.vertex(v3(-4.8f, 3, 0), 1, 0, n);
  m.vertex(v3(-4.8f, 0, 0), 1, 1, n);
  m.vertex(v3(4.8f, 0, 0), 0, 1, n);
  m.tri(0, 2, 1);
  m.tri(0, 3, 2);
  return m;
}

// Car-park exit: a housing over the ramp, open toward local +z.
Model mCarExitModel() {
  Model m = box(v3(-4, 0, -6), v3(-3.4f, 3.2f, 5), ALL & ~NY).chip(prop(PropChip::Sandstone));
  m.add(box(v3(3.4f, 0, -6), v3(4, 3.2f, 5), ALL & ~NY).chip(prop(PropChip::Sandstone)));
  m.add(box(v3(-3.4f, 0, -6), v3(3.4f, 3.2f, -5.4f), ALL & ~NY).chip(prop(PropChip::Sandstone)));
  // The roof stops short of the open end, so from above the dark mouth
  // shows between the side walls, framed by a striped lintel.
  m.add(taperBox(v3(-4.3f, 3.2f, -6.3f), v3(4.3f, 3.7f, 2.6f), 0.2f, 0.2f, ALL).chip(prop(PropChip::LightGrey)));
  m.add(quad(v3(-3.4f, 0.02f, 5), v3(3.4f, 0.02f, 5), v3(3.4f, 0.02f, -5.4f), v3(-3.4f, 0.02f, -5.4f)).chip(prop(PropChip::Black)));
  m.add(box(v3(-3.4f, 2.6f, 4.6f), v3(3.4f, 3.2f, 5.0f), PZ | NY | PY | NZ).chip(prop(PropChip::StripeYellow)));
  m.add(box(v3(-4.1f, 3.7f, 1.6f), v3(4.1f, 3.75f, 2.4f), PY).chip(prop(PropChip::StripeYellow)));
  m.add(quad(v3(-3.4f, 0.02f, 7.2f), v3(3.4f, 0.02f, 7.2f), v3(3.4f, 0.02f, 5), v3(-3.4f, 0.02f, 5)).chip(prop(PropChip::Black)));
  for (f32 x : {-3.9f, 3.4f}) m.add(box(v3(x, 0, 5), v3(x + 0.5f, 0.5f, 7.2f), ALL & ~NY).chip(prop(PropChip::StripeYellow)));
  return m;
}

// Stair housing: 2.9 x 3 x 4.5 with a sloping roof.
Model mRoofExitModel() {
  Model m = extrudeX({{-2.25f, 0}, {2.1f, 0}, {2.1f, 2.2f}, {-2.25f, 2.85f}}, -1.3f, 1.3f);
  // Roof slab with a lip, and the door at the low end.
  m.add(extrudeX({{-2.25f, 2.85f}, {2.25f, 2.05f}, {2.25f, 2.2f}, {-2.25f, 3.0f}}, -1.45f, 1.45f));
  m.add(box(v3(-0.6f, 0, 2.1f), v3(0.6f, 1.95f, 2.25f), ALL & ~NY & ~NZ));
  for (int i = 0; i < m.vertexCount(); i++) {
    V3 p = m.pos[i], n = m.nrm[i];
    bool roof = n.y > 0.5f || (p.y > 2.0f && std::fabs(n.y) > 0.1f);
    bool door = p.z > 2.09f && std::fabs(p.x) < 0.61f && p.y < 1.96f;
    m.uv[2 * i] = (std::fabs(n.x) > 0.5f ? p.z : p.x) / 4.5f + 0.5f;
    // Roof on the picture's grey membrane, darker than the brick; the door
    // on the dark gutter row.
    m.uv[2 * i + 1] = roof ? 0.58f + 0.02f * (p.z / 2.25f) : door ? 65.5f / 128 : 0.25f * (1 - p.y / 3.0f);
  }
  return m;
}

Model mWaterTankModel() {
  Model m;
  for (f32 x : {-2.2f, 2.2f})
    for (f32 z : {-2.2f, 2.2f})
      m.add(box(v3(x - 0.15f, 0, z - 0.15f), v3(x + 0.15f, 3, z + 0.15f), ALL & ~NY).chip(prop(PropChip::DarkGrey)));
  m.add(box(v3(-2.6f, 2.8f, -2.6f), v3(2.6f, 3.1f, 2.6f)).chip(prop(PropChip::DarkGrey)));
  m.add(cylinder(2.8f, 3.1f, 6.6f, 12, false, true).chip(prop(PropChip::Wood)));
  m.add(cone(2.9f, 0.3f, 6.6f, 7.6f, 12, true).chip(prop(PropChip::DarkGrey)));
  return m;
}

// Chimney stack: a coping rim round a dark, open flue.
Model mChimney() {
  Model m = box(v3(-1.85f, 0, -0.85f), v3(1.85f, 4.6f, 0.85f), ALL & ~NY);
  m.add(box(v3(-2, 4.6f, -1), v3(2, 5, 1), ALL & ~PY));
  const f32 fx = 1.5f, fz = 0.55f;
  m.add(flatQuad(-2, -1, 2, -fz, 5, {0, 0, 1, 1})).add(flatQuad(-2, fz, 2, 1, 5, {0, 0, 1, 1}));
  m.add(flatQuad(-2, -fz, -fx, fz, 5, {0, 0, 1, 1})).add(flatQuad(fx, -fz, 2, fz, 5, {0, 0, 1, 1}));
  for (int i = 0; i < m.vertexCount(); i++) {
    V3 p = m.pos[i], n = m.nrm[i];
    m.uv[2 * i] = (std::fabs(n.x) > 0.5f ? p.z : p.x) / 4 + 0.5f;
    m.uv[2 * i + 1] = n.y > 0.5f ? 0.33f : 0.25f * (1 - p.y / 5);
  }
  // The flue: inward-facing walls and a floor on the picture's dark gutter row.
  Model flue = box(v3(-fx, 4.7f, -fz), v3(fx, 5, fz), ALL & ~PY).flipFaces();
  for (size_t i = 0; i < flue.uv.size(); i += 2) { flue.uv[i] = 0.5f; flue.uv[i + 1] = 65.5f / 128; }
  return snap(m.add(flue), v3(-2, 0, -1), v3(2, 5, 1));
}

// Parking bays: nine bays, one repeat of the marking texture per bay. Only
// the lock bracket's top arm is used (u between its column and its right
// end, running right to left), so each repeat paints one straight bay line,
// not a hook.
Model mParkingBays() { return flatQuad(-2.5f, -15, 2.5f, 15, 0, {25.5f / 32, 0, 7.0f / 32, 9}); }

// Corner tile: the kerb edge (v 0) folds round the -z, +x corner.
Model mCornerTile() {
  Model m;
  V3 up = v3(0, 1, 0);
  auto a = [](f32 x, f32 z) { return std::make_pair((x + 5) / 10, (z + 5) / 10); };
  auto b = [](f32 x, f32 z) { return std::make_pair((5 - z) / 10, (5 - x) / 10); };
  const f32 ta[3][2] = {{5, -5}, {-5, -5}, {-5, 5}};
  const f32 tb[3][2] = {{5, -5}, {-5, 5}, {5, 5}};
  for (auto& p : ta) { auto t = a(p[0], p[1]); m.vertex(v3(p[0], 0, p[1]), t.first, t.second, up); }
  for (auto& p : tb) { auto t = b(p[0], p[1]); m.vertex(v3(p[0], 0, p[1]), t.first, t.second, up); }
  m.tri(0, 1, 2);
  m.tri(3, 4, 5);
  return m;
}

// ---- wall shells ----
// A wall template is a height map over the lattice cells: walls stand on the
// edges where the height steps down. Vertices on planes x = 10i, y = 10j,
// z = -10k; uv as the run-time remap gives them.
static Model wallShell(int nx, int nz, const std::vector<int>& h, int vertices) {
  int cx = nx - 1, cz = nz - 1;
  auto H = [&](int i, int k) { return (i < 0 || k < 0 || i >= cx || k >= cz) ? 0 : h[k * cx + i]; };
  Model m;
  // Each lattice line and facing gives runs of wall segments; a run becomes
  // one polygon (steps along its bottom and top), so no T-junction vertices.
  struct Seg { int lo, hi; };
  auto line = [&](int count, auto segAt, auto point, V3 normal) {
    int s = 0;
    while (s < count) {
      Seg g = segAt(s);
      if (g.lo >= g.hi) { s++; continue; }
      int e = s + 1;
      while (e < count) {
        Seg q = segAt(e), p = segAt(e - 1);
        if (q.lo >= q.hi || q.lo >= p.hi || q.hi <= p.lo) break;
        e++;
      }
      std::vector<V3> ring;
      auto push = [&](V3 v) {
        if (ring.empty() || ring.back().x != v.x || ring.back().y != v.y || ring.back().z != v.z) ring.push_back(v);
      };
      for (int c = s; c < e; c++) {  // bottom, along
        push(point(c, segAt(c).lo));
        push(point(c + 1, segAt(c).lo));
      }
      for (int c = e - 1; c >= s; c--) {  // top, back
        push(point(c + 1, segAt(c).hi));
        push(point(c, segAt(c).hi));
      }
      // Drop points in the middle of a straight edge.
      std::vector<V3> clean;
      for (size_t i = 0; i < ring.size(); i++) {
        V3 p = ring[(i + ring.size() - 1) % ring.size()], q = ring[i], r = ring[(i + 1) % ring.size()];
        V3 c = cross(q - p, r - q);
        if (dot(c, c) > 1e-6f) clean.push_back(q);
      }
      m.add(face(clean, normal));
      s = e;
    }
  };
  for (int i = 0; i <= cx; i++) {
    auto at = [&](int k, int y) { return v3(10.f * i, 10.f * y, -10.f * k); };
    line(cz, [&](int k) { return Seg{H(i - 1, k), H(i, k)}; }, at, v3(-1, 0, 0));
    line(cz, [&](int k) { return Seg{H(i, k), H(i - 1, k)}; }, at, v3(1, 0, 0));
  }
  for (int k = 0; k <= cz; k++) {
    auto at = [&](int i, int y) { return v3(10.f * i, 10.f * y, -10.f * k); };
    line(cx, [&](int i) { return Seg{H(i, k - 1), H(i, k)}; }, at, v3(0, 0, 1));
    line(cx, [&](int i) { return Seg{H(i, k), H(i, k - 1)}; }, at, v3(0, 0, -1));
  }
  for (int i = 0; i < m.vertexCount(); i++) {
    V3 p = m.pos[i], n = m.nrm[i];
    f32 u = n.x < -0.5f ? -p.z / 5 : n.x > 0.5f ? p.z / 5 : n.z < -0.5f ? p.x / 5 : -p.x / 5;
    m.uv[2 * i] = u;
    m.uv[2 * i + 1] = -p.y / 5;
  }
  m.weld();
  return m.padTo(vertices);
}

Model mWallsBlock() { return wallShell(2, 2, {1}, 22); }
Model mWallsStep() { return wallShell(3, 2, {2, 1}, 26); }
Model mWallsSetback() { return wallShell(4, 4, {2, 2, 0, 2, 2, 1, 0, 1, 1}, 44); }
Model mWallsTerraces() { return wallShell(4, 2, {3, 2, 1}, 34); }
Model mWallsTwinTerraces() { return wallShell(4, 2, {2, 3, 1}, 49); }
Model mWallsDoubleSetback() {
  return wallShell(6, 6, {3, 3, 3, 0, 0, 3, 3, 3, 2, 0, 3, 3, 3, 2, 1, 0, 2, 2, 2, 1, 0, 0, 1, 1, 1}, 74);
}
Model mWallsCrossSetback() {
  return wallShell(6, 6, {2, 2, 2, 0, 0, 2, 3, 3, 3, 0, 2, 3, 3, 3, 1, 0, 3, 3, 3, 1, 0, 0, 1, 1, 1}, 76);
}
