#pragma once
// Plays missions of the book on the whole program with the oracle driver:
// the game screen is built as the story hands over, the oracle plays until
// the governor decides, then the fade runs back to the book. Each mission
// must end in success, set its progress bit in memory and in the settings
// file, and leave no part of its world behind.
#include <gtest/gtest.h>

#include <typeinfo>

#include "engine/actor.h"
#include "engine/delayed.h"
#include "engine/globals.h"
#include "engine/gfx/renderer.h"
#include "engine/marker.h"
#include "engine/platform_state.h"
#include "missions/game_menu.h"
#include "platform/platform.h"
#include "tests/harness/harness.h"
#include "tests/harness/oracle.h"
#include "ui/app.h"
#include "ui/fader.h"
#include "ui/screens.h"

namespace chapter_oracle {

template <class T>
T* screenOf() {
  for (Node* c = GameGlobals::screenRoot->firstChild; c; c = c->nextSibling)
    if (T* s = dynamic_cast<T*>(c)) return s;
  return nullptr;
}

// Ticks until the game screen has handed over; false when the limit ran out.
inline bool runUntilGameGone(Harness& h, u32 limit) {
  for (u32 n = 0; n <= limit; ++n) {
    if (!screenOf<GameMenu>()) return true;
    h.ticks(1);
  }
  return false;
}

inline bool underScreenRoot(const Node* n) {
  for (; n; n = n->parent)
    if (n == GameGlobals::screenRoot) return true;
  return false;
}

inline void expectWorldTornDown() {
  EXPECT_EQ(GameGlobals::governor, nullptr);
  EXPECT_EQ(GameGlobals::player, nullptr);
  EXPECT_EQ(GameGlobals::mission, nullptr);
  EXPECT_EQ(GameGlobals::cityRoot, nullptr);
  EXPECT_EQ(GameGlobals::markers, nullptr);
  ASSERT_NE(GameGlobals::worldRoot, nullptr);
  for (Node* c = GameGlobals::worldRoot->firstChild; c; c = c->nextSibling)
    EXPECT_EQ(c->firstChild, nullptr) << "a layer of the new world root holds a node";
  // Only the screen's own parts (the book, its backdrop, the streaks), fades
  // and voices still waiting for their moment may act.
  for (Actor* a = GameGlobals::actors; a; a = a->next) {
    const bool allowed = underScreenRoot(dynamic_cast<Node*>(a)) || dynamic_cast<MenuItem*>(a) ||
                         dynamic_cast<Fader*>(a) || dynamic_cast<DelayedSound*>(a);
    EXPECT_TRUE(allowed) << "an actor of the mission outlived it: " << typeid(*a).name();
  }
}

inline HarnessOptions bookFirst() {
  HarnessOptions o;
  o.firstPass = false;
  o.width = 300;  // few pixels: the software renderer draws every tick
  o.height = 200;
  return o;
}

// The program started on no screen at all (the logo's builder makes none);
// a mission's end leads to the book.
class OracleRun : public ::testing::TestWithParam<int> {
protected:
  Harness h{bookFirst()};
  void SetUp() override {
    ASSERT_TRUE(h.started());
    ScreenSwitcher::registerBuilder(ScreenId::Logo, [](i32, App*, i32) -> MenuItem* { return nullptr; });
    h.pass();
    h.ticks(2);
  }

  // A settings file as if every earlier mission of the difficulty had been
  // won in book order.
  static Config preparedFor(u32 mission, u8 difficulty) {
    Config c = {};
    for (u32 m = 0; m < mission; ++m) c.setBit(missionProgressBit(difficulty, m), true);
    c.dirty = 0;
    return c;
  }

  void play(u32 mission, u8 difficulty, u32 maxTicks) {
    SCOPED_TRACE("mission " + std::to_string(mission) + " difficulty " + std::to_string(difficulty));
    const Config prepared = preparedFor(mission, difficulty);
    ASSERT_TRUE(platformWriteSettings(prepared.bits, Config::kBytes));
    GameGlobals::config = prepared;

    GameGlobals::missionIndex = mission;
    GameGlobals::difficulty = difficulty;
    switchScreen(ScreenId::Game, gApp, 0);
    ASSERT_NE(screenOf<GameMenu>(), nullptr);
    h.ticks(10);
    OracleDriver oracle(h);
    const OracleResult r = oracle.play(maxTicks);
    ASSERT_TRUE(r.completed) << "ticks " << r.ticks << " blasts " << r.blasts << " landings " << r.landings;
    EXPECT_FALSE(r.failed);
    const u32 bit = missionProgressBit(difficulty, mission);
    EXPECT_TRUE(GameGlobals::config.bit(bit));
    ASSERT_TRUE(runUntilGameGone(h, 120));  // the 3-second fade
    expectWorldTornDown();

    // The file holds what it held, and this mission's bit besides.
    Config want = prepared;
    want.setBit(bit, true);
    u8 stored[Config::kBytes] = {};
    size_t length = 0;
    ASSERT_TRUE(platformReadSettings(stored, Config::kBytes, &length));
    ASSERT_EQ(length, Config::kBytes);
    for (u32 i = 0; i < Config::kBytes; ++i) EXPECT_EQ(stored[i], want.bits[i]) << "byte " << i;
  }
};

}  // namespace chapter_oracle
