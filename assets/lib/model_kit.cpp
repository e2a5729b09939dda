/*
 * Builds and edits triangle meshes held as matching position, normal and uv arrays plus a list of
 * 16-bit indices, three to a triangle. Builders make quads from a fixed corner order or polygons
 * through face, which orients a ring by a rough outward direction; boxes, sweeps, lathes and round
 * shapes join such pieces with add. The editing methods change the model in place and return it,
 * so the order of a chain counts: map rescales the uv already there, while projectPlanar and
 * projectVehicle overwrite it from the positions. Front faces run counter-clockwise seen from
 * outside, so code that mirrors or flips a mesh must turn normals and winding together.
 */
#include "assets/lib/model_kit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <tuple>

static const f32 kPi = 3.14159265358979f;

f32 dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V3 cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
// Sums the squares in f64, so small components don't vanish. A vector shorter than 1e-12 gives +y
// instead of a division by zero, so a degenerate face still gets a unit normal.
V3 unit(V3 a) {
  f64 l = std::sqrt((f64)a.x * a.x + (f64)a.y * a.y + (f64)a.z * a.z);
  if (l < 1e-12) return {0, 1, 0};
  return {(f32)(a.x / l), (f32)(a.y / l), (f32)(a.z / l)};
}

UvRect inset(UvRect r, f32 f) {
  f32 du = (r.u1 - r.u0) * f, dv = (r.v1 - r.v0) * f;
  return {r.u0 + du, r.v0 + dv, r.u1 - du, r.v1 - dv};
}

// The matrix is stored row by row. The offset t is left out, so this suits directions; points go
// through apply.
V3 Xf::applyLinear(V3 d) const {
  return {m[0] * d.x + m[1] * d.y + m[2] * d.z, m[3] * d.x + m[4] * d.y + m[5] * d.z,
          m[6] * d.x + m[7] * d.y + m[8] * d.z};
}
V3 Xf::apply(V3 p) const { return applyLinear(p) + t; }

// The right-hand transform acts first: (a * b).apply(p) equals a.apply(b.apply(p)). That is why
// b's offset is itself carried through a.
Xf operator*(const Xf& a, const Xf& b) {
  Xf r;
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++)
      r.m[i * 3 + j] = a.m[i * 3] * b.m[j] + a.m[i * 3 + 1] * b.m[3 + j] + a.m[i * 3 + 2] * b.m[6 + j];
  r.t = a.apply(b.t);
  return r;
}
Xf move(f32 x, f32 y, f32 z) {
  // Only the offset is set here, and rot and scale likewise fill in only some entries, so a
  // default Xf has to be the identity.
  Xf r;
  r.t = {x, y, z};
  return r;
}
// Positive angles turn +y toward +z about x, +z toward +x about y, and +x toward +y about z. So
// rotY(-90) takes the -z side to +x.
static Xf rot(int axis, f32 deg) {
  f32 c = std::cos(deg * kPi / 180), s = std::sin(deg * kPi / 180);
  Xf r;
  if (axis == 0) { r.m[4] = c; r.m[5] = -s; r.m[7] = s; r.m[8] = c; }
  if (axis == 1) { r.m[0] = c; r.m[2] = s; r.m[6] = -s; r.m[8] = c; }
  if (axis == 2) { r.m[0] = c; r.m[1] = -s; r.m[3] = s; r.m[4] = c; }
  return r;
}
Xf rotX(f32 d) { return rot(0, d); }
Xf rotY(f32 d) { return rot(1, d); }
Xf rotZ(f32 d) { return rot(2, d); }
Xf scale(f32 x, f32 y, f32 z) {
  Xf r;
  r.m[0] = x; r.m[4] = y; r.m[8] = z;
  return r;
}

// Normalises n, so callers may pass a rough direction such as (0.2, 1, 0). The result is the index
// of the new vertex.
int Model::vertex(V3 p, f32 u, f32 v, V3 n) {
  pos.push_back(p);
  nrm.push_back(unit(n));
  uv.push_back(u);
  uv.push_back(v);
  // A 16-bit index reaches 65535 at most, so one more vertex could not be addressed; the program
  // ends here.
  if (pos.size() > 65536) { std::fprintf(stderr, "model over 65536 vertices\n"); std::exit(1); }
  return (int)pos.size() - 1;
}

Model& Model::add(const Model& o) {
  // Read before anything is appended, since o's indices shift by the old count: added to a
  // 4-vertex quad, o's index 2 becomes 6.
  int base = vertexCount();
  pos.insert(pos.end(), o.pos.begin(), o.pos.end());
  nrm.insert(nrm.end(), o.nrm.begin(), o.nrm.end());
  uv.insert(uv.end(), o.uv.begin(), o.uv.end());
  for (u16 i : o.idx) idx.push_back((u16)(i + base));
  return *this;
}

Model& Model::transform(const Xf& xf) {
  // Normals go through the inverse transpose (the cofactor matrix suffices).
  const f32* m = xf.m;
  // Cofactors equal the inverse transpose times the determinant, and unit removes the surplus
  // length. With scale(2, 1, 1) they are 1, 2, 2 on the diagonal, so normal (1, 1, 0) becomes (1,
  // 2, 0) before normalising and stays square to the stretched slope.
  f32 c[9] = {m[4] * m[8] - m[5] * m[7], m[5] * m[6] - m[3] * m[8], m[3] * m[7] - m[4] * m[6],
              m[2] * m[7] - m[1] * m[8], m[0] * m[8] - m[2] * m[6], m[1] * m[6] - m[0] * m[7],
              m[1] * m[5] - m[2] * m[4], m[2] * m[3] - m[0] * m[5], m[0] * m[4] - m[1] * m[3]};
  f32 det = m[0] * c[0] + m[1] * c[1] + m[2] * c[2];
  for (auto& p : pos) p = xf.apply(p);
  for (auto& n : nrm) {
    V3 r{c[0] * n.x + c[1] * n.y + c[2] * n.z, c[3] * n.x + c[4] * n.y + c[5] * n.z,
         c[6] * n.x + c[7] * n.y + c[8] * n.z};
    // unit drops the determinant's size but not its sign; without this a mirrored mesh would have
    // normals pointing inward.
    if (det < 0) r = r * -1.f;
    n = unit(r);
  }
  // A mirror also reverses the winding, so two corners of each triangle are swapped to keep the
  // front outside.
  if (det < 0)
    for (size_t i = 0; i + 2 < idx.size(); i += 3) std::swap(idx[i + 1], idx[i + 2]);
  return *this;
}

