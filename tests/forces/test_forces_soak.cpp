// A long fight in the arena, meant for the sanitizer build: aircraft shot
// down into their spiral and crash, emplacements blown up into ruins, crowds
// gassed and shot at, all replaced as they go, for 5,000 ticks. Every unit
// and effect must end up back in its pool without an access after release.
#include <gtest/gtest.h>

#include <algorithm>

#include "../harness/arena.h"
#include "effects/canisters.h"
#include "forces/aircraft.h"
#include "forces/cannon.h"
#include "forces/people.h"

namespace {

constexpr int kTicks = 5000;

template <class T>
int countIn(Node* layer) {
  int n = 0;
  for (Node* c = layer->firstChild; c; c = c->nextSibling)
    if (dynamic_cast<T*>(c)) ++n;
  return n;
}

struct Fight {
  Arena& arena;
  u32 seeds = 100;
  int aircraftLaunched = 0, aircraftDowned = 0, cannonsPlaced = 0, cannonsBlown = 0, gasBombs = 0, menFallen = 0;

  void launchAircraft() {
    const f32 ring[3][2] = {{60.0f, 0.0f}, {-50.0f, 30.0f}, {0.0f, -60.0f}};
    for (int k = 0; k < 3; ++k) {
      const Placement p = {ring[k][0], 55.0f + 5.0f * (f32)k, ring[k][1], 0, 0, 0};
      const RandomState s{++seeds};
      if (k == 0) {
        Node::addChild(GameGlobals::debrisLayer, poolNew<F35>(s, &p), true, -1, true);
      } else if (k == 1) {
        Node::addChild(GameGlobals::unitsLayer, poolNew<Apache>(s, &p), true, -1, true);
      } else {
        Node::addChild(GameGlobals::unitsLayer, poolNew<Cayuse>(s, &p), true, -1, true);
      }
      ++aircraftLaunched;
    }
  }
  void placeCannons() {
    for (int k = 0; k < 4; ++k) {
      const Placement p = {(f32)(k - 2) * 25.0f, 0.0f, 30.0f, 0, 0, 0};
      Cannon* c = poolNew<Cannon>(RandomState{++seeds}, &p);
      c->phase = 1;
      Node::addChild(GameGlobals::unitsLayer, c, false, -1, true);
      ++cannonsPlaced;
    }
  }
  void placeCrowd() {
    for (int k = 0; k < 20; ++k) {
      const Vec3 lo{-20.0f + (f32)(k % 5), 0.0f, -25.0f}, hi{-5.0f, 0.0f, -10.0f};
      ManRoaming* m = poolNew<ManRoaming>(RandomState{++seeds}, &lo, &hi, (u8)(k & 3), 2.0f);
      if (k % 4 == 0) m->alarmed = 1;
      Node::addChild(GameGlobals::unitsLayer, m, false, -1, true);
    }
    for (int k = 0; k < 20; ++k) {
      const Vec3 a{5.0f, 0.0f, -25.0f}, b{20.0f, 0.0f, -10.0f};
      Node::addChild(GameGlobals::unitsLayer, poolNew<ManDummySquare>(RandomState{++seeds}, &a, &b, 1.0f), false, -1,
                     true);
    }
  }

  // The first aircraft still flying takes a killing hit from the helicopter.
  void shootDownOne() {
    for (Node* layer : {GameGlobals::unitsLayer, GameGlobals::debrisLayer})
      for (Node* n = layer->firstChild; n; n = n->nextSibling) {
        Bogey* b = dynamic_cast<Bogey*>(n);
        if (!b || b->dyingTicks > 0 || b->hitPoints < 0.0f) continue;
        MessageImpact hit(nullptr);
        hit.damage = 1000.0f;
        hit.source = arena.chopper;
        b->receive(&hit);
        ++aircraftDowned;
        return;
      }
  }
  // A heavy blast on the first emplacement still standing.
  void blowUpOne() {
    for (Node* n = GameGlobals::unitsLayer->firstChild; n; n = n->nextSibling) {
      Cannon* c = dynamic_cast<Cannon*>(n);
      if (!c || c->phase != 1 || c->deathCountdown != 0) continue;
      Vec3 at;
      c->getPosition(&at);
      MessageBlast m(&at, 10.0f, 5.0f, 500.0f);
      c->receive(&m);
      ++cannonsBlown;
      return;
    }
  }
  void gasTheCrowds() {
    for (f32 x : {-12.0f, 12.0f}) {
      const Placement p = {x, 8.0f, -18.0f, 0, 0, 0};
      const Vec3 v{0.0f, -0.1f, 0.0f};
      attachEffect(GameGlobals::debrisLayer, poolNew<GasBomb>(&p, &v));
      ++gasBombs;
    }
  }
  // Ruins and the dead are taken away now and then, as a pruned area would.
  void clearTheFallen() {
    for (Node* n = GameGlobals::unitsLayer->firstChild; n;) {
      Node* next = n->nextSibling;
      Cannon* c = dynamic_cast<Cannon*>(n);
      ManMoving* m = dynamic_cast<ManMoving*>(n);
      const bool dead = m && m->pose == (u8)ManPose::Dead;
      menFallen += dead ? 1 : 0;
      if ((c && c->phase == 2) || dead) n->release();
      n = next;
    }
  }
};

TEST(ForcesSoak, AircraftDownedEmplacementsBlownAndCrowdsGassedFor5000Ticks) {
  Arena a;
  Chopper* heli = a.spawn({0.0f, 40.0f, 0.0f}, false);
  Fight f{a};
  f.launchAircraft();
  f.placeCannons();
  f.placeCrowd();
  int maxUnits = 0;
  auto flying = []() { return countIn<Bogey>(GameGlobals::unitsLayer) + countIn<Bogey>(GameGlobals::debrisLayer); };
  a.run(kTicks, [&](int i) {
    heli->health = 100.0f;  // the helicopter holds out: the fight goes on
    placementAt(&heli->placement, 0.0f, 40.0f, 0.0f);
    if (i % 150 == 75) f.shootDownOne();
    if (i % 200 == 100) f.blowUpOne();
    if (i % 250 == 0) f.gasTheCrowds();
    if (i % 500 == 499) {
      if (flying() == 0) f.launchAircraft();
      f.clearTheFallen();
      if (countIn<Cannon>(GameGlobals::unitsLayer) < 2) f.placeCannons();
      if (countIn<ManMoving>(GameGlobals::unitsLayer) < 20) f.placeCrowd();
    }
    maxUnits = std::max(maxUnits, Arena::count(GameGlobals::unitsLayer));
  });
  EXPECT_GT(f.aircraftLaunched, 3);  // every wave was downed and crashed at least once
  EXPECT_GE(f.aircraftDowned, 20);
  EXPECT_GE(f.cannonsBlown, 20);
  EXPECT_GT(f.cannonsPlaced, 4);
  EXPECT_GE(f.aircraftLaunched - flying(), 15);  // crashed and gone back to the pool
  EXPECT_GE(f.gasBombs, 40);
  EXPECT_GT(f.menFallen, 0);
  EXPECT_LT(maxUnits, 400);

  // Everything the fight left is released before the arena closes; the
  // arena then lets the effects run out.
  for (Node* layer : {GameGlobals::unitsLayer, GameGlobals::debrisLayer})
    for (Node* n = layer->firstChild; n;) {
      Node* next = n->nextSibling;
      if (dynamic_cast<Bogey*>(n) || dynamic_cast<Cannon*>(n) || dynamic_cast<Man*>(n) || dynamic_cast<GasBomb*>(n))
        n->release();
      n = next;
    }
}

}  // namespace
