#pragma once
// Stored format of an embedded image, written by the texture generators and
// read by the texture bank. A 4-byte head, then width x height RGBA8 texels;
// the first stored row is texture coordinate t = 0. Every image starts on an
// 8-byte boundary so the texels can be handed to GL in place.
#include "base/types.h"

struct TextureImage {
  u8 widthDiv8;   // width in texels / 8
  u8 heightDiv8;  // height in texels / 8
  u8 hasAlpha;    // informational only: the loader scans the alpha bytes
  u8 zero;
};
static_assert(sizeof(TextureImage) == 4, "TextureImage head is 4 bytes");

constexpr int kTextureCount = 102;

inline const u8* textureImagePixels(const TextureImage* image) {
  return reinterpret_cast<const u8*>(image) + sizeof(TextureImage);
}

constexpr u32 textureImageBytes(int width, int height) {
  return u32(sizeof(TextureImage)) + u32(width) * u32(height) * 4u;
}
