// People: the six poses, the seated occupant, the rider and the end-scene
// figures. People look along +z with their feet at y 0.
#include <cmath>

#include "assets/lib/model_set.h"

// Front view into one cell of the people atlas: front faces on the cell's
// left half, back faces on its right half, head at the top.
static Model& personUv(Model& m, f32 x0, f32 x1, f32 y0, f32 y1, UvRect cell) {
  f32 half = (cell.u1 - cell.u0) / 2;
  for (int i = 0; i < m.vertexCount(); i++) {
    V3 p = m.pos[i], n = m.nrm[i];
    f32 fx = std::fmin(1.f, std::fmax(0.f, (p.x - x0) / (x1 - x0)));
    f32 fy = std::fmin(1.f, std::fmax(0.f, (y1 - p.y) / (y1 - y0)));
    bool back = n.z < -0.3f;
    m.uv[2 * i] = back ? cell.u0 + half + half * (1 - fx) : cell.u0 + half * fx;
    m.uv[2 * i + 1] = cell.v0 + (cell.v1 - cell.v0) * fy;
  }
  return m;
}

static const UvRect kPersonCell = {0, 0, 0.25f, 0.5f};

struct Pose {
  f32 legL, legR;      // swing about the hip (degrees, + forward)
  f32 armL, armR;      // swing about the shoulder
  bool aim;
};

static Model person(const Pose& p) {
  Model m;
  auto limb = [](V3 mn, V3 mx, f32 pivotY, f32 deg) {
    Model b = box(mn, mx);
    return b.transform(move(0, pivotY, 0) * rotX(-deg) * move(0, -pivotY, 0));
  };
  m.add(limb(v3(-0.3f, 0, -0.12f), v3(-0.04f, 0.95f, 0.14f), 0.95f, p.legL));
  m.add(limb(v3(0.04f, 0, -0.12f), v3(0.3f, 0.95f, 0.14f), 0.95f, p.legR));
  m.add(taperBox(v3(-0.34f, 0.9f, -0.16f), v3(0.34f, 1.58f, 0.18f), -0.03f, 0.01f));
  m.add(box(v3(-0.12f, 1.58f, -0.1f), v3(0.12f, 1.66f, 0.1f)));
  m.add(taperBox(v3(-0.15f, 1.66f, -0.15f), v3(0.15f, 1.95f, 0.17f), 0.02f, 0.02f));
  if (p.aim) {
    m.add(box(v3(-0.34f, 1.36f, 0), v3(0.34f, 1.5f, 0.55f)));
  } else {
    // Hands end a little above the hips so the two undersides don't meet.
    m.add(limb(v3(-0.4f, 0.93f, -0.08f), v3(-0.3f, 1.55f, 0.08f), 1.5f, p.armL));
    m.add(limb(v3(0.3f, 0.93f, -0.08f), v3(0.4f, 1.55f, 0.08f), 1.5f, p.armR));
  }
  return m;
}

static Model standing(const Pose& p) {
  Model m = person(p);
  V3 mn, mx;
  m.bounds(&mn, &mx);
  personUv(m, -0.4f, 0.4f, 0, 1.95f, kPersonCell);
  return m;
}

Model mPersonStand() { return standing({0, 0, 0, 0, false}); }
Model mPersonWalk1() { return standing({25, -25, -20, 20, false}); }
Model mPersonWalk2() { return standing({12, -12, -10, 10, false}); }
Model mPersonWalk3() { return standing({0, 0, 0, 0, false}).transform(move(0, 0.04f, 0)); }
Model mPersonAim() {
  Model m = standing({8, -8, 0, 0, true});
  // The rifle along +z, dark metal from the trousers' colour.
  Model gun = box(v3(-0.04f, 1.38f, 0.2f), v3(0.04f, 1.48f, 1.0f));
  personUv(gun, -0.4f, 0.4f, 0, 1.95f, {0, 0.45f, 0.02f, 0.5f});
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
  Model m = box(v3(-0.27f, 0.0f, 0.15f), v3(0.27f, 0.5f, 0.4f));               // shins
  m.add(box(v3(-0.3f, 0.4f, -0.15f), v3(0.3f, 0.65f, 0.5f)));                  // thighs
  m.add(taperBox(v3(-0.34f, 0.6f, -0.2f), v3(0.34f, 1.45f, 0.15f), -0.02f, 0.01f));
  m.add(box(v3(-0.4f, 0.8f, -0.05f), v3(0.34f, 1.35f, 0.45f)));                // arms on the wheel
  m.add(taperBox(v3(-0.15f, 1.5f, -0.17f), v3(0.15f, 1.85f, 0.15f), 0.02f, 0.02f));
  return m;
}

