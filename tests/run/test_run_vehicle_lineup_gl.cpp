// Every vehicle from the mission camera in the streamed city: a street with
// a truck, a tank, a motorcycle and a police car, white and painted cars and
// a burnt one parked on the pale paving beside it, and a speedboat on the
// harbour water. The pictures are for a look by eye; the checks are what
// the top view must keep: a white car stands apart from pale paving, and a
// boat shows a light deck and a dark cockpit on the sea.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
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
#include "engine/mesh_data.h"
#include "forces/car_wreck.h"
#include "forces/driving_car.h"
#include "forces/roaming_car.h"
#include "forces/tank.h"
#include "forces/truck.h"
#include "forces/vehicle.h"
#include "rules/mission.h"
#include "run/program.h"
#include "tests/run/window_shots.h"

namespace {

// No traffic of its own: only the line-up is on the streets.
class QuietMission : public Mission {
 public:
  void populateRoad(Road*) override {}
  i32 pickPowerUp(u32*) override { return -1; }
};

void collectRoads(Node* n, std::vector<Road*>* out) {
  for (Node* c = n->firstChild; c; c = c->nextSibling) {
    if (Road* r = dynamic_cast<Road*>(c)) out->push_back(r);
    collectRoads(c, out);
  }
}

f64 lum(const CityPicture& p, int x, int y) {
  const u8* c = &p.rgba[((size_t)y * p.width + x) * 4];
  return 0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2];
}

// What one object adds to the picture: the pixels that change when it is
// drawn (its body and its shadow), found by drawing the same frame without it.
struct Footprint {
  std::vector<u8> in;  // 1 where the object changed the picture
  int count = 0;
  // Pixels of the footprint with a pixel outside it within r: the rim the
  // eye reads the silhouette by.
  std::vector<int> rim(const CityPicture& p, int r) const {
    std::vector<int> out;
    for (int y = r; y < p.height - r; y++)
      for (int x = r; x < p.width - r; x++) {
        if (!in[(size_t)y * p.width + x]) continue;
        bool edge = false;
        for (int dy = -r; dy <= r && !edge; dy++)
          for (int dx = -r; dx <= r && !edge; dx++) edge = !in[(size_t)(y + dy) * p.width + x + dx];
        if (edge) out.push_back(y * p.width + x);
      }
    return out;
  }
};

Footprint footprint(const CityPicture& with, const CityPicture& without) {
  Footprint f;
  f.in.assign((size_t)with.width * with.height, 0);
  for (size_t i = 0; i < f.in.size(); i++) {
    int d = 0;
    for (int c = 0; c < 3; c++) d = std::max(d, std::abs((int)with.rgba[4 * i + c] - (int)without.rgba[4 * i + c]));
    if (d > 6) {
      f.in[i] = 1;
      f.count++;
    }
  }
  return f;
}

class VehicleLineup : public MissionWindowTest<QuietMission> {
 protected:
  // A few frames so every colour row has had its level-of-detail frame.
  static CityPicture settle(Vec3 eye) {
    for (int i = 0; i < 17; i++) {
      ++GameGlobals::frame;
      renderCityFrom(eye.x, eye.y, eye.z);
    }
    return renderCityFrom(eye.x, eye.y, eye.z);
  }
  // The same view with one node left out.
  static CityPicture without(Node* n, Vec3 eye) {
    const u8 flags = n->passFlags;
    n->clearPassFlags(PassFlag::Draw | PassFlag::Shadow);
    CityPicture p = renderCityFrom(eye.x, eye.y, eye.z);
    n->passFlags = flags;
    if (n->parent) Node::addSubtreeFlags(n->parent, flags);
    return p;
  }
  // Share of the object's rim (its pixels next to the ground it stands on)
  // that is darker than that ground by a clear step: an outline the eye can
  // follow on any pale ground.
  static f64 darkRim(const CityPicture& with, const CityPicture& bare, const Footprint& f) {
    std::vector<int> rim = f.rim(with, 3);
    int dark = 0;
    for (int i : rim) dark += lum(with, i % with.width, i / with.width) < lum(bare, i % bare.width, i / bare.width) - 30.0;
    return rim.empty() ? 0 : (f64)dark / (f64)rim.size();
  }
};

