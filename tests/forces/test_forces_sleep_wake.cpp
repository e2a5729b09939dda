// Sleep and wake of the ground units: a block of the city builds a unit
// through the spawner step, the unit is changed (hurt, alarmed, tagged,
// killed, destroyed), the block streams out and back in, and the unit must
// come back as it was: the same state, the same child id, the same place, and
// on the radar at its last position while it slept.
#include <gtest/gtest.h>

#include "../city/recording_mission.h"
#include "../effects/effects_fixture.h"
#include "effects/decals.h"
#include "effects/power_up.h"
#include "engine/egg.h"
#include "engine/gfx/mesh.h"
#include "engine/mesh_data.h"
#include "engine/message.h"
#include "forces/register_forces.h"
#include "forces/unit_eggs.h"
#include "rules/spawn_table.h"
#include "tests/city/stand_in_units.h"

namespace {

// Exact float equality, for vectors that are only copied between records; the trace names the
// vector when a component differs.
void expectSameVec(const Vec3& a, const Vec3& b, const char* what) {
  SCOPED_TRACE(what);
  EXPECT_EQ(a.x, b.x);
  EXPECT_EQ(a.y, b.y);
  EXPECT_EQ(a.z, b.z);
}

// For positions that went through the block's matrix and back through its inverse, where rounding
// rules out exact equality; 1e-3 absorbs that and still catches a wrong frame.
void expectNearVec(const Vec3& a, const Vec3& b, const char* what) {
  SCOPED_TRACE(what);
  EXPECT_NEAR(a.x, b.x, 1e-3);
  EXPECT_NEAR(a.y, b.y, 1e-3);
  EXPECT_NEAR(a.z, b.z, 1e-3);
}

// Every field of the record, so a field the copy forgets shows by name.
void expectSameManState(const ManState& a, const ManState& b) {
  expectSameVec(a.areaMin, b.areaMin, "areaMin");
  expectSameVec(a.areaMax, b.areaMax, "areaMax");
  expectSameVec(a.nextPosition, b.nextPosition, "nextPosition");
  expectSameVec(a.heading, b.heading, "heading");
  expectSameVec(a.steer, b.steer, "steer");
  EXPECT_EQ(a.persistent, b.persistent);
  EXPECT_EQ(a.seen, b.seen);
  EXPECT_EQ(a.seed.seed, b.seed.seed);
  EXPECT_EQ(a.speed, b.speed);
  EXPECT_EQ(a.health, b.health);
  EXPECT_EQ(a.look, b.look);
  EXPECT_EQ(a.pose, b.pose);
  EXPECT_EQ(a.missionTag, b.missionTag);
  EXPECT_EQ(a.alarmed, b.alarmed);
}

// The rebuilt emplacement's smoke draws from its generator at once, so its
// seed is compared only in the egg.
void expectSameCannonState(const CannonState& a, const CannonState& b, bool seed = true) {
  if (seed) {
    EXPECT_EQ(a.seed.seed, b.seed.seed);
  }
  EXPECT_EQ(a.health, b.health);
  EXPECT_EQ(a.maxHealth, b.maxHealth);
  EXPECT_EQ(a.deathCountdown, b.deathCountdown);
  EXPECT_EQ(a.twinBarrels, b.twinBarrels);
  EXPECT_EQ(a.phase, b.phase);
  EXPECT_EQ(a.missionTag, b.missionTag);
  EXPECT_EQ(a.persistent, b.persistent);
}

void expectSameWreckState(const CarWreckState& a, const CarWreckState& b) {
  EXPECT_EQ(a.mesh, b.mesh);
  EXPECT_EQ(a.textureId, b.textureId);
  EXPECT_EQ(a.persistent, b.persistent);
  EXPECT_EQ(a.scale, b.scale);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(a.diffuse[i], b.diffuse[i]);
    EXPECT_EQ(a.loadColour[i], b.loadColour[i]);
  }
  expectSameVec(a.angles, b.angles, "angles");
}

