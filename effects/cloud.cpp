/*
 * Queues a flat sheet by its height in the translucent pass and draws it later from that queue,
 * with its opacity set by how far the eye is above it.
 */
#include "effects/cloud.h"

#include <GL/gl.h>

#include "engine/gfx/mesh.h"
#include "engine/gfx/renderer.h"
#include "engine/mesh_data.h"

Cloud::Cloud(f32 x, f32 y, f32 z, f32 w, f32 d, f32 yaw, f32 a, f32 r, f32 g, f32 b)
    : Node(x, y, z, 0.0f, yaw, 0.0f), width(w), depth(d), alpha(a), colour{r, g, b} {}

void Cloud::onTransformed() {
  // The bounds cover the middle half of the drawn sheet.
  Box local;
  local.min[0] = -width / 2; local.min[1] = 0.0f; local.min[2] = -depth / 2;
  local.max[0] = width / 2;  local.max[1] = 0.0f; local.max[2] = depth / 2;
  local.valid = 1;
  boxTransform(&local, &box, &world);
  sphereFromBox(&sphere, &box);
}

void Cloud::drawTranslucent() { gRenderer->pushSorted(this, placement.y); }

void Cloud::drawSorted() {
  // An eye 4 units above gives 0.4. From below the factor is negative and GL clamps the alpha to
  // 0, so nothing shows.
  f32 f = static_cast<f32>((gRenderer->eyePosition.y - placement.y) / 10.0);
  if (f > 1.0f) f = 1.0f;
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  gRenderer->bindTextureClamped(TextureId(20));
  glDisable(GL_LIGHTING);
  glEnable(GL_NORMALIZE);
  glPushMatrix();
  glMultMatrixf(world.m);
  // Scaled inside the world matrix, so width and depth follow the sheet's yaw.
  glScalef(width, 1.0f, depth);
  glColor4f(colour[0], colour[1], colour[2], alpha * f);
  meshDraw(meshById(MeshId::SmallQuad));
  glPopMatrix();
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  glDisable(GL_NORMALIZE);
  glEnable(GL_LIGHTING);
}
