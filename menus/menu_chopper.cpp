/*
 * Draws the menu helicopter in two passes: the glass blends over what is already there, so the
 * body has to be drawn before it.
 */
#include "menus/menu_chopper.h"

#include <GL/gl.h>

#include "engine/gfx/mesh.h"
#include "engine/gfx/renderer.h"
#include "engine/gfx/texture.h"
#include "engine/mesh_data.h"

void drawMenuChopperBody() {
  glEnable(GL_LIGHTING);
  gRenderer->bindTextureClamped(TextureId::ChopperBody);
  meshDraw(meshById(MeshId::ChopperBody));
}

void drawMenuCockpitGlass(const Node* chopper, bool unlitReflection) {
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  gRenderer->bindTextureClamped(TextureId::CockpitGlass);
  meshDraw(meshById(MeshId::CockpitGlass));

  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  gRenderer->bindTexture(TextureId::Reflection, true);
  if (unlitReflection) glDisable(GL_LIGHTING);
  glColor4f(1, 1, 1, 0.7f);
  gRenderer->drawMeshReflective(chopper, meshById(MeshId::CockpitGlass));
  // Back to full white, or later draws would inherit the alpha of 0.7.
  glColor4f(1, 1, 1, 1);
  if (unlitReflection) glEnable(GL_LIGHTING);
}
