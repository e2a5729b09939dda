#include "engine/gfx/placement_gl.h"

#include <GL/gl.h>

void multPlacementMatrix(const Placement* p) {
  glTranslatef(p->x, p->y, p->z);
  // A zero angle is skipped rather than multiplied by an identity rotation,
  // so unrotated parts keep the matrix bit for bit.
  if (p->yaw != 0) glRotatef(p->yaw, 0, 1, 0);
  if (p->pitch != 0) glRotatef(p->pitch, 1, 0, 0);
  if (p->roll != 0) glRotatef(p->roll, 0, 0, 1);
}
