#pragma once
// The embedded models and their stretched copies (no GL here; drawing is in
// engine/gfx/mesh.h).
#include "assets/mesh_data.h"
#include "engine/math.h"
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
  Mesh mesh;
  f32 scale[2];  // factor (Roof: scaleX, scaleZ)
  f32 positions[3 * V];
  f32 texCoords[2 * V];
  StretchedMesh* next;
};

// Each getter returns the constant model for a factor of exactly 1.0, else
// the cached copy for exactly that factor, made on first demand from the pool
// (null only when the pool has no memory left).
struct RoofEdge { static const Mesh* get(f32 s); };     // 20, scale x and u
struct RoofEdge_Lo { static const Mesh* get(f32 s); };  // 21, scale x and u
struct Roof { static const Mesh* get(f32 scaleX, f32 scaleZ); };  // 19, x/u by scaleX, z/v by scaleZ
struct Fence { static const Mesh* get(f32 s); };        // 69, scale x and u
struct RoadEdge { static const Mesh* get(f32 s); };     // 73, edge widening, v moves
struct RoadMid { static const Mesh* get(f32 s); };      // 84, edge widening, u moves
struct RoadMid2 { static const Mesh* get(f32 s); };     // 87, edge widening, u moves
struct Pier { static const Mesh* get(f32 s); };         // 107, scale x and u

// Developer listing: one line per model,
// "mesh <id> <vertices> <triangles> <min x y z> <max x y z>".
void printMeshManifest();
