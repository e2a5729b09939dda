// Generates the images of ids 0-49 (the font pages, 14 and 15, come from
// gen_fonts) and the table of all 102.
#include "assets/lib/image_kit.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  std::vector<int> ids;
  for (int id = 0; id < 50; ++id)
    if (id != 14 && id != 15) ids.push_back(id);
  return generateTextures(argv[1], ids, true);
}
