// Vehicles, boats, containers, gun emplacements and aircraft. Vehicles and
// aircraft face -z (the motorcycle +z); their boxes are collision boxes.
#include <cmath>

#include "assets/lib/model_set.h"

static const f32 kPi = 3.14159265358979f;

static Model wheel(f32 r, f32 w, f32 x, f32 y, f32 z, int seg = 8) { return wheelX(r, w, x, y, z, seg); }

// A car: lower body from a side profile (a = z, b = y), a narrower cabin on
// top, four wheels at (+-wx, wy, wz), all box-projected onto the vehicle
// pictures over the car's stated box.
struct CarSpec {
  f32 halfWidth, cabinInset;
  std::vector<P2> side, cabin;
  f32 wheelR, wheelW, wheelX, wheelY, wheelZ0, wheelZ1;
  V3 mn, mx;
};
// The reflective overlay looks its picture up by the normal. Sloped glass
// gets normals 40 degrees from up, whatever its slope, so that from the
// mission camera it samples the picture's dark ring and stays dark under the
// sheen (lit, dark glass looks the same either way). Call after the UVs are
// projected: they follow the true faces.
static void glassNormals(Model& m, int from, int to) {
  const f32 c = std::cos(40 * kPi / 180), s = std::sin(40 * kPi / 180);
  for (int i = from; i < to; i++) {
    const V3 n = m.nrm[i];
    if (std::fabs(n.x) < 0.1f && n.y > 0.15f && n.y < 0.97f) m.nrm[i] = v3(0, c, n.z < 0 ? -s : s);
  }
}

static Model car(const CarSpec& c) {
  Model m = extrudeX(c.side, -c.halfWidth, c.halfWidth);
  const int cabin0 = m.vertexCount();
  m.add(extrudeX(c.cabin, -c.halfWidth + c.cabinInset, c.halfWidth - c.cabinInset));
  const int cabin1 = m.vertexCount();
  for (f32 z : {c.wheelZ0, c.wheelZ1})
    for (f32 x : {-c.wheelX, c.wheelX}) m.add(wheel(c.wheelR, c.wheelW, x, c.wheelY, z));
  projectVehicle(m, c.mn, c.mx);
  glassNormals(m, cabin0, cabin1);
  return snap(m, c.mn, c.mx);
}

// Small car: x +-0.876, y 0..1.0, z +-2.0.
Model mSmallCar() {
  return car({0.876f, 0.1f, {{-2.0f, 0.2f}, {2.0f, 0.2f}, {2.0f, 0.62f}, {1.7f, 0.66f}, {-1.6f, 0.62f}, {-2.0f, 0.5f}},
              {{-0.9f, 0.6f}, {1.5f, 0.6f}, {1.3f, 1.0f}, {-0.35f, 1.0f}}, 0.3f, 0.24f, 0.72f, 0.3f, -1.25f, 1.25f,
              v3(-0.876f, 0, -2), v3(0.876f, 1, 2)});
}

// Large car (also the police car): x +-1.063, y 0.029..1.675, z -2.779..2.175.
Model mLargeCar() {
  // The boot lies below y 0.75, where the brake lights (+-0.8, 0.75, 2.1) glow.
  // The body stands a little inside the stated width: the flank bands on
  // either side are the outermost faces.
  const f32 body = 1.05f, half = 1.063f;
  Model m = car({body, 0.107f, {{-2.779f, 0.3f}, {2.175f, 0.3f}, {2.175f, 0.66f}, {1.55f, 0.7f}, {1.3f, 0.95f}, {-2.3f, 0.95f}, {-2.779f, 0.75f}},
                 {{-1.3f, 0.95f}, {1.35f, 0.95f}, {1.1f, 1.675f}, {-0.6f, 1.675f}}, 0.4f, 0.3f, 0.86f, 0.429f, -1.75f, 1.3f,
                 v3(-1.063f, 0.029f, -2.779f), v3(1.063f, 1.675f, 2.175f)});
  // Flank bands carrying the lettering, mapped so that it reads left to
  // right from either side (the side view seen from -x is a mirror image).
  // Each half of a flank has its own strip, which doubles the texels along
  // the car. Half a texel in from the strips' edges: the end views and the
  // other strip border them in the picture.
  const f32 t = 0.5f / 128;
  const f32 y0 = kFlankBandY0, y1 = kFlankBandY1, z0 = kFlankBandZ0, z1 = kFlankBandZ1, zm = (z0 + z1) / 2;
  for (f32 x : {-half, half})
    for (int k = 0; k < 2; k++) {
      // The half on the viewer's left: the tail half from +x, the nose half from -x.
      const bool tailHalf = (k == 0) == (x > 0);
      const f32 za = tailHalf ? zm : z0, zb = tailHalf ? z1 : zm;
      Model q = x > 0 ? quad(v3(x, y0, zb), v3(x, y0, za), v3(x, y1, za), v3(x, y1, zb))
                      : quad(v3(x, y0, za), v3(x, y0, zb), v3(x, y1, zb), v3(x, y1, za));
      const UvChip c = flankStrip(k);
      const UvRect strip = {c.u0 + t, c.v0 + t, c.u1 - t, c.v1 - t};
      for (int i = 0; i < q.vertexCount(); i++) {
        const V3 p = q.pos[i];
        const f32 along = x > 0 ? (zb - p.z) / (zb - za) : (p.z - za) / (zb - za);  // from the viewer's left
        q.uv[2 * i] = strip.u0 + (strip.u1 - strip.u0) * along;
        q.uv[2 * i + 1] = strip.v0 + (strip.v1 - strip.v0) * (y1 - p.y) / (y1 - y0);
      }
      m.add(q);
    }
  return m;
}

// Far model of every vehicle: the whole top view on two triangles.
Model mCarRoof() {
  Model m = quad(v3(-0.876f, 1, 2), v3(0.876f, 1, 2), v3(0.876f, 1, -2), v3(-0.876f, 1, -2));
  m.uv = {0, 1, 0.5f, 1, 0.5f, 0, 0, 0};
  return m;
}

// Wrecks read from above by their shape and their missing colour: a shell
// sunk onto bare rims, charcoal where the paint burnt, ash-grey panels,
// black holes where the glass was and a roof torn up at one corner. Only
// the picture's chips are used, so any car picture (and tint) fits.
static UvRect charcoal() { return vchip(VehicleChip::Tyre); }
static UvRect ash() { return vchip(VehicleChip::Metal); }
static UvRect hole() { return vchip(VehicleChip::Black); }

// Four bare rims (no tyres left) of radius r at (+-x, y, z0/z1).
static Model rims(f32 r, f32 w, f32 x, f32 y, f32 z0, f32 z1) {
  Model m;
  for (f32 z : {z0, z1})
    for (f32 s : {-x, x}) m.add(wheel(r, w, s, y, z, 8));
  return m.chip(ash());
}