// The street: moving vehicles on the asphalt, parked ones on the paving.
TEST_F(VehicleLineup, StreetAndPavingFromTheMissionCamera) {
  CityWorld city;
  registerVehicles();
  city.create();
  const f32 cx = -1400.0f, cz = 1250.0f;
  city.streamTo(cx, cz);
  city.forceLazyBuilds();
  std::vector<Road*> roads;
  collectRoads(city.root, &roads);
  Road* road = nullptr;
  f32 best = 1e30f;
  Vec3 s0{0, 0, 0};
  for (Road* r : roads) {
    if (r->length < 60) continue;
    Vec3 s;
    transformPoint(&s, &r->world, &r->start);
    const f32 mx = s.x + r->worldDir.x * r->length * 0.5f - cx, mz = s.z + r->worldDir.z * r->length * 0.5f - cz;
    const f32 d = mx * mx + mz * mz;
    if (d < best) {
      best = d;
      road = r;
      s0 = s;
    }
  }
  ASSERT_NE(road, nullptr);
  std::printf("street width %.2f, length %d\n", road->width, road->length);
  const Vec3 dir = road->worldDir, side{-dir.z, 0.0f, dir.x};
  const f32 at0 = road->length * 0.5f - 16.0f;
  // The helicopter hovers over the street: the tank's turret has someone to
  // turn to.
  Node* stand = poolNew<Node>();
  placementAt(&stand->placement, s0.x + dir.x * at0, s0.y + 25.0f, s0.z + dir.z * at0);
  Node::addChild(GameGlobals::unitsLayer, stand, false, -1, true);
  GameGlobals::player = stand;

  auto onRoad = [&](DrivingCar* c) {
    Node::addChild(road, c, false, 0, true);
    c->speedFactor = 0.0f;
  };
  onRoad(poolNew<Truck>(RandomState{3}, road, road->direction, at0 + 2.0f));
  onRoad(poolNew<Tank>(RandomState{5}, road, road->direction, at0 + 13.0f, 0u));
  MC* mc = poolNew<MC>(RandomState{8}, road, road->direction);
  mc->distance = at0 + 22.0f;
  onRoad(mc);
  DrivingCar* police = poolNew<DrivingCar>((VehicleType)2, RandomState{11}, road, road->direction, at0 + 29.0f);
  onRoad(police);
  // Parked on the paving beside the street, nose along it.
  // The pavement runs from the street's edge (its width from the middle) to
  // some 2.5 units beyond.
  const f32 kerb = road->width + 1.3f;
  const f32 yaw = fastAtan2Deg(-dir.x, -dir.z);
  Node* lot = poolNew<Node>();
  Node::addChild(GameGlobals::unitsLayer, lot, false, -1, true);
  auto parked = [&](VehicleType type, u8 colour, f32 along) {
    Placement p{s0.x + dir.x * along + side.x * kerb, s0.y + 0.2f, s0.z + dir.z * along + side.z * kerb, 0.0f, yaw, 0.0f};
    Car* c = poolNew<Car>(type, RandomState{(u32)(20 + along)}, &p);
    c->colour = colour;
    Node::addChild(lot, c, false, -1, true);
    return c;
  };
  Car* whiteSmall = parked(VehicleType::SmallCar, 0, at0 + 2.0f);
  Car* whiteLarge = parked(VehicleType::LargeCar, 0, at0 + 8.5f);
  parked(VehicleType::LargeCar, 2, at0 + 22.0f);
  parked(VehicleType::PoliceCar, 0, at0 + 28.0f);
  {
    Placement p{s0.x + dir.x * (at0 + 34.0f) + side.x * kerb, s0.y + 0.2f, s0.z + dir.z * (at0 + 34.0f) + side.z * kerb, 0.0f, yaw, 0.0f};
    CarWreck* w = poolNew<CarWreck>(meshById(MeshId::BurntCar), &p, 1, 35, 1.2f, 0);
    w->persistent = 0;  // nothing to keep when the test ends
    Node::addChild(lot, w, false, -1, true);
  }
  for (int i = 0; i < 2; i++) {
    ++GameGlobals::tick;
    runActors();
  }
  const Vec3 eye{s0.x + dir.x * (at0 + 16.0f) + side.x * 3.0f, s0.y + 42.0f, s0.z + dir.z * (at0 + 16.0f) + side.z * 3.0f};
  const CityPicture street = settle(eye);
  ASSERT_TRUE(street.save(outputPath("lineup_street")));
  const Vec3 near{s0.x + dir.x * (at0 + 8.0f) + side.x * kerb, s0.y + 22.0f, s0.z + dir.z * (at0 + 8.0f) + side.z * kerb};
  ASSERT_TRUE(settle(near).save(outputPath("lineup_paving_near")));
  // The parked police car from over the street, where its flank shows.
  const Vec3 flank{s0.x + dir.x * (at0 + 28.0f) + side.x * (kerb - 10.0f), s0.y + 20.0f,
                   s0.z + dir.z * (at0 + 28.0f) + side.z * (kerb - 10.0f)};
  ASSERT_TRUE(settle(flank).save(outputPath("lineup_police_flank")));
  {
    // The motorcycle and its rider from the mission camera: more than a
    // sliver, with light parts that stand out on the asphalt.
    Vec3 m;
    mc->worldPosition(&m);
    ASSERT_TRUE(settle(Vec3{m.x, m.y + 14.0f, m.z}).save(outputPath("lineup_motorcycle_near")));
    const CityPicture with = renderCityFrom(eye.x, eye.y, eye.z);
    const CityPicture bare = without(mc, eye);
    const Footprint f = footprint(with, bare);
    int light = 0;
    for (size_t i = 0; i < f.in.size(); i++)
      if (f.in[i]) light += lum(with, (int)(i % with.width), (int)(i / with.width)) > 150.0;
    std::printf("motorcycle: %d pixels, %d light\n", f.count, light);
    EXPECT_GT(f.count, 300);
    EXPECT_GT(light, f.count * 3 / 10);
  }
  // White paint on pale paving: lit from above it is only a little lighter
  // than the ground, so the body needs a dark outline or it melts into it.
  for (Car* c : {whiteSmall, whiteLarge}) {
    SCOPED_TRACE(c == whiteSmall ? "white small car" : "white large car");
    // The police light draws from its car's seed: the same draws for both
    // pictures, so that only the parked car tells them apart.
    const u32 keep = police->CarState::seed.seed;
    const CityPicture with = renderCityFrom(eye.x, eye.y, eye.z);
    police->CarState::seed.seed = keep;
    const CityPicture bare = without(c, eye);
    police->CarState::seed.seed = keep;
    const Footprint f = footprint(with, bare);
    EXPECT_GT(f.count, 200);
    const f64 share = darkRim(with, bare, f);
    std::printf("dark rim %.2f over %d pixels\n", share, f.count);
    EXPECT_GT(share, 0.45);
  }
  lot->release();
  GameGlobals::player = nullptr;
  stand->release();
  city.destroy();
}

