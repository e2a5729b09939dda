// Frame time of the city at 900 x 600 in the program's window, against a
// floor: the same triangles, captured from one frame in eye space, drawn in
// one call with one texture. Techniques interleave frame by frame
// (frame_timing.h). Two measures: the densest downtown window from the
// mission camera, and the whole-city flight (city/city_flight.h), where the
// window streams every tick and a frame is drawn, swapped and waited for
// every second tick (its p99 is the figure) and each stop is also set
// against its floor. Also prints the frames' draw calls and triangles,
// counted by wrapping the GL draw entry points at link time.
// Meant for Mesa's software rasteriser: LP_NUM_THREADS=4
// LIBGL_ALWAYS_SOFTWARE=1 SDL_VIDEODRIVER=offscreen (the rasteriser runs 4
// threads unless LP_NUM_THREADS says otherwise).
#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/frame_timing.h"
#include "city/city_flight.h"
#include "city/city_view.h"
#include "engine/gfx/renderer.h"
#include "platform/platform.h"
#include "platform/scripted/scripted.h"
#include "run/program.h"

namespace {

long gDrawCalls = 0, gTriangles = 0;
bool gCapture = false;

struct Capture {
  std::vector<f32> pos, uv;
  std::vector<u32> idx;
} gCaptured;

void captureElements(GLsizei count, GLenum type, const void* indices) {
  if (!glIsEnabled(GL_VERTEX_ARRAY)) return;
  GLint size = 0, stride = 0, vtype = 0, tsize = 0, tstride = 0;
  glGetIntegerv(GL_VERTEX_ARRAY_SIZE, &size);
  glGetIntegerv(GL_VERTEX_ARRAY_STRIDE, &stride);
  glGetIntegerv(GL_VERTEX_ARRAY_TYPE, &vtype);
  if (size != 3 || vtype != GL_FLOAT) return;
  void* vp = nullptr;
  void* tp = nullptr;
  glGetPointerv(GL_VERTEX_ARRAY_POINTER, &vp);
  const bool tex = glIsEnabled(GL_TEXTURE_COORD_ARRAY);
  if (tex) {
    glGetPointerv(GL_TEXTURE_COORD_ARRAY_POINTER, &tp);
    glGetIntegerv(GL_TEXTURE_COORD_ARRAY_SIZE, &tsize);
    glGetIntegerv(GL_TEXTURE_COORD_ARRAY_STRIDE, &tstride);
  }
  f32 mv[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, mv);
  const int vs = stride ? stride / 4 : 3, ts = tstride ? tstride / 4 : tsize;
  for (GLsizei i = 0; i < count; ++i) {
    const u32 k = type == GL_UNSIGNED_SHORT ? ((const u16*)indices)[i] : ((const u32*)indices)[i];
    const f32* p = (const f32*)vp + (size_t)k * vs;
    gCaptured.pos.push_back(mv[0] * p[0] + mv[4] * p[1] + mv[8] * p[2] + mv[12]);
    gCaptured.pos.push_back(mv[1] * p[0] + mv[5] * p[1] + mv[9] * p[2] + mv[13]);
    gCaptured.pos.push_back(mv[2] * p[0] + mv[6] * p[1] + mv[10] * p[2] + mv[14]);
    const f32* t = tex && tp ? (const f32*)tp + (size_t)k * ts : nullptr;
    gCaptured.uv.push_back(t ? t[0] : 0.0f);
    gCaptured.uv.push_back(t ? t[1] : 0.0f);
    gCaptured.idx.push_back((u32)gCaptured.idx.size());
  }
}

}  // namespace

extern "C" {
void __real_glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices);
void __real_glDrawArrays(GLenum mode, GLint first, GLsizei count);

void __wrap_glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
  ++gDrawCalls;
  if (mode == GL_TRIANGLES) gTriangles += count / 3;
  if (gCapture && mode == GL_TRIANGLES) captureElements(count, type, indices);
  __real_glDrawElements(mode, count, type, indices);
}

void __wrap_glDrawArrays(GLenum mode, GLint first, GLsizei count) {
  ++gDrawCalls;
  if (mode == GL_TRIANGLES) gTriangles += count / 3;
  if (mode == GL_TRIANGLE_FAN || mode == GL_TRIANGLE_STRIP) gTriangles += count > 2 ? count - 2 : 0;
  __real_glDrawArrays(mode, first, count);
}
}

