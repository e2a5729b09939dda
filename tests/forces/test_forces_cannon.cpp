// Gun emplacements against a stand-in helicopter: what wakes them, the blast
// damage and its countdown, the explosion and its delayed blast, the volleys
// of one and two barrels, missiles only when badly hurt, and the smoke of a
// rebuilt emplacement.
#include <gtest/gtest.h>

#include <algorithm>

#include "../city/recording_mission.h"
#include "../effects/effects_fixture.h"
#include "engine/delayed.h"
#include "effects/decals.h"
#include "effects/fireball_trail.h"
#include "effects/lens_flare_flash.h"
#include "engine/message.h"
#include "forces/cannon.h"
#include "weapons/weapons.h"

namespace {

class CannonTest : public EffectsTest {
 protected:
  RecordingMission mission;

  void SetUp() override {
    EffectsTest::SetUp();
    GameGlobals::mission = &mission;
    GameGlobals::skillFactor = 1.0f;
  }
  void TearDown() override {
    // Units first, then let the explosions' effects, delayed blasts and
    // sounds run out, so every block goes back to the pool.
    while (GameGlobals::unitsLayer->firstChild) GameGlobals::unitsLayer->firstChild->release();
    for (int i = 0; i < 600; ++i) tick();
    GameGlobals::mission = nullptr;
    EffectsTest::TearDown();
  }

  // An emplacement at the origin of the units layer; the seed picks the barrels.
  Cannon* place(u32 seed) {
    Placement p;
    placementAt(&p, 0.0f, 0.0f, 0.0f);
    Cannon* c = poolNew<Cannon>(RandomState{seed}, &p);
    Node::addChild(GameGlobals::unitsLayer, c, false, -1, true);
    return c;
  }
  // A seed whose emplacement has the wanted barrels.
  static u32 seedWithBarrels(bool twin) {
    for (u32 s = 1;; ++s) {
      RandomState r{s};
      if (((randNext(&r) & 3u) != 0) == twin) return s;
    }
  }

  static void blast(Cannon* c, f32 radius, f32 damage) {
    const Vec3 at{0.0f, 0.0f, 0.0f};  // on the emplacement: the distance counts as 1
    MessageBlast m(&at, radius, 0.0f, damage);
    c->receive(&m);
  }

