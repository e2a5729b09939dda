// Containers and mesh targets: what hits and blasts cost, hit points by
// skill, the colour drawn after the power-up, the burst into a crushed
// wreck under the same id, the collision rule of fresh and rebuilt mesh
// targets, and the sleep and wake of both through their eggs.
#include <gtest/gtest.h>

#include "effects/effects.h"
#include "effects/power_up.h"
#include "engine/collision.h"
#include "engine/mesh_data.h"
#include "forces/car_wreck.h"
#include "forces/container.h"
#include "forces/mesh_target.h"
#include "rules/mission.h"
#include "rules/spawn_table.h"
#include "units3_fixture.h"

namespace {

// The helper stands containers at the origin of the shared parent `ground`. The tests release them
// by hand, because `firstOf` looks under that same parent and should meet only the current case's
// objects.
class ContainerTest : public UnitsTest {
 protected:
  // A colour of -1 leaves the choice to the seed, while 0 and up is taken as given. The returned
  // pointer is only borrowed from the tree, so it must not be used after `release()`.
  Container* place(u32 seed, i32 colour, f32 yaw = 0.0f) {
    Placement p;
    placementAt(&p, 0.0f, 0.0f, 0.0f);
    p.yaw = yaw;
    Container* c = poolNew<Container>(RandomState{seed}, colour, &p);
    Node::addChild(ground, c, false, -1, true);
    return c;
  }
};

// Counts the hits reported to it without looking at what was struck, so the scene must hold only
// the object under test.
class HitSink : public ColCallback {
 public:
  int hits = 0;
  void onHit(const CollisionHit*) override { ++hits; }
};

// Sweeps a small box from one point to the other through everything under `root` and returns the
// number of hits reported. Anything else left in the path would add to the count.
int projectileHits(Node* root, Vec3 from, Vec3 to) {
  HitSink sink;
  CollisionQuery q;
  makeSweepQuery(&q, from, to, Vec3{0.1f, 0.1f, 0.1f}, &sink, 0xffffffffu);
  root->collideTree(&q);
  return sink.hits;
}

TEST_F(ContainerTest, HitsCountDoubleLessTheArmourAndWeakOnesHeal) {
  struct Case {
    f32 damage;
    f32 change;
  };
  // The change is -(2 x damage - 0.8). A damage of 1 costs 2 - 0.8 = 1.2, 0.4 just cancels the
  // armour, and 0.3 gives 0.6 - 0.8 = -0.2, which is added back as a gain.
  const Case cases[] = {{1.0f, -1.2f}, {0.3f, 0.2f}, {0.4f, 0.0f}, {4.0f, -7.2f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.damage);
    Container* box = place(7, 2);
    EXPECT_FLOAT_EQ(box->armour, 0.8f);
    // The change is measured from a full container, so the gain of 0.2 also shows that a weak hit
    // is not capped at the starting points.
    const f32 before = box->hitPoints;
    hit(box, c.damage);
    EXPECT_NEAR(box->hitPoints - before, c.change, 1e-5f);
    // Even the hit that costs nothing or heals marks the container as touched. That mark decides
    // whether it leaves an egg when released.
    EXPECT_EQ(box->persistent, 1);
    box->release();
  }
}

// Unlike a bullet, a blast weaker than the armour does not heal. With radius 10 the factor is 0.9,
// squared 0.81: damage 0.5 gives 0.405, below 0.8, so nothing changes, while damage 10 costs 2 x
// (8.1 - 0.8) = 14.6. At distance 6 with radius 5 the blast does not even set `persistent`.
TEST_F(ContainerTest, BlastsBelowTheArmourCostNothingButStillCount) {
  struct Case {
    const char* what;
    f32 radius, damage;
    Vec3 at;
    f32 change;
    u8 persistent;
  };
  // On the container the distance counts as 1: f = 1 - 1/r.
  const Case cases[] = {
      {"weak", 10.0f, 0.5f, {0, 0, 0}, 0.0f, 1},
      {"strong", 10.0f, 10.0f, {0, 0, 0}, -2.0f * (10.0f * 0.81f - 0.8f), 1},
      {"out of range", 5.0f, 100.0f, {6, 0, 0}, 0.0f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Container* box = place(3, 1);
    const f32 before = box->hitPoints;
    blast(box, c.at, c.radius, c.damage);
    EXPECT_NEAR(box->hitPoints - before, c.change, 1e-4f);
    EXPECT_EQ(box->persistent, c.persistent);
    box->release();
  }
}

TEST_F(ContainerTest, HitPointsGrowWithSkillAndColourComesAfterThePowerUp) {
  struct Case {
    f32 skill, hp;
  };
  // The points follow 9 + 9 x skill: 18 at 1, 22.5 at 1.5 and 13.5 at 0.5. The skill is read when
  // the container is built, so it has to be set before `place`.
  for (const Case& c : {Case{1.0f, 18.0f}, Case{1.5f, 22.5f}, Case{0.5f, 13.5f}}) {
    SCOPED_TRACE(c.skill);
    GameGlobals::skillFactor = c.skill;
    Container* box = place(11, 4);
    EXPECT_FLOAT_EQ(box->maxHitPoints, c.hp);
    EXPECT_FLOAT_EQ(box->hitPoints, c.hp);
    EXPECT_EQ(box->colour, 4);
    box->release();
  }
  mission.kind = 3;
  for (u32 seed : {1u, 2u, 99u, 12345u}) {
    SCOPED_TRACE(seed);
    RandomState r{seed};
    randNext(&r);  // the mission's power-up draw
    // The order of draws matters: the first belongs to the power-up and the second, cut to its low
    // three bits, gives a colour from 0 to 7. Swapping them would change the look of each seeded
    // container.
    const u32 colour = randNext(&r) & 7u;
    Container* box = place(seed, -1);
    EXPECT_EQ(box->colour, colour);
    EXPECT_EQ(box->powerUpKind, 3);
    // The stored seed must stand exactly two draws on, so an extra draw during construction would
    // fail here even if the colour still matched.
    EXPECT_EQ(box->seed.seed, r.seed);
    box->release();
  }
}

TEST_F(ContainerTest, DestroyedItBurstsIntoACrushedWreckUnderItsId) {
  struct Case {
    i32 powerUp;
    f32 density;
    int debris;
  };
  // Debris is 15 x density. At a quarter that is 3.75 and four pieces appear, so the fraction is
  // not cut off.
  const Case cases[] = {{-1, 1.0f, 15}, {5, 0.25f, 4}};
  u32 seed = 20;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.powerUp);
    mission.kind = c.powerUp;
    mission.clear();
    GameGlobals::effectDensity = c.density;
    // Power-ups are not cleared between cases, so only the difference from this count is compared.
    const int upsBefore = countExactly<PowerUp>(GameGlobals::unitsLayer);
    Container* box = place(seed++, -1, 30.0f);
    box->missionTag = 9;
    Marker::setKind(box, MarkerKind::Target);
    // Read before the hits, because destruction sets the container's id to 0 and hands the old one
    // to the wreck. A zero here would make the later comparison meaningless.
    const u16 id = box->childId;
    ASSERT_NE(id, 0);
    hit(box, 5.0f);
    EXPECT_GT(box->hitPoints, 0.0f);
    hit(box, 5.0f);  // 18 - 9.2 - 9.2 < 0
    // The sum would be -0.4, but the points are held at 0.
    EXPECT_EQ(box->hitPoints, 0.0f);
    // The destroyed container is still a valid object with its passes switched off. It is not
    // freed by its own destruction, which is why the test can go on reading it and must release
    // it.
    EXPECT_EQ(box->passFlags & (PassFlag::Draw | PassFlag::Collide | PassFlag::Shadow), 0);
    EXPECT_EQ(box->childId, 0);
    // Were it still persistent, releasing it would leave an egg, although the wreck now stands in
    // its place.
    EXPECT_EQ(box->persistent, 0);
    EXPECT_EQ(box->missionTag, 0);
    EXPECT_EQ(box->kind, MarkerKind::None);
    ASSERT_EQ(mission.callsOf(RecordingMission::Hook::TaggedDestroyed).size(), 1u);
    // The tag reaches the mission with its old value, so it has to be reported before it is
    // cleared to 0.
    EXPECT_EQ(mission.callsOf(RecordingMission::Hook::TaggedDestroyed)[0].value, 9u);

    CarWreck* wreck = firstOf<CarWreck>(ground);
    ASSERT_NE(wreck, nullptr);
    EXPECT_EQ(wreck->childId, id);
    EXPECT_EQ(wreck->mesh, meshById(MeshId::CrushedContainer));
    EXPECT_EQ(wreck->textureId, 70);
    // The wreck keeps the container's yaw of 30 or is turned half round to 210.
    EXPECT_TRUE(wreck->placement.yaw == 30.0f || wreck->placement.yaw == 210.0f) << wreck->placement.yaw;
    EXPECT_EQ(countExactly<Debris>(GameGlobals::debrisLayer), c.debris);
    EXPECT_EQ(countExactly<PowerUp>(GameGlobals::unitsLayer) - upsBefore, c.powerUp == -1 ? 0 : 1);
    // Nothing reaches it any more.
    const f32 hp = box->hitPoints;
    // On a live container a damage of 0.1 would give back 0.6 points. A strong hit would prove
    // nothing here, since the points are already held at 0.
    hit(box, 0.1f);
    EXPECT_EQ(box->hitPoints, hp);
    // The wreck and debris must go before the next case, because `firstOf` would find the old
    // wreck and the debris is counted in total, not as a difference.
    wreck->release();
    box->release();
    while (GameGlobals::debrisLayer->firstChild) GameGlobals::debrisLayer->firstChild->release();
  }
}

