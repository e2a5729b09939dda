// Projectiles, pick-ups, farm buildings and machines, harbour and street pieces.
#include <cmath>

#include "assets/lib/model_set.h"
#include "assets/texture_layouts.h"

static const f32 kPi = 3.14159265358979f;

// ---- projectiles and pick-ups (noses toward -z) ----

static Model alongZ(Model m) { return m.transform(rotX(-90)); }  // y-up lathe -> nose at -z

Model mMissile() {
  Model m = alongZ(lathe({{0.0f, -0.9f}, {0.09f, -0.9f}, {0.11f, -0.6f}, {0.11f, 0.55f}, {0.08f, 0.75f}, {0, 0.9f}}, 8));
  m.chip(prop(PropChip::White));
  for (int i = 0; i < 4; i++) {
    Model fin = extrudeX({{0.9f, 0.1f}, {0.9f, 0.4f}, {0.55f, 0.1f}}, -0.01f, 0.01f);
    fin.transform(rotZ(45 + 90.f * i)).chip(prop(PropChip::StripeRed));
    m.add(fin);
    Model wing = extrudeX({{0.1f, 0.1f}, {0.1f, 0.25f}, {-0.2f, 0.1f}}, -0.01f, 0.01f);
    m.add(wing.transform(rotZ(45 + 90.f * i)).chip(prop(PropChip::StripeRed)));
  }
  return m;
}

Model mRocket() {
  Model m = alongZ(lathe({{0.0f, -0.6f}, {0.06f, -0.6f}, {0.06f, 0.45f}, {0, 0.65f}}, 6)).chip(prop(PropChip::LightGrey));
  for (int i = 0; i < 3; i++) {
    Model fin = extrudeX({{0.6f, 0.06f}, {0.6f, 0.22f}, {0.35f, 0.06f}}, -0.01f, 0.01f);
    m.add(fin.transform(rotZ(120.f * i)).chip(prop(PropChip::Terracotta)));
  }
  return m;
}

Model mBomb() {
  Model m = alongZ(lathe({{0, -0.5f}, {0.1f, -0.45f}, {0.18f, -0.2f}, {0.18f, 0.15f}, {0.1f, 0.4f}, {0, 0.45f}}, 10));
  m.chip(uvr(uvGrid4(5)));
  for (int i = 0; i < 4; i++) {
    // Fins start just off the axis so their tail edges don't overlap.
    Model fin = extrudeX({{0.35f, 0.02f}, {0.55f, 0.02f}, {0.55f, 0.22f}, {0.4f, 0.22f}}, -0.012f, 0.012f);
    m.add(fin.transform(rotZ(45 + 90.f * i)).chip(uvr(uvGrid4(9))));
  }
  return m;
}

Model mMine() {
  Model m = lathe({{0, -0.06f}, {0.16f, -0.06f}, {0.175f, 0}, {0.16f, 0.05f}, {0.06f, 0.08f}, {0, 0.09f}}, 10, false);
  m.chip(uvr(uvGrid4(6)));
  return m.add(cylinder(0.02f, 0.08f, 0.15f, 4, true, false, false).chip(uvr(uvGrid4(15))));
}

Model mGasGrenade() {
  Model m = alongZ(cylinder(0.1f, -0.4f, 0.4f, 8, true, true)).chip(prop(PropChip::Olive));
  m.add(alongZ(cylinder(0.105f, -0.25f, -0.15f, 8, false, false)).chip(prop(PropChip::Yellow)));
  return m.add(alongZ(cylinder(0.04f, 0.4f, 0.45f, 6, true, false)).chip(prop(PropChip::DarkGrey)));
}

// Oil can: an olive drum with two dark hoops and brass ends ringed dark,
// each part a face of the cartridge crate's chips (CrateChip), so from above
// it reads as a lid on a drum at any distance.
Model mOilCan() {
  const int seg = 12;
  const f32 r = 0.25f;
  Model m;
  const f32 bands[6] = {-0.25f, -0.17f, -0.12f, 0.12f, 0.17f, 0.25f};
  for (int i = 0; i < 5; i++)
    m.add(cylinder(r, bands[i], bands[i + 1], seg, false, false).chip(uvr(uvCrateChip(i % 2 ? CrateChip::Dark : CrateChip::Side))));
  for (f32 y : {0.25f, -0.25f}) {
    Model end = disc(0.19f, seg, y).chip(uvr(uvCrateChip(CrateChip::Brass)));
    end.add(ring(0.19f, r, seg, y).chip(uvr(uvCrateChip(CrateChip::Dark))));
    if (y < 0) end.flipFaces();
    m.add(end);
  }
  return m;
}

// Factory chimney: 2.9 wide, 50 high, base at y 0. Its picture is shared
// with the ventilator fan: the stack samples only the dark plate down the
// picture's left edge (the fan in the middle would repeat up its side).
Model mFactoryChimney() {
  Model m = cone(1.45f, 1.05f, 0, 48, 12, false);
  for (int i = 0; i < m.vertexCount(); i++) {
    V3 p = m.pos[i];
    m.uv[2 * i] = 0.02f + 0.05f * (std::atan2(p.z, p.x) / kPi + 1);
    m.uv[2 * i + 1] = p.y / 12.5f;
  }
  // From above: a light band and lip round a dark mouth, its inner wall
  // going down to a dark floor (the fan picture's hub glint and its dark
  // ring, texels (30, 30) and (32, 6)).
  Model lip = cylinder(1.2f, 48, 50, 12, false, false).add(ring(0.8f, 1.2f, 12, 50));
  for (size_t i = 0; i < lip.uv.size(); i += 2) { lip.uv[i] = 30.5f / 64; lip.uv[i + 1] = 30.5f / 64; }
  Model mouth = cylinder(0.8f, 48.6f, 50, 12, false, false).flipFaces().add(disc(0.8f, 12, 48.6f));
  for (size_t i = 0; i < mouth.uv.size(); i += 2) { mouth.uv[i] = 32.5f / 64; mouth.uv[i + 1] = 6.5f / 64; }
  m.add(lip).add(mouth);
  return snap(m, v3(-1.45f, 0, -1.45f), v3(1.45f, 50, 1.45f));
}