  template <class T>
  static int countIn(Node* layer) {
    int n = 0;
    for (Node* c = layer->firstChild; c; c = c->nextSibling)
      if (dynamic_cast<T*>(c)) ++n;
    return n;
  }
};

TEST_F(CannonTest, HitsWakeButOnlyBlastsHurt) {
  Cannon* c = place(5);
  MessageImpact hit(nullptr);
  hit.damage = 15.0f;
  c->receive(&hit);
  EXPECT_EQ(c->health, 40.0f);
  EXPECT_EQ(c->phase, 1);
  EXPECT_EQ(c->persistent, 1);
  EXPECT_EQ(c->kind, MarkerKind::Hostile);
  EXPECT_EQ(c->smoke, nullptr);
}

TEST_F(CannonTest, AlarmMakesATargetWithoutWakingIt) {
  Cannon* c = place(5);
  const Vec3 far{500.0f, 0.0f, 0.0f}, near{10.0f, 0.0f, 0.0f};
  MessageHostile missed(&far, 50.0f, 1, 1, 1);
  c->receive(&missed);
  EXPECT_EQ(c->phase, 0);
  EXPECT_EQ(c->missionTag, 0);
  MessageHostile tag(&near, 50.0f, 0, 0, 1);
  c->receive(&tag);
  EXPECT_EQ(c->phase, 0);
  EXPECT_EQ(c->missionTag, 1);
  EXPECT_EQ(c->kind, MarkerKind::Target);
  ASSERT_EQ(mission.callsOf(RecordingMission::Hook::AddTargets).size(), 1u);
  c->receive(&tag);  // already a target: counted once
  EXPECT_EQ(mission.callsOf(RecordingMission::Hook::AddTargets).size(), 1u);
}

TEST_F(CannonTest, ExactlyZeroSmokesBlackThenTheNextBlastCountsDownAndExplodes) {
  makePlayer({0.0f, 300.0f, 0.0f});  // far above: out of reach, the gun never fires
  Cannon* c = place(5);
  c->missionTag = 1;
  blast(c, 2.0f, 160.0f);  // f = 0.5: exactly 40
  EXPECT_EQ(c->health, 0.0f);
  EXPECT_EQ(c->deathCountdown, 0);
  ASSERT_NE(c->smoke, nullptr);
  EXPECT_EQ(c->smoke->colours[0][0], 0);
  EXPECT_EQ(c->smoke->colours[0][3], 255);

  blast(c, 2.0f, 4.0f);
  EXPECT_EQ(c->health, 0.0f);  // held at 0 while dying
  const u16 count = c->deathCountdown;
  EXPECT_GE(count, 25);
  EXPECT_LE(count, 50);

  const int debrisBefore = countIn<Debris>(GameGlobals::debrisLayer);
  for (int i = 0; i < count - 2; ++i) c->act();
  EXPECT_EQ(c->phase, 1);
  c->act();  // the countdown reaches 1
  EXPECT_EQ(c->phase, 2);
  EXPECT_EQ(c->kind, MarkerKind::None);
  EXPECT_EQ(c->missionTag, 0);
  ASSERT_EQ(mission.callsOf(RecordingMission::Hook::TaggedDestroyed).size(), 1u);
  EXPECT_EQ(mission.callsOf(RecordingMission::Hook::TaggedDestroyed)[0].value, 1u);

  EXPECT_EQ(countIn<Debris>(GameGlobals::debrisLayer) - debrisBefore, 20);
  EXPECT_EQ(countIn<ScaleTransparentMesh>(GameGlobals::effectsLayer), 4);
  EXPECT_EQ(countIn<Explo>(GameGlobals::effectsLayer), 6);
  EXPECT_EQ(countIn<Fireball>(GameGlobals::effectsLayer), 4);
  const DelayedMessageBlast* delayed = nullptr;
  for (Actor* a = GameGlobals::actors; a; a = a->next)
    if (auto* d = dynamic_cast<DelayedMessageBlast*>(a)) delayed = d;
  ASSERT_NE(delayed, nullptr);
  EXPECT_EQ(delayed->blast.radius, 50.0f);
  EXPECT_EQ(delayed->blast.force, 20.0f);
  EXPECT_EQ(delayed->blast.damage, 25.0f);
  EXPECT_FLOAT_EQ(delayed->blast.centre.y, 1.0f);

  // Destroyed: solid still, no longer a unit the guns lock on; acts no more.
  const u32 tag = c->missionTag;
  c->act();
  EXPECT_EQ(c->missionTag, tag);
}

// The explosion's set at every effect density: five burning fragments, four
// shells, one flash, 20 x density debris, ten fireball trails, four
// fireballs, six explosions and one delayed (50, 20, 25) blast at P1.
TEST_F(CannonTest, ExplosionSetsOffItsEffectsByDensityAndOneDelayedBlast) {
  makePlayer({0.0f, 300.0f, 0.0f});
  struct Case {
    const char* what;
    f32 density;
    int debris;
  };
  const Case cases[] = {{"full density", 1.0f, 20}, {"half density", 0.5f, 10}, {"quarter density", 0.25f, 5}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    GameGlobals::effectDensity = k.density;
    Cannon* c = place(5);
    blast(c, 2.0f, 1000.0f);
    ASSERT_GE(c->deathCountdown, 25);
    struct Counts {
      int stuck, shells, flashes, debris, trails, fireballs, explos, blasts;
    };
    auto count = [&]() {
      Counts n{};
      n.stuck = countIn<StuckDebris>(GameGlobals::unitsLayer);
      n.shells = countIn<ScaleTransparentMesh>(GameGlobals::effectsLayer);
      n.flashes = countIn<LensFlareFlash>(GameGlobals::debrisLayer);
      n.debris = countIn<Debris>(GameGlobals::debrisLayer);
      n.fireballs = countIn<Fireball>(GameGlobals::effectsLayer);
      n.explos = countIn<Explo>(GameGlobals::effectsLayer);
      for (Actor* a = GameGlobals::actors; a; a = a->next) {
        if (dynamic_cast<FireballTrail*>(a)) ++n.trails;
        if (dynamic_cast<DelayedMessageBlast*>(a)) ++n.blasts;
      }
      return n;
    };
    Counts before{};
    for (int i = 0; i < 60 && c->phase == 1; ++i) {
      before = count();
      c->act();
    }
    ASSERT_EQ(c->phase, 2);
    const Counts after = count();
    EXPECT_EQ(after.stuck - before.stuck, 5);
    EXPECT_EQ(after.shells - before.shells, 4);
    EXPECT_EQ(after.flashes - before.flashes, 1);
    EXPECT_EQ(after.debris - before.debris, k.debris);
    EXPECT_EQ(after.trails - before.trails, 10);
    EXPECT_EQ(after.fireballs - before.fireballs, 4);
    EXPECT_EQ(after.explos - before.explos, 6);
    ASSERT_EQ(after.blasts - before.blasts, 1);
    const DelayedMessageBlast* delayed = nullptr;
    for (Actor* a = GameGlobals::actors; a && !delayed; a = a->next) delayed = dynamic_cast<DelayedMessageBlast*>(a);
    ASSERT_NE(delayed, nullptr);
    EXPECT_EQ(delayed->blast.radius, 50.0f);
    EXPECT_EQ(delayed->blast.force, 20.0f);
    EXPECT_EQ(delayed->blast.damage, 25.0f);
    EXPECT_EQ(delayed->blast.centre.x, 0.0f);
    EXPECT_EQ(delayed->blast.centre.y, 1.0f);
    EXPECT_EQ(delayed->blast.centre.z, 0.0f);
    c->release();
    for (int i = 0; i < 600; ++i) tick();  // the effects and the blast run out before the next case
  }
  GameGlobals::effectDensity = 1.0f;
}

TEST_F(CannonTest, BurstVolleysByBarrelsAndMissilesOnlyBelowThirtyPercent) {
  struct Case {
    const char* what;
    bool twin;
    f32 health;
    int bulletsPerBurst;
    bool missiles;
  };
  const Case cases[] = {
      {"twin barrels", true, 40.0f, 8, false},
      {"one barrel", false, 40.0f, 4, false},
      {"at 30 percent", true, 12.0f, 8, false},
      {"below 30 percent", true, 11.9f, 8, true},
  };
  makePlayer({0.0f, 20.0f, -60.0f});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Cannon* gun = place(seedWithBarrels(c.twin));
    gun->phase = 1;
    gun->health = c.health;
    ASSERT_EQ(gun->twinBarrels != 0, c.twin);
    int bursts = 0, bullets = 0, missiles = 0, inThisBurst = 0;
    for (int t = 0; t < 20000 && bursts < 40; ++t) {
      const bool wasBurst = gun->state == TurretState::Burst;
      const int before = countIn<Bullet>(GameGlobals::effectsLayer);
      const int missilesBefore = countIn<Missile>(GameGlobals::unitsLayer);
      ++GameGlobals::tick;
      gun->act();
      const int shot = countIn<Bullet>(GameGlobals::effectsLayer) - before;
      if (gun->state == TurretState::Burst || wasBurst) {
        bullets += shot;
        inThisBurst += shot;
        missiles += countIn<Missile>(GameGlobals::unitsLayer) - missilesBefore;
      } else {
        EXPECT_EQ(shot, 0);  // no bullet between bursts
      }
      if (wasBurst && gun->state != TurretState::Burst) {
        ++bursts;
        EXPECT_EQ(inThisBurst, c.bulletsPerBurst) << "burst " << bursts;
        inThisBurst = 0;
      }
      // Keep the layers small: the shots are counted, not flown.
      for (Node* layer : {GameGlobals::effectsLayer})
        while (layer->firstChild) layer->firstChild->release();
      for (Node* n = GameGlobals::unitsLayer->firstChild; n;) {
        Node* next = n->nextSibling;
        if (dynamic_cast<Missile*>(n)) n->release();
        n = next;
      }
    }
    ASSERT_EQ(bursts, 40);
    EXPECT_EQ(bullets, 40 * c.bulletsPerBurst);
    if (c.missiles) {
      EXPECT_GT(missiles, 0);
      EXPECT_LE(missiles, 40);
    } else {
      EXPECT_EQ(missiles, 0);
    }
    gun->release();
  }
}