// Burnt car: the shell down on its rims, the cabin an open black hole
// framed by pillars, its roof plate bent up at the back.
Model mBurntCar() {
  Model m = extrudeX({{-2.0f, 0.05f}, {2.1f, 0.05f}, {2.193f, 0.5f}, {1.8f, 0.58f}, {-1.6f, 0.55f}, {-2.0f, 0.4f}}, -1.1f, 1.1f).chip(charcoal());
  // Bonnet and boot lids, buckled ash-grey plates a step above the shell.
  m.add(quad(v3(-0.95f, 0.6f, -1.5f), v3(-0.85f, 0.7f, -0.95f), v3(0.9f, 0.66f, -0.95f), v3(0.95f, 0.62f, -1.5f)).chip(ash()));
  m.add(quad(v3(-0.9f, 0.64f, 1.45f), v3(-0.9f, 0.6f, 1.95f), v3(0.95f, 0.61f, 1.95f), v3(0.95f, 0.6f, 1.45f)).chip(ash()));
  // Cabin: a black interior below the window line, pillars at the corners.
  m.add(box(v3(-0.85f, 0.55f, -0.85f), v3(0.85f, 0.72f, 1.3f), ALL & ~NY).chip(hole()));
  for (f32 x : {-0.82f, 0.74f})
    for (f32 z : {-0.85f, 1.22f}) m.add(box(v3(x, 0.72f, z), v3(x + 0.08f, 1.05f, z + 0.08f), ALL & ~NY & ~PY).chip(ash()));
  // What is left of the roof: a plate caved in over the front seats, the
  // rear part torn loose and bent up, black holes all round.
  m.add(quad(v3(-0.7f, 0.82f, 0.2f), v3(0.6f, 0.9f, 0.25f), v3(0.55f, 0.98f, -0.7f), v3(-0.65f, 0.92f, -0.75f)).chip(ash()));
  m.add(quad(v3(-0.65f, 0.92f, -0.75f), v3(0.55f, 0.98f, -0.7f), v3(0.6f, 0.9f, 0.25f), v3(-0.7f, 0.82f, 0.2f)).chip(charcoal()));
  m.add(quad(v3(0.1f, 1.0f, 0.75f), v3(0.5f, 1.2f, 1.55f), v3(0.98f, 1.475f, 1.5f), v3(0.8f, 1.1f, 0.7f)).chip(ash()));
  m.add(quad(v3(0.8f, 1.1f, 0.7f), v3(0.98f, 1.475f, 1.5f), v3(0.5f, 1.2f, 1.55f), v3(0.1f, 1.0f, 0.75f)).chip(charcoal()));
  m.add(rims(0.2f, 0.2f, 0.82f, 0.15f, -1.3f, 1.3f));
  m.transform(rotZ(4) * rotY(3));
  return fit(m, v3(-1.195f, -0.048f, -2.0f), v3(1.381f, 1.475f, 2.193f));
}

// Tank parts share the hull's picture frame, so the turret samples the
// middle of the top view.
static const V3 kTankMin = v3(-1.85f, 0, -4), kTankMax = v3(1.85f, 2.99f, 4);

Model mTankHull() {
  Model m = extrudeX({{-4, 0.9f}, {-3.3f, 0.2f}, {3.4f, 0.2f}, {4, 1.0f}, {3.8f, 1.5f}, {-3.6f, 1.5f}}, -1.85f, -1.15f);
  m.add(extrudeX({{-4, 0.9f}, {-3.3f, 0.2f}, {3.4f, 0.2f}, {4, 1.0f}, {3.8f, 1.5f}, {-3.6f, 1.5f}}, 1.15f, 1.85f));
  m.add(extrudeX({{-3.8f, 1.1f}, {-3.2f, 0.4f}, {3.2f, 0.4f}, {3.6f, 1.2f}, {3.3f, 2.0f}, {-2.6f, 2.0f}}, -1.7f, 1.7f));
  for (int i = 0; i < 5; i++) m.add(wheel(0.42f, 1.7f, 0, 0.45f, -2.8f + 1.4f * i, 8).transform(scale(1, 1, 1)));
  projectVehicle(m, kTankMin, kTankMax);
  return fit(m, v3(-1.85f, 0, -4), v3(1.85f, 2, 4));
}

Model mTankTurret() {
  Model m = extrudeY({{-1.2f, -2.02f}, {1.2f, -2.02f}, {1.62f, -0.9f}, {1.62f, 1.4f}, {1.1f, 2.1f}, {-1.1f, 2.1f}, {-1.62f, 1.4f}, {-1.62f, -0.9f}},
                     2.2f, 2.8f, true, true);
  m.add(taperBox(v3(-0.5f, 2.8f, 0.3f), v3(0.5f, 2.99f, 1.2f), 0.05f, 0.05f));
  projectVehicle(m, kTankMin, kTankMax);
  return snap(m, v3(-1.62f, 2.2f, -2.02f), v3(1.62f, 2.99f, 2.1f));
}

Model mTankBarrel() {
  Model m = cylinder(0.12f, 0, 4.2f, 8, true, true, false).transform(rotX(-90));
  m.add(cylinder(0.21f, 0, 0.9f, 8, true, true, false).transform(move(0, 0, -3.56f) * rotX(-90)));
  m.add(cylinder(0.2f, -0.02f, 0.5f, 8, true, true, false).transform(rotX(-90)).transform(move(0, 0, 0)));
  fit(m, v3(-0.21f, -0.2f, -4.46f), v3(0.21f, 0.2f, -0.02f));
  return m.chip(vchip(VehicleChip::Black));
}

// Burnt tank: the hull charred with ash-grey plates, the turret blown off
// its ring and askew, the ring a black hole, the barrel dropped beside it.
Model mBurntTank() {
  Model m = mTankHull();
  m.chip(charcoal());
  // The engine deck's grille plates, burnt to ash, a step above the hull.
  m.add(flatQuad(-1.3f, 1.7f, 1.3f, 3.1f, 2.03f, inset(ash())));
  m.add(cylinder(1.0f, 2.0f, 2.04f, 10, true, false, false).chip(hole()));  // the empty turret ring
  Model turret = mTankTurret();
  turret.chip(charcoal());
  m.add(turret.transform(move(1.3f, -0.3f, 0.9f) * rotY(25) * rotZ(-12)));
  m.add(mTankBarrel().transform(move(1.2f, 2.6f, 0.2f) * rotY(150) * rotX(-8)));
  m.transform(rotZ(3));
  fit(m, v3(-2.538f, -0.093f, -4.018f), v3(4.11f, 3.779f, 4.643f));
  return m;
}