Model& Model::mirrorX() { return transform(scale(-1, 1, 1)); }

Model& Model::withMirrorX() {
  // The copy keeps the original half unchanged. Vertices on the plane x = 0 end up doubled, as add
  // does not merge them.
  Model m = *this;
  m.mirrorX();
  return add(m);
}

// Treats the present uv as a position within r, so a second call nests inside the first instead of
// replacing it. With u from 0.35 to 0.65, an old u of 0.25 becomes 0.425. A rect whose ends are
// swapped mirrors the picture.
Model& Model::map(UvRect r) {
  for (size_t i = 0; i < uv.size(); i += 2) {
    uv[i] = r.u0 + (r.u1 - r.u0) * uv[i];
    uv[i + 1] = r.v0 + (r.v1 - r.v0) * uv[i + 1];
  }
  return *this;
}

// Normals and winding change together; turning just one would light the face from the wrong side
// or show its back.
Model& Model::flipFaces() {
  for (auto& n : nrm) n = n * -1.f;
  for (size_t i = 0; i + 2 < idx.size(); i += 3) std::swap(idx[i + 1], idx[i + 2]);
  return *this;
}

// Merges vertices only when position, uv and normal are all exactly equal, so hard edges and
// texture seams stay split. The first copy keeps its place in the order. It undoes padTo, so it
// has to run before it.
Model& Model::weld() {
  std::map<std::tuple<f32, f32, f32, f32, f32, f32, f32, f32>, int> seen;
  Model out;
  std::vector<int> remap(pos.size());
  for (size_t i = 0; i < pos.size(); i++) {
    auto key = std::make_tuple(pos[i].x, pos[i].y, pos[i].z, uv[2 * i], uv[2 * i + 1], nrm[i].x, nrm[i].y, nrm[i].z);
    auto it = seen.find(key);
    if (it == seen.end()) {
      int v = out.vertexCount();
      out.pos.push_back(pos[i]);
      out.nrm.push_back(nrm[i]);
      out.uv.push_back(uv[2 * i]);
      out.uv.push_back(uv[2 * i + 1]);
      seen[key] = v;
      remap[i] = v;
    } else {
      remap[i] = it->second;
    }
  }
  for (u16 i : idx) out.idx.push_back((u16)remap[i]);
  *this = out;
  return *this;
}

Model& Model::compact() {
  // Keeps the order of the vertices (some models are addressed by vertex index).
  Model out;
  // -1 marks a vertex that no triangle uses and 0 one that is used; the walk over the positions
  // then swaps each 0 for the new index.
  std::vector<int> map(pos.size(), -1);
  for (u16 i : idx) map[i] = 0;
  for (size_t i = 0; i < pos.size(); i++)
    if (map[i] == 0) map[i] = out.vertex(pos[i], uv[2 * i], uv[2 * i + 1], nrm[i]);
  for (u16 i : idx) out.idx.push_back((u16)map[i]);
  *this = out;
  return *this;
}

// keep receives the triangle's centroid and the normal stored at its first corner, which on a
// smooth mesh is not the triangle's own normal. All vertices are copied first, and compact then
// drops those left without a triangle.
Model keepFaces(const Model& m, const std::function<bool(V3, V3)>& keep) {
  Model out;
  out.pos = m.pos;
  out.nrm = m.nrm;
  out.uv = m.uv;
  for (size_t t = 0; t + 2 < m.idx.size(); t += 3) {
    V3 c = (m.pos[m.idx[t]] + m.pos[m.idx[t + 1]] + m.pos[m.idx[t + 2]]) * (1.f / 3);
    if (keep(c, m.nrm[m.idx[t]]))
      for (int k = 0; k < 3; k++) out.idx.push_back(m.idx[t + k]);
  }
  return out.compact();
}

// Reaches exactly n vertices without changing the shape, by giving repeated uses of a vertex their
// own copy. A quad has 4 vertices and the indices 0 1 2 0 2 3, so it can grow to 5 or 6 but not 7.
// A target that is too low or out of reach ends the program.
Model& Model::padTo(int n) {
  if (vertexCount() > n) {
    std::fprintf(stderr, "model has %d vertices, more than the %d it must have\n", vertexCount(), n);
    std::exit(1);
  }
  std::vector<int> uses(pos.size(), 0);
  for (size_t k = 0; k < idx.size() && vertexCount() < n; k++) {
    int i = idx[k];
    if (uses[i]++ == 0) continue;  // first use keeps the original
    int v = vertex(pos[i], uv[2 * i], uv[2 * i + 1], nrm[i]);
    // Keeps uses as long as pos after the new vertex was appended.
    uses.push_back(1);
    idx[k] = (u16)v;
  }
  if (vertexCount() != n) {
    std::fprintf(stderr, "cannot pad model to %d vertices\n", n);
    std::exit(1);
  }
  return *this;
}

// An empty model gives an inside-out box, with the minimum at 1e30 and the maximum at -1e30.
void Model::bounds(V3* mn, V3* mx) const {
  *mn = {1e30f, 1e30f, 1e30f};
  *mx = {-1e30f, -1e30f, -1e30f};
  for (V3 p : pos) {
    mn->x = std::fmin(mn->x, p.x); mn->y = std::fmin(mn->y, p.y); mn->z = std::fmin(mn->z, p.z);
    mx->x = std::fmax(mx->x, p.x); mx->y = std::fmax(mx->y, p.y); mx->z = std::fmax(mx->z, p.z);
  }
}

// ---- faces ----

