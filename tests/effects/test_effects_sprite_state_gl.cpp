// Sprites on Mesa: spriteBegin and spriteEnd must give exactly the picture
// of drawing with lighting off and the colour current (alpha and additive
// blending over a lit ground, alpha above 1 and below 0 clamped), and leave
// lighting on, GL_NORMALIZE off, the colour white and the material as found.
#include "../gfx/gfx_scene.h"
#include "effects/effect_node.h"

using namespace gfxtest;

namespace {

struct SpriteCase {
  const char* name;
  bool additive;
  f32 r, g, b, a;
  u16 texture;
};

class SpriteStateTest : public GlScene {
protected:
  // The sorted pass's state: blending on, depth writes off; three quads
  // overlapping each other and a lit ground, at angles to the sun.
  Frame draw(const SpriteCase& c, bool toggling) {
    startFrame({0, 6, 14}, -20, kWhite);
    meshDraw(&ground.mesh);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glGetMaterialfv(GL_FRONT, GL_AMBIENT, ambientBefore);
    glGetMaterialfv(GL_FRONT, GL_DIFFUSE, diffuseBefore);
    for (int i = 0; i < 3; i++) {
      glPushMatrix();
      glTranslatef(-1.5f + 1.5f * i, 2.0f + 0.5f * i, 0.5f * i);
      glRotatef(30.0f + 35.0f * i, 1.0f, 0.2f, 0.4f);
      glScalef(2.0f, 2.0f, 2.0f);
      if (toggling) {
        gRenderer->bindTextureClamped((TextureId)c.texture);
        glBlendFunc(GL_SRC_ALPHA, c.additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        glDisable(GL_LIGHTING);
        glEnable(GL_NORMALIZE);
        glColor4f(c.r, c.g, c.b, c.a);
        meshDraw(&quad.mesh);
        glColor4f(1, 1, 1, 1);
        glDisable(GL_NORMALIZE);
        glEnable(GL_LIGHTING);
      } else {
        spriteBegin((TextureId)c.texture, c.additive, c.r, c.g, c.b, c.a);
        meshDraw(&quad.mesh);
        spriteEnd();
      }
      glPopMatrix();
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    return capture();
  }
  BoxMesh ground = groundMesh(30);
  BoxMesh quad{{-1, 0, -1}, {1, 0.02f, 1}};
  GLfloat ambientBefore[4] = {}, diffuseBefore[4] = {};
};

TEST_F(SpriteStateTest, SamePictureAndStateAsTurningLightingOff) {
  const SpriteCase cases[] = {
      {"smoke", false, 0.55f, 0.5f, 0.45f, 0.37f, kWhite},
      {"explosion, additive", true, 1, 1, 1, 0.61f, kRed},
      {"tinted on a rounding edge", false, 0.8f, 0.9f, 1.0f, 0.5f, kGreen},
      {"alpha above 1 stays opaque", false, 1, 1, 1, 1.7f, kBlue},
      {"alpha below 0 draws nothing", true, 1, 0.5f, 0.2f, -0.2f, kWhite},
  };
  for (const SpriteCase& k : cases) {
    SCOPED_TRACE(k.name);
    const Frame want = draw(k, true);
    const Frame got = draw(k, false);
    const size_t differing = differingPixels(got, want);
    EXPECT_EQ(differing, 0u);
    if (differing) got.save(std::string("effects_sprite_") + k.name);

    EXPECT_FALSE(glIsEnabled(GL_NORMALIZE));
    expectLitStateBack(ambientBefore, diffuseBefore);
  }
}

// The quads really cover the ground in the picture compared above, and the
// blended ones differ from the bare ground.
TEST_F(SpriteStateTest, SpritesShowOverTheGround) {
  const SpriteCase smoke = {"smoke", false, 0.55f, 0.5f, 0.45f, 0.37f, kRed};
  const SpriteCase none = {"none", false, 0, 0, 0, 0, kWhite};
  const Frame with = draw(smoke, false), bare = draw(none, false);
  size_t changed = 0;
  for (size_t i = 0; i < with.rgba.size(); i += 4) changed += with.rgba[i + 1] != bare.rgba[i + 1];
  EXPECT_GT(changed, 5000u);
}

}  // namespace
