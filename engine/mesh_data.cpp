/*
 * Measures the embedded models and makes copies of some of them at a requested width. A getter
 * hands its model, rule and factors to stretched, which searches the class's cache list and
 * otherwise fills a new copy and puts it at the head. Only positions and texture coordinates are
 * rewritten, so the extents of a copy, read through the shared extremes, follow the stretched
 * shape.
 */
#include "engine/mesh_data.h"

#include <cstdio>


int meshVertexCount(const Mesh* mesh) {
  // Starting at -1 makes a mesh without indices count 0 vertices.
  int top = -1;
  for (i32 i = 0; i < mesh->indexCount; i++)
    if (mesh->indices[i] > top) top = mesh->indices[i];
  return top + 1;
}

void meshExtents(const Mesh* mesh, f32 min[3], f32 max[3]) {
  for (int a = 0; a < 3; a++) {
    // extremes holds offsets of single floats in positions, not vertex numbers: the minima at 0 to
    // 2, the maxima at 3 to 5.
    min[a] = mesh->positions[mesh->extremes[a]];
    max[a] = mesh->positions[mesh->extremes[a + 3]];
  }
}

void meshBounds(Box* out, const Mesh* mesh) {
  meshExtents(mesh, out->min, out->max);
  out->valid = 1;
}

namespace {

enum class Rule { Scale, ScaleXZ, WidenV, WidenU };

// T is the class whose objects are the copies; they are allocated as T and
// kept on T::head.
template <class T>
const Mesh* stretched(MeshId id, Rule rule, f32 a, f32 b) {
  constexpr int V = T::kVertices;
  const Mesh* base = meshById(id);
  if (a == 1.0f && b == 1.0f) return base;
  // Factors are compared exactly, so one that differs only by rounding gets its own permanent
  // copy.
  for (StretchedMesh<V>* s = T::head; s; s = s->next)
    if (s->scale[0] == a && s->scale[1] == b) return &s->mesh;
  StretchedMesh<V>* s = poolNew<T>();
  if (!s) return nullptr;
  s->mesh = *base;
  s->scale[0] = a;
  s->scale[1] = b;
  // Widening shifts vertices outwards instead of scaling them: for a = 1.2, d is 1, so x = 3
  // becomes 4 and x = -3 becomes -4.
  const f64 d = 5.0 * ((f64)a - 1.0);
  for (int i = 0; i < V; i++) {
    f32* p = &s->positions[3 * i];
    f32* t = &s->texCoords[2 * i];
    const f32* p0 = &base->positions[3 * i];
    const f32* t0 = &base->texCoords[2 * i];
    p[0] = p0[0], p[1] = p0[1], p[2] = p0[2];
    t[0] = t0[0], t[1] = t0[1];
    switch (rule) {
      case Rule::ScaleXZ:
        p[2] = p0[2] * b;
        t[1] = t0[1] * b;
        [[fallthrough]];
      case Rule::Scale:
        p[0] = p0[0] * a;
        t[0] = t0[0] * a;
        break;
      case Rule::WidenV:
      case Rule::WidenU:
        p[0] = (f32)(p0[0] >= 0 ? p0[0] + d : p0[0] - d);
        if (rule == Rule::WidenV) {
          t[1] = (f32)(t0[1] >= 0.5 ? t0[1] + 0.1 * ((f64)a - 1.0) : t0[1] - 0.1 * ((f64)a - 1.0));
        } else if (t0[0] < 0.1) {
          // Only u close to the borders moves: for a = 1.2 a u of 0 becomes -0.1, while 0.5 stays.
          t[0] = (f32)(t0[0] - 0.5 * ((f64)a - 1.0));
        } else if (t0[0] > 0.9) {
          t[0] = (f32)(t0[0] + 0.5 * ((f64)a - 1.0));
        }
        break;
    }
  }
  // Until here the copied record still points at the constant model's arrays.
  s->mesh.positions = s->positions;
  s->mesh.texCoords = s->texCoords;
  s->next = T::head;
  T::head = s;
  return &s->mesh;
}

}  // namespace

StretchedMesh<22>* RoofEdge::head;
StretchedMesh<8>* RoofEdge_Lo::head;
StretchedMesh<4>* Roof::head;
StretchedMesh<8>* Fence::head;
StretchedMesh<12>* RoadEdge::head;
StretchedMesh<26>* RoadMid::head;
StretchedMesh<36>* RoadMid2::head;
StretchedMesh<4>* Pier::head;

const Mesh* RoofEdge::get(f32 s) { return stretched<RoofEdge>(MeshId::RoofEdge, Rule::Scale, s, 1.0f); }
const Mesh* RoofEdge_Lo::get(f32 s) { return stretched<RoofEdge_Lo>(MeshId::RoofEdge_Lo, Rule::Scale, s, 1.0f); }
const Mesh* Roof::get(f32 x, f32 z) { return stretched<Roof>(MeshId::Quad, Rule::ScaleXZ, x, z); }
const Mesh* Fence::get(f32 s) { return stretched<Fence>(MeshId::Fence, Rule::Scale, s, 1.0f); }
const Mesh* RoadEdge::get(f32 s) { return stretched<RoadEdge>(MeshId::RoadEdge, Rule::WidenV, s, 1.0f); }
const Mesh* RoadMid::get(f32 s) { return stretched<RoadMid>(MeshId::RoadMid, Rule::WidenU, s, 1.0f); }
const Mesh* RoadMid2::get(f32 s) { return stretched<RoadMid2>(MeshId::RoadMid2, Rule::WidenU, s, 1.0f); }
const Mesh* Pier::get(f32 s) { return stretched<Pier>(MeshId::Pier, Rule::Scale, s, 1.0f); }

void printMeshManifest() {
  for (int id = 0; id < kMeshCount; id++) {
    const Mesh* m = &kMeshRecords[id];
    f32 mn[3], mx[3];
    meshExtents(m, mn, mx);
    std::printf("mesh %d %d %d %g %g %g %g %g %g\n", id, meshVertexCount(m), m->indexCount / 3, mn[0], mn[1], mn[2],
                mx[0], mx[1], mx[2]);
  }
}
