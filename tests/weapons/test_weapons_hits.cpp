// Each projectile fired through its constructor at a recording target: what
// reaches the target (impact count, damage, impulse, source), when the
// blast follows and how large it is; the enemy bullet's look-ahead against
// a wall; the shooter's own box.
#include "weapons_fixture.h"
#include "weapons/bomb.h"
#include "weapons/bullet.h"
#include "weapons/missile.h"
#include "weapons/rocket.h"
#include "effects/debris.h"
#include "effects/explo.h"
#include "effects/glass_debris.h"
#include "effects/water_drop.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace {

// The impulse each weapon's message should carry, from its sender's state
// at the moment of delivery.
f32 impulseFromSender(MessageImpact* m) {
  if (auto* b = dynamic_cast<Bullet*>(m->sender)) return (f32)(300.0 * b->impulseFactor * approxLength(&b->velocity));
  if (auto* mi = dynamic_cast<Missile*>(m->sender)) return (f32)(500.0 * approxLength(&mi->velocity));
  if (auto* r = dynamic_cast<Rocket*>(m->sender)) return (f32)(250.0 * approxLength(&r->thrustVelocity));
  if (auto* b = dynamic_cast<Bomb*>(m->sender)) return (f32)(250.0 * approxLength(&b->fallVelocity));
  return -1;
}

struct WeaponCase {
  const char* name;
  std::function<Node*(Node* shooter)> fire;  // returns the projectile
  f32 damage;
  bool sourceIsShooter;
  int blastDelay;  // ticks from the hit to the blast; -1: none
  f32 radius, force, blastDamage;
};

Placement at(f32 x, f32 y, f32 z) {
  Placement p;
  placementAt(&p, x, y, z);
  return p;
}

}  // namespace

TEST_F(WeaponsTest, EachProjectileStrikesTheTargetOnceAndItsBlastFollowsOnTime) {
  const WeaponCase cases[] = {
      {"rifle bullet",
       [](Node* shooter) -> Node* {
         const Placement p = at(0, 5, 30);
         const Vec3 v{0, 0, -3};
         auto* b = poolNew<Bullet>(&p, &v, (u8)0, 4.0f, 0.25f, shooter);
         Node::addChild(GameGlobals::effectsLayer, b, false, -1, true);
         return b;
       },
       4.0f, true, -1, 0, 0, 0},
      {"cannon bullet",
       [](Node* shooter) -> Node* {
         const Placement p = at(0, 5, 30);
         const Vec3 v{0, 0, -2};
         auto* b = poolNew<Bullet>(&p, &v, (u8)1, 15.0f, 1.0f, shooter);
         Node::addChild(GameGlobals::effectsLayer, b, false, -1, true);
         return b;
       },
       15.0f, true, -1, 0, 0, 0},
      {"aimed missile",
       [](Node*) -> Node* {
         const Placement p = at(0, 5, 30);
         const Vec3 v{0, 0, -1}, dv{0, 0, -3};
         auto* m = poolNew<Missile>(&p, &v, &dv, 0.1f, 0.0f, 5.0f, 0.0f);
         Node::addChild(GameGlobals::unitsLayer, m, false, -1, true);
         return m;
       },
       4.0f, false, 6, 30, 15, 8},
      {"rocket",
       [](Node*) -> Node* {
         const Placement p = at(0, 5, 30);
         const Vec3 a{0, 0, -0.1f}, v{0, 0, -1};
         auto* r = poolNew<Rocket>(&p, &a, &v);
         Node::addChild(GameGlobals::unitsLayer, r, false, -1, true);
         return r;
       },
       2.0f, false, 4, 20, 10, 5},
      {"bomb",
       [](Node*) -> Node* {
         const Placement p = at(0, 40, 0);
         const Vec3 v{0, 0, 0};
         auto* b = poolNew<Bomb>(&p, &v);
         Node::addChild(GameGlobals::unitsLayer, b, false, -1, true);
         return b;
       },
       2.0f, false, 9, 50, 20, 25},
  };
  for (const WeaponCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto* target = attach<RecordingTarget>(GameGlobals::unitsLayer, 0.0f, 5.0f, 0.0f, 2.0f);
    target->onImpact = [](RecordingTarget* t, MessageImpact* m) { t->expectedImpulse = impulseFromSender(m); };
    // The shooter stands behind the muzzle; only bullets name it.
    Node* shooter = attach<Node>(GameGlobals::unitsLayer);
    Node* projectile = c.fire(shooter);
    int n = 0;
    while (target->impacts.empty() && n < 200) {
      tick();
      n++;
    }
    ASSERT_EQ(target->impacts.size(), 1u);
    const ImpactRecord hit = target->impacts[0];
    EXPECT_EQ(hit.sender, projectile);
    EXPECT_FLOAT_EQ(hit.damage, c.damage);
    EXPECT_GT(hit.impulse, 0.0f);
    EXPECT_FLOAT_EQ(hit.impulse, target->expectedImpulse);
    EXPECT_EQ(hit.source, c.sourceIsShooter ? shooter : nullptr);
    EXPECT_NEAR(approxLength(&hit.direction), 1.0f, 0.2f);
    ticks(20);
    EXPECT_EQ(target->impacts.size(), 1u) << "the projectile is gone after its hit";
    if (c.blastDelay < 0) {
      EXPECT_TRUE(target->blasts.empty());
    } else {
      ASSERT_EQ(target->blasts.size(), 1u);
      EXPECT_EQ((int)(target->blasts[0].tick - hit.tick), c.blastDelay);
      EXPECT_FLOAT_EQ(target->blasts[0].radius, c.radius);
      EXPECT_FLOAT_EQ(target->blasts[0].force, c.force);
      EXPECT_FLOAT_EQ(target->blasts[0].damage, c.blastDamage);
    }
    target->release();
    shooter->release();
  }
}

