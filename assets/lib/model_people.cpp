// People: the six poses, the seated occupant, the rider and the end-scene
// figures. People look along +z with their feet at y 0.
#include <cmath>

#include "assets/lib/model_set.h"

// People atlas (74): a front view in cell 0 (16 x 32 texels), the code
// moves the texture to the other looks. Each body part takes its rows:
// hair and face, shirt and arms, legs down to the shoes.
static const f32 kCellU = 0.25f, kCellV = 0.5f;
static f32 rowV(f32 row) { return kCellV * row / 32; }

// Maps a part's faces across the cell (u by x over the figure's width) and
// down its rows from the part's top to its bottom.
static Model& band(Model& m, f32 row0, f32 row1, f32 halfWidth = 0.4f) {
  V3 mn, mx;
  m.bounds(&mn, &mx);
  for (int i = 0; i < m.vertexCount(); i++) {
    V3 p = m.pos[i];
    f32 fx = std::fmin(1.f, std::fmax(0.f, (p.x + halfWidth) / (2 * halfWidth)));
    f32 fy = mx.y > mn.y ? (mx.y - p.y) / (mx.y - mn.y) : 0;
    m.uv[2 * i] = kCellU * (0.03f + 0.94f * fx);
    m.uv[2 * i + 1] = rowV(row0 + (row1 - row0) * fy);
  }
  return m;
}

// Head: the face on its front (+z), hair elsewhere.
static Model head(V3 mn, V3 mx) {
  Model h = taperBox(mn, mx, 0.02f, 0.02f);
  band(h, kPeopleHairRow + 0.5f, kPeopleShirtRow - 0.5f, 0.15f);
  for (int i = 0; i < h.vertexCount(); i++)
    if (h.nrm[i].z < 0.5f) h.uv[2 * i + 1] = rowV(1.5f);
  return h;
}

static Model shirt(Model m) { return band(m, kPeopleShirtRow + 0.5f, kPeopleLegsRow - 0.5f); }
static Model legs(Model m) { return band(m, kPeopleLegsRow + 0.5f, 31.5f); }
static Model banded(Model m, f32 r0, f32 r1, f32 hw) { return band(m, r0, r1, hw); }

struct Pose {
  f32 legL, legR;      // swing about the hip (degrees, + forward)
  f32 armL, armR;      // swing about the shoulder
  bool aim;
};

static Model person(const Pose& p) {
  Model m;
  auto limb = [](Model b, f32 pivotY, f32 deg) {
    return b.transform(move(0, pivotY, 0) * rotX(-deg) * move(0, -pivotY, 0));
  };
  m.add(limb(legs(box(v3(-0.3f, 0, -0.12f), v3(-0.04f, 0.95f, 0.14f))), 0.95f, p.legL));
  m.add(limb(legs(box(v3(0.04f, 0, -0.12f), v3(0.3f, 0.95f, 0.14f))), 0.95f, p.legR));
  m.add(shirt(taperBox(v3(-0.34f, 0.9f, -0.16f), v3(0.34f, 1.58f, 0.18f), -0.03f, 0.01f)));
  m.add(banded(box(v3(-0.12f, 1.58f, -0.1f), v3(0.12f, 1.66f, 0.1f)), 7, 8, 0.15f));
  m.add(head(v3(-0.15f, 1.66f, -0.15f), v3(0.15f, 1.95f, 0.17f)));
  if (p.aim) {
    m.add(shirt(box(v3(-0.34f, 1.36f, 0), v3(0.34f, 1.5f, 0.55f))));
  } else {
    m.add(limb(shirt(box(v3(-0.4f, 0.9f, -0.08f), v3(-0.3f, 1.55f, 0.08f))), 1.5f, p.armL));
    m.add(limb(shirt(box(v3(0.3f, 0.9f, -0.08f), v3(0.4f, 1.55f, 0.08f))), 1.5f, p.armR));
  }
  return m;
}

static Model standing(const Pose& p) { return person(p); }

Model mPersonStand() { return standing({0, 0, 0, 0, false}); }
Model mPersonWalk1() { return standing({25, -25, -20, 20, false}); }
Model mPersonWalk2() { return standing({12, -12, -10, 10, false}); }
Model mPersonWalk3() { return standing({0, 0, 0, 0, false}).transform(move(0, 0.04f, 0)); }
Model mPersonAim() {
  Model m = standing({8, -8, 0, 0, true});
  // The rifle along +z, dark metal from the trousers' colour.
  Model gun = box(v3(-0.04f, 1.38f, 0.2f), v3(0.04f, 1.48f, 1.0f));
  band(gun, 30, 31.5f);  // the dark shoe rows
  return m.add(gun);
}
Model mPersonDead() {
  Model m = standing({-6, 10, 60, -50, false});
  m.transform(rotX(-90));
  V3 mn, mx;
  m.bounds(&mn, &mx);
  return m.transform(move(0, -mn.y + 0.02f, 0));
}

// Seated, for car and boat seats.
static Model seated() {
  Model m = legs(box(v3(-0.3f, 0.0f, 0.15f), v3(0.3f, 0.5f, 0.4f)));          // shins
  m.add(legs(box(v3(-0.3f, 0.4f, -0.15f), v3(0.3f, 0.65f, 0.5f))));           // thighs
  m.add(shirt(taperBox(v3(-0.34f, 0.6f, -0.2f), v3(0.34f, 1.45f, 0.15f), -0.02f, 0.01f)));
  m.add(shirt(box(v3(-0.4f, 0.8f, -0.05f), v3(0.34f, 1.35f, 0.45f))));        // arms on the wheel
  m.add(head(v3(-0.15f, 1.5f, -0.17f), v3(0.15f, 1.85f, 0.15f)));
  return m;
}

