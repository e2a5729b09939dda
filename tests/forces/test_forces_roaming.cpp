// Roaming vehicles and boats: the soft walls and the hard clamp (a box
// narrower than the vehicle included), the obstacle ahead, the speedboat's
// sinking countdown, the roaming truck's load colour, one actor link per
// vehicle, and sleep and wake through EggRoamingCar by its class byte.
#include <gtest/gtest.h>

#include <set>

#include "effects/effects.h"
#include "effects/water_drop.h"
#include "engine/collision.h"
#include "forces/car_wreck.h"
#include "forces/roaming_car.h"
#include "rules/spawn_table.h"
#include "car_state_checks.h"
#include "units3_fixture.h"

namespace {

// Something to avoid: collidable, with a sphere of a chosen radius.
class Obstacle : public Node {
 public:
  f32 r;
  Obstacle(f32 x, f32 z, f32 radius) : Node(x, 0, z, 0, 0, 0), r(radius) { passFlags |= PassFlag::Collide; }
  // The sphere is rebuilt from the translation of the world matrix whenever the node is
  // transformed, so it stands where the obstacle stands, with the radius the test chose.
  void onTransformed() override {
    sphere.centre[0] = world.m[12];
    sphere.centre[1] = world.m[13];
    sphere.centre[2] = world.m[14];
    sphere.radius = r;
  }
};
QD_POOLED(Obstacle);

class RoamingTest : public UnitsTest {
 protected:
  // Arguments special to one class go first, then the seed and the two box corners. lo and hi are
  // the helper's own copies, so the addresses handed to the constructor are good only until make
  // returns.
  template <class T, class... Extra>
  T* make(Vec3 lo, Vec3 hi, u32 seed, Extra... extra) {
    T* v = poolNew<T>(extra..., RandomState{seed}, &lo, &hi);
    Node::addChild(ground, v, false, -1, true);
    return v;
  }
  RoamingCar* car(Vec3 lo, Vec3 hi, u32 seed = 3) { return make<RoamingCar>(lo, hi, seed, VehicleType(8)); }
};

TEST_F(RoamingTest, StartsInTheMiddleAtHalfSpeed) {
  // A box centred on the origin, so the centre drops out of the placement checks below and only
  // the course is left.
  RoamingCar* v = car(Vec3{-20, 0, -40}, Vec3{20, 0, 40});
  EXPECT_GE(v->speedFactor, 0.15f);
  EXPECT_LE(v->speedFactor, 0.35f);
  EXPECT_NEAR(v->course.x * v->course.x + v->course.z * v->course.z, 1.0f, 1e-2f);  // approximately unit
  EXPECT_EQ(v->course.y, 0.0f);
  // Just short of the centre plus one course length.
  EXPECT_NEAR(v->placement.x, 0.95f * v->course.x, 1e-5f);
  EXPECT_NEAR(v->placement.z, 0.95f * v->course.z, 1e-5f);
  // The narrow cases of the clamp test rely on this: in a box 2 wide, a radius above 1 puts the
  // lower clamp line beyond the upper one.
  EXPECT_GT(v->radius, 1.0f);
}

// The boat's constructor draws the paint like any roaming car's and only
// then paints it over, so from one seed both get the same speed and course.
TEST_F(RoamingTest, ASpeedBoatDrawsItsPaintBeforeItsSpeedAndCourse) {
  const Vec3 lo{-30, 0, -30}, hi{30, 0, 30};
  for (u32 seed : {5u, 77u, 4242u}) {
    SCOPED_TRACE(seed);
    RoamingCar* c = car(lo, hi, seed);
    SpeedBoat* b = make<SpeedBoat>(lo, hi, seed);
    EXPECT_EQ(b->colour, 0);
    EXPECT_EQ(b->speedFactor, c->speedFactor);
    EXPECT_EQ(b->course.x, c->course.x);
    EXPECT_EQ(b->course.z, c->course.z);
    // Equal generators at the end show that both constructors took the same draws, the boat's
    // discarded paint included.
    EXPECT_EQ(b->CarState::seed.seed, c->CarState::seed.seed);
    c->release();
    b->release();
  }
}

TEST_F(RoamingTest, TheHardClampHoldsEvenInABoxTooNarrow) {
  struct Case {
    const char* what;
    Vec3 lo, hi;
    f32 startX;
    bool low;  // ends on the lower clamp line, else the upper
  };
  // With radius r the narrow box has its lower line at r and its upper line at 2 - r, which is
  // smaller. From 0 the vehicle is below the lower line and must stay on it, not be passed on to
  // the upper one; from 10 only the upper line applies. So one tick may apply one clamp, with the
  // lower line asked first.
  const Case cases[] = {
      {"wide, below", {-50, 0, -50}, {50, 0, 50}, -60.0f, true},
      {"wide, above", {-50, 0, -50}, {50, 0, 50}, 60.0f, false},
      {"narrow, below its lower line", {0, 0, -50}, {2, 0, 50}, 0.0f, true},
      {"narrow, past its lower line", {0, 0, -50}, {2, 0, 50}, 10.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RoamingCar* v = car(c.lo, c.hi);
    v->placement.x = c.startX;
    v->placement.z = 0.0f;
    v->seen = 0;
    v->act();
    EXPECT_FLOAT_EQ(v->placement.x, c.low ? c.lo.x + v->radius : c.hi.x - v->radius);
    v->release();
  }
}

TEST_F(RoamingTest, ItNeverLeavesItsBox) {
  const Vec3 lo{-30, 0, -20}, hi{30, 0, 20};
  for (u32 seed : {1u, 7u, 42u}) {
    SCOPED_TRACE(seed);
    RoamingCar* v = car(lo, hi, seed);
    for (int i = 0; i < 2000; ++i) {
      ++GameGlobals::tick;
      ++GameGlobals::frame;
      // The frame moves on before the draw is noted, so each act follows a draw in the current
      // frame.
      v->noteDrawn();
      v->act();
      ASSERT_GE(v->placement.x, lo.x);
      ASSERT_LE(v->placement.x, hi.x);
      ASSERT_GE(v->placement.z, lo.z);
      ASSERT_LE(v->placement.z, hi.z);
    }
    v->release();
  }
}

TEST_F(RoamingTest, TheNearestObstacleAheadPushesItAway) {
  struct Case {
    const char* what;
    f32 gap;     // obstacle distance beyond the look-ahead point, less its radius
    f32 weight;  // of the push, before the tick's damping
  };
  // A gap g under 10 pushes with 0.1 / (g / 2 + 4): 9 gives 0.1 / 8.5, about 0.012. An overlap
  // counts as a gap of 0 and gives the strongest push, 0.025. The limit itself is outside, so 10
  // gives nothing.
  const Case cases[] = {{"exactly 10 away", 10.0f, 0.0f},
                        {"just inside", 9.0f, 0.1f / (4.5f + 4.0f)},
                        {"overlapping", -3.0f, 0.1f / 4.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The walls are 500 units off, so that they add nothing to the steering measured here.
    RoamingCar* v = car(Vec3{-500, 0, -500}, Vec3{500, 0, 500});
    v->placement.x = v->placement.z = 0.0f;
    v->course = Vec3{1.0f, 0.0f, 0.0f};
    v->steer = Vec3{0.0f, 0.0f, 0.0f};
    v->seen = 1;
    v->seenFrame = GameGlobals::frame;
    // A seed that wanders this tick but throws no random impulse.
    for (u32 s = 1;; ++s) {
      RandomState r{s};
      if ((randNext(&r) & 3u) == 0 && (randNext(&r) & 7u) != 0) {
        // The vehicle gets the seed itself, not r, which has already moved on, so act() meets the
        // two draws just tested.
        v->CarState::seed = RandomState{s};
        break;
      }
    }
    // The look-ahead point lies 30 speed factors along the course. At a factor of 0.25 that is x =
    // 7.5; a gap of 9 and a radius of 2 then put the obstacle's centre at 18.5 and its near side
    // at 16.5.
    const f32 ahead = v->speedFactor * 30.0f;
    const f32 radius = 2.0f;
    Obstacle* o = poolNew<Obstacle>(ahead + c.gap + radius, 0.0f, radius);
    Node::addChild(ground, o, false, -1, true);
    // Rounds the tick up to a multiple of 4 (5 becomes 8, 8 stays), so each case acts on the same
    // phase whatever tick it starts from.
    GameGlobals::tick = (GameGlobals::tick + 3u) & ~3u;
    v->act();
    // The away vector is only approximately unit.
    EXPECT_NEAR(v->steer.x, -c.weight * 0.99f, 0.005f * c.weight + 1e-9f);
    EXPECT_EQ(v->steer.z, 0.0f);
    o->release();
    v->release();
  }
}

TEST_F(RoamingTest, ASpeedBoatSinksForThreeSecondsAndLeavesItself) {
  SpeedBoat* b = make<SpeedBoat>(Vec3{-50, 0, -50}, Vec3{50, 0, 50}, 9);
  EXPECT_EQ(b->mass, 6000.0f);
  EXPECT_FLOAT_EQ(b->armour, 0.3f);
  EXPECT_FLOAT_EQ(b->maxHitPoints, 10.0f);
  EXPECT_EQ(b->colour, 0);
  EXPECT_NE(b->collisionKinds & CollisionKind::Hostile, 0u);
  // Identity, height and model are noted now, because the boat is gone by the time its wreck is
  // compared with them.
  const u16 id = b->childId;
  const f32 y0 = b->placement.y;
  const Mesh* boatModel = b->mesh;
  hit(b, 100.0f);
  ASSERT_EQ(b->dyingCountdown, 180);
  int explodedAt = -1, splashedAt = -1, ticks = 0;
  // The ground is asked, not b: the act that ends the countdown removes the boat, and b must not
  // be touched after it.
  while (firstOf<SpeedBoat>(ground)) {
    // Read before the act, so explodedAt and splashedAt hold the countdown with which the act
    // began.
    const int countdown = b->dyingCountdown;
    const int debris = childCount(GameGlobals::debrisLayer);
    const int drops = countExactly<WaterDrop>(GameGlobals::effectsLayer);
    ++GameGlobals::tick;
    b->act();
    ++ticks;
    if (explodedAt < 0 && childCount(GameGlobals::debrisLayer) > debris) explodedAt = countdown;
    if (splashedAt < 0 && countExactly<WaterDrop>(GameGlobals::effectsLayer) > drops) splashedAt = countdown;
    ASSERT_LT(ticks, 400);
  }
  // One count a tick, from 180 down to 1. The explosion comes 60 ticks in, the splash in the same
  // act that swaps the boat for its wreck.
  EXPECT_EQ(ticks, 180);
  EXPECT_EQ(explodedAt, 120);
  EXPECT_EQ(splashedAt, 1);
  CarWreck* w = firstOf<CarWreck>(ground);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->childId, id);
  EXPECT_EQ(w->mesh, boatModel);  // its own model is the wreck
  EXPECT_NEAR(w->placement.y, y0 - 2.25f - 0.5f, 1e-3f);
}

TEST_F(RoamingTest, ARoamingTrucksLoadIsNeverItsBodyColour) {
  std::set<int> loads[8];
  for (u32 seed = 1; seed < 400; ++seed) {
    RoamingTruck* t = make<RoamingTruck>(Vec3{-50, 0, -50}, Vec3{50, 0, 50}, seed);
    ASSERT_NE(t->colour2, t->colour);
    ASSERT_GE(t->colour2, 1);
    ASSERT_LE(t->colour2, 6);
    EXPECT_GE(t->speedFactor, 0.03f);
    EXPECT_LE(t->speedFactor, 0.1f);
    EXPECT_EQ(t->mass, 5000.0f);
    loads[t->colour & 7].insert(t->colour2);
    t->release();
  }
  // Body colours 0 and 7 lie outside the load's range of 1 to 6, so they rule out no load and all
  // six must turn up.
  EXPECT_EQ(loads[0].size(), 6u);
  EXPECT_EQ(loads[7].size(), 6u);
}

TEST_F(RoamingTest, EveryClassLinksItsActorOnce) {
  struct Case {
    const char* what;
    // A plain function pointer takes only lambdas without captures, which is why the box, the
    // position and the kept state they use are static.
    Node* (*make)();
  };
  static const Vec3 lo{-20, 0, -20}, hi{20, 0, 20};
  static const Vec3 at{1, 0, 2};
  static CarState kept;
  const Case cases[] = {
      {"RoamingCar", [] { return static_cast<Node*>(poolNew<RoamingCar>(VehicleType(9), RandomState{1}, &lo, &hi)); }},
      {"SpeedBoat", [] { return static_cast<Node*>(poolNew<SpeedBoat>(RandomState{2}, &lo, &hi)); }},
      {"RoamingTruck", [] { return static_cast<Node*>(poolNew<RoamingTruck>(RandomState{3}, &lo, &hi)); }},
      {"RoamingCar rebuilt", [] { return static_cast<Node*>(poolNew<RoamingCar>(&at, &kept)); }},
      {"SpeedBoat rebuilt", [] { return static_cast<Node*>(poolNew<SpeedBoat>(&at, &kept)); }},
      {"RoamingTruck rebuilt", [] { return static_cast<Node*>(poolNew<RoamingTruck>(&at, &kept)); }},
  };
  // Fills kept from a real car before the loop; the rebuilding lambdas read it only when they are
  // called.
  RoamingCar* model = make<RoamingCar>(lo, hi, 5, VehicleType(8));
  kept = *static_cast<CarState*>(model);
  model->release();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int before = actorCount();
    Node* n = c.make();
    Node::addChild(ground, n, false, -1, true);
    // A second link made by a derived constructor would show here as before + 2, and one left
    // behind after the release as a count that does not return to before.
    EXPECT_EQ(actorCount(), before + 1);
    n->release();
    EXPECT_EQ(actorCount(), before);
  }
}

TEST_F(RoamingTest, SleepsAndWakesAsItsOwnClassEvenWhenRetyped) {
  struct Case {
    const char* what;
    int cls;
    u8 retype;  // what a mission may write into the type byte
  };
  const Case cases[] = {{"car", 0, 1}, {"police car", 0, 10}, {"boat", 1, 1}, {"truck", 2, 0}};
  // Away from the origin, the ground's local positions differ from world ones by 200 in x, so a
  // mix-up of the two on the way through the egg shows up in the check of moved.
  ground->placement.x = -200.0f;
  ground->updateTransform(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Vec3 lo{-20, 0, -20}, hi{20, 0, 20};
    RoamingCar* v = c.cls == 0 ? make<RoamingCar>(lo, hi, 21, VehicleType(c.retype == 10 ? 10 : 8))
                    : c.cls == 1 ? static_cast<RoamingCar*>(make<SpeedBoat>(lo, hi, 22))
                                 : static_cast<RoamingCar*>(make<RoamingTruck>(lo, hi, 23));
    const std::type_info& cls = typeid(*v);
    // Light damage, so the saved state differs from that of a fresh vehicle and a lost field can
    // be noticed.
    hit(v, 0.5f);
    v->persistent = 1;
    v->missionTag = 6;
    v->vehicleType = (VehicleType)c.retype;
    Marker::setKind(v, MarkerKind::Target);
    // Taken after the last change and before the release, since this is the state the egg has to
    // carry.
    const CarState saved = *static_cast<CarState*>(v);
    Vec3 where;
    v->getPosition(&where);
    const u16 id = v->childId;
    const int markers = markerCount();
    v->release();
    // A persistent vehicle leaves an egg with its parent when released. The egg also takes over
    // the marker, so the marker count stays the same.
    EggRoamingCar* egg = dynamic_cast<EggRoamingCar*>(ground->eggs);
    ASSERT_NE(egg, nullptr);
    EXPECT_EQ(egg->kind, MarkerKind::Target);
    EXPECT_EQ(markerCount(), markers);
    EXPECT_EQ(egg->childId, id);
    EXPECT_FLOAT_EQ(egg->position.x, where.x);
    // The egg is taken off the list by hand before it hatches, so the check for an empty list at
    // the end sees only what the second release leaves.
    ground->eggs = nullptr;
    egg->nextEgg = nullptr;
    egg->hatch(ground, id);
    RoamingCar* again = firstOf<RoamingCar>(ground);
    ASSERT_NE(again, nullptr);
    // Compares the exact class, because a boat or a truck would also pass as a RoamingCar.
    EXPECT_TRUE(typeid(*again) == cls);
    EXPECT_EQ(again->childId, id);
    EXPECT_EQ(again->kind, MarkerKind::Target);
    EXPECT_EQ(markerCount(), markers);
    // Back where it slept, then set off on a new course just short of one unit.
    const Vec3 moved{again->placement.x - (where.x + 200.0f), 0.0f, again->placement.z - where.z};
    EXPECT_NEAR(moved.x, 0.95f * again->course.x, 1e-4f);
    EXPECT_NEAR(moved.z, 0.95f * again->course.z, 1e-4f);
    const CarState now = *static_cast<CarState*>(again);
    CarState expect = saved;
    expect.seed = now.seed;  // the new course takes draws
    expectSameCarState(now, expect);
    expectSameCarArea(now, expect);
    // No longer persistent, so this release leaves no egg for the next case to find.
    again->persistent = 0;
    again->release();
    EXPECT_EQ(ground->eggs, nullptr);
  }
}

TEST_F(RoamingTest, TheSpawnTableBuildsTheRealClasses) {
  // Registration comes first, as the new... functions below are expected to build the registered
  // classes.
  registerRoamingVehicles();
  const Vec3 lo{-20, 0, -20}, hi{20, 0, 20};
  Node* a = newRoamingCar(VehicleType::RoamingSmallCar, RandomState{1}, &lo, &hi);
  Node* b = newSpeedBoat(RandomState{1}, &lo, &hi);
  Node* c = newRoamingTruck(RandomState{1}, &lo, &hi);
  EXPECT_NE(dynamic_cast<RoamingCar*>(a), nullptr);
  EXPECT_NE(dynamic_cast<SpeedBoat*>(b), nullptr);
  EXPECT_NE(dynamic_cast<RoamingTruck*>(c), nullptr);
  // The address is compared, not the value: the table must hand out the vehicle's own field, so
  // that a write through it reaches the vehicle.
  EXPECT_EQ(spawnTable().carSpeedFactor(a), &static_cast<RoamingCar*>(a)->speedFactor);
  for (Node* n : {a, b, c}) {
    Node::addChild(ground, n, false, -1, true);
    n->release();
  }
}

}  // namespace
