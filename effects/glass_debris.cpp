#include "effects/glass_debris.h"

GlassDebris::GlassDebris(const Vec3* p, const Vec3* direction, u32, f32 floor)
    : velocity(*direction), floorY(floor) {
  Actor::link(this);
  placementAt(&placement, p->x, p->y, p->z);
  passFlags = PassFlag::Draw;
}

void GlassDebris::act() { release(); }

void GlassDebris::release() {
  Actor::unlink(this);
  Node::release();
}