// Tries seeds 1 to 39 and stops once both turns were seen. One hit of 50 costs 99.2, enough to
// destroy at once, and with a starting yaw of 0 the wreck stands at exactly 0 or 180.
TEST_F(ContainerTest, BothWreckTurnsOccur) {
  bool turned[2] = {false, false};
  for (u32 seed = 1; seed < 40 && !(turned[0] && turned[1]); ++seed) {
    Container* box = place(seed, 0);
    hit(box, 50.0f);
    CarWreck* wreck = firstOf<CarWreck>(ground);
    ASSERT_NE(wreck, nullptr);
    turned[wreck->placement.yaw == 180.0f ? 1 : 0] = true;
    EXPECT_TRUE(wreck->placement.yaw == 0.0f || wreck->placement.yaw == 180.0f);
    wreck->release();
    box->release();
    while (GameGlobals::debrisLayer->firstChild) GameGlobals::debrisLayer->firstChild->release();
  }
  EXPECT_TRUE(turned[0]);
  EXPECT_TRUE(turned[1]);
}

TEST_F(ContainerTest, SleepsAsAnEggAndWakesAsItWas) {
  mission.kind = 2;
  registerContainers();
  Placement p;
  placementAt(&p, 4.0f, 0.0f, -3.0f);
  p.yaw = 90.0f;
  ground->placement.x = 100.0f;  // an area away from the origin: the egg keeps world positions
  // The parent's world transform has to be current before the container is placed, since the egg's
  // x of 104 is the parent's 100 plus the local 4.
  ground->updateTransform(true);
  // The id is fixed at 5 so that the second placing can ask for the same one and meet the egg.
  ground->nextChildId = 5;
  placeContainer(ground, RandomState{77}, &p, -1);
  Container* box = firstOf<Container>(ground);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->childId, 5);
  // Costs 3.2 points and makes the container persistent; without a hit it would leave no egg.
  hit(box, 2.0f);
  box->missionTag = 4;
  Marker::setKind(box, MarkerKind::Target);
  // A copy by value, because the container is gone after the release.
  const ContainerState saved = *static_cast<ContainerState*>(box);

  const int markersBefore = markerCount();
  box->release();
  EggContainer* egg = dynamic_cast<EggContainer*>(ground->eggs);
  ASSERT_NE(egg, nullptr);
  EXPECT_EQ(egg->childId, 5);
  EXPECT_EQ(egg->kind, MarkerKind::Target);  // on the radar while asleep
  // The egg takes over the marker, so the total neither drops nor doubles while the container
  // sleeps.
  EXPECT_EQ(markerCount(), markersBefore);
  EXPECT_FLOAT_EQ(egg->position.x, 104.0f);
  EXPECT_FLOAT_EQ(egg->yaw, 90.0f);

  // The area is built again: the spawner step hatches instead of building.
  ground->nextChildId = 5;
  // Seed and colour differ on purpose from the first placing. If the call built a new container
  // instead of hatching, the seed compared below would give it away.
  placeContainer(ground, RandomState{1}, &p, 3);
  EXPECT_EQ(ground->eggs, nullptr);
  // Hatching uses up the id just as building does, so the area's later children keep the ids they
  // had before.
  EXPECT_EQ(ground->nextChildId, 6);
  Container* again = firstOf<Container>(ground);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->childId, 5);
  EXPECT_EQ(again->seed.seed, saved.seed.seed);
  EXPECT_EQ(again->maxHitPoints, saved.maxHitPoints);
  EXPECT_EQ(again->hitPoints, saved.hitPoints);
  EXPECT_EQ(again->armour, saved.armour);
  EXPECT_EQ(again->colour, saved.colour);
  EXPECT_EQ(again->powerUpKind, saved.powerUpKind);
  EXPECT_EQ(again->missionTag, saved.missionTag);
  EXPECT_EQ(again->persistent, 1);
  EXPECT_EQ(again->kind, MarkerKind::Target);
  EXPECT_EQ(markerCount(), markersBefore);
  // The egg's world position is turned back into the parent's space: 104 becomes 4 again.
  EXPECT_FLOAT_EQ(again->placement.x, 4.0f);
  EXPECT_FLOAT_EQ(again->placement.z, -3.0f);
  EXPECT_FLOAT_EQ(again->placement.yaw, 90.0f);
  EXPECT_NE(again->passFlags & PassFlag::Collide, 0);
  again->persistent = 0;
  again->release();
  EXPECT_EQ(ground->eggs, nullptr);  // an untouched container just goes
}

