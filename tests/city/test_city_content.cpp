// The ground content builders on lone areas: each area gets its own four
// corner crossings, so its side chains are claimed but never attached (no
// neighbour claims the other side), and its content is built by the same
// entry point the tree calls. The anchors check the ids in the real city;
// these check the rules' edge cases and the builders' promises.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <typeinfo>
#include <vector>

#include "city/area_content.h"
#include "city/block_builders.h"
#include "city/city.h"
#include "city/props.h"
#include "city/highrise.h"
#include "city/suburban_estate.h"
#include "city/harbour.h"
#include "city/lazy_build.h"
#include "engine/collision.h"
#include "engine/egg.h"
#include "engine/gfx/genmesh.h"
#include "engine/globals.h"
#include "engine/mesh_data.h"
#include "engine/pool.h"
#include "rules/spawn_table.h"
#include "tests/city/recording_mission.h"
#include "tests/city/stand_in_units.h"

namespace {

// An area of its own with four fresh corners, under a holder node that keeps
// its eggs while it is torn down and rebuilt.
struct LoneArea {
  // Index bit 0 picks the far x side and bit 1 the far z side, so c[1] is at x + w and c[2] at z +
  // h.
  Xing* c[4] = {};
  // Outlives the area: tearDownArea() leaves it in place, so eggs saved from the old area wait
  // here for the next attach().
  Node* holder = nullptr;
  Area* area = nullptr;
  CellRect rect{};
  u32 flags = 0;
  u32 seed = 0;

  void make(CellRect r, u32 flagWord, u32 areaSeed) {
    rect = r;
    flags = flagWord;
    seed = areaSeed;
    holder = poolNew<Node>();
    c[0] = poolNew<Xing>(r.x, r.z, 1u);
    c[1] = poolNew<Xing>(r.x + r.w, r.z, 1u);
    c[2] = poolNew<Xing>(r.x, r.z + r.h, 1u);
    c[3] = poolNew<Xing>(r.x + r.w, r.z + r.h, 1u);
    // The last argument is true for the pairs that differ in x and false for the pairs that differ
    // in z.
    Xing::connect(c[0], c[1], true);
    Xing::connect(c[2], c[3], true);
    Xing::connect(c[0], c[2], false);
    Xing::connect(c[1], c[3], false);
    attach();
  }
  // A new area at the same place and id (the holder's basket hands it the eggs).
  void attach() {
    // Cells are 10 units wide and the area is placed by its centre: x 10 with w 4 gives 10 * 10 +
    // 5 * 4 = 120, the middle of 100 to 140.
    area = poolNew<Area>(10.0f * rect.x + 5.0f * rect.w, 0.0f, 10.0f * rect.z + 5.0f * rect.h, seed, c[0], c[1], c[2],
                         c[3], &flags, &rect);
    // The fixed id 1 lets a rebuilt area match the egg its predecessor left; an automatic id would
    // move on.
    Node::addChild(holder, area, false, 1, true);
  }
  void tearDownArea() {
    area->destroy();
    // Cleared so that destroy() does not tear the same area down twice.
    area = nullptr;
  }
  // Roads are found through the corner crossings, so they are released before the crossings are
  // freed. The holder goes last, as the area hangs under it until then.
  void destroy() {
    if (area) tearDownArea();
    for (Xing* x : c)
      for (Road*& r : x->roads)
        if (r) {
          r->release();
          r = nullptr;
        }
    for (Xing*& x : c) {
      poolFree(x);
      x = nullptr;
    }
    holder->release();
    holder = nullptr;
  }
  // The area's working generator as the tree hands it to the content.
  RandomState generator() const { return RandomState{seed * 7919u + 17u}; }
};

// New children go to the head of the list, so the front is the newest and back() is the first one
// attached. Tests rely on this to find the first piece of an area.
std::vector<Node*> childrenOf(Node* n) {
  std::vector<Node*> out;
  for (Node* c = n->firstChild; c; c = c->nextSibling) out.push_back(c);
  return out;
}

// Visits n itself before its children. The callback must not release the node it gets, because the
// child list is read afterwards.
void walk(Node* n, const std::function<void(Node*)>& f) {
  f(n);
  for (Node* c = n->firstChild; c; c = c->nextSibling) walk(c, f);
}

// The starting node counts too when it is of type T.
template <class T>
int countUnder(Node* n) {
  int k = 0;
  walk(n, [&](Node* x) { k += dynamic_cast<T*>(x) != nullptr; });
  return k;
}

// Meshes are compared by pointer, which works because lookups of one id give the same shared mesh.
// A negative texture matches any texture.
int countMesh(Node* n, MeshId id, int texture = -1) {
  int k = 0;
  walk(n, [&](Node* x) {
    GenMesh* g = dynamic_cast<GenMesh*>(x);
    if (g && g->mesh == meshById(id) && (texture < 0 || g->texture == texture)) k++;
  });
  return k;
}

// Leaves out the starting node, unlike the other counters here.
int countTexture(Node* n, int texture) {
  int k = 0;
  walk(n, [&](Node* x) {
    GenMesh* g = dynamic_cast<GenMesh*>(x);
    if (g && g->texture == texture && x != n) k++;
  });
  return k;
}

int countUnits(Node* n, UnitKind kind) {
  int k = 0;
  walk(n, [&](Node* x) {
    StandInUnit* u = dynamic_cast<StandInUnit*>(x);
    if (u && u->kind == kind) k++;
  });
  return k;
}

// The roads of one side's chain, from its start corner to its end corner.
std::vector<Road*> sideChain(Xing* from, RoadDirection d, Xing* end) {
  // Stops at the end corner or at an empty slot, so a broken chain gives a short list instead of a
  // crash. Directions here run 2 towards +x, 0 towards -x, 1 towards -z and 3 towards +z.
  std::vector<Road*> out;
  for (Xing* x = from; x != end && x->roads[d]; x = x->roads[d]->to) out.push_back(x->roads[d]);
  return out;
}

// Counts reports rather than distinct nodes, so a node that reports two hits adds two.
struct HitCounter : ColCallback {
  int hits = 0;
  u32 kinds = 0;
  void onHit(const CollisionHit* hit) override {
    hits++;
    kinds |= hit->kinds;
  }
};

// The query goes down from root through the tree, so a hit also depends on the boxes of the nodes
// above the object. The mask picks which collision kinds may answer.
int pointHits(Node* root, Vec3 p, u32 mask) {
  HitCounter cb;
  CollisionQuery q;
  makePointQuery(&q, p, Vec3{0.1f, 0.1f, 0.1f}, &cb, mask);
  root->collideTree(&q);
  return cb.hits;
}

class ContentTest : public ::testing::Test {
protected:
  RecordingMission mission;
  Node* world = nullptr;

