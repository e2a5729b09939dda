// The spawner step and the unit stand-ins: the ids the missions walk run
// through every saveable object the city places, so a slept object must come
// back at its id, a waiting modifier must reach the fresh object, and the
// siblings after it must keep their ids either way.
#include <gtest/gtest.h>

#include <vector>

#include "engine/collision.h"
#include "engine/egg.h"
#include "engine/globals.h"
#include "engine/marker.h"
#include "engine/node.h"
#include "engine/pool.h"
#include "missions/mission_anchors.h"
#include "rules/spawn_table.h"
#include "city/city_world.h"
#include "tests/city/stand_in_units.h"

namespace {

// A plain spawner record: hatching attaches a marker node at the id.
class TestEgg : public Egg {
public:
  int* hatched = nullptr;
  void hatch(Node* parent, int id) override {
    Node* n = poolNew<Node>();
    n->placement.y = 77.0f;  // tells the hatched object from a built one
    Node::addChild(parent, n, false, id, true);
    if (hatched) ++*hatched;
    release();
  }
};

// A mission role: makes the unit persistent and counts the objects it reached.
class TestModifier : public Egg {
public:
  std::vector<Node*>* applied = nullptr;
  bool isModifier() override { return true; }
  void apply(Node* target) override {
    if (applied) applied->push_back(target);
    if (StandInUnit* u = asStandInUnit(target)) u->persistent = 1;
    release();
  }
};

Egg* pushEgg(Node* parent, Egg* e, u16 id) {
  e->childId = id;
  e->nextEgg = parent->eggs;
  parent->eggs = e;
  return e;
}

class SpawnerTest : public ::testing::Test {
protected:
  Node* world = nullptr;

  void SetUp() override {
    GameGlobals::resetToStart();
    if (!gPoolTable) gPoolTable = new PoolTable();
    spawnTableUseStandIns();
    world = poolNew<Node>();
    GameGlobals::worldRoot = world;
  }
  void TearDown() override {
    world->release();
    GameGlobals::worldRoot = nullptr;
    EXPECT_EQ(standInUnitsAlive(), 0);
  }

  // A builder in miniature: one plain prop, then three saveable units through
  // the spawner step, then one more plain prop. Returns the built parent.
  Node* build(u16 id) {
    Node* area = poolNew<Node>();
    area->nextChildId = 3;
    Node::addChild(world, area, false, id, true);
    Node::addChild(area, poolNew<Node>(), false, -1, true);  // id 3
    RandomState g{1234};
    for (int i = 0; i < 3; ++i) {
      RandomState seed{randNext(&g)};  // the unit's own draw comes before the step
      Placement p;
      placementAt(&p, 10.0f * i, 0.0f, 5.0f);
      spawnStep(area, false, [&] { return newCar(static_cast<VehicleType>(i & 1), seed, &p); });
    }
    Node::addChild(area, poolNew<Node>(), false, -1, true);  // id 7
    return area;
  }

public:
  static Node* childOf(Node* parent, u16 id) { return child(parent, id); }

protected:
  static Node* child(Node* parent, u16 id) {
    for (Node* c = parent->firstChild; c; c = c->nextSibling)
      if (c->childId == id) return c;
    return nullptr;
  }
};

TEST_F(SpawnerTest, PlainEggStandsInForTheObjectAndLaterSiblingsKeepTheirIds) {
  Node* area = poolNew<Node>();
  area->nextChildId = 3;
  int hatched = 0;
  TestEgg* e = poolNew<TestEgg>();
  e->hatched = &hatched;
  pushEgg(area, e, 4);
  Node::addChild(world, area, false, 1, true);

  Node::addChild(area, poolNew<Node>(), false, -1, true);  // 3
  RandomState seed{5};
  Placement p;
  placementAt(&p, 0, 0, 0);
  Node* built = spawnStep(area, false, [&] { return newCar(VehicleType::SmallCar, seed, &p); });  // 4: the egg
  Node* next = spawnStep(area, false, [&] { return newCar(VehicleType::SmallCar, seed, &p); });   // 5: built
  EXPECT_EQ(built, nullptr);
  EXPECT_EQ(hatched, 1);
  ASSERT_NE(child(area, 4), nullptr);
  EXPECT_EQ(child(area, 4)->placement.y, 77.0f);
  EXPECT_EQ(asStandInUnit(child(area, 4)), nullptr);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->childId, 5);
  EXPECT_EQ(area->nextChildId, 6);
  EXPECT_EQ(area->eggs, nullptr);
  area->release();
}

