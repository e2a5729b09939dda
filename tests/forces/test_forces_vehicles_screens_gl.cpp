// A row of parked cars from the mission camera, for a look by eye: painted
// bodies near the camera, one car shot to a burnt wreck.
#include "../gfx/gfx_scene.h"

#include "engine/actor.h"
#include "engine/message.h"
#include "forces/vehicle.h"

using namespace gfxtest;

namespace {

bool isRed(Rgb c) { return c.r > 200 && c.g < 130 && c.b < 130; }
bool isBlue(Rgb c) { return c.b > 200 && c.r < 130 && c.g < 150; }

int countWhere(const Frame& f, bool (*pred)(Rgb)) {
  int n = 0;
  for (int j = 0; j < kHeight; j++)
    for (int i = 0; i < kWidth; i++) n += pred(f.at(i, j)) ? 1 : 0;
  return n;
}

}  // namespace

class VehicleScreens : public GlScene {
protected:
  BoxMesh ground = groundMesh(200);

  void TearDown() override {
    GlScene::TearDown();
    GameGlobals::actors = nullptr;
  }
  static void frames(int n) {
    for (int i = 0; i < n; i++) {
      ++GameGlobals::frame;
      gRenderer->renderFrame();
    }
  }
};

TEST_F(VehicleScreens, ParkedCarsAndAWreck) {
  lookFrom({0, 25, 0}, -90, 90, 0);
  const Placement at = {0, 0, 0, 0, 0, 0};
  attach<GenMeshShadow>(GameGlobals::unitsLayer, &at, &ground.mesh, (TextureId)0, 0u);
  Node* plot = attach<Node>(GameGlobals::unitsLayer);
  const u8 paints[4] = {1, 2, 5, 0};
  Car* cars[4];
  for (int i = 0; i < 4; i++) {
    Placement p{-9.0f + 6.0f * i, 0.0f, 0.0f, 0.0f, (f32)(i * 0.3), 0.0f};
    cars[i] = poolNew<Car>((VehicleType)(i & 1), RandomState{(u32)(10 + i)}, &p);
    cars[i]->colour = paints[i];
    Node::addChild(plot, cars[i], false, -1, true);
  }
  frames(16);  // every colour row has had its level-of-detail frame
  for (Car* c : cars) EXPECT_EQ(c->far, 0);
  const Frame before = capture();
  before.save("vehicles_parked");
  EXPECT_GT(countWhere(before, isRed), 500);
  EXPECT_GT(countWhere(before, isBlue), 500);

  MessageImpact kill(nullptr);
  kill.damage = 100.0f;
  cars[1]->onMessage(&kill);  // the blue one burns out
  frames(3);
  const Frame after = capture();
  after.save("vehicles_parked_wreck");
  EXPECT_LT(countWhere(after, isBlue), countWhere(before, isBlue) / 4);
  EXPECT_GT(countWhere(after, isRed), 500);
}
