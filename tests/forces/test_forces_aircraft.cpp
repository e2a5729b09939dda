// Jets and helicopters: their hit points by skill, one actor each, the jet
// never firing missile and guns in one tick, the attack helicopter's
// missiles only when badly hit, and an act that ends at its own crash.
#include <gtest/gtest.h>

#include "enemy_fixture.h"
#include "forces/aircraft.h"
#include "weapons/weapons.h"

namespace {

class AircraftTest : public EnemyTest {
 protected:
  void SetUp() override {
    EnemyTest::SetUp();
    makePlayer({0.0f, 80.0f, -30.0f});
  }
  void TearDown() override {
    drainUnits({GameGlobals::unitsLayer, GameGlobals::debrisLayer}, 600);
    EffectsTest::TearDown();
  }

public:
  template <class T>
  T* launch(u32 seed, Node* layer) {
    Placement p;
    placementAt(&p, 0.0f, 80.0f, 0.0f);
    T* a = poolNew<T>(RandomState{seed}, &p);
    Node::addChild(layer, a, true, -1, true);
    return a;
  }
protected:
  // In attack mode, facing the player 30 ahead, on a 32-tick beat.
  static void poseOnTheBeat(Bogey* b) {
    placementAt(&b->placement, 0.0f, 80.0f, 0.0f);
    b->updateTransform(true);
    b->heading = {0.0f, 0.0f, -1.0f};
    b->attacking = 1;
    b->modeTicks = 64;
    b->push = {0.0f, 0.0f, 0.0f};
  }
  template <class T>
  static int take(Node* layer) {
    int n = 0;
    for (Node* c = layer->firstChild; c;) {
      Node* next = c->nextSibling;
      if (dynamic_cast<T*>(c)) {
        ++n;
        c->release();
      }
      c = next;
    }
    return n;
  }
};

TEST_F(AircraftTest, HitPointsScaleWithSkillAndEachLinksOneActor) {
  GameGlobals::skillFactor = 1.5f;
  struct Row {
    const char* what;
    Bogey* (*make)(AircraftTest*);
    f32 hitPoints;
  };
  const Row rows[] = {
      {"jet", [](AircraftTest* t) -> Bogey* { return t->launch<F35>(3, GameGlobals::debrisLayer); }, 31.25f},
      {"attack helicopter", [](AircraftTest* t) -> Bogey* { return t->launch<Apache>(3, GameGlobals::unitsLayer); },
       18.75f},
      {"light helicopter", [](AircraftTest* t) -> Bogey* { return t->launch<Cayuse>(3, GameGlobals::unitsLayer); },
       13.75f},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    const int before = actorCount();
    Bogey* b = r.make(this);
    EXPECT_EQ(actorCount(), before + 1);
    EXPECT_EQ(b->hitPoints, r.hitPoints);
    EXPECT_EQ(b->maxHitPoints, r.hitPoints);
    EXPECT_TRUE(b->box.valid);
    b->release();
    EXPECT_EQ(actorCount(), before);
  }
}

TEST_F(AircraftTest, JetFiresEitherItsMissileOrItsGunsOnABeatNeverBoth) {
  F35* jet = launch<F35>(21, GameGlobals::debrisLayer);
  int missileTicks = 0, gunTicks = 0;
  for (int i = 0; i < 400; ++i) {
    poseOnTheBeat(jet);
    // The beat's chance is the next draw of the jet's seed with bits 16-17 clear.
    RandomState next = jet->seed;
    const bool missileDue = (randNext(&next) & 3u) == 0;
    ++GameGlobals::tick;
    jet->act();
    const int missiles = take<Missile>(GameGlobals::unitsLayer);
    const int bullets = take<Bullet>(GameGlobals::effectsLayer);
    SCOPED_TRACE(i);
    ASSERT_TRUE((missiles == 1 && bullets == 0) || (missiles == 0 && bullets == 2));
    EXPECT_EQ(missiles == 1, missileDue);
    missileTicks += missiles;
    gunTicks += bullets / 2;
  }
  // One chance in four for the missile; a failed chance falls through to the guns.
  EXPECT_GT(missileTicks, 60);
  EXPECT_LT(missileTicks, 140);
  EXPECT_EQ(missileTicks + gunTicks, 400);
}

TEST_F(AircraftTest, AttackHelicopterFiresMissilesOnlyBelow30Percent) {
  struct Case {
    const char* what;
    f32 share;
    bool missiles;
  };
  const Case cases[] = {{"at 30 percent", 0.3f, false}, {"above", 0.5f, false}, {"below", 0.29f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Apache* heli = launch<Apache>(17, GameGlobals::unitsLayer);
    int missiles = 0, bullets = 0;
    for (int i = 0; i < 200; ++i) {
      poseOnTheBeat(heli);
      heli->hitPoints = heli->maxHitPoints * c.share;
      ++GameGlobals::tick;
      heli->act();
      const int m = take<Missile>(GameGlobals::unitsLayer);
      EXPECT_LE(m, 1);
      missiles += m;
      bullets += take<Bullet>(GameGlobals::effectsLayer);
    }
    EXPECT_EQ(bullets, 200);  // the gun fires on every beat in the cone
    if (c.missiles) {
      EXPECT_GT(missiles, 20);
      EXPECT_LT(missiles, 90);
    } else {
      EXPECT_EQ(missiles, 0);
    }
    heli->release();
  }
}

TEST_F(AircraftTest, AnActThatCrashesTheAircraftEndsThere) {
  struct Row {
    const char* what;
    Bogey* (*make)(AircraftTest*);
  };
  const Row rows[] = {
      {"jet", [](AircraftTest* t) -> Bogey* { return t->launch<F35>(5, GameGlobals::debrisLayer); }},
      {"attack helicopter", [](AircraftTest* t) -> Bogey* { return t->launch<Apache>(5, GameGlobals::unitsLayer); }},
      {"light helicopter", [](AircraftTest* t) -> Bogey* { return t->launch<Cayuse>(5, GameGlobals::unitsLayer); }},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    Bogey* b = r.make(this);
    Node* layer = b->parent;
    b->dyingTicks = 1;  // the next act is its last
    ++GameGlobals::tick;
    b->act();  // under the sanitizer a read of the released block fails here
    bool found = false;
    for (Node* n = layer->firstChild; n; n = n->nextSibling) found |= n == static_cast<Node*>(b);
    EXPECT_FALSE(found);
  }
}

}  // namespace