// Ammunition crate, about 10 x 2.3 x 11 (power-up models spin about y):
// olive walls, a lid of four boards round a recessed panel, and both crate
// pictures cut into the panel, the rifle across its middle and four
// cartridges above and below it. Textures 47 and 48 each paint the other
// crate's picture in the lid's colour (CrateChip).
Model mAmmoCrate() {
  auto chip = [](CrateChip c) { return uvr(uvCrateChip(c)); };
  Model m = box(v3(-4.9f, 0, -5.4f), v3(4.9f, 2.0f, 5.4f), ALL & ~PY & ~NY).chip(chip(CrateChip::Side));
  // The boards meet in a pinwheel, each owning one corner.
  const f32 y0 = 1.95f, y1 = 2.3f, in = 0.7f;
  m.add(box(v3(-5, y0, -5.5f), v3(5 - in, y1, -5.5f + in), ALL & ~NY & ~PX).chip(chip(CrateChip::Board)));
  m.add(box(v3(5 - in, y0, -5.5f), v3(5, y1, 5.5f - in), ALL & ~NY & ~PZ).chip(chip(CrateChip::Board)));
  m.add(box(v3(-5 + in, y0, 5.5f - in), v3(5, y1, 5.5f), ALL & ~NY & ~NX).chip(chip(CrateChip::Board)));
  m.add(box(v3(-5, y0, -5.5f + in), v3(-5 + in, y1, 5.5f), ALL & ~NY & ~NZ).chip(chip(CrateChip::Board)));
  // The rifle, muzzle toward +x, "up" toward -z.
  std::vector<P2> rifle = {{-4.0f, -0.25f}, {-1.6f, -0.35f}, {0.8f, -0.35f}, {0.8f, -0.25f}, {3.5f, -0.25f}, {3.5f, -0.45f},
                           {3.7f, -0.45f},  {3.7f, -0.25f},  {4.0f, -0.25f}, {4.0f, -0.05f}, {0.8f, -0.05f}, {0.8f, 0.2f},
                           {0.6f, 0.2f},    {0.75f, 0.95f},  {0.15f, 0.95f}, {0.0f, 0.2f},   {-0.7f, 0.2f},  {-0.85f, 0.85f},
                           {-1.3f, 0.85f},  {-1.2f, 0.2f},   {-1.6f, 0.2f},  {-4.0f, 0.75f}};
  for (P2& p : rifle) p.b = (p.b - 0.25f) * 1.25f;
  const f32 panel = 2.15f;
  std::vector<std::vector<P2>> lid = {{{-5 + in, -5.5f + in}, {5 - in, -5.5f + in}, {5 - in, 5.5f - in}, {-5 + in, 5.5f - in}}, rifle};
  Model pictures = flatFaceWithHoles({rifle}, panel).chip(chip(CrateChip::Stencil));
  // Cartridges standing base to base on the rifle's two sides: a rim, the
  // case and an ogive tip, pointing out toward the lid's edges.
  for (f32 side : {-1.0f, 1.0f})
    for (f32 x : {-2.4f, -0.8f, 0.8f, 2.4f}) {
      const f32 w = 0.45f, base = 1.35f, rim = base + 0.2f, top = rim + 2.0f;
      auto at = [&](f32 dx, f32 z) { return P2{x + dx, side * z}; };
      const std::vector<P2> tip = {at(-w, top), at(w, top), at(0.38f, top + 0.4f), at(0.22f, top + 0.72f), at(0, top + 0.9f),
                                   at(-0.22f, top + 0.72f), at(-0.38f, top + 0.4f)};
      pictures.add(flatFaceWithHoles({{at(-w, base), at(w, base), at(w, rim), at(-w, rim)}}, panel).chip(chip(CrateChip::Rim)));
      pictures.add(flatFaceWithHoles({{at(-w, rim), at(w, rim), at(w, top), at(-w, top)}}, panel).chip(chip(CrateChip::Brass)));
      pictures.add(flatFaceWithHoles({tip}, panel).chip(chip(CrateChip::Copper)));
      // The panel's hole runs through every corner of the three parts.
      std::vector<P2> outline = {at(-w, base), at(w, base), at(w, rim), at(w, top)};
      outline.insert(outline.end(), tip.begin() + 2, tip.end());
      outline.insert(outline.end(), {at(-w, top), at(-w, rim)});
      lid.push_back(outline);
    }
  m.add(flatFaceWithHoles(lid, panel).chip(chip(CrateChip::Lid)));
  return m.add(pictures);
}

// Fuel can, about 4.2 x 2.9 x 4.7: red walls with a yellow band, a dark
// foot and rim, a yellow label with a black drop on each half of the lid
// and the handle across it, every colour a face of its own (CrateChip).
Model mFuelCan() {
  auto chip = [](CrateChip c) { return uvr(uvCrateChip(c)); };
  const V3 mn = v3(-2.1f, 0, -2.35f), mx = v3(2.1f, 2.6f, 2.35f);
  Model m;
  const f32 bands[6] = {0, 0.15f, 1.1f, 1.6f, 2.45f, 2.6f};
  const CrateChip look[5] = {CrateChip::DarkRed, CrateChip::Red, CrateChip::Yellow, CrateChip::Red, CrateChip::DarkRed};
  for (int i = 0; i < 5; i++) m.add(box(v3(mn.x, bands[i], mn.z), v3(mx.x, bands[i + 1], mx.z), PX | NX | PZ | NZ).chip(chip(look[i])));
  std::vector<std::vector<P2>> lid = {{{mn.x, mn.z}, {mx.x, mn.z}, {mx.x, mx.z}, {mn.x, mx.z}}};
  Model labels;
  for (f32 zc : {-1.25f, 1.25f}) {
    const std::vector<P2> plate = {{-1.7f, zc - 0.7f}, {1.7f, zc - 0.7f}, {1.7f, zc + 0.7f}, {-1.7f, zc + 0.7f}};
    std::vector<P2> drop = {{0, zc - 0.55f}, {0.28f, zc - 0.15f}, {0.36f, zc + 0.1f}, {0.3f, zc + 0.32f}, {0.15f, zc + 0.45f},
                            {0, zc + 0.5f},  {-0.15f, zc + 0.45f}, {-0.3f, zc + 0.32f}, {-0.36f, zc + 0.1f}, {-0.28f, zc - 0.15f}};
    lid.push_back(plate);
    labels.add(flatFaceWithHoles({plate, drop}, mx.y).chip(chip(CrateChip::Yellow)));
    labels.add(flatFaceWithHoles({drop}, mx.y).chip(chip(CrateChip::Black)));
  }
  m.add(flatFaceWithHoles(lid, mx.y).chip(chip(CrateChip::Red))).add(labels);
  m.add(box(v3(-1.4f, 2.6f, -0.3f), v3(1.4f, 2.9f, 0.3f), ALL & ~NY).chip(chip(CrateChip::DarkRed)));
  return m;
}

// Repair kit: a white case whose lid sits in a grey gutter, with a solid
// red cross on the lid (one plus-shaped plate, so nothing overlaps).
Model mRepairKit() {
  Model m = box(v3(-2.75f, 0, -2.4f), v3(2.75f, 0.44f, 2.4f)).chip(prop(PropChip::White));
  for (int i = 0; i < m.vertexCount(); i++)
    if (m.nrm[i].y > 0.5f) {
      UvRect g = inset(prop(PropChip::DarkGrey));
      m.uv[2 * i] = (g.u0 + g.u1) / 2;
      m.uv[2 * i + 1] = (g.v0 + g.v1) / 2;
    }
  m.add(box(v3(-2.55f, 0.44f, -2.2f), v3(2.55f, 0.5f, 2.2f), ALL & ~NY).chip(prop(PropChip::White)));
  const f32 a = 0.45f, b = 1.5f;
  Model cross = extrudeY({{-a, -b}, {a, -b}, {a, -a}, {b, -a}, {b, a}, {a, a}, {a, b}, {-a, b}, {-a, a}, {-b, a}, {-b, -a}, {-a, -a}}, 0.5f, 0.52f);
  // Between two red columns of the canvas stripes: solid red.
  for (size_t i = 0; i < cross.uv.size(); i += 2) { cross.uv[i] = 3 / 64.f; cross.uv[i + 1] = 40 / 64.f; }
  m.add(cross);
  return snap(m, v3(-2.75f, 0, -2.4f), v3(2.75f, 0.52f, 2.4f));
}