// Holds one streamed block at a time. A test calls buildBlock, changes the unit, calls streamOut,
// inspects sleepingEgg, then calls buildBlock again and looks for the woken unit with only<T>().
// buildBlock overwrites the block pointer, so the previous block must have been released first.
class SleepWakeTest : public EffectsTest {
 protected:
  // The same child id for every build, so a rebuilt block finds the basket its predecessor left in
  // the units layer.
  static constexpr u16 kBlockId = 9;
  RecordingMission mission;
  Node* block = nullptr;

  void SetUp() override {
    EffectsTest::SetUp();
    spawnTableUseStandIns();
    registerForces();
    GameGlobals::mission = &mission;
    GameGlobals::skillFactor = 1.0f;
    GameGlobals::markers = nullptr;
  }
  void TearDown() override {
    if (block) block->release();
    block = nullptr;
    // Eggs left in the layer's baskets go with it.
    while (GameGlobals::unitsLayer->firstChild) GameGlobals::unitsLayer->firstChild->release();
    for (int i = 0; i < 600; ++i) tick();
    GameGlobals::mission = nullptr;
    EffectsTest::TearDown();
    GameGlobals::markers = nullptr;
    spawnTableUseStandIns();
  }

  // The streamed block: moved and turned, so a position kept in the wrong
  // frame comes back elsewhere. Two generated fillers come first, so the
  // unit's id is not the first one.
  template <class Make>
  Node* buildBlock(Make make) {
    block = poolNew<Node>();
    // An offset of 120, 3, -40 and a yaw of 30 degrees put local and world positions far apart,
    // well beyond the 1e-3 tolerance of expectNearVec.
    block->placement = Placement{120.0f, 3.0f, -40.0f, 0.0f, 30.0f, 0.0f};
    Node::addChild(GameGlobals::unitsLayer, block, false, kBlockId, true);
    for (int i = 0; i < 2; ++i) spawnStep(block, false, [] { return static_cast<Node*>(poolNew<Node>()); });
    // Returns the unit that make built, or null when an egg with this id was hatched in its place.
    // Tests use the null as proof of waking.
    return spawnStep(block, false, make);
  }
  // Clears the pointer as well, so TearDown does not release the block a second time. Pointers to
  // its units are dead after this call, which is why tests copy state and positions beforehand.
  void streamOut() {
    block->release();
    block = nullptr;
  }
  // Counts the whole global list, markers of sleeping eggs as well as those of units awake.
  static int markerCount() {
    int n = 0;
    for (Marker* m = GameGlobals::markers; m; m = m->next) ++n;
    return n;
  }
  // The egg the block left in the units layer's basket under kBlockId.
  static Egg* sleepingEgg() {
    // Null without a basket. Looking at the first egg is enough, because each test changes a
    // single unit and the fillers leave none.
    Basket* b = GameGlobals::unitsLayer->findBasket(kBlockId);
    return b ? b->eggs : nullptr;
  }
  // Finds a woken unit among the block's children, since buildBlock returns null for it. None
  // found gives null without a failure, so callers assert when they need one; two or more is a
  // failure, as a unit must not be both hatched and built anew.
  template <class T>
  T* only() {
    T* found = nullptr;
    int n = 0;
    for (Node* c = block->firstChild; c; c = c->nextSibling)
      if (T* t = dynamic_cast<T*>(c)) {
        found = t;
        ++n;
      }
    EXPECT_LE(n, 1);
    return found;
  }
  // Elements 12 to 14 of the matrix hold its translation.
  static Vec3 worldOf(const Node* n) { return Vec3{n->world.m[12], n->world.m[13], n->world.m[14]}; }

  // Fixed seed, area and look, so two calls give identical men. The test of the unchanged man
  // depends on that.
  static Node* newMan() {
    const Vec3 lo{-10.0f, 0.0f, -10.0f}, hi{10.0f, 0.0f, 10.0f};
    return newManRoaming(RandomState{77}, &lo, &hi, u8(2), 2.0f);
  }
  static Node* newGun() {
    Placement p;
    placementAt(&p, 4.0f, 0.0f, 6.0f);
    return newCannon(RandomState{5}, &p);
  }
};

