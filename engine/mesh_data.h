#pragma once
// The embedded models and their stretched copies (no GL here; drawing is in
// engine/gfx/mesh.h).
#include "assets/mesh_data.h"
#include "base/math.h"
#include "engine/pool.h"

inline const Mesh* meshById(MeshId id) { return &kMeshRecords[static_cast<int>(id)]; }
// The arrays hold as many vertices as the largest index + 1.
int meshVertexCount(const Mesh* mesh);
// The box of the six extreme components (what meshBounds returns).
void meshExtents(const Mesh* mesh, f32 min[3], f32 max[3]);
// out = the box of the six extreme components, valid.
void meshBounds(Box* out, const Mesh* mesh);

// A model stretched to a requested width. The record's positions and
// texCoords point at this object's arrays; indices, normals and extremes are
// the constant model's. Copies are made once per factor and never freed.
template <int V>
struct StretchedMesh : Object {
  static constexpr int kVertices = V;
  Mesh mesh;
  f32 scale[2];  // factor (Roof: scaleX, scaleZ)
  f32 positions[3 * V];
  f32 texCoords[2 * V];
  StretchedMesh* next;
};

// Each getter returns the constant model for a factor of exactly 1.0, else
// the cached copy for exactly that factor, made on first demand from the pool
// (null only when the pool has no memory left). V is the constant model's
// vertex count; each class keeps its own cache list.
struct RoofEdge : StretchedMesh<22> {  // 20, scale x and u
  static StretchedMesh<22>* head;
  static const Mesh* get(f32 s);
};
struct RoofEdge_Lo : StretchedMesh<8> {  // 21, scale x and u
  static StretchedMesh<8>* head;
  static const Mesh* get(f32 s);
};
struct Roof : StretchedMesh<4> {  // 19, x/u by scaleX, z/v by scaleZ
  static StretchedMesh<4>* head;
  static const Mesh* get(f32 scaleX, f32 scaleZ);
};
struct Fence : StretchedMesh<8> {  // 69, scale x and u
  static StretchedMesh<8>* head;
  static const Mesh* get(f32 s);
};
struct RoadEdge : StretchedMesh<12> {  // 73, edge widening, v moves
  static StretchedMesh<12>* head;
  static const Mesh* get(f32 s);
};
struct RoadMid : StretchedMesh<26> {  // 84, edge widening, u moves
  static StretchedMesh<26>* head;
  static const Mesh* get(f32 s);
};
struct RoadMid2 : StretchedMesh<36> {  // 87, edge widening, u moves
  static StretchedMesh<36>* head;
  static const Mesh* get(f32 s);
};
struct Pier : StretchedMesh<4> {  // 107, scale x and u
  static StretchedMesh<4>* head;
  static const Mesh* get(f32 s);
};

// Developer listing: one line per model,
// "mesh <id> <vertices> <triangles> <min x y z> <max x y z>".
void printMeshManifest();