// Motorcycle: faces +z; the draw turns it round. From above the rider
// covers the tank and seat, so what reads round him is in paint: a broad
// fairing ahead with the screen on it and a tail cowl behind, the wheels
// fore and aft, and light grips at the ends of a black handlebar.
Model mMotorcycle() {
  Model m = wheel(0.34f, 0.14f, 0, 0.36f, 1.05f, 10).chip(vchip(VehicleChip::Tyre));
  m.add(wheel(0.36f, 0.18f, 0, 0.36f, -1.0f, 10).chip(vchip(VehicleChip::Tyre)));
  // Tank and tail cowl (paint), seat (black), engine block and exhaust (metal).
  m.add(extrudeX({{0.05f, 0.78f}, {0.75f, 0.82f}, {0.6f, 1.08f}, {0.15f, 1.12f}}, -0.26f, 0.26f).chip(vchip(VehicleChip::Paint)));
  m.add(extrudeX({{-0.75f, 0.8f}, {0.05f, 0.8f}, {0.05f, 0.95f}, {-0.65f, 0.92f}}, -0.2f, 0.2f).chip(vchip(VehicleChip::Black)));
  m.add(extrudeX({{-1.12f, 0.74f}, {-0.7f, 0.72f}, {-0.7f, 0.97f}, {-1.02f, 1.02f}}, -0.21f, 0.21f).chip(vchip(VehicleChip::Paint)));
  m.add(taperBox(v3(-0.16f, 0.3f, -0.35f), v3(0.16f, 0.8f, 0.55f), 0.02f, 0.05f).chip(vchip(VehicleChip::Metal)));
  m.add(box(v3(0.18f, 0.32f, -1.2f), v3(0.28f, 0.42f, -0.1f)).chip(vchip(VehicleChip::Metal)));
  // Forks, fairing round the headlight, handlebar with its grips, screen.
  for (f32 x : {-0.09f, 0.09f})
    m.add(box(v3(x - 0.03f, 0.36f, 0.98f), v3(x + 0.03f, 1.15f, 1.04f)).transform(move(0, 0.75f, 1.0f) * rotX(-18) * move(0, -0.75f, -1.0f)).chip(vchip(VehicleChip::Metal)));
  m.add(taperBox(v3(-0.3f, 0.84f, 0.8f), v3(0.3f, 1.14f, 1.14f), 0.08f, 0.04f).chip(vchip(VehicleChip::Paint)));
  m.add(box(v3(-0.31f, 1.12f, 0.78f), v3(0.31f, 1.17f, 0.85f)).chip(vchip(VehicleChip::Black)));
  for (f32 x : {-0.377f, 0.29f}) m.add(box(v3(x, 1.105f, 0.77f), v3(x + 0.087f, 1.185f, 0.86f)).chip(vchip(VehicleChip::Metal)));
  m.add(box(v3(-0.1f, 0.93f, 1.12f), v3(0.1f, 1.06f, 1.16f)).chip(vchip(VehicleChip::Amber)));
  m.add(taperBox(v3(-0.15f, 1.12f, 0.86f), v3(0.15f, 1.583f, 0.92f), 0.04f, 0).chip(vchip(VehicleChip::Glass)));
  return fit(m, v3(-0.377f, 0.026f, -1.365f), v3(0.377f, 1.583f, 1.473f));
}

// Truck: cab forward (z -5.06..-2.2), bed at y 0.5 for the container load.
Model mTruck() {
  Model m = box(v3(-1.3f, 0.2f, -2.2f), v3(1.3f, 0.5f, 3.644f)).chip(vchip(VehicleChip::Paint2));
  // Cab: a sloping windscreen above a blunt nose, side windows, a roof light bar.
  // Its roof is a dark frame round a raised paint panel, so a pale cab
  // keeps an edge from above on pale ground.
  Model cab = extrudeX({{-5.059f, 0.4f}, {-2.3f, 0.4f}, {-2.3f, 2.35f}, {-4.3f, 2.35f}, {-4.95f, 1.45f}, {-5.059f, 1.3f}}, -1.4f, 1.4f);
  for (int i = 0; i < cab.vertexCount(); i++) {
    V3 n = cab.nrm[i];
    bool screen = n.z < -0.5f && n.y > 0.3f, roof = n.y > 0.9f;
    UvRect r = inset(vchip(screen ? VehicleChip::Glass : roof ? VehicleChip::Black : VehicleChip::Paint));
    cab.uv[2 * i] = (r.u0 + r.u1) / 2;
    cab.uv[2 * i + 1] = (r.v0 + r.v1) / 2;
  }
  glassNormals(cab, 0, cab.vertexCount());
  m.add(cab);
  m.add(box(v3(-1.18f, 2.35f, -4.12f), v3(1.18f, 2.388f, -2.5f), ALL & ~NY).chip(vchip(VehicleChip::Paint)));
  for (f32 x : {-1.41f, 1.41f})
    m.add(quad(v3(x, 1.5f, x < 0 ? -4.25f : -2.6f), v3(x, 1.5f, x < 0 ? -2.6f : -4.25f), v3(x, 2.2f, x < 0 ? -2.6f : -4.25f),
               v3(x, 2.2f, x < 0 ? -4.25f : -2.6f)).chip(vchip(VehicleChip::Glass)));
  m.add(box(v3(-1.2f, 0.35f, -5.07f), v3(1.2f, 0.9f, -5.0f), NZ).chip(vchip(VehicleChip::Black)));
  for (f32 z : {-4.0f, 1.4f, 2.7f})
    for (f32 x : {-1.13f, 1.13f}) m.add(wheel(0.5f, 0.4f, x, 0.349f, z).chip(vchip(VehicleChip::Tyre)));  // proud of the bed
  return fit(m, v3(-1.478f, -0.151f, -5.059f), v3(1.404f, 2.388f, 3.644f));
}

// Burnt truck: the cab roof caved in over black window holes, the bed
// charred and sagging, the whole thing down on its rims.
Model mBurntTruck() {
  Model m = box(v3(-1.3f, 0.05f, -2.2f), v3(1.3f, 0.3f, 0.6f)).chip(charcoal());
  m.add(box(v3(-1.28f, 0.05f, 0.62f), v3(1.28f, 0.3f, 3.644f)).transform(move(0, 0, 0.6f) * rotX(-5) * move(0, 0, -0.6f)).chip(ash()));
  Model cab = extrudeX({{-5.059f, 0.2f}, {-2.3f, 0.2f}, {-2.3f, 1.5f}, {-4.3f, 1.5f}, {-4.95f, 1.1f}, {-5.059f, 1.0f}}, -1.4f, 1.4f);
  m.add(cab.chip(charcoal()));
  // The roof sheet bent down into the cab, under the top of the pillars.
  m.add(quad(v3(-1.3f, 1.55f, -2.4f), v3(1.3f, 1.6f, -2.4f), v3(1.25f, 1.7f, -4.25f), v3(-1.3f, 1.62f, -4.25f)).chip(ash()));
  for (f32 x : {-1.3f, 1.2f})
    for (f32 z : {-4.25f, -2.5f}) m.add(box(v3(x, 1.5f, z), v3(x + 0.1f, 2.388f, z + 0.1f), ALL & ~NY).chip(ash()));
  for (f32 x : {-1.41f, 1.41f})
    m.add(quad(v3(x, 0.8f, x < 0 ? -4.25f : -2.6f), v3(x, 0.8f, x < 0 ? -2.6f : -4.25f), v3(x, 1.4f, x < 0 ? -2.6f : -4.25f),
               v3(x, 1.4f, x < 0 ? -4.25f : -2.6f)).chip(hole()));
  m.add(quad(v3(-1.0f, 1.2f, -5.08f), v3(-1.0f, 1.45f, -4.5f), v3(1.0f, 1.45f, -4.5f), v3(1.0f, 1.2f, -5.08f)).chip(hole()));
  for (f32 z : {-4.0f, 1.4f, 2.7f})
    for (f32 x : {-1.1f, 1.1f}) m.add(wheel(0.3f, 0.3f, x, 0.18f, z).chip(ash()));
  m.transform(rotY(-6) * rotZ(-4));
  return fit(m, v3(-2.035f, -0.294f, -5.618f), v3(1.992f, 2.388f, 3.643f));
}