Model mOccupant() {
  Model m = seated();
  fit(m, v3(-0.371f, 0.004f, -0.234f), v3(0.305f, 2.057f, 0.857f));
  return personUv(m, -0.371f, 0.305f, 0.004f, 2.057f, kPersonCell);
}

// The rider wears a white helmet, a little wider than a head, so that from
// above he reads as a light dot on his shoulders. It samples the atlas beside
// the head, white in every look.
Model mRider() {
  Model m = keepFaces(seated(), [](V3 c, V3) { return c.y < 1.48f; });
  m.add(box(v3(-0.3f, 0.0f, -0.4f), v3(0.3f, 0.15f, 0.14f)));  // footrest, ending at the shins
  const int helmet0 = m.vertexCount();
  m.add(taperBox(v3(-0.19f, 1.47f, -0.21f), v3(0.19f, 1.87f, 0.19f), 0.05f, 0.05f));
  fit(m, v3(-0.38f, 0.272f, -0.489f), v3(0.374f, 2.258f, 0.726f));
  personUv(m, -0.38f, 0.374f, 0.272f, 2.258f, kPersonCell);
  for (int i = helmet0; i < m.vertexCount(); i++) {
    m.uv[2 * i] = kPersonCell.u0 + 0.5f / 64;  // the cell's first column, row 2
    m.uv[2 * i + 1] = kPersonCell.v0 + 2.5f / 64;
  }
  return m;
}

// End scene: figure A (x 0.28) loses its head and hat; figures B and C bow
// from y 1.7.
static Model figureLower(f32 x) {
  Model m = box(v3(-0.32f, 0, -0.14f), v3(-0.04f, 1.05f, 0.14f));
  m.add(box(v3(0.04f, 0, -0.14f), v3(0.32f, 1.05f, 0.14f)));
  m.add(taperBox(v3(-0.36f, 1.0f, -0.18f), v3(0.36f, 1.7f, 0.18f), -0.02f, 0));
  return m.transform(move(x, 0, 0));
}
static Model figureUpper(f32 x) {
  Model m = taperBox(v3(-0.38f, 1.7f, -0.18f), v3(0.38f, 1.95f, 0.18f), 0.04f, 0.02f);
  m.add(box(v3(-0.46f, 1.05f, -0.1f), v3(-0.36f, 1.92f, 0.1f)));
  m.add(box(v3(0.36f, 1.05f, -0.1f), v3(0.46f, 1.92f, 0.1f)));
  m.add(taperBox(v3(-0.16f, 1.98f, -0.16f), v3(0.16f, 2.32f, 0.17f), 0.02f, 0.02f));
  return m.transform(move(x, 0, 0));
}
Model mEndFigures() {
  Model m = figureLower(0.28f).add(figureUpper(0.28f).transform(move(0, -0.05f, 0)));
  // A's head is its own model: take the top of figure A off.
  Model a = keepFaces(m, [](V3 c, V3) { return c.y < 1.9f; });
  a.add(figureLower(-0.75f)).add(figureLower(1.3f));
  return personUv(a, -1.2f, 1.8f, 0, 2.4f, {0, 0, 0.5f, 0.5f});
}
Model mEndBowingPart() {
  Model m = figureUpper(-0.75f).add(figureUpper(1.3f));
  return personUv(m, -1.2f, 1.8f, 1.0f, 2.4f, {0.5f, 0, 1, 0.5f});
}
Model mEndHead() {
  Model m = taperBox(v3(0.12f, 1.9f, -0.16f), v3(0.44f, 2.05f, 0.17f), -0.01f, -0.01f);
  m.add(taperBox(v3(0.11f, 2.05f, -0.17f), v3(0.45f, 2.2f, 0.18f), 0.03f, 0.03f));
  return personUv(m, 0.1f, 0.46f, 1.9f, 2.2f, {0, 0.5f, 0.5f, 1});
}
Model mEndHat() {
  Model m = cylinder(0.3f, 2.05f, 2.1f, 10, true, true, false);
  m.add(cylinder(0.18f, 2.1f, 2.35f, 10, true, false, false));
  m.transform(move(0.28f, 0, 0));
  return personUv(m, -0.02f, 0.58f, 2.05f, 2.35f, {0.5f, 0.5f, 1, 1});
}
