// Parked cars: construction draws, impacts and blasts (push and armour),
// destruction into a wreck that keeps the child id, debris and power-up.
#include <gtest/gtest.h>

#include <vector>

#include "../effects/effects_fixture.h"
#include "engine/collision.h"
#include "engine/gfx/mesh.h"
#include "engine/message.h"
#include "engine/mesh_data.h"
#include "forces/vehicle.h"
#include "rules/mission.h"
#include "rules/spawn_table.h"
#include "tests/city/stand_in_units.h"

namespace {

class RecordingMission : public Mission {
public:
  std::vector<i32> tags;
  i32 kind = -1;
  i32 picks = 0;
  void onTaggedDestroyed(i32 tag) override { tags.push_back(tag); }
  i32 pickPowerUp(u32* seed) override {
    ++picks;
    RandomState r{*seed};
    randNext(&r);
    *seed = r.seed;
    return kind;
  }
};

class VehicleTest : public EffectsTest {
protected:
  RecordingMission mission;
  Node* ground = nullptr;  // the car's grandparent (stuck fragments land here)
  Node* plot = nullptr;

  void SetUp() override {
    EffectsTest::SetUp();
    GameGlobals::mission = &mission;
    GameGlobals::skillFactor = 1.0f;
    ground = poolNew<Node>();
    Node::addChild(GameGlobals::worldRoot, ground, false, -1, true);
    plot = poolNew<Node>();
    placementAt(&plot->placement, 100.0f, 0.0f, 50.0f);
    Node::addChild(ground, plot, false, -1, true);
  }
  void TearDown() override {
    ground->release();
    GameGlobals::mission = nullptr;
    GameGlobals::skillFactor = 0.0f;
    EffectsTest::TearDown();
  }

  Car* parkedCar(VehicleType type = VehicleType::SmallCar, u32 seed = 1234, f32 x = 0.0f, f32 z = 0.0f) {
    Placement p{x, 0.0f, z, 0.0f, 0.0f, 0.0f};
    Car* car = poolNew<Car>(type, RandomState{seed}, &p);
    Node::addChild(plot, car, false, -1, true);
    return car;
  }

  static void hit(Car* car, f32 damage, f32 impulse, Vec3 dir) {
    MessageImpact m(nullptr);
    m.direction = dir;
    m.impulse = impulse;
    m.damage = damage;
    car->onMessage(&m);
  }
  static void blast(Car* car, Vec3 centre, f32 radius, f32 force, f32 damage) {
    MessageBlast m(&centre, radius, force, damage);
    car->onMessage(&m);
  }
};

TEST_F(VehicleTest, ConstructionDrawsPowerUpFirstThenPaint) {
  struct Case {
    VehicleType type;
    u32 texture;
    MeshId model;
    bool paintDraw;
  } cases[] = {{VehicleType::SmallCar, 34, MeshId::SmallCar, true},
               {VehicleType::LargeCar, 35, MeshId::LargeCar, true},
               {VehicleType::PoliceCar, 36, MeshId::LargeCar, false},
               {VehicleType::RoamingPoliceCar, 36, MeshId::LargeCar, false},
               {VehicleType::Speedboat, 25, MeshId::Speedboat, true}};  // the boat's own constructor paints it over
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.type));
    mission.picks = 0;
    Car* car = parkedCar(c.type, 777);
    RandomState expect{777};
    randNext(&expect);  // the mission's power-up pick
    u8 colour = c.paintDraw ? (u8)(randNext(&expect) & 7u) : 0;
    EXPECT_EQ(mission.picks, 1);
    EXPECT_EQ(car->seed.seed, expect.seed);
    EXPECT_EQ(car->colour, colour);
    EXPECT_EQ(car->textureId, c.texture);
    EXPECT_EQ(car->mesh, meshById(c.model));
    EXPECT_EQ(car->collisionKinds, 0x2038u);
    EXPECT_FLOAT_EQ(car->hitPoints, 6.0f);  // (1 + 1) * 0.5 * 6
    EXPECT_FLOAT_EQ(car->maxHitPoints, 6.0f);
    EXPECT_FLOAT_EQ(car->armour, 0.2f);
    EXPECT_FLOAT_EQ(car->mass, 1000.0f);
    EXPECT_EQ(car->occupantLook, -1);
    EXPECT_EQ(car->far, 1);
    EXPECT_TRUE(car->passFlags & PassFlag::Collide);
  }
}

