// Driving cars on the generated city's streets: traffic put on every laid
// street keeps to the street graph for many ticks, and a persistent car
// streamed out with its street comes back on a street as itself.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "city/city_world.h"
#include "city/road.h"
#include "city/sway.h"
#include "engine/actor.h"
#include "engine/egg.h"
#include "engine/globals.h"
#include "forces/driving_car.h"
#include "forces/tank.h"
#include "rules/mission.h"
#include "rules/spawn_table.h"
#include "tests/city/stand_in_units.h"

namespace {

class TrafficMission : public Mission {
public:
  u32 next = 1;
  int placed = 0;
  void populateRoad(Road* road) override {
    const u32 s = next;
    next = next * 214013u + 2531011u;
    DrivingCar* car = poolNew<DrivingCar>((VehicleType)(placed % 3), RandomState{s}, road, road->direction,
                                          0.5f * (f32)road->length);
    Node::addChild(road, car, false, 0, true);
    placed++;
  }
  i32 pickPowerUp(u32*) override { return -1; }
};

void collect(Node* n, std::vector<DrivingCar*>* out) {
  for (Node* c = n->firstChild; c; c = c->nextSibling) {
    if (DrivingCar* d = dynamic_cast<DrivingCar*>(c)) out->push_back(d);
    collect(c, out);
  }
}

class StreetTraffic : public ::testing::Test {
protected:
  TrafficMission mission;
  CityWorld city;
  Mission* kept = nullptr;

  void SetUp() override {
    GameGlobals::resetToStart();
    TreeChances::resetToStart();
    CityWorld::ensureWorld();
    spawnTableUseStandIns();
    kept = GameGlobals::mission;
    GameGlobals::mission = &mission;
    GameGlobals::skillFactor = 1.0f;
    city.create();
  }
  void TearDown() override {
    city.destroy();
    GameGlobals::actors = nullptr;
    GameGlobals::mission = kept;
    GameGlobals::skillFactor = 0.0f;
  }
  static void ticks(int n) {
    for (int i = 0; i < n; i++) {
      ++GameGlobals::tick;
      runActors();
    }
  }
};

TEST_F(StreetTraffic, CarsKeepToTheStreetGraph) {
  city.streamTo(0.0f, 0.0f);
  ASSERT_GT(mission.placed, 10);
  std::vector<DrivingCar*> cars;
  collect(city.root, &cars);
  std::map<DrivingCar*, Road*> startRoads;
  for (DrivingCar* c : cars) startRoads[c] = c->road;
  ticks(1500);
  cars.clear();
  collect(city.root, &cars);
  ASSERT_GT(cars.size(), 5u);
  int moved = 0;
  for (DrivingCar* c : cars) {
    SCOPED_TRACE(testing::Message() << "car on road at " << c->road->start.x << ", " << c->road->start.z);
    EXPECT_EQ(c->parent, c->road);
    EXPECT_NE(dynamic_cast<Road*>(c->parent), nullptr);
    EXPECT_TRUE((c->road->flags & 5) == 0);
    EXPECT_GE(c->distance, -c->laneOffset - 1.0f);
    EXPECT_LE(c->distance, (f32)c->road->length + 1.0f);
    EXPECT_LE(c->laneOffset, c->road->width);
    auto it = startRoads.find(c);
    if (it != startRoads.end() && it->second != c->road) moved++;
  }
  EXPECT_GT(moved, 0);
}

TEST_F(StreetTraffic, APersistentCarStreamedOutComesBackOnAStreetAsItself) {
  city.streamTo(0.0f, 0.0f);
  std::vector<DrivingCar*> cars;
  collect(city.root, &cars);
  ASSERT_FALSE(cars.empty());
  DrivingCar* car = cars.front();
  car->persistent = 1;
  car->missionTag = 1;
  Marker::setKind(car, MarkerKind::Target);
  car->hitPoints = 1.5f;
  const CarState before = *car;
  // Fly far away and back: the street and its traffic go, the egg waits.
  city.streamTo(3000.0f, 3000.0f);
  int targets = 0;
  for (Marker* m = GameGlobals::markers; m; m = m->next)
    if (m->kind == MarkerKind::Target) targets++;
  EXPECT_EQ(targets, 1);  // the sleeping target stays on the radar
  mission.next = 999;     // new traffic must not be mistaken for the kept car
  city.streamTo(0.0f, 0.0f);
  cars.clear();
  collect(city.root, &cars);
  DrivingCar* back = nullptr;
  for (DrivingCar* c : cars)
    if (c->missionTag == 1) back = c;
  ASSERT_NE(back, nullptr);
  EXPECT_NE(dynamic_cast<Road*>(back->parent), nullptr);
  // The damaged car comes back smoking: its smoke took one draw of the seed.
  RandomState expected = before.seed;
  randNext(&expected);
  EXPECT_EQ(back->CarState::seed.seed, expected.seed);
  EXPECT_NE(back->smoke, nullptr);
  EXPECT_EQ(back->hitPoints, before.hitPoints);
  EXPECT_EQ(back->distance, before.distance);
  EXPECT_EQ(back->direction, before.direction);
  EXPECT_EQ(back->road->direction, before.direction);
  EXPECT_EQ(back->kind, MarkerKind::Target);
}

}  // namespace

namespace {

// Road ids and the ids of other children meet under one area in the real
// city: the basket of a street can then be restored into a node that is not
// a street, which is why a street vehicle's egg checks its holder.
Node* sharedIds(Node* n, int* roads) {
  std::map<u16, Node*> others;
  std::vector<u16> roadIds;
  Node* found = nullptr;
  for (Node* c = n->firstChild; c; c = c->nextSibling) {
    if (c->childId != 0) {
      if (dynamic_cast<Road*>(c))
        roadIds.push_back(c->childId);
      else
        others[c->childId] = c;
    }
    if (Node* f = sharedIds(c, roads)) found = f;
  }
  *roads += (int)roadIds.size();
  for (u16 id : roadIds)
    if (others.count(id)) found = others[id];
  return found;
}

TEST_F(StreetTraffic, AStreetEggRestoredIntoANodeThatIsNotAStreetBuildsNothing) {
  int roads = 0;
  Node* clash = nullptr;
  for (f32 x = -3900.0f; x <= 3900.0f && !clash; x += 300.0f)
    for (f32 z = -3900.0f; z <= 3900.0f && !clash; z += 300.0f) {
      city.streamTo(x, z);
      clash = sharedIds(city.root, &roads);
    }
  EXPECT_GT(roads, 0);
  ASSERT_NE(clash, nullptr) << "no street shares its id with another node";
  std::vector<DrivingCar*> cars;
  collect(city.root, &cars);
  ASSERT_FALSE(cars.empty());
  Vec3 at{0.0f, 0.0f, 0.0f};
  EggDrivingCar* egg = poolNew<EggDrivingCar>(&at);
  egg->state = *cars.front();
  Node* firstBefore = clash->firstChild;
  egg->hatch(clash, 0);
  EXPECT_EQ(clash->firstChild, firstBefore);
}

}  // namespace