TEST_F(CannonTest, RebuiltEmplacementSmokesAtOnceEvenFromBelowZero) {
  struct Case {
    const char* what;
    f32 health;
    bool smokes;
    u8 grey, alpha;
  };
  const Case cases[] = {
      {"a quarter left", 10.0f, true, 63, 191},
      {"hurt after dying", -5.0f, true, 0, 255},  // blasts during the countdown
      {"three quarters", 30.0f, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CannonState saved{};
    saved.seed = RandomState{99};
    saved.health = c.health;
    saved.maxHealth = 40.0f;
    saved.phase = 1;
    Placement p;
    placementAt(&p, 0.0f, 0.0f, 0.0f);
    Cannon* gun = poolNew<Cannon>(&saved, &p);
    Node::addChild(GameGlobals::unitsLayer, gun, false, -1, true);
    EXPECT_EQ(gun->state, TurretState::Acquire);
    if (c.smokes) {
      ASSERT_NE(gun->smoke, nullptr);
      EXPECT_EQ(gun->smoke->colours[0][0], c.grey);
      EXPECT_EQ(gun->smoke->colours[0][3], c.alpha);
    } else {
      EXPECT_EQ(gun->smoke, nullptr);
    }
    gun->release();
  }
}

// A rebuilt emplacement gets its smoke before it has a place in the world;
// once attached, the smoke must stand where a freshly damaged one's does, on
// the emplacement's back, under a turned and moved parent.
TEST_F(CannonTest, RebuiltEmplacementSmokesFromTheSameSpotAsAFreshOne) {
  Node* yard = poolNew<Node>(120.0f, 6.0f, -45.0f, 0.0f, 35.0f, 0.0f);
  Node::addChild(GameGlobals::unitsLayer, yard, false, -1, true);
  Placement p;
  placementAt(&p, 8.0f, 0.0f, -3.0f);
  p.yaw = 70.0f;

  Cannon* fresh = poolNew<Cannon>(RandomState{99}, &p);
  Node::addChild(yard, fresh, false, -1, true);
  const Vec3 at{fresh->world.m[12], fresh->world.m[13], fresh->world.m[14]};
  MessageBlast m(&at, 10.0f, 0.0f, 20.0f);  // 20 of 40: half left
  fresh->receive(&m);
  ASSERT_NE(fresh->smoke, nullptr);

  CannonState saved = *static_cast<CannonState*>(fresh);
  Cannon* rebuilt = poolNew<Cannon>(&saved, &p);
  Node::addChild(yard, rebuilt, true, -1, true);
  ASSERT_NE(rebuilt->smoke, nullptr);

  const Vec3 back{0.0f, 1.2f, -2.0f};
  Vec3 want;
  transformPoint(&want, &fresh->world, &back);
  for (Cannon* c : {fresh, rebuilt}) {
    SCOPED_TRACE(c == fresh ? "fresh" : "rebuilt");
    EXPECT_EQ(c->smoke->parent, c);
    EXPECT_NEAR(c->smoke->world.m[12], want.x, 1e-3f);
    EXPECT_NEAR(c->smoke->world.m[13], want.y, 1e-3f);
    EXPECT_NEAR(c->smoke->world.m[14], want.z, 1e-3f);
  }
}

}  // namespace