TEST_F(VehicleTest, ImpactsPushAndCostDamageLessArmour) {
  struct Case {
    const char* name;
    f32 damage, impulse;
    Vec3 dir;
    f32 hpAfter, dx, dz;
  } cases[] = {
      {"plain hit", 1.2f, 4000.0f, {1, 0, 0}, 5.0f, 1.0f, 0.0f},
      {"below armour heals", 0.1f, 0.0f, {0, 0, 1}, 6.1f, 0.0f, 0.0f},
      {"vertical part ignored", 0.2f, 2000.0f, {0, 1, -1}, 6.0f, 0.0f, -0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Car* car = parkedCar();
    hit(car, c.damage, c.impulse, c.dir);
    EXPECT_NEAR(car->hitPoints, c.hpAfter, 1e-5f);
    EXPECT_NEAR(car->placement.x, c.dx, 1e-5f);
    EXPECT_FLOAT_EQ(car->placement.y, 0.0f);
    EXPECT_NEAR(car->placement.z, c.dz, 1e-5f);
    EXPECT_NEAR(car->world.m[12], 100.0f + c.dx, 1e-4f);  // transform refreshed
    car->release();
  }
}

// What a projectile's sweep finds: the last provider reported, each hit
// clipping the segment, so the nearest one.
struct SweepProbe : ColCallback {
  Node* node = nullptr;
  void onHit(const CollisionHit* h) override { node = h->node; }
};

Node* firstSolidOn(Vec3 from, Vec3 to) {
  SweepProbe probe;
  CollisionQuery q;
  makeSweepQuery(&q, from, to, {0, 0, 0}, &probe, CollisionKind::Solid);
  GameGlobals::worldRoot->collideTree(&q);
  return probe.node;
}

// A car-park strip holds its cars under a flat box (its painted bays). A
// short shot segment that crosses a car's roof without reaching the ground,
// as a bullet's step does, must still find the car, also after hits pushed
// the car off its bay and out of the strip's own box.
TEST_F(VehicleTest, ShotsFromAboveFindACarOnAFlatHolder) {
  Node* strip = poolNew<Node>();
  strip->box = Box{{97.5f, 0.0f, 35.0f}, {102.5f, 0.0f, 65.0f}, 1};
  strip->passFlags |= PassFlag::Collide;  // the holder's own answer is empty
  Node::addChild(plot->parent, strip, false, -1, false);
  Placement p{100.0f, 0.0f, 50.0f, 0.0f, 0.0f, 0.0f};
  Car* car = poolNew<Car>((VehicleType)0, RandomState{1234}, &p);
  Node::addChild(strip, car, true, -1, true);  // as the strip's filling attaches
  Box local;
  meshBounds(&local, car->mesh);
  const f32 roof = local.max[1];
  ASSERT_GT(roof, 0.5f);
  struct Case {
    const char* name;
    f32 pushX;  // impacts along +x first
  } cases[] = {{"on its bay", 0.0f}, {"pushed off the strip", 6.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    while (car->placement.x < 100.0f + c.pushX) hit(car, 0.0f, 2000.0f, {1, 0, 0});
    const f32 x = car->world.m[12], z = car->world.m[14];
    // Steep, from above the roof to just under it: the ground is not reached.
    EXPECT_EQ(firstSolidOn({x - 1.0f, roof + 2.0f, z}, {x, roof - 0.3f, z}), car);
  }
  strip->release();
}

TEST_F(VehicleTest, BlastsFallOffWithDistanceAndStopAtTheRadius) {
  // Car at world (100, 0, 50); the blast centre sits along +x of it.
  struct Case {
    const char* name;
    f32 offset, radius, force, damage;
    f32 hpAfter, dx;
  } cases[] = {
      {"on the car counts as one unit away", 0.0f, 10.0f, 10.0f, 4.0f, 6.0f - (4.0f * 0.81f - 0.2f), 0.0f},
      {"half way", 5.0f, 10.0f, 10.0f, 4.0f, 6.0f - (4.0f * 0.25f - 0.2f), -0.25f * 10.0f * 0.5f * 128.0f / 1000.0f},
      {"exactly at the radius: nothing", 10.0f, 10.0f, 10.0f, 4.0f, 6.0f, 0.0f},
      {"beyond the radius: ignored", 12.0f, 10.0f, 10.0f, 4.0f, 6.0f, 0.0f},
      {"weak blast only pushes", 5.0f, 10.0f, 10.0f, 0.5f, 6.0f, -0.25f * 10.0f * 0.5f * 128.0f / 1000.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Car* car = parkedCar();
    blast(car, Vec3{100.0f + c.offset, 0.0f, 50.0f}, c.radius, c.force, c.damage);
    EXPECT_NEAR(car->hitPoints, c.hpAfter, 1e-5f);
    EXPECT_NEAR(car->placement.x, c.dx, 1e-5f);
    EXPECT_FLOAT_EQ(car->placement.z, 0.0f);
    car->release();
  }
}

TEST_F(VehicleTest, DestructionLeavesAWreckUnderTheCarsIdAndRunsTheEffects) {
  struct Case {
    const char* name;
    f32 density;
    i32 powerUp;
    u8 tag;
    int debris;
  } cases[] = {
      {"full density, power-up, tagged", 1.0f, 3, 7, 17},
      {"quarter density, nothing dropped", 0.25f, -1, 0, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameGlobals::effectDensity = c.density;
    mission.kind = c.powerUp;
    mission.tags.clear();
    Car* car = parkedCar(VehicleType::LargeCar);
    car->missionTag = c.tag;
    car->persistent = 1;
    u16 id = car->childId;
    ASSERT_NE(id, 0);
    int debrisBefore = childCount(GameGlobals::debrisLayer);
    int unitsBefore = childCount(GameGlobals::unitsLayer);
    int groundBefore = childCount(ground);
    // Hit points that fall exactly to zero destroy.
    hit(car, 6.2f, 0.0f, Vec3{0, 0, 0});
    EXPECT_FLOAT_EQ(car->hitPoints, 0.0f);
    EXPECT_EQ(car->childId, 0);
    EXPECT_EQ(car->persistent, 0);
    EXPECT_EQ(car->passFlags & (PassFlag::Draw | PassFlag::Collide | PassFlag::Shadow | PassFlag::Translucent), 0);
    Node* wreck = nullptr;
    for (Node* n = plot->firstChild; n; n = n->nextSibling)
      if (n != car && n->childId == id) wreck = n;
    ASSERT_NE(wreck, nullptr);
    EXPECT_FLOAT_EQ(wreck->placement.x, car->placement.x);
    EXPECT_EQ(childCount(GameGlobals::debrisLayer) - debrisBefore, c.debris);
    EXPECT_EQ(childCount(ground) - groundBefore, 1);  // one burning fragment at mass 1000
    EXPECT_EQ(childCount(GameGlobals::unitsLayer) - unitsBefore, c.powerUp >= 0 ? 1 : 0);
    if (c.tag) {
      EXPECT_EQ(mission.tags, std::vector<i32>{c.tag});
      EXPECT_EQ(car->missionTag, 0);
    } else {
      EXPECT_TRUE(mission.tags.empty());
    }
    // A later blast still pushes the dead node but never builds a second wreck.
    int plotChildren = childCount(plot);
    blast(car, Vec3{101.0f, 0.0f, 50.0f}, 10.0f, 10.0f, 50.0f);
    EXPECT_EQ(childCount(plot), plotChildren);
    EXPECT_EQ(mission.tags.size(), c.tag ? 1u : 0u);
    car->release();
    wreck->release();
  }
}

TEST_F(VehicleTest, SpawnTableBuildsRealCarsAndNoCarActs) {
  registerVehicles();
  int actorsBefore = actorCount();
  Placement p{3.0f, 0.0f, 4.0f, 0.0f, 0.5f, 0.0f};
  Node* n = newCar(VehicleType::LargeCar, RandomState{99}, &p);
  Car* car = dynamic_cast<Car*>(n);
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(car->vehicleType, 1);
  EXPECT_FLOAT_EQ(car->placement.yaw, 0.5f);
  EXPECT_EQ(n->parent, nullptr);  // the caller attaches
  EXPECT_EQ(actorCount(), actorsBefore);  // a parked car waits for messages
  CarState saved = *car;
  Car* rebuilt = poolNew<Car>(&saved);
  EXPECT_EQ(rebuilt->seed.seed, car->seed.seed);
  EXPECT_EQ(rebuilt->colour, car->colour);
  EXPECT_EQ(rebuilt->far, 1);
  EXPECT_TRUE(rebuilt->passFlags & PassFlag::Collide);
  EXPECT_EQ(actorCount(), actorsBefore);
  n->release();
  rebuilt->release();
  spawnTableUseStandIns();
}

}  // namespace