TEST_F(WeaponsTest, BulletImpulseIsThreeHundredTimesFactorTimesSpeed) {
  // The cannon shell: factor 1.0 at speed 2 gives 600; a rifleman's shot at
  // speed 3 with factor 0.25 gives 225 (the push these make on the
  // helicopter is measured in the player's tests).
  const struct {
    f32 speed, factor, impulse;
  } rows[] = {{2, 1.0f, 600}, {3, 0.25f, 225}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.impulse);
    auto* target = attach<RecordingTarget>(GameGlobals::unitsLayer, 0.0f, 5.0f, 0.0f, 2.0f);
    const Placement p = at(0, 5, 20);
    const Vec3 v{0, 0, -r.speed};
    Node::addChild(GameGlobals::effectsLayer, poolNew<Bullet>(&p, &v, (u8)1, 1.0f, r.factor, nullptr), false, -1, true);
    ticks(20);
    ASSERT_EQ(target->impacts.size(), 1u);
    EXPECT_FLOAT_EQ(target->impacts[0].impulse, r.impulse);
    target->release();
  }
}

TEST_F(WeaponsTest, EnemyBulletLooksAheadButStillHitsOnTheCrossingTick) {
  // A wall whose face is at z 0; bullets at speed 3 from distance d. The hit
  // must come on the act whose move crosses the face, with or without the
  // look-ahead's skipped sweeps.
  const struct {
    f32 distance;
    u8 enemy;
  } rows[] = {{10, 1}, {25, 1}, {40, 1}, {10, 0}, {25, 0}};
  for (const auto& r : rows) {
    SCOPED_TRACE(std::string("distance ") + std::to_string((int)r.distance) + (r.enemy ? " enemy" : " player"));
    auto* wall = attach<RecordingTarget>(GameGlobals::unitsLayer, 0.0f, 5.0f, -5.0f, 5.0f);
    const Placement p = at(0, 5, r.distance);
    const Vec3 v{0, 0, -3};
    auto* b = poolNew<Bullet>(&p, &v, r.enemy, 1.0f, 1.0f, nullptr);
    Node::addChild(GameGlobals::effectsLayer, b, false, -1, true);
    int expectedAct = 1;
    while (r.distance - 3 * expectedAct >= 0) expectedAct++;
    int acts = 0;
    while (wall->impacts.empty() && acts < 40) {
      tick();
      acts++;
    }
    EXPECT_EQ(acts, expectedAct);
    wall->release();
  }
}

