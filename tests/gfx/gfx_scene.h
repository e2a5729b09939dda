#pragma once
// Shared set-up of the renderer's GL tests: a 900 x 600 offscreen window with
// the engine pieces the renderer needs, solid-colour textures, box and quad
// meshes built here (so the checks do not depend on the look of the game's
// own assets), frame capture and screenshots.
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/gfx/genmesh.h"
#include "engine/gfx/gl_entry_points.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/renderer.h"
#include "engine/gfx/text.h"
#include "engine/gfx/texture.h"
#include "engine/gfx/viewport.h"
#include "engine/globals.h"
#include "engine/input.h"
#include "engine/node.h"
#include "engine/platform_state.h"
#include "engine/png.h"
#include "engine/pool.h"
#include "engine/screen_metrics.h"
#include "platform/platform.h"

namespace gfxtest {

constexpr int kWidth = 900;
constexpr int kHeight = 600;

// Texture slots the tests overwrite with solid colours.
enum : u16 { kWhite = 0, kRed = 1, kGreen = 2, kBlue = 3 };

struct Rgb {
  int r, g, b;
};

// A frame read back from the colour buffer, rows bottom first as GL gives them.
struct Frame {
  std::vector<u8> rgba;
  Rgb at(int x, int y) const {  // y measured from the top
    const u8* p = &rgba[4 * ((kHeight - 1 - y) * kWidth + x)];
    return {p[0], p[1], p[2]};
  }
  void save(const std::string& name) const {
    const char* dir = std::getenv("QD_TEST_OUTPUT");
    std::string path = std::string(dir ? dir : ".") + "/" + name + ".png";
    writePngRgba(path.c_str(), kWidth, kHeight, rgba.data(), true);
  }
};

// Pixels whose colour (alpha aside) differs between two frames.
inline size_t differingPixels(const Frame& a, const Frame& b) {
  size_t n = 0;
  for (size_t i = 0; i < a.rgba.size(); i += 4)
    n += a.rgba[i] != b.rgba[i] || a.rgba[i + 1] != b.rgba[i + 1] || a.rgba[i + 2] != b.rgba[i + 2];
  return n;
}

// After a draw that turned lighting off for itself: lighting back on, smooth
// shading, the colour white, the front material's ambient and diffuse as they
// were before it and no emission.
inline void expectLitStateBack(const GLfloat ambientBefore[4], const GLfloat diffuseBefore[4]) {
  EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
  GLint shading = 0;
  glGetIntegerv(GL_SHADE_MODEL, &shading);
  EXPECT_EQ(shading, GL_SMOOTH);
  GLfloat colour[4], ambient[4], diffuse[4], emission[4];
  glGetFloatv(GL_CURRENT_COLOR, colour);
  glGetMaterialfv(GL_FRONT, GL_AMBIENT, ambient);
  glGetMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
  glGetMaterialfv(GL_FRONT, GL_EMISSION, emission);
  for (int i = 0; i < 4; i++) {
    EXPECT_EQ(colour[i], 1.0f);
    EXPECT_EQ(ambient[i], ambientBefore[i]);
    EXPECT_EQ(diffuse[i], diffuseBefore[i]);
    EXPECT_EQ(emission[i], i == 3 ? 1.0f : 0.0f);
  }
}

inline Frame capture() {
  Frame f;
  f.rgba.resize(4 * kWidth * kHeight);
  glFinish();
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, f.rgba.data());
  return f;
}

// Pixel rectangle (inclusive, y from the top) of the pixels that pass a test.
struct Region {
  int minX = kWidth, minY = kHeight, maxX = -1, maxY = -1, count = 0;
  double sumX = 0, sumY = 0;
  bool empty() const { return count == 0; }
  int width() const { return maxX - minX + 1; }
  int height() const { return maxY - minY + 1; }
  double cx() const { return sumX / count; }
  double cy() const { return sumY / count; }
};

