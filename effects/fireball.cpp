/*
 * A fireball ages, turns and swells in act until its age passes 1, while each frame queues it by
 * height and later draws smoke and core in the sorted pass.
 */
#include "effects/fireball.h"

#include <GL/gl.h>

#include "engine/gfx/mesh.h"
#include "engine/gfx/renderer.h"
#include "engine/globals.h"

namespace {
const f32 kFireStops[5][3] = {{0, 0, 0}, {0.3f, 0.2f, 0.1f}, {1, 0, 0}, {1, 1, 0}, {1, 1, 1}};
}

// The upper clamp keeps i at 3 or less, so stop i + 1 stays inside the table. For t = 2.5 the
// result is halfway from red to yellow: (1, 0.5, 0).
void fireColour(Vec3* out, f32 t) {
  if (t < 0) t = 0.0f;
  if (t > 3.99) t = 3.99f;
  const i32 i = (i32)t;
  const f32 f = t - (f32)i;
  const f32* a = kFireStops[i];
  const f32* b = kFireStops[i + 1];
  out->x = a[0] * (1 - f) + b[0] * f;
  out->y = a[1] * (1 - f) + b[1] * f;
  out->z = a[2] * (1 - f) + b[2] * f;
}

Fireball::Fireball(u32 seed, const Vec3* p, f32 lifeSeconds, f32 size_, f32 heat_) : Actor(Actor::kLinkAtBirth) {
  RandomState rs{seed};
  placementAtPoint(&placement, p);
  // Kept for its life: a fireball never moves.
  faceCamera(&placement);
  angle = (f32)randByte16(&rs);
  // From -2 to just under 2 degrees per tick.
  spin = (f32)(((i32)randByte16(&rs) - 128) * 0.015625);
  size = size_;
  heat = heat_;
  growth = (f32)(0.4 * size_);
  age = 0.0f;
  ageRate = (f32)(1.0 / ((f64)(lifeSeconds * GameGlobals::effectDensity) * 30.0));
}

void Fireball::drawTranslucent() { queueByHeight(this); }

void Fireball::act() {
  age += ageRate;
  if (age > 1) {
    release();
    return;
  }
  angle += spin;
  size += growth;
  // The shrinking steps add up to about 5.7 times the start size, so the ball levels off near 6.7
  // times.
  growth = (f32)(growth * 0.93);
}

void Fireball::drawSorted() {
  glEnable(GL_NORMALIZE);
  glDisable(GL_LIGHTING);
  gRenderer->bindTextureClamped(TextureId::SmokePuff);
  glPushMatrix();
  glMultMatrixf(world.m);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glRotatef(90, 1, 0, 0);
  glRotatef(angle, 0, 1, 0);
  glScalef(size, size, size);
  // The smoke's alpha starts at 0, peaks at 0.5 at half life and returns to 0.
  glColor4f(0.4f, 0.35f, 0.3f, 2 * (age - age * age));
  meshDraw(unitQuad());
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  // On top of the first turn this leaves -angle, so the core spins against the smoke.
  glRotatef(-2 * angle, 0, 1, 0);
  const f32 core = (f32)(0.5 + 0.5 * age);
  glScalef(core, core, core);
  Vec3 c;
  fireColour(&c, (1 - age) * 4 * heat);
  glColor4f(c.x, c.y, c.z, 1 - age * age);
  meshDraw(unitQuad());
  glPopMatrix();
  glDisable(GL_NORMALIZE);
  glColor4f(1, 1, 1, 1);
  glEnable(GL_LIGHTING);
}
