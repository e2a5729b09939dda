/*
 * Drives the whole program in-process on a scripted platform, so a test can open the window, move
 * the clock, feed input and read the picture back. Input methods build a PlatformEvent for send(),
 * which queues it and runs passes until the queue is empty; time methods advance the scripted
 * clock and run one pass per step. Both end in pass(), and once the message loop reports its end
 * no further pass runs. Window size, pointer position and left button state are tracked here so
 * that later events and pixel reads agree with those already sent.
 */
#include "tests/harness/harness.h"

#include <GL/gl.h>
#include <cmath>
#include <cstdlib>

#include "city/sway.h"
#include "effects/effect_node.h"
#include "engine/config_store.h"
#include "engine/globals.h"
#include "engine/gfx/renderer.h"
#include "engine/png.h"
#include "menus/menu_state.h"
#include "missions/mission2.h"
#include "platform/scripted/scripted.h"
#include "player/player_globals.h"
#include "run/framestep.h"
#include "run/program.h"
#include "ui/app.h"
#include "ui/screens.h"

void resetGlobalBlocks() {
  GameGlobals::resetToStart();
  PlayerGlobals::resetToStart();
  ScreenSwitcher::resetToStart();
  resetProgramState();  // ShellState, Platform, GlEntryPoints
  RendererState::resetToStart();
  SpriteState::resetToStart();
  TreeChances::resetToStart();
  CrtRandom::resetToStart();
  MenuState::resetToStart();
  MissionRun::resetToStart();
}

Harness::Harness(const HarnessOptions& options) : width_(options.width), height_(options.height) {
  // Every global block at its start, so no test depends on the ones before.
  resetGlobalBlocks();
  scriptedClearRecords();
  // The program's start: the settings are read before the window exists.
  loadStartupConfig();
  scriptedSetClientSize(options.width, options.height);
  scriptedFailWindowAt(options.failAt);
  started_ = createGLWindow();
  // Disarmed at once, so a window created later in the same process does not inherit the failure.
  scriptedFailWindowAt(WindowFailure::None);
  running_ = started_;
  if (started_ && options.firstPass) pass();
}

Harness::~Harness() {
  if (!started_) return;
  stopEngine();
  destroyGLWindow();
}

bool Harness::pass() {
  if (!running_) return false;
  running_ = messageLoopPass();
  return running_;
}

bool Harness::advanceMs(u32 ms) {
  scriptedAdvanceMs(ms);
  return pass();
}

// Returns the ticks that really ran, which is fewer than n if the game is paused or the loop ends.
// With n = 10 and 4 ticks per pass, the batches are 4, 4 and 2 when each pass runs its full batch.
u32 Harness::ticks(u32 n) {
  const u32 start = GameGlobals::tick;
  // Paused games run no ticks; give up after a generous number of passes.
  for (u32 guard = 0; GameGlobals::tick - start < n && guard < 4 * n + 16; ++guard) {
    const u32 left = n - (GameGlobals::tick - start);
    const u32 batch = left < ticksPerPass_ ? left : ticksPerPass_;
    if (!advanceMs(static_cast<u32>(currentTickMs()) * batch)) break;
  }
  return GameGlobals::tick - start;
}

// At least 1: a batch of 0 would never move the clock, and ticks() would only run out its guard.
void Harness::setTicksPerPass(u32 n) { ticksPerPass_ = n < 1 ? 1 : n > kMaxTicksPerCall ? kMaxTicksPerCall : n; }

// Counts buffer swaps, not ticks, giving each pass one tick's time; n = 1 gives up after 20 passes
// without a swap.
u32 Harness::frames(u32 n) {
  const u32 start = scriptedSwapCount();
  for (u32 guard = 0; scriptedSwapCount() - start < n && guard < 4 * n + 16; ++guard) {
    if (!advanceMs(static_cast<u32>(currentTickMs()))) break;
  }
  return scriptedSwapCount() - start;
}

// Tests running_ too, because pass() does nothing after the loop has ended and leftover events
// would keep this spinning.
void Harness::drain() {
  while (running_ && scriptedPendingEvents() > 0) pass();
}

void Harness::send(const PlatformEvent& e) {
  scriptedPushEvent(e);
  drain();
}