// ---- farm ----

static Model gableHouse(f32 w, f32 wallH, f32 roofH, f32 d, UvRect wall, UvRect roof, f32 overhang = 0.4f) {
  Model m = box(v3(-w / 2, 0, -d / 2), v3(w / 2, wallH, d / 2), ALL & ~NY & ~PY).chip(wall);
  // Gable ends only: the sloping sides would fight with the roof planes.
  Model gable = extrudeZ({{-w / 2, wallH}, {w / 2, wallH}, {0, wallH + roofH}}, -d / 2, d / 2, true);
  m.add(keepFaces(gable, [](V3, V3 n) { return std::fabs(n.z) > 0.9f; }).chip(wall));
  f32 o = overhang;
  Model r1 = quad(v3(-w / 2 - o, wallH - o * roofH / (w / 2), d / 2 + o), v3(0, wallH + roofH, d / 2 + o),
                  v3(0, wallH + roofH, -d / 2 - o), v3(-w / 2 - o, wallH - o * roofH / (w / 2), -d / 2 - o));
  Model r2 = r1;
  r2.mirrorX();
  return m.add(r1.map(roof)).add(r2.map(roof));
}

// Barn: 16 x 10 x 20, base at y 0.
Model mBarn() {
  // Rusty sheets (one rust-brown texel of the boards chip, no grain bands)
  // under a dark ridge cap. The sheets are corrugated by their normals
  // alone: strips down the slope, tilted in turn toward the gables, catch the
  // sun in light and dark bands while the roof stays two flat planes.
  UvRect w = prop(PropChip::Wood);
  f32 ru = (w.u0 + w.u1) / 2, rv = (w.v0 + w.v1) / 2;
  const f32 hw = 15.2f / 2, wallH = 6, roofH = 3.6f, hd = 19.2f / 2, o = 0.4f;
  Model m = keepFaces(gableHouse(2 * hw, wallH, roofH, 2 * hd, inset(prop(PropChip::BarnRed)), {ru, rv, ru, rv}, o),
                      [](V3, V3 n) { return n.y < 0.5f; });
  const int kStrips = 24;
  const f32 eaveY = wallH - o * roofH / hw, z0 = hd + o, len = 2 * (hd + o);
  Model sheet;
  for (int k = 0; k < kStrips; k++) {
    const f32 za = z0 - len * k / kStrips, zb = z0 - len * (k + 1) / kStrips;
    Model s = quad(v3(-hw - o, eaveY, za), v3(0, wallH + roofH, za), v3(0, wallH + roofH, zb), v3(-hw - o, eaveY, zb));
    const f32 tilt = (k & 1) ? 0.7f : -0.7f;
    for (V3& n : s.nrm) n = unit(v3(n.x, n.y, n.z + tilt));
    sheet.add(s);
  }
  sheet.map({ru, rv, ru, rv});
  Model other = sheet;
  other.mirrorX();
  m.add(sheet).add(other);
  m.add(extrudeZ({{-0.45f, 9.6f - 0.25f}, {0.45f, 9.6f - 0.25f}, {0, 9.6f + 0.12f}}, -10, 10, false).chip(prop(PropChip::DarkGrey)));
  m.add(box(v3(-2.5f, 0, -9.7f), v3(2.5f, 4.5f, -9.6f), NZ).chip(prop(PropChip::White)));
  fit(m, v3(-8, 0, -10), v3(8, 10, 10));
  return m;
}

// Burnt barn: the same footprint, walls broken down.
Model mBarnWreck() {
  Model m = box(v3(-7.6f, 0, -9.55f), v3(-6.8f, 3.2f, 9.55f), ALL & ~NY);
  m.add(box(v3(6.8f, 0, -9.55f), v3(7.6f, 2.1f, 4), ALL & ~NY));
  // The end walls stop just inside the side walls' outer faces.
  m.add(extrudeX({{-9.6f, 0}, {-9.6f, 4.5f}, {-6, 2.5f}, {-2, 1.2f}, {-2, 0}}, -7.55f, 7.55f));
  m.add(extrudeX({{6, 0}, {9.6f, 0}, {9.6f, 3.8f}, {7, 3.0f}}, -7.55f, 2.0f));
  m.add(box(v3(-8, 0, -10), v3(8, 0.6f, 10), ALL & ~NY));
  m.add(box(v3(-4, 0.6f, -3), v3(5, 1.2f, 1), ALL & ~NY).transform(rotY(20)));
  m.chip(prop(PropChip::BarnRed));
  fit(m, v3(-8, 0, -10), v3(8, 4.5f, 10));
  return m;
}

Model mShed() {
  Model m = box(v3(-2.8f, 0, -3.6f), v3(2.8f, 3.2f, 3.6f), ALL & ~NY & ~PY).chip(prop(PropChip::Wood));
  m.add(extrudeX({{-3.75f, 3.0f}, {3.75f, 3.0f}, {3.75f, 3.3f}, {-3.75f, 4.2f}}, -3, 3).chip(prop(PropChip::DarkGrey)));
  m.add(box(v3(-1, 0, -3.65f), v3(1, 2.4f, -3.6f), NZ).chip(prop(PropChip::Black)));
  return snap(m, v3(-3, 0, -3.75f), v3(3, 4.2f, 3.75f));
}

Model mSilo() {
  Model m = cylinder(4, 0, 15.5f, 16, false, false);
  m.add(lathe({{4, 15.5f}, {3.5f, 17.0f}, {2.2f, 17.9f}, {0, 18.2f}}, 16));
  for (int i = 0; i < m.vertexCount(); i++) {
    V3 p = m.pos[i];
    m.uv[2 * i] = std::atan2(p.z, p.x) / kPi + 1;
    m.uv[2 * i + 1] = p.y / 6;
  }
  return snap(m, v3(-4, 0, -4), v3(4, 18.2f, 4));
}