TEST_F(SpawnerTest, ModifierIsAppliedToTheFreshObjectAtItsId) {
  Node* area = poolNew<Node>();
  area->nextChildId = 3;
  std::vector<Node*> applied;
  TestModifier* m = poolNew<TestModifier>();
  m->applied = &applied;
  pushEgg(area, m, 3);
  Node::addChild(world, area, false, 1, true);

  RandomState seed{9};
  Placement p;
  placementAt(&p, 1, 2, 3);
  Node* car = spawnStep(area, true, [&] { return newCar(VehicleType::LargeCar, seed, &p); });
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(car->childId, 3);
  ASSERT_EQ(applied.size(), 1u);
  EXPECT_EQ(applied[0], car);
  EXPECT_TRUE(asStandInUnit(car)->persistent);
  EXPECT_EQ(area->eggs, nullptr);
  area->release();
}

TEST_F(SpawnerTest, OnlyTheFirstEggWithTheIdIsTaken) {
  Node* area = poolNew<Node>();
  area->nextChildId = 3;
  std::vector<Node*> applied;
  TestModifier* a = poolNew<TestModifier>();
  TestModifier* b = poolNew<TestModifier>();
  a->applied = b->applied = &applied;
  pushEgg(area, a, 3);
  pushEgg(area, b, 3);  // now first in the list
  Node::addChild(world, area, false, 1, true);

  Placement p;
  placementAt(&p, 0, 0, 0);
  placeContainer(area, RandomState{3}, &p, 2);
  ASSERT_EQ(applied.size(), 1u);
  EXPECT_EQ(area->eggs, a);
  EXPECT_EQ(a->nextEgg, nullptr);
  area->release();  // the modifier still waiting goes up into a basket on the world
}

// The whole sleep and wake path: a persistent unit leaves an egg on its
// parent, the egg travels up in a basket when the parent goes, comes back
// down when the parent is rebuilt, and the builder's spawner step hatches it
// at the same id with the same state, while fresh units are built as before.
TEST_F(SpawnerTest, PersistentUnitComesBackAtItsIdAfterItsParentIsRebuilt) {
  Node* area = build(2);
  StandInUnit* second = asStandInUnit(child(area, 5));
  ASSERT_NE(second, nullptr);
  second->persistent = 1;
  second->placement.yaw = 33.0f;
  second->updateTransform(true);
  u32 seed = second->seed.seed;
  Box before = second->box;
  u32 freshSeed = asStandInUnit(child(area, 6))->seed.seed;

  area->release();
  ASSERT_NE(world->eggs, nullptr);
  EXPECT_NE(world->findBasket(2), nullptr);

  area = build(2);
  EXPECT_EQ(world->eggs, nullptr);
  EXPECT_EQ(area->eggs, nullptr);
  for (u16 id = 3; id <= 7; ++id) {
    SCOPED_TRACE(id);
    EXPECT_NE(child(area, id), nullptr);
  }
  StandInUnit* back = asStandInUnit(child(area, 5));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->seed.seed, seed);
  EXPECT_TRUE(back->persistent);
  EXPECT_EQ(back->placement.yaw, 33.0f);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(back->box.min[i], before.min[i], 1e-3);
    EXPECT_NEAR(back->box.max[i], before.max[i], 1e-3);
  }
  EXPECT_EQ(asStandInUnit(child(area, 6))->seed.seed, freshSeed);
  EXPECT_EQ(area->nextChildId, 8);
  area->release();
  EXPECT_NE(world->findBasket(2), nullptr);  // still persistent: asleep again
}