TEST_F(WeaponsTest, BulletFliesThroughItsShooterAndEndsSilentlyAfterFortyActs) {
  // The shooter's box wraps the muzzle; the target lies behind it.
  auto* shooter = attach<RecordingTarget>(GameGlobals::unitsLayer, 0.0f, 5.0f, 20.0f, 3.0f);
  auto* target = attach<RecordingTarget>(GameGlobals::unitsLayer, 0.0f, 5.0f, 0.0f, 2.0f);
  const Placement p = at(0, 5, 22);
  const Vec3 v{0, 0, -3};
  Node::addChild(GameGlobals::effectsLayer, poolNew<Bullet>(&p, &v, (u8)1, 4.0f, 0.25f, shooter), false, -1, true);
  ticks(10);
  EXPECT_TRUE(shooter->impacts.empty());
  EXPECT_EQ(target->impacts.size(), 1u);

  // Up and away: nothing to hit, gone on the 40th act, nothing left behind.
  const Placement up = at(0, 50, 0);
  const Vec3 rise{0, 1, 0};
  // Earlier hit effects run out meanwhile: wait until they are gone.
  ticks(80);
  ASSERT_EQ(childCount(GameGlobals::effectsLayer), 0);
  Node::addChild(GameGlobals::effectsLayer, poolNew<Bullet>(&up, &rise, (u8)0, 4.0f, 0.25f, nullptr), false, -1, true);
  ticks(39);
  EXPECT_EQ(childCount(GameGlobals::effectsLayer), 1);
  tick();
  EXPECT_EQ(childCount(GameGlobals::effectsLayer), 0);
  EXPECT_EQ(childCount(GameGlobals::debrisLayer), 0);
}

TEST_F(WeaponsTest, BulletIntoWaterSplashesWithoutMessageOrHole) {
  auto* pond = attach<RecordingTarget>(GameGlobals::unitsLayer, 0.0f, 5.0f, 0.0f, 2.0f);
  pond->kinds = CollisionKind::Solid | CollisionKind::Water | CollisionKind::NoDecal;
  const Placement p = at(0, 5, 20);
  const Vec3 v{0, 0, -3};
  Node::addChild(GameGlobals::effectsLayer, poolNew<Bullet>(&p, &v, (u8)0, 4.0f, 0.25f, nullptr), false, -1, true);
  const int holesBefore = 50 - GameGlobals::bulletholeBudget.free;
  ticks(10);
  EXPECT_TRUE(pond->impacts.empty());
  EXPECT_EQ(50 - GameGlobals::bulletholeBudget.free, holesBefore);
  EXPECT_EQ(pond->firstChild, nullptr);
}

TEST_F(WeaponsTest, HomingMissileWithAStandingLauncherLeadsItsTargetWithoutNaN) {
  // Launched at rest (speed 0): the intercept time is the longest lead, not
  // a division by zero; the missile still reaches a moving target.
  EXPECT_FLOAT_EQ(interceptTicks(30.0f, 0.0f), 20.0f);
  EXPECT_FLOAT_EQ(interceptTicks(0.0f, 0.0f), 20.0f);
  EXPECT_FLOAT_EQ(interceptTicks(std::nanf(""), 1.0f), 1.0f);
  EXPECT_FLOAT_EQ(interceptTicks(30.0f, 3.0f), 10.0f);
  EXPECT_FLOAT_EQ(interceptTicks(300.0f, 3.0f), 20.0f);
  EXPECT_FLOAT_EQ(interceptTicks(1.0f, 3.0f), 1.0f);

  auto* target = attach<RecordingTarget>(GameGlobals::unitsLayer, 0.0f, 5.0f, 0.0f, 1.0f);
  target->kinds = CollisionKind::Hostile;  // not solid: only the proximity rule can end it
  const Placement p = at(0, 5, 40);
  const Vec3 rest{0, 0, 0}, cruise{0, 0, -3};
  auto* m = poolNew<Missile>(target, &p, &rest, &cruise, 0.1f, nullptr, (u8)1);
  Node::addChild(GameGlobals::unitsLayer, m, false, -1, true);
  tick();
  EXPECT_TRUE(std::isfinite(m->aimPoint.x) && std::isfinite(m->aimPoint.y) && std::isfinite(m->aimPoint.z));
  int n = 1;
  while (target->blasts.empty() && n < 150) {
    target->placement.x += 0.2f;
    target->updateTransform(true);
    tick();
    n++;
  }
  ASSERT_EQ(target->blasts.size(), 1u) << "the proximity rule set off the missile near the moving target";
  const Vec3 c = target->blasts[0].centre;
  EXPECT_LT(std::fabs(c.z), 8.0f);
}