// An egg need not hold a sleeping object. This one is applied to the container built under its id,
// then taken off the list, and the container still gets the colour asked for.
TEST_F(ContainerTest, PlaceContainerAppliesAModifierAndBuildsFresh) {
  registerContainers();
  Placement p;
  placementAt(&p, 0.0f, 0.0f, 0.0f);
  // The pointer is static and outlives a test, so an old value could pass for a new call.
  RecordingModifier::appliedTo = nullptr;
  RecordingModifier* mod = poolNew<RecordingModifier>();
  mod->childId = ground->nextChildId;
  ground->eggs = mod;
  const u16 id = ground->nextChildId;
  placeContainer(ground, RandomState{8}, &p, 6);
  Container* box = firstOf<Container>(ground);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(RecordingModifier::appliedTo, box);
  EXPECT_EQ(box->childId, id);
  EXPECT_EQ(box->colour, 6);
  EXPECT_EQ(ground->eggs, nullptr);
}

TEST_F(ContainerTest, OnlyTheFirstEggUnderTheIdIsTaken) {
  registerContainers();
  Placement p;
  placementAt(&p, 0.0f, 0.0f, 0.0f);
  const u16 id = ground->nextChildId;
  placeContainer(ground, RandomState{3}, &p, 2);
  Container* box = firstOf<Container>(ground);
  ASSERT_NE(box, nullptr);
  hit(box, 1.0f);
  box->release();
  ASSERT_NE(ground->eggs, nullptr);
  // A second record under the same id, behind the kept container.
  RecordingModifier* late = poolNew<RecordingModifier>();
  late->childId = id;
  ground->eggs->nextEgg = late;
  // Winding the counter back makes the next placing ask for the id that both records carry.
  ground->nextChildId = id;
  RecordingModifier::appliedTo = nullptr;
  placeContainer(ground, RandomState{3}, &p, 2);
  Container* again = firstOf<Container>(ground);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->persistent, 1);  // hatched, not built afresh
  // The hatched egg is unlinked and its follower moves to the head of the list, unapplied although
  // its id matches too.
  EXPECT_EQ(ground->eggs, late);
  EXPECT_EQ(RecordingModifier::appliedTo, nullptr);
  // Taken off the list first, so that the parent keeps no pointer to a released record.
  ground->eggs = nullptr;
  late->release();
}

