// Generates the second half of the images (ids 50-101 but the icon page).
#include "assets/lib/image_kit.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  std::vector<int> ids;
  for (int id = 50; id < kTextureCount; ++id)
    if (id != 54) ids.push_back(id);
  return generateTextures(argv[1], ids, false);
}
