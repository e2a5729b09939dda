// Two faces of one model that lie in the same plane, face the same way and
// overlap fight over the depth buffer and flicker as the camera moves. Every
// model must be free of them: a detail sits a visible step above its base.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/mesh_data.h"

namespace {

struct V {
  f64 x, y, z;
};
V sub(V a, V b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V crs(V a, V b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
f64 dt(V a, V b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

struct Tri {
  V p[3];
  V n;    // unit geometric normal
  f64 d;  // plane offset n . p
};

struct P {
  f64 a, b;
};

// Planes closer than this (in model units) count as the same plane.
constexpr f64 kPlaneTol = 2e-3;
// Shared edges and touching corners are fine; only overlap deeper than this
// counts.
constexpr f64 kOverlapTol = 1e-3;

std::vector<Tri> trianglesOf(const Mesh* m) {
  std::vector<Tri> out;
  for (int t = 0; t < m->indexCount; t += 3) {
    Tri tr;
    for (int k = 0; k < 3; k++) {
      const f32* q = m->positions + 3 * m->indices[t + k];
      tr.p[k] = {q[0], q[1], q[2]};
    }
    V g = crs(sub(tr.p[1], tr.p[0]), sub(tr.p[2], tr.p[0]));
    f64 len = std::sqrt(dt(g, g));
    if (len < 1e-12) continue;  // degenerate ones are another test's concern
    tr.n = {g.x / len, g.y / len, g.z / len};
    tr.d = dt(tr.n, tr.p[0]);
    out.push_back(tr);
  }
  return out;
}

// Drops the normal's largest axis.
P flatten(V p, V n) {
  f64 ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
  if (ax >= ay && ax >= az) return {p.y, p.z};
  if (ay >= az) return {p.x, p.z};
  return {p.x, p.y};
}

// Separating axis test on the edge normals of both triangles: true when the
// interiors overlap by more than kOverlapTol along every axis.
bool interiorsOverlap(const P a[3], const P b[3]) {
  const P* tris[2] = {a, b};
  for (int s = 0; s < 2; s++) {
    for (int e = 0; e < 3; e++) {
      P p0 = tris[s][e], p1 = tris[s][(e + 1) % 3];
      f64 nx = -(p1.b - p0.b), ny = p1.a - p0.a;
      f64 len = std::sqrt(nx * nx + ny * ny);
      if (len < 1e-12) continue;
      nx /= len;
      ny /= len;
      f64 lo[2] = {1e30, 1e30}, hi[2] = {-1e30, -1e30};
      for (int w = 0; w < 2; w++) {
        for (int k = 0; k < 3; k++) {
          f64 v = tris[w][k].a * nx + tris[w][k].b * ny;
          lo[w] = std::fmin(lo[w], v);
          hi[w] = std::fmax(hi[w], v);
        }
      }
      if (hi[0] - lo[1] <= kOverlapTol || hi[1] - lo[0] <= kOverlapTol) return false;
    }
  }
  return true;
}

int coplanarPairs(const Mesh* m) {
  std::vector<Tri> tris = trianglesOf(m);
  int pairs = 0;
  for (size_t i = 0; i < tris.size(); i++) {
    for (size_t j = i + 1; j < tris.size(); j++) {
      const Tri& s = tris[i];
      const Tri& t = tris[j];
      if (dt(s.n, t.n) < 0.9995) continue;
      bool same = true;
      for (int k = 0; k < 3 && same; k++) same = std::fabs(dt(s.n, t.p[k]) - s.d) < kPlaneTol;
      if (!same) continue;
      P a[3], b[3];
      for (int k = 0; k < 3; k++) {
        a[k] = flatten(s.p[k], s.n);
        b[k] = flatten(t.p[k], s.n);
      }
      if (interiorsOverlap(a, b)) pairs++;
    }
  }
  return pairs;
}

Mesh meshOf(const std::vector<f32>& pos, const std::vector<u16>& idx) {
  Mesh m{};
  m.indexCount = (i32)idx.size();
  m.indices = idx.data();
  m.positions = pos.data();
  return m;
}

}  // namespace

// The finder itself, on small hand-made cases: what it must flag and what a
// plain quad split in two, a box or a two-sided card must not trip.
TEST(AssetsCoplanar, FinderTellsOverlapFromNeighbours) {
  struct Case {
    const char* what;
    std::vector<f32> pos;
    std::vector<u16> idx;
    int pairs;
  };
  const Case cases[] = {
      {"quad split along its diagonal",
       {0, 0, 0, 1, 0, 0, 1, 0, 1, 0, 0, 1},
       {0, 2, 1, 0, 3, 2},
       0},
      {"decal lying on its base, same way up",
       {0, 0, 0, 4, 0, 0, 4, 0, 4, 1, 0, 1, 2, 0, 1, 2, 0, 2},
       {0, 2, 1, 3, 5, 4},
       1},
      {"decal lifted a visible step",
       {0, 0, 0, 4, 0, 0, 4, 0, 4, 1, 0.01f, 1, 2, 0.01f, 1, 2, 0.01f, 2},
       {0, 2, 1, 3, 5, 4},
       0},
      {"two-sided card (front and back)",
       {0, 0, 0, 1, 0, 0, 1, 0, 1},
       {0, 2, 1, 0, 1, 2},
       0},
      {"same plane, apart",
       {0, 0, 0, 1, 0, 0, 1, 0, 1, 3, 0, 0, 4, 0, 0, 4, 0, 1},
       {0, 2, 1, 3, 5, 4},
       0},
      {"tilted faces doubled",
       {0, 0, 0, 1, 1, 0, 0, 0, 1, 0.2f, 0.2f, 0.2f, 0.7f, 0.7f, 0.2f, 0.2f, 0.2f, 0.6f},
       {0, 1, 2, 3, 4, 5},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Mesh m = meshOf(c.pos, c.idx);
    EXPECT_EQ(coplanarPairs(&m), c.pairs);
  }
}

TEST(AssetsCoplanar, NoModelHasOverlappingFacesInOnePlane) {
  std::string offenders;
  for (int id = 0; id < kMeshCount; id++) {
    int pairs = coplanarPairs(meshById(static_cast<MeshId>(id)));
    if (pairs > 0) offenders += " " + std::to_string(id) + ":" + std::to_string(pairs);
  }
  EXPECT_EQ(offenders, "") << "model id:pairs of coplanar same-facing overlapping faces";
}