// Speedboat, bow toward -z; seats (the gun ends) at z 2.5 and -4.5. Seen
// from above it reads as a boat by a white deck inside a dark rubbing
// strake, a dark windscreen across it, a teak cockpit behind that under a
// blue canvas top, and twin outboards at the stern.
Model mSpeedboat() {
  std::vector<P2> plan = {{0, -6.97f}, {1.3f, -4.5f}, {1.85f, -1.5f}, {1.922f, 5.3f}, {1.7f, 5.922f}, {-1.7f, 5.922f}, {-1.911f, 5.3f}, {-1.85f, -1.5f}, {-1.3f, -4.5f}};
  Model m = extrudeY(plan, 0.6f, 1.4f, false, false).chip(prop(PropChip::White));
  std::vector<P2> keel;
  for (P2 p : plan) keel.push_back({p.a * 0.5f, p.b * 0.95f});
  // Lower hull: sloping from the deck line to a narrow keel.
  for (size_t i = 0; i < plan.size(); i++) {
    P2 a = plan[i], b = plan[(i + 1) % plan.size()], c = keel[(i + 1) % plan.size()], d = keel[i];
    m.add(face({v3(a.a, 0.6f, a.b), v3(b.a, 0.6f, b.b), v3(c.a, 0.02f, c.b), v3(d.a, 0.02f, d.b)}, v3(a.a + b.a, -1, a.b + b.b)).chip(prop(PropChip::Blue)));
  }
  // Deck: a dark strake round the edge, white inside it (one plane, no overlap).
  const std::vector<P2> inner = insetOutline(plan, 0.22f);
  for (size_t i = 0; i < plan.size(); i++) {
    P2 a = plan[i], b = plan[(i + 1) % plan.size()], c = inner[(i + 1) % plan.size()], d = inner[i];
    m.add(face({v3(a.a, 1.4f, a.b), v3(b.a, 1.4f, b.b), v3(c.a, 1.4f, c.b), v3(d.a, 1.4f, d.b)}, v3(0, 1, 0)).chip(prop(PropChip::Black)));
  }
  std::vector<V3> deck;
  for (P2 p : inner) deck.push_back(v3(p.a, 1.4f, p.b));
  m.add(face(deck, v3(0, 1, 0)).chip(prop(PropChip::White)));
  // Cockpit sole, a step above the deck, and the helm console on it.
  m.add(box(v3(-1.3f, 1.4f, -1.6f), v3(1.3f, 1.45f, 1.9f), ALL & ~NY).chip(prop(PropChip::Wood)));
  m.add(box(v3(-0.55f, 1.45f, -1.35f), v3(0.55f, 2.0f, -0.55f), ALL & ~NY).chip(prop(PropChip::White)));
  // Windscreen leaning back over the console's front.
  m.add(face({v3(-1.3f, 1.45f, -2.3f), v3(1.3f, 1.45f, -2.3f), v3(1.1f, 2.25f, -1.55f), v3(-1.1f, 2.25f, -1.55f)}, v3(0, 1, -1)).chip(prop(PropChip::Glass)));
  for (f32 sx : {-1.0f, 1.0f})
    m.add(face({v3(sx * 1.1f, 2.25f, -1.55f), v3(sx * 1.3f, 1.45f, -2.3f), v3(sx * 1.3f, 1.45f, -1.3f), v3(sx * 1.15f, 2.0f, -1.3f)}, v3(sx, 0.3f, 0))
              .chip(prop(PropChip::Glass)));
  // Canvas top on four posts over the helm; its roof is the model's top.
  for (f32 x : {-0.95f, 0.9f})
    for (f32 z : {-1.3f, 0.35f}) m.add(box(v3(x, 1.45f, z), v3(x + 0.05f, 2.74f, z + 0.05f), ALL & ~NY & ~PY).chip(prop(PropChip::LightGrey)));
  m.add(box(v3(-1.05f, 2.74f, -1.45f), v3(1.05f, 2.824f, 0.5f)).chip(prop(PropChip::Blue)));
  for (f32 z : {2.5f, -4.5f}) m.add(cylinder(0.25f, 1.4f, 1.9f, 6, true, false, false).transform(move(0, 0, z)).chip(prop(PropChip::DarkGrey)));
  // Twin outboards on the transom.
  for (f32 x : {-0.75f, 0.35f}) m.add(box(v3(x, 0.9f, 5.15f), v3(x + 0.4f, 1.85f, 5.85f), ALL & ~NY).chip(prop(PropChip::DarkGrey)));
  return snap(m, v3(-1.911f, 0.02f, -6.97f), v3(1.922f, 2.824f, 5.922f)).transform(Xf());
}

// Reflective overlay with the speedboat's extents: the deck-top surfaces.
Model mSpeedboatOverlay() {
  Model m = mSpeedboat();
  return fit(m, v3(-1.911f, 0.02f, -6.97f), v3(1.922f, 2.824f, 5.922f));
}

// HUD control stick: a ball-topped lever standing along +y, about 2 tall.
Model mControlStick() {
  Model m = lathe({{0, 0}, {0.6f, 0}, {0.62f, 0.12f}, {0.45f, 0.3f}, {0.12f, 0.4f}}, 16).chip(prop(PropChip::DarkGrey));
  m.add(cylinder(0.09f, 0.35f, 1.6f, 12, false, false).chip(prop(PropChip::LightGrey)));
  std::vector<P2> ball;
  for (int i = 0; i <= 8; i++) {
    f32 a = -kPi / 2 + kPi * i / 8;
    ball.push_back({0.28f * std::cos(a), 1.85f + 0.28f * std::sin(a)});
  }
  ball.front().a = 0;
  ball.back().a = 0;
  m.add(lathe(ball, 16).chip(prop(PropChip::StripeRed)));
  return m;
}

// Shipping container: x +-3, y 0..2, z +-1 (tinted).
Model mContainer() {
  Model m = box(v3(-3, 0, -1), v3(3, 2, 1));
  for (int i = 0; i < m.vertexCount(); i++) {
    V3 p = m.pos[i], n = m.nrm[i];
    if (std::fabs(n.y) > 0.5f) { m.uv[2 * i] = (p.x + 3) / 6; m.uv[2 * i + 1] = 0.5f + (p.z + 1) / 8; }
    else if (std::fabs(n.z) > 0.5f) { m.uv[2 * i] = (p.x + 3) / 6; m.uv[2 * i + 1] = (2 - p.y) / 4; }
    else { m.uv[2 * i] = 0.75f + (p.z + 1) / 8; m.uv[2 * i + 1] = 0.5f + (2 - p.y) / 4; }
  }
  return m;
}

