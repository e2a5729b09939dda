#pragma once
// A small modelling kit for the model generator: flat-shaded faces, boxes,
// extrusions, cylinders and lathes, with transforms, mirroring and merging.
// Every face is wound counter-clockwise seen from the side its normal faces.
#include <functional>
#include <string>
#include <vector>

#include "base/types.h"

struct V3 {
  f32 x = 0, y = 0, z = 0;
};
inline V3 v3(f32 x, f32 y, f32 z) { return V3{x, y, z}; }
inline V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline V3 operator*(V3 a, f32 s) { return {a.x * s, a.y * s, a.z * s}; }
f32 dot(V3 a, V3 b);
V3 cross(V3 a, V3 b);
V3 unit(V3 a);

struct P2 {
  f32 a = 0, b = 0;
};

// A rectangle of texture space, v 0 at the top of the picture.
struct UvRect {
  f32 u0, v0, u1, v1;
};
// The centre part of a rectangle, for flat-coloured faces.
UvRect inset(UvRect r, f32 fraction = 0.25f);

// Affine transform (3x3 linear part, row-major, plus translation).
struct Xf {
  f32 m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  V3 t;
  V3 apply(V3 p) const;
  V3 applyLinear(V3 d) const;
};
Xf operator*(const Xf& a, const Xf& b);  // a after b
Xf move(f32 x, f32 y, f32 z);
Xf rotX(f32 deg);
Xf rotY(f32 deg);
Xf rotZ(f32 deg);
Xf scale(f32 x, f32 y, f32 z);

struct Model {
  std::vector<V3> pos, nrm;
  std::vector<f32> uv;  // u, v per vertex
  std::vector<u16> idx;

  int vertexCount() const { return (int)pos.size(); }
  int triangleCount() const { return (int)idx.size() / 3; }
  int vertex(V3 p, f32 u, f32 v, V3 n);
  void tri(int a, int b, int c) {
    idx.push_back((u16)a);
    idx.push_back((u16)b);
    idx.push_back((u16)c);
  }

  Model& add(const Model& other);
  Model& transform(const Xf& xf);
  Model& mirrorX();                 // reflected copy only (winding kept correct)
  Model& withMirrorX();             // this plus its mirror in x
  Model& map(UvRect r);             // squeezes uv 0..1 into r
  Model& chip(UvRect r) { return map(inset(r)); }  // one flat colour
  Model& flipFaces();               // turns every face inside out
  Model& weld();                    // merges equal vertices (position, uv, normal)
  Model& compact();                 // drops vertices no triangle uses
  // Duplicates shared vertices until the model has exactly n (generator error
  // when it already has more).
  Model& padTo(int n);
  void bounds(V3* mn, V3* mx) const;
};

// The triangles whose centre and first normal pass the test, without the
// vertices no longer used.
Model keepFaces(const Model& m, const std::function<bool(V3 centre, V3 normal)>& keep);

