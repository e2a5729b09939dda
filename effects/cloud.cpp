#include "effects/cloud.h"

#include <GL/gl.h>

#include "effects/effect_node.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/renderer.h"

Cloud::Cloud(f32 x, f32 y, f32 z, f32 width_, f32 depth_, f32 yaw, f32 alpha_, f32 r, f32 g, f32 b)
    : Node(x, y, z, 0.0f, yaw, 0.0f), width(width_), depth(depth_), alpha(alpha_) {
  colour[0] = r;
  colour[1] = g;
  colour[2] = b;
}

// The bounds cover the middle half of the drawn sheet.
void Cloud::onTransformed() {
  const Box local = {{-width / 2, 0.0f, -depth / 2}, {width / 2, 0.0f, depth / 2}, 1};
  boxTransform(&local, &box, &world);
  sphereFromBox(&sphere, &box);
}

void Cloud::drawTranslucent() { queueByHeight(this); }

void Cloud::drawSorted() {
  f32 f = (f32)((gRenderer->eyePosition.y - placement.y) / 10.0);
  if (f > 1.0) f = 1.0f;
  spriteBegin(20, false, colour[0], colour[1], colour[2], alpha * f);
  glPushMatrix();
  glMultMatrixf(world.m);
  glScalef(width, 1, depth);
  meshDraw(unitQuad());
  glPopMatrix();
  spriteEnd();
}