// Ear clipping of a simple polygon already oriented counter-clockwise in (s, t).
static std::vector<int> triangulate(const std::vector<P2>& p) {
  // rest is the outline still to be cut. Each ear takes one corner off it, so n points give n - 2
  // triangles when the cutting runs to the end; fewer than three points give none.
  std::vector<int> rest, out;
  for (int i = 0; i < (int)p.size(); i++) rest.push_back(i);
  // Twice the signed area of a, b, c: positive for a left turn, which on a counter-clockwise
  // outline means a convex corner.
  auto crossAt = [&](int a, int b, int c) {
    return (p[b].a - p[a].a) * (p[c].b - p[a].b) - (p[b].b - p[a].b) * (p[c].a - p[a].a);
  };
  int guard = 0;
  while (rest.size() > 3 && guard++ < 10000) {
    bool cut = false;
    int n = (int)rest.size();
    for (int k = 0; k < n; k++) {
      int a = rest[(k + n - 1) % n], b = rest[k], c = rest[(k + 1) % n];
      // Inward and straight corners are no ears; a straight one would give a triangle without
      // area.
      if (crossAt(a, b, c) <= 1e-9f) continue;
      bool inside = false;
      for (int q : rest) {
        if (q == a || q == b || q == c) continue;
        // A bridge to a hole puts the same point into the outline twice. The twin of an ear's
        // corner must not block that ear, or bridged outlines could not be cut.
        auto same = [&](int i) { return p[i].a == p[q].a && p[i].b == p[q].b; };
        if (same(a) || same(b) || same(c)) continue;
        // A point on the ear's border blocks it too (the cut would touch the outline).
        if (crossAt(a, b, q) >= 0 && crossAt(b, c, q) >= 0 && crossAt(c, a, q) >= 0) { inside = true; break; }
      }
      if (inside) continue;
      out.insert(out.end(), {a, b, c});
      rest.erase(rest.begin() + k);
      cut = true;
      break;
    }
    // No corner could be cut in a whole round, and another round would find the same, so the
    // triangles found so far are returned.
    if (!cut) break;
  }
  if (rest.size() == 3) out.insert(out.end(), {rest[0], rest[1], rest[2]});
  return out;
}

// out only chooses which side is the front, so it may be approximate and of any length; the normal
// itself comes from the ring. The ring may be concave but should be flat. It may run either way: a
// ring that runs clockwise seen from out is reversed, and its vertices then come out in reverse
// order.
Model face(const std::vector<V3>& ring, V3 out) {
  Model m;
  // Newell normal gives the ring's own orientation.
  V3 n{0, 0, 0};
  // Summing over all edges gives a usable normal even when the first corner is straight or turns
  // inward, where a single cross product would fail or point the wrong way.
  for (size_t i = 0; i < ring.size(); i++) {
    V3 a = ring[i], b = ring[(i + 1) % ring.size()];
    n.x += (a.y - b.y) * (a.z + b.z);
    n.y += (a.z - b.z) * (a.x + b.x);
    n.z += (a.x - b.x) * (a.y + b.y);
  }
  std::vector<V3> r = ring;
  if (dot(n, out) < 0) {
    std::reverse(r.begin(), r.end());
    n = n * -1.f;
  }
  n = unit(n);
  // In-plane axes: s along the first edge, t = n x s.
  V3 s = unit(r[1] - r[0]);
  if (std::fabs(dot(s, n)) > 0.9f) s = unit(cross(n, v3(0, 1, 0)));
  V3 t = cross(n, s);
  // Prefer u along the horizontal and v downward for upright faces.
  if (std::fabs(n.y) < 0.7f) {
    // u runs left to right as seen from the front: toward +x on a face looking along +z, toward -z
    // on one looking along +x.
    s = unit(cross(v3(0, 1, 0), n));
    t = cross(n, s);
  } else {
    // On level faces the horizontal direction above would be undefined, so u follows x. For a face
    // looking up, t is -z and v therefore grows toward +z.
    s = v3(1, 0, 0);
    t = unit(cross(n, s));
  }
  std::vector<P2> p;
  f32 s0 = 1e30f, s1 = -1e30f, t0 = 1e30f, t1 = -1e30f;
  for (V3 q : r) {
    P2 e{dot(q, s), dot(q, t)};
    p.push_back(e);
    s0 = std::fmin(s0, e.a); s1 = std::fmax(s1, e.a);
    t0 = std::fmin(t0, e.b); t1 = std::fmax(t1, e.b);
  }
  // A ring with no extent along an axis gets a divisor of 1, which leaves its uv at 0 there
  // instead of dividing by zero.
  f32 ds = s1 - s0 > 1e-9f ? s1 - s0 : 1, dt = t1 - t0 > 1e-9f ? t1 - t0 : 1;
  for (size_t i = 0; i < r.size(); i++)
    m.vertex(r[i], (p[i].a - s0) / ds, (t1 - p[i].b) / dt, n);
  // Each ring point made one vertex in the same order, so the outline's indices serve as vertex
  // indices unchanged.
  for (int i : triangulate(p)) m.idx.push_back((u16)i);
  return m;
}

