// Generates the images of ids 50-101 (the icon font page, 54, comes from
// gen_fonts).
#include "assets/lib/image_kit.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  std::vector<int> ids;
  for (int id = 50; id < kTextureCount; ++id)
    if (id != 54) ids.push_back(id);
  return generateTextures(argv[1], ids, false);
}