// The harbour: a speedboat under way on the sea.
TEST_F(VehicleLineup, ASpeedboatOnTheHarbourWater) {
  CityWorld city;
  registerVehicles();
  city.create();
  const f32 cx = 2740.0f, cz = 715.0f;
  city.streamTo(cx, cz);
  city.forceLazyBuilds();
  const Vec3 lo{cx - 10.0f, 0.0f, cz - 4.0f}, hi{cx + 10.0f, 0.0f, cz + 4.0f};
  SpeedBoat* boat = poolNew<SpeedBoat>(RandomState{4}, &lo, &hi);
  Node::addChild(GameGlobals::unitsLayer, boat, false, -1, true);
  for (int i = 0; i < 3; i++) {
    ++GameGlobals::tick;
    runActors();
  }
  Vec3 b;
  boat->worldPosition(&b);
  const Vec3 eye{b.x, b.y + 40.0f, b.z};
  const CityPicture sea = settle(eye);
  ASSERT_TRUE(sea.save(outputPath("lineup_speedboat")));
  ASSERT_TRUE(settle(Vec3{b.x, b.y + 20.0f, b.z}).save(outputPath("lineup_speedboat_near")));
  // From above it must read as a boat: mostly a light deck, with an edge
  // darker than the sea round it, not one brown patch.
  const CityPicture bare = without(boat, eye);
  const Footprint f = footprint(sea, bare);
  int light = 0, dark = 0;
  for (size_t i = 0; i < f.in.size(); i++) {
    if (!f.in[i]) continue;
    const int x = (int)(i % sea.width), y = (int)(i / sea.width);
    const f64 l = lum(sea, x, y);
    light += l > 175.0;
    dark += l < lum(bare, x, y) - 25.0;  // darker than the sea it covers
  }
  std::printf("speedboat: %d pixels, %d light, %d dark\n", f.count, light, dark);
  EXPECT_GT(f.count, 300);
  EXPECT_GT(light, f.count * 4 / 10);
  EXPECT_GT(dark, f.count / 20);
  boat->release();
  city.destroy();
}

}  // namespace