Model mCrushedContainer() {
  Model m = taperBox(v3(-3.1f, 0, -1.1f), v3(3.1f, 1.1f, 1.1f), 0.4f, 0.15f);
  m.add(taperBox(v3(-2.6f, 1.1f, -0.9f), v3(1.8f, 1.4f, 0.8f), 0.3f, 0.2f).transform(rotZ(4)));
  m.transform(rotY(4));
  for (int i = 0; i < m.vertexCount(); i++) {
    m.uv[2 * i] = (m.pos[i].x + 3.2f) / 6.4f;
    m.uv[2 * i + 1] = std::fabs(m.nrm[i].y) > 0.5f ? 0.55f : (2 - m.pos[i].y) / 4;
  }
  return m;
}

// Gun emplacement: a sandbagged ring with a low turret; the whole body turns
// with the aim, inside the culling box (-3,0,-3)..(3,3,3). Shots leave from
// the origin plus 4 along the barrel, so the gun sits low and its barrel
// reaches 4 out.
Model mGunBody() {
  Model m = lathe({{3, 0}, {2.95f, 0.45f}, {2.6f, 0.85f}, {2.1f, 0.9f}, {1.9f, 0.5f}}, 12, false).chip(ship(ShipChip::Camo2));
  m.add(extrudeX({{-1.3f, 0.2f}, {1.4f, 0.2f}, {1.4f, 1.5f}, {0.4f, 1.9f}, {-0.9f, 1.9f}, {-1.4f, 1.1f}}, -1.1f, 1.1f)
            .chip(ship(ShipChip::Camo1)));
  m.add(box(v3(-0.9f, 0.45f, -1.5f), v3(0.9f, 1.05f, -1.2f), ALL & ~NY).chip(ship(ShipChip::Camo2)));
  m.add(box(v3(-0.25f, 1.9f, 0.1f), v3(0.25f, 2.3f, 0.7f), ALL & ~NY).chip(ship(ShipChip::Camo2)));
  return m;
}

// Barrel: pitched about the body's origin, pointing -z.
Model mGunBarrel() {
  // The tube's end is hidden in the muzzle, which carries the cap.
  Model m = cylinder(0.11f, 0, 3.2f, 6, false, false, false).transform(move(0, 0.75f, -0.8f) * rotX(-90)).chip(ship(ShipChip::Camo2));
  m.add(cylinder(0.17f, 0, 0.5f, 6, true, true, false).transform(move(0, 0.75f, -3.5f) * rotX(-90)).chip(ship(ShipChip::Camo2)));
  m.add(cylinder(0.2f, 0, 0.7f, 6, true, true, false).transform(move(0, 0.75f, -0.6f) * rotX(-90)).chip(ship(ShipChip::Camo1)));
  return m;
}

// ---- aircraft ----
// Helicopter body texture 13: top view, side view and chips.
static const VehicleLayout kChopperViews = {
    {0, 0, 0.5f, 1}, {0.5f, 0, 1, 0.5f}, {0.55f, 0.55f, 0.7f, 0.7f}, {0.55f, 0.55f, 0.7f, 0.7f}};
static const V3 kChopperMin = v3(-1.12f, 0.5f, -3.3f), kChopperMax = v3(1.12f, 2.831f, 5.9f);
static const UvRect kChopperBelly = {0.8f, 0.55f, 0.95f, 0.7f};  // the graphite chip

static Model chopperShape(int seg) {
  // Cabin: a lathe along z, nose at -z, tail boom to z 5.6; a little wider
  // than tall so it reads as a body from above.
  std::vector<P2> prof = {{0, -3.3f}, {0.55f, -3.1f}, {0.9f, -2.4f}, {1.0f, -1.2f}, {0.95f, 0.6f}, {0.6f, 1.8f}, {0.28f, 2.6f}, {0.2f, 5.2f}, {0, 5.6f}};
  Model m = lathe(prof, seg).transform(move(0, 1.35f, 0) * scale(1.12f, 1, 1) * rotX(90) * rotY(180));
  // Engine housing and mast up to the hub.
  m.add(taperBox(v3(-0.6f, 1.9f, -0.9f), v3(0.6f, 2.45f, 1.4f), 0.1f, 0.3f));
  m.add(cylinder(0.12f, 2.4f, 2.831f, 6, true, false, false));
  // Tail fin and the tail rotor housing on its left side.
  m.add(extrudeX({{4.6f, 1.4f}, {5.6f, 1.3f}, {5.9f, 2.5f}, {5.45f, 2.5f}}, -0.06f, 0.06f));
  m.add(extrudeX({{1.9f, 1.45f}, {2.6f, 1.45f}, {2.4f, 1.75f}}, -1.0f, 1.0f).transform(move(0, 0, 2.3f)));
  // Skids.
  for (f32 x : {-0.85f, 0.85f}) {
    m.add(box(v3(x - 0.05f, 0.5f, -2.0f), v3(x + 0.05f, 0.58f, 1.6f)));
    for (f32 z : {-1.2f, 0.8f}) m.add(box(v3(x - 0.04f, 0.58f, z - 0.04f), v3(x + 0.04f, 1.0f, z + 0.04f)));
  }
  projectVehicle(m, kChopperMin, kChopperMax, kChopperViews);
  // Faces turned down are the dark belly, whatever the top view shows.
  UvRect belly = inset(kChopperBelly);
  for (int i = 0; i < m.vertexCount(); i++)
    if (m.nrm[i].y < -0.35f) {
      m.uv[2 * i] = (belly.u0 + belly.u1) / 2;
      m.uv[2 * i + 1] = (belly.v0 + belly.v1) / 2;
    }
  return m;
}

Model mChopperBody() { return chopperShape(12); }
// Fewer sides, the same picture (also the shadow's silhouette).
Model mChopperLightBody() { return chopperShape(7); }

Model mCockpitGlass() {
  std::vector<P2> prof = {{0, -3.32f}, {0.57f, -3.12f}, {0.93f, -2.4f}, {1.03f, -1.2f}};
  Model m = lathe(prof, 12).transform(move(0, 1.4f, 0) * scale(1.12f, 1, 1) * rotX(90) * rotY(180));
  // Keep the upper front: the canopy.
  Model g = keepFaces(m, [](V3 c, V3) { return c.y > 1.2f; });
  projectPlanar(g, 1, v3(-1.12f, 0, -3.4f), v3(1.12f, 0, -1), {0, 0, 1, 1});
  return g;
}

// Two-blade bar through the hub, reach 4.26 (the silhouette bake).
Model mRotorBlade() {
  Model m = box(v3(-4.26f, -0.03f, -0.16f), v3(4.26f, 0.03f, 0.16f), ALL & ~NY);
  m.add(cylinder(0.25f, -0.1f, 0.12f, 6, true, false, false));
  // The bake needs solid texels: the disc's hub.
  for (size_t i = 0; i < m.uv.size(); i += 2) { m.uv[i] = 0.47f + 0.06f * m.uv[i]; m.uv[i + 1] = 0.47f + 0.06f * m.uv[i + 1]; }
  return m;
}

