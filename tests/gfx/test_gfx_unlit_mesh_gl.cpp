// The flat-colour mesh draw on Mesa: with lighting on it must give exactly
// the picture of lighting off with the colour current, whatever material an
// earlier draw left, and leave the GL state as the toggling draw leaves it.
#include "tests/gfx/gfx_scene.h"

using namespace gfxtest;

namespace {

struct UnlitCase {
  const char* name;
  f32 r, g, b;
  u16 texture;
  bool lightingOn;     // at the call
  bool paintedBefore;  // a car's paint left as the front material
};

const GLfloat kPaint[4] = {0.9f, 0.1f, 0.3f, 0.6f};
const GLfloat kPaintAmbient[4] = {0.45f, 0.05f, 0.15f, 1.0f};

class UnlitMeshTest : public GlScene {
protected:
  // Boxes turned so that every face meets the sun at another angle: lighting
  // that leaked into the draw would shade them apart.
  Frame draw(const UnlitCase& c, bool toggling) {
    startFrame({0, 4, 16}, -10, c.texture);
    if (c.paintedBefore) {
      glMaterialfv(GL_FRONT, GL_DIFFUSE, kPaint);
      glMaterialfv(GL_FRONT, GL_AMBIENT, kPaintAmbient);
    }
    if (!c.lightingOn) glDisable(GL_LIGHTING);
    glGetMaterialfv(GL_FRONT, GL_AMBIENT, ambientBefore);
    glGetMaterialfv(GL_FRONT, GL_DIFFUSE, diffuseBefore);
    BoxMesh box({-1, -1, -1}, {1, 1, 1});
    for (int i = 0; i < 3; i++) {
      glPushMatrix();
      glTranslatef(-4.0f + 4.0f * i, 4.0f, 0.0f);
      glRotatef(25.0f + 40.0f * i, 0.3f, 1.0f, 0.2f);
      if (toggling) {
        glDisable(GL_LIGHTING);
        glColor4f(c.r, c.g, c.b, 1);
        meshDraw(&box.mesh);
        glColor4f(1, 1, 1, 1);
        glEnable(GL_LIGHTING);
      } else {
        meshDrawUnlit(&box.mesh, c.r, c.g, c.b);
      }
      glPopMatrix();
    }
    return capture();
  }
  GLfloat ambientBefore[4] = {}, diffuseBefore[4] = {};
};

TEST_F(UnlitMeshTest, SamePictureAndStateAsTurningLightingOff) {
  const f32 c = 0.37f;  // a glass shard half facing up
  const UnlitCase cases[] = {
      {"dark debris", 0.2f, 0.2f, 0.2f, kWhite, true, false},
      {"glass shard", 0.8f * c, 0.9f * c, c, kWhite, true, false},
      // 0.9 x 255 lies on a rounding edge: smooth shading of the lit
      // colour would land a few pixels one step below.
      {"tinted by a texture", 0.8f, 0.9f, 1.0f, kGreen, true, false},
      {"black", 0, 0, 0, kWhite, true, false},
      {"white", 1, 1, 1, kRed, true, false},
      {"after a painted car", 0.2f, 0.2f, 0.2f, kWhite, true, true},
      {"lighting already off", 0.8f * c, 0.9f * c, c, kWhite, false, true},
  };
  for (const UnlitCase& k : cases) {
    SCOPED_TRACE(k.name);
    const Frame want = draw(k, true);
    const Frame got = draw(k, false);
    size_t lit = 0;
    for (size_t i = 0; i < got.rgba.size(); i += 4) lit += got.rgba[i] || got.rgba[i + 1] || got.rgba[i + 2];
    if (k.r + k.g + k.b > 0) {
      EXPECT_GT(lit, 3000u);  // the boxes are on screen
    }
    const size_t differing = differingPixels(got, want);
    EXPECT_EQ(differing, 0u);
    if (differing) got.save(std::string("gfx_unlit_") + k.name);

    // Afterwards: lighting on, the colour white, the material as it was.
    expectLitStateBack(ambientBefore, diffuseBefore);
    gRenderer->resetMaterial();
  }
}

}  // namespace
