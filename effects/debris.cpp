/*
 * Throws one splinter with a seeded start, tumbles it every tick and releases it when its life
 * ends or it falls below height 0.
 */
#include "effects/debris.h"

#include <GL/gl.h>

#include "engine/gfx/mesh.h"
#include "engine/gfx/renderer.h"
#include "engine/globals.h"

Debris::Debris(const Vec3* p, const Vec3* direction, u32 seed) : Actor(Actor::kLinkAtBirth) {
  passFlags = PassFlag::Draw;
  RandomState rs{seed};
  throwPieceStart(&placement, &velocity, &spin, p, direction, 2.0f, 40.0f, &rs);
  // A density of 0.5 gives 45 ticks.
  life = (u16)(GameGlobals::effectDensity * 90.0);
  phase = randPhase(&rs);
}

void Debris::act() {
  life--;
  if (life == 0 || placement.y < 0) {
    release();
    return;
  }
  tumblePiece(&placement, &velocity, &spin, 0.97, 0.01);
  effectTransform(this, phase);
}

void Debris::draw() {
  gRenderer->bindTexture(TextureId::PalmLeaves, true);
  glPushMatrix();
  glMultMatrixf(world.m);
  // Only the solid middle of the leaf picture: ragged, hole-free splinters.
  glAlphaFunc(GL_GREATER, 0.8f);
  meshDrawUnlit(meshById(MeshId::Shard), 0.2f, 0.2f, 0.2f);
  // The alpha threshold is global GL state, so it must not stay at 0.8 for later drawing.
  glAlphaFunc(GL_GREATER, 0.33f);
  glPopMatrix();
}