  // The pool table is made once and then kept for the whole program. It has to exist before the
  // first poolNew below, and the mission is set after the reset so that the reset cannot undo it.
  void SetUp() override {
    GameGlobals::resetToStart();
    if (!gPoolTable) gPoolTable = new PoolTable();
    GameGlobals::mission = &mission;
    spawnTableUseStandIns();
    world = poolNew<Node>();
    GameGlobals::worldRoot = world;
  }
  // The mission is a member of the fixture, so the global pointer has to be cleared before the
  // fixture dies.
  void TearDown() override {
    world->release();
    GameGlobals::worldRoot = nullptr;
    GameGlobals::mission = nullptr;
  }
  // Returns a plain copy of the pointers and there is no destructor, so the caller must call
  // destroy() exactly once. Releasing the world alone would not free the crossings and their
  // roads.
  LoneArea lone(CellRect r, u32 flags = 0, u32 seed = 1) {
    LoneArea a;
    a.make(r, flags, seed);
    Node::addChild(world, a.holder, false, -1, true);
    return a;
  }
};

// ---- street frame -----------------------------------------------------------

TEST_F(ContentTest, BlockFrameBySizeAndStreetWidth) {
  struct Case {
    i32 w, h;
    f32 streetWidth;
    u8 hedges;
    i32 innerW, innerH;
    f32 roadWidth;
    u8 roadFlags;
    int cornerTiles;  // pavement corners (texture 40)
    int boulevardCorners;
    int hedgePieces;
    int flatGround;   // the one piece of a tiny block
  };
  // A street of 7 takes one cell from each side and one of 17 takes two: 6 x 5 leaves 4 x 3, and 9
  // x 7 leaves 5 x 3. The one-cell-wide block has no room for this and gets narrower, closed roads
  // and a single flat piece.
  const Case cases[] = {
      {1, 5, 7.0f, 0, 0, 0, 5.0f, RoadFlags::Closed, 0, 0, 0, 1},
      {2, 2, 7.0f, 0, 0, 0, 7.0f, 0, 4, 0, 0, 0},
      {4, 4, 17.0f, 0, 0, 0, 17.0f, 0, 4, 4, 0, 0},
      {6, 5, 7.0f, 1, 4, 3, 7.0f, 0, 4, 0, 4, 0},
      {9, 7, 17.0f, 1, 5, 3, 17.0f, 0, 4, 4, 4, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE("block " + std::to_string(k.w) + " x " + std::to_string(k.h) + " street " +
                 std::to_string(k.streetWidth));
    LoneArea a = lone(CellRect{10, 20, k.w, k.h});
    RandomState g{12345};
    // Passed by address: the builder replaces the block's size with the size left inside the
    // frame.
    i32 w = k.w, h = k.h;
    buildBlockFrame(a.area, &g, &w, &h, k.streetWidth, 1, TextureId(40), k.hedges, k.w + k.h);
    EXPECT_EQ(w, k.innerW);
    EXPECT_EQ(h, k.innerH);
    // One bit for each of the four sides, so 15 means that all are claimed.
    EXPECT_EQ(a.area->roadSides, 15);
    // Every side's chain is claimed by the area with the frame's width and flags.
    const struct {
      // Each row starts at the corner from which its direction leads along that side, which goes
      // once round the block.
      Xing* from;
      RoadDirection d;
      Xing* end;
    } sides[4] = {{a.c[0], 2, a.c[1]}, {a.c[3], 0, a.c[2]}, {a.c[2], 1, a.c[0]}, {a.c[1], 3, a.c[3]}};
    for (const auto& s : sides) {
      std::vector<Road*> chain = sideChain(s.from, s.d, s.end);
      ASSERT_EQ(chain.size(), 1u);
      EXPECT_EQ(chain[0]->owner, a.area);
      EXPECT_FLOAT_EQ(chain[0]->width, k.roadWidth);
      EXPECT_EQ(chain[0]->flags, k.roadFlags);
    }
    EXPECT_EQ(countMesh(a.area, MeshId::CornerTile, 40), k.cornerTiles);
    EXPECT_EQ(countMesh(a.area, MeshId::Quad, 42), k.boulevardCorners);
    EXPECT_EQ(countTexture(a.area, 64), k.hedgePieces);
    // The ground piece is known by its mesh pointer, so this counts on Roof::get giving the same
    // mesh for the same size.
    int flat = 0;
    for (Node* n : childrenOf(a.area)) {
      GenMesh* gm = dynamic_cast<GenMesh*>(n);
      if (gm && gm->mesh == Roof::get((f32)k.w, (f32)k.h)) flat++;
    }
    EXPECT_EQ(flat, k.flatGround);
    // A tiny block has no pavement, crowd or hedge.
    if (k.flatGround) {
      EXPECT_EQ(countUnits(a.area, UnitKind::ManDummySquare), 0);
      EXPECT_EQ(childrenOf(a.area).size(), 1u);
    }
    // The crowd is at most half the crowd figure, and walks inside the block.
    EXPECT_LE(countUnits(a.area, UnitKind::ManDummySquare), (k.w + k.h) / 2);
    // Done inside the loop because the next case builds at the same cells.
    a.destroy();
  }
}

TEST_F(ContentTest, SquareWalkersTakeTheAreasNextIdsInOrder) {
  // Under a fresh area the content's ids start at 3; walkers take ids like
  // any other piece, so every later sibling's id counts them.
  for (u32 seed = 0; seed < 40; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    LoneArea a = lone(CellRect{0, 0, 8, 8});
    // A crowd figure of 16 allows at most half of it, 8, plus one.
    placeSquareCrowd(a.area, seed, 16, 8, 8, -9.0f);
    std::vector<Node*> kids = childrenOf(a.area);  // newest first
    int n = (int)kids.size();
    EXPECT_LE(n, 8 + 1);
    for (int i = 0; i < n; ++i) {
      // The list is newest first, so ids fall along it: with four walkers kids[0] has id 6 and
      // kids[3] has id 3. A gap would mean an id was spent on nothing.
      EXPECT_EQ(kids[i]->childId, 3 + n - 1 - i);
      StandInUnit* u = dynamic_cast<StandInUnit*>(kids[i]);
      ASSERT_NE(u, nullptr);
      EXPECT_EQ(u->kind, UnitKind::ManDummySquare);
    }
    EXPECT_EQ(a.area->eggs, nullptr);
    a.destroy();
  }
}

// ---- small builders ------------------------------------------------------------

TEST_F(ContentTest, StripTreesOnThreeCellsPlantAtMostOne) {
  // Summed over the seeds, because a single strip may rightly stay bare and the upper limit alone
  // would pass with no trees at all.
  int planted = 0;
  for (u32 seed = 0; seed < 200; ++seed) {
    // Never attached to the world, so releasing it is enough to clean up.
    Node* strip = poolNew<Node>();
    RandomState g{seed};
    plantStripTrees(strip, 3, &g);
    int n = countUnder<Tree>(strip);
    EXPECT_LE(n, 1) << "seed " << seed;
    planted += n;
    strip->release();
  }
  // Some strips do get their tree (first index 0 to 2 of 0 to 6).
  EXPECT_GT(planted, 0);
}

TEST_F(ContentTest, GroveBandsShrinkTheLawn) {
  struct Case {
    i32 w, h, minW, minH, kind;
  };
  // The first case is already at its minimum width and below its minimum height, so neither side
  // may shrink. The second may shrink in z alone, from 10 down to 5 at the least.
  const Case cases[] = {{10, 10, 10, 12, 1}, {10, 10, 12, 5, 2}, {12, 9, 5, 5, 0}, {12, 9, 5, 5, 1}, {7, 14, 5, 5, 2}};
  for (const Case& k : cases) {
    for (u32 seed = 0; seed < 30; ++seed) {
      SCOPED_TRACE("lawn " + std::to_string(k.w) + "x" + std::to_string(k.h) + " min " + std::to_string(k.minW) +
                   "x" + std::to_string(k.minH) + " kind " + std::to_string(k.kind) + " seed " +
                   std::to_string(seed));
      Node* lawn = poolNew<Node>();
      RandomState g{seed};
      // In and out: the builder lowers these by the bands it takes, and the untouched sizes stay
      // in k for comparison.
      i32 w = k.w, h = k.h;
      plantGrove(&g, lawn, &w, &h, k.minW, k.minH, k.kind);
      // A band is never negative and never leaves less than the minimum.
      EXPECT_LE(w, k.w);
      EXPECT_LE(h, k.h);
      // A minimum at or above the lawn's size must leave the size alone rather than raise it to
      // the minimum.
      if (k.minW >= k.w) {
        EXPECT_EQ(w, k.w);
      }
      else EXPECT_GE(w, k.minW);
      if (k.minH >= k.h) {
        EXPECT_EQ(h, k.h);
      }
      else EXPECT_GE(h, k.minH);
      int trees = countUnder<Tree>(lawn), palms = countUnder<Palm>(lawn);
      if (k.kind == 0) {
        EXPECT_EQ(trees + palms, 0);
      }
      if (k.kind == 1) {
        EXPECT_EQ(palms, 0);
      }
      if (k.kind == 2) {
        EXPECT_EQ(trees, 0);
      }
      if (w == k.w && h == k.h) {  // no band, nothing planted
        EXPECT_EQ(trees + palms, 0);
      }
      // Plants stand on the lawn, in the bands taken off it.
      for (Node* p : childrenOf(lawn)) {
        // The lawn is centred on its node with 10 units to a cell, so 12 cells reach 60 to each
        // side. The 0.01 allows for rounding.
        EXPECT_LE(std::abs(p->placement.x), 5.0f * k.w + 0.01f);
        EXPECT_LE(std::abs(p->placement.z), 5.0f * k.h + 0.01f);
        if (k.kind == 1) {
          EXPECT_GE(p->placement.y, 4.0f);
          EXPECT_LE(p->placement.y, 6.0f);
        }
      }
      lawn->release();
    }
  }
}

TEST_F(ContentTest, FenceRingTextureDecidesItsKinds) {
  int planks = 0, mesh = 0;
  for (u32 seed = 0; seed < 40; ++seed) {
    Node* parent = poolNew<Node>();
    RandomState g{seed};
    // With texture 0 the ring chooses between 62 and 61 itself, and the tallies below check that
    // both come up.
    buildFenceRing(&g, parent, 3, 5, TextureId(0), Vec3{1.0f, 0.0f, 2.0f}, nullptr);
    std::vector<Node*> kids = childrenOf(parent);
    ASSERT_EQ(kids.size(), 4u);
    for (Node* n : kids) {
      GenMesh* f = dynamic_cast<GenMesh*>(n);
      ASSERT_NE(f, nullptr);
      EXPECT_TRUE((f->texture == 62 && f->kinds == 0x48) || (f->texture == 61 && f->kinds == 0x28))
          << "texture " << f->texture << " kinds " << f->kinds;
      EXPECT_NE(f->passFlags & PassFlag::Collide, 0) << "a fence joins collision queries";
    }
    (dynamic_cast<GenMesh*>(kids[0])->texture == 62 ? planks : mesh)++;
    parent->release();
  }
  EXPECT_GT(planks, 0);
  EXPECT_GT(mesh, 0);
  // No fence for an empty tile.
  Node* parent = poolNew<Node>();
  // The seed is compared afterwards: still 1 means that no random number was drawn.
  RandomState g{1};
  buildFenceRing(&g, parent, 0, 5, TextureId(61), Vec3{0.0f, 0.0f, 0.0f}, nullptr);
  EXPECT_EQ(parent->firstChild, nullptr);
  EXPECT_EQ(g.seed, 1u);
  parent->release();
}

// ---- farmyard -------------------------------------------------------------------

FarmQuota fullQuota(i32 X) {
  i32 n = X / 32;
  // Filled by position in FarmQuota's member order. Division drops the remainder: X = 64 gives n =
  // 2 and the limits 3, 4, 1, 3, 2, 3, 2, 3.
  return FarmQuota{n + 1, n + 2, 1, n + 1, 2, 3, X / 64 + 1, n + 1};
}

TEST_F(ContentTest, FarmyardTileRules) {
  // The yards below are built under loose nodes, so one area can serve all the seeds.
  LoneArea a = lone(CellRect{0, 0, 8, 8});
  // A 1 x 1 tile builds at most one thing and never splits.
  for (u32 seed = 0; seed < 200; ++seed) {
    Node* parent = poolNew<Node>();
    FarmQuota q = fullQuota(64);
    buildFarmyard(a.area, seed, Vec3{0.0f, 0.0f, 0.0f}, 1, 1, parent, &q);
    EXPECT_LE(childrenOf(parent).size(), 1u) << "seed " << seed;
    parent->release();
  }
  // Exhausted quotas leave only the free tree choice of the 1 x 1 tiles.
  for (u32 seed = 0; seed < 50; ++seed) {
    Node* parent = poolNew<Node>();
    FarmQuota q{0, 0, 0, 0, 0, 0, 0, 0};
    buildFarmyard(a.area, seed, Vec3{0.0f, 0.0f, 0.0f}, 5, 5, parent, &q);
    for (Node* n : childrenOf(parent)) EXPECT_NE(dynamic_cast<Tree*>(n), nullptr) << "seed " << seed;
    parent->release();
  }
  // A yard never places more than its quota of anything.
  for (u32 seed = 0; seed < 100; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Node* parent = poolNew<Node>();
    // Kept aside because the builder counts q down as it places things.
    const FarmQuota start = fullQuota(8 * 8);
    FarmQuota q = start;
    buildFarmyard(a.area, seed, Vec3{0.0f, 0.0f, 0.0f}, 8, 8, parent, &q);
    EXPECT_LE(countMesh(parent, MeshId::Barn), start.barns);
    EXPECT_LE(countMesh(parent, MeshId::Shed), start.sheds);
    EXPECT_LE(countMesh(parent, MeshId::Farmhouse), start.farmhouses);
    EXPECT_LE(countMesh(parent, MeshId::HayStack), start.hayStacks);
    EXPECT_LE(countMesh(parent, MeshId::Silo), start.silos);
    // Tractors and combines draw on the same machine quota, so their sum is what must stay within
    // it.
    EXPECT_LE(countMesh(parent, MeshId::Tractor) + countMesh(parent, MeshId::Combine), start.machines);
    EXPECT_LE(countUnits(parent, UnitKind::Car), start.cars);
    for (i32 v : {q.barns, q.sheds, q.farmhouses, q.hayStacks, q.cars, q.machines, q.silos, q.fences}) EXPECT_GE(v, 0);
    // Everything stands inside the yard.
    for (Node* n : childrenOf(parent)) {
      // Eight cells of 10 units, centred on the parent, reach 40 each way. The centres are
      // checked, not the outlines.
      EXPECT_LE(std::abs(n->placement.x), 40.0f);
      EXPECT_LE(std::abs(n->placement.z), 40.0f);
    }
    parent->release();
  }
  a.destroy();
}

TEST_F(ContentTest, FarmyardBarnAndSiloKeepTheirIdsThroughTheSpawnerStep) {
  // Find a yard with a barn, then let a plain egg wait under the barn's id:
  // the egg is hatched there and every later sibling keeps its id.
  LoneArea a = lone(CellRect{0, 0, 8, 8});
  // Not every seed gives a barn, so the search goes on until one does, and the test ends after
  // that yard.
  for (u32 seed = 0; seed < 400; ++seed) {
    Node* parent = poolNew<Node>();
    FarmQuota q = fullQuota(64);
    buildFarmyard(a.area, seed, Vec3{0.0f, 0.0f, 0.0f}, 8, 8, parent, &q);
    Node* barn = nullptr;
    // Maps child id to class name, since the nodes themselves are gone when the two yards are
    // compared.
    std::map<u16, std::string> before;
    for (Node* n : childrenOf(parent)) {
      before[n->childId] = typeid(*n).name();
      GenMesh* g = dynamic_cast<GenMesh*>(n);
      if (g && g->mesh == meshById(MeshId::Barn)) barn = n;
    }
    if (!barn) {
      parent->release();
      continue;
    }
    // Read before the release, which destroys the barn.
    u16 barnId = barn->childId;
    parent->release();

    struct PlainEgg : Egg {
      // A pointer to the test's counter, because the egg frees itself while hatching and could not
      // be asked afterwards.
      int* hatched;
      void hatch(Node* p, int id) override {
        ++*hatched;
        Placement z{0, 0, 0, 0, 0, 0};
        // The replacement must take the id it is given; an automatic id would shift the siblings
        // that follow.
        Node::addChild(p, poolNew<GenMesh>(&z, meshById(MeshId::Quad), TextureId(1), 0u), false, id, true);
        poolFree(this);
      }
    };
    int hatched = 0;
    Node* again = poolNew<Node>();
    PlainEgg* egg = poolNew<PlainEgg>();
    egg->hatched = &hatched;
    egg->childId = barnId;
    again->eggs = egg;
    // The first build used the quota up in part, so it is filled again; with the same seed and
    // quota the yard makes the same choices.
    q = fullQuota(64);
    buildFarmyard(a.area, seed, Vec3{0.0f, 0.0f, 0.0f}, 8, 8, again, &q);
    // Exactly one hatch shows that the builder reached the barn's step and took the waiting egg.
    EXPECT_EQ(hatched, 1);
    EXPECT_EQ(again->eggs, nullptr);
    std::map<u16, std::string> after;
    for (Node* n : childrenOf(again)) after[n->childId] = typeid(*n).name();
    ASSERT_EQ(after.size(), before.size());
    for (auto& [id, cls] : before) {
      ASSERT_TRUE(after.count(id)) << "id " << id;
      // The barn's own id is left out, as the hatched quad stands there now.
      if (id != barnId) {
        EXPECT_EQ(after[id], cls) << "id " << id;
      }
    }
    again->release();
    a.destroy();
    return;
  }
  a.destroy();
  // Reached when no seed produced a barn, so the test cannot pass without checking anything.
  FAIL() << "no seed gave a barn";
}

// ---- farms ----------------------------------------------------------------------

TEST_F(ContentTest, NarrowFarmBuildsAFieldAndNoFarmyard) {
  for (u32 seed = 0; seed < 200; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    // Two cells is the narrow case. The type is forced in the flags and the seed varies the
    // content.
    LoneArea a = lone(CellRect{0, 0, 2, 10}, AreaFlags::forced(AreaType::Farm), seed);
    RandomState g = a.generator();
    buildFarm(a.area, &g);
    std::vector<Node*> kids = childrenOf(a.area);
    ASSERT_EQ(kids.size(), 1u);  // the field alone; no tree rows without inner edges
    Node* field = kids[0];
    // Content ids start at 3 under a fresh area, so the field is the first thing built.
    EXPECT_EQ(field->childId, 3);
    int tractors = 0;
    for (Node* n : childrenOf(field)) {
      GenMesh* m = dynamic_cast<GenMesh*>(n);
      // A whitelist: anything else under the field, such as a barn or a shed, fails and prints its
      // class.
      bool ok = dynamic_cast<WindTurbine*>(n) ||
                (m && (m->mesh == meshById(MeshId::HayStack) || m->mesh == meshById(MeshId::Combine) ||
                       m->mesh == meshById(MeshId::Tractor)));
      EXPECT_TRUE(ok) << typeid(*n).name();
      if (m && m->mesh == meshById(MeshId::Tractor)) tractors++;
    }
    EXPECT_LE(tractors, 1);
    // A farm is not made collidable.
    EXPECT_EQ(a.area->passFlags & PassFlag::Collide, 0);
    a.destroy();
  }
}

TEST_F(ContentTest, FarmTreeRowsFollowTheInnerEdges) {
  // The side code 3 is shifted into a side's place in the flag word, and the two bools say on
  // which edges a row may then stand.
  const struct {
    u32 flags;
    bool x1Row, z1Row;
  } cases[] = {{0, false, false},
               {3u << AreaFlags::X1Shift, true, false},
               {3u << AreaFlags::Z1Shift, false, true},
               {(3u << AreaFlags::X1Shift) | (3u << AreaFlags::Z1Shift), true, true}};
  for (const auto& k : cases) {
    for (u32 seed = 0; seed < 100; ++seed) {
      SCOPED_TRACE("flags " + std::to_string(k.flags) + " seed " + std::to_string(seed));
      LoneArea a = lone(CellRect{0, 0, 6, 8}, k.flags, seed);
      RandomState g = a.generator();
      buildFarm(a.area, &g);
      for (Node* n : childrenOf(a.area)) {
        // Row trees stand at their scale's height; farmyard trees at 5 and up.
        if (!dynamic_cast<Tree*>(n) || n->placement.y > 2.0f) continue;
        // Edges are measured from the area's centre: six cells give x 30 and eight give z 40. Both
        // are exact as floats, so plain equality works.
        bool onX1 = n->placement.x == 30.0f, onZ1 = n->placement.z == 40.0f;
        EXPECT_TRUE((onX1 && k.x1Row) || (onZ1 && k.z1Row)) << n->placement.x << " " << n->placement.z;
      }
      a.destroy();
    }
  }
}

// ---- residential ------------------------------------------------------------------

TEST_F(ContentTest, PlotBlockSidesByCode) {
  // x1 closed, z0 earth strip, z1 and x0 ordinary streets.
  const u32 sides = (1u << AreaFlags::X1Shift) | (2u << AreaFlags::Z0Shift);
  const struct {
    const char* name;
    u32 flags;
    bool plain;
  } cases[] = {{"plain block", sides, true}, {"half of a double block", sides | AreaFlags::DoubleHalf, false}};
  // Both blocks have the same sides and seed, so the differences checked below come from the
  // DoubleHalf flag.
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    LoneArea a = lone(CellRect{0, 0, 6, 8}, k.flags, 3);
    RandomState L{99};
    buildPlotBlock(a.area, &L);
    EXPECT_EQ(a.area->roadSides, 15);
    EXPECT_NE(a.area->passFlags & PassFlag::Collide, 0);
    // at(0) throws on an empty chain, so a side without a road fails the test instead of reading
    // past the end.
    Road* z0 = sideChain(a.c[0], 2, a.c[1]).at(0);
    Road* z1 = sideChain(a.c[3], 0, a.c[2]).at(0);
    Road* x1 = sideChain(a.c[1], 3, a.c[3]).at(0);
    Road* x0 = sideChain(a.c[2], 1, a.c[0]).at(0);
    EXPECT_EQ(x1->flags, RoadFlags::Closed);
    EXPECT_EQ(z0->flags, RoadFlags::Quay);
    EXPECT_EQ(z1->flags, 0);
    EXPECT_EQ(x0->flags, 0);
    // The width is 7 even on the closed side, unlike in a one-cell block, where closed roads are 5
    // wide.
    for (Road* r : {z0, z1, x1, x0}) EXPECT_FLOAT_EQ(r->width, 7.0f);
    // The earth strip on the code-2 side always; the paved strips of the
    // ordinary sides only on a plain block; never one on the closed side.
    EXPECT_EQ(countTexture(a.area, 92), 1);
    int paved = 0;
    for (Node* n : childrenOf(a.area)) {
      GenMesh* m = dynamic_cast<GenMesh*>(n);
      // Corner tiles use texture 40 as well, so they are told apart by mesh and counted on their
      // own below.
      if (m && m->texture == 40 && m->mesh != meshById(MeshId::CornerTile)) paved++;
    }
    // The two are the ordinary sides, z1 and x0.
    EXPECT_EQ(paved, k.plain ? 2 : 0);
    EXPECT_EQ(countMesh(a.area, MeshId::CornerTile), k.plain ? 4 : 0);
    if (!k.plain) {
      EXPECT_EQ(countUnits(a.area, UnitKind::ManDummySquare), 0);
    }
    a.destroy();
  }
}

TEST_F(ContentTest, SuburbanPlotKeepsItsSizeAndFlags) {
  // Combines a forced type with a side code, so the flag check below shows that the whole word
  // reaches the estate.
  const u32 flags = AreaFlags::forced(AreaType::Plot) | (2u << AreaFlags::Z1Shift);
  LoneArea a = lone(CellRect{4, 4, 5, 3}, flags, 8);
  RandomState g = a.generator();
  buildSuburbanPlot(a.area, &g);
  std::vector<Node*> kids = childrenOf(a.area);
  ASSERT_EQ(kids.size(), 1u);
  SuburbanEstate* e = dynamic_cast<SuburbanEstate*>(kids[0]);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->childId, 3);
  EXPECT_EQ(e->sizeX, 5);
  EXPECT_EQ(e->sizeZ, 3);
  EXPECT_EQ(e->flags, flags);
  // Its box stands ready for culling: the plot up to 30 units.
  EXPECT_NEAR(e->box.max[1] - e->box.min[1], 30.0f, 1e-3f);
  // Ten units to a cell: 5 x 3 cells give 50 by 30.
  EXPECT_NEAR(e->box.max[0] - e->box.min[0], 50.0f, 1e-3f);
  EXPECT_NEAR(e->box.max[2] - e->box.min[2], 30.0f, 1e-3f);
  a.destroy();
}

