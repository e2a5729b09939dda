// Actor walk with the cursor rule, radar markers, decal budgets.
#include <functional>

#include "core_test_nodes.h"
#include "engine/budget.h"

namespace {

class ScriptedActor : public Object, public Actor {
public:
  std::vector<char>* log;
  char name;
  std::function<void()> script;
  ScriptedActor(std::vector<char>* log_, char name_) : Actor(kLinkAtBirth), log(log_), name(name_) {}
  void act() override {
    log->push_back(name);
    if (script) script();
  }
  void end() {
    Actor::unlink(this);
    script = nullptr; // no destructors for pooled objects: drop what the function holds
    poolFree(this);
  }
};

std::vector<char> actorOrder() {
  std::vector<char> out;
  for (Actor* a = GameGlobals::actors; a; a = a->next) out.push_back(static_cast<ScriptedActor*>(a)->name);
  return out;
}

using ActorTest = CoreTest;

TEST_F(ActorTest, ActorMayEndItselfAndItsNeighbourDuringTheWalk) {
  std::vector<char> log;
  ScriptedActor* a = poolNew<ScriptedActor>(&log, 'a');
  ScriptedActor* b = poolNew<ScriptedActor>(&log, 'b');
  ScriptedActor* c = poolNew<ScriptedActor>(&log, 'c');
  ScriptedActor* d = poolNew<ScriptedActor>(&log, 'd');
  ASSERT_EQ(actorOrder(), (std::vector<char>{'d', 'c', 'b', 'a'}));
  // c ends its successor b (the cursor) and then itself; d ends a, which has not acted yet.
  c->script = [&] {
    b->end();
    c->end();
  };
  d->script = [&] { a->end(); };
  tick();
  EXPECT_EQ(log, (std::vector<char>{'d', 'c'}));
  EXPECT_EQ(actorOrder(), (std::vector<char>{'d'}));
  d->end();
}

TEST_F(ActorTest, ActorsMadeDuringATickFirstActInTheNext) {
  std::vector<char> log;
  ScriptedActor* a = poolNew<ScriptedActor>(&log, 'a');
  ScriptedActor* made = nullptr;
  a->script = [&] {
    if (!made) made = poolNew<ScriptedActor>(&log, 'n');
  };
  tick();
  EXPECT_EQ(log, (std::vector<char>{'a'}));
  tick();
  EXPECT_EQ(log, (std::vector<char>{'a', 'n', 'a'}));
  // An actor that ends the one that already acted before it (its predecessor in the list).
  made->script = [&] { a->end(); };
  a->script = nullptr;
  log.clear();
  tick();
  EXPECT_EQ(log, (std::vector<char>{'n'}));
  made->end();
  EXPECT_EQ(GameGlobals::actors, nullptr);
}

// A base part that makes an actor of its own while it is being built.
class MakesAHelper : public Object {
public:
  ScriptedActor* helper;
  explicit MakesAHelper(std::vector<char>* log) : helper(poolNew<ScriptedActor>(log, 'h')) {}
};

// Actor is a virtual base, so it is built, and linked, before MakesAHelper.
class UnitWithHelper : public MakesAHelper, public virtual Actor {
public:
  std::vector<char>* log;
  explicit UnitWithHelper(std::vector<char>* log_) : Actor(kLinkAtBirth), MakesAHelper(log_), log(log_) {}
  void act() override { log->push_back('u'); }
};

TEST_F(ActorTest, ActorsABaseMakesActBeforeTheMostDerived) {
  std::vector<char> log;
  ScriptedActor* older = poolNew<ScriptedActor>(&log, 'o');
  UnitWithHelper* unit = poolNew<UnitWithHelper>(&log);
  ASSERT_NE(unit, nullptr);
  EXPECT_TRUE(unit->isLinked());
  tick();
  // The unit took the head first, the helper went ahead of it afterwards.
  EXPECT_EQ(log, (std::vector<char>{'h', 'u', 'o'}));
  unit->helper->end();
  Actor::unlink(unit);
  poolFree(unit);
  older->end();
}

#ifndef NDEBUG
class NeverLinked : public Object, public Actor {
public:
  void act() override {}
};

using ActorDeathTest = CoreTest;

TEST_F(ActorDeathTest, PooledActorThatNeverLinkedFailsTheDebugCheck) {
  EXPECT_DEATH(poolNew<NeverLinked>(), "pooled actor never linked");
}
#endif

TEST_F(ActorTest, UnlinkIsSafeTwiceAndLinkTwice) {
  std::vector<char> log;
  ScriptedActor* a = poolNew<ScriptedActor>(&log, 'a');
  Actor::link(a);
  EXPECT_EQ(actorOrder(), (std::vector<char>{'a'}));
  Actor::unlink(a);
  Actor::unlink(a);
  EXPECT_EQ(GameGlobals::actors, nullptr);
  Actor::link(a);
  a->end();
}

class TestMarker : public Marker {
public:
  void getPosition(Vec3* out) override { *out = Vec3{0.0f, 0.0f, 0.0f}; }
};

std::vector<Marker*> markerOrder() {
  std::vector<Marker*> out;
  for (Marker* m = GameGlobals::markers; m; m = m->next) out.push_back(m);
  return out;
}

TEST_F(ActorTest, MarkerKindChangesKeepOrMoveThePlace) {
  TestMarker a, b, c;
  Marker::setKind(&a, MarkerKind::Target);
  Marker::setKind(&b, MarkerKind::Target);
  Marker::setKind(&c, MarkerKind::Fuel);
  EXPECT_EQ(markerOrder(), (std::vector<Marker*>{&c, &b, &a}));
  Marker::setKind(&b, MarkerKind::Hostile); // stays in place
  EXPECT_EQ(markerOrder(), (std::vector<Marker*>{&c, &b, &a}));
  EXPECT_EQ(b.kind, MarkerKind::Hostile);
  Marker::setKind(&a, 0);
  Marker::setKind(&a, 0);
  EXPECT_EQ(markerOrder(), (std::vector<Marker*>{&c, &b}));
  Marker::setKind(&a, MarkerKind::Target); // back at the head
  EXPECT_EQ(markerOrder(), (std::vector<Marker*>{&a, &c, &b}));
  Marker::setKind(&b, 0);
  EXPECT_EQ(markerOrder(), (std::vector<Marker*>{&a, &c}));
  Marker::setKind(&a, 0);
  Marker::setKind(&c, 0);
  EXPECT_EQ(GameGlobals::markers, nullptr);
}

// A decal whose eviction runs its ordinary end path, which also leaves the budget.
class TestDecal : public BudgetObject {
public:
  BudgetList* list;
  int evicted = 0;
  explicit TestDecal(BudgetList* l) : list(l) {}
  void evict() override {
    evicted++;
    BudgetList::remove(list, this);
  }
};

std::vector<TestDecal*> budgetOrder(const BudgetList& l) {
  std::vector<TestDecal*> out;
  for (BudgetObject* o = l.head; o; o = o->next) out.push_back(static_cast<TestDecal*>(o));
  return out;
}

TEST(BudgetTest, FiftyFirstBulletHoleEvictsTheOldestOnce) {
  BudgetList holes(50);
  std::vector<TestDecal> decals(52, TestDecal(&holes));
  for (int i = 0; i < 50; i++) BudgetList::add(&holes, &decals[i]);
  EXPECT_EQ(holes.free, 0);
  BudgetList::add(&holes, &decals[50]);
  EXPECT_EQ(decals[0].evicted, 1);
  EXPECT_EQ(holes.free, 0); // counted once, although the decal also left by itself
  std::vector<TestDecal*> order = budgetOrder(holes);
  ASSERT_EQ(order.size(), 50u);
  for (int i = 0; i < 50; i++) EXPECT_EQ(order[i], &decals[50 - i]); // newest to oldest
  EXPECT_EQ(holes.tail, &decals[1]);
  EXPECT_EQ(decals[1].next, nullptr);
  EXPECT_FALSE(BudgetList::contains(&holes, &decals[0]));
  // A second full round evicts the next oldest, never the evicted one again.
  BudgetList::add(&holes, &decals[51]);
  EXPECT_EQ(decals[1].evicted, 1);
  EXPECT_EQ(decals[0].evicted, 1);
  EXPECT_EQ(holes.free, 0);
}

TEST(BudgetTest, MemberEndingByItselfMendsTheList) {
  BudgetList debris(25);
  TestDecal a(&debris), b(&debris), c(&debris);
  BudgetList::add(&debris, &a);
  BudgetList::add(&debris, &b);
  BudgetList::add(&debris, &c);
  BudgetList::remove(&debris, &b);
  EXPECT_EQ(budgetOrder(debris), (std::vector<TestDecal*>{&c, &a}));
  EXPECT_EQ(a.prev, &c);
  EXPECT_EQ(debris.free, 23);
  BudgetList::remove(&debris, &b); // not a member any more
  EXPECT_EQ(debris.free, 23);
  BudgetList::remove(&debris, &c);
  BudgetList::remove(&debris, &a);
  EXPECT_EQ(debris.head, nullptr);
  EXPECT_EQ(debris.tail, nullptr);
  EXPECT_EQ(debris.free, 25);
}

TEST(BudgetTest, GlobalBudgetsStartWithTheirPlaces) {
  EXPECT_EQ(GameGlobals::bulletholeBudget.free, 50);
  EXPECT_EQ(GameGlobals::stuckDebrisBudget.free, 25);
  EXPECT_EQ(GameGlobals::bulletholeBudget.head, nullptr);
}

} // namespace
