// The input bot in the real program: the SDL window on an X server, every
// input sent as X test events through the server, as a user's mouse and
// keys would come. From the logo it clicks through the title, GAME and
// EASY to the book, wheels to the mission's row and opens it, skips the
// story from its corner, and then the bot flies the mission. The settings
// start with the earlier missions won, so the row is open; the won
// mission's progress bit must then be in memory and in the settings file.
//   x11_input_bot [mission ...]      (default 1; the smoke test flies 1 9 24)
// QD_BOT_TRACE=1 prints what the bot sees every two seconds, and
// QD_BOT_SHOTS=<folder> writes a capture of the window every ten seconds.
// Exit code 0 when every mission was won.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>


#include "engine/config_store.h"
#include "engine/png.h"
#include "engine/globals.h"
#include "engine/input.h"
#include "engine/platform_state.h"
#include "menus/book_menu.h"
#include "menus/logo_menu.h"
#include "menus/main_menu.h"
#include "menus/story_menu.h"
#include "missions/game_menu.h"
#include "player/chopper.h"
#include "platform/platform.h"
#include "run/program.h"
#include "tests/harness/input_bot.h"
#include "tests/harness/screen_of.h"

// After the game's headers: Xlib defines None, Bool and friends as macros.
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <X11/Xutil.h>

// libXtst, declared here: its headers are not installed everywhere.
extern "C" {
int XTestFakeMotionEvent(Display*, int, int, int, unsigned long);
int XTestFakeRelativeMotionEvent(Display*, int, int, unsigned long);
int XTestFakeButtonEvent(Display*, unsigned int, Bool, unsigned long);
int XTestFakeKeyEvent(Display*, unsigned int, Bool, unsigned long);
}