Model mHayStack() {
  // A dome of bale courses: each row steps in a little, so from above the
  // stack shows rings of bales rather than one flat cake.
  Model m = lathe({{6.7f, 0}, {6.6f, 0.55f}, {6.15f, 0.62f}, {6.0f, 1.15f}, {5.35f, 1.22f}, {5.1f, 1.7f}, {4.2f, 1.78f},
                   {3.9f, 2.15f}, {2.8f, 2.22f}, {2.5f, 2.45f}, {1.2f, 2.52f}, {0, 2.6f}},
                  12, false, 15);
  m.transform(scale(1, 1, 6.5f / 6.7f));
  for (int i = 0; i < m.vertexCount(); i++) {
    m.uv[2 * i] = m.pos[i].x / 6.7f;
    m.uv[2 * i + 1] = m.pos[i].z / 6.5f + m.pos[i].y * 0.2f;
  }
  V3 mn, mx;
  m.bounds(&mn, &mx);
  return fit(m, v3(-6.7f, 0, -6.5f), v3(6.7f, 2.6f, 6.5f));
}

// Roof tiles (58, 59): tiles in v 0..0.75, plain wall below.
static const UvRect kTiles = {0.05f, 0.05f, 0.95f, 0.7f};
static const UvRect kPlaster = {0.3f, 0.8f, 0.7f, 0.95f};
// Tile cells: the whole tile area (three rows, four seamless columns) with
// half a texel kept clear of the plaster band; one cell per 4 x 2.4 units.
static const UvRect kTileCells = {0.5f / 32, 0.5f / 32, 31.5f / 32, 23.5f / 32};

// Hut with a flat roof; stilts reach down to y -5 (hidden under estate lawns).
Model mSiteBlock() {
  Model m = box(v3(-6.8f, 0.3f, -4.4f), v3(6.8f, 5.4f, 4.4f), ALL & ~NY & ~PY).chip(kPlaster);
  m.add(box(v3(-7.1f, -0.2f, -4.7f), v3(7.1f, 0.3f, 4.7f), ALL).map(kTiles));    // floor deck
  m.add(box(v3(-7.5f, 5.4f, -5), v3(7.5f, 6, 5), ALL & ~PY).map(kTiles));       // flat roof slab
  m.add(tiledFace({v3(-7.5f, 6, 5), v3(7.5f, 6, 5), v3(7.5f, 6, -5), v3(-7.5f, 6, -5)}, v3(0, 1, 0), v3(1, 0, 0), 4, 2.4f, kTileCells));
  // Window shutters along both long sides and a door at the -x end.
  for (f32 z : {-4.45f, 4.4f})
    for (f32 x : {-4.5f, -1.5f, 1.5f, 4.5f}) m.add(box(v3(x - 0.9f, 2.2f, z), v3(x + 0.9f, 4.0f, z + 0.05f)).map(kTiles));
  m.add(box(v3(-6.85f, 0.3f, -0.8f), v3(-6.8f, 3.6f, 0.8f), NX).map(kTiles));
  for (f32 x : {-6.6f, -2.2f, 2.2f, 6.6f})
    for (f32 z : {-4.3f, 4.3f}) m.add(box(v3(x - 0.35f, -5, z - 0.35f), v3(x + 0.35f, -0.2f, z + 0.35f), ALL & ~NY & ~PY).chip(kPlaster));
  return snap(m, v3(-7.5f, -5, -5), v3(7.5f, 6, 5));
}

// A texel of a tile's lower shadow: darker than the tiles in both pictures.
static const f32 kRidgeU = 4.5f / 32, kRidgeV = 7.5f / 32;

// A low tent of ridge tiles along p-q, its crest `lift` above the line.
static Model ridgeCap(V3 p, V3 q, f32 w, f32 lift) {
  V3 d = unit(q - p);
  V3 side = unit(cross(d, v3(0, 1, 0))) * w;
  V3 up = v3(0, lift, 0), down = v3(0, -0.05f, 0);
  Model m = face({p + up, q + up, q + side + down, p + side + down}, side + v3(0, w, 0));
  m.add(face({p + up, p - side + down, q - side + down, q + up}, side * -1.f + v3(0, w, 0)));
  for (size_t i = 0; i < m.uv.size(); i += 2) { m.uv[i] = kRidgeU; m.uv[i + 1] = kRidgeV; }
  return m;
}

// Hip roof over mn..mx rising h: each plane tiled in its own rows (parallel
// to its eave), with darker caps on the ridge and the four hips.
static Model hipRoof(V3 mn, V3 mx, f32 h) {
  const f32 lift = 0.06f;
  f32 i = std::fmin(mx.x - mn.x, mx.z - mn.z) / 2 - 0.01f, y0 = mn.y, y1 = mn.y + h - lift;
  V3 A = v3(mn.x, y0, mn.z), B = v3(mx.x, y0, mn.z), C = v3(mx.x, y0, mx.z), D = v3(mn.x, y0, mx.z);
  V3 TA = v3(mn.x + i, y1, mn.z + i), TB = v3(mx.x - i, y1, mn.z + i), TC = v3(mx.x - i, y1, mx.z - i), TD = v3(mn.x + i, y1, mx.z - i);
  Model m = tiledFace({A, B, TB, TA}, v3(0, 1, -1), v3(1, 0, 0), 4, 2.4f, kTileCells);
  m.add(tiledFace({C, D, TD, TC}, v3(0, 1, 1), v3(-1, 0, 0), 4, 2.4f, kTileCells));
  m.add(tiledFace({D, A, TA, TD}, v3(-1, 1, 0), v3(0, 0, -1), 4, 2.4f, kTileCells));
  m.add(tiledFace({B, C, TC, TB}, v3(1, 1, 0), v3(0, 0, 1), 4, 2.4f, kTileCells));
  bool alongX = mx.x - mn.x >= mx.z - mn.z;
  V3 r0 = alongX ? (TA + TD) * 0.5f : (TA + TB) * 0.5f, r1 = alongX ? (TB + TC) * 0.5f : (TD + TC) * 0.5f;
  m.add(ridgeCap(r0, r1, 0.15f, lift));
  // Hip caps start a little up the hip so they stay inside the eaves.
  const V3 corners[4] = {A, B, C, D}, tops[4] = {TA, TB, TC, TD};
  f32 f = 0.22f / (i * 1.41421f);
  for (int k = 0; k < 4; k++) m.add(ridgeCap(corners[k] + (tops[k] - corners[k]) * f, tops[k], 0.15f, lift));
  return m;
}

// Farmhouse: 30 x 6 x 20, T-shaped plan.
Model mFarmhouse() {
  Model m = box(v3(-14.5f, 0, -9.5f), v3(14.5f, 3.4f, -1.5f), ALL & ~NY & ~PY).chip(kPlaster);
  m.add(box(v3(-4, 0, -1.5f), v3(4, 3.4f, 9.5f), ALL & ~NY & ~PY).chip(kPlaster));
  m.add(hipRoof(v3(-15, 3.4f, -10), v3(15, 6, -1), 2.6f));
  m.add(hipRoof(v3(-4.5f, 3.4f, -1.5f), v3(4.5f, 6, 10), 2.6f).transform(move(0, -0.05f, 0)));
  return fit(m, v3(-15, 0, -10), v3(15, 6, 10));
}

