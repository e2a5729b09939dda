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
