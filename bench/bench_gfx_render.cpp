// Frame time of the renderer over a fixed scene: a field of model nodes
// (a few thousand draws, tens of thousands of triangles) with blended sprites
// queued by height, at 900 x 600 on the scripted platform's GL context.
// The same triangles drawn in one batched call give the floor, so the
// renderer's per-node overhead shows as a ratio.
#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "engine/gfx/genmesh.h"
#include "engine/gfx/gl_entry_points.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/renderer.h"
#include "engine/gfx/texture.h"
#include "engine/globals.h"
#include "engine/node.h"
#include "engine/pool.h"
#include "platform/platform.h"
#include "run/program.h"

namespace {

constexpr int kWidth = 900, kHeight = 600;
constexpr int kGrid = 60;          // kGrid x kGrid boxes
constexpr int kSprites = 300;
constexpr int kFrames = 300;
constexpr int kBoxSegments = 3;    // each box is kBoxSegments stacked blocks: 36 triangles

// A box of kBoxSegments stacked blocks, 12 triangles each.
struct StackMesh {
  std::vector<f32> positions, texCoords, normals;
  std::vector<u16> indices;
  Mesh mesh = {};

  StackMesh() {
    for (int s = 0; s < kBoxSegments; s++) {
      const f32 y0 = (f32)s, y1 = (f32)(s + 1);
      const f32 lo[3] = {-1, y0, -1}, hi[3] = {1, y1, 1};
      for (int axis = 0; axis < 3; axis++)
        for (int side = 0; side < 2; side++) {
          const int u = (axis + 1) % 3, v = (axis + 2) % 3;
          const u16 base = (u16)(positions.size() / 3);
          for (int k = 0; k < 4; k++) {
            f32 p[3];
            p[axis] = side ? hi[axis] : lo[axis];
            const int cu = (k == 1 || k == 2), cv = (k >= 2);
            // Wind counter-clockwise seen from outside.
            const int su = side ? cu : cv, sv = side ? cv : cu;
            p[u] = su ? hi[u] : lo[u];
            p[v] = sv ? hi[v] : lo[v];
            for (int i = 0; i < 3; i++) positions.push_back(p[i]);
            for (int i = 0; i < 3; i++) normals.push_back(i == axis ? (side ? 1.0f : -1.0f) : 0.0f);
            texCoords.push_back((f32)su);
            texCoords.push_back((f32)sv);
          }
          const u16 quad[6] = {base, (u16)(base + 1), (u16)(base + 2), base, (u16)(base + 2), (u16)(base + 3)};
          indices.insert(indices.end(), quad, quad + 6);
        }
    }
    mesh.indexCount = (i32)indices.size();
    mesh.indices = indices.data();
    mesh.positions = positions.data();
    mesh.texCoords = texCoords.data();
    mesh.normals = normals.data();
    // Extremes: the first vertex (-1, 0, -1) and the top block's far corner.
    int maxIndex = 0;
    for (size_t i = 0; i < positions.size() / 3; i++)
      if (positions[3 * i] + positions[3 * i + 1] + positions[3 * i + 2] >
          positions[3 * maxIndex] + positions[3 * maxIndex + 1] + positions[3 * maxIndex + 2])
        maxIndex = (int)i;
    int minIndex = 0;
    for (size_t i = 0; i < positions.size() / 3; i++)
      if (positions[3 * i] + positions[3 * i + 1] + positions[3 * i + 2] <
          positions[3 * minIndex] + positions[3 * minIndex + 1] + positions[3 * minIndex + 2])
        minIndex = (int)i;
    for (int i = 0; i < 3; i++) {
      mesh.extremes[i] = 3 * minIndex + i;
      mesh.extremes[3 + i] = 3 * maxIndex + i;
    }
  }
};

const f32 kSpriteQuad[12] = {-1, 0, 1, 1, 0, 1, 1, 0, -1, -1, 0, -1};
const f32 kSpriteUv[8] = {0, 0, 1, 0, 1, 1, 0, 1};

// A blended sprite queued by its height, as the game's effects are.
class BenchSprite : public Node {
public:
  BenchSprite(f32 x, f32 y, f32 z) : Node(x, y, z, 0, 0, 0) {}
  void drawTranslucent() override { gRenderer->pushSorted(this, placement.y); }
  void drawSorted() override {
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    gRenderer->bindTexture((TextureId)0, false);
    glPushMatrix();
    glMultMatrixf(world.m);
    glScalef(2, 2, 2);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, kSpriteQuad);
    glTexCoordPointer(2, GL_FLOAT, 0, kSpriteUv);
    glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
    glPopMatrix();
  }
};

struct Stats {
  double median, p99;
};

