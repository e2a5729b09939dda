// Cost of the effects: 1,000 live particles (smoke, sprites, fireballs) and
// 50 fed line trails over a block of model nodes, seen from the mission
// camera at 900 x 600 on the scripted platform's GL context. Each round
// times one tick of the actor walk, one frame with the effects and one
// frame of the same scene without them, so both frames see the same
// machine load; the figures are medians and 99th percentiles.
#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "effects/effects.h"
#include "engine/actor.h"
#include "engine/globals.h"
#include "engine/gfx/genmesh.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/renderer.h"
#include "engine/node.h"
#include "engine/pool.h"
#include "run/program.h"
#include "platform/platform.h"

namespace {

constexpr int kRounds = 300;
constexpr int kWarmup = 20;
constexpr int kSmoke = 400, kSprites = 400, kFireballs = 200;  // 1,000 particles
constexpr int kTrails = 50;
constexpr int kGrid = 16;  // kGrid x kGrid blocks under the effects

struct Stats {
  double median, p99;
};

Stats stats(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return {v[v.size() / 2], v[(v.size() * 99) / 100]};
}

double msSince(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// A trail owner circling above the blocks, feeding its line every tick.
struct Feeder {
  Line3D* line;
  f32 cx, cz, radius, phase, height;
};

}  // namespace

int main() {
  if (!createGLWindow()) return 1;
  platformMakeCurrent();
  glEnable(GL_TEXTURE_2D);
  GameGlobals::effectDensity = 1.0f;

  const f32 none[3] = {0, 0, 0};
  const Placement eye = {0, 80, 0, -90, 0, 90};
  gRenderer->setCamera(none, &eye);

  // The city stand-in: a street and a grid of towers.
  const Placement origin = {0, 0, 0, 0, 0, 0};
  GenMeshShadow* street = poolNew<GenMeshShadow>(&origin, meshById(MeshId::Quad), (TextureId)41, 0u);
  street->placement.y = 0.1f;
  Node::addChild(GameGlobals::unitsLayer, street, false, -1, true);
  for (int i = 0; i < kGrid; i++)
    for (int j = 0; j < kGrid; j++) {
      const Placement p = {(i - kGrid / 2) * 12.0f, 0, (j - kGrid / 2) * 12.0f, 0, (f32)(90 * ((i + j) % 4)), 0};
      Node::addChild(GameGlobals::unitsLayer, poolNew<GenMeshShadow>(&p, meshById(MeshId::WallsBlock), (TextureId)85, 0u),
                     false, -1, true);
    }

  // Particles that outlive the run, so the population stays at 1,000; sized
  // like the puffs and sparks of a few blasts (smoke grows to about 4 units,
  // fireballs to about 7), not like the big flashes of a single one.
  RandomState r{12345};
  auto spot = [&r](f32 y0) {
    return Vec3{(randUnit(&r) - 0.5f) * 120, y0 + randUnit(&r) * 20, (randUnit(&r) - 0.5f) * 90};
  };
  for (int i = 0; i < kSmoke; i++) {
    const Vec3 p = spot(20), v{0.02f, 0.01f, 0.0f};
    Node::addChild(GameGlobals::effectsLayer,
                   poolNew<Smoke>(randNext(&r), &v, &p, 0.8f, 0.5f, 2000.0f, 0.6f, 0.6f, 0.6f, 1.0f), false, -1, true);
  }
  const u32 textures[4] = {45, 46, 50, 52};
  for (int i = 0; i < kSprites; i++) {
    const Vec3 p = spot(15), v{0, 0.002f, 0};
    Node::addChild(GameGlobals::effectsLayer,
                   poolNew<Explo>(randNext(&r), &v, &p, 3.0f, 0.05f, 2000.0f, textures[i % 4], 0.0f), false, -1, true);
  }
  for (int i = 0; i < kFireballs; i++) {
    const Vec3 p = spot(10);
    Node::addChild(GameGlobals::effectsLayer, poolNew<Fireball>(randNext(&r), &p, 2000.0f, 1.0f, 1.0f), false, -1,
                   true);
  }
  std::vector<Feeder> feeders(kTrails);
  for (int i = 0; i < kTrails; i++) {
    Feeder& f = feeders[i];
    f.line = poolNew<Line3D>(&f.line, 8u, fireTrailGradient, 0.3f, 2.0f, 0.05f, 0.6f, (u8)3, 5.0f, 1.0f);
    Node::addChild(GameGlobals::effectsLayer, f.line, false, -1, true);
    f.cx = (randUnit(&r) - 0.5f) * 100;
    f.cz = (randUnit(&r) - 0.5f) * 70;
    f.radius = 6 + randUnit(&r) * 10;
    f.phase = randUnit(&r) * 6.28f;
    f.height = 12 + randUnit(&r) * 15;
  }
  auto feed = [&feeders]() {
    for (Feeder& f : feeders) {
      if (!f.line) continue;
      const f32 a = f.phase + 0.12f * (f32)GameGlobals::tick;
      const Vec3 p{f.cx + f.radius * std::cos(a), f.height, f.cz + f.radius * std::sin(a)};
      f.line->addPoint(&p);
    }
  };

  Node* effects = GameGlobals::effectsLayer;
  std::vector<double> act, withFx, without;
  int sortedFull = 0;
  for (int round = 0; round < kRounds + kWarmup; round++) {
    ++GameGlobals::tick;
    auto t0 = std::chrono::steady_clock::now();
    feed();
    runActors();
    const double a = msSince(t0);

    t0 = std::chrono::steady_clock::now();
    gRenderer->renderFrame();
    glFinish();
    const double f1 = msSince(t0);

    // The same frame with the effects layer taken out of the world.
    effects->unlink();
    t0 = std::chrono::steady_clock::now();
    gRenderer->renderFrame();
    glFinish();
    const double f0 = msSince(t0);
    Node::addChild(GameGlobals::worldRoot, effects, false, effects->childId, false);

    if (round >= kWarmup) {
      act.push_back(a);
      withFx.push_back(f1);
      without.push_back(f0);
    }
  }
  // How many nodes a frame's sorted pass would have taken (it keeps 256).
  gRenderer->sortedCount = 0;
  GameGlobals::worldRoot->drawTranslucentTree();
  sortedFull = gRenderer->sortedCount;
  gRenderer->sortedCount = 0;

  int live = 0;
  for (Node* c = effects->firstChild; c; c = c->nextSibling) live++;
  int points = 0;
  for (const Feeder& f : feeders) points += f.line ? f.line->liveCount() : 0;

  const Stats sa = stats(act), s1 = stats(withFx), s0 = stats(without);
  std::printf("effects: %d particles + %d trails (%d points) live, %d effect nodes; sorted pass holds %d; %d rounds\n",
              kSmoke + kSprites + kFireballs, kTrails, points, live, sortedFull, kRounds);
  std::printf("act per tick:            median %.3f ms, p99 %.3f ms\n", sa.median, sa.p99);
  std::printf("frame with effects:      median %.2f ms, p99 %.2f ms\n", s1.median, s1.p99);
  std::printf("frame without effects:   median %.2f ms, p99 %.2f ms\n", s0.median, s0.p99);
  std::printf("ratio with / without:    median %.2f, p99 %.2f\n", s1.median / s0.median, s1.p99 / s0.p99);
  return 0;
}