TEST_F(WeaponsTest, BombFallsQuadraticallyAndBurstsInTheAirAtLifeEnd) {
  const Placement p = at(0, 300, 0);
  const Vec3 still{0, 0, 0};
  auto* b = poolNew<Bomb>(&p, &still);
  Node::addChild(GameGlobals::unitsLayer, b, false, -1, true);
  const f32 drops[] = {0, 0.02f, 0.04f, 0.06f};
  f32 y = 300;
  for (f32 d : drops) {
    tick();
    EXPECT_NEAR(y - b->placement.y, d, 1e-4);
    y = b->placement.y;
  }
  ticks(145);
  EXPECT_NEAR(300 - b->placement.y, 220.5f, 0.05f);  // 149 moves
  auto* witness = attach<RecordingTarget>(GameGlobals::unitsLayer, 0.0f, 79.0f, 0.0f, 2.0f);
  witness->kinds = 0;
  tick();  // the 150th act: the air burst
  ticks(10);
  ASSERT_EQ(witness->blasts.size(), 1u);
  EXPECT_NEAR(witness->blasts[0].centre.y, 79.5f, 0.05f);
}

// In the open a shell moves each tick by its carried velocity plus its own,
// the carried one keeping 98 % (rocket) or 99 % (bomb) of itself; the
// rocket's own velocity gains the thrust, the bomb's falls 0.02 a tick. Its
// smoke puffs are 1.5 (rocket) or 1 (bomb) across.
TEST_F(WeaponsTest, ShellsFlyByTheirCarriedAndOwnVelocitiesToTheBit) {
  for (bool rocket : {true, false}) {
    SCOPED_TRACE(rocket ? "rocket" : "bomb");
    const Placement p = at(0, 150, 0);
    const Vec3 thrust{0.01f, 0.0f, -0.02f};
    Vec3 carried{0.5f, 0.1f, 0.3f}, own{0, 0, 0};
    Node* shell = rocket ? static_cast<Node*>(poolNew<Rocket>(&p, &thrust, &carried))
                         : static_cast<Node*>(poolNew<Bomb>(&p, &carried));
    Node::addChild(GameGlobals::unitsLayer, shell, false, -1, true);
    Vec3 want{p.x, p.y, p.z};
    for (int i = 0; i < 40; ++i) {
      SCOPED_TRACE(i);
      tick();
      want.x += carried.x + own.x;
      want.y += carried.y + own.y;
      want.z += carried.z + own.z;
      const f32 keep = rocket ? (f32)0.98 : (f32)0.99;
      carried = {carried.x * keep, carried.y * keep, carried.z * keep};
      if (rocket)
        own = {own.x + thrust.x, own.y + thrust.y, own.z + thrust.z};
      else
        own.y = (f32)(own.y - 0.02);
      ASSERT_EQ(shell->placement.x, want.x);
      ASSERT_EQ(shell->placement.y, want.y);
      ASSERT_EQ(shell->placement.z, want.z);
    }
    int puffs = 0;
    for (Node* c = GameGlobals::effectsLayer->firstChild; c; c = c->nextSibling)
      if (auto* e = dynamic_cast<Explo*>(c)) {
        if (e->velocity.x != 0.0f || e->velocity.y != 0.0f || e->velocity.z != 0.0f) continue;
        EXPECT_EQ(e->targetSize, rocket ? 1.5f : 1.0f);
        ++puffs;
      }
    EXPECT_GT(puffs, 5);
    EXPECT_LT(puffs, 35);
    shell->release();
    while (Node* c = GameGlobals::effectsLayer->firstChild) c->release();
  }
}

TEST_F(WeaponsTest, OnlyEnemyBulletsStrikeTheHelicopter) {
  // A box that answers only Player queries, as the helicopter does.
  const struct {
    u8 enemy;
    f32 speed, factor;
    size_t hits;
    f32 impulse;
  } rows[] = {{1, 2, 1.0f, 1, 600}, {1, 3, 0.25f, 1, 225}, {0, 3, 0.25f, 0, 0}};
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << (r.enemy ? "enemy" : "player") << " bullet, impulse " << r.impulse);
    auto* heli = attach<RecordingTarget>(GameGlobals::unitsLayer, 0.0f, 30.0f, 0.0f, 2.0f);
    heli->kinds = CollisionKind::Player;
    const Placement p = at(0, 30, 20);
    const Vec3 v{0, 0, -r.speed};
    Node::addChild(GameGlobals::effectsLayer, poolNew<Bullet>(&p, &v, r.enemy, 1.0f, r.factor, nullptr), false, -1, true);
    ticks(20);
    ASSERT_EQ(heli->impacts.size(), r.hits);
    if (r.hits) {
      EXPECT_FLOAT_EQ(heli->impacts[0].impulse, r.impulse);
    }
    heli->release();
  }
}

