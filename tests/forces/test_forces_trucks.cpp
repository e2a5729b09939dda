// Trucks and motorcycles on a street: the truck's load colour and values,
// the motorcycle's rider thrown exactly once carrying the mission role,
// a thrown-off machine never kept, and both sleeping in EggDrivingCar and
// waking as their own classes.
#include <gtest/gtest.h>

#include <set>

#include "city/road.h"
#include "city/xing.h"
#include "forces/car_wreck.h"
#include "forces/people.h"
#include "forces/truck.h"
#include "units3_fixture.h"

namespace {

// Puts a road between two crossings under the ground node; vehicles are made on that road and
// become its children, where the tests look for riders, wrecks and eggs.
class TruckTest : public UnitsTest {
 protected:
  Road* road = nullptr;
  Xing* ends[2] = {nullptr, nullptr};

  void SetUp() override {
    UnitsTest::SetUp();
    ends[0] = poolNew<Xing>(0, 0, 1u);
    ends[1] = poolNew<Xing>(200, 0, 1u);
    const Vec3 start{0.0f, 0.0f, 0.0f};
    const Vec3 dir{1.0f, 0.0f, 0.0f};
    road = poolNew<Road>(&start, &dir, ends[0], ends[1], u16(2000), 8.0f, u8(0));
    Node::addChild(ground, road, false, -1, true);
  }
  // The crossings were never added to the tree, so they are freed by hand, and only after the base
  // has torn down, because the road was given pointers to both.
  void TearDown() override {
    UnitsTest::TearDown();
    for (Xing* x : ends) poolFree(x);
  }

