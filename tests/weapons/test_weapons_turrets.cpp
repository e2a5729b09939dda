// Turret fire of the gun emplacement: its volleys per burst (twin or single
// barrel) and its missile below 30 % health.
#include "weapons_fixture.h"
#include "weapons/bullet.h"
#include "weapons/missile.h"
#include "weapons/turret_fire.h"

#include <cmath>

namespace {

struct Counts {
  int bullets = 0, missiles = 0;
};

// Counts the shots alive right now by walking the direct children of two layers, bullets in the
// effects layer and missiles in the units layer. Released shots drop out, so callers must clear up
// or compare two counts.
Counts countShots() {
  Counts c;
  for (Node* n = GameGlobals::effectsLayer->firstChild; n; n = n->nextSibling) c.bullets += dynamic_cast<Bullet*>(n) != nullptr;
  for (Node* n = GameGlobals::unitsLayer->firstChild; n; n = n->nextSibling) c.missiles += dynamic_cast<Missile*>(n) != nullptr;
  return c;
}

}  // namespace

TEST_F(WeaponsTest, EmplacementFiresFourVolleysPerBurst) {
  const struct {
    u8 gunFlag;
    int bullets;
  } rows[] = {{1, 8}, {0, 4}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.gunFlag ? "twin barrels" : "single barrel");
    auto* gun = attach<Node>(GameGlobals::unitsLayer);
    placementAt(&gun->placement, 0, 50, 0);
    gun->updateTransform(true);
    RandomState seed{5};
    const CannonFireState s{&seed, r.gunFlag, 1.0f, 1.0f};
    // 2048 is a multiple of 32, so the 32 calls cover ticks 2048 to 2079, one whole period. Only
    // the tick number advances; no actors are run here, so the bullets can be checked where they
    // were created.
    GameGlobals::tick = 2048;  // a burst starting on a volley tick
    for (int t = 0; t < 32; t++) {
      fireCannon(gun, 0.0f, 0.0f, &s);
      ++GameGlobals::tick;
    }
    EXPECT_EQ(countShots().bullets, r.bullets);
    // The volleys fly straight ahead of an unturned emplacement at speed 2,
    // from 4 units out (each barrel 0.6 to the side).
    for (Node* n = GameGlobals::effectsLayer->firstChild; n; n = n->nextSibling) {
      auto* b = dynamic_cast<Bullet*>(n);
      if (!b) continue;
      EXPECT_NEAR(b->velocity.z, -2.0f, 1e-5);
      EXPECT_NEAR(b->placement.z, -4.0f, 1e-5);
      EXPECT_NEAR(std::fabs(b->placement.x), r.gunFlag ? 0.6f : 0.0f, 1e-5);
      EXPECT_EQ(b->shooter, gun);
      EXPECT_EQ(b->enemy, 1);
    }
    while (GameGlobals::effectsLayer->firstChild) GameGlobals::effectsLayer->firstChild->release();
    // The bullets name the gun as their shooter, so it goes after them.
    gun->release();
  }
}

TEST_F(WeaponsTest, DamagedEmplacementSometimesFiresAMissileAtTheHelicopter) {
  // The middle row pins the limit as strict: at exactly 0.3 no missile may come.
  const struct {
    f32 health;
    bool fires;
  } rows[] = {{0.29f, true}, {0.3f, false}, {1.0f, false}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.health);
    auto* gun = attach<Node>(GameGlobals::unitsLayer);
    gun->updateTransform(true);
    RandomState seed{77};
    const CannonFireState s{&seed, 0, r.health, 1.0f};
    int missiles = 0, chances = 0;
    for (u32 t = 4096; t < 4096 + 32 * 200; t++) {
      GameGlobals::tick = t;
      // Missiles stay in the units layer until the row ends, so only the difference tells what
      // this call made.
      const int before = countShots().missiles;
      fireCannon(gun, 0.0f, 0.0f, &s);
      const int made = countShots().missiles - before;
      EXPECT_LE(made, 1);
      if (made) {
        EXPECT_EQ(t & 31u, 0u);
      }
      missiles += made;
      chances += (t & 31u) == 0;
      while (GameGlobals::effectsLayer->firstChild) GameGlobals::effectsLayer->firstChild->release();
    }
    if (r.fires) {
      // One chance in four at each 32nd tick.
      EXPECT_GT(missiles, chances / 8);
      // 6400 ticks hold 200 chances, so about 50 missiles are expected and 26 to 99 pass.
      EXPECT_LT(missiles, chances / 2);
    } else {
      EXPECT_EQ(missiles, 0);
    }
    // The gun and the ground share this layer, so only missiles are released, with the next
    // sibling read before its neighbour goes.
    for (Node* n = GameGlobals::unitsLayer->firstChild; n;) {
      Node* next = n->nextSibling;
      if (dynamic_cast<Missile*>(n)) n->release();
      n = next;
    }
    gun->release();
  }
}