TEST_F(WeaponsTest, HitBurstsThrowShardsAndPiecesByWeaponAndDensity) {
  // A steep glass pane (its face toward +z) and the pieces each weapon's
  // hit throws under the debris layer.
  enum Weapon { kBullet, kMissile, kRocket, kBomb };
  const struct {
    Weapon weapon;
    f32 density;
    bool glass;
    int shards, pieces;
  } rows[] = {
      {kBullet, 1.0f, true, 3, 3},   {kBullet, 0.5f, true, 2, 2},    {kBullet, 0.25f, false, 0, 1},
      {kMissile, 1.0f, true, 10, 7}, {kMissile, 0.25f, true, 3, 2},  {kRocket, 1.0f, true, 5, 4},
      {kRocket, 1.0f, false, 0, 4},  {kBomb, 1.0f, true, 15, 10},    {kBomb, 0.5f, false, 0, 5},
  };
  const char* names[] = {"bullet", "missile", "rocket", "bomb"};
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << names[r.weapon] << " density " << r.density << (r.glass ? " glass" : ""));
    GameGlobals::effectDensity = r.density;
    auto* pane = attach<RecordingTarget>(GameGlobals::unitsLayer, 0.0f, 10.0f, 0.0f, 3.0f);
    pane->kinds = CollisionKind::Solid | (r.glass ? CollisionKind::Glass : 0u) | CollisionKind::NoDecal;
    const Placement p = at(0, 10, 20);
    const Vec3 slow{0, 0, -1}, fast{0, 0, -3};
    switch (r.weapon) {
      case kBullet:
        Node::addChild(GameGlobals::effectsLayer, poolNew<Bullet>(&p, &fast, (u8)0, 1.0f, 1.0f, nullptr), false, -1, true);
        break;
      case kMissile:
        Node::addChild(GameGlobals::unitsLayer, poolNew<Missile>(&p, &fast, &fast, 0.1f, 0.0f, 10.0f, -10.0f), false, -1,
                       true);
        break;
      case kRocket: {
        const Vec3 a{0, 0, -0.05f};
        Node::addChild(GameGlobals::unitsLayer, poolNew<Rocket>(&p, &a, &slow), false, -1, true);
        break;
      }
      case kBomb: {
        // Thrown sideways into the pane's face.
        Node::addChild(GameGlobals::unitsLayer, poolNew<Bomb>(&p, &fast), false, -1, true);
        break;
      }
    }
    int n = 0;
    while (pane->impacts.empty() && n++ < 100) tick();
    ASSERT_EQ(pane->impacts.size(), 1u);
    int shards = 0, pieces = 0;
    for (Node* c = GameGlobals::debrisLayer->firstChild; c; c = c->nextSibling) {
      shards += dynamic_cast<GlassDebris*>(c) != nullptr;
      pieces += dynamic_cast<Debris*>(c) != nullptr;
    }
    EXPECT_EQ(shards, r.shards);
    EXPECT_EQ(pieces, r.pieces);
    pane->release();
    ticks(20);
    for (Node* layer : {GameGlobals::debrisLayer, GameGlobals::effectsLayer})
      while (layer->firstChild) layer->firstChild->release();
  }
}

TEST_F(WeaponsTest, RocketAcceleratesFromRestAndLooksAheadFourTicks) {
  // Zero launch velocity: it moves 0, a, 2a, ... on its successive acts.
  const Placement p = at(0, 100, 0);
  const Vec3 a{0, 0, -0.1f}, rest{0, 0, 0};
  auto* r = poolNew<Rocket>(&p, &a, &rest);
  Node::addChild(GameGlobals::unitsLayer, r, false, -1, true);
  f32 z = 0;
  for (int k = 0; k < 6; k++) {
    tick();
    EXPECT_NEAR(z - r->placement.z, 0.1f * k, 1e-5) << k;
    z = r->placement.z;
  }
  // Nothing ahead: one sweeping act in five (look-ahead 4 skipped acts).
  EXPECT_GE(r->lookAhead, 0);
  int skipped = 0;
  for (int k = 0; k < 10; k++) {
    const i16 before = r->lookAhead;
    tick();
    skipped += before > 0;
  }
  EXPECT_EQ(skipped, 8);
}

