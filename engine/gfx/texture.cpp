/*
 * Turns the embedded images into GL textures. readTextureImage fills a TextureImageInfo,
 * uploadTexture makes a name and lets the format ladder call buildMipmaps until a format is
 * accepted, and TextureBank runs both for each id and keeps the names. printTextureManifest uses
 * only the reading half, so it needs no GL context.
 */
#include "engine/gfx/texture.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include "assets/texture_data.h"

TextureBank* gTextureBank = nullptr;

void readTextureImage(const TextureImage* image, TextureImageInfo* out) {
  // Sides are stored in eighths: 32 stands for 256 texels.
  out->width = image->widthDiv8 * 8;
  out->height = image->heightDiv8 * 8;
  out->bytesPerTexel = 4;
  out->pixels = textureImagePixels(image);
  out->translucent = 0;
  const u32 texels = u32(out->width) * u32(out->height);
  // One texel with alpha below 255 is enough to mark the image translucent, so the scan stops
  // there.
  for (u32 i = 0; i < texels; ++i)
    if (out->pixels[i * 4 + 3] != 255) {
      out->translucent = 1;
      break;
    }
}

i32 uploadWithFormatLadder(bool translucent, TextureFormatAttempt attempt, void* context) {
  if (translucent) {
    attempt(GL_RGBA, context);
    return GL_RGBA;
  }
  const i32 checked[3] = {GL_RGB5, GL_RGB5_A1, GL_RGB};
  for (i32 format : checked)
    if (attempt(format, context)) return format;
  // The result is ignored, so a returned GL_RGBA does not prove that the upload worked.
  attempt(GL_RGBA, context);
  return GL_RGBA;
}

namespace {

// context is the TextureImageInfo given to uploadTexture. The source layout stays RGBA bytes on
// each try; only the internal format varies.
bool buildMipmaps(i32 internalFormat, void* context) {
  const TextureImageInfo* info = static_cast<const TextureImageInfo*>(context);
  gluBuild2DMipmaps(GL_TEXTURE_2D, internalFormat, info->width, info->height, GL_RGBA, GL_UNSIGNED_BYTE,
                    info->pixels);
  return glGetError() == GL_NO_ERROR;
}

}  // namespace

u32 uploadTexture(const TextureImageInfo* info) {
  GLuint name = 0;
  glGenTextures(1, &name);
  // The new texture is still bound on return.
  glBindTexture(GL_TEXTURE_2D, name);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  // An error left over from earlier GL work would read as a failed RGB5 try
  // and push the image down the ladder: take it first.
  while (glGetError() != GL_NO_ERROR) {
  }
  uploadWithFormatLadder(info->translucent != 0, buildMipmaps, const_cast<TextureImageInfo*>(info));
  return name;
}

TextureBank::TextureBank() {
  for (int id = 0; id < kTextureCount; ++id) {
    TextureImageInfo info;
    readTextureImage(gTextureImages[id], &info);
    names[id] = uploadTexture(&info);
  }
}

// Needs the GL context that owns the names to be current.
TextureBank::~TextureBank() {
  for (int id = 0; id < kTextureCount; ++id)
    if (names[id] != 0) {
      GLuint name = names[id];
      glDeleteTextures(1, &name);
    }
}

void printTextureManifest(FILE* out) {
  for (int id = 0; id < kTextureCount; ++id) {
    TextureImageInfo info;
    readTextureImage(gTextureImages[id], &info);
    std::fprintf(out, "texture %d %d %s\n", id, info.width, info.translucent ? "translucent" : "opaque");
  }
}