// Each case goes through the full cycle: build, change, sleep, wake, sleep again, and finally
// discard the egg, following the radar marker from owner to owner.
TEST_F(SleepWakeTest, ManRoamingComesBackAlarmedTaggedOrDead) {
  struct Case {
    const char* what;
    bool tag;
    bool kill;
  };
  const Case cases[] = {{"alarmed target", true, false}, {"shot dead", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ManRoaming* man = dynamic_cast<ManRoaming*>(buildBlock(newMan));
    ASSERT_NE(man, nullptr) << "the table builds the real class";
    const u16 id = man->childId;
    man->alarmed = 1;
    // Low enough that the hit of 9 damage below kills him, and a value to recognise after waking.
    man->health = 5.0f;
    // In the other case the test never sets persistent, yet the man must still leave an egg and
    // wake with the flag at 1.
    if (c.tag) {
      man->missionTag = 3;
      man->persistent = 1;
      Marker::setKind(man, MarkerKind::Target);
    }
    if (c.kill) {
      MessageImpact hit(nullptr);
      hit.damage = 9.0f;
      hit.impulse = 1.0f;
      hit.direction = {1.0f, 0.0f, 0.0f};
      man->receive(&hit);
      ASSERT_EQ(man->pose, static_cast<u8>(ManPose::Dead));
    }
    // Copies just the ManState part while the man is alive; after streamOut he must not be read.
    const ManState before = *static_cast<ManState*>(man);
    Vec3 at;
    man->getPosition(&at);
    // Read after the hit, not assumed, because the marker checks below depend on whether he has
    // one at all.
    const u32 kindBefore = man->kind;

    streamOut();
    EggMan* egg = dynamic_cast<EggMan*>(sleepingEgg());
    ASSERT_NE(egg, nullptr);
    EXPECT_EQ(egg->childId, id);
    expectSameManState(egg->state, before);
    expectSameVec(egg->position, at, "egg at the man's world position");
    EXPECT_EQ(egg->kind, kindBefore);
    EXPECT_EQ(markerCount(), kindBefore ? 1 : 0) << "a sleeping target stays on the radar";
    if (kindBefore) {
      Vec3 radar;
      GameGlobals::markers->getPosition(&radar);
      expectSameVec(radar, at, "radar position while asleep");
    }

    EXPECT_EQ(buildBlock(newMan), nullptr) << "the egg is hatched, nothing new is built";
    ManRoaming* back = only<ManRoaming>();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->childId, id);
    EXPECT_EQ(block->nextChildId, id + 1) << "the ids after it stay where they were";
    EXPECT_EQ(block->eggs, nullptr);
    EXPECT_EQ(back->health, before.health);
    EXPECT_EQ(back->pose, before.pose);
    EXPECT_EQ(back->alarmed, before.alarmed);
    EXPECT_EQ(back->missionTag, before.missionTag);
    EXPECT_EQ(back->look, before.look);
    EXPECT_EQ(back->persistent, 1);
    expectSameVec(back->areaMin, before.areaMin, "areaMin");
    expectSameVec(back->areaMax, before.areaMax, "areaMax");
    EXPECT_EQ(back->kind, kindBefore);
    EXPECT_EQ(markerCount(), kindBefore ? 1 : 0) << "the marker moved from the egg to the man";
    Vec3 local;
    // nextPosition is in the block's frame and lies one heading ahead of where he stands. The
    // world position is therefore brought back through the rebuilt block's inverse and the heading
    // added; for the dead man the heading is zero and the place itself remains.
    transformPoint(&local, &block->inverseWorld, &at);
    expectNearVec(back->nextPosition, Vec3{local.x + back->heading.x, local.y, local.z + back->heading.z},
                  "wakes where he slept");
    BloodPool* blood = nullptr;
    for (Node* n = back->firstChild; n; n = n->nextSibling)
      if (BloodPool* b = dynamic_cast<BloodPool*>(n)) blood = b;
    EXPECT_EQ(blood != nullptr, c.kill) << "a dead man lies in his blood again";
    if (c.kill) {
      expectSameVec(back->heading, Vec3{0.0f, 0.0f, 0.0f}, "the dead do not walk");
      // The pool wakes at a fixed size with no spreading time left, rather than growing afresh
      // under a man long dead.
      EXPECT_EQ(blood->size, 0.7f);
      EXPECT_EQ(blood->spreadSeconds, 0);
    }
    block->release();
    block = nullptr;
    EXPECT_EQ(markerCount(), kindBefore ? 1 : 0);
    // takeBasket removes the basket from the layer, where findBasket only looks. Left there, its
    // egg would hatch in the next case, which uses the same block id.
    Basket* b = GameGlobals::unitsLayer->takeBasket(kBlockId);
    ASSERT_NE(b, nullptr) << "released again, he sleeps again";
    b->release();
    EXPECT_EQ(markerCount(), 0) << "a released egg leaves the radar";
  }
}

