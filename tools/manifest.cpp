// Lists the embedded assets, one line each, for checking a build at a glance.
#include <cstdio>

#include "engine/gfx/texture.h"
#include "engine/mesh_data.h"

int main() {
  printMeshManifest();
  printTextureManifest(stdout);
  return 0;
}
