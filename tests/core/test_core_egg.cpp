// Spawner records: egg lists, baskets, sleep and wake by child id.
#include "core_test_nodes.h"
#include "engine/egg.h"

namespace {

// A unit whose state survives sleep: it leaves an egg in its place when its
// part of the world goes, unless it died for good.
class TestUnit : public Node {
public:
  f32 health = 1.0f;
  u8 target = 0;
  u8 dead = 0;
  void release() override;
};

class TestEgg : public Egg {
public:
  f32 health = 1.0f;
  u8 target = 0;
  int* hatched = nullptr;
  void hatch(Node* parent, int id) override {
    TestUnit* u = poolNew<TestUnit>();
    u->health = health;
    u->target = target;
    Node::addChild(parent, u, false, id, true);
    if (hatched) (*hatched)++;
    release();
  }
};

void TestUnit::release() {
  if (!dead && parent) {
    TestEgg* e = poolNew<TestEgg>();
    e->childId = childId;
    e->health = health;
    e->target = target;
    e->nextEgg = parent->eggs;
    parent->eggs = e;
  }
  Node::release();
}

// A mission role waiting for the unit with its id; on the radar while it waits.
class TestModifier : public Egg, public Marker {
public:
  TestModifier() { Marker::setKind(this, MarkerKind::Target); }
  bool isModifier() override { return true; }
  void apply(Node* n) override {
    static_cast<TestUnit*>(n)->target = 1;
    release();
  }
  void release() override { releaseMarkedEgg(this); }
  void getPosition(Vec3* out) override { *out = position; }
};

class TestMarkedEgg : public Egg, public Marker {
public:
  void release() override { releaseMarkedEgg(this); }
  void getPosition(Vec3* out) override { *out = position; }
};

// A generated area: builds its children lazily in a fixed order, running the
// spawner step before each: sub-areas take their modifiers (their baskets
// restore themselves on attach), units take a waiting egg and hatch it instead.
class TestArea : public Node {
public:
  int depth;
  explicit TestArea(int depth_) : depth(depth_) {}
  void build() {
    for (int k = 0; k < (depth > 0 ? 2 : 3); k++) {
      u16 n = nextChildId;
      if (depth > 0) {
        Egg* mods = takeModifiers(n);
        TestArea* sub = poolNew<TestArea>(depth - 1);
        Node::addChild(this, sub, false, -1, true);
        while (Egg* m = mods) {
          mods = m->nextEgg;
          m->apply(sub);
        }
        continue;
      }
      Egg* e = takeEgg(n);
      if (e && !e->isModifier()) {
        e->hatch(this, n);
        nextChildId += 1;
        continue;
      }
      TestUnit* u = poolNew<TestUnit>();
      Node::addChild(this, u, false, -1, true);
      if (e) e->apply(u);
    }
  }
  TestArea* sub(u16 id) { return static_cast<TestArea*>(child(id)); }
  TestUnit* unit(u16 id) { return static_cast<TestUnit*>(child(id)); }
  Node* child(u16 id) {
    for (Node* c = firstChild; c; c = c->nextSibling) {
      if (c->childId == id) return c;
    }
    return nullptr;
  }
};

int countEggs(const Egg* e) {
  int n = 0;
  for (; e; e = e->nextEgg) n++;
  return n;
}

int countMarkers() {
  int n = 0;
  for (Marker* m = GameGlobals::markers; m; m = m->next) n++;
  return n;
}

using EggTest = CoreTest;

TEST_F(EggTest, ReleasedHolderBasketIsRestoredAndHatchedOnReattach) {
  Node* parent = poolNew<Node>();
  Node::addChild(root, parent, false, -1, true);
  Node* holder = poolNew<Node>();
  Node::addChild(parent, holder, false, 3, true);
  int hatched = 0;
  TestEgg* plain = poolNew<TestEgg>();
  plain->hatched = &hatched;
  Basket* empty = newBasket(7, nullptr);
  holder->eggs = plain;
  plain->nextEgg = empty;
  holder->release();
  ASSERT_NE(parent->eggs, nullptr);
  ASSERT_NE(parent->eggs->asBasket(), nullptr);
  EXPECT_EQ(parent->eggs->childId, 3);
  EXPECT_EQ(parent->eggs->asBasket()->eggs, plain);
  EXPECT_EQ(countEggs(parent->eggs->asBasket()->eggs), 1);

  Node* again = poolNew<Node>();
  Node::addChild(parent, again, false, 3, true);
  EXPECT_EQ(hatched, 1);
  EXPECT_EQ(parent->eggs, nullptr); // the basket is gone
  EXPECT_EQ(again->eggs, nullptr);
  ASSERT_NE(again->firstChild, nullptr);
  EXPECT_EQ(again->firstChild->childId, 0);
}

TEST_F(EggTest, TakeModifiersReturnsLastFoundFirst) {
  Node* n = poolNew<Node>();
  Node::addChild(root, n, false, -1, true);
  TestModifier* a = poolNew<TestModifier>();
  TestModifier* b = poolNew<TestModifier>();
  Egg* plain = poolNew<Egg>();
  Egg* other = poolNew<Egg>();
  a->childId = b->childId = plain->childId = 4;
  other->childId = 5;
  // List order: a, plain, b, other.
  n->eggs = a;
  a->nextEgg = plain;
  plain->nextEgg = b;
  b->nextEgg = other;
  Egg* mods = n->takeModifiers(4);
  EXPECT_EQ(mods, b);
  EXPECT_EQ(b->nextEgg, a);
  EXPECT_EQ(a->nextEgg, nullptr);
  EXPECT_EQ(n->eggs, plain);
  EXPECT_EQ(plain->nextEgg, other);
  EXPECT_EQ(n->takeModifiers(4), nullptr);
  a->release();
  b->release();
  EXPECT_EQ(countMarkers(), 0);
}

TEST_F(EggTest, GetOrAddBasketBehindAPlainEggMakesANewOne) {
  Node* n = poolNew<Node>();
  Node::addChild(root, n, false, -1, true);
  Egg* plain = poolNew<Egg>();
  plain->childId = 6;
  n->eggs = plain;
  EXPECT_EQ(n->findBasket(6), nullptr);
  Basket* b = n->getOrAddBasket(6);
  EXPECT_EQ(n->eggs, b);
  EXPECT_EQ(b->nextEgg, plain);
  EXPECT_EQ(n->getOrAddBasket(6), b);
  EXPECT_EQ(n->findBasket(6), b);
  Basket* inner = b->getOrAddChildBasket(2);
  EXPECT_EQ(b->getOrAddChildBasket(2), inner);
  EXPECT_EQ(b->eggs, inner);
}

TEST_F(EggTest, AnonymousAttachLeavesBasketForIdZero) {
  Basket* zero = root->addBasket(0, poolNew<Egg>());
  Node* anon = poolNew<Node>();
  Node::addChild(root, anon, false, 0, true);
  EXPECT_EQ(root->eggs, zero);
  EXPECT_EQ(anon->eggs, nullptr);
}

TEST_F(EggTest, PlainEggFirstInLineIsNotLostByTakeBasket) {
  Node* parent = poolNew<Node>();
  Node::addChild(root, parent, false, -1, true);
  int hatched = 0;
  TestEgg* sleeper = poolNew<TestEgg>(); // a unit asleep under id 4
  sleeper->childId = 4;
  sleeper->hatched = &hatched;
  parent->eggs = sleeper;
  EXPECT_EQ(parent->takeBasket(4), nullptr);
  EXPECT_EQ(parent->eggs, sleeper);
  // A node attached under that id leaves the sleeper where its builder finds it.
  Node* n = poolNew<Node>();
  Node::addChild(parent, n, false, 4, true);
  EXPECT_EQ(parent->eggs, sleeper);
  EXPECT_EQ(n->eggs, nullptr);
  EXPECT_EQ(parent->takeEgg(4), sleeper);
  sleeper->release();
}

TEST_F(EggTest, ModifierWithIdZeroIsKeptByTheHatchScan) {
  Node* parent = poolNew<Node>();
  Node::addChild(root, parent, false, -1, true);
  int hatched = 0;
  TestModifier* mod = poolNew<TestModifier>(); // id 0: waits for nothing it could hatch
  TestEgg* plain = poolNew<TestEgg>();
  plain->hatched = &hatched;
  mod->nextEgg = plain;
  parent->addBasket(5, mod);
  Node* n = poolNew<Node>();
  Node::addChild(parent, n, false, 5, true);
  EXPECT_EQ(hatched, 1);
  EXPECT_EQ(n->eggs, mod);
  EXPECT_EQ(mod->nextEgg, nullptr);
  EXPECT_EQ(countMarkers(), 1); // still on the radar
  static_cast<TestUnit*>(n->firstChild)->dead = 1;
  n->release(); // id 5: the modifier travels up again
  ASSERT_NE(parent->findBasket(5), nullptr);
  EXPECT_EQ(parent->findBasket(5)->eggs, mod);
}

TEST_F(EggTest, MarkedEggStaysOnRadarUntilReleased) {
  TestMarkedEgg* e = poolNew<TestMarkedEgg>();
  Marker::setKind(e, MarkerKind::Target);
  Node* holder = poolNew<Node>();
  Node::addChild(root, holder, false, 2, true);
  holder->eggs = e;
  holder->release(); // into a basket under the root: still listed
  EXPECT_EQ(countMarkers(), 1);
  Basket* b = root->takeBasket(2);
  ASSERT_NE(b, nullptr);
  b->release(); // releases the kept egg too
  EXPECT_EQ(countMarkers(), 0);
}

TEST_F(EggTest, SleepAndWakeAlongANestedIdPath) {
  // A mission marks unit 2 of sub-area 2 of area 3 before any of it exists.
  TestModifier* role = poolNew<TestModifier>();
  role->childId = 2;
  Basket* path = root->getOrAddBasket(3)->getOrAddChildBasket(2);
  role->nextEgg = path->eggs;
  path->eggs = role;
  EXPECT_EQ(countMarkers(), 1);

  // The city reaches the area: the path is delivered one level at a time.
  TestArea* area = poolNew<TestArea>(1);
  Node::addChild(root, area, false, 3, true);
  EXPECT_EQ(root->eggs, nullptr);
  ASSERT_NE(area->findBasket(2), nullptr);
  area->build();
  EXPECT_EQ(area->eggs, nullptr);
  EXPECT_EQ(area->sub(2)->eggs, role);
  area->sub(1)->build();
  area->sub(2)->build();
  EXPECT_EQ(area->sub(2)->eggs, nullptr);
  EXPECT_EQ(area->sub(2)->unit(2)->target, 1);
  EXPECT_EQ(area->sub(2)->unit(1)->target, 0);
  EXPECT_EQ(countMarkers(), 0);
  area->sub(1)->unit(3)->health = 0.25f;
  area->sub(1)->unit(1)->dead = 1; // gone for good: leaves no egg

  // Pruned: everything asleep in nested baskets under the root.
  area->release();
  ASSERT_NE(root->findBasket(3), nullptr);
  Basket* kept = root->findBasket(3);
  EXPECT_EQ(countEggs(kept->eggs), 2);
  ASSERT_NE(kept->getOrAddChildBasket(1), nullptr);
  EXPECT_EQ(countEggs(kept->getOrAddChildBasket(1)->eggs), 2);
  EXPECT_EQ(countEggs(kept->getOrAddChildBasket(2)->eggs), 3);

  // Rebuilt from the same seed: the same ids, the state comes back.
  TestArea* again = poolNew<TestArea>(1);
  Node::addChild(root, again, false, 3, true);
  again->build();
  again->sub(1)->build();
  again->sub(2)->build();
  EXPECT_EQ(root->eggs, nullptr);
  EXPECT_EQ(again->eggs, nullptr);
  for (u16 s = 1; s <= 2; s++) {
    EXPECT_EQ(again->sub(s)->eggs, nullptr);
    EXPECT_EQ(again->sub(s)->nextChildId, 4);
    for (u16 u = 1; u <= 3; u++) ASSERT_NE(again->sub(s)->unit(u), nullptr);
  }
  EXPECT_EQ(again->sub(2)->unit(2)->target, 1);
  EXPECT_EQ(again->sub(1)->unit(3)->health, 0.25f);
  EXPECT_EQ(again->sub(1)->unit(1)->health, 1.0f); // built fresh
}

} // namespace