// A man nothing has happened to costs no egg: the same seed and id make him again. Even the basket
// must be absent, not merely empty.
TEST_F(SleepWakeTest, AnUnchangedManIsRegeneratedNotKept) {
  ManRoaming* man = dynamic_cast<ManRoaming*>(buildBlock(newMan));
  ASSERT_NE(man, nullptr);
  const u16 id = man->childId;
  const ManState fresh = *static_cast<ManState*>(man);
  streamOut();
  EXPECT_EQ(sleepingEgg(), nullptr);
  EXPECT_EQ(GameGlobals::unitsLayer->findBasket(kBlockId), nullptr);
  ManRoaming* again = dynamic_cast<ManRoaming*>(buildBlock(newMan));
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->childId, id);
  // Includes the generator's seed, so it holds only because no tick runs between building and
  // copying.
  expectSameManState(*static_cast<ManState*>(again), fresh);
}

// A blast of 20 leaves the gun hurt in phase 1, one of 60 takes it to phase 2. Both must leave an
// egg and wake with the smoke going.
TEST_F(SleepWakeTest, CannonComesBackHurtSmokingOrRuined) {
  struct Case {
    const char* what;
    f32 blast;
    bool ruin;
  };
  const Case cases[] = {{"hurt, smoking, hostile", 20.0f, false}, {"exploded ruin", 60.0f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Cannon* gun = dynamic_cast<Cannon*>(buildBlock(newGun));
    ASSERT_NE(gun, nullptr);
    const u16 id = gun->childId;
    Vec3 at;
    gun->getPosition(&at);
    MessageBlast m(&at, 10.0f, 0.0f, c.blast);
    gun->receive(&m);
    // The ruin comes some ticks after the blast, so wait for phase 2, at most 100 ticks; the
    // ASSERT below reports a gun that never got there. The hurt case skips the loop.
    for (int i = 0; c.ruin && gun->phase != 2 && i < 100; ++i) tick();
    ASSERT_EQ(gun->phase, c.ruin ? 2 : 1);
    // Nothing in the test sets this flag, unlike the tagged man's.
    ASSERT_EQ(gun->persistent, 1);
    const CannonState before = *static_cast<CannonState*>(gun);
    const u32 kindBefore = gun->kind;

    streamOut();
    EggCannon* egg = dynamic_cast<EggCannon*>(sleepingEgg());
    ASSERT_NE(egg, nullptr);
    EXPECT_EQ(egg->childId, id);
    expectSameCannonState(egg->state, before);
    expectSameVec(egg->position, at, "egg at the emplacement");
    EXPECT_EQ(egg->kind, kindBefore);
    EXPECT_EQ(markerCount(), kindBefore ? 1 : 0);

    EXPECT_EQ(buildBlock(newGun), nullptr);
    Cannon* back = only<Cannon>();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->childId, id);
    expectSameCannonState(*back, before, false);
    EXPECT_EQ(back->kind, kindBefore);
    EXPECT_NE(back->smoke, nullptr) << "hurt below three quarters: it smokes again";
    expectNearVec(worldOf(back), at, "same place");
    EXPECT_TRUE(back->isLinked());
    block->release();
    block = nullptr;
    if (Basket* b = GameGlobals::unitsLayer->takeBasket(kBlockId)) b->release();
    // Lets what the blast and the smoke left behind run down before the next case builds its
    // block.
    for (int i = 0; i < 200; ++i) tick();
  }
  EXPECT_EQ(markerCount(), 0);
}

