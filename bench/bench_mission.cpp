// Missions on the game screen, each flown for 3,000 ticks with the real
// renderer at 900 x 600: the time of each tick (input, app, every actor: the
// helicopter streaming the city, traffic, police, the mission's units,
// effects) and of each frame (shadow, scene, HUD, overlay, swap, waiting for
// the rasteriser), and the resident set before and after. Mission 0 flies a
// square circuit of 1,000-unit sides at 50 units up from its start, so every
// run streams the same cells. The others fly from target to target on the
// radar and circle each a while, so their crowds, vehicles and aircraft are
// built and fighting; the helicopter never runs out of health or fuel, and
// climbs over a wall that blocks its way as a player would.
// Goals: tick p99 < 2 ms, frame p99 < 33 ms, RSS growth < 10 MB.
//   bench_mission [mission ...]   (default: 0 18 26 34 35, the busiest)
// Meant for Mesa's software rasteriser: LIBGL_ALWAYS_SOFTWARE=1
// SDL_VIDEODRIVER=offscreen; 4 rasteriser threads unless LP_NUM_THREADS says
// otherwise.
#include <GL/gl.h>

#include <algorithm>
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
#include "engine/marker.h"
#include "engine/node.h"
#include "platform/platform.h"
#include "platform/scripted/scripted.h"
#include "player/chopper.h"
#include "player/hud.h"
#include "rules/governor.h"
#include "run/program.h"
#include "menus/book_menu.h"
#include "missions/game_menu.h"
#include "ui/app.h"
#include "ui/screens.h"

namespace {

constexpr int kTicks = 3000;
constexpr f32 kSide = 1000.0f, kHeight = 50.0f, kStep = 4.0f * kSide / kTicks;
// Between targets: speed (units per tick), circling radius and time.
constexpr f32 kCruise = 1.5f, kCircle = 40.0f, kCircleHeight = 40.0f;
constexpr int kCircleTicks = 150;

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
  if (ShadowBaker* baker = dynamic_cast<ShadowBaker*>(GameGlobals::player)) gRenderer->renderShadowMap(baker);
  gRenderer->renderFrame();
  drawTextBuffer();
  if (Chopper* c = playerChopper()) drawHud(c);
  if (GameGlobals::governor) GameGlobals::governor->drawOverlay();
  if (gRenderer->fadeAlpha > 0) gRenderer->drawFade(gRenderer->fadeColour, gRenderer->fadeAlpha);
}

// Carries the helicopter from target to target: toward the next Target
// marker on the radar, then a circle around it, then the one after.
struct TargetTour {
  int index = 0;     // which target, counted along the marker list
  int circling = -1; // ticks spent circling, -1 while on the way
  f32 angle = 0;

  bool nextPosition(const Vec3& here, Vec3* to, f32* yaw) {
    Vec3 at;
    if (!target(&at)) return false;
    const f32 dx = at.x - here.x, dz = at.z - here.z;
    const f32 d = std::sqrt(dx * dx + dz * dz);
    if (circling < 0 && d > kCircle) {
      const f32 s = kCruise / d;
      *to = {here.x + dx * s, kCircleHeight + at.y, here.z + dz * s};
      *yaw = (f32)(std::atan2(-dx, -dz) * 180.0 / 3.14159265358979);
      return true;
    }
    if (circling < 0) {
      circling = 0;
      angle = std::atan2(here.z - at.z, here.x - at.x);
    }
    angle += kCruise / kCircle;
    *to = {at.x + kCircle * std::cos(angle), kCircleHeight + at.y, at.z + kCircle * std::sin(angle)};
    *yaw = (f32)(std::atan2(std::sin(angle), -std::cos(angle)) * 180.0 / 3.14159265358979);
    if (++circling >= kCircleTicks) {
      circling = -1;
      ++index;
    }
    return true;
  }

  bool target(Vec3* at) {
    int n = 0;
    for (Marker* m = GameGlobals::markers; m; m = m->next)
      if (m->kind == MarkerKind::Target || m->kind == MarkerKind::LandingPad) ++n;
    if (n == 0) return false;
    int k = index % n;
    for (Marker* m = GameGlobals::markers; m; m = m->next) {
      if (m->kind != MarkerKind::Target && m->kind != MarkerKind::LandingPad) continue;
      if (k-- == 0) {
        m->getPosition(at);
        return true;
      }
    }
    return false;
  }
};

template <class T>
T* screenOf() {
  for (Node* n = GameGlobals::screenRoot->firstChild; n; n = n->nextSibling)
    if (T* s = dynamic_cast<T*>(n)) return s;
  return nullptr;
}