template <class F>
Stats timeFrames(F&& frame) {
  std::vector<double> ms;
  for (int i = 0; i < kFrames + 10; i++) {
    const auto t0 = std::chrono::steady_clock::now();
    frame();
    glFinish();
    const auto t1 = std::chrono::steady_clock::now();
    if (i >= 10) ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
  }
  std::sort(ms.begin(), ms.end());
  return {ms[ms.size() / 2], ms[(ms.size() * 99) / 100]};
}

}  // namespace

int main() {
  // The program's own start-up: window, GL state, engine, 900 x 600 metrics.
  if (!createGLWindow()) return 1;
  platformMakeCurrent();
  glEnable(GL_TEXTURE_2D);

  StackMesh stack;
  const int trianglesPerBox = stack.mesh.indexCount / 3;
  std::vector<Node*> boxes;
  for (int i = 0; i < kGrid; i++)
    for (int j = 0; j < kGrid; j++) {
      Placement p = {(i - kGrid / 2) * 4.0f, 0, (j - kGrid / 2) * 4.0f, 0, (f32)((i * 7 + j * 13) % 90), 0};
      GenMeshShadow* node =
          poolNew<GenMeshShadow>(&p, &stack.mesh, (TextureId)(13 + (i + j) % 4 * 10), 0u);
      Node::addChild(GameGlobals::unitsLayer, node, false, -1, true);
      boxes.push_back(node);
    }
  for (int s = 0; s < kSprites; s++) {
    BenchSprite* sprite = poolNew<BenchSprite>((s % 20 - 10) * 5.0f, 4.0f + (s % 7), (s / 20 - 7) * 5.0f);
    Node::addChild(GameGlobals::effectsLayer, sprite, false, -1, true);
  }

  const f32 none[3] = {0, 0, 0};
  Placement eye = {0, 60, 90, -40, 0, 90};
  gRenderer->setCamera(none, &eye);

  int drawn = 0;
  gRenderer->renderFrame();
  for (Node* b : boxes) drawn += b->culled ? 0 : 1;

  const Stats scene = timeFrames([] { gRenderer->renderFrame(); });

  // The floor: every drawn box's triangles and the sprites' in world space, one call.
  std::vector<f32> pos, uv, nrm;
  std::vector<u32> idx;
  for (Node* b : boxes) {
    if (b->culled) continue;
    const u32 base = (u32)(pos.size() / 3);
    for (size_t v = 0; v < stack.positions.size() / 3; v++) {
      Vec3 p = {stack.positions[3 * v], stack.positions[3 * v + 1], stack.positions[3 * v + 2]};
      Vec3 n = {stack.normals[3 * v], stack.normals[3 * v + 1], stack.normals[3 * v + 2]};
      Vec3 wp, wn;
      transformPoint(&wp, &b->world, &p);
      rotateVector(&wn, &b->world, &n);
      pos.insert(pos.end(), {wp.x, wp.y, wp.z});
      nrm.insert(nrm.end(), {wn.x, wn.y, wn.z});
      uv.insert(uv.end(), {stack.texCoords[2 * v], stack.texCoords[2 * v + 1]});
    }
    for (u16 i : stack.indices) idx.push_back(base + i);
  }
  for (int s = 0; s < kSprites; s++) {
    const u32 base = (u32)(pos.size() / 3);
    for (int v = 0; v < 4; v++) {
      pos.insert(pos.end(), {(s % 20 - 10) * 5.0f + 2 * kSpriteQuad[3 * v], 4.0f + (s % 7),
                             (s / 20 - 7) * 5.0f + 2 * kSpriteQuad[3 * v + 2]});
      nrm.insert(nrm.end(), {0, 1, 0});
      uv.insert(uv.end(), {kSpriteUv[2 * v], kSpriteUv[2 * v + 1]});
    }
    idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  const Stats batched = timeFrames([&] {
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    gRenderer->setupEye(0, 0, 0);
    gRenderer->boundTexture = -1;
    gRenderer->bindTexture((TextureId)13, true);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, pos.data());
    glTexCoordPointer(2, GL_FLOAT, 0, uv.data());
    glNormalPointer(GL_FLOAT, 0, nrm.data());
    glDrawElements(GL_TRIANGLES, (GLsizei)idx.size(), GL_UNSIGNED_INT, idx.data());
  });

  std::printf("scene: %d model nodes (%d drawn, %d triangles each), %d sorted sprites, %dx%d, %d frames\n",
              kGrid * kGrid, drawn, trianglesPerBox, kSprites, kWidth, kHeight, kFrames);
  std::printf("renderer frame: median %.2f ms, p99 %.2f ms\n", scene.median, scene.p99);
  std::printf("one batched call, %zu triangles: median %.2f ms, p99 %.2f ms\n", idx.size() / 3, batched.median,
              batched.p99);
  std::printf("ratio (median): %.2f\n", scene.median / batched.median);
  return 0;
}
