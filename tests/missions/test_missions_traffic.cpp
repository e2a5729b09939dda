// The random traffic the mission base puts on every street the city lays:
// the number of passes a street's seed gives (up to its length / 32), the
// chances of each kind per pass by the area that laid it, police armed from
// mission 19, tanks from missions 25 and 31, and random aircraft one of each
// kind at a time within the mission's quotas.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <typeinfo>
#include <vector>

#include "city/area.h"
#include "city/road.h"
#include "city/xing.h"
#include "engine/globals.h"
#include "engine/marker.h"
#include "forces/aircraft.h"
#include "forces/driving_car.h"
#include "forces/tank.h"
#include "forces/truck.h"
#include "missions/mission2.h"
#include "tests/harness/arena.h"

namespace {

// What one call put on the street.
struct Street {
  int cars = 0, police = 0, armedPolice = 0, bikes = 0, trucks = 0, tanks[2] = {0, 0}, other = 0;
};

Street countTraffic(const Road* road) {
  Street s;
  for (Node* n = road->firstChild; n; n = n->nextSibling) {
    if (dynamic_cast<Tank*>(n)) {
      ++s.tanks[static_cast<Tank*>(n)->textureId == 37 ? 0 : 1];
    } else if (dynamic_cast<MC*>(n)) {
      ++s.bikes;
    } else if (dynamic_cast<Truck*>(n)) {
      ++s.trucks;
    } else if (auto* car = dynamic_cast<DrivingCar*>(n)) {
      if (car->vehicleType == 2) {
        ++s.police;
        const bool armed = car->occupantLook == 5 && car->kind == MarkerKind::Hostile;
        const bool plain = car->occupantLook == -1 && car->kind == MarkerKind::None;
        EXPECT_TRUE(armed || plain) << "a police car is either manned and hostile or empty and unmarked";
        s.armedPolice += armed;
      } else {
        s.cars += car->vehicleType <= 1;
        s.other += car->vehicleType > 1;
      }
    } else {
      ++s.other;
    }
  }
  return s;
}

// The passes a street gets, from its seed: the street's corner and length
// as whole numbers, the program's count of streets laid and the tick.
u32 passesOf(const Road* road, u32 counter) {
  const u32 x = (u32)(i32)std::floor(road->placement.x + 0.1);
  const u32 z = (u32)(i32)std::floor(road->placement.z + 0.1);
  const u32 len = road->length;
  const u32 seed0 = x * 47u + (z * 7u + len) * 13u + counter + GameGlobals::tick;
  const u32 s = seed0 * 214013u + 2531011u;
  return (((s >> 16) & 0x7fffu) * ((len >> 5) + 1)) >> 15;
}

// A count n of something with the given chance per trial: within five
// standard deviations of its mean (none at all when it has no chance).
void expectRate(const char* what, int n, int trials, f64 chance) {
  if (chance == 0) {
    EXPECT_EQ(n, 0) << what;
    return;
  }
  const f64 mean = trials * chance;
  const f64 spread = 5.0 * std::sqrt(mean * (1.0 - chance)) + 1.0;
  EXPECT_NEAR(n, mean, spread) << what << ": " << n << " in " << trials << " passes";
}

struct Craft {
  Bogey* alive = nullptr;
  int made = 0;
  int heldFor = 0;  // streets laid since it came
};

class StreetTraffic : public ::testing::Test {
 protected:
  Arena arena;
  Mission* saved = nullptr;
  Xing* from = nullptr;
  Xing* to = nullptr;

