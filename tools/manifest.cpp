// Lists the embedded assets, one line each, for checking a build at a glance.
#include <cstdio>

#include "engine/gfx/texture.h"
#include "engine/mesh_data.h"
#include "engine/sound/sound_tools.h"

int main() {
  printMeshManifest();
  printTextureManifest(stdout);
  printSoundManifest(stdout);
  return 0;
}
