#include "effects/glass_debris.h"

#include <GL/gl.h>

#include "engine/gfx/mesh.h"
#include "engine/gfx/renderer.h"
#include "engine/globals.h"

GlassDebris::GlassDebris(const Vec3* p, const Vec3* direction, u32 seed, f32 floorY_)
    : Actor(Actor::kLinkAtBirth) {
  passFlags = PassFlag::Draw;
  RandomState rs{seed};
  Vec3 v;
  randVector(&v, &rs);
  placement.pitch = 128 * v.x;
  placement.yaw = 128 * v.y;
  placement.roll = 128 * v.z;
  placement.x = p->x;
  placement.y = p->y;
  placement.z = p->z;
  const f32 L = approxLength(direction);
  randVector(&v, &rs);
  velocity = {direction->x + L * v.x, direction->y + L * v.y, direction->z + L * v.z};
  randVector(&v, &rs);
  spin = {20 * v.x, 20 * v.y, 20 * v.z};
  const u32 ticks = 150 + ((randNext(&rs) * 151) >> 15);
  life = (u16)(ticks * GameGlobals::effectDensity);
  moving = 1;
  phase = randPhase(&rs);
  floorY = floorY_;
}

void GlassDebris::act() {
  life--;
  if (life == 0) {
    release();
    return;
  }
  if (!moving) return;
  placement.x += velocity.x;
  placement.y += velocity.y;
  placement.z += velocity.z;
  velocity.x = (f32)(velocity.x * 0.99);
  velocity.y = (f32)(velocity.y * 0.99);
  velocity.z = (f32)(velocity.z * 0.99);
  velocity.y = (f32)(velocity.y - 0.02);
  placement.pitch += spin.x;
  placement.yaw += spin.y;
  placement.roll += spin.z;
  if (floorY > placement.y) {
    moving = 0;
    placement.y = floorY;
    placement.pitch = 0.0f;
    placement.roll = 0.0f;
  }
  effectTransform(this, phase);
}

void GlassDebris::draw() {
  gRenderer->bindTexture(23, true);
  glDisable(GL_LIGHTING);
  glPushMatrix();
  glMultMatrixf(world.m);
  // How much the shard's face looks up.
  const f32 m = world.m[5];
  const f32 c = m < 0 ? 0.0f : 1 - (1 - m) * (1 - m);
  glColor4f(0.8f * c, 0.9f * c, c, 1);
  meshDraw(meshById(MeshId::Shard));
  glPopMatrix();
  glColor4f(1, 1, 1, 1);
  glEnable(GL_LIGHTING);
}
