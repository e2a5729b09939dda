// Frame time of the city along the whole-city flight (city/city_flight.h) at
// 900 x 600 in the program's window: the window streams every tick and a
// frame is drawn, swapped and waited for every second tick, from the
// mission camera's height; the p99 over the flight is the figure. At each
// stop the frame is also set against a floor, the same model triangles in
// world space drawn with one texture in one call (frame_timing.h), and the
// ratio of the medians printed. Mesa's rasteriser runs 4 threads unless
// LP_NUM_THREADS says otherwise.
#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/frame_timing.h"
#include "city/city_flight.h"
#include "city/city_view.h"
#include "city/water.h"
#include "engine/gfx/genmesh.h"
#include "platform/scripted/scripted.h"
#include "run/program.h"

namespace {

constexpr f32 kHeight = 150.0f;  // the mission camera over the ground
constexpr int kWarm = 5, kRounds = 60;

void lookFrom(f32 x, f32 z) {
  const f32 none[3] = {0.0f, 0.0f, 0.0f};
  Placement eye = {x, kHeight, z, -90.0f, 0.0f, 90.0f};
  gRenderer->setCamera(none, &eye);
}

struct Drawn {
  const Mesh* mesh;
  const Mat4* world;
};

// The models the last frame drew (a culled node hides its subtree): model
// nodes, the units' stand-in models and the water sheets.
void drawnModels(Node* n, std::vector<Drawn>* out) {
  if (n->culled) return;
  if (GenMesh* g = dynamic_cast<GenMesh*>(n)) out->push_back({g->mesh, &g->world});
  if (Water* w = dynamic_cast<Water*>(n)) out->push_back({w->mesh, &w->world});
  if (StandInUnit* u = asStandInUnit(n)) out->push_back({meshById((MeshId)u->model), &u->world});
  for (Node* c = n->firstChild; c; c = c->nextSibling) drawnModels(c, out);
}

struct Batch {
  std::vector<f32> pos, uv, nrm;
  std::vector<u32> idx;

  void add(const Drawn& g) {
    const Mesh* m = g.mesh;
    u32 verts = 0;
    for (i32 i = 0; i < m->indexCount; ++i) verts = m->indices[i] + 1u > verts ? m->indices[i] + 1u : verts;
    const u32 base = (u32)(pos.size() / 3);
    for (u32 v = 0; v < verts; ++v) {
      Vec3 p{m->positions[3 * v], m->positions[3 * v + 1], m->positions[3 * v + 2]};
      Vec3 n{m->normals[3 * v], m->normals[3 * v + 1], m->normals[3 * v + 2]};
      Vec3 wp, wn;
      transformPoint(&wp, g.world, &p);
      rotateVector(&wn, g.world, &n);
      pos.insert(pos.end(), {wp.x, wp.y, wp.z});
      nrm.insert(nrm.end(), {wn.x, wn.y, wn.z});
      uv.insert(uv.end(), {m->texCoords[2 * v], m->texCoords[2 * v + 1]});
    }
    for (i32 i = 0; i < m->indexCount; ++i) idx.push_back(base + m->indices[i]);
  }
  void draw() const {
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    gRenderer->setupEye(0, 0, 0);
    gRenderer->boundTexture = -1;
    gRenderer->bindTexture((TextureId)91, true);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, pos.data());
    glTexCoordPointer(2, GL_FLOAT, 0, uv.data());
    glNormalPointer(GL_FLOAT, 0, nrm.data());
    glDrawElements(GL_TRIANGLES, (GLsizei)idx.size(), GL_UNSIGNED_INT, idx.data());
  }
};

}  // namespace

int main() {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("LP_NUM_THREADS", "4", 0);
  scriptedSetClientSize(900, 600);
  if (!createGLWindow()) return 1;
  platformMakeCurrent();
  StandInUnit::drawHook = drawStandInModel;
  gRenderer->setFocalLength(2.0f);
  gRenderer->clearColour = 1;
  gRenderer->fadeAlpha = 0;

  CityWorld city;
  city.create();
  std::vector<double> flight;
  long ticks = 0;
  bool allBelow = true;
  std::printf("stop        models  triangles  frame-median  frame-p99  batch-median  ratio\n");
  flyCity([&](f32 x, f32 z, int stop) {
    ++ticks;
    city.streamTo(x, z);
    lookFrom(x, z);
    if (ticks % 2 == 0 || stop >= 0) flight.push_back(bench::timedFrame([] { gRenderer->renderFrame(); }));
    if (stop < 0) return;
    std::vector<Drawn> models;
    drawnModels(city.root, &models);
    Batch batch;
    for (const Drawn& g : models) batch.add(g);
    std::vector<bench::Technique> t;
    t.push_back({"renderer", [] { gRenderer->renderFrame(); }, {}});
    t.push_back({"one batched call", [&batch] { batch.draw(); }, {}});
    bench::interleave(t, kWarm, kRounds);
    const bench::Stats frame = bench::stats(t[0].ms), floor = bench::stats(t[1].ms);
    const double ratio = frame.median / floor.median;
    allBelow = allBelow && ratio < 1.5;
    std::printf("%-10s %7zu %10zu %13.2f %10.2f %13.2f %6.2f\n", kCityFlight[stop].name, models.size(),
                batch.idx.size() / 3, frame.median, frame.p99, floor.median, ratio);
  });
  const bench::Stats all = bench::stats(flight);
  std::printf("flight: %ld ticks, %zu frames at 900 x 600, median %.2f ms, p99 %.2f ms (budget 33 ms); "
              "ratio to one batched call %s 1.5 at every stop\n",
              ticks, flight.size(), all.median, all.p99, allBelow ? "under" : "NOT under");
  city.destroy();
  return 0;
}
