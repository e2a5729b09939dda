#pragma once
// What the picture tests on the program's GL window share: where their PNGs
// go, the window read back as it stands, and the actors' ticks without the
// frame step's drawing.
#include <GL/gl.h>

#include <cstdlib>
#include <string>

#include "city/city_view.h"
#include "engine/actor.h"
#include "engine/globals.h"
#include "engine/input.h"
#include "platform/platform.h"

// $QD_TEST_OUTPUT/name.png, or name.png here.
inline std::string outputPath(const std::string& name) {
  const char* dir = std::getenv("QD_TEST_OUTPUT");
  return std::string(dir ? dir : ".") + "/" + name + ".png";
}

// The window's pixels once every drawing call has finished.
inline CityPicture grabWindow() {
  glFinish();
  CityPicture pic;
  platformGetClientSize(&pic.width, &pic.height);
  pic.rgba.resize((size_t)pic.width * pic.height * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, pic.width, pic.height, GL_RGBA, GL_UNSIGNED_BYTE, pic.rgba.data());
  return pic;
}

// n game ticks of input and actors, no frame drawn.
inline void tickActors(int n) {
  for (int i = 0; i < n; ++i) {
    ++GameGlobals::tick;
    gInput->tick();
    runActors();
  }
}