// ---- basins ------------------------------------------------------------------------

TEST_F(ContentTest, BasinSidesPromenadeOnBandEdges) {
  // The z edges here that are multiples of 32, namely -64, 32 and 64, expect a paved side. The
  // others, -54, 5, -60 and -40, expect a water side, for example -64 + 10 = -54 in the first
  // case.
  const struct {
    i32 z, h;
    u8 z0, z1;
  } cases[] = {{-64, 10, RoadFlags::Paved, RoadFlags::WaterSide},
               {5, 27, RoadFlags::WaterSide, RoadFlags::Paved},
               {32, 32, RoadFlags::Paved, RoadFlags::Paved},
               {-60, 20, RoadFlags::WaterSide, RoadFlags::WaterSide}};
  for (const auto& k : cases) {
    SCOPED_TRACE("basin z " + std::to_string(k.z) + " h " + std::to_string(k.h));
    LoneArea a = lone(CellRect{-7, k.z, 2, k.h});
    RandomState g{77};
    buildBasin(a.area, &g);
    EXPECT_EQ(sideChain(a.c[0], 2, a.c[1]).at(0)->flags, k.z0);
    EXPECT_EQ(sideChain(a.c[3], 0, a.c[2]).at(0)->flags, k.z1);
    // The x sides stay water sides in all four cases, since the cases vary z alone.
    EXPECT_EQ(sideChain(a.c[2], 1, a.c[0]).at(0)->flags, RoadFlags::WaterSide);
    EXPECT_EQ(sideChain(a.c[1], 3, a.c[3]).at(0)->flags, RoadFlags::WaterSide);
    EXPECT_EQ(a.area->roadSides, 15);
    EXPECT_EQ(a.area->water, 1);
    // The sheet is the area's first content, 4 below the streets, and the
    // area answers as water from the sheet down.
    Water* water = dynamic_cast<Water*>(childrenOf(a.area).back());
    ASSERT_NE(water, nullptr);
    EXPECT_EQ(water->childId, 3);
    EXPECT_FLOAT_EQ(water->placement.y, -4.0f);
    EXPECT_FLOAT_EQ(water->offset[2], (f32)k.z);
    // The middle of the basin: x runs from -70 to -50, so the centre is -60. At y -2 the point is
    // still above the sheet at -4 and must miss; at -6 it is below and must hit once.
    Vec3 centre{10.0f * -7 + 10.0f, -2.0f, 10.0f * k.z + 5.0f * k.h};
    EXPECT_EQ(pointHits(world, centre, CollisionKind::Water), 0);
    centre.y = -6.0f;
    EXPECT_EQ(pointHits(world, centre, CollisionKind::Water), 1);
    a.destroy();
  }
}

