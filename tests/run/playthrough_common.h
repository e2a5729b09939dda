#pragma once
// What the whole-game runs share: the screen that is up, the settings file,
// and the check that a mission's world is gone after its screen handed over.
#include <gtest/gtest.h>

#include <typeinfo>

#include "effects/fireball_trail.h"
#include "engine/actor.h"
#include "engine/delayed.h"
#include "engine/globals.h"
#include "platform/platform.h"
#include "ui/fader.h"
#include "ui/menu_item.h"

namespace playthrough {

constexpr u32 kMissionTickLimit = 9000;  // a mission still undecided by then hangs

template <class T>
T* screenOf() {
  for (Node* c = GameGlobals::screenRoot->firstChild; c; c = c->nextSibling)
    if (T* s = dynamic_cast<T*>(c)) return s;
  return nullptr;
}

// Runs until a screen of class T is up, `step` ticks at a time; false when
// `limit` ticks ran out.
inline bool readSettings(u8* out) {
  size_t length = 0;
  return platformReadSettings(out, Config::kBytes, &length) && length == Config::kBytes;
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
