#pragma once
// Shared set-up of the menu tests that need no window: a pool, a renderer
// without a render target (it owns the fade and the scene roots) and an
// empty actor list, with one game tick at a time.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

#include "engine/actor.h"
#include "engine/gfx/gl_entry_points.h"
#include "engine/gfx/renderer.h"
#include "engine/globals.h"
#include "engine/platform_state.h"
#include "engine/pool.h"
#include "rules/governor.h"
#include "ui/menu_item.h"
#include "ui/screens.h"

// The slot of a virtual operation in its class's own table, Object's empty
// slot counting as 0. Under the Itanium C++ ABI (GCC and Clang on Linux) a
// pointer to a virtual member holds 1 + the slot's byte offset.
template <class F>
std::ptrdiff_t slotOf(F member) {
  std::ptrdiff_t raw[2];
  static_assert(sizeof(member) == sizeof(raw), "Itanium member pointer");
  std::memcpy(raw, &member, sizeof(raw));
  return (raw[0] - 1) / (std::ptrdiff_t)sizeof(void*);
}

// A plain item that records its hand-overs.
class ProbeItem : public MenuItem {
public:
  i32 transitions = 0;
  i32 lastArg = -1;
  u32 transitionTick = 0;
  bool releaseOnTransition = false;

  ProbeItem() : Actor(kLinkAtBirth) {}
  void onTransitionDone(i32 arg) override {
    ++transitions;
    lastArg = arg;
    transitionTick = GameGlobals::tick;
    if (releaseOnTransition) release();
  }
};

// The governor's two operations without a base body, answering nothing.
class TestGovernor : public Governor {
public:
  bool isPaused() override { return false; }
  void showMessage(const char*, f32) override {}
};

class MenusTest : public ::testing::Test {
protected:
  void SetUp() override {
    GameGlobals::resetToStart();
    Platform::resetToStart();
    GlEntryPoints::resetToStart();
    ScreenSwitcher::resetToStart();
    RendererState::resetToStart();
    CrtRandom::resetToStart();
    if (!gPoolTable) gPoolTable = new PoolTable;
    // A fresh renderer per test: it owns the fade and makes the scene roots.
    Platform::renderTargetSupported = 0;  // no GL context here
    delete gRenderer;
    gRenderer = new Renderer;
  }

  // One game tick: the counter, then every actor once.
  static void tick() {
    ++GameGlobals::tick;
    runActors();
  }

  static int actorCount() {
    int n = 0;
    for (Actor* a = GameGlobals::actors; a; a = a->next) ++n;
    return n;
  }

  static bool isListed(const Actor* wanted) {
    for (Actor* a = GameGlobals::actors; a; a = a->next)
      if (a == wanted) return true;
    return false;
  }
};