TEST_F(ContentTest, BasinBoatComesBackFromItsEggAndIsNotBuiltTwice) {
  for (u32 seed = 0; seed < 200; ++seed) {
    // The area takes the loop's seed, as generator() derives the content's random numbers from it.
    LoneArea a = lone(CellRect{0, 0, 6, 8}, 0, seed);
    RandomState g = a.generator();
    buildBasin(a.area, &g);
    Water* water = dynamic_cast<Water*>(childrenOf(a.area).back());
    ASSERT_NE(water, nullptr);
    // A basin may have no boat; such seeds are skipped until one has.
    StandInUnit* boat = water->firstChild ? dynamic_cast<StandInUnit*>(water->firstChild) : nullptr;
    if (!boat) {
      a.destroy();
      continue;
    }
    SCOPED_TRACE("seed " + std::to_string(seed));
    EXPECT_EQ(boat->kind, UnitKind::SpeedBoat);
    EXPECT_EQ(boat->childId, 1);
    // The boat roams the basin 10 units inside its edges.
    EXPECT_FLOAT_EQ(boat->areaMin.x, -20.0f);
    EXPECT_FLOAT_EQ(boat->areaMax.z, 30.0f);
    boat->persistent = 1;  // it leaves a plain egg when its area goes
    // Read now, because tearing down the area releases the boat.
    u32 boatSeed = boat->seed.seed;
    // The holder stays, so the new area under the same id finds the saved boat.
    a.tearDownArea();
    a.attach();
    // The first build moved the generator on. It has to start from the same value again for the
    // rebuild to make the same choices.
    g = a.generator();
    buildBasin(a.area, &g);
    water = dynamic_cast<Water*>(childrenOf(a.area).back());
    ASSERT_NE(water, nullptr);
    // One, not two: the builder must not add a new boat beside the hatched one.
    EXPECT_EQ(countUnits(water, UnitKind::SpeedBoat), 1);
    StandInUnit* back = dynamic_cast<StandInUnit*>(water->firstChild);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->childId, 1);
    EXPECT_EQ(back->seed.seed, boatSeed);
    // The hatched boat has used up id 1 just as a new one would, so later children keep their
    // numbers.
    EXPECT_EQ(water->nextChildId, 2);
    a.destroy();
    return;
  }
  FAIL() << "no seed gave a boat";
}

