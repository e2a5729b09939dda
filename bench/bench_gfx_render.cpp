// Frame time of the renderer over fixed scenes at 900 x 600, in the program's
// own window and with its own buffer swap, against a floor: the same
// triangles drawn in one batched call, the techniques interleaved frame by
// frame (frame_timing.h). Scene 1 is a field of model nodes (a few thousand
// draws of 36 triangles) with blended sprites queued by height; scene 2 is
// 4,000 draws of 12 triangles. A last part runs the sorted queue in the
// plain loop (swap only, no waiting) with different early-flush intervals.
#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <functional>
#include <vector>

#include "bench/frame_timing.h"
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

using bench::Clock;
using bench::Stats;
using bench::Technique;
using bench::stats;

constexpr int kWidth = 900, kHeight = 600;
constexpr int kSprites = 300;
constexpr int kFrames = 200;       // timed frames per technique
constexpr int kWarmFrames = 10;
constexpr int kSceneTwoDraws = 4000;

// A box of `segments` stacked blocks, 12 triangles each.
struct StackMesh {
  std::vector<f32> positions, texCoords, normals;
  std::vector<u16> indices;
  Mesh mesh = {};

  explicit StackMesh(int segments) {
    for (int s = 0; s < segments; s++) {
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
    // Extremes: the vertices with the smallest and the largest coordinate sum.
    int minIndex = 0, maxIndex = 0;
    auto sum = [&](size_t i) { return positions[3 * i] + positions[3 * i + 1] + positions[3 * i + 2]; };
    for (size_t i = 0; i < positions.size() / 3; i++) {
      if (sum(i) > sum(maxIndex)) maxIndex = (int)i;
      if (sum(i) < sum(minIndex)) minIndex = (int)i;
    }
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

// The floor: the given boxes' triangles (and sprite quads) in world space,
// drawn with one texture in one call.
struct Batch {
  std::vector<f32> pos, uv, nrm;
  std::vector<u32> idx;

  void addBoxes(const std::vector<Node*>& boxes, const StackMesh& stack) {
    for (Node* b : boxes) {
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
  }
  void addSprite(const Node* s) {
    const u32 base = (u32)(pos.size() / 3);
    for (int v = 0; v < 4; v++) {
      pos.insert(pos.end(), {s->placement.x + 2 * kSpriteQuad[3 * v], s->placement.y,
                             s->placement.z + 2 * kSpriteQuad[3 * v + 2]});
      nrm.insert(nrm.end(), {0, 1, 0});
      uv.insert(uv.end(), {kSpriteUv[2 * v], kSpriteUv[2 * v + 1]});
    }
    idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  void draw() const {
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
  }
  size_t triangles() const { return idx.size() / 3; }
};

void rendererFrame(u8 sorted, i32 flushInterval) {
  gRenderer->sortOpaque = sorted;
  gRenderer->opaqueFlushInterval = flushInterval;
  gRenderer->renderFrame();
}

void clearLayers() {
  for (Node* layer : {GameGlobals::debrisLayer, GameGlobals::effectsLayer, GameGlobals::unitsLayer})
    while (layer->firstChild) layer->firstChild->release();
}

const i32 kFlushIntervals[] = {0, 256, 512, 1024};

const char* flushName(i32 interval) {
  static char name[32];
  if (interval == 0)
    std::snprintf(name, sizeof name, "sorted, no flush");
  else
    std::snprintf(name, sizeof name, "sorted, flush %d", interval);
  return name;
}

// Renderer in tree order, renderer with the sorted queue at each early-flush
// interval, and the floor; the ratio is each median over the floor's.
void compare(const char* title, const Batch& batch, int draws, int trianglesPerDraw, int sprites) {
  const i32 kept = gRenderer->opaqueFlushInterval;
  std::vector<Technique> t;
  t.push_back({"tree order", [] { rendererFrame(0, 0); }, {}});
  for (i32 interval : kFlushIntervals) t.push_back({"", [interval] { rendererFrame(1, interval); }, {}});
  t.push_back({"one batched call", [&batch] { batch.draw(); }, {}});
  bench::interleave(t, kWarmFrames, kFrames);
  gRenderer->sortOpaque = 1;
  gRenderer->opaqueFlushInterval = kept;
  std::printf("%s: %d drawn model nodes of %d triangles, %d sorted sprites, %dx%d, %d frames each "
              "(frame, swap, wait for the rasteriser)\n",
              title, draws, trianglesPerDraw, sprites, kWidth, kHeight, kFrames);
  const Stats floor = stats(t.back().ms);
  for (size_t k = 0; k < t.size(); k++) {
    const Stats s = stats(t[k].ms);
    const char* name = (k == 0 || k + 1 == t.size()) ? t[k].name : flushName(kFlushIntervals[k - 1]);
    std::printf("  %-19s median %6.2f ms  p99 %6.2f ms  ratio %.2f\n", name, s.median, s.p99,
                s.median / floor.median);
  }
  std::printf("  (one batched call: %zu triangles)\n", batch.triangles());
}

// The plain program loop (draw, swap, no waiting), in blocks of frames per
// flush interval, the blocks cycling through the intervals.
void plainLoop(const Batch& batch) {
  const i32 kept = gRenderer->opaqueFlushInterval;
  const int kRounds = 8, kBlock = 24, kSkip = 4;
  const int n = (int)(sizeof kFlushIntervals / sizeof kFlushIntervals[0]);
  std::vector<std::vector<double>> ms((size_t)n + 1);
  std::vector<double> total((size_t)n + 1, 0.0);
  for (int r = 0; r < kRounds; r++)
    for (int k = 0; k <= n; k++) {
      glFinish();
      auto last = Clock::now();
      for (int i = 0; i < kBlock; i++) {
        if (k < n)
          rendererFrame(1, kFlushIntervals[k]);
        else
          batch.draw();
        platformSwapBuffers();
        const auto now = Clock::now();
        const double period = std::chrono::duration<double, std::milli>(now - last).count();
        if (i >= kSkip) {
          ms[(size_t)k].push_back(period);
          total[(size_t)k] += period;
        }
        last = now;
      }
    }
  gRenderer->opaqueFlushInterval = kept;
  // Swaps do not wait for the rasteriser, so single periods alternate
  // between quick submits and stalls; the mean period is the frame rate.
  const int frames = kRounds * (kBlock - kSkip);
  std::printf("scene 1 in the plain loop (swap to swap, no waiting), %d frames each:\n", frames);
  for (int k = 0; k <= n; k++) {
    const Stats s = stats(ms[(size_t)k]);
    std::printf("  %-19s mean %6.2f ms  median %6.2f ms  p99 %6.2f ms\n",
                k < n ? flushName(kFlushIntervals[k]) : "one batched call", total[(size_t)k] / frames, s.median,
                s.p99);
  }
}

void lookDown() {
  const f32 none[3] = {0, 0, 0};
  Placement eye = {0, 60, 90, -40, 0, 90};
  gRenderer->setCamera(none, &eye);
}

// The nodes the last frame drew.
std::vector<Node*> drawnOf(const std::vector<Node*>& nodes) {
  std::vector<Node*> drawn;
  for (Node* n : nodes)
    if (!n->culled) drawn.push_back(n);
  return drawn;
}

}  // namespace

int main() {
  setenv("SDL_AUDIODRIVER", "dummy", 0);  // the figures need no sound device
  // The program's own start-up: window, GL state, engine, 900 x 600 metrics.
  if (!createGLWindow()) return 1;
  platformMakeCurrent();
  glEnable(GL_TEXTURE_2D);
  lookDown();

  // Scene 1: 60 x 60 stacks of three blocks, four textures, 300 sprites.
  {
    StackMesh stack(3);
    const int kGrid = 60;
    std::vector<Node*> boxes;
    for (int i = 0; i < kGrid; i++)
      for (int j = 0; j < kGrid; j++) {
        Placement p = {(i - kGrid / 2) * 4.0f, 0, (j - kGrid / 2) * 4.0f, 0, (f32)((i * 7 + j * 13) % 90), 0};
        GenMeshShadow* node = poolNew<GenMeshShadow>(&p, &stack.mesh, (TextureId)(13 + (i + j) % 4 * 10), 0u);
        Node::addChild(GameGlobals::unitsLayer, node, false, -1, true);
        boxes.push_back(node);
      }
    std::vector<Node*> sprites;
    for (int s = 0; s < kSprites; s++) {
      BenchSprite* sprite = poolNew<BenchSprite>((s % 20 - 10) * 5.0f, 4.0f + (s % 7), (s / 20 - 7) * 5.0f);
      Node::addChild(GameGlobals::effectsLayer, sprite, false, -1, true);
      sprites.push_back(sprite);
    }
    gRenderer->renderFrame();
    const std::vector<Node*> drawn = drawnOf(boxes);
    Batch batch;
    batch.addBoxes(drawn, stack);
    for (Node* s : sprites) batch.addSprite(s);
    compare("scene 1", batch, (int)drawn.size(), stack.mesh.indexCount / 3, kSprites);
    plainLoop(batch);
    clearLayers();
  }

  // Scene 2: exactly 4,000 drawn single blocks, eight textures, no sprites.
  {
    StackMesh block(1);
    const int kGrid = 100;
    std::vector<Node*> boxes;
    for (int i = 0; i < kGrid; i++)
      for (int j = 0; j < kGrid; j++) {
        Placement p = {(i - kGrid / 2) * 2.6f, 0, (j - kGrid / 2) * 2.6f, 0, (f32)((i * 11 + j * 5) % 90), 0};
        GenMeshShadow* node =
            poolNew<GenMeshShadow>(&p, &block.mesh, (TextureId)(13 + (i * 3 + j) % 8 * 5), 0u);
        Node::addChild(GameGlobals::unitsLayer, node, false, -1, true);
        boxes.push_back(node);
      }
    gRenderer->renderFrame();
    std::vector<Node*> drawn = drawnOf(boxes);
    // Keep the first 4,000 that the camera sees, nearest the middle of the grid first.
    std::stable_sort(drawn.begin(), drawn.end(), [](const Node* a, const Node* b) {
      return a->placement.x * a->placement.x + a->placement.z * a->placement.z <
             b->placement.x * b->placement.x + b->placement.z * b->placement.z;
    });
    if ((int)drawn.size() < kSceneTwoDraws) {
      std::fprintf(stderr, "scene 2: only %zu nodes in view\n", drawn.size());
      return 1;
    }
    std::vector<Node*> kept(drawn.begin(), drawn.begin() + kSceneTwoDraws);
    for (Node* b : boxes)
      if (std::find(kept.begin(), kept.end(), b) == kept.end()) b->release();
    gRenderer->renderFrame();
    const int seen = (int)drawnOf(kept).size();
    Batch batch;
    batch.addBoxes(kept, block);
    compare("scene 2", batch, seen, block.mesh.indexCount / 3, 0);
    clearLayers();
  }
  return 0;
}
