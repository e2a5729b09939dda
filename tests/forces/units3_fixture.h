#pragma once
// Shared set-up of the container, roaming-vehicle and truck tests: the
// effects world, a mission that records its hooks and hands out a fixed
// power-up (stepping the caller's seed once, as a real mission does), and a
// tear-down that lets every explosion run out so the pool comes back whole.
#include <gtest/gtest.h>

#include <typeinfo>

#include "../city/recording_mission.h"
#include "../effects/effects_fixture.h"
#include "engine/actor.h"
#include "engine/egg.h"
#include "engine/marker.h"
#include "engine/message.h"

class PowerUpMission : public RecordingMission {
 public:
  i32 kind = -1;
  i32 pickPowerUp(u32* seed) override {
    RandomState r{*seed};
    randNext(&r);
    *seed = r.seed;
    return kind;
  }
};

// A modifier waiting under a child id: records what it was applied to.
class RecordingModifier : public Egg {
 public:
  static inline Node* appliedTo = nullptr;
  bool isModifier() override { return true; }
  void apply(Node* target) override {
    appliedTo = target;
    release();
  }
};
QD_POOLED(RecordingModifier);

class UnitsTest : public EffectsTest {
 protected:
  PowerUpMission mission;
  Node* ground = nullptr;  // stands for the area the units are placed in

  void SetUp() override {
    EffectsTest::SetUp();
    GameGlobals::mission = &mission;
    GameGlobals::skillFactor = 1.0f;
    ground = poolNew<Node>();
    Node::addChild(GameGlobals::unitsLayer, ground, false, -1, true);
  }
  void TearDown() override {
    while (GameGlobals::unitsLayer->firstChild) GameGlobals::unitsLayer->firstChild->release();
    for (int i = 0; i < 600; ++i) tick();
    GameGlobals::mission = nullptr;
    EffectsTest::TearDown();
  }

  static void hit(Node* n, f32 damage) {
    MessageImpact m(nullptr);
    m.damage = damage;
    m.direction = Vec3{1.0f, 0.0f, 0.0f};
    n->receive(&m);
  }
  static void blast(Node* n, Vec3 at, f32 radius, f32 damage) {
    MessageBlast m(&at, radius, 0.0f, damage);
    n->receive(&m);
  }

  template <class T>
  static int countExactly(Node* layer) {
    int n = 0;
    for (Node* c = layer->firstChild; c; c = c->nextSibling)
      if (typeid(*c) == typeid(T)) ++n;
    return n;
  }
  template <class T>
  static T* firstOf(Node* parent) {
    for (Node* c = parent->firstChild; c; c = c->nextSibling)
      if (T* t = dynamic_cast<T*>(c)) return t;
    return nullptr;
  }
  static int actorCount() {
    int n = 0;
    for (Actor* a = GameGlobals::actors; a && n < 10000; a = a->next) ++n;
    return n;
  }
  static int markerCount() {
    int n = 0;
    for (Marker* m = GameGlobals::markers; m && n < 10000; m = m->next) ++n;
    return n;
  }
};