  // Hands back the pointer in its own type, so a vehicle can be built, linked and kept in one
  // expression.
  template <class T>
  T* onRoad(T* v) {
    Node::addChild(road, v, true, -1, true);
    return v;
  }
  // Compares the exact class, so a motorcycle does not count as a plain DrivingCar, as it would
  // with a dynamic_cast.
  static int count(Node* parent, const std::type_info& t) {
    int n = 0;
    for (Node* c = parent->firstChild; c; c = c->nextSibling)
      if (typeid(*c) == t) ++n;
    return n;
  }
};

TEST_F(TruckTest, ATrucksLoadIsNeverItsBodyColour) {
  std::set<int> loads[8];
  for (u32 seed = 1; seed < 300; ++seed) {
    Truck* t = onRoad(poolNew<Truck>(RandomState{seed}, road, u8(2), 0.0f));
    ASSERT_NE(t->colour2, t->colour);
    ASSERT_GE(t->colour2, 1);
    ASSERT_LE(t->colour2, 6);
    EXPECT_EQ(t->width, 4.0f);
    EXPECT_EQ(t->mass, 5000.0f);
    EXPECT_FLOAT_EQ(t->armour, 0.3f);
    EXPECT_FLOAT_EQ(t->maxHitPoints, 10.0f);
    EXPECT_GE(t->speedFactor, 0.2f);
    EXPECT_LE(t->speedFactor, 0.4f);
    // The mask keeps the index within the eight sets.
    loads[t->colour & 7].insert(t->colour2);
    t->release();
  }
  // In sets 0 and 7 the body colour lies outside the load's range of 1 to 6, so nothing is
  // excluded and all six loads must turn up over the 299 seeds. A body colour of 3 would leave
  // only five.
  EXPECT_EQ(loads[0].size(), 6u);
  EXPECT_EQ(loads[7].size(), 6u);
}

// The order of draws is part of the result: the same seed must keep giving the same rider and
// speed, so swapping the two draws in the class fails here.
TEST_F(TruckTest, AMotorcycleDrawsItsRiderBeforeItsSpeed) {
  for (u32 seed : {3u, 17u, 400u}) {
    SCOPED_TRACE(seed);
    MC* m = onRoad(poolNew<MC>(RandomState{seed}, road, u8(2)));
    // Replay the draws after the street car's own from a twin built the same way.
    DrivingCar* twin = onRoad(poolNew<DrivingCar>(VehicleType(5), RandomState{seed}, road, u8(2), 0.0f));
    // After construction the twin's seed stands where the motorcycle's own draws begin. Drawing
    // from a copy leaves the twin untouched.
    RandomState r = twin->CarState::seed;
    const u8 look = static_cast<u8>(randNext(&r) & 3u);
    const f32 speed = 0.5f + 0.2f * randUnit(&r);
    EXPECT_EQ(m->colour2, look);
    EXPECT_EQ(m->speedFactor, speed);
    EXPECT_EQ(m->width, 1.0f);
    EXPECT_EQ(m->mass, 500.0f);
    EXPECT_FLOAT_EQ(m->armour, 0.2f);
    EXPECT_FLOAT_EQ(m->maxHitPoints, 3.0f);
    twin->release();
    m->release();
  }
}

// Acts the dying motorcycle tick by tick until it is gone, checking that one rider appears, in
// time, and takes over look, tag and marker.
TEST_F(TruckTest, TheRiderIsThrownOnceAndCarriesTheTag) {
  struct Case {
    const char* what;
    u8 tag;
    u32 marker;
  };
  const Case cases[] = {{"untagged", 0, MarkerKind::None}, {"a target", 5, MarkerKind::Target}};
  u32 seed = 30;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The checks for no reported calls must see this case's calls alone.
    mission.clear();
    MC* m = onRoad(poolNew<MC>(RandomState{seed++}, road, u8(2)));
    m->missionTag = c.tag;
    if (c.marker) Marker::setKind(m, c.marker);
    // colour2 holds the rider's look on a motorcycle; it is saved now because the machine is gone
    // when the rider is checked.
    const u8 look = m->colour2;
    hit(m, 50.0f);
    // Leaves ticks to watch before the latest moment for the throw.
    ASSERT_GT(m->dyingCountdown, 10);
    const u32 marker = m->kind;  // the hit may have marked it hostile
    if (c.marker) {
      EXPECT_EQ(marker, c.marker);
    }
    int ticks = 0;
    int thrownAt = -1;
    // The count also guards the pointer: m may be read only while the motorcycle is still on the
    // road.
    while (count(road, typeid(MC)) == 1) {
      // Taken before act, which may release m. A rider appearing in the tick entered with 10 to go
      // gives 10 and just passes; if none appears, thrownAt stays -1 and fails.
      const int countdown = m->dyingCountdown;
      ++GameGlobals::tick;
      m->act();
      if (thrownAt < 0 && count(road, typeid(ManRoaming)) == 1) thrownAt = countdown;
      ASSERT_LE(count(road, typeid(ManRoaming)), 1);
      ASSERT_LT(++ticks, 100);
    }
    EXPECT_GE(thrownAt, 10);  // at the latest with ten ticks to go
    ManRoaming* rider = firstOf<ManRoaming>(road);
    ASSERT_NE(rider, nullptr);
    EXPECT_EQ(rider->missionTag, c.tag);
    EXPECT_EQ(rider->alarmed, 1);
    EXPECT_EQ(rider->look, look);
    EXPECT_EQ(rider->kind, marker);
    EXPECT_EQ(rider->persistent, marker ? 1 : 0);
    // The machine's burst reports nothing and adds no target: the rider is it now.
    EXPECT_TRUE(mission.callsOf(RecordingMission::Hook::TaggedDestroyed).empty());
    EXPECT_TRUE(mission.callsOf(RecordingMission::Hook::AddTargets).empty());
    ASSERT_NE(firstOf<CarWreck>(road), nullptr);
    while (road->firstChild) road->firstChild->release();
    road->eggs = nullptr;
  }
}

