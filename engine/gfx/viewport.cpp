/*
 * Sets the basic GL state and the perspective projection.
 */
#include "engine/gfx/viewport.h"

#include <GL/gl.h>
#include <GL/glu.h>

void setStartGLState() {
  glEnable(GL_TEXTURE_2D);
  glShadeModel(GL_SMOOTH);
  glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
  glClearDepth(1.0);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
}

// height divides the aspect ratio, so it must not be zero; call again whenever the client size
// changes.
void setViewport(i32 width, i32 height) {
  glViewport(0, 0, width, height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(45.0, static_cast<f32>(width) / static_cast<f32>(height), 0.1, 100.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}