Model mHouseSquare() {
  Model m = box(v3(-9.5f, 0, -9.5f), v3(9.5f, 3.4f, 9.5f), ALL & ~NY & ~PY).chip(kPlaster);
  m.add(hipRoof(v3(-10, 3.4f, -10), v3(10, 6, 10), 2.6f));
  m.add(box(v3(-1.2f, 0, -9.55f), v3(1.2f, 2.4f, -9.5f), NZ).chip({0.85f, 0.85f, 0.95f, 0.95f}));
  return snap(m, v3(-10, 0, -10), v3(10, 6, 10));
}

// Helipad: x, z -10..10, y 0.06..0.48. The deck lies low (the landing box
// is flattened to y 0.06) so that the corner lights at (+-5, 0.25, +-5)
// shine above it; a kerb runs round it. The deck's top is cut into its
// markings, a white border, a yellow ring and the H, each a face of its own
// in a flat colour, so their edges are the model's and stay sharp however
// close the landed camera looks; the concrete between them is projected
// once across the deck. The pieces share their borders and nothing lies on
// anything else.
Model mHelipad() {
  Model m = box(v3(-9.6f, 0.06f, -9.6f), v3(9.6f, 0.14f, 9.6f), ALL & ~NY & ~PY);
  // The four kerbs meet in a pinwheel, each owning one corner.
  for (int k = 0; k < 4; k++) {
    Model kerb = taperBox(v3(-10, 0.06f, -10), v3(9.6f, 0.48f, -9.6f), 0.05f, 0.05f, ALL & ~NY);
    m.add(kerb.transform(rotY(90.f * k)));
  }
  const UvRect kerbChip = uvr(uvGrid4((int)PadChip::Kerb)), white = uvr(uvGrid4((int)PadChip::White)),
               yellow = uvr(uvGrid4((int)PadChip::Yellow));
  m.chip(kerbChip);
  auto square = [](f32 h) { return std::vector<P2>{{-h, -h}, {h, -h}, {h, h}, {-h, h}}; };
  const std::vector<P2> ringOut = ngon(48, 6.9f), ringIn = ngon(48, 6.2f);
  const std::vector<P2> h = {{-3.1f, -4}, {-1.6f, -4}, {-1.6f, -0.6f}, {1.6f, -0.6f}, {1.6f, -4}, {3.1f, -4},
                             {3.1f, 4},   {1.6f, 4},   {1.6f, 0.6f},   {-1.6f, 0.6f}, {-1.6f, 4}, {-3.1f, 4}};
  const f32 top = 0.14f;
  const UvRect concrete = {kHelipadConcrete.u0 + 2 / 64.f, kHelipadConcrete.v0 + 2 / 64.f, kHelipadConcrete.u1 - 2 / 64.f,
                           kHelipadConcrete.v1 - 2 / 64.f};
  for (const auto& rings : {std::vector<std::vector<P2>>{square(9.6f), square(9.2f)}, {square(8.7f), ringOut}, {ringIn, h}}) {
    Model deck = flatFaceWithHoles(rings, top);
    m.add(projectPlanar(deck, 1, v3(-9.6f, 0, -9.6f), v3(9.6f, 0, 9.6f), concrete));
  }
  m.add(flatFaceWithHoles({square(9.2f), square(8.7f)}, top).chip(white));
  m.add(flatFaceWithHoles({ringOut, ringIn}, top).chip(yellow));
  m.add(flatFaceWithHoles({h}, top).chip(white));
  return snap(m, v3(-10, 0.06f, -10), v3(10, 0.48f, 10));
}

// Wind turbine: origin at the hub, tower 50 down, nacelle reaching back to +z
// (the spinner turns with the rotor model).
Model mTurbineTower() {
  Model m = cone(1.9f, 1.0f, -50, -2, 10, false).chip(prop(PropChip::White));
  m.add(taperBox(v3(-1.9f, -2.25f, -1.7f), v3(1.9f, 2.4f, 7.79f), 0.3f, 0.3f).chip(prop(PropChip::White)));
  return m;
}

// Rotor: three blades in the x-y plane just in front of the nacelle.
Model mTurbineRotor() {
  Model m = alongZ(cone(0.0f, 1.2f, 1.5f, 3.4f, 8, false)).chip(prop(PropChip::LightGrey));
  for (int i = 0; i < 3; i++) {
    Model blade = extrudeZ({{-0.6f, 1}, {0.9f, 1}, {0.3f, 22}, {-0.2f, 22}}, -2.3f, -2.1f);
    m.add(blade.transform(rotZ(120.f * i)).chip(prop(PropChip::White)));
  }
  return m;
}

// Fence: 10 long, 4 high, 0.72 thick; the picture repeats once per 10 units.
Model mFence() {
  Model m;
  // v stops half a texel short of both edges of the 32-texel pictures, so
  // a repeating bind never blends the top row into the bottom one.
  const f32 top = 0.5f / 32, bottom = 31.5f / 32;
  for (f32 z : {-0.36f, 0.36f}) {
    V3 n = v3(0, 0, z < 0 ? -1.f : 1.f);
    int b = m.vertexCount();
    m.vertex(v3(-5, 0, z), 0, bottom, n);
    m.vertex(v3(5, 0, z), 1, bottom, n);
    m.vertex(v3(5, 4, z), 1, top, n);
    m.vertex(v3(-5, 4, z), 0, top, n);
    if (z > 0) { m.tri(b, b + 1, b + 2); m.tri(b, b + 2, b + 3); }
    else { m.tri(b, b + 2, b + 1); m.tri(b, b + 3, b + 2); }
  }
  return m;
}

Model mGardenItem() {
  Model m = box(v3(-2, 0, -2), v3(2, 0.15f, 2), ALL & ~NY).chip(prop(PropChip::Sandstone));
  m.add(box(v3(-1.5f, 0.15f, -1.5f), v3(1.5f, 0.2f, 1.5f), PY).chip(prop(PropChip::Green)));
  return m;
}

// Farm machines on the white vehicle paint (35), tinted.
static Model wheel(f32 r, f32 w, f32 x, f32 y, f32 z) { return wheelX(r, w, x, y, z, 10).chip(vchip(VehicleChip::Tyre)); }

Model mTractor() {
  Model m = box(v3(-0.7f, 0.6f, -2.2f), v3(0.7f, 1.5f, 0.4f)).chip(vchip(VehicleChip::Paint));
  m.add(taperBox(v3(-0.9f, 1.0f, 0.2f), v3(0.9f, 2.9f, 1.8f), 0.1f, 0.1f).chip(vchip(VehicleChip::Glass)));
  m.add(box(v3(-1.0f, 2.8f, 0.1f), v3(1.0f, 3.0f, 1.9f)).chip(vchip(VehicleChip::Paint)));
  m.add(cylinder(0.08f, 1.5f, 2.4f, 5, true, false, false).transform(move(0.4f, 0, -1.6f)).chip(vchip(VehicleChip::Black)));
  m.add(wheel(0.55f, 0.35f, -1.3f, 0.55f, -1.6f)).add(wheel(0.55f, 0.35f, 1.3f, 0.55f, -1.6f));
  m.add(wheel(0.9f, 0.45f, -1.25f, 0.9f, 1.0f)).add(wheel(0.9f, 0.45f, 1.25f, 0.9f, 1.0f));
  return fit(m, v3(-1.5f, 0, -2.2f), v3(1.5f, 3, 2.2f));
}

