// Every concrete unit class joins the actor list exactly once (or not at
// all, for the units without behaviour), from every constructor, and leaves
// it on release. A second link through an intermediate class would make the
// list a cycle; a missing one would leave a unit frozen.
#include <gtest/gtest.h>

#include <functional>

#include "enemy_fixture.h"
#include "engine/gfx/mesh.h"
#include "engine/mesh_data.h"
#include "forces/aircraft.h"
#include "forces/cannon.h"
#include "forces/car_wreck.h"
#include "forces/people.h"
#include "forces/vehicle.h"

namespace {

// How often a is on the actor list, or -1 when the links are broken or run
// in a cycle. Other actors (smoke, effects) come and go around it.
int occurrences(const Actor* a) {
  int n = 0, all = 0;
  Actor** link = &GameGlobals::actors;
  for (Actor* x = GameGlobals::actors; x; x = x->next) {
    if (x->prev != link || ++all > 100000) return -1;
    if (x == a) ++n;
    link = &x->next;
  }
  return n;
}

class ActorLinkTest : public EnemyTest {
 protected:
  void SetUp() override {
    EnemyTest::SetUp();
    makePlayer({0.0f, 40.0f, -60.0f});
  }
  void TearDown() override {
    drainUnits({GameGlobals::unitsLayer}, 300);
    GameGlobals::markers = nullptr;
    EffectsTest::TearDown();
  }
};

TEST_F(ActorLinkTest, EveryUnitClassLinksOnceFromEveryConstructor) {
  const Vec3 lo{-5.0f, 0.0f, -5.0f}, hi{5.0f, 0.0f, 5.0f};
  Placement at;
  placementAt(&at, 3.0f, 0.0f, 4.0f);
  Placement air;
  placementAt(&air, 0.0f, 80.0f, 100.0f);
  ManState man{};
  man.areaMin = lo;
  man.areaMax = hi;
  man.speed = 2.0f;
  man.health = 2.0f;
  man.seed = RandomState{9};
  CannonState gun{};
  gun.seed = RandomState{4};
  gun.health = 10.0f;
  gun.maxHealth = 40.0f;
  gun.phase = 1;
  gun.persistent = 1;
  const CarWreckState wreck(meshById(MeshId::BurntCar), &(const Vec3&)Vec3{0.0f, 10.0f, 0.0f}, u8(2), u16(40), 1.0f,
                            u8(0));
  const Vec3 wreckAt{1.0f, 0.0f, 2.0f};
  CarState car{};
  {
    // A parked car's state as its generator leaves it.
    Car* fresh = poolNew<Car>(VehicleType(0), RandomState{6}, &at);
    car = *static_cast<CarState*>(fresh);
    fresh->release();
  }

  struct Case {
    const char* what;
    std::function<Node*()> make;
    int links;
  };
  const Case cases[] = {
      {"ManWalking", [&] { return static_cast<Node*>(poolNew<ManWalking>(RandomState{1}, &at, u8(0), 2.0f)); }, 1},
      {"ManDummySquare", [&] { return static_cast<Node*>(poolNew<ManDummySquare>(RandomState{2}, &lo, &hi, 1.0f)); }, 1},
      {"ManRoaming", [&] { return static_cast<Node*>(poolNew<ManRoaming>(RandomState{3}, &lo, &hi, u8(1), 2.0f)); }, 1},
      {"ManRoaming rebuilt", [&] { return static_cast<Node*>(poolNew<ManRoaming>(&man, &at)); }, 1},
      {"Cannon", [&] { return static_cast<Node*>(poolNew<Cannon>(RandomState{5}, &at)); }, 1},
      {"Cannon rebuilt", [&] { return static_cast<Node*>(poolNew<Cannon>(&gun, &at)); }, 1},
      {"F35", [&] { return static_cast<Node*>(poolNew<F35>(RandomState{7}, &air)); }, 1},
      {"Apache", [&] { return static_cast<Node*>(poolNew<Apache>(RandomState{8}, &air)); }, 1},
      {"Cayuse", [&] { return static_cast<Node*>(poolNew<Cayuse>(RandomState{9}, &air)); }, 1},
      {"Car", [&] { return static_cast<Node*>(poolNew<Car>(VehicleType(1), RandomState{10}, &at)); }, 0},
      {"Car rebuilt", [&] { return static_cast<Node*>(poolNew<Car>(&car)); }, 0},
      {"CarWreck", [&] { return static_cast<Node*>(poolNew<CarWreck>(meshById(MeshId::BurntCar), &at, u8(1), u16(40), 1.0f, u8(0))); }, 0},
      {"CarWreck rebuilt", [&] { return static_cast<Node*>(poolNew<CarWreck>(&wreckAt, &wreck)); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Node* n = c.make();
    ASSERT_NE(n, nullptr);
    Node::addChild(GameGlobals::unitsLayer, n, false, -1, true);
    Actor* a = dynamic_cast<Actor*>(n);
    EXPECT_EQ(a != nullptr, c.links == 1) << "only the units with behaviour are actors";
    if (!a) {
      n->release();
      continue;
    }
    EXPECT_EQ(occurrences(a), 1);
    EXPECT_TRUE(a->isLinked());
    // A few ticks: the list stays whole while it acts.
    for (int i = 0; i < 5; ++i) tick();
    EXPECT_GE(occurrences(a), 0);
    EXPECT_LE(occurrences(a), 1);
    n->release();
    // Only the address is compared: the block is back in the pool.
    EXPECT_EQ(occurrences(a), 0) << "the release takes it off the list, which stays whole";
  }
}

}  // namespace
