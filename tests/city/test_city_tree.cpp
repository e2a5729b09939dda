// The area tree: kinds, streaming, idempotence, history independence and
// the return of every pool block. The missions reach objects by id paths
// through this tree, so a rebuilt place must come back exactly as it was.
#include <set>

#include "engine/egg.h"
#include "tests/city/city_tree_fixture.h"

namespace {

TEST(CityKinds, SiteOverridesEvenForcedKindsOnlyOnSmallAreasHoldingItsCell) {
  struct Case {
    CellRect rect;
    u32 flags;
    bool site;
  } cases[] = {
      {{-130, -200, 20, 20}, 0, true},
      {{-130, -200, 20, 20}, AreaFlags::forced(AreaType::Tower), true},
      {{-123, -191, 1, 1}, AreaFlags::forced(AreaType::Plot), true},
      {{-124, -192, 1, 1}, 0, false},           // the cell is x + w, outside
      {{-150, -200, 40, 50}, 0, false},         // 2000 cells is not under 2000
      {{-150, -200, 40, 49}, 0, true},
      {{-100, -200, 20, 20}, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rect.x << "," << c.rect.z << " " << c.rect.w << "x" << c.rect.h);
    u32 t = areaTypeOf(c.rect, c.flags);
    if (c.site) EXPECT_EQ(t, AreaType::Site);
    else EXPECT_NE(t, AreaType::Site);
  }
  // A forced kind replaces the noise's.
  EXPECT_EQ(areaTypeOf(CellRect{0, 0, 10, 10}, AreaFlags::forced(AreaType::Yard)), AreaType::Yard);
}

TEST(CityKinds, NoiseKindsCoverOneToEight) {
  int seen[9] = {};
  for (i32 z = -400; z < 400; z += 7)
    for (i32 x = -400; x < 400; x += 7) {
      u32 n = cityNoise(x, z);
      ASSERT_LE(n, 65535u);
      u32 t = areaTypeOf(CellRect{x, z, 1, 1}, 0);
      if (t <= 8) seen[t]++;
    }
  for (int t = 1; t <= 8; t++) EXPECT_GT(seen[t], 0) << "kind " << t;
}

// The window truncates toward zero: a camera just west of the origin still
// has the origin's window.
TEST(CityWindow, WindowAroundTheCameraTruncatesTowardZero) {
  struct Case {
    f32 x, z;
    i32 wx, wz;
  } cases[] = {
      {0.0f, 0.0f, -15, -15},    {-5.0f, 9.99f, -15, -15}, {-10.0f, 10.0f, -16, -14},
      {-19.9f, 25.0f, -16, -13}, {3999.0f, -3999.0f, 384, -414},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.z);
    StreamWindow w = StreamWindow::around(c.x, c.z);
    EXPECT_EQ(w.rect, (CellRect{c.wx, c.wz, 30, 30}));
  }
}

using CityTree = CityTest;

TEST_F(CityTree, OnlyAreasMeetingTheWindowExistAndChildrenTileTheirParent) {
  ASSERT_TRUE(city.streamTo(0.0f, 0.0f));
  EXPECT_EQ(city.window.rect, (CellRect{-15, -15, 30, 30}));
  for (Area* a : liveAreas(city.root)) {
    SCOPED_TRACE(testing::Message() << a->rect.x << "," << a->rect.z << " " << a->rect.w << "x" << a->rect.h);
    EXPECT_TRUE(cellRectMeets(a->rect, city.window.rect));
    for (int i = 0; i < 2; i++) {
      Area* c = a->children[i];
      if (!c) continue;
      EXPECT_EQ(c->childId, i + 1);
      EXPECT_EQ(c->parent, a);
      CellRect in = cellRectIntersect(c->rect, a->rect);
      EXPECT_EQ(in, c->rect) << "a child lies inside its parent";
      // The node sits at the child's centre in the parent's frame.
      EXPECT_FLOAT_EQ(c->placement.x, (f32)((10 * c->rect.x + 5 * c->rect.w) - (10 * a->rect.x + 5 * a->rect.w)));
      EXPECT_FLOAT_EQ(c->placement.z, (f32)((10 * c->rect.z + 5 * c->rect.h) - (10 * a->rect.z + 5 * a->rect.h)));
    }
    if (a->children[0] && a->children[1]) {
      CellRect x = cellRectIntersect(a->children[0]->rect, a->children[1]->rect);
      EXPECT_FALSE(x.w > 0 && x.h > 0) << "siblings never overlap";
    }
  }
}

