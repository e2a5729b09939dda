#include "effects/factory_chimney.h"

#include "engine/mesh_data.h"

// Solid, Metal, Obstacle.
constexpr u32 kChimneyKinds = 0x2c;

FactoryChimney::FactoryChimney(const Placement* p, u32 s)
    : GenMeshShadow(p, meshById(MeshId::FactoryChimney), TextureId(24), kChimneyKinds), seed(s) {}

void FactoryChimney::act() {}

void FactoryChimney::release() {
  Actor::unlink(this);
  Node::release();
}
