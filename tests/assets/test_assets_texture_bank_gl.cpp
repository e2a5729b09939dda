// The texture bank on a real GL context: every id uploaded under its own
// name, the internal format chosen by translucency, names deleted by the
// destructor except those that are 0.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <set>

#include "assets/texture_data.h"
#include "engine/gfx/texture.h"
#include "platform/platform.h"
#include "tests/harness/harness.h"

namespace {

GLint internalFormatOf(GLuint name) {
  glBindTexture(GL_TEXTURE_2D, name);
  GLint format = 0;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
  return format;
}

TEST(TextureBankGl, EngineStartUploadsEveryImage) {
  Harness h;
  ASSERT_TRUE(h.started());
  platformMakeCurrent();
  ASSERT_NE(gTextureBank, nullptr);
  std::set<u32> names;
  for (int id = 0; id < TextureId::Count; ++id) {
    SCOPED_TRACE(id);
    u32 name = gTextureBank->names[id];
    EXPECT_NE(name, 0u);
    EXPECT_TRUE(glIsTexture(name));
    names.insert(name);
    TextureImageInfo info;
    readTextureImage(gTextureImages[id], &info);
    glBindTexture(GL_TEXTURE_2D, name);
    GLint w = 0, minFilter = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    EXPECT_EQ(w, info.width);
    EXPECT_EQ(minFilter, GL_LINEAR);
    EXPECT_EQ(internalFormatOf(name), info.translucent ? GL_RGBA : GL_RGB5);
  }
  EXPECT_EQ(names.size(), size_t(TextureId::Count));
  // hasAlpha 1 but every alpha 255: opaque, 16 bits.
  for (int id : {23, 24, 85, 92}) EXPECT_EQ(internalFormatOf(gTextureBank->names[id]), GL_RGB5) << id;
}

TEST(TextureBankGl, UploadPicksTheFormatByTheAlphaBytes) {
  Harness h;
  ASSERT_TRUE(h.started());
  platformMakeCurrent();
  alignas(8) u8 image[4 + 8 * 8 * 4];
  image[0] = image[1] = 1;
  image[2] = 1;  // says alpha
  image[3] = 0;
  for (int i = 0; i < 64 * 4; ++i) image[4 + i] = 255;
  TextureImageInfo info;
  readTextureImage(reinterpret_cast<const TextureImage*>(image), &info);
  GLuint opaque = uploadTexture(&info);
  EXPECT_EQ(internalFormatOf(opaque), GL_RGB5);
  image[4 + 37 * 4 + 3] = 254;
  readTextureImage(reinterpret_cast<const TextureImage*>(image), &info);
  GLuint translucent = uploadTexture(&info);
  EXPECT_EQ(internalFormatOf(translucent), GL_RGBA);
  // A stale error from earlier GL work does not push an opaque image down.
  glBindTexture(GL_TEXTURE_2D, 0);
  glEnable(0xFFFF);  // GL_INVALID_ENUM left pending
  image[4 + 37 * 4 + 3] = 255;
  readTextureImage(reinterpret_cast<const TextureImage*>(image), &info);
  GLuint afterError = uploadTexture(&info);
  EXPECT_EQ(internalFormatOf(afterError), GL_RGB5);
  GLuint all[3] = {opaque, translucent, afterError};
  glDeleteTextures(3, all);
}

TEST(TextureBankGl, DestructorDeletesNamesButSkipsZero) {
  Harness h;
  ASSERT_TRUE(h.started());
  platformMakeCurrent();
  TextureBank* bank = new TextureBank();
  u32 kept = bank->names[6], deleted = bank->names[7];
  bank->names[6] = 0;  // the destructor must leave this GL name alone
  delete bank;
  EXPECT_TRUE(glIsTexture(kept));
  EXPECT_FALSE(glIsTexture(deleted));
  glDeleteTextures(1, &kept);
}

}  // namespace