Model mCombine() {
  Model m = box(v3(-2.2f, 1.2f, -2.5f), v3(2.2f, 4.0f, 4.8f)).chip(vchip(VehicleChip::Paint));
  m.add(taperBox(v3(-1.2f, 4.0f, -2.4f), v3(1.2f, 5.6f, 0.2f), 0.1f, 0.1f).chip(vchip(VehicleChip::Glass)));
  m.add(box(v3(-4.4f, 0.3f, -5.15f), v3(4.4f, 1.5f, -3.2f)).chip(vchip(VehicleChip::Paint2)));
  m.add(box(v3(-0.6f, 1.0f, -3.3f), v3(0.6f, 2.2f, -2.4f)).chip(vchip(VehicleChip::Metal)));
  m.add(box(v3(1.8f, 3.6f, 3.0f), v3(2.4f, 4.2f, 5.15f)).chip(vchip(VehicleChip::Metal)));
  m.add(wheel(1.3f, 0.8f, -2.5f, 1.3f, -1.4f)).add(wheel(1.3f, 0.8f, 2.5f, 1.3f, -1.4f));
  m.add(wheel(0.8f, 0.5f, -2.3f, 0.8f, 3.6f)).add(wheel(0.8f, 0.5f, 2.3f, 0.8f, 3.6f));
  return fit(m, v3(-4.4f, 0, -5.15f), v3(4.4f, 5.6f, 5.15f));
}

// Grass edge: a low ridge of two faces, each split at x 0 (12 vertices, 8
// triangles); v = 0.5 + 0.02 x keeps widened copies seamless.
Model mRoadEdge() {
  Model m;
  for (int side = 0; side < 2; side++) {
    f32 zo = side ? 2.f : -2.f;
    V3 n = unit(v3(0, 4, side ? 0.5f : -0.5f));
    int b = m.vertexCount();
    for (f32 x : {-7.f, 0.f, 7.f}) {
      m.vertex(v3(x, 0, zo), side ? 1.f : 0.f, 0.5f + 0.02f * x, n);
      m.vertex(v3(x, 0.5f, 0), 0.5f, 0.5f + 0.02f * x, n);
    }
    for (int s = 0; s < 2; s++) {
      int lo0 = b + 2 * s, hi0 = lo0 + 1, lo1 = lo0 + 2, hi1 = lo0 + 3;
      if (side) { m.tri(lo0, hi1, hi0); m.tri(lo0, lo1, hi1); }
      else { m.tri(lo0, hi0, hi1); m.tri(lo0, hi1, lo1); }
    }
  }
  return m;
}

// ---- harbour ----
// Hull pieces: 8 wide, 10 long, deck at y 3.113; the bow toward +z.
static const f32 kDeck = 3.113f;

static Model hullSection(const std::vector<P2>& plan, bool hatch = false) {
  // Plan outline (a = x, b = z) at deck level; the boot band below y 1.
  Model m = extrudeY(plan, 1.0f, kDeck, false, false).chip(ship(ShipChip::Hull));
  std::vector<P2> low;
  for (P2 p : plan) low.push_back({p.a * 0.92f, p.b});
  Model boot = extrudeY(low, 0.0f, 1.0f, false, true).chip(ship(ShipChip::Boot));
  // Deck: planks running along the hull at one density however long the
  // piece, inside a light edge band that outlines the ship from above.
  std::vector<P2> inner = insetOutline(plan, 0.35f);
  const UvRect planks = inset(ship(ShipChip::Deck));
  if (hatch) {
    // A cargo hatch cover flush in the deck (a raised one would pass the
    // deck height the containers stand on): the panel-lined chip over the
    // middle, planks in four strips round it, so no two faces overlap.
    const f32 hx = 2.4f, hz = 3.9f, ox = inner[1].a, oz = inner[2].b;  // inner: +-3.65, +-4.65
    const f32 strips[4][4] = {{-ox, -oz, -hx, oz}, {hx, -oz, ox, oz}, {-hx, -oz, hx, -hz}, {-hx, hz, hx, oz}};
    for (const auto& r : strips)
      m.add(tiledFace({v3(r[0], kDeck, r[1]), v3(r[2], kDeck, r[1]), v3(r[2], kDeck, r[3]), v3(r[0], kDeck, r[3])},
                      v3(0, 1, 0), v3(0, 0, 1), 2.5f, 2.0f, planks));
    m.add(flatQuad(-hx, -hz, hx, hz, kDeck, inset(ship(ShipChip::Camo3), 0.125f)));
  } else {
    std::vector<V3> ring;
    for (P2 p : inner) ring.push_back(v3(p.a, kDeck, p.b));
    m.add(tiledFace(ring, v3(0, 1, 0), v3(0, 0, 1), 2.5f, 2.0f, planks));
  }
  UvRect edge = inset(ship(ShipChip::LightGrey));
  for (size_t i = 0; i < plan.size(); i++) {
    size_t j = (i + 1) % plan.size();
    if (std::fabs(plan[i].a - plan[j].a) + std::fabs(plan[i].b - plan[j].b) < 1e-4f) continue;
    m.add(face({v3(plan[i].a, kDeck, plan[i].b), v3(plan[j].a, kDeck, plan[j].b), v3(inner[j].a, kDeck, inner[j].b),
                v3(inner[i].a, kDeck, inner[i].b)},
               v3(0, 1, 0)).map(edge));
  }
  return m.add(boot);
}

Model mHullMid() { return hullSection({{-4, -5}, {4, -5}, {4, 5}, {-4, 5}}, true); }
Model mHullBow() { return hullSection({{-4, -5}, {4, -5}, {3.6f, 1}, {2.2f, 3.8f}, {0, 5}, {-2.2f, 3.8f}, {-3.6f, 1}}); }
Model mHullStern() { return hullSection({{-3.4f, -5}, {-2.2f, -5}, {2.2f, -5}, {3.4f, -5}, {4, -2}, {4, 5}, {-4, 5}, {-4, -2}}); }

// Superstructure, set at (0, 3.113, -1.8) on its hull piece: two decks up
// to y 4.345, where the bridge top stands at (0, 4.345, 1.071) of this frame;
// it ends before the funnels at z 2.0 of the piece.
// A deck house: walls carry the window band, the roof is grey metal.
static Model deckHouse(V3 mn, V3 mx) {
  Model m = box(mn, mx, ALL & ~NY & ~PY).map(inset(ship(ShipChip::Windows), 0.125f));
  return m.add(box(mn, mx, PY).chip(ship(ShipChip::LightGrey)));
}

