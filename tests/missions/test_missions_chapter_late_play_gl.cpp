// Missions 19-37 played on the whole program by the oracle driver, each from
// a settings file that holds the progress of every mission before it: the
// game screen starts the mission, the oracle plays it to its outcome, the
// progress bit reaches the file, and the tear-down leaves nothing of the
// mission world behind. Random traffic differs on every run, so only
// outcomes are checked.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>

#include "effects/fireball_trail.h"
#include "engine/actor.h"
#include "engine/delayed.h"
#include "engine/globals.h"
#include "engine/gfx/renderer.h"
#include "engine/marker.h"
#include "engine/platform_state.h"
#include "menus/book_menu.h"
#include "menus/end_scene_menu.h"
#include "menus/menu_background.h"
#include "menus/story_menu.h"
#include "missions/game_menu.h"
#include "platform/platform.h"
#include "tests/harness/harness.h"
#include "tests/harness/oracle.h"
#include "ui/app.h"
#include "ui/fader.h"
#include "ui/screens.h"

namespace {

template <class T>
T* screenOf() {
  for (Node* c = GameGlobals::screenRoot->firstChild; c; c = c->nextSibling)
    if (T* s = dynamic_cast<T*>(c)) return s;
  return nullptr;
}

template <class T>
bool runUntil(Harness& h, u32 limit) {
  for (u32 n = 0; n <= limit; ++n) {
    if (screenOf<T>()) return true;
    h.ticks(1);
  }
  return false;
}

void releaseMenus() {
  for (;;) {
    MenuItem* screen = nullptr;
    for (Node* c = GameGlobals::screenRoot->firstChild; c && !screen; c = c->nextSibling)
      if (dynamic_cast<BookMenu*>(c) || dynamic_cast<StoryMenu*>(c) || dynamic_cast<EndSceneMenu*>(c))
        screen = static_cast<MenuItem*>(c);
    if (!screen) return;
    screen->release();
  }
}

// The settings of a player who has finished every mission before `index`
// on the difficulty.
void prepareSettings(u32 index, u8 difficulty) {
  Config c = {};
  for (u32 m = 0; m < index; ++m) c.setBit(missionProgressBit(difficulty, m), true);
  ASSERT_TRUE(platformWriteSettings(c.bits, Config::kBytes));
  Config::load(&GameGlobals::config);
}

bool readSettings(u8* out) {
  size_t length = 0;
  return platformReadSettings(out, Config::kBytes, &length) && length == Config::kBytes;
}

HarnessOptions bookFirst() {
  HarnessOptions o;
  o.firstPass = false;
  // The rules do not depend on the window: a small one keeps the software
  // renderer's frames cheap.
  o.width = 240;
  o.height = 160;
  return o;
}

class LateMissionsPlayed : public ::testing::Test {
public:
protected:
  Harness h{bookFirst()};
  void SetUp() override {
    ASSERT_TRUE(h.started());
    ScreenSwitcher::registerBuilder(ScreenId::Logo, [](i32, App* app, i32) -> MenuItem* {
      return poolNew<BookMenu>(app);
    });
    h.pass();
    ASSERT_NE(screenOf<BookMenu>(), nullptr);
    h.ticks(2);
  }

  // One mission from its prepared file to its outcome and back to the book
  // (or, for the last one, the end scene).
  void play(u32 index, u8 difficulty) {
    SCOPED_TRACE(testing::Message() << "mission " << index << " difficulty " << (int)difficulty);
    const auto t0 = std::chrono::steady_clock::now();
    prepareSettings(index, difficulty);
    releaseMenus();
    GameGlobals::missionIndex = index;
    GameGlobals::difficulty = difficulty;
    switchScreen(ScreenId::Game, gApp, 0);
    ASSERT_NE(screenOf<GameMenu>(), nullptr);
    h.ticks(5);
    OracleDriver oracle(h);
    const OracleResult r = oracle.play(9000);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("mission %u: %s in %u ticks (%u blasts, %u pickups, %u landings, %u pad messages), %.1f s\n", index,
                r.completed ? "won" : r.failed ? "lost" : "undecided", r.ticks, r.blasts, r.pickups, r.landings, r.padMessages,
                seconds);
    EXPECT_TRUE(r.completed) << "ticks " << r.ticks << " blasts " << r.blasts << " landings " << r.landings;
    EXPECT_FALSE(r.failed);
    if (!r.completed) {
      for (Marker* m = GameGlobals::markers; m; m = m->next) {
        if (m->kind != MarkerKind::Target && m->kind != MarkerKind::LandingPad) continue;
        Vec3 at;
        m->getPosition(&at);
        std::printf("  still on the radar: kind %u %s at (%.1f, %.1f, %.1f)\n", m->kind, typeid(*m).name(), at.x,
                    at.y, at.z);
      }
      // End it all the same, so the next mission starts on a clean world.
      if (GameGlobals::governor) GameGlobals::governor->fail();
      runUntil<BookMenu>(h, 200);
      return;
    }
    EXPECT_TRUE(GameGlobals::config.bit(missionProgressBit(difficulty, index)));
    const bool last = index == 37;
    if (last) {
      ASSERT_TRUE(runUntil<EndSceneMenu>(h, 120)) << "the last mission leads to the end scene";
    } else {
      ASSERT_TRUE(runUntil<BookMenu>(h, 120));
    }
    EXPECT_EQ(screenOf<GameMenu>(), nullptr);
    EXPECT_EQ(GameGlobals::governor, nullptr);
    EXPECT_EQ(GameGlobals::mission, nullptr);
    EXPECT_EQ(GameGlobals::player, nullptr);
    EXPECT_EQ(GameGlobals::cityRoot, nullptr);
    EXPECT_EQ(GameGlobals::markers, nullptr);
    for (Node* c = GameGlobals::worldRoot->firstChild; c; c = c->nextSibling)
      EXPECT_EQ(c->firstChild, nullptr) << "a layer of the new world holds a node";
    for (Actor* a = GameGlobals::actors; a; a = a->next) {
      const bool screen = dynamic_cast<MenuItem*>(a) || dynamic_cast<MenuBackground*>(a) ||
                          dynamic_cast<Fader*>(a) || dynamic_cast<DelayedSound*>(a);
      // A fireball's trail dies by itself; its line went with the world.
      auto* trail = dynamic_cast<FireballTrail*>(a);
      if (trail) {
        EXPECT_EQ(trail->line, nullptr) << "a trail still holds a line of the old world";
      }
      EXPECT_TRUE(screen || trail) << "an actor of the mission outlived it: " << typeid(*a).name();
    }
    const u32 bit = missionProgressBit(difficulty, index);
    u8 stored[Config::kBytes] = {};
    ASSERT_TRUE(readSettings(stored));
    EXPECT_EQ(stored[bit / 8] & (1u << (bit % 8)), 1u << (bit % 8)) << "the progress bit is in the file";
  }
};

class LateMission : public LateMissionsPlayed, public ::testing::WithParamInterface<u32> {};

// Chapter 4 on EASY, chapter 5 on NORMAL, chapter 6 and the epilogue on HARD.
TEST_P(LateMission, IsWonByTheOracle) {
  const u32 m = GetParam();
  play(m, m <= 24 ? 0 : m <= 30 ? 1 : 2);
}

INSTANTIATE_TEST_SUITE_P(Missions19To37, LateMission, ::testing::Range(19u, 38u));

}  // namespace