class MeshTargetTest : public UnitsTest {
 protected:
  // The tests that destroy no target may leave `wreck` null. `kinds` is passed on unchanged and
  // decides whether the target takes part in collisions.
  GenMeshShadowTarget* place(u32 kinds, f32 hp, f32 yaw = 0.0f, const Mesh* wreck = nullptr) {
    Placement p;
    placementAt(&p, 0.0f, 0.0f, 0.0f);
    p.yaw = yaw;
    GenMeshShadowTarget* t = poolNew<GenMeshShadowTarget>(RandomState{5}, meshById(MeshId::Container), wreck, hp,
                                                          u16(70), u16(70), u8(1), &p, kinds);
    Node::addChild(ground, t, false, -1, true);
    return t;
  }
};

TEST_F(MeshTargetTest, OnlySolidTargetsCollideFreshOrRebuilt) {
  struct Case {
    const char* what;
    u32 kinds;
    int hits;
  };
  // The Solid bit alone makes the difference: metal without it lets the sweep through.
  const Case cases[] = {{"solid metal", CollisionKind::Solid | CollisionKind::Metal, 1},
                        {"metal only", CollisionKind::Metal, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GenMeshShadowTarget* t = place(c.kinds, 5.0f);
    EXPECT_EQ(projectileHits(GameGlobals::unitsLayer, Vec3{-20, 1, 0}, Vec3{20, 1, 0}), c.hits);
    // The state is part of the target itself, so the copy must be built before the release. The
    // original then has to go before the second sweep, or its hit would be counted with the
    // copy's.
    GenMeshShadowTarget* rebuilt = poolNew<GenMeshShadowTarget>(static_cast<GenMeshShadowTargetState*>(t));
    t->release();
    Node::addChild(ground, rebuilt, false, -1, true);
    EXPECT_EQ(projectileHits(GameGlobals::unitsLayer, Vec3{-20, 1, 0}, Vec3{20, 1, 0}), c.hits);
    EXPECT_EQ((rebuilt->passFlags & PassFlag::Collide) != 0, c.hits != 0);
    rebuilt->release();
  }
}

TEST_F(MeshTargetTest, HitsCountOnceAndTheWreckKeepsTheYaw) {
  GenMeshShadowTarget* t = place(CollisionKind::Solid, 1.0f, 45.0f, meshById(MeshId::CrushedContainer));
  t->missionTag = 3;
  Marker::setKind(t, MarkerKind::Target);
  const u16 id = t->childId;
  EXPECT_EQ(t->armour, 0.0f);
  // With no armour and no doubling, 1 - 1 leaves exactly 0, and that already destroys the target.
  hit(t, 1.0f);
  EXPECT_EQ(t->hitPoints, 0.0f);
  EXPECT_EQ(t->childId, 0);
  EXPECT_EQ(t->kind, MarkerKind::None);
  EXPECT_EQ(mission.callsOf(RecordingMission::Hook::TaggedDestroyed).size(), 1u);
  CarWreck* wreck = firstOf<CarWreck>(ground);
  ASSERT_NE(wreck, nullptr);
  EXPECT_EQ(wreck->childId, id);
  // Unlike a container's wreck, this one is not turned by half a circle at random.
  EXPECT_EQ(wreck->placement.yaw, 45.0f);
  EXPECT_FLOAT_EQ(wreck->diffuse[0], 0.35f);  // white paint, darkened
  // Three burning fragments on its own parent.
  EXPECT_EQ(countExactly<StuckDebris>(ground), 3);
}

TEST_F(MeshTargetTest, ABlastOutOfRangeLeavesItUntouched) {
  GenMeshShadowTarget* t = place(CollisionKind::Solid, 10.0f);
  blast(t, Vec3{0, 0, 8}, 5.0f, 100.0f);
  EXPECT_EQ(t->persistent, 0);
  EXPECT_EQ(t->hitPoints, 10.0f);
  blast(t, Vec3{0, 0, 0}, 10.0f, 2.0f);  // f = 0.9: 2 x 0.81, single
  EXPECT_EQ(t->persistent, 1);
  EXPECT_NEAR(t->hitPoints, 10.0f - 1.62f, 1e-5f);
}

TEST_F(MeshTargetTest, SleepsAndWakesWithItsStateAndMarker) {
  GenMeshShadowTarget* t = place(CollisionKind::Metal, 8.0f, 15.0f, meshById(MeshId::CrushedContainer));
  // Leaves 5 of 8 points and makes the target persistent, so that the release below lays an egg.
  hit(t, 3.0f);
  t->missionTag = 7;
  Marker::setKind(t, MarkerKind::Target);
  const GenMeshShadowTargetState saved = *static_cast<GenMeshShadowTargetState*>(t);
  const u16 id = t->childId;
  t->release();
  EggGenMeshShadowTarget* egg = dynamic_cast<EggGenMeshShadowTarget*>(ground->eggs);
  ASSERT_NE(egg, nullptr);
  EXPECT_EQ(egg->kind, MarkerKind::Target);
  // Here the egg is hatched directly instead of through a placing function, so the test itself
  // first takes it off the parent's list.
  ground->eggs = nullptr;
  egg->nextEgg = nullptr;
  egg->hatch(ground, id);
  GenMeshShadowTarget* again = firstOf<GenMeshShadowTarget>(ground);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->childId, id);
  EXPECT_EQ(again->seed.seed, saved.seed.seed);
  EXPECT_EQ(again->hitPoints, saved.hitPoints);
  EXPECT_EQ(again->maxHitPoints, saved.maxHitPoints);
  EXPECT_EQ(again->mesh, saved.mesh);
  EXPECT_EQ(again->wreckMesh, saved.wreckMesh);
  EXPECT_EQ(again->collisionKinds, saved.collisionKinds);
  EXPECT_EQ(again->textureId, saved.textureId);
  EXPECT_EQ(again->textureRepeat, saved.textureRepeat);
  EXPECT_EQ(again->missionTag, 7);
  EXPECT_EQ(again->kind, MarkerKind::Target);
  EXPECT_FLOAT_EQ(again->placement.yaw, 15.0f);
  // Not solid: the rebuilt target stays out of the collision pass too.
  EXPECT_EQ(again->passFlags & PassFlag::Collide, 0);
}

}  // namespace