// ---- the site ------------------------------------------------------------------------

TEST_F(ContentTest, SiteHooksAndTowerGrid) {
  const struct {
    // 13 x 14 leaves 11 x 12 inside the frame, which is too narrow for towers; 14 x 14 leaves 12 x
    // 12, the smallest size at which they are allowed.
    i32 w, h;
  } cases[] = {{13, 14}, {14, 14}, {20, 26}, {30, 30}, {40, 34}};
  for (const auto& k : cases) {
    SCOPED_TRACE("site " + std::to_string(k.w) + " x " + std::to_string(k.h));
    std::vector<RecordingMission::Call> first;
    // The second pass rebuilds the same site from the same seed to show that the mission gets the
    // same reports.
    for (int pass = 0; pass < 2; ++pass) {
      // Drops the earlier calls, whose node pointers belong to an area already destroyed.
      mission.clear();
      LoneArea a = lone(CellRect{-130, -200, k.w, k.h}, 0, 4);
      RandomState g = a.generator();
      buildSite(a.area, &g);
      i32 iw = k.w - 2, ih = k.h - 2;  // inside the street frame
      auto areaCalls = mission.callsOf(RecordingMission::Hook::SiteArea);
      ASSERT_EQ(areaCalls.size(), 1u);
      Node* ground = areaCalls[0].node;
      GenMesh* gm = dynamic_cast<GenMesh*>(ground);
      ASSERT_NE(gm, nullptr);
      EXPECT_EQ(gm->texture, 92);
      EXPECT_EQ(ground->parent, a.area);
      // Whole-number division: h 14 gives ih 12 and index 13 / 2 - 5 = 1; h 26 gives ih 24 and 25
      // / 2 - 5 = 7.
      EXPECT_EQ(areaCalls[0].index, (ih + 1) / 2 - 5);
      // Fifteen random bits run from 0 to 32767.
      EXPECT_LT(areaCalls[0].value, 32768u);
      auto towers = mission.callsOf(RecordingMission::Hook::SiteBuilding);
      if (iw < 12 || ih < 12) {
        EXPECT_TRUE(towers.empty());
      }
      for (size_t i = 0; i < towers.size(); ++i) {
        // Ordinals count from 0 in call order without gaps, so a place left free does not use up a
        // number.
        EXPECT_EQ(towers[i].index, (i32)i);
        Highrise* t = dynamic_cast<Highrise*>(towers[i].node);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->parent, ground);
        EXPECT_EQ(t->width, 5);
        EXPECT_EQ(t->depth, 2);
        EXPECT_EQ(t->roofKind, 5);
        // The square round the centre and the approach corridor stay free.
        f32 cx = t->placement.x, cz = t->placement.z;
        bool alongX = t->placement.yaw == 0.0f;
        // Half sizes in units: 5 x 2 cells are 50 by 20, and any yaw other than 0 swaps the two.
        f32 hx = alongX ? 25.0f : 10.0f, hz = alongX ? 10.0f : 25.0f;
        // The comparisons are strict, so a tower may touch the edge of the 100-unit square without
        // counting as inside.
        bool inSquare = cx - hx < 50.0f && cx + hx > -50.0f && cz - hz < 50.0f && cz + hz > -50.0f;
        // The corridor is 40 units wide and runs from the square towards negative z.
        bool inCorridor = cz - hz < -50.0f && cx - hx < 20.0f && cx + hx > -20.0f;
        EXPECT_FALSE(inSquare) << cx << " " << cz;
        EXPECT_FALSE(inCorridor) << cx << " " << cz;
      }
      // The same calls with the same values on a rebuild.
      std::vector<RecordingMission::Call> now = mission.calls;
      if (pass == 0) {
        first = now;
      } else {
        // Sizes must match before the loop indexes both lists. Nodes are not compared, because a
        // rebuild makes new ones.
        ASSERT_EQ(now.size(), first.size());
        for (size_t i = 0; i < now.size(); ++i) {
          EXPECT_EQ(now[i].hook, first[i].hook);
          EXPECT_EQ(now[i].value, first[i].value);
          EXPECT_EQ(now[i].index, first[i].index);
        }
      }
      a.destroy();
    }
  }
}

