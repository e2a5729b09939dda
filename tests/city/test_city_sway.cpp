// The rotor wind on trees, palms and sunshades, with a plain node standing in
// for the helicopter: how long a far prop sleeps between checks, how hard a
// near one is pushed, and that props leave the actor list when out of view
// or released with their parent.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "city/props.h"
#include "city/sway.h"
#include "effects/effect_node.h"
#include "engine/collision.h"
#include "engine/globals.h"
#include "engine/mesh_data.h"
#include "engine/pool.h"

namespace {

class SwayTest : public ::testing::Test {
protected:
  Node* root = nullptr;
  Node* heli = nullptr;

  void SetUp() override {
    GameGlobals::resetToStart();
    TreeChances::resetToStart();
    if (!gPoolTable) gPoolTable = new PoolTable();
    GameGlobals::frame = 100;
    root = poolNew<Node>();
    heli = poolNew<Node>();
    Node::addChild(root, heli, false, -1, true);
    GameGlobals::player = heli;
  }
  void TearDown() override {
    root->release();
    EXPECT_EQ(GameGlobals::actors, nullptr) << "a released prop stayed on the actor list";
    GameGlobals::player = nullptr;
  }
  void moveHeli(f32 x, f32 y, f32 z) {
    placementAt(&heli->placement, x, y, z);
    heli->updateTransform(true);
  }
  template <class T>
  T* add(T* prop) {
    Node::addChild(root, prop, false, -1, true);
    return prop;
  }
  static bool linked(Actor* a) {
    for (Actor* x = GameGlobals::actors; x; x = x->next)
      if (x == a) return true;
    return false;
  }
};

TEST_F(SwayTest, AFarTreeSleepsInProportionToTheDistance) {
  Placement at{0.0f, 3.0f, 0.0f, 0.0f, 0.0f, 0.0f};
  Tree* tree = add(poolNew<Tree>(RandomState{1}, 1.0f, &at));
  struct Case {
    f32 distance;
    u32 sleep;
  };
  // From the reference point 5 up: trunc((d - 50) / 7.5 + 1).
  const Case cases[] = {{200.0f, 21}, {57.5f, 2}, {80.0f, 5}, {1000.0f, 127}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    moveHeli(c.distance, 8.0f, 0.0f);
    tree->sway.timer = 0;
    tree->sway.active = 0;
    tree->act();
    EXPECT_EQ(tree->sway.timer, c.sleep);
    EXPECT_EQ(tree->sway.active, 0);
    for (u32 k = 0; k < c.sleep; ++k) tree->act();
    EXPECT_EQ(tree->sway.timer, 0u);
    tree->act();  // checks again
    EXPECT_EQ(tree->sway.timer, c.sleep);
  }
}

// A palm's centre group, pushed once from just beside its reference point
// (10 x scale up): k never exceeds K / qmin = 7.5, and from above the push
// downward is a quarter (times the tenth all vertical pushes get).
TEST_F(SwayTest, ANearHelicopterPushesWithABoundedStrength) {
  struct Case {
    const char* name;
    f32 dx, dy;    // the helicopter from the reference point
    f32 expectX;   // the centre's displacement after the tick, when its chance passed
    f32 expectY;
  };
  // k = 15 / max(q, 2); push = k d; then the spring: x 0.98 - 0.1 x = 0.88 x.
  const Case cases[] = {
      {"beside, closer than sqrt(qmin)", 0.1f, 0.0f, 0.88f * 7.5f * -0.1f, 0.0f},
      {"beside, at 1", 1.0f, 0.0f, 0.88f * 7.5f * -1.0f, 0.0f},
      {"beside, at 3", 3.0f, 0.0f, 0.88f * (15.0f / 9.0f) * -3.0f, 0.0f},
      {"above and beside", 0.5f, 1.0f, 0.88f * 7.5f * -0.5f, 0.88f * 0.1f * 7.5f * -0.25f},
  };
  int pushed = 0;
  for (u32 seed = 1; seed <= 4; ++seed) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " seed " + std::to_string(seed));
      Placement at{10.0f, 0.0f, 20.0f, 0.0f, 0.0f, 0.0f};
      Palm* palm = add(poolNew<Palm>(RandomState{seed}, 1.0f, &at));
      RandomState chance = palm->seed;
      const bool passes = (randNext(&chance) & 15u) != 0;
      moveHeli(10.0f + c.dx, 10.0f + c.dy, 20.0f);
      palm->act();
      EXPECT_EQ(palm->sway.active, 1);
      EXPECT_EQ(palm->sway.timer, 119u) << "a push holds the wobble for 120 ticks";
      const f32* d = palm->sway.displacement[0];
      if (passes) {
        ++pushed;
        EXPECT_NEAR(d[0], c.expectX, 1e-4f);
        EXPECT_NEAR(d[1], c.expectY, 1e-4f);
      } else {
        EXPECT_EQ(d[0], 0.0f);
      }
      EXPECT_EQ(d[2], 0.0f);
      palm->release();
    }
  }
  EXPECT_GT(pushed, 0);
}