Model mBridge() {
  return deckHouse(v3(-3.4f, 0, -3.0f), v3(3.4f, 2.2f, 2.9f)).add(deckHouse(v3(-2.8f, 2.2f, -2.2f), v3(2.8f, 4.345f, 2.9f)));
}

Model mFunnel() {
  Model m = cone(0.9f, 0.75f, 0, 4.8f, 10, false).chip(ship(ShipChip::FunnelBody));
  m.add(cylinder(0.78f, 4.6f, 5.5f, 10, false, false).chip(ship(ShipChip::FunnelBand)));
  m.add(disc(0.78f, 10, 5.5f).chip(ship(ShipChip::Black)));
  return m;
}

Model mBridgeTop() {
  Model m = deckHouse(v3(-2.2f, 0, -1.4f), v3(2.2f, 0.9f, 1.6f));
  return m.add(box(v3(-2.4f, 0.9f, -1.6f), v3(2.4f, 1.02f, 1.8f)).chip(ship(ShipChip::LightGrey)));
}

// Cargo mast 18.4 high with a lookout at (0.038, 8.907, -0.53) and radar
// arms reaching (+-1.14, 12.2, 0.37); two derricks lean out from its foot.
Model mMast() {
  Model m = cone(0.34f, 0.16f, 0, 18.4f, 6, true, false).chip(ship(ShipChip::LightGrey));
  m.add(cylinder(0.9f, 8.55f, 8.907f, 8, true, true, false).transform(move(0.038f, 0, -0.53f)).chip(ship(ShipChip::LightGrey)));
  for (f32 x : {-0.85f, 0.85f})
    m.add(box(v3(x - 0.05f, 8.907f, -1.3f), v3(x + 0.05f, 9.6f, 0.25f), ALL & ~NY).transform(move(0.038f, 0, 0)).chip(ship(ShipChip::LightGrey)));
  m.add(box(v3(-1.3f, 12.0f, 0.22f), v3(1.3f, 12.2f, 0.52f)).chip(ship(ShipChip::LightGrey)));
  for (f32 s : {-1.f, 1.f}) {
    Model boom = cylinder(0.12f, 0, 9.5f, 5, true, false, false);
    m.add(boom.transform(move(0, 2.0f, 0.3f * s) * rotX(s * 38)).chip(ship(ShipChip::DarkMetal)));
  }
  m.add(box(v3(-0.7f, 0, -0.7f), v3(0.7f, 1.6f, 0.7f), ALL & ~NY).chip(ship(ShipChip::Super)));
  return snap(m, v3(-1.3f, 0, -6), v3(1.3f, 18.4f, 6));
}

Model mRadarBar() {
  Model m = box(v3(-1.3f, 0.25f, -0.12f), v3(1.3f, 0.45f, 0.12f)).chip(ship(ShipChip::LightGrey));
  m.add(cylinder(0.08f, 0, 0.25f, 6, false, false, false).chip(ship(ShipChip::DarkMetal)));
  return m;
}

// Median strip: two pointed end clusters joined by the long faces; every
// vertex has |u - 0.5| > 0.4 (u = 0.5 + 0.1 x).
Model mRoadMid() {
  const f32 pts[7][2] = {{6.9f, 0}, {6.75f, 0.9f}, {6.2f, 1.6f}, {5.0f, 2.0f}, {-5.0f, 2.0f}, {-6.2f, 1.6f}, {-6.75f, 0.9f}};
  std::vector<V3> r;
  for (auto& p : pts) r.push_back(v3(p[0], 0, p[1]));
  r.push_back(v3(-6.9f, 0, 0));
  for (int i = 6; i >= 1; i--) r.push_back(v3(pts[i][0] < 0 ? pts[i][0] : pts[i][0], 0, -pts[i][1]));
  // r now runs round: +x tip, +z side, -x tip, -z side; 14 points.
  Model m;
  V3 up = v3(0, 1, 0);
  for (V3 p : r) m.vertex(p, 0.5f + 0.1f * p.x, (p.z + 2) / 4, up);
  // Strip across: pair i on +z with its mirror on -z.
  int n = 14;
  auto mirror = [&](int i) { return (14 - i) % n; };
  for (int i = 0; i < 7; i++) {
    int a = i, b = i + 1, c = mirror(i + 1), d = mirror(i);
    if (a == d) { m.tri(a, c, b); continue; }
    if (b == c) { m.tri(a, d, b); continue; }
    m.tri(a, d, c);
    m.tri(a, c, b);
  }
  for (size_t t = 0; t < m.idx.size(); t += 3) {
    V3 a = m.pos[m.idx[t]], b = m.pos[m.idx[t + 1]], c = m.pos[m.idx[t + 2]];
    if (cross(b - a, c - a).y < 0) std::swap(m.idx[t + 1], m.idx[t + 2]);
  }
  return m.padTo(26);
}

// Quay wall: 20 along z, its top near y 5.5 on the water (-x) side.
Model mQuayWall() {
  Model m = extrudeZ({{-6, -4}, {-5.2f, -4}, {-5.2f, 5.0f}, {-4.0f, 5.0f}, {-4.0f, 5.5f}, {-6.2f, 5.5f}, {-6.2f, 5.0f}, {-6, 5.0f}}, -10, 10);
  for (int i = 0; i < m.vertexCount(); i++) {
    V3 p = m.pos[i], n = m.nrm[i];
    m.uv[2 * i] = std::fabs(n.z) > 0.5f ? p.x / 4 : p.z / 10;
    m.uv[2 * i + 1] = std::fabs(n.y) > 0.5f ? p.x / 4 : -p.y / 4;
  }
  return m;
}

// Rail on a quay wall: 8.5 long along z.
Model mQuayRail() {
  Model m = box(v3(-0.1f, 1.0f, -4.25f), v3(0.1f, 1.15f, 4.25f));
  for (f32 z : {-4.0f, -1.3f, 1.3f, 4.0f}) m.add(box(v3(-0.06f, 0, z - 0.06f), v3(0.06f, 1.0f, z + 0.06f), ALL & ~NY));
  m.add(box(v3(-0.05f, 0.5f, -4.1f), v3(0.05f, 0.58f, 4.1f)));
  for (int i = 0; i < m.vertexCount(); i++) {
    m.uv[2 * i] = 0.1f + m.pos[i].z * 0.01f;
    m.uv[2 * i + 1] = 0.1f + m.pos[i].y * 0.05f;
  }
  return m;
}