TEST_F(WeaponsTest, MissileIgnoresItsOwnerAndHomesOntoAStandingTarget) {
  // Fired from inside its owner's box: it leaves without a hit, and ends
  // within 5 units of a standing target that no sweep can find.
  auto* owner = attach<RecordingTarget>(GameGlobals::unitsLayer, 0.0f, 10.0f, 30.0f, 3.0f);
  auto* target = attach<RecordingTarget>(GameGlobals::unitsLayer, 15.0f, 10.0f, -10.0f, 1.0f);
  target->kinds = CollisionKind::Hostile;
  const Placement p = at(0, 10, 30);
  const Vec3 v{0, 0, -1}, dv{0, 0, -2};
  auto* m = poolNew<Missile>(target, &p, &v, &dv, 0.1f, owner, (u8)0);
  Node::addChild(GameGlobals::unitsLayer, m, false, -1, true);
  ticks(100);
  EXPECT_TRUE(owner->impacts.empty());
  EXPECT_TRUE(target->impacts.empty());
  ASSERT_EQ(target->blasts.size(), 1u);
  const Vec3 c = target->blasts[0].centre;
  const Vec3 d{c.x - 15.0f, c.y - 10.0f, c.z + 10.0f};
  EXPECT_LT(d.x * d.x + d.y * d.y + d.z * d.z, 25.0f + 1e-3f);
  // The explosion gave the target's observer back.
  EXPECT_EQ(target->firstChild, nullptr);
  EXPECT_EQ(std::count(target->others.begin(), target->others.end(), MessageType::ChildRemoved), 1);
}

TEST_F(WeaponsTest, ShellBlastsInWaterSplashByTheirOwnSizesAndThrowNoDebris) {
  // Each shell blasts on the water at the origin: one ring and its rising
  // plumes, the first plume's size growing by 2 and 4 for the next ones.
  // The rocket's 0.7 s ring is 20 ticks: 0.7f x 30 truncates.
  const struct {
    const char* name;
    f32 ringAlpha;
    u16 ringTicks;
    f32 firstPlume;
    int plumes;
  } rows[] = {{"missile", 1.5f, 30, 8.0f, 3}, {"rocket", 1.0f, 20, 8.0f, 2}, {"bomb", 1.5f, 30, 10.0f, 3}};
  const Vec3 on{0, 0, 0}, up{0, 1, 0}, still{0, 0, 0}, ahead{0, 0, 1};
  const Placement p = at(0, 1, 0);
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    const std::string name = r.name;
    if (name == "missile")
      Missile::explode(attach<Missile>(GameGlobals::unitsLayer, &p, &still, &ahead, 0.1f, 0.0f, 0.0f, 0.0f), &on, &up,
                       0, 0, 0, 1, 0.25f);
    else if (name == "rocket")
      Rocket::explode(attach<Rocket>(GameGlobals::unitsLayer, &p, &ahead, &still), &on, &up, 0, 0, 0, 1, 0.25f);
    else
      Bomb::explode(attach<Bomb>(GameGlobals::unitsLayer, &p, &still), &on, &up, 0, 0, 0, 1, 0.25f);
    std::vector<const WaterDrop*> rings;
    std::vector<f32> plumes;  // oldest first
    for (Node* c = GameGlobals::effectsLayer->firstChild; c; c = c->nextSibling) {
      if (auto* d = dynamic_cast<const WaterDrop*>(c)) rings.push_back(d);
      if (auto* e = dynamic_cast<const Explo*>(c))
        if (e->velocity.y > 0) plumes.insert(plumes.begin(), e->targetSize);
    }
    ASSERT_EQ(rings.size(), 1u);
    EXPECT_EQ(rings[0]->alpha, r.ringAlpha);
    EXPECT_EQ(rings[0]->life, r.ringTicks);
    ASSERT_EQ(plumes.size(), (size_t)r.plumes);
    for (int i = 0; i < r.plumes; ++i) EXPECT_EQ(plumes[i], r.firstPlume + 2 * i) << i;
    int pieces = 0;
    for (Node* c = GameGlobals::debrisLayer->firstChild; c; c = c->nextSibling)
      pieces += dynamic_cast<Debris*>(c) != nullptr;
    EXPECT_EQ(pieces, 0);
    for (Node* layer : {GameGlobals::debrisLayer, GameGlobals::effectsLayer})
      while (layer->firstChild) layer->firstChild->release();
    ticks(20);
  }
}