// Jet: box (-5.54,-0.84,-7.95)..(5.55,2.65,8.12), nose -z.
Model mJetBody() {
  Model m = lathe({{0, -7.95f}, {0.35f, -7.0f}, {0.8f, -4.5f}, {1.0f, -1.0f}, {1.0f, 5.0f}, {0.75f, 7.6f}, {0.6f, 8.12f}}, 8);
  m.transform(rotX(90) * rotY(202.5f));  // nose to -z, a flat side up
  m.chip(ship(ShipChip::Camo1));
  Model wing = extrudeY({{0.6f, -2.5f}, {5.54f, 2.8f}, {5.54f, 4.0f}, {0.6f, 3.6f}}, -0.1f, 0.1f, true, true).chip(ship(ShipChip::Camo2));
  m.add(wing).add(wing.mirrorX());
  Model tail = extrudeY({{0.5f, 5.6f}, {2.6f, 7.6f}, {2.6f, 8.12f}, {0.5f, 8.12f}}, -0.07f, 0.07f, true, true).chip(ship(ShipChip::Camo2));
  m.add(tail).add(Model(tail).mirrorX());
  Model fin = extrudeX({{4.8f, 0.6f}, {7.9f, 2.65f}, {8.12f, 2.65f}, {8.12f, 0.6f}}, -0.08f, 0.08f).chip(ship(ShipChip::Camo2));
  m.add(fin);
  for (f32 x : {-4.0f, 4.0f}) m.add(cylinder(0.1f, 0, 1.2f, 5, true, false, false).transform(move(x, -0.15f, 1.2f) * rotX(-90)).chip(ship(ShipChip::DarkMetal)));
  return fit(m, v3(-5.54f, -0.84f, -7.95f), v3(5.55f, 2.65f, 8.12f));
}

Model mJetCanopy() {
  Model m = lathe({{0, -5.0f}, {0.45f, -4.0f}, {0.6f, -2.6f}, {0.45f, -1.6f}, {0, -1.2f}}, 8);
  m.transform(move(0, 0.85f, 0) * rotX(90) * rotY(180) * scale(1, 1, 1));
  return keepFaces(m, [](V3 c, V3) { return c.y > 0.8f; }).map({0.5f, 0.5f, 0.5f, 0.5f});
}

// Apache: box (-2.21,-1.64,-4.17)..(2.27,2.67,8.81); texture 1 is a window
// layer, so every face samples its solid spandrel band: the upward faces an
// olive panel (the camera looks down on it), the rest the dark sill below
// it. The two sit in one texel column, so faces blending between them never
// cross glass.
Model mApacheBody() {
  Model m = lathe({{0, -4.17f}, {0.5f, -3.8f}, {0.85f, -2.5f}, {0.95f, 0.5f}, {0.7f, 2.5f}, {0.3f, 4.0f}, {0.25f, 8.0f}, {0, 8.4f}}, 8);
  m.transform(rotX(90) * rotY(180));
  m.add(box(v3(-2.21f, -0.3f, -0.6f), v3(2.27f, -0.1f, 0.9f)));
  for (f32 x : {-1.9f, 1.9f}) m.add(box(v3(x - 0.2f, -0.7f, -0.8f), v3(x + 0.2f, -0.3f, 1.0f)));
  m.add(taperBox(v3(-0.6f, 0.6f, -1.6f), v3(0.6f, 2.2f, 1.8f), 0.1f, 0.2f));
  m.add(cylinder(0.12f, 2.2f, 2.67f, 6, true, false, false));
  m.add(extrudeX({{7.4f, 0}, {8.6f, 0.1f}, {8.81f, 2.0f}, {8.2f, 2.0f}}, -0.06f, 0.06f));
  m.add(box(v3(-0.08f, -1.64f, -3.4f), v3(0.08f, -0.9f, -3.0f)));
  m.add(cylinder(0.06f, 0, 2.6f, 5, true, false, false).transform(move(0, -1.3f, -3.2f) * rotX(-90)));
  for (int i = 0; i < m.vertexCount(); i++) {
    m.uv[2 * i] = 0.12f;
    m.uv[2 * i + 1] = m.nrm[i].y > 0.35f ? 0.8f : 0.985f;
  }
  return fit(m, v3(-2.21f, -1.64f, -4.17f), v3(2.27f, 2.67f, 8.81f));
}

// Cayuse: box (-1.18,-0.97,-2.33)..(1.20,2.00,5.36), an egg-shaped cabin.
Model mCayuseBody() {
  Model m = lathe({{0, -2.33f}, {0.7f, -2.0f}, {1.1f, -1.0f}, {1.15f, 0.4f}, {0.8f, 1.5f}, {0.2f, 2.2f}, {0.15f, 5.0f}, {0, 5.36f}}, 10);
  m.transform(move(0, 0.5f, 0) * rotX(90) * rotY(180)).chip(vchip(VehicleChip::Paint));
  m.add(extrudeX({{4.4f, 0.4f}, {5.2f, 0.4f}, {5.36f, 1.6f}, {5.0f, 1.6f}}, -0.05f, 0.05f).chip(vchip(VehicleChip::Paint2)));
  m.add(cylinder(0.1f, 1.5f, 2.0f, 6, true, false, false).chip(vchip(VehicleChip::Metal)));
  for (f32 x : {-1.0f, 1.0f}) m.add(box(v3(x - 0.05f, -0.97f, -1.6f), v3(x + 0.05f, -0.88f, 1.2f)).chip(vchip(VehicleChip::Metal)));
  return fit(m, v3(-1.18f, -0.97f, -2.33f), v3(1.20f, 2.00f, 5.36f));
}

Model mCayuseCanopy() {
  Model m = lathe({{0, -2.36f}, {0.72f, -2.02f}, {1.13f, -1.0f}, {1.18f, 0.0f}}, 10);
  m.transform(move(0, 0.5f, 0) * rotX(90) * rotY(180));
  return keepFaces(m, [](V3 c, V3) { return c.y >= 0.35f; }).map({0.5f, 0.5f, 0.5f, 0.5f});
}