// Second median piece: a planter, brick-tiled walls and a planted top under
// a coping, swept along x with pentagonal end caps (14 triangles, 36
// vertices). The walls repeat along the length (u = 0.5 + 0.1 x, so the
// stretch keeps their scale); the top and the caps sample fixed texels away
// from the stretched u bands, so they look the same at every length: the top
// reads the weeds in one joint of the tiles across its width: coping and
// soil at both edges, a lighter crown along the middle.
Model mRoadMid2() {
  Model m = extrudeX({{-1, 0}, {-1, 0.9f}, {0, 1.25f}, {1, 0.9f}, {1, 0}}, -5, 5, true);
  // The sweep closes the ring along the bottom: drop that face.
  Model keep = keepFaces(m, [](V3, V3 n) { return n.y > -0.9f; });
  const TexRect& pl = kPavers87Weeds;
  const f32 mid = 0.5f * (pl.x0 + pl.x1), half = 0.5f * (pl.x1 - pl.x0) - 0.5f;
  for (int i = 0; i < keep.vertexCount(); i++) {
    V3 p = keep.pos[i], n = keep.nrm[i];
    f32 u, v;
    if (std::fabs(n.x) > 0.9f) {  // end cap: tiles, centred on the sheet
      u = (64 + 12.8f * p.z) / 128;
      v = (1 + 12.8f * (1.25f - p.y)) / 128;
    } else if (n.y > 0.3f) {  // planted top: coping at z = +-1, crown at 0
      u = (mid + half * p.z) / 128;
      v = (pl.y0 + 1.0f) / 128;
    } else {  // walls: one tile row, its top just under a joint
      u = 0.5f + 0.1f * p.x;
      v = (1 + 12.8f * (0.9f - p.y)) / 128;
    }
    keep.uv[2 * i] = u;
    keep.uv[2 * i + 1] = v;
  }
  return keep.padTo(36);
}

// Street lamp: 0.9 x 10.1 x 5.2, its arm reaching toward -z.
Model mStreetLamp() {
  Model m = box(v3(-0.45f, 0, -0.45f), v3(0.45f, 0.6f, 0.45f), ALL & ~NY).chip(prop(PropChip::DarkGrey));
  m.add(cone(0.2f, 0.13f, 0.6f, 9.8f, 6, false, false).chip(prop(PropChip::DarkGrey)));
  m.add(box(v3(-0.1f, 9.6f, -4.4f), v3(0.1f, 9.85f, 0.15f)).chip(prop(PropChip::DarkGrey)));
  // A light housing, so the head reads from above against the asphalt.
  m.add(taperBox(v3(-0.35f, 9.55f, -4.75f), v3(0.35f, 10.1f, -3.9f), 0.15f, 0.15f).chip(prop(PropChip::LightGrey)));
  m.add(box(v3(-0.3f, 9.5f, -4.7f), v3(0.3f, 9.55f, -3.95f), NY).chip(prop(PropChip::Yellow)));
  return fit(m, v3(-0.45f, 0, -4.75f), v3(0.45f, 10.1f, 0.45f));
}

// Awning over one facade cell, from the wall (z 0) out toward -z; uv within
// v 0..0.25, the top stripe row.
Model mAwningModel() {
  // Fronts face up and out, away from the wall.
  Model m = quad(v3(5, 3.0f, -2.6f), v3(-5, 3.0f, -2.6f), v3(-5, 4.2f, 0), v3(5, 4.2f, 0));
  m.add(quad(v3(5, 2.5f, -2.6f), v3(-5, 2.5f, -2.6f), v3(-5, 3.0f, -2.6f), v3(5, 3.0f, -2.6f)));
  for (int i = 0; i < m.vertexCount(); i++) {
    m.uv[2 * i] = (m.pos[i].x + 5) / 10;
    m.uv[2 * i + 1] = 0.01f + 0.23f * (4.2f - m.pos[i].y) / 1.7f;
  }
  return m;
}

// Harbour crane: base (-4,0,-4)..(4,7,4), cabin up to 11.4, jib toward -z.
Model mCraneModel() {
  Model m;
  for (f32 x : {-3.6f, 3.6f})
    for (f32 z : {-3.6f, 3.6f}) m.add(box(v3(x - 0.4f, 0, z - 0.4f), v3(x + 0.4f, 6.2f, z + 0.4f), ALL & ~NY & ~PY).chip(prop(PropChip::Yellow)));
  m.add(box(v3(-4, 6.2f, -4), v3(4, 7, 4)).chip(prop(PropChip::Yellow)));
  m.add(box(v3(-2, 7, -2), v3(2, 11.4f, 2), ALL & ~NY).chip(prop(PropChip::Yellow)));
  m.add(box(v3(-2.05f, 9.4f, -2.05f), v3(2.05f, 10.6f, -1.0f), NZ | PX | NX).chip(prop(PropChip::Glass)));
  m.add(extrudeX({{-24, 10.2f}, {-24, 11.0f}, {1.95f, 11.4f}, {1.95f, 10.2f}}, -0.7f, 0.7f).chip(prop(PropChip::Yellow)));
  m.add(box(v3(-0.6f, 10.2f, 2), v3(0.6f, 12.5f, 5.5f)).chip(prop(PropChip::DarkGrey)));
  m.add(box(v3(-0.05f, 3.5f, -21.05f), v3(0.05f, 10.2f, -20.95f)).chip(prop(PropChip::Black)));
  return m;
}

// Pier wall: upright quad facing the water (-z), 4 high.
Model mPier() {
  Model m;
  V3 n = v3(0, 0, -1);
  m.vertex(v3(-5, 0, 0), 1, 1, n);
  m.vertex(v3(5, 0, 0), 0, 1, n);
  m.vertex(v3(5, 4, 0), 0, 0, n);
  m.vertex(v3(-5, 4, 0), 1, 0, n);
  m.tri(0, 2, 1);
  m.tri(0, 3, 2);
  // u linear in x: u = (5 - x) / 10 reads left to right from the water.
  return m;
}

Model mFountainBasin() {
  Model m = lathe({{7.0f, 0}, {7.0f, 0.8f}, {6.3f, 0.9f}}, 16, false, 11.25f).chip(prop(PropChip::Sandstone));
  // A blue floor under the mostly mirroring water, so from above the basin
  // reads as water rather than a steel dish.
  m.add(lathe({{6.3f, 0.9f}, {6.1f, 0.2f}, {0.01f, 0.2f}}, 16, false, 11.25f).chip(prop(PropChip::Blue)));
  return m;
}

Model mFountainWater() {
  Model m = disc(6.15f, 16, 0.6f);
  for (int i = 0; i < m.vertexCount(); i++) {
    f32 a = std::atan2(m.pos[i].z, m.pos[i].x);
    m.nrm[i] = unit(v3(0.1f * std::cos(a * 3), 1, 0.1f * std::sin(a * 2)));
  }
  return m;
}

Model mStatue() {
  Model m = box(v3(-1.2f, 0, -1.2f), v3(1.2f, 2.4f, 1.2f), ALL & ~NY).chip(prop(PropChip::Sandstone));
  m.add(box(v3(-1.4f, 2.4f, -1.4f), v3(1.4f, 2.7f, 1.4f)).chip(prop(PropChip::Sandstone)));
  Model fig = mPersonStand();
  fig.transform(move(0, 2.7f, 0) * scale(2.2f, 2.2f, 2.2f));
  for (size_t i = 0; i < fig.uv.size(); i += 2) { fig.uv[i] = 0.375f; fig.uv[i + 1] = 0.125f; }
  fig.chip(prop(PropChip::LightGrey));
  return m.add(fig);
}
