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

void meshDrawUnlit(const Mesh* mesh, f32 r, f32 g, f32 b) {
  if (!glIsEnabled(GL_LIGHTING)) {
    glColor4f(r, g, b, 1);
    meshDraw(mesh);
    glColor4f(1, 1, 1, 1);
    glEnable(GL_LIGHTING);
    return;
  }
  // Without two-sided lighting both faces are lit with the front material.
  GLfloat ambient[4], diffuse[4], emission[4];
  glGetMaterialfv(GL_FRONT, GL_AMBIENT, ambient);
  glGetMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
  glGetMaterialfv(GL_FRONT, GL_EMISSION, emission);
  const GLfloat black[4] = {0, 0, 0, 1}, glow[4] = {r, g, b, 1};
  glMaterialfv(GL_FRONT, GL_AMBIENT, black);
  glMaterialfv(GL_FRONT, GL_DIFFUSE, black);
  glMaterialfv(GL_FRONT, GL_EMISSION, glow);
  glShadeModel(GL_FLAT);
  meshDraw(mesh);
  glShadeModel(GL_SMOOTH);
  glMaterialfv(GL_FRONT, GL_AMBIENT, ambient);
  glMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
  glMaterialfv(GL_FRONT, GL_EMISSION, emission);
  glColor4f(1, 1, 1, 1);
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