// ---- stand-ins: boxes and collisions ---------------------------------------------------

TEST_F(ContentTest, StandInPropsCollideAsTheirClasses) {
  Node* root = poolNew<Node>();
  Node::addChild(world, root, false, -1, true);
  Placement at{0, 0, 0, 0, 0, 0};

  WindTurbine* turbine = poolNew<WindTurbine>(&at);
  Node::addChild(root, turbine, false, -1, true);
  // Given y 0, the turbine stands at 50: its placement marks the nacelle, with the tower below it.
  EXPECT_FLOAT_EQ(turbine->placement.y, 50.0f);
  EXPECT_EQ(pointHits(root, Vec3{0.0f, 50.0f, 3.0f}, CollisionKind::Obstacle), 1);  // nacelle
  EXPECT_EQ(pointHits(root, Vec3{0.0f, 20.0f, 0.0f}, CollisionKind::Obstacle), 1);  // tower
  EXPECT_EQ(pointHits(root, Vec3{10.0f, 20.0f, 0.0f}, CollisionKind::Obstacle), 0);
  // Released before the next prop goes in, so the counts that follow cannot include it.
  turbine->release();

  Placement at2{100, 0, 0, 0, 0, 0};
  Antenna* antenna = poolNew<Antenna>(&at2);
  Node::addChild(root, antenna, false, -1, true);
  Box b;
  meshBounds(&b, meshById(MeshId::AntennaModel));
  // The mesh bounds are local, so the antenna's x of 100 is added to reach the middle of its box
  // in the world.
  Vec3 mid{100.0f + (b.min[0] + b.max[0]) / 2, (b.min[1] + b.max[1]) / 2, (b.min[2] + b.max[2]) / 2};
  EXPECT_EQ(pointHits(root, mid, CollisionKind::Obstacle), 0);
  EXPECT_EQ(pointHits(root, mid, CollisionKind::Metal), 1);
  antenna->release();

  Placement at3{200, 0, 0, 0, 0, 0};
  Signpost* sign = poolNew<Signpost>(&at3);
  Node::addChild(root, sign, false, -1, true);
  meshBounds(&b, meshById(MeshId::SignpostModel));
  f32 sx = 200.0f + (b.min[0] + b.max[0]) / 2, sz = (b.min[2] + b.max[2]) / 2;
  // Makes sure that the board reaches above 5.5; otherwise the midpoint used next would not lie on
  // it.
  ASSERT_GT(b.max[1], 5.5f);
  EXPECT_EQ(pointHits(root, Vec3{sx, (5.5f + b.max[1]) / 2, sz}, CollisionKind::Solid), 1);  // board
  EXPECT_EQ(pointHits(root, Vec3{sx, 2.0f, sz}, CollisionKind::Solid), 0);                   // post
  sign->release();

  // An unbuilt tower covers its parcel up to 140 and answers nothing.
  HighriseSpec spec{0, 1, 1, 9, 0xff};
  Highrise* tower = poolNew<Highrise>(&spec, 3, RandomState{5}, 4, (i16)-1, (u16)0);
  // Set before attaching, because the box checked below has to include this position and the
  // quarter turn.
  tower->placement = Placement{300, 0, 0, 0, 90, 0};
  Node::addChild(root, tower, false, -1, true);
  EXPECT_NEAR(tower->box.max[1], 140.0f, 1e-3f);
  EXPECT_NEAR(tower->box.max[0] - tower->box.min[0], 30.0f, 1e-3f);  // depth 3 along x after the yaw
  EXPECT_NEAR(tower->box.max[2] - tower->box.min[2], 40.0f, 1e-3f);
  // The point lies well inside the tower's box, so a miss shows that the box alone does not make
  // it solid.
  EXPECT_EQ(pointHits(root, Vec3{300.0f, 10.0f, 0.0f}, 0x5f), 0);
  tower->release();

  // Trees and palms are hit along their trunks.
  Placement at4{400, 6, 0, 0, 0, 0};
  Tree* tree = poolNew<Tree>(RandomState{1}, 0.8f, &at4);
  Node::addChild(root, tree, false, -1, true);
  EXPECT_NEAR(tree->box.max[0] - tree->box.min[0], 8.0f, 1e-3f);
  EXPECT_EQ(pointHits(root, Vec3{400.0f, 8.0f, 0.0f}, CollisionKind::Splinter), 1);
  // Three units aside is still within the 8-unit-wide box, so this miss shows that the trunk is
  // tested and not the box.
  EXPECT_EQ(pointHits(root, Vec3{403.0f, 8.0f, 0.0f}, CollisionKind::Splinter), 0);
  tree->release();
  Placement at5{500, 0, 0, 0, 0, 0};
  Palm* palm = poolNew<Palm>(RandomState{1}, 1.0f, &at5);
  Node::addChild(root, palm, false, -1, true);
  EXPECT_NEAR(palm->box.max[1] - palm->box.min[1], 10.0f, 1e-3f);
  EXPECT_EQ(pointHits(root, Vec3{500.0f, 8.0f, 0.0f}, CollisionKind::Splinter), 1);
  EXPECT_EQ(pointHits(root, Vec3{500.0f, 12.0f, 0.0f}, CollisionKind::Splinter), 0);
  palm->release();

  root->release();
}