TEST_F(SwayTest, APalmsBaseNeverMoves) {
  Sway5 s;
  for (int g = 0; g < 5; ++g)
    for (int c = 0; c < 3; ++c) s.displacement[g][c] = 0.7f * (g + 1) - 0.3f * c;
  f32 out[17 * 3];
  palmWobbledPositions(&s, 1.3f, out);
  const f32* base = meshById(MeshId::PalmModel)->positions;
  for (int v = 0; v < 17; ++v) {
    SCOPED_TRACE(v);
    const bool foot = base[3 * v + 1] == 0.0f;
    const bool moved = out[3 * v] != base[3 * v] || out[3 * v + 1] != base[3 * v + 1] || out[3 * v + 2] != base[3 * v + 2];
    EXPECT_EQ(moved, !foot);
  }
  // The crown's corners move with the centre plus their own group.
  EXPECT_NEAR(out[3 * 13] - base[3 * 13], 1.3f * (s.displacement[0][0] + s.displacement[1][0]), 1e-5f);
  EXPECT_NEAR(out[3 * 5] - base[3 * 5], 1.3f * s.displacement[0][0] / 4.0f, 1e-5f);
}

TEST_F(SwayTest, ASunshadeIsNeverHit) {
  Placement at{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
  for (u32 seed = 0; seed < 16; ++seed) {
    Parasol* p = add(poolNew<Parasol>(&at, RandomState{seed}));
    Box b = p->box;
    ASSERT_TRUE(b.valid);
    struct Counter : ColCallback {
      int hits = 0;
      void onHit(const CollisionHit*) override { ++hits; }
    } cb;
    CollisionQuery q;
    Vec3 centre{0.5f * (b.min[0] + b.max[0]), 0.5f * (b.min[1] + b.max[1]), 0.5f * (b.min[2] + b.max[2])};
    makePointQuery(&q, centre, Vec3{1.0f, 1.0f, 1.0f}, &cb, 0xffffffffu);
    root->collideTree(&q);
    EXPECT_EQ(cb.hits, 0);
    p->release();
  }
}

// Out of view a prop sleeps at once, whatever its wobble, keeping the
// displacement it had.
TEST_F(SwayTest, PropsSleepOutOfViewAndLeaveWithTheirParent) {
  Placement at{0.0f, 3.0f, 0.0f, 0.0f, 0.0f, 0.0f};
  Tree* tree = add(poolNew<Tree>(RandomState{1}, 1.0f, &at));
  Palm* palm = add(poolNew<Palm>(RandomState{2}, 1.0f, &at));
  Parasol* shade = add(poolNew<Parasol>(&at, RandomState{3}));
  EXPECT_TRUE(linked(tree) && linked(palm) && linked(shade));
  tree->sway.active = 1;
  tree->sway.timer = 50;
  tree->sway.displacement[2][1] = 0.5f;
  GameGlobals::frame += 2;
  tree->act();
  palm->act();
  shade->act();
  EXPECT_FALSE(linked(tree) || linked(palm) || linked(shade));
  EXPECT_EQ(tree->sway.awake, 0);
  EXPECT_EQ(tree->sway.displacement[2][1], 0.5f) << "the displacement stays while asleep";
  // A prop released with its parent leaves the list, asleep or awake.
  Node* parent = add(poolNew<Node>());
  Tree* child = poolNew<Tree>(RandomState{4}, 1.0f, &at);
  Node::addChild(parent, child, false, -1, true);
  EXPECT_TRUE(linked(child));
  Placement far{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
  Parasol* shade2 = poolNew<Parasol>(&far, RandomState{5});
  Node::addChild(parent, shade2, false, -1, true);
  parent->release();
  EXPECT_EQ(GameGlobals::actors, nullptr);
  runActors();  // walks only live actors (the sanitizer build catches a stale one)
}

}  // namespace