// Product logo: the game's name in bevelled letters, QUORVEL over DANTZ
// with two chevrons after it, in the x-z plane (x to the right, -z up the
// screen), over the footprint (-6.428, -5.677)..(9.706, 5.303) the logo's
// placement was made for. It is only ever drawn reflectively, so the bevels
// and the leaning crowns are what make the letters read as shapes.
namespace {

// Lettering coordinates: x to the right, y up the screen (-z of the model).
using Ring = std::vector<P2>;
using Glyph = std::vector<Ring>;  // the outline, then its holes

struct Cut {
  f32 x = 0, y = 0;  // extent of a cut corner along x and along y; 0 = square
};

// Box x..x+w, y..y+h counter-clockwise from the bottom left, corners cut.
Ring cutBox(f32 x, f32 y, f32 w, f32 h, Cut bl, Cut br, Cut tr, Cut tl) {
  Ring r;
  if (bl.x > 0) r.insert(r.end(), {{x, y + bl.y}, {x + bl.x, y}}); else r.push_back({x, y});
  if (br.x > 0) r.insert(r.end(), {{x + w - br.x, y}, {x + w, y + br.y}}); else r.push_back({x + w, y});
  if (tr.x > 0) r.insert(r.end(), {{x + w, y + h - tr.y}, {x + w - tr.x, y + h}}); else r.push_back({x + w, y + h});
  if (tl.x > 0) r.insert(r.end(), {{x + tl.x, y + h}, {x, y + h - tl.y}}); else r.push_back({x, y + h});
  return r;
}

// A counter's cut parallel to the outer cut c, t of material across it; the
// counter's corner lies s in from the letter's side and b in from its top or
// bottom.
Cut innerCut(Cut c, f32 s, f32 b, f32 t) {
  const f32 l = std::sqrt(c.x * c.x + c.y * c.y), nx = c.y / l, ny = c.x / l, d = c.x * c.y / l + t;
  return {std::fmax(0.f, (d - ny * b) / nx - s), std::fmax(0.f, (d - nx * s) / ny - b)};
}

f32 ringArea(const Ring& r) {
  f32 a = 0;
  for (size_t i = 0; i < r.size(); i++) a += r[i].a * r[(i + 1) % r.size()].b - r[(i + 1) % r.size()].a * r[i].b;
  return a;
}

V3 at(P2 p, f32 y) { return v3(p.a, y, -p.b); }

// A low wall, two bevel bands stepping in, and a flat crown: a shallow
// relief, since the menus' wide lens would let tall walls hide the counters.
// Drawn reflectively, a face shows what its normal picks from the
// sky-and-ground picture: the walls are turned to its dark ring of towers,
// the bands keep their slopes (sky above, ground below), and the crown's
// normals tilt toward the sky, more at the row's top (y1) than at its foot
// (y0), so every stroke runs from pale sky into the skyline.
Model bevelled(Glyph g, f32 y0, f32 y1) {
  const f32 ys[3] = {0.05f, 0.2f, 0.28f}, insets[3] = {0, 0.11f, 0.19f};
  Model m;
  std::vector<Ring> crown, rims;
  for (size_t r = 0; r < g.size(); r++) {
    Ring ring = g[r];
    const bool hole = r > 0;
    // The letter lies to the left of every edge: outline counter-clockwise, holes clockwise.
    if ((ringArea(ring) > 0) == hole) std::reverse(ring.begin(), ring.end());
    Ring lv[3];
    for (int k = 0; k < 3; k++) lv[k] = k == 0 ? ring : insetOutline(ring, hole ? -insets[k] : insets[k]);
    const size_t n = ring.size();
    for (size_t i = 0; i < n; i++) {
      const size_t j = (i + 1) % n;
      const V3 out = unit(v3(ring[j].b - ring[i].b, 0, ring[j].a - ring[i].a));
      Model wall = face({at(ring[i], 0), at(ring[j], 0), at(ring[j], ys[0]), at(ring[i], ys[0])}, out);
      for (V3& nr : wall.nrm) nr = unit(out * 0.64f + v3(0, 0.77f, 0));
      m.add(wall);
      for (int k = 0; k < 2; k++)
        m.add(face({at(lv[k][i], ys[k]), at(lv[k][j], ys[k]), at(lv[k + 1][j], ys[k + 1]), at(lv[k + 1][i], ys[k + 1])},
                   out + v3(0, 0.2f, 0)));
    }
    crown.push_back({});
    for (P2 p : lv[2]) crown.back().push_back({p.a, -p.b});
    rims.push_back(ring);
  }
  Model top = flatFaceWithHoles(crown, ys[2]);
  int v = 0;
  for (size_t r = 0; r < crown.size(); r++)
    for (size_t i = 0; i < crown[r].size(); i++, v++) {
      const V3 rim = unit(at(rims[r][i], 0) - top.pos[v] + v3(0, ys[2], 0));
      const f32 k = (-top.pos[v].z - y0) / (y1 - y0);
      top.nrm[v] = unit(v3(0, 1, 0) + v3(0, 0, -1) * (0.18f + 0.3f * k) + rim * 0.25f);
    }
  return m.add(top);
}

}  // namespace