// Segments p-q and r-s cross at a point inside both.
static bool segmentsCross(P2 p, P2 q, P2 r, P2 s) {
  // The strict signs mean that segments which merely touch, share an end or lie in one line do not
  // count as crossing. onSegment catches the corners that this lets through.
  auto side = [](P2 a, P2 b, P2 c) { return (b.a - a.a) * (c.b - a.b) - (b.b - a.b) * (c.a - a.a); };
  f32 d1 = side(p, q, r), d2 = side(p, q, s), d3 = side(r, s, p), d4 = side(r, s, q);
  return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

// Point p lies on segment a-b, short of both ends.
static bool onSegment(P2 p, P2 a, P2 b) {
  // t is the place along a-b from 0 to 1. c is the distance from the line times the segment's
  // length, so comparing its square with l2 limits the distance to 1e-5 whatever the length.
  const f32 dx = b.a - a.a, dz = b.b - a.b, l2 = dx * dx + dz * dz;
  const f32 t = ((p.a - a.a) * dx + (p.b - a.b) * dz) / l2, c = (p.a - a.a) * dz - (p.b - a.b) * dx;
  return t > 1e-5f && t < 1 - 1e-5f && c * c < 1e-10f * l2;
}

// rings[0] is the outline and the others are holes, given as (x, z) and running either way. The
// result faces up at height y and has one vertex per ring point in the given order; bridges reuse
// those vertices and add none.
Model flatFaceWithHoles(const std::vector<std::vector<P2>>& rings, f32 y) {
  // Worked in (x, -z), where counter-clockwise is counter-clockwise seen from
  // above. Each point keeps the index of its vertex.
  struct Pt {
    P2 p;
    int id;
  };
  std::vector<std::vector<Pt>> loops;
  int id = 0;
  for (size_t r = 0; r < rings.size(); r++) {
    std::vector<Pt> loop;
    f32 area = 0;
    for (size_t i = 0; i < rings[r].size(); i++) {
      const P2 &a = rings[r][i], &b = rings[r][(i + 1) % rings[r].size()];
      area += a.a * -b.b - b.a * -a.b;
      loop.push_back({{a.a, -a.b}, id++});
    }
    // The outline is made counter-clockwise and the holes clockwise. The solid part then lies to
    // the left of each edge, so the merged outline is still one counter-clockwise polygon.
    if ((area > 0) != (r == 0)) std::reverse(loop.begin(), loop.end());
    loops.push_back(loop);
  }
  // Holes join the outline one by one, rightmost first, each by the shortest
  // bridge that crosses no edge; the bridge is walked both ways.
  std::vector<Pt> poly = loops[0];
  std::vector<size_t> holes;
  for (size_t h = 1; h < loops.size(); h++) holes.push_back(h);
  auto maxA = [&](size_t h) {
    f32 m = -1e30f;
    for (const Pt& q : loops[h]) m = std::fmax(m, q.p.a);
    return m;
  };
  // Each hole joined becomes part of poly, so later holes can bridge to it as well as to the outer
  // outline.
  std::sort(holes.begin(), holes.end(), [&](size_t x, size_t w) { return maxA(x) > maxA(w); });
  for (size_t k = 0; k < holes.size(); k++) {
    const std::vector<Pt>& hole = loops[holes[k]];
    auto crossesAny = [&](P2 a, P2 b, int ia, int ib) {
      // A bridge may neither cross an edge nor run through a corner (the
      // holes' corners often line up).
      auto loopCrossed = [&](const std::vector<Pt>& l) {
        for (size_t e = 0; e < l.size(); e++) {
          const Pt &c = l[e], &d = l[(e + 1) % l.size()];
          if (c.id != ia && c.id != ib && onSegment(c.p, a, b)) return true;
          // Edges that meet the bridge at its own ends don't count. The test goes by id because a
          // corner used by an earlier bridge appears in poly twice.
          if (c.id == ia || c.id == ib || d.id == ia || d.id == ib) continue;
          if (segmentsCross(a, b, c.p, d.p)) return true;
        }
        return false;
      };
      if (loopCrossed(poly)) return true;
      // Starts at k, so the hole being joined is tested against its own edges too; the holes
      // before it are already part of poly.
      for (size_t j = k; j < holes.size(); j++)
        if (loopCrossed(loops[holes[j]])) return true;
      return false;
    };
    // Nor may it lie in line with an edge at either end: the ear clipping
    // stalls on such straight runs.
    auto alongEdge = [](const std::vector<Pt>& l, size_t i, P2 to) {
      const P2 o = l[i].p, n[2] = {l[(i + 1) % l.size()].p, l[(i + l.size() - 1) % l.size()].p};
      for (P2 q : n) {
        const f32 ax = to.a - o.a, az = to.b - o.b, bx = q.a - o.a, bz = q.b - o.b;
        const f32 c = ax * bz - az * bx;
        // The squared sine of the angle is compared with 1e-8, which makes the test independent of
        // size. It catches edges running the same way as the bridge and edges running the opposite
        // way.
        if (c * c < 1e-8f * (ax * ax + az * az) * (bx * bx + bz * bz)) return true;
      }
      return false;
    };
    size_t bi = 0, bj = 0;
    f32 best = 1e30f;
    for (size_t i = 0; i < poly.size(); i++)
      for (size_t j = 0; j < hole.size(); j++) {
        P2 a = poly[i].p, b = hole[j].p;
        f32 d = (a.a - b.a) * (a.a - b.a) + (a.b - b.b) * (a.b - b.b);
        // The distance is compared first, so the costly walk over all edges is made only for pairs
        // that would beat the best so far.
        if (d < best && !alongEdge(poly, i, b) && !alongEdge(hole, j, a) && !crossesAny(a, b, poly[i].id, hole[j].id)) {
          best = d;
          bi = i;
          bj = j;
        }
      }
    // The path goes along the outline to bi, once round the hole from bj back to bj, then on from
    // bi again. A square with a square hole gives 4 + 4 + 2 = 10 points, hence 8 triangles.
    std::vector<Pt> merged(poly.begin(), poly.begin() + bi + 1);
    for (size_t j = 0; j <= hole.size(); j++) merged.push_back(hole[(bj + j) % hole.size()]);
    merged.insert(merged.end(), poly.begin() + bi, poly.end());
    poly = merged;
  }
  Model m;
  f32 x0 = 1e30f, x1 = -1e30f, z0 = 1e30f, z1 = -1e30f;
  for (P2 q : rings[0]) {
    x0 = std::fmin(x0, q.a), x1 = std::fmax(x1, q.a), z0 = std::fmin(z0, q.b), z1 = std::fmax(z1, q.b);
  }
  // Must visit the points in the same order in which the ids were counted above, since the
  // triangles address vertices by id. The uv spans the outline's bounding box.
  for (const auto& ring : rings)
    for (P2 q : ring) m.vertex(v3(q.a, y, q.b), (q.a - x0) / (x1 - x0), (q.b - z0) / (z1 - z0), v3(0, 1, 0));
  std::vector<P2> p;
  for (const Pt& q : poly) p.push_back(q.p);
  // triangulate returns places in the merged outline; the id turns a place back into the one
  // vertex that both copies of a bridge end share.
  for (int i : triangulate(p)) m.idx.push_back((u16)poly[(size_t)i].id);
  return m;
}

// Corners run counter-clockwise seen from the front, starting at the picture's bottom left: a has
// uv (0, 1) and c has (1, 0). The normal comes from corner a alone, so the four should lie in one
// plane.
Model quad(V3 a, V3 b, V3 c, V3 d) {
  Model m;
  V3 n = unit(cross(b - a, d - a));
  m.vertex(a, 0, 1, n);
  m.vertex(b, 1, 1, n);
  m.vertex(c, 1, 0, n);
  m.vertex(d, 0, 0, n);
  m.tri(0, 1, 2);
  m.tri(0, 2, 3);
  return m;
}

// Starts on the z1 side so that the winding is counter-clockwise from above. r goes in as given:
// v0 lies at z0, and values beyond 0..1 repeat the picture if the texture wraps.
Model flatQuad(f32 x0, f32 z0, f32 x1, f32 z1, f32 y, UvRect r) {
  Model m;
  V3 up = v3(0, 1, 0);
  m.vertex(v3(x0, y, z1), r.u0, r.v1, up);
  m.vertex(v3(x1, y, z1), r.u1, r.v1, up);
  m.vertex(v3(x1, y, z0), r.u1, r.v0, up);
  m.vertex(v3(x0, y, z0), r.u0, r.v0, up);
  m.tri(0, 1, 2);
  m.tri(0, 2, 3);
  return m;
}

// Cuts the face into cells of cu by cv and gives each the full rect r, so a part of a larger
// picture can repeat without texture wrapping. The ring must be convex for the clipping. Cells at
// the border are trimmed, not squeezed: a width of 10 with cu 4 makes three columns, the last 2
// wide and showing half the u span.
Model tiledFace(const std::vector<V3>& ring, V3 out, V3 along, f32 cu, f32 cv, UvRect r) {
  V3 nn{0, 0, 0};
  for (size_t i = 0; i < ring.size(); i++) nn = nn + cross(ring[i], ring[(i + 1) % ring.size()]);
  V3 n = unit(nn);
  if (dot(n, out) < 0) n = n * -1.f;
  // along is flattened into the face's plane, so a rough direction will do as long as it is not
  // parallel to the normal.
  V3 e = unit(along - n * dot(along, n));
  V3 sv = cross(n, e);
  // Makes sv point up, or toward +z on a level face, so the v0 edge of a tile is the upper one.
  // This can leave e and sv left-handed, which the flip test below allows for.
  if (sv.y < 0 || (sv.y == 0 && dot(sv, v3(0, 0, 1)) < 0)) sv = sv * -1.f;
  const V3 o = ring[0];
  std::vector<P2> poly;
  f32 amin = 1e30f, bmin = 1e30f, amax = -1e30f, bmax = -1e30f;
  for (V3 p : ring) {
    P2 q{dot(p - o, e), dot(p - o, sv)};
    poly.push_back(q);
    amin = std::fmin(amin, q.a); amax = std::fmax(amax, q.a);
    bmin = std::fmin(bmin, q.b); bmax = std::fmax(bmax, q.b);
  }
  // Keeps the part of a convex polygon where k * (coordinate) >= k * edge.
  auto clip = [](const std::vector<P2>& in, bool alongA, f32 edge, f32 k) {
    std::vector<P2> res;
    for (size_t i = 0; i < in.size(); i++) {
      P2 p = in[i], q = in[(i + 1) % in.size()];
      f32 dp = k * ((alongA ? p.a : p.b) - edge), dq = k * ((alongA ? q.a : q.b) - edge);
      if (dp >= 0) res.push_back(p);
      if ((dp >= 0) != (dq >= 0)) {
        // The two ends lie on different sides here, so the divisor is not zero. Distances of 1 and
        // -3 put the cut a quarter of the way along.
        f32 t = dp / (dp - dq);
        res.push_back({p.a + (q.a - p.a) * t, p.b + (q.b - p.b) * t});
      }
    }
    return res;
  };
  Model m;
  // The small deduction keeps rounding from adding an empty column: a width of 10.00001 over cells
  // of 5 gives 2, not 3. A face smaller than a cell still gets one.
  const int na = std::max(1, (int)std::ceil((amax - amin) / cu - 1e-3f));
  const int nb = std::max(1, (int)std::ceil((bmax - bmin) / cv - 1e-3f));
  for (int j = 0; j < nb; j++)
    for (int i = 0; i < na; i++) {
      f32 a0 = amin + i * cu, b0 = bmin + j * cv;
      std::vector<P2> c = clip(clip(clip(clip(poly, true, a0, 1), true, a0 + cu, -1), false, b0, 1), false, b0 + cv, -1);
      // Drop repeated points, then slivers.
      std::vector<P2> q;
      for (P2 p : c)
        if (q.empty() || std::fabs(p.a - q.back().a) + std::fabs(p.b - q.back().b) > 1e-4f) q.push_back(p);
      while (q.size() > 1 && std::fabs(q[0].a - q.back().a) + std::fabs(q[0].b - q.back().b) <= 1e-4f) q.pop_back();
      // Points on a straight run would give the fan flat triangles.
      for (size_t k = 0; q.size() > 3 && k < q.size();) {
        P2 p0 = q[(k + q.size() - 1) % q.size()], p1 = q[k], p2 = q[(k + 1) % q.size()];
        f32 turn = (p1.a - p0.a) * (p2.b - p1.b) - (p1.b - p0.b) * (p2.a - p1.a);
        // k stays put after an erase because the next point has moved into its place. The loop
        // stops at three points so that a triangle remains.
        if (std::fabs(turn) < 1e-5f) q.erase(q.begin() + (long)k);
        else k++;
      }
      if (q.size() < 3) continue;
      f32 area = 0;
      for (size_t k = 0; k < q.size(); k++) area += q[k].a * q[(k + 1) % q.size()].b - q[(k + 1) % q.size()].a * q[k].b;
      // area is twice the real one, so pieces below 0.001 square units are dropped.
      if (std::fabs(area) < 2e-3f) continue;
      int base = m.vertexCount();
      for (P2 p : q)
        m.vertex(o + e * p.a + sv * p.b, r.u0 + (p.a - a0) / cu * (r.u1 - r.u0), r.v1 - (p.b - b0) / cv * (r.v1 - r.v0), n);
      // The fan would wind backwards if either the axes are left-handed about n or the ring runs
      // clockwise in them; if both hold they cancel, hence the product of the signs.
      bool flip = dot(cross(e, sv), n) * area < 0;
      for (size_t k = 1; k + 1 < q.size(); k++) {
        if (flip) m.tri(base, base + (int)k + 1, base + (int)k);
        else m.tri(base, base + (int)k, base + (int)k + 1);
      }
    }
  return m;
}

// The outline moved inward by d along every edge (mitred corners); it may
// run either way round, the area's sign picks the inside.
std::vector<P2> insetOutline(const std::vector<P2>& o, f32 d) {
  // Neighbouring points must differ, since each edge is divided by its length. A negative d moves
  // the outline outward.
  f32 area = 0;
  size_t n = o.size();
  for (size_t i = 0; i < n; i++) area += o[i].a * o[(i + 1) % n].b - o[(i + 1) % n].a * o[i].b;
  f32 side = area > 0 ? 1.f : -1.f;
  std::vector<P2> r;
  for (size_t i = 0; i < n; i++) {
    P2 p = o[(i + n - 1) % n], c = o[i], q = o[(i + 1) % n];
    auto inward = [&](P2 a, P2 b) {
      f32 dx = b.a - a.a, dz = b.b - a.b, l = std::sqrt(dx * dx + dz * dz);
      return P2{-dz / l * side, dx / l * side};
    };
    P2 n1 = inward(p, c), n2 = inward(c, q);
    // Dividing by 1 + cos of the angle between the normals puts both edges exactly d away. At a
    // right angle the shift is (d, d); on a straight run it is d along the common normal.
    f32 k = d / (1 + n1.a * n2.a + n1.b * n2.b);
    P2 mv{(n1.a + n2.a) * k, (n1.b + n2.b) * k};
    // Sharp corners: the mitre is clamped, or short edges would turn over.
    f32 len = std::sqrt(mv.a * mv.a + mv.b * mv.b), cap = 2.5f * std::fabs(d);
    if (len > cap) mv = {mv.a * cap / len, mv.b * cap / len};
    r.push_back({c.a + mv.a, c.b + mv.b});
  }
  return r;
}

// The base fills a to b, and the top is drawn in by ix at both x ends and by iz at both z ends. a
// must be the lower corner on each axis, or faces would turn inward. Sides missing from the mask
// are left open, which saves those nobody sees.
Model taperBox(V3 a, V3 b, f32 ix, f32 iz, u8 faces) {
  Model m;
  V3 c[8];
  // The bits of i name the corner: 1 is the +x side, 2 the +z side and 4 the top. c[5] is thus +x,
  // -z, top.
  for (int i = 0; i < 8; i++) {
    bool top = i & 4;
    f32 x = (i & 1) ? b.x - (top ? ix : 0) : a.x + (top ? ix : 0);
    f32 z = (i & 2) ? b.z - (top ? iz : 0) : a.z + (top ? iz : 0);
    c[i] = {x, top ? b.y : a.y, z};
  }
  // Each quad is listed counter-clockwise from outside.
  if (faces & PX) m.add(quad(c[3], c[1], c[5], c[7]));
  if (faces & NX) m.add(quad(c[0], c[2], c[6], c[4]));
  if (faces & PY) m.add(quad(c[6], c[7], c[5], c[4]));
  if (faces & NY) m.add(quad(c[0], c[1], c[3], c[2]));
  if (faces & PZ) m.add(quad(c[2], c[3], c[7], c[6]));
  if (faces & NZ) m.add(quad(c[1], c[0], c[4], c[5]));
  return m;
}

Model box(V3 a, V3 b, u8 faces) { return taperBox(a, b, 0, 0, faces); }

// Makes the ring counter-clockwise in its own plane by the sign of its area; the outward
// directions in sweep depend on it.
static void orientProfile(std::vector<P2>& p) {
  f32 area = 0;
  for (size_t i = 0; i < p.size(); i++) {
    const P2 &a = p[i], &b = p[(i + 1) % p.size()];
    area += a.a * b.b - b.a * a.b;
  }
  if (area < 0) std::reverse(p.begin(), p.end());
}

// Sweep of a 2-D ring along one axis. toWorld(a, b, w) gives the 3-D point.
template <class F>
static Model sweep(std::vector<P2> prof, f32 w0, f32 w1, bool cap0, bool cap1, V3 axis, F toWorld, bool closed = true) {
  Model m;
  if (closed) orientProfile(prof);
  P2 c{0, 0};
  // The average point serves as the inside of an open profile, which has no enclosed area to tell
  // its sides apart.
  for (P2 q : prof) { c.a += q.a / prof.size(); c.b += q.b / prof.size(); }
  size_t n = prof.size();
  for (size_t i = 0; i < (closed ? n : n - 1); i++) {
    P2 p = prof[i], q = prof[(i + 1) % n];
    V3 a = toWorld(p.a, p.b, w0), b = toWorld(q.a, q.b, w0), cc = toWorld(q.a, q.b, w1), d = toWorld(p.a, p.b, w1);
    // Outward: the edge direction turned clockwise (the ring runs counter-clockwise).
    V3 out = toWorld(q.b - p.b, p.a - q.a, 0) - toWorld(0, 0, 0);
    if (!closed) out = toWorld((p.a + q.a) / 2, (p.b + q.b) / 2, 0) - toWorld(c.a, c.b, 0);
    // Built with face because some toWorld mappings mirror the plane, as in extrudeX and extrudeY,
    // so the corner order alone would not tell the front.
    m.add(face({a, b, cc, d}, out));
  }
  std::vector<V3> r0, r1;
  for (P2 q : prof) { r0.push_back(toWorld(q.a, q.b, w0)); r1.push_back(toWorld(q.a, q.b, w1)); }
  // Caps may be concave, since face cuts ears. They look away from each other along the axis, so
  // w0 has to be below w1.
  if (cap0) m.add(face(r0, axis * -1.f));
  if (cap1) m.add(face(r1, axis));
  return m;
}

// The profile is given as (z, y), not (y, z).
Model extrudeX(const std::vector<P2>& profile, f32 x0, f32 x1, bool caps) {
  return sweep(profile, x0, x1, caps, caps, v3(1, 0, 0), [](f32 a, f32 b, f32 w) { return v3(w, b, a); });
}
// The outline is given as (x, z). The cap flags change places because sweep takes the one at y0
// first.
Model extrudeY(const std::vector<P2>& outline, f32 y0, f32 y1, bool top, bool bottom) {
  return sweep(outline, y0, y1, bottom, top, v3(0, 1, 0), [](f32 a, f32 b, f32 w) { return v3(a, w, b); });
}
Model extrudeZ(const std::vector<P2>& profile, f32 z0, f32 z1, bool caps) {
  return sweep(profile, z0, z1, caps, caps, v3(0, 0, 1), [](f32 a, f32 b, f32 w) { return v3(a, b, w); });
}

// r reaches to the corners, not the sides: four points at startDeg 45 make a square of half width
// 0.71 r. The first point is not repeated at the end.
std::vector<P2> ngon(int n, f32 r, f32 startDeg) {
  std::vector<P2> p;
  for (int i = 0; i < n; i++) {
    f32 a = (startDeg + 360.f * i / n) * kPi / 180;
    p.push_back({r * std::cos(a), r * std::sin(a)});
  }
  return p;
}

// Turns a profile of (radius, height) about the y axis. The surface faces outward where the
// profile climbs and inward where it descends; a level step toward the axis faces up. The flat
// form gives each panel its own vertices and its own full 0..1 uv, the smooth one shares vertices
// and wraps u once round.
Model lathe(const std::vector<P2>& prof, int seg, bool smooth, f32 startDeg) {
  Model m;
  if (!smooth) {
    for (size_t k = 0; k + 1 < prof.size(); k++) {
      for (int i = 0; i < seg; i++) {
        f32 a0 = (startDeg + 360.f * i / seg) * kPi / 180, a1 = (startDeg + 360.f * (i + 1) / seg) * kPi / 180;
        P2 p = prof[k], q = prof[k + 1];
        V3 A = v3(p.a * std::cos(a0), p.b, p.a * std::sin(a0)), B = v3(p.a * std::cos(a1), p.b, p.a * std::sin(a1));
        V3 C = v3(q.a * std::cos(a1), q.b, q.a * std::sin(a1)), D = v3(q.a * std::cos(a0), q.b, q.a * std::sin(a0));
        f32 am = (a0 + a1) / 2;
        V3 radial = v3(std::cos(am), 0, std::sin(am));
        // Outward normal of the band from its slope.
        f32 dr = q.a - p.a, dy = q.b - p.b;
        V3 out = unit(radial * dy + v3(0, -dr, 0));
        std::vector<V3> ring;
        // A point on the axis is the same at both angles, so it goes in once and the panel becomes
        // a triangle. If both ends lie on the axis, only two points remain and the panel is
        // skipped.
        if (p.a > 1e-6f) { ring.push_back(A); ring.push_back(B); } else ring.push_back(A);
        if (q.a > 1e-6f) { ring.push_back(C); ring.push_back(D); } else ring.push_back(C);
        if (ring.size() < 3) continue;
        Model f = face(ring, out);
        m.add(f);
      }
    }
    return m;
  }
  // Smooth: shared ring vertices, normals from the profile slope.
  int rows = (int)prof.size();
  std::vector<V3> pn(rows);
  f32 total = 0;
  std::vector<f32> along(rows, 0);
  // v follows the length along the profile, 1 at its first point and 0 at its last, so unevenly
  // spaced points don't stretch the picture.
  for (int k = 1; k < rows; k++) {
    f32 da = prof[k].a - prof[k - 1].a, db = prof[k].b - prof[k - 1].b;
    total += std::sqrt(da * da + db * db);
    along[k] = total;
  }
  for (int k = 0; k < rows; k++) {
    // Inner points take the slope between both neighbours, which rounds the shading; the two ends
    // have only one neighbour to go by.
    P2 p = prof[k > 0 ? k - 1 : k], q = prof[k < rows - 1 ? k + 1 : k];
    f32 dr = q.a - p.a, dy = q.b - p.b;
    pn[k] = unit(v3(dy, -dr, 0));  // (radial, y)
  }
  // There are seg + 1 columns: the last lies on the first but has u 1 instead of 0, or the final
  // panel would run the whole picture backwards.
  for (int k = 0; k < rows; k++)
    for (int i = 0; i <= seg; i++) {
      f32 a = (startDeg + 360.f * i / seg) * kPi / 180;
      f32 c = std::cos(a), s = std::sin(a);
      m.vertex(v3(prof[k].a * c, prof[k].b, prof[k].a * s), (f32)i / seg, total > 0 ? 1 - along[k] / total : 0,
               v3(pn[k].x * c, pn[k].y, pn[k].x * s));
    }
  // Where a row lies on the axis, one triangle of the pair would have no area and is left out.
  for (int k = 0; k + 1 < rows; k++)
    for (int i = 0; i < seg; i++) {
      int a = k * (seg + 1) + i, b = a + 1, c = a + seg + 1, d = c + 1;
      // Counter-clockwise from outside: angle grows from +x toward +z, which
      // seen from outside runs right to left, so go a, c, b.
      if (prof[k].a > 1e-6f) m.tri(a, c, b);
      if (prof[k + 1].a > 1e-6f) m.tri(b, c, d);
    }
  return m;
}

// Asks cone for no caps and adds its own, so top and bottom can be chosen separately. disc faces
// up, hence the flip for the bottom.
Model cylinder(f32 r, f32 y0, f32 y1, int seg, bool top, bool bottom, bool smooth) {
  return cone(r, r, y0, y1, seg, false, smooth)
      .add(top ? disc(r, seg, y1) : Model())
      .add(bottom ? disc(r, seg, y0).flipFaces() : Model());
}

Model wheelX(f32 r, f32 w, f32 x, f32 y, f32 z, int seg) {
  // Built standing and centred on the origin, then laid along x, then moved. With the move first,
  // the turn would swing the wheel about the origin.
  return cylinder(r, -w / 2, w / 2, seg, true, true, false).transform(move(x, y, z) * rotZ(90));
}

// Either radius may be 0 for a tip, which then gets no cap. r0 belongs to y0 and r1 to y1.
Model cone(f32 r0, f32 r1, f32 y0, f32 y1, int seg, bool caps, bool smooth) {
  Model m = lathe({{r0, y0}, {r1, y1}}, seg, smooth);
  if (caps) {
    if (r1 > 1e-6f) m.add(disc(r1, seg, y1));
    if (r0 > 1e-6f) m.add(disc(r0, seg, y0).flipFaces());
  }
  return m;
}

Model disc(f32 r, int seg, f32 y) {
  std::vector<V3> ringPts;
  for (P2 p : ngon(seg, r)) ringPts.push_back(v3(p.a, y, p.b));
  Model m = face(ringPts, v3(0, 1, 0));
  // Replaces the uv from face, which would stretch the picture to the polygon's own extent. Six
  // corners reach only 0.87 r in z, so v runs from 0.07 to 0.93 and the picture stays round.
  for (int i = 0; i < m.vertexCount(); i++) {
    m.uv[2 * i] = (m.pos[i].x + r) / (2 * r);
    m.uv[2 * i + 1] = (m.pos[i].z + r) / (2 * r);
  }
  return m;
}

Model ring(f32 r0, f32 r1, int seg, f32 y) {
  Model m;
  // Inner and outer vertices alternate and the first pair is repeated at the end, so 24 segments
  // give 50 vertices. The uv is a view from above: an inner radius of 0.73 against 1 starts at u
  // 0.865.
  for (int i = 0; i <= seg; i++) {
    f32 a = 2 * kPi * i / seg, c = std::cos(a), s = std::sin(a);
    m.vertex(v3(r0 * c, y, r0 * s), 0.5f + 0.5f * r0 / r1 * c, 0.5f + 0.5f * r0 / r1 * s, v3(0, 1, 0));
    m.vertex(v3(r1 * c, y, r1 * s), 0.5f + 0.5f * c, 0.5f + 0.5f * s, v3(0, 1, 0));
  }
  for (int i = 0; i < seg; i++) {
    int a = 2 * i, b = a + 1, c = a + 2, d = a + 3;
    // Seen from above (+y), +x to +z turns clockwise, so wind a, c, b.
    m.tri(a, c, b);
    m.tri(b, c, d);
  }
  return m;
}

// Looks along the given axis and maps the box mn..mx onto r, with v downward when looking along x
// or z. The box needs some extent on the other two axes. Faces seen edge-on get a single line of
// the picture, and front and back share the same part of it.
Model& projectPlanar(Model& m, int axis, V3 mn, V3 mx, UvRect r, bool flipU) {
  for (int i = 0; i < m.vertexCount(); i++) {
    V3 p = m.pos[i];
    f32 u, v;
    if (axis == 0) { u = (p.z - mn.z) / (mx.z - mn.z); v = (mx.y - p.y) / (mx.y - mn.y); }
    else if (axis == 1) { u = (p.x - mn.x) / (mx.x - mn.x); v = (p.z - mn.z) / (mx.z - mn.z); }
    else { u = (p.x - mn.x) / (mx.x - mn.x); v = (mx.y - p.y) / (mx.y - mn.y); }
    if (flipU) u = 1 - u;
    m.uv[2 * i] = r.u0 + (r.u1 - r.u0) * u;
    m.uv[2 * i + 1] = r.v0 + (r.v1 - r.v0) * v;
  }
  return m;
}

const VehicleLayout kVehicleViews = {
    {0.0f, 0.0f, 0.5f, 1.0f},     // top: nose (-z) at v 0, +x at u 0.5
    {0.5f, 0.0f, 1.0f, 0.5f},     // side from +x: nose at u 1
    {0.5f, 0.5f, 0.75f, 0.625f},  // front from -z: +x at u 0.5
    {0.75f, 0.5f, 1.0f, 0.625f},  // back from +z: -x at u 0.75
};

// Picks a view for each vertex by the largest part of its normal. Triangles whose corners pick
// different views would smear across the picture, so hard edges need split vertices.
Model& projectVehicle(Model& m, V3 mn, V3 mx, const VehicleLayout& L) {
  auto lerp = [](f32 a, f32 b, f32 t) { return a + (b - a) * t; };
  for (int i = 0; i < m.vertexCount(); i++) {
    V3 p = m.pos[i], n = m.nrm[i];
    f32 fx = (p.x - mn.x) / (mx.x - mn.x), fy = (p.y - mn.y) / (mx.y - mn.y), fz = (p.z - mn.z) / (mx.z - mn.z);
    f32 ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
    f32 u, v;
    // The sign of y is not looked at, so undersides share the top view; a slope of exactly 45
    // degrees counts as top as well.
    if (ay >= ax && ay >= az) {
      u = lerp(L.top.u0, L.top.u1, fx); v = lerp(L.top.v0, L.top.v1, fz);
    } else if (ax >= az) {
      // Both sides read the same picture, with the nose at the u1 end, so on the -x side it
      // appears mirrored.
      u = lerp(L.side.u0, L.side.u1, 1 - fz); v = lerp(L.side.v0, L.side.v1, 1 - fy);
    } else if (n.z < 0) {
      u = lerp(L.front.u0, L.front.u1, 1 - fx); v = lerp(L.front.v0, L.front.v1, 1 - fy);
    } else {
      u = lerp(L.back.u0, L.back.u1, fx); v = lerp(L.back.v0, L.back.v1, 1 - fy);
    }
    m.uv[2 * i] = u;
    m.uv[2 * i + 1] = v;
  }
  return m;
}

// Pulls coordinates within 1e-4 of a limit onto it, so rounding from sines and turns leaves no
// gaps between neighbouring pieces. It does not clamp: with a limit of 5, 4.99996 becomes 5 but
// 4.999 stays.
Model& snap(Model& m, V3 mn, V3 mx) {
  auto s = [](f32& c, f32 lo, f32 hi) {
    if (std::fabs(c - lo) < 1e-4f) c = lo;
    if (std::fabs(c - hi) < 1e-4f) c = hi;
  };
  for (auto& p : m.pos) { s(p.x, mn.x, mx.x); s(p.y, mn.y, mx.y); s(p.z, mn.z, mx.z); }
  return m;
}

Model& fit(Model& m, V3 mn, V3 mx) {
  V3 a, b;
  m.bounds(&a, &b);
  // A model flat along an axis keeps scale 1 there and is only moved to the lower limit.
  auto k = [](f32 lo, f32 hi, f32 tlo, f32 thi) { return hi - lo > 1e-9f ? (thi - tlo) / (hi - lo) : 1.f; };
  // Read from the right: the low corner goes to the origin, is scaled, then moves to mn. Fitting x
  // from -1..3 to 0..2 takes 3 to 4, then to 2.
  Xf xf = move(mn.x, mn.y, mn.z) * scale(k(a.x, b.x, mn.x, mx.x), k(a.y, b.y, mn.y, mx.y), k(a.z, b.z, mn.z, mx.z)) *
          move(-a.x, -a.y, -a.z);
  m.transform(xf);
  return snap(m, mn, mx);
}
