// Pictures of the street vehicles with the game's own textures, for a look
// by eye: traffic on a generated street from the mission camera (near
// models, far roof quads, police and brake lights), a tank turning its
// turret toward the helicopter, and a driving car burning out into its
// wreck. Each frame also gets a coarse check.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "city/city_view.h"
#include "city/city_world.h"
#include "city/road.h"
#include "effects/effect_node.h"
#include "engine/actor.h"
#include "engine/globals.h"
#include "engine/gfx/renderer.h"
#include "engine/message.h"
#include "forces/car_wreck.h"
#include "forces/driving_car.h"
#include "forces/tank.h"
#include "rules/mission.h"
#include "run/program.h"
#include "tests/harness/harness.h"
#include "tests/run/window_shots.h"

namespace {

class TrafficMission : public Mission {
public:
  u32 next = 7;
  int placed = 0;
  void populateRoad(Road* road) override {
    for (f32 d = 10.0f; d < (f32)road->length - 10.0f; d += 28.0f) {
      const u32 s = next;
      next = next * 214013u + 2531011u;
      VehicleType type = (VehicleType)(placed % 5 == 0 ? 2 : placed & 1);
      DrivingCar* car = poolNew<DrivingCar>(type, RandomState{s}, road, road->direction, d);
      Node::addChild(road, car, false, 0, true);
      placed++;
    }
  }
  i32 pickPowerUp(u32*) override { return -1; }
};

void collect(Node* n, std::vector<DrivingCar*>* out) {
  for (Node* c = n->firstChild; c; c = c->nextSibling) {
    if (DrivingCar* d = dynamic_cast<DrivingCar*>(c)) out->push_back(d);
    collect(c, out);
  }
}

struct Picture {
  std::vector<u8> rgba;
  i32 w = 900, h = 600;
  void save(const std::string& name) const { writePngRgba(outputPath(name).c_str(), (u32)w, (u32)h, rgba.data(), true); }
  int count(bool (*pred)(const u8*)) const {
    int n = 0;
    for (size_t i = 0; i < rgba.size(); i += 4) n += pred(&rgba[i]) ? 1 : 0;
    return n;
  }
};

Picture grab() {
  Picture p;
  p.rgba.resize(4u * 900u * 600u);
  glFinish();
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, 900, 600, GL_RGBA, GL_UNSIGNED_BYTE, p.rgba.data());
  return p;
}

bool isLightRed(const u8* c) { return c[0] > 200 && c[1] < 90 && c[2] < 90; }

// Pixels that an added glow of the given channel (0 red, 2 blue) lit up from
// picture a to picture b.
int litBy(const Picture& a, const Picture& b, int channel) {
  int n = 0;
  for (size_t i = 0; i < a.rgba.size(); i += 4) {
    const int d = (int)b.rgba[i + channel] - (int)a.rgba[i + channel];
    const int other = (int)b.rgba[i + (channel == 0 ? 2 : 0)] - (int)a.rgba[i + (channel == 0 ? 2 : 0)];
    if (d > 40 && other < 20) n++;
  }
  return n;
}

class TrafficShots : public MissionWindowTest<TrafficMission> {
protected:
  Node* playerStand = nullptr;

  void SetUp() override {
    MissionWindowTest::SetUp();
    gRenderer->setFocalLength(1.5f);
    gRenderer->clearColour = 1;
    gRenderer->fadeAlpha = 0;
  }
  static void look(Vec3 eye, f32 pitch, f32 yaw) {
    const f32 none[3] = {0.0f, 0.0f, 0.0f};
    Placement p{eye.x, eye.y, eye.z, pitch, yaw, 90.0f};
    gRenderer->setCamera(none, &p);
  }
  // The same frame drawn again, nothing moved on: the cars' seeds are put back
  // afterwards, so a police light draws as it did.
  static Picture still(const std::vector<DrivingCar*>& cars) {
    std::vector<u32> seeds;
    for (DrivingCar* c : cars) seeds.push_back(c->CarState::seed.seed);
    gRenderer->renderFrame();
    Picture p = grab();
    for (size_t i = 0; i < cars.size(); i++) cars[i]->CarState::seed.seed = seeds[i];
    return p;
  }
  // A seed whose next police light is red (or blue).
  static u32 seedForLight(bool blue) {
    for (u32 s = 1;; ++s) {
      RandomState r{s};
      if (((randNext(&r) & 4u) != 0) == blue) return s;
    }
  }
  static void frames(int n) {
    for (int i = 0; i < n; i++) {
      ++GameGlobals::tick;
      runActors();
      ++GameGlobals::frame;
      gRenderer->renderFrame();
    }
  }
  // The city with real parked cars, streamed and fully built round the
  // downtown window both shots look into.
  static void openDowntown(CityWorld* city) {
    registerVehicles();
    city->create();
    city->streamTo(-2060.0f, 2510.0f);
    city->forceLazyBuilds();
  }
  // A street with traffic whose length suits the camera, in world terms.
  static Road* longStreet(Node* root) {
    Road* best = nullptr;
    std::vector<DrivingCar*> cars;
    collect(root, &cars);
    for (DrivingCar* c : cars)
      if ((c->road->direction == 2) && (!best || c->road->length > best->length)) best = c->road;
    return best;
  }
};

