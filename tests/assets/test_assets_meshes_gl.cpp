// Drawing embedded models on Mesa: client-array state after each draw, and
// which side of a model back-face culling keeps.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <vector>

#include "engine/gfx/mesh.h"
#include "platform/platform.h"
#include "platform/scripted/scripted.h"

namespace {

class MeshDrawTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    scriptedSetClientSize(64, 64);
    ASSERT_TRUE(platformCreateWindow("meshes", 64, 64));
    platformMakeCurrent();
  }
  static void TearDownTestSuite() { platformDestroyWindow(); }

  void SetUp() override {
    glViewport(0, 0, 64, 64);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glColor4f(1, 1, 1, 1);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-6, 6, -6, 6, -20, 20);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
  }

  // Lit pixels in the frame.
  int covered() {
    std::vector<u8> px(64 * 64 * 4);
    glReadPixels(0, 0, 64, 64, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    int n = 0;
    for (size_t i = 0; i < px.size(); i += 4) n += px[i] > 128;
    return n;
  }
};

TEST_F(MeshDrawTest, DrawLeavesThreeArraysOnAndProjectedUsesPositionsAsCoordinates) {
  const Mesh* quad = meshById(MeshId::Quad);
  glDisableClientState(GL_NORMAL_ARRAY);
  meshDraw(quad);
  EXPECT_TRUE(glIsEnabled(GL_VERTEX_ARRAY));
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
  EXPECT_TRUE(glIsEnabled(GL_NORMAL_ARRAY));
  GLint size = 0;
  glGetIntegerv(GL_TEXTURE_COORD_ARRAY_SIZE, &size);
  EXPECT_EQ(size, 2);
  void* p = nullptr;
  glGetPointerv(GL_TEXTURE_COORD_ARRAY_POINTER, &p);
  EXPECT_EQ(p, quad->texCoords);

  meshDrawProjected(quad);
  EXPECT_FALSE(glIsEnabled(GL_NORMAL_ARRAY));
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
  glGetIntegerv(GL_TEXTURE_COORD_ARRAY_SIZE, &size);
  EXPECT_EQ(size, 3);
  glGetPointerv(GL_TEXTURE_COORD_ARRAY_POINTER, &p);
  EXPECT_EQ(p, quad->positions);
  EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}

// The 10 x 10 ground quad seen from above fills most of the 12-unit view and
// is culled from below; the stretched copy covers twice the area.
TEST_F(MeshDrawTest, FrontFacesSurviveCullingFromAbove) {
  glRotatef(90, 1, 0, 0);  // look down -y
  meshDraw(meshById(MeshId::Quad));
  int above = covered();
  EXPECT_NEAR(above, 64 * 64 * 100 / 144, 200);

  glClear(GL_COLOR_BUFFER_BIT);
  glLoadIdentity();
  glRotatef(-90, 1, 0, 0);  // look up +y: the back side
  meshDraw(meshById(MeshId::Quad));
  EXPECT_EQ(covered(), 0);

  if (!gPoolTable) gPoolTable = new PoolTable();
  glClear(GL_COLOR_BUFFER_BIT);
  glLoadIdentity();
  glRotatef(90, 1, 0, 0);
  glScalef(0.5f, 1, 1);
  meshDraw(Roof::get(2.0f, 1.0f));
  EXPECT_NEAR(covered(), above, 200);
}

// Closed models: the faces that survive back-face culling are the near ones
// (wound counter-clockwise toward the viewer), so their depth is smaller than
// that of the faces front-face culling keeps.
TEST_F(MeshDrawTest, CullingKeepsTheNearSideOfClosedModels) {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  for (MeshId id : {MeshId::TankTurret, MeshId::Container, MeshId::Chimney, MeshId::Silo, MeshId::SmallCar,
                    MeshId::Barn, MeshId::ChopperBody}) {
    SCOPED_TRACE("mesh " + std::to_string((int)id));
    const Mesh* m = meshById(id);
    f32 mn[3], mx[3];
    meshExtents(m, mn, mx);
    for (f32 yaw : {30.f, 150.f, 250.f}) {
      auto meanDepth = [&](GLenum cull) {
        glClearDepth(1.0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glCullFace(cull);
        glLoadIdentity();
        f32 s = 10.f / std::max({mx[0] - mn[0], mx[1] - mn[1], mx[2] - mn[2]});
        glRotatef(25, 1, 0, 0);
        glRotatef(yaw, 0, 1, 0);
        glScalef(s, s, s);
        glTranslatef(-(mn[0] + mx[0]) / 2, -(mn[1] + mx[1]) / 2, -(mn[2] + mx[2]) / 2);
        meshDraw(m);
        std::vector<f32> depth(64 * 64);
        glReadPixels(0, 0, 64, 64, GL_DEPTH_COMPONENT, GL_FLOAT, depth.data());
        f64 sum = 0;
        int n = 0;
        for (f32 d : depth)
          if (d < 1.0f) sum += d, n++;
        EXPECT_GT(n, 50);
        return n ? sum / n : 1.0;
      };
      f64 kept = meanDepth(GL_BACK), culled = meanDepth(GL_FRONT);
      EXPECT_LT(kept, culled) << "yaw " << yaw;
    }
  }
  glCullFace(GL_BACK);
  glDisable(GL_DEPTH_TEST);
}

}  // namespace
