// Draw code that places parts with multPlacementMatrix must put them where a
// node with the same placement would stand: the GL route and the scene
// graph's own matrices are two independent computations of one transform.
#include "engine/gfx/placement_gl.h"
#include "tests/gfx/gfx_scene.h"

using namespace gfxtest;

namespace {

class PlacementTest : public GlScene {};

TEST_F(PlacementTest, GlMatrixMatchesTheNodeWithTheSamePlacement) {
  const Placement cases[] = {
      {0, 0, 0, 0, 0, 0},          // identity
      {3, -2, 7, 0, 0, 0},         // translation only
      {0, 0, 0, 0, 90, 0},         // yaw alone
      {1, 2, 3, 30, 0, 0},         // pitch alone
      {-4, 1, 2, 0, 0, -45},       // roll alone
      {5, 6, -7, 20, 135, 10},     // all three: yaw, then pitch, then roll
      {0, 10, 0, -80, -170, 60},
  };
  for (const Placement& p : cases) {
    SCOPED_TRACE(testing::Message() << "placement " << p.x << "," << p.y << "," << p.z << " pyr " << p.pitch
                                    << "," << p.yaw << "," << p.roll);
    Node* node = attach<Node>(GameGlobals::unitsLayer, p.x, p.y, p.z, p.pitch, p.yaw, p.roll);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadMatrixf(GameGlobals::unitsLayer->world.m);
    multPlacementMatrix(&p);
    GLfloat gl[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, gl);
    glPopMatrix();
    for (int i = 0; i < 16; i++) EXPECT_NEAR(gl[i], node->world.m[i], 1e-5f) << "element " << i;
    node->release();
  }
}

TEST_F(PlacementTest, ZeroAnglesLeaveTheMatrixExactlyTranslated) {
  const Placement p = {1.5f, -2.25f, 8.0f, 0, 0, 0};
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  multPlacementMatrix(&p);
  GLfloat gl[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, gl);
  glPopMatrix();
  const GLfloat expected[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1.5f, -2.25f, 8.0f, 1};
  for (int i = 0; i < 16; i++) EXPECT_EQ(gl[i], expected[i]) << "element " << i;
}

}  // namespace