TEST_F(ContentTest, BirdsAndQuayStandIns) {
  Node* root = poolNew<Node>();
  Node::addChild(world, root, false, -1, true);

  // A flock spans its circle and is never hit.
  Placement bp{50.0f, 77.0f, -20.0f, 0.0f, 0.0f, 0.0f};
  Birds* birds = poolNew<Birds>(&bp, RandomState{9}, 12.0f);
  Node::addChild(root, birds, false, -1, true);
  // The radius is 12: 50 - 12 = 38 in x and -20 + 12 = -8 in z.
  EXPECT_NEAR(birds->box.min[0], 38.0f, 1e-3f);
  EXPECT_NEAR(birds->box.max[2], -8.0f, 1e-3f);
  EXPECT_NEAR(birds->box.min[1], 77.0f, 1e-3f);
  // All mask bits are set, so the miss cannot come from asking for the wrong kind.
  EXPECT_EQ(pointHits(root, Vec3{50.0f, 77.0f, -20.0f}, 0xffffffffu), 0);

  // The quay is the road's first child; its wall stands in the water below the edge.
  Xing* a = poolNew<Xing>(0, 0, 1u);
  Xing* b = poolNew<Xing>(6, 0, 1u);
  // From x -30 the 60-unit road runs to x 30, so its midpoint is at x 0, z -40.
  Vec3 start{-30.0f, 0.0f, -40.0f}, dir{1.0f, 0.0f, 0.0f};
  Road* road = poolNew<Road>(&start, &dir, a, b, (u16)60, 7.0f, RoadFlags::WaterSide);
  Node::addChild(root, road, false, 1966, false);
  // Leaves id 0 out, so that the quay built next gets id 1.
  road->nextChildId = 1;
  Vec3 mid = Road::midpoint(road);
  // The length is passed in cells, 60 / 10 = 6, which is why the wall's mesh is compared with
  // Pier::get(6.0f).
  PierDecoration::build(road, road->length / 10, &mid, -90.0f * road->direction);
  PierDecoration* quay = dynamic_cast<PierDecoration*>(road->firstChild);
  ASSERT_NE(quay, nullptr);
  EXPECT_EQ(quay->childId, 1);
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(quay->box.min[i], road->box.min[i]);
    EXPECT_FLOAT_EQ(quay->box.max[i], road->box.max[i]);
  }
  GenMesh* wall = nullptr;  // children are newest first; the wall came first
  // Searches by id instead of taking the first child, which would be the newest piece.
  for (Node* c = quay->firstChild; c; c = c->nextSibling)
    if (c->childId == 1) wall = dynamic_cast<GenMesh*>(c);
  ASSERT_NE(wall, nullptr);
  EXPECT_EQ(wall->childId, 1);
  EXPECT_EQ(wall->kinds, 0x4cu);
  EXPECT_EQ(wall->texture, 80);
  EXPECT_EQ(wall->mesh, Pier::get(6.0f));
  EXPECT_FLOAT_EQ(wall->placement.y, -4.0f);
  // Reached through the road's box, which starts at street level.
  EXPECT_EQ(pointHits(root, Vec3{mid.x, -0.05f, mid.z}, CollisionKind::Obstacle), 1);
  // Three units to the side misses, so the wall is thin and does not fill the road's box.
  EXPECT_EQ(pointHits(root, Vec3{mid.x, -0.05f, mid.z + 3.0f}, CollisionKind::Obstacle), 0);
  // The road refers to both crossings, so it is released with the root before they are freed.
  root->release();
  poolFree(a);
  poolFree(b);
}

