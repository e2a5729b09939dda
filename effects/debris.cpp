#include "effects/debris.h"

#include <GL/gl.h>

#include "engine/gfx/mesh.h"
#include "engine/gfx/renderer.h"
#include "engine/globals.h"

Debris::Debris(const Vec3* p, const Vec3* direction, u32 seed) : Actor(Actor::kLinkAtBirth) {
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
  velocity = {2 * direction->x + L * v.x, 2 * direction->y + L * v.y, 2 * direction->z + L * v.z};
  randVector(&v, &rs);
  spin = {40 * v.x, 40 * v.y, 40 * v.z};
  life = (u16)(GameGlobals::effectDensity * 90.0);
  phase = randPhase(&rs);
}

void Debris::act() {
  life--;
  if (life == 0 || placement.y < 0) {
    release();
    return;
  }
  placement.x += velocity.x;
  placement.y += velocity.y;
  placement.z += velocity.z;
  velocity.x = (f32)(velocity.x * 0.97);
  velocity.y = (f32)(velocity.y * 0.97);
  velocity.z = (f32)(velocity.z * 0.97);
  velocity.y = (f32)(velocity.y - 0.01);
  placement.pitch += spin.x;
  placement.yaw += spin.y;
  placement.roll += spin.z;
  effectTransform(this, phase);
}

void Debris::draw() {
  gRenderer->bindTexture(30, true);
  glPushMatrix();
  glMultMatrixf(world.m);
  glDisable(GL_LIGHTING);
  glColor4f(0.2f, 0.2f, 0.2f, 1);
  // Only the solid middle of the leaf picture: ragged, hole-free splinters.
  glAlphaFunc(GL_GREATER, 0.8f);
  meshDraw(meshById(MeshId::Shard));
  glAlphaFunc(GL_GREATER, 0.33f);
  glPopMatrix();
  glColor4f(1, 1, 1, 1);
  glEnable(GL_LIGHTING);
}
