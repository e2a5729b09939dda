#pragma once
// What the picture tests on the program's GL window share: where their PNGs
// go and the actors' ticks without the frame step's drawing (the window is
// read back with readWindowPicture).
#include <cstdlib>
#include <string>

#include "city/city_view.h"
#include "engine/actor.h"
#include "engine/globals.h"
#include "engine/input.h"

// $QD_TEST_OUTPUT/name.png, or name.png here.
inline std::string outputPath(const std::string& name) {
  const char* dir = std::getenv("QD_TEST_OUTPUT");
  return std::string(dir ? dir : ".") + "/" + name + ".png";
}

// n game ticks of input and actors, no frame drawn.
inline void tickActors(int n) {
  for (int i = 0; i < n; ++i) {
    ++GameGlobals::tick;
    gInput->tick();
    runActors();
  }
}