Model mOccupant() { return fit(seated(), v3(-0.371f, 0.004f, -0.234f), v3(0.305f, 2.057f, 0.857f)); }

Model mRider() {
  Model m = seated();
  m.add(legs(box(v3(-0.3f, 0.0f, -0.4f), v3(0.3f, 0.15f, 0.3f))));
  return fit(m, v3(-0.38f, 0.272f, -0.489f), v3(0.374f, 2.258f, 0.726f));
}

// End scene (texture 83, colour cells): figure A (x 0.28) loses its head
// and hat; figures B and C bow from y 1.7.
static Model figureLower(f32 x, FigureChip suit) {
  Model m = box(v3(-0.32f, 0.12f, -0.14f), v3(-0.04f, 1.05f, 0.14f)).chip(figure(suit));
  m.add(box(v3(0.04f, 0.12f, -0.14f), v3(0.32f, 1.05f, 0.14f)).chip(figure(suit)));
  for (f32 sx : {-0.18f, 0.18f}) m.add(box(v3(sx - 0.15f, 0, -0.2f), v3(sx + 0.15f, 0.12f, 0.2f)).chip(figure(FigureChip::Shoes)));
  m.add(taperBox(v3(-0.36f, 1.0f, -0.18f), v3(0.36f, 1.7f, 0.18f), -0.02f, 0).chip(figure(suit)));
  m.add(box(v3(-0.1f, 1.0f, 0.18f), v3(0.1f, 1.7f, 0.2f), PZ).chip(figure(FigureChip::Shirt)));
  m.add(box(v3(-0.04f, 1.15f, 0.2f), v3(0.04f, 1.65f, 0.21f), PZ).chip(figure(FigureChip::Tie)));
  return m.transform(move(x, 0, 0));
}
static Model figureHead(V3 mn, V3 mx) {
  Model h = taperBox(mn, mx, 0.02f, 0.02f);
  for (int i = 0; i < h.vertexCount(); i++) {
    bool face = h.nrm[i].z > 0.5f;
    UvRect r = inset(figure(face ? FigureChip::Face : FigureChip::Hair), 0.05f);
    f32 u = (h.pos[i].x - mn.x) / (mx.x - mn.x), v = (mx.y - h.pos[i].y) / (mx.y - mn.y);
    h.uv[2 * i] = r.u0 + (r.u1 - r.u0) * u;
    h.uv[2 * i + 1] = r.v0 + (r.v1 - r.v0) * v;
  }
  return h;
}
static Model figureUpper(f32 x, FigureChip suit) {
  Model m = taperBox(v3(-0.38f, 1.7f, -0.18f), v3(0.38f, 1.95f, 0.18f), 0.04f, 0.02f).chip(figure(suit));
  m.add(box(v3(-0.46f, 1.05f, -0.1f), v3(-0.36f, 1.92f, 0.1f)).chip(figure(suit)));
  m.add(box(v3(0.36f, 1.05f, -0.1f), v3(0.46f, 1.92f, 0.1f)).chip(figure(suit)));
  m.add(box(v3(-0.1f, 1.7f, 0.16f), v3(0.1f, 1.95f, 0.19f), PZ).chip(figure(FigureChip::Shirt)));
  m.add(figureHead(v3(-0.16f, 1.98f, -0.16f), v3(0.16f, 2.32f, 0.17f)));
  m.add(box(v3(-0.08f, 1.93f, -0.08f), v3(0.08f, 1.99f, 0.08f), PX | NX | PZ | NZ).chip(figure(FigureChip::Skin)));
  return m.transform(move(x, 0, 0));
}
Model mEndFigures() {
  // Figure A whole up to the neck (its head and hat are their own models).
  Model a = figureLower(0.28f, FigureChip::Pinstripe);
  Model up = taperBox(v3(-0.38f, 1.7f, -0.18f), v3(0.38f, 1.9f, 0.18f), 0.04f, 0.02f).chip(figure(FigureChip::Pinstripe));
  up.add(box(v3(-0.46f, 1.05f, -0.1f), v3(-0.36f, 1.88f, 0.1f)).chip(figure(FigureChip::Pinstripe)));
  up.add(box(v3(0.36f, 1.05f, -0.1f), v3(0.46f, 1.88f, 0.1f)).chip(figure(FigureChip::Pinstripe)));
  a.add(up.transform(move(0.28f, 0, 0)));
  a.add(figureLower(-0.75f, FigureChip::Suit)).add(figureLower(1.3f, FigureChip::CreamSuit));
  return a;
}
Model mEndBowingPart() { return figureUpper(-0.75f, FigureChip::Suit).add(figureUpper(1.3f, FigureChip::CreamSuit)); }
Model mEndHead() {
  Model m = figureHead(v3(0.12f, 1.9f, -0.16f), v3(0.44f, 2.2f, 0.17f));
  m.add(box(v3(0.17f, 2.02f, 0.17f), v3(0.39f, 2.08f, 0.19f), PZ | PY | PX | NX).chip(figure(FigureChip::Sunglasses)));
  return m;
}
Model mEndHat() {
  Model m = cylinder(0.3f, 2.05f, 2.1f, 12, true, true, false).chip(figure(FigureChip::HatFelt));
  m.add(cylinder(0.185f, 2.1f, 2.17f, 12, false, false, false).chip(figure(FigureChip::HatBand)));
  m.add(cylinder(0.18f, 2.17f, 2.35f, 12, true, false, false).chip(figure(FigureChip::HatFelt)));
  return m.transform(move(0.28f, 0, 0));
}