TEST_F(CityTree, ExpandWithAnUnchangedWindowBuildsNothingAndPruneTwiceEqualsOnce) {
  const CellRect windows[] = {{-15, -15, 30, 30}, {-138, -206, 30, 30}, {250, -380, 30, 30}, {-400, 370, 30, 30}};
  for (const CellRect& w : windows) {
    SCOPED_TRACE(testing::Message() << w.x << "," << w.z);
    StreamWindow next;
    next.rect = w;
    streamCity(city.root, &city.window, next);
    long blocks = poolBlocksInUse();
    size_t lines = canonicalDump(city.root).size();
    city.root->expand(&w, &w);
    EXPECT_EQ(poolBlocksInUse(), blocks);
    EXPECT_EQ(canonicalDump(city.root).size(), lines);
    std::vector<std::string> once = canonicalDump(city.root);
    city.root->prune(&w);
    city.root->prune(&w);
    EXPECT_EQ(poolBlocksInUse(), blocks);
    EXPECT_EQ(firstDifference(canonicalDump(city.root), once), "");
  }
}

// Three ways to one window: a jump, a cell-by-cell approach from the north,
// and one from the south-east that streams the neighbours in first.
TEST_F(CityTree, ThreeWindowHistoriesGiveTheSameTree) {
  const i32 tx = -40, tz = 25;
  std::vector<std::vector<std::string>> dumps;
  for (int path = 0; path < 3; path++) {
    SCOPED_TRACE(path);
    if (path > 0) {
      city.destroy();
      city.create();
    }
    if (path == 1) {
      for (i32 z = tz - 45; z <= tz; z++) city.streamToCell(tx, z);
    } else if (path == 2) {
      for (i32 k = 40; k >= 0; k -= 2) city.streamToCell(tx + k, tz + k);
      city.streamToCell(tx + 20, tz);
    }
    city.streamToCell(tx, tz);
    buildLazyNow(city.root);
    dumps.push_back(canonicalDump(city.root));
    ASSERT_GT(dumps.back().size(), 50u);
  }
  EXPECT_EQ(firstDifference(dumps[0], dumps[1]), "");
  EXPECT_EQ(firstDifference(dumps[0], dumps[2]), "");
}

TEST_F(CityTree, FlyingAwayAndBackRebuildsTheSameTreeAndReturnsEveryBlock) {
  const i32 tx = -130, tz = -200;  // over the site
  city.streamToCell(tx, tz);
  buildLazyNow(city.root);
  std::vector<std::string> before = canonicalDump(city.root);
  // The first trip fills the stretched-model caches, which are kept for good.
  auto trip = [&] {
    for (i32 k = 0; k <= 100; k += 2) city.streamToCell(tx + k, tz);
    for (i32 k = 100; k >= 0; k -= 2) city.streamToCell(tx + k, tz);
    buildLazyNow(city.root);
  };
  trip();
  EXPECT_EQ(firstDifference(canonicalDump(city.root), before), "");
  long blocks = poolBlocksInUse();
  trip();
  EXPECT_EQ(firstDifference(canonicalDump(city.root), before), "");
  EXPECT_EQ(poolBlocksInUse(), blocks);
}

TEST_F(CityTree, DestroyingTheCityReturnsEveryBlock) {
  // Fill the model caches once, then measure a whole city lifetime.
  city.streamToCell(-15, -15);
  city.streamToCell(-140, -200);
  buildLazyNow(city.root);
  city.destroy();
  long start = poolBlocksInUse();
  city.create();
  city.streamToCell(-15, -15);
  city.streamToCell(-140, -200);
  buildLazyNow(city.root);
  EXPECT_GT(liveAreas(city.root).size(), 10u);
  city.destroy();
  EXPECT_EQ(poolBlocksInUse(), start);
}

// The traffic reads a road's area's forced kind; the city only ever forces
// blocks, residential halves, plots, farms and the compound's parts.
TEST_F(CityTree, ForcedKindsAreOnlyTheOnesTheMissionsRead) {
  RandomState r{777};
  std::set<u32> seen;
  for (int i = 0; i < 40; i++) {
    city.streamToCell(randRange(&r, -400, 370), randRange(&r, -400, 370));
    for (Area* a : liveAreas(city.root)) {
      u32 forced = a->flags >> AreaFlags::ForcedShift;
      seen.insert(forced);
      EXPECT_TRUE(forced == 0 || forced == 1 || forced == 4 || (forced >= 9 && forced <= 13))
          << forced << " at " << a->rect.x << "," << a->rect.z;
    }
  }
  EXPECT_GE(seen.size(), 5u);
}