Model mProductLogo() {
  std::vector<Glyph> glyphs;
  // QUORVEL: baseline 0.273, cap height 5.404; stems 0.72, bars 0.766 at
  // the foot and 0.853 at the head; round letters have steep cut corners.
  const f32 b1 = 0.273f, h1 = 5.404f, s = 0.72f, bt = 0.853f, bb = 0.766f, bm = 0.7f, gap = 0.33f;
  const f32 t1 = b1 + h1;
  const Cut c = {0.6f, 1.317f}, none;
  // Q: the first trail leaves its top-left cut, the fourth the lower right
  // corner of its counter; the tail hangs below the bottom right corner.
  {
    const f32 x = -6.428f, w = 1.689f + s;
    Ring o = cutBox(x, b1, w, h1, c, none, c, c);
    Ring tail = {{x + w - 0.9f, b1}, {x + w - 0.65f, b1 - 0.5f}, {x + w + 0.3f, b1 - 0.5f}, {x + w, b1}};
    o.erase(o.begin() + 2);
    o.insert(o.begin() + 2, tail.begin(), tail.end());
    glyphs.push_back({o, cutBox(x + s, b1 + bb, w - 2 * s, h1 - bb - bt, innerCut(c, s, bb, s), none,
                                innerCut(c, s, bt, s), innerCut(c, s, bt, s))});
  }
  const f32 qRight = -6.428f + 1.689f + s, oLeft = -0.676f - c.x, rLeft = 2.059f - s;
  // U between Q and O; its counter's corners are cut half as far.
  {
    const f32 x = qRight + gap, w = oLeft - gap - x;
    const Cut i = innerCut(c, s, bb, s);
    const f32 ix = i.x * 0.5f, iy = i.y * 0.5f;
    glyphs.push_back({{{x, b1 + c.y}, {x + c.x, b1}, {x + w - c.x, b1}, {x + w, b1 + c.y}, {x + w, t1}, {x + w - s, t1},
                       {x + w - s, b1 + bb + iy}, {x + w - s - ix, b1 + bb}, {x + s + ix, b1 + bb}, {x + s, b1 + bb + iy},
                       {x + s, t1}, {x, t1}}});
  }
  // O: the fifth trail leaves the top end of its top-left cut.
  {
    const f32 x = oLeft, w = rLeft - gap - x;
    const Cut ib = innerCut(c, s, bb, s), it = innerCut(c, s, bt, s);
    glyphs.push_back({cutBox(x, b1, w, h1, c, c, c, c), cutBox(x + s, b1 + bb, w - 2 * s, h1 - bb - bt, ib, ib, it, it)});
  }
  // R, V, E, L share what is left up to the L's foot at x 9.706 (the second
  // trail); the eighth trail leaves the R's counter at its top left.
  const f32 wr = 2.05f, wv = 2.0f, we = 1.67f, wl = 1.59f;
  const f32 gap2 = (9.706f - rLeft - (wr + wv + we + wl)) / 3;
  {
    // The leg's right edge runs up into the bowl's cut bottom-right corner.
    const f32 x = rLeft, w = wr, ym = b1 + 2.3f, legTop = x + 0.85f, legFoot = x + w - 0.8f;
    const f32 lx = legFoot - legTop, ly = b1 - ym;
    // (x + w, b1) - t (lx, ly) meets (x + w - c.x, ym) + u (c.x, c.y).
    const f32 det = -lx * c.y + ly * c.x, rx = -c.x, ry = ym - b1;
    const f32 t = (rx * c.y - ry * c.x) / det;
    const P2 joint = {x + w - t * lx, b1 - t * ly};
    const Cut ib = innerCut(c, s, bm, s), it = innerCut(c, s, bt, s);
    glyphs.push_back({{{x, b1}, {x + s, b1}, {x + s, ym}, {legTop, ym}, {legFoot, b1}, {x + w, b1}, joint,
                       {x + w, ym + c.y}, {x + w, t1 - c.y}, {x + w - c.x, t1}, {x, t1}},
                      {{x + s, ym + bm}, {x + w - s - ib.x, ym + bm}, {x + w - s, ym + bm + ib.y}, {x + w - s, t1 - bt - it.y},
                       {x + w - s - it.x, t1 - bt}, {x + s, t1 - bt}}});
  }
  {
    const f32 x = rLeft + wr + gap2, w = wv, foot = 0.66f, leg = 0.78f;
    glyphs.push_back({{{x, t1}, {x + (w - foot) / 2, b1}, {x + (w + foot) / 2, b1}, {x + w, t1}, {x + w - leg, t1},
                       {x + w / 2, b1 + 1.7f}, {x + leg, t1}}});
  }
  {
    const f32 x = rLeft + wr + wv + 2 * gap2, w = we, ym = b1 + h1 * 0.52f;
    glyphs.push_back({{{x, b1}, {x + w, b1}, {x + w, b1 + bb}, {x + s, b1 + bb}, {x + s, ym - bm / 2}, {x + w - 0.22f, ym - bm / 2},
                       {x + w - 0.22f, ym + bm / 2}, {x + s, ym + bm / 2}, {x + s, t1 - bt}, {x + w, t1 - bt}, {x + w, t1}, {x, t1}}});
  }
  {
    const f32 x = 9.706f - wl, w = wl;
    glyphs.push_back({{{x, b1}, {x + w, b1}, {x + w, b1 + bb}, {x + s, b1 + bb}, {x + s, t1}, {x, t1}}});
  }
  // DANTZ: baseline -5.303 (the D's foot, the third trail), cap height 4.524,
  // strokes 0.62. The sixth trail leaves the top of the cut in the D's
  // counter, the seventh the Z's top left corner.
  const f32 b2 = -5.303f, h2 = 4.524f, s2 = 0.7f, g2 = 0.3f;
  const f32 t2 = b2 + h2;
  const f32 dLeft = -6.113f, dCounter = -4.161f - dLeft, dw = dCounter + s2;
  // The D's counter cut is parallel to the outer ones (slope of the row
  // above); the outer cut keeps s2 of letter across it.
  const Cut di = {(1.473f - s2) * c.x / c.y, 1.473f - s2};
  Cut dc;
  {
    const f32 l = std::sqrt(di.x * di.x + di.y * di.y), a = di.y / l, e = di.x / l;
    const f32 d = a * dCounter - e * (s2 + di.y) + s2;
    dc = {dw - d / a, (a * dw - d) / e};
  }
  glyphs.push_back({cutBox(dLeft, b2, dw, h2, none, dc, dc, none), cutBox(dLeft + s2, b2 + s2, dw - 2 * s2, h2 - 2 * s2, none, di, di, none)});
  const f32 wa = (4.534f - g2 - (dLeft + dw + g2) - 2 * g2) / 3;
  {
    const f32 x = dLeft + dw + g2, w = wa, bar = b2 + 1.55f;
    const Cut i = innerCut(dc, s2, s2, s2);
    glyphs.push_back({{{x, b2}, {x + s2, b2}, {x + s2, bar}, {x + w - s2, bar}, {x + w - s2, b2}, {x + w, b2}, {x + w, t2 - dc.y},
                       {x + w - dc.x, t2}, {x + dc.x, t2}, {x, t2 - dc.y}},
                      cutBox(x + s2, bar + s2, w - 2 * s2, t2 - s2 - bar - s2, none, none, i, i)});
  }
  {
    const f32 x = dLeft + dw + wa + 2 * g2, w = wa, d = 1.65f;
    glyphs.push_back({{{x, b2}, {x + s2, b2}, {x + s2, t2 - d}, {x + w - s2, b2}, {x + w, b2}, {x + w, t2}, {x + w - s2, t2},
                       {x + w - s2, b2 + d}, {x + s2, t2}, {x, t2}}});
  }
  {
    const f32 x = dLeft + dw + 2 * wa + 3 * g2, w = wa, stem = (w - s2) / 2;
    glyphs.push_back({{{x + stem, b2}, {x + stem + s2, b2}, {x + stem + s2, t2 - s2}, {x + w, t2 - s2}, {x + w, t2}, {x, t2},
                       {x, t2 - s2}, {x + stem, t2 - s2}}});
  }
  {
    const f32 x = 4.534f, w = wa, k = 1.0f;
    glyphs.push_back({{{x, b2}, {x + w, b2}, {x + w, b2 + s2}, {x + k, b2 + s2}, {x + w, t2 - s2}, {x + w, t2}, {x, t2},
                       {x, t2 - s2}, {x + w - k, t2 - s2}, {x, b2 + s2}}});
  }
  // Two chevrons fill the row out toward the L.
  for (int i = 0; i < 2; i++) {
    const f32 x = 4.534f + wa + 0.35f + 1.05f * i, t = 0.62f, run = 0.8f, ym = b2 + h2 / 2;
    glyphs.push_back({{{x, b2}, {x + t, b2}, {x + t + run, ym}, {x + t, t2}, {x, t2}, {x + run, ym}}});
  }
  Model m;
  for (size_t i = 0; i < glyphs.size(); i++) m.add(i < 7 ? bevelled(glyphs[i], b1, t1) : bevelled(glyphs[i], b2, t2));
  return m;
}

// End-scene blade: one drooping blade from the hub; the draw's y scale
// flattens it at full speed.
Model mEndRotorBlade() {
  Model m;
  const int n = 4;
  for (int i = 0; i < n; i++) {
    f32 x0 = 0.3f + 3.96f * i / n, x1 = 0.3f + 3.96f * (i + 1) / n;
    f32 y0 = -0.35f * (x0 / 4.26f) * (x0 / 4.26f), y1 = -0.35f * (x1 / 4.26f) * (x1 / 4.26f);
    m.add(box(v3(x0, y0 - 0.03f, -0.15f), v3(x1, y0 + 0.03f, 0.15f), PY | PZ | NZ | NY).transform(Xf()));
    (void)y1;
  }
  m.add(cylinder(0.22f, -0.08f, 0.1f, 6, true, true, false));
  for (size_t i = 0; i < m.uv.size(); i += 2) { m.uv[i] = 0.47f + 0.06f * m.uv[i]; m.uv[i + 1] = 0.47f + 0.06f * m.uv[i + 1]; }  // the solid hub
  return m;
}
