// Lists the embedded assets, one line each, for checking a build at a glance.
#include "engine/mesh_data.h"

int main() {
  printMeshManifest();
  return 0;
}