  void SetUp() override {
    MissionRun::resetToStart();
    saved = GameGlobals::mission;
    from = poolNew<Xing>(12, -4, 1u);
    to = poolNew<Xing>(76, -4, 1u);
  }
  void TearDown() override {
    if (GameGlobals::mission != saved) poolFree(GameGlobals::mission);
    GameGlobals::mission = saved;
    poolFree(from);
    poolFree(to);
  }
  Area* area(u32 forcedType) {
    const u32 flags = forcedType << 20;
    const CellRect rect{12, -10, 64, 6};
    Area* a = poolNew<Area>(440.0f, 0.0f, -70.0f, 5u, from, to, from, to, &flags, &rect);
    Node::addChild(GameGlobals::worldRoot, a, false, -1, true);
    return a;
  }
  // A street along +x under the area, its node at a corner that is not on
  // whole units (the seed takes floor(v + 0.1)).
  Road* street(Area* a, u16 length) {
    const Vec3 start{0, 0, 0}, dir{1, 0, 0};
    Road* r = poolNew<Road>(&start, &dir, from, to, length, 5.0f, (u8)0);
    r->placement.x = -320.05f;
    r->placement.z = 29.93f;
    Node::addChild(a, r, false, -1, true);
    r->updateTransform(true);
    return r;
  }
};

TEST_F(StreetTraffic, PassesChancesArmedPoliceTanksAndOneAircraftOfEachKindAtATime) {
  struct Case {
    const char* what;
    u32 index;
    u32 areaType;
    u16 length;
    int streets;
    u32 bikeChance;
    bool armedPolice;
    bool tanks[2];
    u16 quota[3];  // Cayuse, Apache, F35 on NORMAL
  };
  const Case cases[] = {
      {"mission 18, a plain street", 18, 0, 640, 1500, 64, false, {false, false}, {0, 0, 0}},
      {"mission 19, an area forced to type 1", 19, 1, 640, 1500, 128, true, {false, false}, {0, 0, 0}},
      {"mission 24, an area forced to type 1", 24, 1, 640, 1500, 128, true, {false, false}, {0, 0, 0}},
      {"mission 25, an area forced to type 4", 25, 4, 640, 1500, 64, true, {true, false}, {4, 0, 0}},
      {"mission 30, a plain street", 30, 0, 640, 1500, 64, true, {true, false}, {4, 0, 0}},
      {"mission 31, a plain street", 31, 0, 640, 3000, 64, true, {true, true}, {4, 3, 2}},
      {"mission 37, a street of 300", 37, 0, 300, 1500, 64, true, {true, true}, {4, 3, 2}},
      {"mission 31, a street of 20: no passes", 31, 0, 20, 300, 64, true, {true, true}, {4, 3, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (GameGlobals::mission != saved) poolFree(GameGlobals::mission);
    GameGlobals::missionIndex = c.index;
    GameGlobals::difficulty = 1;
    Mission2* m = poolNew<Mission2>();
    Area* a = area(c.areaType);
    Road* road = street(a, c.length);

    Street sum;
    int passes = 0;
    u32 mostPasses = 0;
    Craft crafts[3];
    u8* alive[3] = {&m->aliveX, &m->aliveY, &m->aliveZ};
    Node* layers[3] = {GameGlobals::unitsLayer, GameGlobals::unitsLayer, GameGlobals::debrisLayer};
    for (int i = 0; i < c.streets; ++i) {
      // Streets laid at scattered times: one after another, the count alone
      // moves the first draw's top bits only a little.
      GameGlobals::tick = 5000u + 7919u * (u32)i;
      const u32 n = passesOf(road, MissionRun::roadCounter);
      m->populateRoad(road);
      const Street s = countTraffic(road);
      // A car on every pass, and at most one of each other kind.
      ASSERT_EQ((u32)s.cars, n) << "street " << i;
      EXPECT_LE((u32)s.police, n);
      EXPECT_LE((u32)s.bikes, n);
      EXPECT_LE((u32)s.trucks, n);
      EXPECT_LE((u32)s.tanks[0], n);
      EXPECT_LE((u32)s.tanks[1], n);
      EXPECT_EQ(s.other, 0);
      EXPECT_EQ(s.armedPolice, c.armedPolice ? s.police : 0);
      passes += (int)n;
      mostPasses = n > mostPasses ? n : mostPasses;
      sum.police += s.police;
      sum.bikes += s.bikes;
      sum.trucks += s.trucks;
      sum.tanks[0] += s.tanks[0];
      sum.tanks[1] += s.tanks[1];
      while (road->firstChild) road->firstChild->release();

      // Aircraft: a new one of a kind only while none of it is alive.
      for (int k = 0; k < 3; ++k) {
        Bogey* found = nullptr;
        int count = 0;
        for (Node* x = layers[k]->firstChild; x; x = x->nextSibling) {
          Bogey* b = dynamic_cast<Bogey*>(x);
          const bool kind = k == 0 ? dynamic_cast<Cayuse*>(x) != nullptr
                          : k == 1 ? dynamic_cast<Apache*>(x) != nullptr
                                   : dynamic_cast<F35*>(x) != nullptr;
          if (b && kind) found = b, ++count;
        }
        ASSERT_LE(count, 1) << "aircraft kind " << k;
        Craft& cr = crafts[k];
        if (found && found != cr.alive) {
          ASSERT_EQ(cr.alive, nullptr) << "a second one while the first is alive, kind " << k;
          cr.alive = found;
          ++cr.made;
          EXPECT_EQ((int)found->missionTag, 120 + k);
          EXPECT_EQ(*alive[k], 1);
          // 100 above the street's node, within 10 of it each way.
          Vec3 local;
          const Vec3 at{found->placement.x, found->placement.y, found->placement.z};
          transformPoint(&local, &road->inverseWorld, &at);
          EXPECT_NEAR(local.y, 100.0f, 1e-3);
          EXPECT_LE(std::fabs(local.x), 10.0f);
          EXPECT_LE(std::fabs(local.z), 10.0f);
        }
        // Shot down after a while, as the mission's kill report frees its kind.
        if (cr.alive && ++cr.heldFor > 40) {
          cr.alive->release();
          cr.alive = nullptr;
          cr.heldFor = 0;
          *alive[k] = 0;
        }
      }
    }
    SCOPED_TRACE(testing::Message() << passes << " passes");
    EXPECT_EQ(mostPasses, (u32)c.length / 32) << "up to length / 32 passes";
    expectRate("police cars", sum.police, passes, 16 / 1024.0);
    expectRate("motorcycles", sum.bikes, passes, c.bikeChance / 1024.0);
    expectRate("trucks", sum.trucks, passes, 64 / 1024.0);
    for (int v = 0; v < 2; ++v) expectRate(v ? "heavy tanks" : "tanks", sum.tanks[v], passes, c.tanks[v] ? 16 / 1024.0 : 0);
    // Every kind the mission allows came, up to its quota, and no more.
    const u16* left[3] = {&m->quotaX, &m->quotaY, &m->quotaZ};
    for (int k = 0; k < 3; ++k) {
      SCOPED_TRACE(testing::Message() << "aircraft kind " << k);
      EXPECT_EQ(crafts[k].made, passes > 0 ? c.quota[k] : 0);
      EXPECT_EQ(*left[k], c.quota[k] - crafts[k].made);
      if (crafts[k].alive) crafts[k].alive->release();
    }
    a->destroy();
  }
}

// What a street holds, in order: each vehicle's class and where it stands.
std::vector<std::string> trafficOf(const Road* road) {
  std::vector<std::string> out;
  for (Node* n = road->firstChild; n; n = n->nextSibling)
    out.push_back(std::string(typeid(*n).name()) + " " + std::to_string(n->placement.x) + " " +
                  std::to_string(n->placement.z));
  return out;
}

// The count of streets laid runs on for the whole game, so the same street
// laid again at the same tick gets other traffic; only putting the count
// back (as tests do) lays the first traffic again.
TEST_F(StreetTraffic, TheStreetCountRunsOnUntilPutBack) {
  GameGlobals::missionIndex = 31;
  GameGlobals::difficulty = 1;
  Mission2* m = poolNew<Mission2>();
  Area* a = area(0);
  Road* road = street(a, 640);
  auto lay = [&] {
    GameGlobals::tick = 5000;
    m->populateRoad(road);
    std::vector<std::string> t = trafficOf(road);
    while (road->firstChild) road->firstChild->release();
    for (Node* layer : {GameGlobals::unitsLayer, GameGlobals::debrisLayer})
      while (layer->firstChild) layer->firstChild->release();
    m->aliveX = m->aliveY = m->aliveZ = 0;
    return t;
  };
  const std::vector<std::string> first = lay();
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(MissionRun::roadCounter, 2u);
  EXPECT_NE(lay(), first);
  MissionRun::resetToStart();
  EXPECT_EQ(lay(), first);
  a->destroy();
}

}  // namespace