// The test changes nothing on the wreck after building it, and still expects an egg, unlike for an
// unchanged man.
TEST_F(SleepWakeTest, AWreckAlwaysComesBackAtItsPlace) {
  // All three angles differ from zero and from each other, so one lost or swapped shows in the
  // matrix comparison.
  Placement p{7.0f, 0.0f, -3.0f, 2.0f, 45.0f, -4.0f};
  const f32 paint[4] = {0.8f, 0.2f, 0.1f, 1.0f};
  CarWreck* wreck = dynamic_cast<CarWreck*>(buildBlock([&]() -> Node* {
    return poolNew<CarWreck>(meshById(MeshId::BurntCar), u16(40), 1.5f, paint, &p);
  }));
  ASSERT_NE(wreck, nullptr);
  const u16 id = wreck->childId;
  const CarWreckState before = *static_cast<CarWreckState*>(wreck);
  const Vec3 at = worldOf(wreck);
  const Mat4 world = wreck->world;
  streamOut();
  EggCarWreck* egg = dynamic_cast<EggCarWreck*>(sleepingEgg());
  ASSERT_NE(egg, nullptr);
  EXPECT_EQ(egg->childId, id);
  expectSameWreckState(egg->state, before);
  EXPECT_EQ(markerCount(), 0) << "a wreck is not on the radar";
  // The intact object's builder runs again; the wreck stands in its place.
  EXPECT_EQ(buildBlock(newGun), nullptr);
  CarWreck* back = only<CarWreck>();
  ASSERT_NE(back, nullptr);
  // The gun's builder was offered for this id, so a gun here would mean wreck and intact object
  // stand together.
  EXPECT_EQ(only<Cannon>(), nullptr);
  EXPECT_EQ(back->childId, id);
  expectSameWreckState(*back, before);
  expectNearVec(worldOf(back), at, "same place");
  // The position check covers three elements only; the full matrix also covers the angles and the
  // 1.5 scale.
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(back->world.m[i], world.m[i], 1e-3) << i;
  EXPECT_TRUE(back->passFlags & PassFlag::Collide);
}

// Lifetime decides: 450 ticks leaves no egg, 0 stands for permanent and leaves one.
TEST_F(SleepWakeTest, ADroppedPowerUpIsGoneAPermanentOneReturnsInItsParentsFrame) {
  struct Case {
    const char* what;
    u32 lifetime;
    bool kept;
  };
  const Case cases[] = {{"dropped, 450 ticks", 450, false}, {"permanent", 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto make = [&]() -> Node* {
      const Placement p{5.0f, 2.0f, 8.0f, 0.0f, 0.0f, 0.0f};
      return poolNew<PowerUp>(&p, u8(PowerUpKind::Fuel), c.lifetime, 120u);
    };
    PowerUp* up = dynamic_cast<PowerUp*>(buildBlock(make));
    ASSERT_NE(up, nullptr);
    // The builder does not set this, so after waking it can only have come through the egg.
    up->notifyMission = 1;
    const Vec3 at = worldOf(up);
    const u16 id = up->childId;
    streamOut();
    EXPECT_EQ(markerCount(), c.kept ? 1 : 0);
    EggPowerUp* egg = dynamic_cast<EggPowerUp*>(sleepingEgg());
    ASSERT_EQ(egg != nullptr, c.kept);
    if (!c.kept) {
      EXPECT_NE(buildBlock(make), nullptr) << "the builder makes a fresh one, nothing is hatched";
      block->release();
      block = nullptr;
      continue;
    }
    expectSameVec(egg->position, at, "kept at its world position");
    EXPECT_EQ(egg->Marker::kind, MarkerKind::Fuel);
    EXPECT_EQ(buildBlock(make), nullptr);
    PowerUp* back = only<PowerUp>();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->childId, id);
    EXPECT_EQ(back->kind, PowerUpKind::Fuel);
    EXPECT_EQ(back->respawnTicks, 120u);
    EXPECT_EQ(back->notifyMission, 1);
    // Unqualified, kind is the power-up's own kind; the radar's kind is the Marker base's field
    // and needs the qualifier.
    EXPECT_EQ(back->Marker::kind, MarkerKind::Fuel);
    EXPECT_EQ(markerCount(), 1);
    expectNearVec(worldOf(back), at, "not moved by its parent's offset");
    block->release();
    block = nullptr;
    if (Basket* b = GameGlobals::unitsLayer->takeBasket(kBlockId)) b->release();
  }
  EXPECT_EQ(markerCount(), 0);
}

}  // namespace
