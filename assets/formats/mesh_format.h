#pragma once
// Stored model record. The 32-bit layout was 11 words; on 64-bit the field
// order is kept and the array pointers are native, 8 bytes wide.
#include "base/types.h"

struct Mesh {
  i32 indexCount;        // u16 indices, a triangle list (multiple of 3)
  const u16* indices;    // counter-clockwise seen from the side the normals face
  const f32* positions;  // x, y, z per vertex
  const f32* texCoords;  // u, v per vertex (v 0 is the first image row)
  const f32* normals;    // x, y, z per vertex, unit length
  // Offsets in floats into positions of the components that are the minimum
  // x, y, z and the maximum x, y, z (so extremes[i] % 3 == i % 3).
  i32 extremes[6];
};
