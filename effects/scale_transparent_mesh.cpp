/*
 * Runs a mesh effect on a tick countdown: act() advances life and scale, drawTranslucent() queues
 * the shell, and drawSorted() works out its brightness from the life left.
 */
#include "effects/scale_transparent_mesh.h"

#include <GL/gl.h>

#include "engine/gfx/mesh.h"
#include "engine/gfx/renderer.h"

ScaleTransparentMesh::ScaleTransparentMesh(const Vec3* p, const Mesh* mesh_, u32 texture_, f32 startScale,
                                           f32 targetScale_, f32 growRate_, f32 lifeSeconds_, f32 alpha_, f32 r,
                                           f32 g, f32 b)
    : Actor(Actor::kLinkAtBirth) {
  placementAtPoint(&placement, p);
  // Life counts 30 ticks to the second, so 1.5 seconds gives 45. It must come to at least 1,
  // because act() decrements before testing for zero.
  life = (u16)(lifeSeconds_ * 30.0);
  colour[0] = r;
  colour[1] = g;
  colour[2] = b;
  texture = texture_;
  scale = startScale;
  targetScale = targetScale_;
  growRate = growRate_;
  lifeSeconds = lifeSeconds_;
  alpha = alpha_;
  mesh = mesh_;
}

// The key is raised with the shell's size, so a big dome sorts above the
// sprites at its foot.
void ScaleTransparentMesh::drawTranslucent() { gRenderer->pushSorted(this, (f32)(placement.y + 0.67 * scale)); }

void ScaleTransparentMesh::act() {
  life--;
  if (life == 0) {
    release();
    return;
  }
  // From 1 towards 11 at rate 0.1 the scale goes 2, 2.9 and so on, slowing as it nears the target.
  scale += (targetScale - scale) * growRate;
}

void ScaleTransparentMesh::drawSorted() {
  gRenderer->bindTextureClamped((TextureId)(i32)texture);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  glColor4f(colour[0], colour[1], colour[2], (f32)(alpha * life / (lifeSeconds * 30.0)));
  glDisable(GL_LIGHTING);
  glDisable(GL_CULL_FACE);
  glPushMatrix();
  glMultMatrixf(world.m);
  const f32 s = (f32)(0.4 * scale);
  glScalef(s, s, s);
  meshDraw(mesh);
  glPopMatrix();
  // The current colour is global GL state; white keeps later draws from being tinted.
  glColor4f(1, 1, 1, 1);
  glEnable(GL_LIGHTING);
  glEnable(GL_CULL_FACE);
}
