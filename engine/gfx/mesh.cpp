/*
 * Draws indexed triangle meshes from client memory, with variants that add a flat colour, a world
 * matrix or projected texture coordinates. meshDraw and meshDrawProjected issue the draw, and the
 * other mesh functions wrap them in paired state changes. beginFlatColour and endFlatColour share
 * a FlatColour owned by the caller, which tells the second what the first changed.
 */
#include "engine/gfx/mesh.h"

#include <GL/gl.h>

void meshDraw(const Mesh* mesh) {
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glEnableClientState(GL_NORMAL_ARRAY);
  glVertexPointer(3, GL_FLOAT, 0, mesh->positions);
  glTexCoordPointer(2, GL_FLOAT, 0, mesh->texCoords);
  glNormalPointer(GL_FLOAT, 0, mesh->normals);
  glDrawElements(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_SHORT, mesh->indices);
}

void beginFlatColour(FlatColour* saved, f32 r, f32 g, f32 b, f32 a) {
  saved->viaMaterial = glIsEnabled(GL_LIGHTING) ? 1 : 0;
  if (!saved->viaMaterial) {
    glColor4f(r, g, b, a);
    return;
  }
  // Without two-sided lighting both faces are lit with the front material.
  glGetMaterialfv(GL_FRONT, GL_AMBIENT, saved->ambient);
  glGetMaterialfv(GL_FRONT, GL_DIFFUSE, saved->diffuse);
  glGetMaterialfv(GL_FRONT, GL_EMISSION, saved->emission);
  // Fixed-function lighting takes a lit vertex's alpha from the diffuse material, so a travels
  // there, while its black rgb keeps the light from adding to the glow.
  const GLfloat black[4] = {0, 0, 0, 1}, alpha[4] = {0, 0, 0, a}, glow[4] = {r, g, b, 1};
  glMaterialfv(GL_FRONT, GL_AMBIENT, black);
  glMaterialfv(GL_FRONT, GL_DIFFUSE, alpha);
  glMaterialfv(GL_FRONT, GL_EMISSION, glow);
  glShadeModel(GL_FLAT);
}

void endFlatColour(const FlatColour* saved) {
  // The three arrays are filled only on the material path, so viaMaterial has to be tested before
  // they are read.
  if (saved->viaMaterial) {
    glShadeModel(GL_SMOOTH);
    glMaterialfv(GL_FRONT, GL_AMBIENT, saved->ambient);
    glMaterialfv(GL_FRONT, GL_DIFFUSE, saved->diffuse);
    glMaterialfv(GL_FRONT, GL_EMISSION, saved->emission);
  }
  glColor4f(1, 1, 1, 1);
  glEnable(GL_LIGHTING);  // a no-op when on: GL marks nothing changed
}

void meshDrawUnlit(const Mesh* mesh, f32 r, f32 g, f32 b) {
  FlatColour saved;
  beginFlatColour(&saved, r, g, b, 1);
  meshDraw(mesh);
  endFlatColour(&saved);
}

void meshDrawAt(const Mat4* world, const Mesh* mesh) {
  glPushMatrix();
  glMultMatrixf(world->m);
  meshDraw(mesh);
  glPopMatrix();
}

void meshDrawProjectedAt(const Mat4* world, const Mesh* mesh) {
  glPushMatrix();
  glMultMatrixf(world->m);
  glMatrixMode(GL_TEXTURE);
  glPushMatrix();
  glMultMatrixf(world->m);
  meshDrawProjected(mesh);
  glPopMatrix();
  // A pop acts on the stack of the current mode, so the mode must be back on modelview before the
  // second pop.
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
}

void meshDrawProjected(const Mesh* mesh) {
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
  glVertexPointer(3, GL_FLOAT, 0, mesh->positions);
  glTexCoordPointer(3, GL_FLOAT, 0, mesh->positions);
  glDrawElements(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_SHORT, mesh->indices);
}