TEST_F(ContentTest, CarParkStripFillsItsBaysOnceFromItsSeed) {
  Node* lot = poolNew<Node>();
  Node::addChild(world, lot, false, -1, true);
  int cars = 0;
  // 200 strips of nine bays at one in four expect 450 cars. The whole-number limits below come to
  // 337 and 562, so 338 to 561 pass.
  const int strips = 200;
  for (u32 s = 0; s < (u32)strips; ++s) {
    Placement p{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    CarParkStrip* strip = poolNew<CarParkStrip>(&p, s * 7u + 1u);
    Node::addChild(lot, strip, false, -1, true);
    // Never drawn: no cars and no ids taken.
    EXPECT_EQ(strip->firstChild, nullptr);
    EXPECT_EQ(strip->nextChildId, 1);
    // Does at once the filling that would otherwise wait until the strip is drawn.
    buildLazyNow(lot);
    EXPECT_EQ(strip->filled, 1);
    std::vector<Node*> kids = childrenOf(strip);
    cars += (int)kids.size();
    EXPECT_LE(kids.size(), 9u);
    // Cars take ids 1, 2, 3 and so on, and an empty bay takes none: four cars leave the next id at
    // 5.
    EXPECT_EQ(strip->nextChildId, 1 + kids.size());
    for (Node* c : kids) {
      StandInUnit* u = dynamic_cast<StandInUnit*>(c);
      ASSERT_NE(u, nullptr);
      EXPECT_EQ(u->kind, UnitKind::Car);
      EXPECT_LE(u->vehicleType, 1);
      EXPECT_LE(std::abs(c->placement.z), 13.5f);  // in one of the nine bays
      EXPECT_LE(std::abs(c->placement.x), 0.3f);
      // The cars stand across the strip at -90 degrees, give or take 6.
      EXPECT_GE(c->placement.yaw, -96.0f);
      EXPECT_LE(c->placement.yaw, -84.0f);
    }
    // Filling again builds nothing.
    buildLazyNow(lot);
    EXPECT_EQ(childrenOf(strip).size(), kids.size());
    strip->release();
  }
  // About one bay in four holds a car.
  EXPECT_GT(cars, strips * 9 / 4 * 3 / 4);
  EXPECT_LT(cars, strips * 9 / 4 * 5 / 4);
  lot->release();
}

TEST_F(ContentTest, CarParkStripGivesASavedCarItsBayBack) {
  Node* lot = poolNew<Node>();
  Node::addChild(world, lot, false, -1, true);
  for (u32 s = 0; s < 100; ++s) {
    Placement p{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    CarParkStrip* strip = poolNew<CarParkStrip>(&p, s);
    // The fixed id 5 is used again for the second strip, so that it receives what the first one
    // saved.
    Node::addChild(lot, strip, false, 5, true);
    strip->fill();
    std::vector<Node*> kids = childrenOf(strip);  // newest first
    // A second car is needed to show that those after the saved one keep their ids and seeds.
    if (kids.size() < 2) {
      strip->release();
      continue;
    }
    // Save the first car; the strip goes with its parent's part of the city.
    StandInUnit* first = dynamic_cast<StandInUnit*>(kids.back());
    ASSERT_NE(first, nullptr);
    // The first car alone is saved; the others must come out the same from the strip's seed.
    first->persistent = 1;
    u32 firstSeed = first->seed.seed;
    std::map<u16, u32> before;
    // Ids and seeds are copied out because the release below destroys the cars.
    for (Node* c : kids) before[c->childId] = dynamic_cast<StandInUnit*>(c)->seed.seed;
    strip->release();
    CarParkStrip* again = poolNew<CarParkStrip>(&p, s);
    Node::addChild(lot, again, false, 5, true);
    again->fill();
    std::map<u16, u32> after;
    for (Node* c : childrenOf(again)) after[c->childId] = dynamic_cast<StandInUnit*>(c)->seed.seed;
    // Equal maps show that the saved car took its own id and that skipping its construction did
    // not shift the random numbers of the cars after it.
    EXPECT_EQ(after, before);
    EXPECT_EQ(after[1], firstSeed);
    // An empty basket means that the egg was used and will not hatch a second time.
    EXPECT_EQ(again->eggs, nullptr);
    again->release();
    lot->release();
    return;
  }
  lot->release();
  FAIL() << "no strip got two cars";
}

}  // namespace
