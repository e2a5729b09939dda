// A motorcycle leaning into a lane change beside a truck with its load, for
// a look by eye, with a check that the lean built up gradually.
#include "../gfx/gfx_scene.h"

#include "../city/recording_mission.h"
#include "city/road.h"
#include "city/xing.h"
#include "engine/actor.h"
#include "engine/gfx/genmesh.h"
#include "forces/truck.h"

using namespace gfxtest;

class TruckScreens : public GlScene {
 protected:
  RecordingMission mission;

  void SetUp() override {
    GlScene::SetUp();
    GameGlobals::actors = nullptr;
    GameGlobals::actorCursor = nullptr;
    GameGlobals::skillFactor = 1.0f;
    GameGlobals::mission = &mission;
  }
  void TearDown() override {
    GlScene::TearDown();
    GameGlobals::actors = nullptr;
    GameGlobals::mission = nullptr;
  }
  static void frames(int n) {
    for (int i = 0; i < n; i++) {
      ++GameGlobals::frame;
      gRenderer->renderFrame();
    }
  }
};

TEST_F(TruckScreens, ALeaningMotorcycleAndATruck) {
  BoxMesh ground = groundMesh(300);
  const Placement at = {0, 0, 0, 0, 0, 0};
  attach<GenMeshShadow>(GameGlobals::unitsLayer, &at, &ground.mesh, (TextureId)41, 0u);
  Xing* a = poolNew<Xing>(0, 0, 1u);
  Xing* b = poolNew<Xing>(20, 0, 1u);
  const Vec3 start{-100, 0, 0}, dir{1, 0, 0};
  Road* road = poolNew<Road>(&start, &dir, a, b, u16(200), 8.0f, u8(0));
  Node::addChild(GameGlobals::unitsLayer, road, false, -1, true);
  // Drawn from a plain holder: only the lean reads the road here.
  Node* street = attach<Node>(GameGlobals::unitsLayer);
  MC* bike = poolNew<MC>(RandomState{5}, road, u8(2));
  Node::addChild(street, bike, true, -1, true);
  Truck* truck = poolNew<Truck>(RandomState{9}, road, u8(2), 0.0f);
  Node::addChild(street, truck, true, -1, true);
  bike->distance = 100.0f;  // at the world origin, in its lane
  truck->distance = 90.0f;
  frames(1);
  lookFrom({bike->placement.x + 6.0f, 3.0f, bike->placement.z + 7.0f}, -14, 40);
  // Steering over to the next lane: the lean follows a tenth per frame.
  bike->pathTarget = Vec3{bike->placement.x + 1.0f, 0.0f, bike->placement.z + 0.7f};
  frames(1);
  const f32 first = bike->lean;
  frames(30);
  EXPECT_NEAR(first, 4.2f, 0.01f);
  EXPECT_GT(bike->lean, 38.0f);
  EXPECT_LT(bike->lean, 42.0f);
  const Frame f = capture();
  f.save("trucks_leaning_motorcycle");
  GlScene::TearDown();
  poolFree(a);
  poolFree(b);
}