void Harness::keyDown(u32 virtualKey) {
  PlatformEvent e;
  e.kind = PlatformEventKind::KeyDown;
  e.a = static_cast<i32>(virtualKey);
  send(e);
}

void Harness::keyUp(u32 virtualKey) {
  PlatformEvent e;
  e.kind = PlatformEventKind::KeyUp;
  e.a = static_cast<i32>(virtualKey);
  send(e);
}

// The delta runs from the last tracked position: from (100, 50) to (130, 40) it is (30, -10).
void Harness::mouseMove(i32 x, i32 y) {
  PlatformEvent e;
  e.kind = PlatformEventKind::MouseMove;
  e.a = x;
  e.b = y;
  e.c = leftHeld_ ? 1 : 0;
  e.dx = x - pointerX_;
  e.dy = y - pointerY_;
  pointerX_ = x;
  pointerY_ = y;
  send(e);
}

void Harness::mouseMoveBy(i32 dx, i32 dy) {
  PlatformEvent e;
  e.kind = PlatformEventKind::MouseMove;
  e.a = pointerX_;  // a captured cursor stands still
  e.b = pointerY_;
  e.c = leftHeld_ ? 1 : 0;
  e.dx = dx;
  e.dy = dy;
  send(e);
}

static PlatformEvent simple(PlatformEventKind kind) {
  PlatformEvent e;
  e.kind = kind;
  return e;
}

void Harness::leftDown() {
  leftHeld_ = true;
  send(simple(PlatformEventKind::LeftDown));
}

void Harness::leftUp() {
  leftHeld_ = false;
  send(simple(PlatformEventKind::LeftUp));
}

void Harness::rightDown() { send(simple(PlatformEventKind::RightDown)); }
void Harness::rightUp() { send(simple(PlatformEventKind::RightUp)); }

void Harness::click(i32 x, i32 y) {
  mouseMove(x, y);
  leftDown();
  leftUp();
}

// Scene y runs up and window y runs down, hence the flip: with height 600 and half height 1, y =
// 0.5 gives pyUp = 450 and window y 150.
void Harness::toWindow(f32 x, f32 y, i32* windowX, i32* windowY) {
  const f64 w = GameGlobals::screenWidth, h = GameGlobals::screenHeight;
  f64 px = (x / GameGlobals::orthoHalfWidth + 1.0) * w / 2.0;
  f64 pyUp = (y / GameGlobals::orthoHalfHeight + 1.0) * h / 2.0;
  *windowX = static_cast<i32>(std::lround(px));
  *windowY = static_cast<i32>(std::lround(h - pyUp));
}

void Harness::tap(f32 x, f32 y) {
  i32 wx = 0, wy = 0;
  toWindow(x, y, &wx, &wy);
  click(wx, wy);
}

void Harness::wheel(i32 notches) {
  PlatformEvent e = simple(PlatformEventKind::Wheel);
  e.a = notches * 120;
  send(e);
}

void Harness::resize(i32 width, i32 height) {
  PlatformEvent e = simple(PlatformEventKind::Size);
  e.a = width;
  e.b = height;
  // A zero size is still sent, but the last usable size is kept for readPixels().
  if (width > 0 && height > 0) {
    width_ = width;
    height_ = height;
  }
  send(e);
}

void Harness::close() { send(simple(PlatformEventKind::Close)); }

std::vector<u8> Harness::readPixels() const {
  std::vector<u8> rows(static_cast<size_t>(width_) * height_ * 4);
  if (!started_) return rows;
  platformMakeCurrent();
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  // GL gives the bottom row first.
  std::vector<u8> out(rows.size());
  const size_t row = static_cast<size_t>(width_) * 4;
  for (i32 y = 0; y < height_; ++y)
    std::copy(rows.begin() + row * (height_ - 1 - y), rows.begin() + row * (height_ - y), out.begin() + row * y);
  return out;
}

// Returns the written path, or an empty string if writing fails; an unset or empty QD_TEST_OUTPUT
// means the current directory.
std::string Harness::screenshot(const char* name) const {
  const char* dir = std::getenv("QD_TEST_OUTPUT");
  std::string path = std::string(dir && *dir ? dir : ".") + "/" + name + ".png";
  std::vector<u8> pixels = readPixels();
  if (!writePngRgba(path.c_str(), static_cast<u32>(width_), static_cast<u32>(height_), pixels.data()))
    return std::string();
  return path;
}
