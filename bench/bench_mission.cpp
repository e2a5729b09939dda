// Mission 0 on the game screen, flown along a fixed path for 3,000 ticks
// with the real renderer at 900 x 600: the time of each tick (input, app,
// every actor: the helicopter streaming the city, traffic, police, effects)
// and of each frame (shadow, scene, HUD, overlay, swap, waiting for the
// rasteriser), and the resident set before and after. The path is a square
// circuit of 1,000-unit sides at 50 units up from the mission's start; the
// helicopter is carried along it (placement and last position) so every
// run streams the same cells. Goals: tick p99 < 2 ms, frame p99 < 33 ms,
// RSS growth < 10 MB.
// Meant for Mesa's software rasteriser: LIBGL_ALWAYS_SOFTWARE=1
// SDL_VIDEODRIVER=offscreen; 4 rasteriser threads unless LP_NUM_THREADS says
// otherwise.
#include <GL/gl.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/frame_timing.h"
#include "engine/actor.h"
#include "engine/gfx/renderer.h"
#include "engine/gfx/text.h"
#include "engine/globals.h"
#include "engine/input.h"
#include "platform/platform.h"
#include "platform/scripted/scripted.h"
#include "player/chopper.h"
#include "player/hud.h"
#include "rules/governor.h"
#include "run/program.h"
#include "ui/app.h"
#include "ui/screens.h"

namespace {

constexpr int kTicks = 3000;
constexpr f32 kSide = 1000.0f, kHeight = 50.0f, kStep = 4.0f * kSide / kTicks;

long rssKb() {
  long pages = 0, resident = 0;
  FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return -1;
  if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = -1;
  std::fclose(f);
  return resident * 4;
}

// The point of the circuit at distance s along it, and the heading there.
void pathAt(f32 x0, f32 z0, f32 s, f32* x, f32* z, f32* yaw) {
  const int leg = (int)(s / kSide) & 3;
  const f32 t = std::fmod(s, kSide);
  static const f32 dir[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
  f32 px = x0, pz = z0;
  for (int i = 0; i < leg; ++i) {
    px += dir[i][0] * kSide;
    pz += dir[i][1] * kSide;
  }
  *x = px + dir[leg][0] * t;
  *z = pz + dir[leg][1] * t;
  *yaw = (f32)(std::atan2(-dir[leg][0], -dir[leg][1]) * 180.0 / 3.14159265358979);
}

void oneTick() {
  GameGlobals::tick += 1;
  gInput->tick();
  gApp->tick(false);
  gTextBuffer->text[0] = 0;
  GameGlobals::actorCursor = nullptr;
  runActors();
  gInput->tapRingRead = gInput->tapRingWrite;
}

void oneFrame() {
  GameGlobals::frame += 1;
  if (GameGlobals::player) gRenderer->renderShadowMap(GameGlobals::player);
  gRenderer->renderFrame();
  drawTextBuffer();
  if (GameGlobals::player) drawHud(GameGlobals::player);
  if (GameGlobals::governor) GameGlobals::governor->drawOverlay();
  if (gRenderer->fadeAlpha > 0) gRenderer->drawFade(gRenderer->fadeColour, gRenderer->fadeAlpha);
}

}  // namespace

int main() {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("LP_NUM_THREADS", "4", 0);
  scriptedSetClientSize(900, 600);
  if (!createGLWindow()) return 1;
  platformMakeCurrent();

  GameGlobals::missionIndex = 0;
  GameGlobals::difficulty = 0;
  switchScreen(ScreenId::Game, gApp, 0);
  Chopper* c = GameGlobals::player;
  if (!c || !GameGlobals::governor) {
    std::fprintf(stderr, "bench_mission: mission 0 did not start\n");
    return 1;
  }
  const f32 x0 = c->placement.x, z0 = c->placement.z;
  for (int i = 0; i < 30; ++i) oneTick();  // the screen's fade-in and the first stream
  bench::timedFrame(oneFrame);
  const long rssStart = rssKb();

  std::vector<double> tickMs, frameMs;
  tickMs.reserve(kTicks);
  frameMs.reserve(kTicks);
  for (int i = 0; i < kTicks; ++i) {
    f32 x, z, yaw;
    pathAt(x0, z0, i * kStep, &x, &z, &yaw);
    c = GameGlobals::player;
    if (!c || GameGlobals::governor->failed) {
      std::fprintf(stderr, "bench_mission: the mission ended at tick %d\n", i);
      return 1;
    }
    c->previous = c->placement;
    c->placement.x = x;
    c->placement.y = kHeight;
    c->placement.z = z;
    c->heading = yaw;
    c->landed = 0;
    c->fuel = 1.0f;
    c->health = 1.0f;
    const auto t0 = bench::Clock::now();
    oneTick();
    tickMs.push_back(bench::msSince(t0));
    frameMs.push_back(bench::timedFrame(oneFrame));
  }
  const long rssEnd = rssKb();

  const bench::Stats t = bench::stats(tickMs), f = bench::stats(frameMs);
  std::printf("mission 0, %d ticks along a %.0f-unit square at %.0f up, 900x600, one frame per tick\n", kTicks, kSide,
              kHeight);
  std::printf("  tick   median %6.3f ms  p99 %6.3f ms  (goal p99 < 2 ms)%s\n", t.median, t.p99,
              t.p99 < 2.0 ? "" : "  MISSED");
  std::printf("  frame  median %6.2f ms  p99 %6.2f ms  (goal p99 < 33 ms)%s\n", f.median, f.p99,
              f.p99 < 33.0 ? "" : "  MISSED");
  std::printf("  RSS    start %ld kB  end %ld kB  growth %.1f MB  (goal < 10 MB)%s\n", rssStart, rssEnd,
              (rssEnd - rssStart) / 1024.0, (rssEnd - rssStart) < 10 * 1024 ? "" : "  MISSED");
  return 0;
}
