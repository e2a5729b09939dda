#pragma once
// What the whole-program mission runs share: the screen that is up, waiting
// for the game screen to hand over, the settings file of a player who has
// won every earlier mission, and the check that a mission's world is gone
// after its screen handed over.
#include <gtest/gtest.h>

#include <typeinfo>

#include "effects/fireball_trail.h"
#include "engine/actor.h"
#include "engine/delayed.h"
#include "engine/globals.h"
#include "menus/book_menu.h"
#include "missions/game_menu.h"
#include "platform/platform.h"
#include "tests/harness/harness.h"
#include "tests/harness/screen_of.h"
#include "ui/fader.h"
#include "ui/menu_item.h"
#include "ui/screens.h"

namespace playthrough {

constexpr u32 kMissionTickLimit = 9000;  // a mission still undecided by then hangs

using ::screenOf;

// Runs until a screen of class T is up, `step` ticks at a time; false when
// `limit` ticks ran out.
template <class T>
bool runUntil(Harness& h, u32 limit, u32 step = 1) {
  for (u32 n = 0; n <= limit; n += step) {
    if (screenOf<T>()) return true;
    h.ticks(step);
  }
  return screenOf<T>() != nullptr;
}

// The program's first pass opens the mission book in place of the logo,
// whose parts hold their screen to the end of its show; two ticks follow.
inline void openOnTheBook(Harness& h) {
  ASSERT_TRUE(h.started());
  ScreenSwitcher::registerBuilder(ScreenId::Logo, [](i32, App* app, i32) -> MenuItem* {
    return poolNew<BookMenu>(app);
  });
  h.pass();
  ASSERT_NE(screenOf<BookMenu>(), nullptr);
  h.ticks(2);
}

// Ticks until the game screen has handed over; false when the limit ran out.
inline bool runUntilGameGone(Harness& h, u32 limit) {
  for (u32 n = 0; n <= limit; ++n) {
    if (!screenOf<GameMenu>()) return true;
    h.ticks(1);
  }
  return false;
}

// The program started on no screen at all, in a small window: the rules do
// not depend on it, and few pixels keep the software renderer's frames cheap.
inline HarnessOptions noScreenFirst(int width = 300, int height = 200) {
  HarnessOptions o;
  o.firstPass = false;
  o.width = width;
  o.height = height;
  return o;
}

inline bool readSettings(u8* out) {
  size_t length = 0;
  return platformReadSettings(out, Config::kBytes, &length) == SettingsRead::Read && length == Config::kBytes;
}

// The settings of a player who has won every mission before `index` on the
// difficulty, written to the file and loaded; returns the record.
inline Config prepareSettings(u32 index, u8 difficulty) {
  Config c = {};
  for (u32 m = 0; m < index; ++m) c.setBit(missionProgressBit(difficulty, m), true);
  c.dirty = 0;
  EXPECT_TRUE(platformWriteSettings(c.bits, Config::kBytes));
  Config::load(&GameGlobals::config);
  for (u32 m = 0; m < index; ++m) EXPECT_TRUE(GameGlobals::config.bit(missionProgressBit(difficulty, m)));
  return c;
}

// The file holds what it held, and the won mission's bit besides.
inline void expectSettingsWon(Config prepared, u32 index, u8 difficulty) {
  prepared.setBit(missionProgressBit(difficulty, index), true);
  u8 stored[Config::kBytes] = {};
  ASSERT_TRUE(readSettings(stored));
  for (u32 i = 0; i < Config::kBytes; ++i) EXPECT_EQ(stored[i], prepared.bits[i]) << "byte " << i;
}

inline bool underScreenRoot(const Node* n) {
  for (; n; n = n->parent)
    if (n == GameGlobals::screenRoot) return true;
  return false;
}

// After a mission's screen handed over: nothing of its world survives but
// the screen's parts, fades, voices and blasts still waiting for their
// moment, and fireball trails that lost their line with the world.
inline void expectWorldTornDown() {
  EXPECT_EQ(GameGlobals::governor, nullptr);
  EXPECT_EQ(GameGlobals::mission, nullptr);
  EXPECT_EQ(GameGlobals::player, nullptr);
  EXPECT_EQ(GameGlobals::cityRoot, nullptr);
  EXPECT_EQ(GameGlobals::markers, nullptr);
  ASSERT_NE(GameGlobals::worldRoot, nullptr);
  for (Node* c = GameGlobals::worldRoot->firstChild; c; c = c->nextSibling)
    EXPECT_EQ(c->firstChild, nullptr) << "a layer of the new world holds a node";
  for (Actor* a = GameGlobals::actors; a; a = a->next) {
    auto* trail = dynamic_cast<FireballTrail*>(a);
    if (trail) {
      EXPECT_EQ(trail->line, nullptr) << "a trail still holds a line of the old world";
      continue;
    }
    const bool allowed = underScreenRoot(dynamic_cast<Node*>(a)) || dynamic_cast<MenuItem*>(a) ||
                         dynamic_cast<Fader*>(a) || dynamic_cast<DelayedSound*>(a) ||
                         dynamic_cast<DelayedMessageBlast*>(a);
    EXPECT_TRUE(allowed) << "an actor of the mission outlived it: " << typeid(*a).name();
  }
}

}  // namespace playthrough