template <class Pred>
Region findRegion(const Frame& f, Pred pred, int x0 = 0, int y0 = 0, int x1 = kWidth, int y1 = kHeight) {
  Region r;
  for (int y = y0; y < y1; y++)
    for (int x = x0; x < x1; x++) {
      const Rgb c = f.at(x, y);
      if (!pred(c)) continue;
      r.count++;
      r.sumX += x;
      r.sumY += y;
      if (x < r.minX) r.minX = x;
      if (x > r.maxX) r.maxX = x;
      if (y < r.minY) r.minY = y;
      if (y > r.maxY) r.maxY = y;
    }
  return r;
}

// Window position (y from the top) of a world point under the last eye's
// matrices, computed by GLU from GL's own matrices.
inline bool projectWorld(Vec3 p, double* x, double* y) {
  GLdouble model[16], proj[16];
  GLint view[4];
  for (int i = 0; i < 16; i++) model[i] = RendererState::eyeModelview[i];
  glGetDoublev(GL_PROJECTION_MATRIX, proj);
  glGetIntegerv(GL_VIEWPORT, view);
  GLdouble wx, wy, wz;
  if (!gluProject(p.x, p.y, p.z, model, proj, view, &wx, &wy, &wz)) return false;
  *x = wx;
  *y = kHeight - wy;
  return true;
}

// Solid-colour meshes built for the tests.
struct BoxMesh {
  f32 positions[24 * 3];
  f32 texCoords[24 * 2];
  f32 normals[24 * 3];
  u16 indices[36];
  Mesh mesh;

  BoxMesh(Vec3 lo, Vec3 hi) {
    // Faces: +x, -x, +y, -y, +z, -z; each counter-clockwise from outside.
    const f32 c[2][3] = {{lo.x, lo.y, lo.z}, {hi.x, hi.y, hi.z}};
    int v = 0;
    auto corner = [&](int ix, int iy, int iz, f32 nx, f32 ny, f32 nz, f32 u, f32 t) {
      positions[3 * v] = c[ix][0];
      positions[3 * v + 1] = c[iy][1];
      positions[3 * v + 2] = c[iz][2];
      normals[3 * v] = nx;
      normals[3 * v + 1] = ny;
      normals[3 * v + 2] = nz;
      texCoords[2 * v] = u;
      texCoords[2 * v + 1] = t;
      v++;
    };
    corner(1, 0, 1, 1, 0, 0, 0, 0), corner(1, 0, 0, 1, 0, 0, 1, 0), corner(1, 1, 0, 1, 0, 0, 1, 1), corner(1, 1, 1, 1, 0, 0, 0, 1);
    corner(0, 0, 0, -1, 0, 0, 0, 0), corner(0, 0, 1, -1, 0, 0, 1, 0), corner(0, 1, 1, -1, 0, 0, 1, 1), corner(0, 1, 0, -1, 0, 0, 0, 1);
    corner(0, 1, 1, 0, 1, 0, 0, 0), corner(1, 1, 1, 0, 1, 0, 1, 0), corner(1, 1, 0, 0, 1, 0, 1, 1), corner(0, 1, 0, 0, 1, 0, 0, 1);
    corner(0, 0, 0, 0, -1, 0, 0, 0), corner(1, 0, 0, 0, -1, 0, 1, 0), corner(1, 0, 1, 0, -1, 0, 1, 1), corner(0, 0, 1, 0, -1, 0, 0, 1);
    corner(0, 0, 1, 0, 0, 1, 0, 0), corner(1, 0, 1, 0, 0, 1, 1, 0), corner(1, 1, 1, 0, 0, 1, 1, 1), corner(0, 1, 1, 0, 0, 1, 0, 1);
    corner(1, 0, 0, 0, 0, -1, 0, 0), corner(0, 0, 0, 0, 0, -1, 1, 0), corner(0, 1, 0, 0, 0, -1, 1, 1), corner(1, 1, 0, 0, 0, -1, 0, 1);
    for (int f = 0; f < 6; f++) {
      const u16 b = (u16)(4 * f);
      const u16 q[6] = {b, (u16)(b + 1), (u16)(b + 2), b, (u16)(b + 2), (u16)(b + 3)};
      for (int i = 0; i < 6; i++) indices[6 * f + i] = q[i];
    }
    mesh.indexCount = 36;
    mesh.indices = indices;
    mesh.positions = positions;
    mesh.texCoords = texCoords;
    mesh.normals = normals;
    // Vertex 4 is (lo, lo, lo) and vertex 9 is (hi, hi, hi).
    const i32 extremes[6] = {12, 13, 14, 27, 28, 29};
    for (int i = 0; i < 6; i++) mesh.extremes[i] = extremes[i];
  }
};

