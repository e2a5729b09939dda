/*
 * Spreads a flat sprite by 0.6 a tick while its alpha falls evenly, reaching zero as its life
 * ends.
 */
#include "effects/water_drop.h"

#include <GL/gl.h>

#include "engine/gfx/mesh.h"

WaterDrop::WaterDrop(const Vec3* p, f32 startAlpha, f32 lifeSeconds) : Actor(Actor::kLinkAtBirth) {
  placementAtPoint(&placement, p);
  size = 2.0f;
  life = (u16)(lifeSeconds * 30.0);
  alpha = startAlpha;
  // A start alpha of 1.5 over one second loses 0.05 per tick. The life must be at least one tick.
  fade = startAlpha / life;
}

void WaterDrop::drawTranslucent() { queueByHeight(this); }

void WaterDrop::act() {
  life--;
  if (life == 0) {
    release();
    return;
  }
  size = (f32)(size + 0.6);
  alpha -= fade;
}

void WaterDrop::drawSorted() {
  // GL clamps the colour, so a start alpha above 1 stays opaque a while.
  spriteBegin(93, false, 1, 1, 1, alpha);
  glPushMatrix();
  glMultMatrixf(world.m);
  glScalef(size, size, size);
  meshDraw(unitQuad());
  glPopMatrix();
  spriteEnd();
}