namespace {

constexpr int kFrames = 200, kWarmFrames = 10;
constexpr int kStopFrames = 150, kStopWarmFrames = 10;  // enough rounds that a busy machine does not move the ratio
constexpr f32 kHeight = 150.0f;  // the mission camera over the ground

void missionFrame() { gRenderer->renderFrame(); }

void lookFrom(f32 x, f32 z) {
  const f32 none[3] = {0.0f, 0.0f, 0.0f};
  Placement eye = {x, kHeight, z, -90.0f, 0.0f, 90.0f};
  gRenderer->setCamera(none, &eye);
}

struct Counted {
  long draws, triangles;
};

// Draws one mission frame, counting its draw calls and triangles and
// capturing its triangles for the floor.
Counted countAndCapture() {
  gCaptured = Capture{};
  gDrawCalls = gTriangles = 0;
  gCapture = true;
  missionFrame();
  gCapture = false;
  return {gDrawCalls, gTriangles};
}

void floorFrame() {
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  gRenderer->setupEye(0, 0, 0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  gRenderer->boundTexture = -1;
  gRenderer->bindTexture((TextureId)13, true);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
  glVertexPointer(3, GL_FLOAT, 0, gCaptured.pos.data());
  glTexCoordPointer(2, GL_FLOAT, 0, gCaptured.uv.data());
  __real_glDrawElements(GL_TRIANGLES, (GLsizei)gCaptured.idx.size(), GL_UNSIGNED_INT, gCaptured.idx.data());
}

}  // namespace

int main() {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("LP_NUM_THREADS", "4", 0);
  scriptedSetClientSize(900, 600);
  if (!createGLWindow()) return 1;
  platformMakeCurrent();
  gRenderer->setFocalLength(2.0f);
  gRenderer->clearColour = 1;
  gRenderer->fadeAlpha = 0;

  // The densest downtown window found by counting towers over the map.
  const f32 x = -1750.0f, z = 1500.0f;
  CityWorld city;
  city.create();
  city.streamTo(x, z);
  city.forceLazyBuilds();
  lookFrom(x, z);
  for (int i = 0; i < 8; ++i) missionFrame();  // level-of-detail choices settle
  const Counted dense = countAndCapture();

  std::vector<bench::Technique> t;
  t.push_back({"mission camera", missionFrame, {}});
  t.push_back({"one call", floorFrame, {}});
  bench::interleave(t, kWarmFrames, kFrames);
  const bench::Stats frame = bench::stats(t[0].ms), floor = bench::stats(t[1].ms);
  std::printf("downtown window at (%.0f, %.0f), eye %.0f up, 900x600, %d frames each\n", x, z, kHeight, kFrames);
  std::printf("  frame: %ld draw calls, %ld triangles (%zu in the one-call floor)\n", dense.draws, dense.triangles,
              gCaptured.idx.size() / 3);
  std::printf("  mission camera  median %6.2f ms  p99 %6.2f ms\n", frame.median, frame.p99);
  std::printf("  one call        median %6.2f ms  p99 %6.2f ms\n", floor.median, floor.p99);
  std::printf("  ratio %.2f (goal under 1.5), p99 goal under 33 ms\n", frame.median / floor.median);

  // The whole-city flight.
  std::vector<double> flight;
  long ticks = 0;
  bool allBelow = true;
  std::printf("\nstop        draws  triangles  frame-median  frame-p99  floor-median  ratio\n");
  flyCity([&](f32 fx, f32 fz, int stop) {
    ++ticks;
    city.streamTo(fx, fz);
    lookFrom(fx, fz);
    if (ticks % 2 == 0 || stop >= 0) flight.push_back(bench::timedFrame(missionFrame));
    if (stop < 0) return;
    const Counted c = countAndCapture();
    std::vector<bench::Technique> s;
    s.push_back({"mission camera", missionFrame, {}});
    s.push_back({"one call", floorFrame, {}});
    bench::interleave(s, kStopWarmFrames, kStopFrames);
    const bench::Stats sf = bench::stats(s[0].ms), sb = bench::stats(s[1].ms);
    const double ratio = sf.median / sb.median;
    allBelow = allBelow && ratio < 1.5;
    std::printf("%-10s %6ld %10ld %13.2f %10.2f %13.2f %6.2f\n", kCityFlight[stop].name, c.draws, c.triangles,
                sf.median, sf.p99, sb.median, ratio);
  });
  const bench::Stats all = bench::stats(flight);
  std::printf("flight: %ld ticks, %zu frames at 900 x 600, median %.2f ms, p99 %.2f ms (budget 33 ms); "
              "ratio to one call %s 1.5 at every stop\n",
              ticks, flight.size(), all.median, all.p99, allBelow ? "under" : "NOT under");
  city.destroy();
  return 0;
}
