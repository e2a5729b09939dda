#pragma once
// A small PNG writer (8-bit RGBA, no interlace) for screenshots and the
// asset gallery. Rows are given top first unless bottomUp is set (as
// glReadPixels returns them).
#include "base/types.h"

#include <vector>

std::vector<u8> encodePngRgba(u32 width, u32 height, const u8* rgba, bool bottomUp = false);
bool writePngRgba(const char* path, u32 width, u32 height, const u8* rgba, bool bottomUp = false);