// A square silhouette, 2 x half wide, around the shadow origin, as the
// helicopter draws it into the shadow texture.
class SquareCaster : public ShadowBaker {
public:
  explicit SquareCaster(f32 half = 2) : half(half) {}
  f32 half;
  int bakes = 0;
  void bakeShadow() override {
    bakes++;
    const f32 square[12] = {-half, 0, -half, -half, 0, half, half, 0, half, half, 0, -half};
    glDisable(GL_CULL_FACE);
    glDisable(GL_TEXTURE_2D);
    glEnableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, square);
    glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_CULL_FACE);
  }
};

// A flat box one unit thick whose top face is the ground at y 0.
inline BoxMesh groundMesh(f32 half) { return BoxMesh({-half, -1, -half}, {half, 0, half}); }

class GlScene : public ::testing::Test {
protected:
  // The program's start-up as far as the renderer needs it, in the
  // program's order: window, entry points, the singletons below the menus,
  // GL state, then the 900 x 600 projection and screen metrics.
  static void SetUpTestSuite() {
    GameGlobals::resetToStart();
    GlEntryPoints::resetToStart();
    Platform::resetToStart();
    RendererState::resetToStart();
    ASSERT_TRUE(platformCreateWindow("Quorvel Dantz", kWidth, kHeight));
    platformMakeCurrent();
    loadFramebufferEntryPoints();
    gTextureBank = new TextureBank();
    gTextBuffer = new TextBuffer();
    gDebugOverlay = new DebugOverlay();
    gInput = new InputState();
    gPoolTable = new PoolTable();
    gRenderer = new Renderer();
    setStartGLState();
    setViewport(kWidth, kHeight);
    GameGlobals::portrait = 0;
    setScreenSize(kWidth, kHeight);
    glEnable(GL_TEXTURE_2D);
    const u8 colours[4][4] = {{255, 255, 255, 255}, {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}};
    for (int i = 0; i < 4; i++) {
      GLuint name;
      glGenTextures(1, &name);
      glBindTexture(GL_TEXTURE_2D, name);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, colours[i]);
      gTextureBank->names[i] = name;
    }
    gRenderer->boundTexture = -1;
  }

  void SetUp() override {
    GameGlobals::config.setBit(Config::stereo3D, false);
    gRenderer->clearColour = 1;
    gRenderer->fadeAlpha = 0;
    gRenderer->boundTexture = -1;
    gRenderer->setFocalLength(1.5f);
  }

  void TearDown() override {
    // Each test's nodes go with it.
    for (Node* layer : {GameGlobals::debrisLayer, GameGlobals::effectsLayer, GameGlobals::unitsLayer})
      while (layer->firstChild) layer->firstChild->release();
    while (GameGlobals::screenRoot->firstChild) GameGlobals::screenRoot->firstChild->release();
  }

  // Camera at eye looking with pitch (negative: down), yaw, and roll 90 so
  // that the world stands upright on the landscape window.
  static void lookFrom(Vec3 eye, f32 pitch, f32 yaw = 0, f32 roll = 90) {
    const f32 none[3] = {0, 0, 0};
    Placement base = {eye.x, eye.y, eye.z, pitch, yaw, roll};
    gRenderer->setCamera(none, &base);
  }

  // A cleared frame from eye with the texture bound afresh, for draws made
  // by hand outside the renderer's passes.
  static void startFrame(Vec3 eye, f32 pitch, u16 texture) {
    lookFrom(eye, pitch);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gRenderer->setupEye(0, 0, 0);
    gRenderer->boundTexture = -1;
    gRenderer->bindTexture((TextureId)texture, true);
  }

  template <class T, class... Args>
  static T* attach(Node* parent, Args&&... args) {
    T* node = poolNew<T>(std::forward<Args>(args)...);
    Node::addChild(parent, node, false, -1, true);
    return node;
  }
};

}  // namespace gfxtest