TEST_F(CityTree, PruningToAFarWindowKeepsOnlyTheRoot) {
  city.streamToCell(-15, -15);
  CellRect far{2000, 2000, 30, 30};
  city.root->prune(&far);
  EXPECT_EQ(city.root->children[0], nullptr);
  EXPECT_EQ(city.root->children[1], nullptr);
  EXPECT_EQ(GameGlobals::cityRoot, city.root);
}

// Spawner records on areas: a persistent object's record left on an area
// waits in its parent's basket while the area is gone and comes back with
// it; records that rebuild at once hatch, and modifiers apply, only after
// the new area has built its content.
class RecordEgg : public Egg {
public:
  std::vector<std::pair<Node*, int>>* log = nullptr;
  bool modifier = false;
  bool isModifier() override { return modifier; }
  void hatch(Node* parent, int id) override {
    log->push_back({parent, static_cast<Area*>(parent)->built});
    release();
  }
  void apply(Node* target) override {
    log->push_back({target, static_cast<Area*>(target)->built});
    release();
  }
};

Area* areaAtPath(Area* root, const std::vector<u16>& path) {
  Area* a = root;
  for (u16 id : path) {
    if (!a || (id != 1 && id != 2)) return nullptr;
    a = a->children[id - 1];
  }
  return a;
}

TEST_F(CityTree, EggsOnAnAreaComeBackWithItAfterItsContent) {
  city.streamToCell(-15, -15);
  Area* leaf = nullptr;
  std::vector<u16> path;
  for (Area* a : liveAreas(city.root))
    if (a->built && !a->children[0] && !a->children[1] && a->nextChildId > 3 &&
        cellRectIntersect(a->rect, city.window.rect) == a->rect) {
      leaf = a;
      break;
    }
  ASSERT_NE(leaf, nullptr);
  for (Node* n = leaf; n != city.root; n = n->parent) path.insert(path.begin(), n->childId);
  u16 builtIds = leaf->nextChildId;

  std::vector<std::pair<Node*, int>> hatched, applied;
  RecordEgg* now = poolNew<RecordEgg>();  // rebuilds as soon as the area exists
  now->log = &hatched;
  now->childId = 0;
  now->nextEgg = leaf->eggs;
  leaf->eggs = now;
  RecordEgg* later = poolNew<RecordEgg>();  // waits for the area's child 5
  later->log = &hatched;
  later->childId = 5;
  later->nextEgg = leaf->eggs;
  leaf->eggs = later;
  RecordEgg* mod = poolNew<RecordEgg>();  // a role given to the area itself
  mod->log = &applied;
  mod->modifier = true;
  mod->childId = leaf->childId;
  Node* parent = leaf->parent;
  mod->nextEgg = parent->eggs;
  parent->eggs = mod;

  // The modifier waits for the next build of the area: take the area away.
  city.streamToCell(85, -15);
  EXPECT_EQ(areaAtPath(city.root, path), nullptr);
  EXPECT_TRUE(hatched.empty());
  city.streamToCell(185, -15);
  city.streamToCell(-15, -15);
  Area* back = areaAtPath(city.root, path);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->nextChildId, builtIds);
  ASSERT_EQ(hatched.size(), 1u);
  EXPECT_EQ(hatched[0].first, back);
  EXPECT_EQ(hatched[0].second, 1) << "hatched after the content was built";
  ASSERT_EQ(applied.size(), 1u);
  EXPECT_EQ(applied[0].first, back);
  EXPECT_EQ(applied[0].second, 1);
  Egg* waiting = nullptr;
  for (Egg* e = back->eggs; e; e = e->nextEgg)
    if (e->childId == 5 && !e->asBasket()) waiting = e;
  EXPECT_EQ(waiting, later) << "the record for child 5 is back on the area";
}

// One area on its own, framed by four crossings like the city's root, for
// the edge cases of the split rules.
struct LoneArea {
  Xing* corners[4];
  Area* area;
  Node* world;

  LoneArea(CellRect r, u32 flags, u32 seed = 12345) {
    world = poolNew<Node>();
    corners[0] = poolNew<Xing>(r.x, r.z, 1u);
    corners[1] = poolNew<Xing>(r.x + r.w, r.z, 1u);
    corners[2] = poolNew<Xing>(r.x, r.z + r.h, 1u);
    corners[3] = poolNew<Xing>(r.x + r.w, r.z + r.h, 1u);
    Xing::connect(corners[0], corners[1], true);
    Xing::connect(corners[2], corners[3], true);
    Xing::connect(corners[0], corners[2], false);
    Xing::connect(corners[1], corners[3], false);
    area = poolNew<Area>((f32)(10 * r.x + 5 * r.w), 0.0f, (f32)(10 * r.z + 5 * r.h), seed, corners[0], corners[1],
                         corners[2], corners[3], &flags, &r);
    Node::addChild(world, area, false, 1, true);
  }
  void expand(CellRect window) {
    CellRect none{0, 0, 0, 0};
    area->expand(&none, &window);
  }
  ~LoneArea() {
    area->unlink();
    area->parent = nullptr;
    area->destroy();
    for (Xing* c : corners) {
      for (Road* r : c->roads)
        if (r) r->release();
      poolFree(c);
    }
    world->release();
  }
};