TEST_F(TrafficShots, TrafficOnAStreetNearAndFar) {
  CityWorld city;
  openDowntown(&city);
  Road* road = longStreet(city.root);
  ASSERT_NE(road, nullptr);
  Vec3 s;
  transformPoint(&s, &road->world, &road->start);
  std::vector<DrivingCar*> cars;
  collect(city.root, &cars);
  for (DrivingCar* c : cars)
    if (c->road == road) c->brakeLights = 200;
  // Behind and above the street's nearest car, looking along the street as
  // the chase camera does: near models close by, roof quads far down.
  DrivingCar* first = nullptr;
  for (DrivingCar* c : cars)
    if (c->road == road && (!first || c->distance < first->distance)) first = c;
  ASSERT_NE(first, nullptr);
  first->worldPosition(&s);
  look(Vec3{s.x - 16.0f, s.y + 7.0f, s.z + 3.0f}, -14.0f, -90.0f);
  frames(20);
  grab().save("traffic_street");
  for (DrivingCar* c : cars) c->speedFactor = 0.0f;
  first->worldPosition(&s);
  look(Vec3{s.x - 9.0f, s.y + 3.0f, s.z + 1.5f}, -10.0f, -95.0f);
  frames(16);
  for (DrivingCar* c : cars)
    if (c->road == road) c->brakeLights = 200;
  frames(1);
  Picture near = grab();
  near.save("traffic_street_near");
  EXPECT_GT(near.count(isLightRed), 20);  // the rear lights of the car ahead
  EXPECT_EQ(first->far, 0);
  {
    // The brake lights' glow must change the picture: the same frame with and
    // without them.
    SCOPED_TRACE("brake lights of the car ahead");
    for (DrivingCar* c : cars) c->brakeLights = 0;
    const Picture dark = still(cars);
    first->brakeLights = 5;
    const Picture braking = still(cars);
    EXPECT_EQ(first->brakeLights, 4);
    const int lit = litBy(dark, braking, 0);
    std::printf("brake glow: %d pixels\n", lit);
    EXPECT_GT(lit, 150);
    EXPECT_EQ(litBy(dark, braking, 2), 0);
  }
  // A police car from above and behind: its flashing light.
  DrivingCar* police = nullptr;
  for (DrivingCar* c : cars)
    if (c->vehicleType == 2 && c->isLinked()) police = c;
  ASSERT_NE(police, nullptr);
  Vec3 pp{police->world.m[12], police->world.m[13], police->world.m[14]};
  const Vec3& d = police->road->worldDir;
  const f32 yaw = fastAtan2Deg(-d.x, -d.z);
  police->speedFactor = 0.0f;
  frames(1);
  pp = Vec3{police->world.m[12], police->world.m[13], police->world.m[14]};
  // Low behind it, so the light stands against the street beyond (on the
  // white roof an added glow cannot show).
  look(Vec3{pp.x - 6.0f * d.x, pp.y + 3.2f, pp.z - 6.0f * d.z}, -8.0f, yaw);
  frames(16);  // its colour row's level-of-detail frame has come round
  EXPECT_EQ(police->far, 0);
  grab().save("traffic_police");
  {
    // Its light in either colour, against the street beyond.
    SCOPED_TRACE("police light");
    for (DrivingCar* c : cars) c->brakeLights = 0;
    police->CarState::seed.seed = seedForLight(false);
    const Picture red = still(cars);
    police->CarState::seed.seed = seedForLight(true);
    const Picture blue = still(cars);
    const int redLit = litBy(blue, red, 0), blueLit = litBy(red, blue, 2);
    std::printf("police light: %d red, %d blue pixels\n", redLit, blueLit);
    EXPECT_GT(redLit, 15);
    EXPECT_GT(blueLit, 15);
    // Its brake lights too, seen from behind.
    const Picture dark = still(cars);
    police->brakeLights = 5;
    const Picture braking = still(cars);
    const int brake = litBy(dark, braking, 0);
    std::printf("police brake glow: %d pixels\n", brake);
    EXPECT_GT(brake, 4);  // two small quads some twenty units off
  }
  police->brakeLights = 200;
  frames(1);
  grab().save("traffic_police_braking");
  // Close by, for its lettering: from above behind and from its side (where
  // it stands now that it is seen).
  pp = Vec3{police->world.m[12], police->world.m[13], police->world.m[14]};
  look(Vec3{pp.x - 1.0f * d.x, pp.y + 4.0f, pp.z - 1.0f * d.z}, -70.0f, yaw);
  frames(1);
  grab().save("traffic_police_above");
  look(Vec3{pp.x - 4.0f * d.z, pp.y + 1.5f, pp.z + 4.0f * d.x}, -8.0f, yaw + 90.0f);
  frames(1);
  grab().save("traffic_police_side");
  look(Vec3{pp.x + 4.0f * d.z, pp.y + 1.5f, pp.z - 4.0f * d.x}, -8.0f, yaw - 90.0f);
  frames(1);
  grab().save("traffic_police_other_side");
  // From high above every car is a roof quad.
  look(Vec3{s.x - 60.0f, 120.0f, s.z}, -55.0f, -90.0f);
  frames(17);
  int farCars = 0, total = 0;
  for (DrivingCar* c : cars)
    if (c->isLinked()) {
      total++;
      farCars += c->far;
    }
  Picture high = grab();
  high.save("traffic_street_far");
  EXPECT_GT(total, 0);
  EXPECT_GT(farCars, total / 2);
  city.destroy();
}