namespace {

Display* gDisplay = nullptr;
Window gWindow = 0;
bool gQuit = false;

Window findWindow(Window w, const char* name) {
  char* n = nullptr;
  if (XFetchName(gDisplay, w, &n) && n) {
    const bool hit = std::strcmp(n, name) == 0;
    XFree(n);
    if (hit) return w;
  }
  Window root, parent, *kids = nullptr;
  unsigned count = 0;
  Window found = 0;
  if (XQueryTree(gDisplay, w, &root, &parent, &kids, &count)) {
    for (unsigned i = 0; i < count && !found; ++i) found = findWindow(kids[i], name);
    if (kids) XFree(kids);
  }
  return found;
}

void pass() {
  if (!messageLoopPass()) gQuit = true;
}

// Runs the program until n more game ticks have run (or the time is up).
void pumpTicks(u32 n) {
  const u32 until = GameGlobals::tick + n;
  const auto start = std::chrono::steady_clock::now();
  while (!gQuit && (i32)(GameGlobals::tick - until) < 0) {
    pass();
    if (std::chrono::steady_clock::now() - start > std::chrono::seconds(20)) return;
  }
}

void flush() { XFlush(gDisplay); }

// What the window shows on the X server, as a capture would take it.
void screenshot(const char* path) {
  XWindowAttributes wa;
  if (!XGetWindowAttributes(gDisplay, gWindow, &wa)) return;
  XImage* image = XGetImage(gDisplay, gWindow, 0, 0, (unsigned)wa.width, (unsigned)wa.height, AllPlanes, ZPixmap);
  if (!image) return;
  std::vector<u8> rgba((size_t)wa.width * wa.height * 4);
  for (int y = 0; y < wa.height; ++y)
    for (int x = 0; x < wa.width; ++x) {
      const unsigned long px = XGetPixel(image, x, y);
      u8* o = &rgba[((size_t)y * wa.width + x) * 4];
      o[0] = (u8)((px & image->red_mask) >> 16);
      o[1] = (u8)((px & image->green_mask) >> 8);
      o[2] = (u8)(px & image->blue_mask);
      o[3] = 255;
    }
  XDestroyImage(image);
  if (!writePngRgba(path, (u32)wa.width, (u32)wa.height, rgba.data())) std::printf("screenshot %s not written\n", path);
}

void moveTo(i32 x, i32 y) {
  int rx = 0, ry = 0;
  Window child;
  XTranslateCoordinates(gDisplay, gWindow, DefaultRootWindow(gDisplay), x, y, &rx, &ry, &child);
  XTestFakeMotionEvent(gDisplay, -1, rx, ry, 0);
  flush();
}

void button(unsigned b, bool down) {
  XTestFakeButtonEvent(gDisplay, b, down ? True : False, 0);
  flush();
}

// A press and its release in different ticks, as the book wants.
void click(i32 x, i32 y) {
  moveTo(x, y);
  pumpTicks(1);
  button(1, true);
  pumpTicks(2);
  button(1, false);
  pumpTicks(1);
}

template <class T>
bool waitFor(u32 ticks) {
  for (u32 i = 0; i < ticks && !gQuit; ++i) {
    if (screenOf<T>()) return true;
    pumpTicks(1);
  }
  return screenOf<T>() != nullptr;
}

class XControls : public BotControls {
public:
  u32 sent = 0;  // events since the count was last cleared
  void moveBy(i32 dx, i32 dy) override {
    XTestFakeRelativeMotionEvent(gDisplay, dx, dy, 0);
    ++sent;
  }
  void key(u32 vk, bool down) override {
    const KeySym sym = vk == 87 ? XK_w : vk == 83 ? XK_s : vk == 68 ? XK_d : vk == 65 ? XK_a : XK_Escape;
    XTestFakeKeyEvent(gDisplay, XKeysymToKeycode(gDisplay, sym), down ? True : False, 0);
    ++sent;
  }
  void leftButton(bool down) override {
    XTestFakeButtonEvent(gDisplay, 1, down ? True : False, 0);
    ++sent;
  }
  void rightButton(bool down) override {
    XTestFakeButtonEvent(gDisplay, 3, down ? True : False, 0);
    ++sent;
  }
};

// The book row of a mission, and where its visible row lies.
i32 bookRow(u32 m) { return m == 0 ? 3 : m == 37 ? 54 : 6 + 8 * (i32)((m - 1) / 6) + (i32)((m - 1) % 6); }

bool openMission(u32 m) {
  BookMenu* book = screenOf<BookMenu>();
  if (!book) return false;
  const i32 row = bookRow(m);
  // Wheel down (button 5) until the row is on the upper part of the page,
  // then let the glide settle.
  for (int tries = 0; tries < 40 && row - book->topRow > 3; ++tries) {
    button(5, true);
    button(5, false);
    pumpTicks(20);
    book = screenOf<BookMenu>();
    if (!book) return false;
  }
  pumpTicks(60);
  book = screenOf<BookMenu>();
  if (!book) return false;
  const i32 v = row - book->topRow;
  if (v < 0 || v > 5) {
    std::printf("mission %u: row %d not shown (top row %d)\n", m, row, book->topRow);
    return false;
  }
  click(450, 90 * v + 45 + (i32)book->offset);
  if (waitFor<StoryMenu>(60)) return true;
  std::printf("mission %u: the story did not open (row %d, top row %d)\n", m, row, book->topRow);
  return false;
}

bool playMission(u32 m, f64* seconds) {
  if (!openMission(m)) return false;
  // The story: a corner click per skippable wait.
  for (int i = 0; i < 400 && !screenOf<GameMenu>() && !gQuit; ++i) {
    click(880, 20);
    pumpTicks(2);
  }
  GameMenu* g = screenOf<GameMenu>();
  if (!g) {
    std::printf("mission %u: the story never handed over to the game\n", m);
    return false;
  }
  const auto start = std::chrono::steady_clock::now();
  const char* shots = std::getenv("QD_BOT_SHOTS");  // folder for screenshots
  const bool trace = std::getenv("QD_BOT_TRACE") != nullptr;
  XControls controls;
  InputBot bot(controls);
  u32 lastTick = GameGlobals::tick, nextShot = GameGlobals::tick + 300, nextTrace = GameGlobals::tick;
  u32 passes = 0, looks = 0, owed = 0, drainedAt = GameGlobals::tick;
  const u32 startTick = GameGlobals::tick;
  while (!gQuit && !g->completed && !g->failed) {
    // The program takes at most one event per pass. The bot looks again
    // only after as many passes as it sent events (the server has them all:
    // each look ends in a round trip) and a tick since: otherwise, at a low
    // frame rate, its answers would queue up and come ever later.
    pass();
    ++passes;
    if (owed > 0) {
      if (--owed == 0) drainedAt = GameGlobals::tick;
      continue;
    }
    if (GameGlobals::tick == lastTick || GameGlobals::tick == drainedAt) continue;
    lastTick = GameGlobals::tick;
    if (shots && (i32)(GameGlobals::tick - nextShot) >= 0) {
      nextShot = GameGlobals::tick + 300;
      char path[512];
      std::snprintf(path, sizeof path, "%s/mission%u_t%05u.png", shots, m, GameGlobals::tick);
      screenshot(path);
    }
    controls.sent = 0;
    bot.step();
    ++looks;
    XSync(gDisplay, False);
    owed = controls.sent;
    drainedAt = owed ? GameGlobals::tick : drainedAt - 1;
    if (trace && (i32)(GameGlobals::tick - nextTrace) >= 0) {
      nextTrace = GameGlobals::tick + 60;
      const BotStats& st = bot.stats();
      const Chopper* c = playerChopper();
      std::printf("  t%u %.1f ticks/look pos (%.0f %.0f %.0f) target (%.0f %.0f %.0f) across %.1f along %.1f "
                  "health %.2f weapon %u ammo %u/%u/%u/%u shots %u\n",
                  GameGlobals::tick, st.ticksPerStep, c->placement.x, c->placement.y, c->placement.z, st.target.x,
                  st.target.y, st.target.z, st.across, st.along, c->health, c->weapon, c->ammo[0], c->ammo[1],
                  c->ammo[2], c->ammo[4], st.shots);
      std::fflush(stdout);
    }
    // Four minutes of game time; a loaded machine may run the game slower
    // than the clock, so the wall time has a looser bound.
    if (GameGlobals::tick - startTick > 30 * 240) break;
    if (std::chrono::steady_clock::now() - start > std::chrono::seconds(420)) break;
  }
  bot.releaseAll();
  flush();
  *seconds = std::chrono::duration<f64>(std::chrono::steady_clock::now() - start).count();
  const bool won = g->completed != 0;
  std::printf("mission %u: %s in %.0f s, %u shots, %u weapon changes, %.1f ticks per look, %u passes\n", m,
              won ? "won" : g->failed ? "lost" : "undecided", *seconds, bot.stats().shots, bot.stats().switches,
              looks ? (f64)(GameGlobals::tick - startTick) / looks : 0.0, passes);
  // Back to the book after the fade.
  return waitFor<BookMenu>(200) && won;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<u32> missions;
  for (int i = 1; i < argc; ++i) missions.push_back((u32)std::atoi(argv[i]));
  if (missions.empty()) missions = {1};

  gDisplay = XOpenDisplay(nullptr);
  if (!gDisplay) {
    std::puts("no X display");
    return 2;
  }
  loadStartupConfig();
  // Every earlier mission won on EASY but the ones to fly, so that each
  // win is the bot's own; flown in order, each opens the next one's row.
  std::sort(missions.begin(), missions.end());
  missions.erase(std::unique(missions.begin(), missions.end()), missions.end());
  for (u32 i = 0; i < missions.back(); ++i)
    GameGlobals::config.setBit(missionProgressBit(0, i),
                               !std::binary_search(missions.begin(), missions.end(), i));
  for (u32 m : missions) GameGlobals::config.setBit(missionProgressBit(0, m), false);
  if (!createGLWindow()) return 2;
  gWindow = findWindow(DefaultRootWindow(gDisplay), "Quorvel Dantz");
  if (!gWindow) {
    std::puts("window not found");
    return 2;
  }
  XSetInputFocus(gDisplay, gWindow, RevertToParent, CurrentTime);
  flush();

  bool ok = true;
  // Logo -> title -> main page -> GAME -> EASY -> the book.
  // The advertising page after the logo plays to its end (a tap there
  // would only open its link).
  pumpTicks(10);
  click(450, 300);
  ok = waitFor<MainMenu>(900);
  if (!ok) std::puts("the title never came");
  pumpTicks(30);
  click(450, 300);
  pumpTicks(30);
  click(594, 75);
  pumpTicks(30);
  click(450, 150);
  ok = ok && waitFor<BookMenu>(120);
  if (!ok) std::puts("the book never opened");
  f64 total = 0;
  for (u32 m : missions) {
    if (!ok) break;
    pumpTicks(30);
    f64 s = 0;
    const bool won = playMission(m, &s);
    total += s;
    const u32 bit = missionProgressBit(0, m);
    u8 file[Config::kBytes] = {};
    size_t length = 0;
    const bool saved = platformReadSettings(file, sizeof file, &length) == SettingsRead::Read && length == Config::kBytes &&
                       (file[bit / 8] & (1u << (bit % 8))) != 0;
    if (!won || !GameGlobals::config.bit(bit) || !saved) {
      std::printf("mission %u: not won (progress bit %s, file %s)\n", m, GameGlobals::config.bit(bit) ? "set" : "clear",
                  saved ? "set" : "clear");
      ok = false;
    }
  }
  std::printf("bot flying time %.0f s\n", total);
  stopEngine();
  destroyGLWindow();
  XCloseDisplay(gDisplay);
  return ok ? 0 : 1;
}