TEST_F(CityTree, EdgeCasesOfTheSplitRules) {
  // A forced basin of 79 cells across z = 32 is cut there into two blocks
  // with a street on the cut.
  {
    LoneArea lone({0, 20, 1, 79}, AreaFlags::forced(AreaType::Basin));
    lone.expand({0, 20, 1, 79});
    Area* a = lone.area;
    ASSERT_NE(a->children[0], nullptr);
    ASSERT_NE(a->children[1], nullptr);
    EXPECT_EQ(a->children[0]->rect, (CellRect{0, 20, 1, 12}));
    EXPECT_EQ(a->children[1]->rect, (CellRect{0, 32, 1, 67}));
    EXPECT_EQ(a->children[0]->flags, AreaFlags::forced(AreaType::Block));
    ASSERT_NE(a->splitEnds[0], nullptr);
    EXPECT_EQ(a->splitEnds[0]->z, 32);
    EXPECT_EQ(a->splitEnds[1]->z, 32);
    EXPECT_EQ(a->water, 0);
  }
  // Inside one band it is a basin.
  {
    LoneArea lone({0, 33, 7, 11}, AreaFlags::forced(AreaType::Basin));
    lone.expand({0, 33, 7, 11});
    EXPECT_EQ(lone.area->children[0], nullptr);
    EXPECT_EQ(lone.area->water, 1);
    EXPECT_EQ(lone.area->built, 1);
    EXPECT_EQ(lone.area->roadSides, 15);
  }
  // The plot split of a 7-cell-wide plot gives 4 and 3, and child 0's cut
  // side becomes an inner edge.
  {
    LoneArea lone({10, 10, 7, 6}, AreaFlags::forced(AreaType::Plot));
    lone.expand({10, 10, 7, 6});
    ASSERT_NE(lone.area->children[0], nullptr);
    ASSERT_NE(lone.area->children[1], nullptr);
    EXPECT_EQ(lone.area->children[0]->rect, (CellRect{10, 10, 4, 6}));
    EXPECT_EQ(lone.area->children[1]->rect, (CellRect{14, 10, 3, 6}));
    EXPECT_EQ(AreaFlags::sideCode(lone.area->children[0]->flags, AreaFlags::X1Shift), 3u);
    EXPECT_EQ(AreaFlags::sideCode(lone.area->children[1]->flags, AreaFlags::X1Shift), 0u);
    EXPECT_EQ(lone.area->splitEnds[0], nullptr) << "no street between plots";
  }
  // A compound's 1-cell border belongs to no child: a window on the border
  // alone keeps the compound and makes no children; the whole window makes
  // them inside the border.
  {
    LoneArea lone({0, 0, 12, 10}, AreaFlags::forced(AreaType::Compound));
    lone.expand({0, 0, 1, 1});
    EXPECT_EQ(lone.area->built, 1);
    EXPECT_EQ(lone.area->children[0], nullptr);
    EXPECT_EQ(lone.area->children[1], nullptr);
    CellRect all{0, 0, 12, 10};
    CellRect border{0, 0, 1, 1};
    lone.area->expand(&border, &all);
    for (Area* c : lone.area->children) {
      ASSERT_NE(c, nullptr);
      CellRect inner{1, 1, 10, 8};
      EXPECT_EQ(cellRectIntersect(c->rect, inner), c->rect);
      u32 t = c->flags >> AreaFlags::ForcedShift;
      EXPECT_TRUE(t == AreaType::ParkingTower || t == AreaType::Yard || t == AreaType::Tower) << t;
      EXPECT_EQ(c->flags & 0xfffu, 0u) << "all side codes 0";
    }
  }
  // A forced site is a leaf whatever its size.
  {
    LoneArea lone({0, 0, 40, 40}, AreaFlags::forced(AreaType::Site));
    lone.expand({0, 0, 40, 40});
    EXPECT_EQ(lone.area->children[0], nullptr);
    EXPECT_EQ(lone.area->children[1], nullptr);
    EXPECT_EQ(lone.area->built, 1);
  }
}

}  // namespace
