// The area tree's promises with every builder of the city in the window:
// over the harbour (quays, ship lines), the suburbs (estates with pools,
// palms and sunshades) and downtown, flying away and back rebuilds the same
// tree, returns every pool block, and leaves no pruned prop on the actor
// list.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "city/props.h"
#include "city/highrise.h"
#include "city/lazy_build.h"
#include "city/ship_line.h"
#include "tests/city/city_tree_fixture.h"

namespace {

using CityFull = CityTest;

// Actors that are nodes must hang in the live tree; a pruned prop left on
// the list would act on freed memory.
int strayActors(Node* world) {
  std::set<Node*> live;
  std::function<void(Node*)> walk = [&](Node* n) {
    live.insert(n);
    for (Node* c = n->firstChild; c; c = c->nextSibling) walk(c);
  };
  walk(world);
  int stray = 0;
  for (Actor* a = GameGlobals::actors; a; a = a->next) {
    Node* n = dynamic_cast<Node*>(a);
    if (n && !live.count(n)) ++stray;
  }
  return stray;
}

int count(Node* n, bool (*pred)(Node*)) {
  int k = pred(n) ? 1 : 0;
  for (Node* c = n->firstChild; c; c = c->nextSibling) k += count(c, pred);
  return k;
}

TEST_F(CityFull, FlyingAwayAndBackOverHarbourSuburbsAndDowntown) {
  struct Place {
    const char* name;
    i32 cx, cz;
    bool (*has)(Node*);  // what the window must hold once built
  };
  const Place places[] = {
      {"harbour", 259, 55, [](Node* n) { return dynamic_cast<ShipLine*>(n) != nullptr; }},
      {"suburbs", 118, 125, [](Node* n) { return dynamic_cast<Pool*>(n) != nullptr; }},
      {"downtown", -155, 110, [](Node* n) { return dynamic_cast<Highrise*>(n) != nullptr; }},
  };
  for (const Place& p : places) {
    SCOPED_TRACE(p.name);
    city.streamToCell(p.cx, p.cz);
    buildLazyNow(city.root);
    EXPECT_GT(count(city.root, p.has), 0);
    std::vector<std::string> before = canonicalDump(city.root);
    auto trip = [&] {
      for (i32 k = 0; k <= 80; k += 2) city.streamToCell(p.cx, p.cz + k);
      EXPECT_EQ(strayActors(city.world), 0);
      for (i32 k = 80; k >= 0; k -= 2) city.streamToCell(p.cx, p.cz + k);
      buildLazyNow(city.root);
    };
    trip();  // fills the stretched-model caches, kept for good
    EXPECT_EQ(firstDifference(canonicalDump(city.root), before), "");
    long blocks = poolBlocksInUse();
    trip();
    EXPECT_EQ(firstDifference(canonicalDump(city.root), before), "");
    EXPECT_EQ(poolBlocksInUse(), blocks);
    EXPECT_EQ(strayActors(city.world), 0);
  }
  city.destroy();
  int nodes = 0;
  for (Actor* a = GameGlobals::actors; a; a = a->next) nodes += dynamic_cast<Node*>(a) ? 1 : 0;
  EXPECT_EQ(nodes, 0) << "the city's end leaves acting props behind";
}

}  // namespace