// Each constructor gives its unit the real box and collision kinds and puts
// it where its box or placement says; the caller's generator is never passed in.
TEST_F(SpawnerTest, StandInsHaveTheirUnitsBoxesAndKinds) {
  Vec3 lo{-4.0f, 0.5f, -6.0f}, hi{4.0f, 0.5f, 6.0f};
  Placement p;
  placementAt(&p, 3.0f, 1.0f, -2.0f);
  RandomState s{42};
  struct Row {
    const char* name;
    Node* node;
    UnitKind kind;
    u32 kinds;
    Vec3 at;  // expected placement
  };
  std::vector<Row> rows = {
      {"car", newCar(VehicleType::SmallCar, s, &p), UnitKind::Car, 0x2038, {3.0f, 1.0f, -2.0f}},
      {"large car", newCar(VehicleType::LargeCar, s, &p), UnitKind::Car, 0x2038, {3.0f, 1.0f, -2.0f}},
      {"roaming man", newManRoaming(s, &lo, &hi, 2, 2.0f), UnitKind::ManRoaming, 0x2208, {0.0f, 0.5f, 0.0f}},
      {"square man", newManDummySquare(s, &lo, &hi, -1.0f), UnitKind::ManDummySquare, 0x2208, {-3.0f, 0.5f, -5.0f}},
      {"roaming car", newRoamingCar(VehicleType::RoamingSmallCar, s, &lo, &hi), UnitKind::RoamingCar, 0x2038,
       {0.0f, 0.5f, 0.0f}},
      {"speed boat", newSpeedBoat(s, &lo, &hi), UnitKind::SpeedBoat, 0x2438, {0.0f, 0.5f, 0.0f}},
      {"truck", newRoamingTruck(s, &lo, &hi), UnitKind::RoamingTruck, 0x2038, {0.0f, 0.5f, 0.0f}},
      {"cannon", newCannon(s, &p), UnitKind::Cannon, 0x2428, {3.0f, 1.0f, -2.0f}},
  };
  for (Row& r : rows) {
    SCOPED_TRACE(r.name);
    StandInUnit* u = asStandInUnit(r.node);
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->kind, r.kind);
    EXPECT_EQ(u->kinds, r.kinds);
    EXPECT_EQ(u->seed.seed, 42u);
    EXPECT_EQ(u->placement.x, r.at.x);
    EXPECT_EQ(u->placement.y, r.at.y);
    EXPECT_EQ(u->placement.z, r.at.z);
    Node::addChild(world, r.node, false, -1, true);
    // A point query at the unit's middle hits it, with its kinds.
    struct Hits : ColCallback {
      std::vector<Node*> nodes;
      void onHit(const CollisionHit* h) override { nodes.push_back(h->node); }
    } hits;
    Vec3 centre;
    boxCentre(&centre, &r.node->box);
    CollisionQuery q;
    makePointQuery(&q, centre, Vec3{0.1f, 0.1f, 0.1f}, &hits, r.kinds);
    world->collideTree(&q);
    ASSERT_EQ(hits.nodes.size(), 1u);
    EXPECT_EQ(hits.nodes[0], r.node);
    r.node->release();
  }
  // The roaming constructors halve the speed factor once; the builders reach it through the table.
  Node* rc = newRoamingCar(VehicleType::RoamingSmallCar, s, &lo, &hi);
  ASSERT_NE(spawnTable().carSpeedFactor(rc), nullptr);
  EXPECT_EQ(*spawnTable().carSpeedFactor(rc), 0.5f);
  Node* man = newManRoaming(s, &lo, &hi, 4, 2.0f);
  EXPECT_EQ(*spawnTable().manSpeed(man), 2.0f);
  EXPECT_EQ(*spawnTable().manHealth(man), 2.0f);
  rc->release();
  man->release();
}

TEST_F(SpawnerTest, SquareWalkersLeaveNoEgg) {
  Node* area = poolNew<Node>();
  Node::addChild(world, area, false, 1, true);
  Vec3 a{0, 0, 0}, b{10, 0, 10};
  Node* man = newManDummySquare(RandomState{1}, &a, &b, -1.0f);
  asStandInUnit(man)->persistent = 1;
  Node::addChild(area, man, false, -1, true);
  man->release();
  EXPECT_EQ(area->eggs, nullptr);
  area->release();
}

// ---- round trips through the generated city ----

// Puts an egg at the end of an anchor's id path as the missions place their
// records: through the nodes that exist, then a chain of baskets for the
// levels still missing, the egg in the innermost under the last id.
void placeAtPath(const MissionAnchor* anchor, Egg* egg) {
  u16 ids[32];
  int len = anchorPathIds(anchor, ids, 32);
  Node* node = GameGlobals::cityRoot;
  int i = 0;
  for (; i < len; ++i) {
    Node* c = nullptr;
    for (Node* k = node->firstChild; k; k = k->nextSibling)
      if (k->childId == ids[i]) c = k;
    if (!c) break;
    node = c;
  }
  ASSERT_LT(i, len) << "the object already exists";
  if (i == len - 1) {
    pushEgg(node, egg, ids[i]);
    return;
  }
  Basket* b = node->getOrAddBasket(ids[i]);
  for (int k = i + 1; k < len - 1; ++k) b = b->getOrAddChildBasket(ids[k]);
  egg->childId = ids[len - 1];
  egg->nextEgg = b->eggs;
  b->eggs = egg;
}

Node* resolve(const MissionAnchor* anchor) {
  u16 ids[32];
  int len = anchorPathIds(anchor, ids, 32);
  Node* node = GameGlobals::cityRoot;
  for (int i = 0; i < len && node; ++i) node = SpawnerTest::childOf(node, ids[i]);
  return node;
}

