#pragma once
// Pictures of the streamed city from the mission camera (straight down from
// above a point), for the screenshot tool and the GL tests. Needs the GL
// window of the program (createGLWindow), which also starts the engine.
#include <GL/gl.h>

#include <string>
#include <vector>

#include "engine/gfx/mesh.h"
#include "engine/gfx/renderer.h"
#include "engine/mesh_data.h"
#include "engine/png.h"
#include "platform/platform.h"
#include "rules/spawn_table.h"
#include "city/city_world.h"

struct CityPicture {
  i32 width = 0, height = 0;
  std::vector<u8> rgba;  // bottom row first, as GL reads it

  bool save(const std::string& path) const {
    return writePngRgba(path.c_str(), (u32)width, (u32)height, rgba.data(), true);
  }
};

// The window's pixels once every drawing call has finished.
inline CityPicture readWindowPicture() {
  glFinish();
  CityPicture pic;
  platformGetClientSize(&pic.width, &pic.height);
  pic.rgba.resize((size_t)pic.width * pic.height * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, pic.width, pic.height, GL_RGBA, GL_UNSIGNED_BYTE, pic.rgba.data());
  return pic;
}

// Flies the camera in a straight line from (x, z) by (dx, dz) cells, one
// cell per step, streaming at every step as the helicopter does.
inline void flyCells(CityWorld& city, f32 x, f32 z, i32 dx, i32 dz) {
  i32 steps = dx != 0 ? (dx < 0 ? -dx : dx) : (dz < 0 ? -dz : dz);
  for (i32 i = 1; i <= steps; ++i)
    city.streamTo(x + 10.0f * dx * i / steps, z + 10.0f * dz * i / steps);
}

// One frame of the world seen straight down from height above (x, z), with
// the mission's focal length; the clock stands still, so nothing moves. The
// game's far plane (200) ends the view a little below 200 units up; an
// overview from higher up gets a far plane beyond the ground instead (the
// renderer culls with the side planes only, so nothing else changes).
inline CityPicture renderCityFrom(f32 x, f32 height, f32 z) {
  gRenderer->setFocalLength(2.0f);
  gRenderer->clearColour = 1;
  gRenderer->fadeAlpha = 0;
  const f32 none[3] = {0.0f, 0.0f, 0.0f};
  Placement eye = {x, height, z, -90.0f, 0.0f, 90.0f};
  gRenderer->setCamera(none, &eye);
  if (height < 190.0f) {
    gRenderer->renderFrame();
  } else {
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gRenderer->setupEye(0, 0, 0);
    const f32 w = GameGlobals::orthoHalfWidth, h = GameGlobals::orthoHalfHeight, f = gRenderer->focalLength;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(-w, w, -h, h, f, height + 200.0f);
    glRotatef(90, 0, 0, 1);
    glMatrixMode(GL_MODELVIEW);
    gRenderer->renderPasses();
  }
  return readWindowPicture();
}
