#include "city/props.h"

#include <GL/gl.h>

#include "engine/collision.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/renderer.h"
#include "engine/mesh_data.h"

namespace {

const Mesh* model(MeshId id) { return meshById(id); }

}  // namespace

Crane::Crane(const Placement* p) : MeshProp(p, model(MeshId::CraneModel), TextureId(25), 0x2c, true) {}

void Crane::collide(CollisionQuery* query) {
  static const Box kBase{{-4.0f, 0.0f, -4.0f}, {4.0f, 7.0f, 4.0f}, 1};
  static const Box kCabin{{-2.0f, 7.0f, -2.0f}, {2.0f, 11.4f, 2.0f}, 1};
  if ((query->mask & kinds) == 0) return;
  queryToLocal(query, &inverseWorld);
  collideQueryBox(query, &world, this, &kBase, kinds);
  collideQueryBox(query, &world, this, &kCabin, kinds);
}

ShipRadar::ShipRadar(const Placement* p) : MeshProp(p, model(MeshId::RadarBar), TextureId(66), 0x28, false) {}

namespace {
MeshId parasolModel(RandomState seed) {
  u32 k = randNext(&seed) & 15;
  return k <= 6 ? MeshId::ParasolA : (k <= 11 ? MeshId::ParasolB : MeshId::ParasolC);
}
}  // namespace

Parasol::Parasol(const Placement* p, RandomState seed) : MeshProp(p, model(parasolModel(seed)), TextureId(25), 0, false) {}

Pool::Pool(const Placement* p, RandomState seed_)
    : MeshProp(p, model(MeshId::PoolBasin), TextureId(33), 0x288, false), seed(seed_) {}

Fountain::Fountain(const Placement* p, RandomState seed_)
    : MeshProp(p, model(MeshId::FountainBasin), TextureId(25), 0x288, false), seed(seed_) {}