// ---- primitives (uv 0..1 per face unless stated) ----
// Flat polygon from a ring of points; `out` says which side is the front (the
// ring may be given either way round). uv: planar, 0..1 over the face.
Model face(const std::vector<V3>& ring, V3 out);
// Flat convex polygon cut into cells of cu by cv units in its own plane, each
// cell mapped onto r: u runs along `along`, v from r.v1 at the polygon's
// lowest edge toward r.v0 uphill. For tiled surfaces that must keep one
// texel density however large the face, without relying on texture repeat.
Model tiledFace(const std::vector<V3>& ring, V3 out, V3 along, f32 cu, f32 cv, UvRect r);
// Flat polygon facing +y at height y: rings[0] is the outline, the others
// holes in it (either winding). The vertices are the rings' points, ring
// after ring, in order; uv planar over the outline's box (u along x, v along z).
Model flatFaceWithHoles(const std::vector<std::vector<P2>>& rings, f32 y);
// Quad a-b-c-d counter-clockwise seen from its front: uv a (0,1) b (1,1) c (1,0) d (0,0).
Model quad(V3 a, V3 b, V3 c, V3 d);
// Flat quad facing +y over x0..x1, z0..z1 at height y; uv.u0 at x0, uv.u1 at
// x1, uv.v0 at z0, uv.v1 at z1 (linear, so stretching keeps the repeat).
Model flatQuad(f32 x0, f32 z0, f32 x1, f32 z1, f32 y, UvRect uv);
enum BoxFace : u8 { PX = 1, NX = 2, PY = 4, NY = 8, PZ = 16, NZ = 32, ALL = 63 };
Model box(V3 mn, V3 mx, u8 faces = ALL);
// Box whose top face is shrunk by (ix, iz) on each side (a cabin or a roof).
Model taperBox(V3 mn, V3 mx, f32 ix, f32 iz, u8 faces = ALL);
// Prism: a 2-D profile (a = z, b = y) swept along x from x0 to x1, with caps.
Model extrudeX(const std::vector<P2>& profile, f32 x0, f32 x1, bool caps = true);
// Prism: a 2-D outline (a = x, b = z) swept up from y0 to y1.
Model extrudeY(const std::vector<P2>& outline, f32 y0, f32 y1, bool top = true, bool bottom = false);
// Prism: a profile (a = x, b = y) swept along z from z0 to z1.
Model extrudeZ(const std::vector<P2>& profile, f32 z0, f32 z1, bool caps = true);
// Cylinder along y; smooth sides, flat caps.
Model cylinder(f32 r, f32 y0, f32 y1, int segments, bool top = true, bool bottom = false, bool smooth = true);
// Cone frustum along y (r1 may be 0).
Model cone(f32 r0, f32 r1, f32 y0, f32 y1, int segments, bool caps = true, bool smooth = true);
// Wheel: a flat-sided cylinder of radius r and width w on an axle along x,
// centred at (x, y, z).
Model wheelX(f32 r, f32 w, f32 x, f32 y, f32 z, int segments);
// Lathe of a profile (a = radius, b = y) from bottom to top around y.
Model lathe(const std::vector<P2>& profile, int segments, bool smooth = true, f32 startDeg = 0);
// A closed outline moved inward by d along every edge (outward for d < 0),
// mitred corners (clamped at sharp ones); either winding.
std::vector<P2> insetOutline(const std::vector<P2>& o, f32 d);
// Regular n-gon outline of radius r (a = x, b = z), first corner at startDeg.
std::vector<P2> ngon(int n, f32 r, f32 startDeg = 0);
// Flat disc / ring in the x-z plane facing +y, uv planar over -r..r.
Model disc(f32 r, int segments, f32 y = 0);
Model ring(f32 r0, f32 r1, int segments, f32 y = 0);

// ---- texture mapping ----
// Planar projection of every vertex onto the rect: axis 0 = x (u from z), 1 = y
// (u from x, v from z), 2 = z (u from x, v from y). mn/mx: the mapped range.
Model& projectPlanar(Model& m, int axis, V3 mn, V3 mx, UvRect r, bool flipU = false);

// Vehicle pictures (textures 34-38): top, side, front and back views of the
// vehicle's box, plus a row of colour chips.
struct VehicleLayout {
  UvRect top, side, front, back;
};
extern const VehicleLayout kVehicleViews;
Model& projectVehicle(Model& m, V3 mn, V3 mx, const VehicleLayout& layout = kVehicleViews);

// ---- output ----
struct BuiltModel {
  std::string name;
  Model model;
};

// Moves and scales a model so that its bounds are exactly mn..mx (the
// extreme components are set to the exact values).
Model& fit(Model& m, V3 mn, V3 mx);
// Snaps components within 1e-4 of a value to it (keeps stated extents exact).
Model& snap(Model& m, V3 mn, V3 mx);

#include "assets/model_uv_layout.h"
inline UvRect uvr(UvChip c) { return UvRect{c.u0, c.v0, c.u1, c.v1}; }
inline UvRect prop(PropChip c) { return uvr(uvGrid4((int)c)); }
inline UvRect ship(ShipChip c) { return uvr(uvGrid4((int)c)); }
inline UvRect vchip(VehicleChip c) { return uvr(uvVehicleChip(c)); }
// Forms for temporaries.
inline Model fit(Model&& m, V3 mn, V3 mx) { return fit(m, mn, mx); }
inline Model snap(Model&& m, V3 mn, V3 mx) { return snap(m, mn, mx); }
inline Model projectVehicle(Model&& m, V3 mn, V3 mx, const VehicleLayout& l = kVehicleViews) { return projectVehicle(m, mn, mx, l); }