TEST_F(TruckTest, AThrownOffMotorcycleIsNotKept) {
  MC* m = onRoad(poolNew<MC>(RandomState{12}, road, u8(2)));
  hit(m, 50.0f);
  for (int i = 0; i < 60 && !m->riderThrown; ++i) {
    ++GameGlobals::tick;
    m->act();
  }
  ASSERT_EQ(m->riderThrown, 1);
  // Forced on, so that the thrown rider is the one reason left for keeping no egg.
  m->persistent = 1;
  m->release();
  // Eggs of other kinds may hang on the road; only one that would bring the machine back is ruled
  // out.
  for (Egg* e = road->eggs; e; e = e->nextEgg) EXPECT_EQ(dynamic_cast<EggDrivingCar*>(e), nullptr);
}

TEST_F(TruckTest, BothSleepAndWakeAsThemselves) {
  struct Case {
    const char* what;
    bool truck;
  };
  for (const Case& c : {Case{"truck", true}, Case{"motorcycle", false}}) {
    SCOPED_TRACE(c.what);
    DrivingCar* v = c.truck ? static_cast<DrivingCar*>(onRoad(poolNew<Truck>(RandomState{8}, road, u8(2), 30.0f)))
                            : static_cast<DrivingCar*>(onRoad(poolNew<MC>(RandomState{8}, road, u8(2))));
    // A type_info lasts as long as the program, so this reference can still be compared after v is
    // released.
    const std::type_info& cls = typeid(*v);
    // Small against the 10 and 3 hit points of the two classes: the vehicle survives, but damaged,
    // so a wake at full strength would show.
    hit(v, 0.6f);
    v->persistent = 1;
    v->missionTag = 2;
    v->vehicleType = VehicleType::LargeCar;  // a mission's re-typing must not change what wakes
    Marker::setKind(v, MarkerKind::Target);
    const CarState saved = *static_cast<CarState*>(v);
    const u16 id = v->childId;
    // Stays the same throughout, as the marker passes from vehicle to egg and on to the woken
    // vehicle.
    const int markers = markerCount();
    v->release();
    EggDrivingCar* egg = dynamic_cast<EggDrivingCar*>(road->eggs);
    ASSERT_NE(egg, nullptr);
    EXPECT_EQ(egg->kind, MarkerKind::Target);
    EXPECT_EQ(markerCount(), markers);
    // The test hatches the egg itself instead of going through a spawner step, so it first takes
    // it off the road's list.
    road->eggs = nullptr;
    egg->nextEgg = nullptr;
    egg->hatch(road, id);
    DrivingCar* again = firstOf<DrivingCar>(road);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(typeid(*again) == cls);
    EXPECT_EQ(again->kind, MarkerKind::Target);
    EXPECT_EQ(again->hitPoints, saved.hitPoints);
    EXPECT_EQ(again->colour, saved.colour);
    EXPECT_EQ(again->colour2, saved.colour2);
    EXPECT_EQ(again->speedFactor, saved.speedFactor);
    EXPECT_EQ(again->missionTag, saved.missionTag);
    EXPECT_EQ(again->distance, saved.distance);
    EXPECT_EQ(markerCount(), markers);
    // Otherwise the release would leave another egg on the road for the next case.
    again->persistent = 0;
    again->release();
  }
}

// Covers both ways of building, fresh from a seed and from a saved CarState. A derived constructor
// that linked the actor again after its base would raise the count by two.
TEST_F(TruckTest, EveryClassLinksItsActorOnce) {
  const int before = actorCount();
  Truck* t = onRoad(poolNew<Truck>(RandomState{1}, road, u8(2), 0.0f));
  EXPECT_EQ(actorCount(), before + 1);
  MC* m = onRoad(poolNew<MC>(RandomState{2}, road, u8(2)));
  EXPECT_EQ(actorCount(), before + 2);
  const CarState ts = *static_cast<CarState*>(t), ms = *static_cast<CarState*>(m);
  Truck* t2 = onRoad(poolNew<Truck>(road, &ts));
  MC* m2 = onRoad(poolNew<MC>(road, &ms));
  EXPECT_EQ(actorCount(), before + 4);
  for (Node* n : {static_cast<Node*>(t), static_cast<Node*>(m), static_cast<Node*>(t2), static_cast<Node*>(m2)})
    n->release();
  EXPECT_EQ(actorCount(), before);
}

}  // namespace
