// A speedboat throwing spray and a roaming truck with its load, for a look by
// eye, each with a coarse check that it shows where it should.
#include "unit_screens.h"

#include <cmath>

#include "effects/effects.h"
#include "engine/actor.h"
#include "engine/gfx/genmesh.h"
#include "forces/roaming_car.h"

using namespace gfxtest;

class RoamingScreens : public UnitScreens {};

TEST_F(RoamingScreens, ASpeedboatWithSpray) {
  BoxMesh water = groundMesh(300);
  const Placement at = {0, 0, 0, 0, 0, 0};
  attach<GenMeshShadow>(GameGlobals::unitsLayer, &at, &water.mesh, (TextureId)3, 0u);  // blue
  Node* bay = attach<Node>(GameGlobals::unitsLayer);
  const Vec3 lo{-60, 0, -60}, hi{60, 0, 60};
  SpeedBoat* boat = poolNew<SpeedBoat>(RandomState{4}, &lo, &hi);
  Node::addChild(bay, boat, false, -1, true);
  frames(64);  // under way, leaving spray behind
  lookFrom({boat->placement.x + 12, 7, boat->placement.z + 12}, -20, 45);
  frames(2);
  const Frame f = capture();
  f.save("roaming_speedboat");
  EXPECT_GT(countAround(f, isDrawn, kWidth / 2, kHeight / 2, 60), 3000);
  // It rocks only while knocked about, and the harder the more.
  EXPECT_EQ(boat->placement.pitch, 0.0f);
  EXPECT_EQ(boat->placement.roll, 0.0f);
  GameGlobals::tick = 5;  // sin(1.25), sin(1): both well away from zero
  boat->velocity = Vec3{0.01f, 0.0f, 0.0f};
  boat->draw();
  const f32 roll = boat->placement.roll;
  EXPECT_NEAR(roll, std::sin(1.0f) * 0.01f * 600.0f, 1e-3f);
  boat->velocity = Vec3{0.02f, 0.0f, 0.0f};
  boat->draw();
  EXPECT_NEAR(boat->placement.roll, 2.0f * roll, 1e-3f);
  EXPECT_NEAR(boat->placement.pitch, std::sin(1.25f) * 0.02f * 200.0f, 1e-3f);
}

TEST_F(RoamingScreens, ARoamingTruckWithItsLoad) {
  BoxMesh ground = groundMesh(300);
  const Placement at = {0, 0, 0, 0, 0, 0};
  attach<GenMeshShadow>(GameGlobals::unitsLayer, &at, &ground.mesh, (TextureId)41, 0u);
  Node* lot = attach<Node>(GameGlobals::unitsLayer);
  const Vec3 lo{-40, 0, -40}, hi{40, 0, 40};
  RoamingTruck* truck = poolNew<RoamingTruck>(RandomState{6}, &lo, &hi);
  Node::addChild(lot, truck, false, -1, true);
  frames(30);
  lookFrom({truck->placement.x + 10, 7, truck->placement.z + 12}, -20, 40);
  frames(2);
  const Frame f = capture();
  f.save("roaming_truck");
  EXPECT_GT(countAround(f, isDrawn, kWidth / 2, kHeight / 2, 60), 3000);
}
