#pragma once
// The texture bank: the 102 embedded images uploaded once at start-up, their
// GL names kept by TextureId. Drawing code binds through the renderer's bind
// cache (or directly, for text) by id.
#include <cstdio>

#include "assets/formats/texture_format.h"
#include "base/types.h"

// An index 0-101 into the bank; the named ids have fixed roles.
struct TextureId {
  i32 value;
  constexpr TextureId(i32 v = 0) : value(v) {}
  constexpr operator i32() const { return value; }

  static constexpr i32 RotorDisc = 10;
  static constexpr i32 Font1 = 14;
  static constexpr i32 Font2 = 15;
  static constexpr i32 Reflection = 17;
  static constexpr i32 Glow = 17;        // the reflection overlay, as the aircraft use it
  static constexpr i32 CockpitGlass = 22;
  static constexpr i32 PoliceLight = 26;
  static constexpr i32 Fire = 46;
  static constexpr i32 ShockRing = 46;   // the same image, as the shock ring uses it
  static constexpr i32 Sparkle = 52;
  static constexpr i32 IconFont = 54;
  static constexpr i32 HelipadSurface = 60;
  static constexpr i32 Count = kTextureCount;
};

// What the loader reads from a stored image.
struct TextureImageInfo {
  i32 width;
  i32 height;
  i32 bytesPerTexel;  // always 4
  u8 translucent;     // some texel's alpha is not 255
  const u8* pixels;
};

void readTextureImage(const TextureImage* image, TextureImageInfo* out);

// Uploads one image (gluBuild2DMipmaps, linear filters) and returns its name.
u32 uploadTexture(const TextureImageInfo* info);

// The internal-format ladder of uploadTexture, apart from GL so it can be
// tested: translucent images take GL_RGBA once; opaque ones try GL_RGB5,
// GL_RGB5_A1 and GL_RGB, stopping at the first that attempt() accepts, and
// last GL_RGBA without a check. Returns the format of the last attempt.
typedef bool (*TextureFormatAttempt)(i32 internalFormat, void* context);
i32 uploadWithFormatLadder(bool translucent, TextureFormatAttempt attempt, void* context);

class TextureBank {
 public:
  TextureBank();   // uploads ids 0-101 in order; needs a current GL context
  ~TextureBank();  // deletes every name that is not 0
  TextureBank(const TextureBank&) = delete;
  TextureBank& operator=(const TextureBank&) = delete;

  u32 names[kTextureCount];  // GL name per TextureId, 0 = none
};

extern TextureBank* gTextureBank;

// One line per image: "texture <id> <side> <translucent|opaque>".
void printTextureManifest(FILE* out);
