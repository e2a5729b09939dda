// The fixed series of pictures the art is judged by: eight places of the
// streamed city (street, downtown roofs, a ship's deck, a farm, a suburb, a
// roof pool with swimmers, a park with fountains, straw fields), each seen by the mission camera three ways: the
// place alone, the helicopter hovering low over it and hovering high. The
// helicopter flies its own act for a second before the picture, so its
// chase camera, rotor and shadow are the game's own. Every place starts
// from a fresh city and the scripted clock, so two runs give equal files.
//   art_shots OUTDIR
// Runs without a display under SDL_VIDEODRIVER=offscreen.
#include <GL/gl.h>

#include <cstdio>
#include <string>
#include <vector>

#include "city/city_view.h"
#include "engine/actor.h"
#include "engine/globals.h"
#include "engine/input.h"
#include "platform/scripted/scripted.h"
#include "player/chopper.h"
#include "run/program.h"

namespace {

struct ArtPlace {
  const char* name;
  f32 x, z;
  f32 ground;  // the height the place's surface stands at
};

// Picked from city_dump: a downtown avenue, a tower top with its roof
// furniture, a freighter's deck in the harbour, the farms, the suburban
// gardens with their pools, the one roof pool with two swimmers, a park
// with two fountain basins, and wide straw and grass fields with a hay stack.
constexpr ArtPlace kPlaces[] = {
    {"street", -1510.0f, 1105.0f, 0.0f},   {"roofs", -1555.0f, 1300.0f, 70.0f},
    {"deck", 2662.0f, 664.0f, 4.5f},       {"farm", -1340.0f, -1358.0f, 0.0f},
    {"suburb", -2935.0f, -1925.0f, 0.0f},  {"pool", -715.0f, 740.0f, 50.0f},
    {"park", -798.0f, 1337.0f, 0.0f},      {"fields", -1100.0f, -1358.0f, 0.0f},
};

constexpr f32 kLow = 8.0f, kHigh = 40.0f;  // the helicopter above the ground
constexpr f32 kLead = 10.0f;                // the place this far ahead of the helicopter
constexpr int kSettleTicks = 64;            // past the people's first near/far check

bool save(const CityPicture& pic, const std::string& path) {
  if (pic.save(path)) {
    std::printf("%s\n", path.c_str());
    return true;
  }
  std::fprintf(stderr, "art_shots: cannot write %s\n", path.c_str());
  return false;
}

// The helicopter hovering at height above the place, flown tick by tick and
// drawn every tick as the game screen does.
CityPicture withChopper(CityWorld& city, const ArtPlace& at, f32 height) {
  // Hovering short of the place, as a player looking at it would: the chase
  // camera leads the helicopter, which sits in the lower part of the picture.
  const Placement spawn = {at.x, at.ground + height, at.z + kLead, 0, 0, 0};
  Chopper* chopper = poolNew<Chopper>(&spawn, (u8)0);
  Node::addChild(GameGlobals::worldRoot, chopper, false, -1, true);
  GameGlobals::player = chopper;
  chopper->setLoadout(100, 999, 50, 20, 20, 20, 20, 20);
  for (int i = 0; i < kSettleTicks; ++i) {
    ++GameGlobals::tick;
    gInput->tick();
    GameGlobals::actorCursor = nullptr;
    runActors();
    city.streamTo(chopper->placement.x, chopper->placement.z);
    ++GameGlobals::frame;
    glEnable(GL_TEXTURE_2D);
    gRenderer->renderShadowMap(chopper);
    gRenderer->renderFrame();
    glDisable(GL_TEXTURE_2D);
  }
  CityPicture pic = readWindowPicture();
  GameGlobals::player = nullptr;
  chopper->release();
  return pic;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: art_shots OUTDIR\n");
    return 2;
  }
  const std::string dir = argv[1];
  scriptedSetClientSize(900, 600);
  if (!createGLWindow()) return 1;
  platformMakeCurrent();
  GameGlobals::skillFactor = 1.0f;
  int rc = 0;
  int n = 0;
  for (const ArtPlace& at : kPlaces) {
    const std::string stem = dir + "/" + std::to_string(++n) + "_" + at.name;
    CityWorld city;
    city.create();
    city.streamTo(at.x, at.z);
    city.forceLazyBuilds();
    renderCityFrom(at.x, at.ground + 24.0f, at.z);  // builds what came into view
    if (!save(renderCityFrom(at.x, at.ground + 24.0f, at.z), stem + "_view.png")) rc = 1;
    if (!save(withChopper(city, at, kLow), stem + "_low.png")) rc = 1;
    if (!save(withChopper(city, at, kHigh), stem + "_high.png")) rc = 1;
    city.destroy();
  }
  return rc;
}