class CitySpawnerTest : public SpawnerTest {
protected:
  CityWorld city;
  void SetUp() override {
    SpawnerTest::SetUp();
    GameGlobals::mission = nullptr;
    city.create();
  }
  void TearDown() override {
    city.destroy();
    poolFree(GameGlobals::mission);
    GameGlobals::mission = nullptr;
    SpawnerTest::TearDown();
  }
  void goTo(const MissionAnchor& a) {
    city.streamTo(a.position[0], a.position[2]);
    city.forceLazyBuilds();
  }
  // 100 cells east, one cell per step, so that everything here is pruned.
  void flyAwayAndBack(const MissionAnchor& a) {
    for (int i = 1; i <= 100; ++i) city.streamTo(a.position[0] + 10.0f * i, a.position[2]);
    for (int i = 99; i >= 0; --i) city.streamTo(a.position[0] + 10.0f * i, a.position[2]);
    city.forceLazyBuilds();
  }
};

// A modifier placed before its part of the city exists waits in baskets,
// reaches the yard's unit when the yard is built, makes it persistent, and the
// unit then sleeps and wakes with the yard at its id.
TEST_F(CitySpawnerTest, ModifierReachesTheYardUnitAndThePersistentUnitComesBack) {
  for (int n : {28, 32}) {
    SCOPED_TRACE(n);
    const MissionAnchor& a = missionAnchors[n];
    std::vector<Node*> applied;
    TestModifier* m = poolNew<TestModifier>();
    m->applied = &applied;
    placeAtPath(&a, m);
    goTo(a);
    Node* unit = resolve(&a);
    ASSERT_NE(unit, nullptr);
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ(applied[0], unit);
    StandInUnit* u = asStandInUnit(unit);
    ASSERT_NE(u, nullptr);
    EXPECT_TRUE(u->persistent);
    u32 seed = u->seed.seed;
    UnitKind kind = u->kind;
    Box box = unit->box;

    flyAwayAndBack(a);
    Node* back = resolve(&a);
    ASSERT_NE(back, nullptr);
    EXPECT_NE(asStandInUnit(back), nullptr);
    EXPECT_EQ(applied.size(), 1u);  // applied once: it was released then
    StandInUnit* b = asStandInUnit(back);
    EXPECT_EQ(b->seed.seed, seed);
    EXPECT_EQ(b->kind, kind);
    EXPECT_TRUE(b->persistent);
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(back->box.min[i], box.min[i], 1e-2);
      EXPECT_NEAR(back->box.max[i], box.max[i], 1e-2);
    }
  }
}

// A plain egg under the farmyard's car id is hatched instead of the car; the
// next car keeps its id and its place; and the basin's boat likewise.
TEST_F(CitySpawnerTest, PlainEggTakesTheObjectsPlaceAndLaterSiblingsKeepTheirIds) {
  const MissionAnchor& first = missionAnchors[60];
  const MissionAnchor& second = missionAnchors[61];
  goTo(first);
  Node* secondCar = resolve(&second);
  ASSERT_NE(secondCar, nullptr);
  Box secondBox = secondCar->box;
  u32 secondSeed = asStandInUnit(secondCar)->seed.seed;
  // Away, so the farm is gone; then the egg; then back.
  for (int i = 1; i <= 100; ++i) city.streamTo(first.position[0] + 10.0f * i, first.position[2]);
  int hatched = 0;
  TestEgg* e = poolNew<TestEgg>();
  e->hatched = &hatched;
  placeAtPath(&first, e);
  for (int i = 99; i >= 0; --i) city.streamTo(first.position[0] + 10.0f * i, first.position[2]);
  city.forceLazyBuilds();
  EXPECT_EQ(hatched, 1);
  Node* instead = resolve(&first);
  ASSERT_NE(instead, nullptr);
  EXPECT_EQ(asStandInUnit(instead), nullptr);
  EXPECT_EQ(instead->placement.y, 77.0f);
  Node* again = resolve(&second);
  ASSERT_NE(again, nullptr);
  ASSERT_NE(asStandInUnit(again), nullptr);
  EXPECT_EQ(asStandInUnit(again)->seed.seed, secondSeed);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(again->box.min[i], secondBox.min[i], 1e-2);
    EXPECT_NEAR(again->box.max[i], secondBox.max[i], 1e-2);
  }
}

// Everything the city made is gone after the game screen's tear-down, with
// persistent units and waiting records destroyed along with the root.
TEST_F(CitySpawnerTest, TearDownLeavesNoUnitBehind) {
  const MissionAnchor& a = missionAnchors[36];
  TestModifier* m = poolNew<TestModifier>();
  placeAtPath(&a, m);
  goTo(a);
  ASSERT_NE(resolve(&a), nullptr);
  EXPECT_NE(asStandInUnit(resolve(&a)), nullptr);
  EXPECT_GT(standInUnitsAlive(), 0);
  city.destroy();
  EXPECT_EQ(standInUnitsAlive(), 0);
  city.create();
}

}  // namespace