TEST_F(TrafficShots, ATankTurnsItsTurretAndABurningWreck) {
  CityWorld city;
  openDowntown(&city);
  Road* road = longStreet(city.root);
  ASSERT_NE(road, nullptr);
  // Clear the street, then a tank and one car on it.
  for (Node* n = road->firstChild; n;) {
    Node* next = n->nextSibling;
    if (dynamic_cast<DrivingCar*>(n)) n->release();
    n = next;
  }
  Tank* tank = poolNew<Tank>(RandomState{5}, road, road->direction, 30.0f, 0u);
  Node::addChild(road, tank, false, 0, true);
  tank->speedFactor = 0.0f;
  Vec3 s;
  tank->worldPosition(&s);
  // The helicopter hovers off to the tank's side.
  playerStand = poolNew<Node>();
  placementAt(&playerStand->placement, s.x - 10.0f, s.y + 25.0f, s.z + 40.0f);
  Node::addChild(GameGlobals::unitsLayer, playerStand, false, -1, true);
  GameGlobals::player = playerStand;
  look(Vec3{s.x - 18.0f, s.y + 12.0f, s.z - 14.0f}, -25.0f, -130.0f);
  frames(2);
  const f32 yaw0 = tank->yaw;
  grab().save("tank_turret_start");
  frames(30);
  grab().save("tank_turret_turned");
  EXPECT_NE(tank->yaw, yaw0);
  // A car beside the tank burns out.
  DrivingCar* car = poolNew<DrivingCar>((VehicleType)1, RandomState{9}, road, road->direction, 45.0f);
  Node::addChild(road, car, false, 0, true);
  car->speedFactor = 0.0f;
  frames(2);
  MessageImpact kill(nullptr);
  kill.damage = 100.0f;
  car->receive(&kill);
  int guard = 0;
  bool wreck = false;
  while (!wreck && guard++ < 80) {
    frames(1);
    for (Node* n = road->firstChild; n; n = n->nextSibling) wreck |= dynamic_cast<CarWreck*>(n) != nullptr;
  }
  EXPECT_TRUE(wreck);
  frames(6);
  grab().save("wreck_burning");
  GameGlobals::player = nullptr;
  playerStand->release();
  city.destroy();
}

}  // namespace
