#pragma once
// The 102 embedded images, generated at build time (gen_textures_*, and
// gen_fonts for the font pages 14, 15 and 54), indexed by TextureId.
#include "assets/formats/texture_format.h"

extern const TextureImage* const gTextureImages[kTextureCount];
extern const u32 gTextureImageBytes[kTextureCount];
