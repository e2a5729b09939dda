/*
 * A shard tumbles until it drops below its floor height, then lies flat there until its life runs
 * out.
 */
#include "effects/glass_debris.h"

#include <GL/gl.h>

#include "engine/gfx/mesh.h"
#include "engine/gfx/renderer.h"
#include "engine/globals.h"

GlassDebris::GlassDebris(const Vec3* p, const Vec3* direction, u32 seed, f32 floorY_)
    : Actor(Actor::kLinkAtBirth) {
  passFlags = PassFlag::Draw;
  RandomState rs{seed};
  throwPieceStart(&placement, &velocity, &spin, p, direction, 1.0f, 20.0f, &rs);
  // A draw of 16384 adds 75, giving 225 ticks before the density factor.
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
  // Tested after the life count, so resting shards still expire.
  if (!moving) return;
  tumblePiece(&placement, &velocity, &spin, 0.99, 0.02);
  if (floorY > placement.y) {
    moving = 0;
    placement.y = floorY;
    placement.pitch = 0.0f;
    placement.roll = 0.0f;
  }
  // Also runs on the landing tick, so the matrices take up the flattened pose before later acts
  // return early.
  effectTransform(this, phase);
}

void GlassDebris::draw() {
  gRenderer->bindTexture(TextureId::PaleMetal, true);
  glPushMatrix();
  glMultMatrixf(world.m);
  // How much the shard's face looks up.
  const f32 m = world.m[5];
  // Brightness rises quickly with the tilt: m = 0.5 already gives 0.75, and a face turned down is
  // black.
  const f32 c = m < 0 ? 0.0f : 1 - (1 - m) * (1 - m);
  meshDrawUnlit(meshById(MeshId::Shard), 0.8f * c, 0.9f * c, c);
  glPopMatrix();
}