// Ends the running mission and clears the screen it handed over to.
void endMission() {
  if (GameGlobals::governor) GameGlobals::governor->fail();
  for (int i = 0; i < 200 && screenOf<GameMenu>(); ++i) oneTick();
  while (BookMenu* book = screenOf<BookMenu>()) book->release();
}

bool benchMission(u32 mission) {
  GameGlobals::missionIndex = mission;
  GameGlobals::difficulty = 0;
  switchScreen(ScreenId::Game, gApp, 0);
  Chopper* c = playerChopper();
  if (!c || !GameGlobals::governor) {
    std::fprintf(stderr, "bench_mission: mission %u did not start\n", mission);
    return false;
  }
  const f32 x0 = c->placement.x, z0 = c->placement.z;
  for (int i = 0; i < 30; ++i) oneTick();  // the screen's fade-in and the first stream
  bench::timedFrame(oneFrame);
  const long rssStart = rssKb();

  std::vector<double> tickMs, frameMs;
  tickMs.reserve(kTicks);
  frameMs.reserve(kTicks);
  TargetTour tour;
  // A player blocked by a wall climbs over it rather than hovering against
  // it under fire: the extra height grows while the helicopter is pushed
  // back from where it was put, and sinks slowly once it flies free.
  f32 lift = 0;
  int liftedTicks = 0;
  for (int i = 0; i < kTicks; ++i) {
    c = playerChopper();
    if (!c || !GameGlobals::governor || GameGlobals::governor->failed || GameGlobals::governor->completed) {
      std::fprintf(stderr, "bench_mission: mission %u ended at tick %d\n", mission, i);
      return false;
    }
    f32 x, z, yaw, y = kHeight;
    Vec3 to;
    if (mission != 0 && tour.nextPosition({c->placement.x, c->placement.y, c->placement.z}, &to, &yaw)) {
      x = to.x;
      y = to.y;
      z = to.z;
    } else {
      pathAt(x0, z0, i * kStep, &x, &z, &yaw);
    }
    y += lift;
    c->previous = c->placement;
    c->placement.x = x;
    c->placement.y = y;
    c->placement.z = z;
    c->heading = yaw;
    c->landed = 0;
    c->fuel = 1.0f;
    c->health = 1.0f;
    const auto t0 = bench::Clock::now();
    oneTick();
    tickMs.push_back(bench::msSince(t0));
    if (GameGlobals::player) {
      const f32 px = GameGlobals::player->placement.x - x, pz = GameGlobals::player->placement.z - z;
      lift = px * px + pz * pz > 0.25f ? std::min(lift + 2.0f, 200.0f) : std::max(lift - 0.25f, 0.0f);
      if (lift > 0) ++liftedTicks;
    }
    frameMs.push_back(bench::timedFrame(oneFrame));
  }
  const long rssEnd = rssKb();
  long actors = 0;
  for (Actor* a = GameGlobals::actors; a; a = a->next) ++actors;

  const bench::Stats t = bench::stats(tickMs), f = bench::stats(frameMs);
  std::printf("mission %u, %d ticks, %s, 900x600, one frame per tick, %ld actors at the end\n", mission, kTicks,
              mission == 0 ? "a 1000-unit square at 50 up" : "target to target", actors);
  std::printf("  climbing over walls on %d ticks\n", liftedTicks);
  std::printf("  tick   median %6.3f ms  p99 %6.3f ms  (goal p99 < 2 ms)%s\n", t.median, t.p99,
              t.p99 < 2.0 ? "" : "  MISSED");
  std::printf("  frame  median %6.2f ms  p99 %6.2f ms  (goal p99 < 33 ms)%s\n", f.median, f.p99,
              f.p99 < 33.0 ? "" : "  MISSED");
  std::printf("  RSS    start %ld kB  end %ld kB  growth %.1f MB  (goal < 10 MB)%s\n", rssStart, rssEnd,
              (rssEnd - rssStart) / 1024.0, (rssEnd - rssStart) < 10 * 1024 ? "" : "  MISSED");
  std::fflush(stdout);
  endMission();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("LP_NUM_THREADS", "4", 0);
  scriptedSetClientSize(900, 600);
  if (!createGLWindow()) return 1;
  platformMakeCurrent();

  std::vector<u32> missions;
  for (int i = 1; i < argc; ++i) missions.push_back((u32)std::strtoul(argv[i], nullptr, 10));
  if (missions.empty()) missions = {0, 18, 26, 34, 35};
  bool ok = true;
  for (u32 m : missions) ok = benchMission(m) && ok;
  return ok ? 0 : 1;
}
