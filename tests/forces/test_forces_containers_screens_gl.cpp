// A quay of containers in all eight paints, one shot until it bursts into
// its crushed wreck, for a look by eye, with a coarse check that the burst
// container changed the picture where it stood.
#include "unit_screens.h"

#include "effects/effects.h"
#include "engine/actor.h"
#include "engine/gfx/genmesh.h"
#include "engine/message.h"
#include "forces/car_wreck.h"
#include "forces/container.h"

using namespace gfxtest;

namespace {

int differing(const Frame& a, const Frame& b) {
  int n = 0;
  for (int j = 0; j < kHeight; j++)
    for (int i = 0; i < kWidth; i++) {
      const Rgb p = a.at(i, j), q = b.at(i, j);
      n += (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 60) ? 1 : 0;
    }
  return n;
}

}  // namespace

class ContainerScreens : public UnitScreens {
 protected:
  BoxMesh ground = groundMesh(300);

  void SetUp() override {
    UnitScreens::SetUp();
    const Placement at = {0, 0, 0, 0, 0, 0};
    attach<GenMeshShadow>(GameGlobals::unitsLayer, &at, &ground.mesh, (TextureId)41, 0u);
  }
  static void frames(int n, bool act = false) {
    for (int i = 0; i < n; i++) {
      ++GameGlobals::frame;
      if (act) {
        ++GameGlobals::tick;
        runActors();
      }
      gRenderer->renderFrame();
    }
  }
};

TEST_F(ContainerScreens, AQuayOfEightColoursAndOneBursting) {
  lookFrom({0, 9, 24}, -18, 0);
  Node* quay = attach<Node>(GameGlobals::unitsLayer);
  Container* boxes[8];
  for (int i = 0; i < 8; i++) {
    // Two rows of four, the back row stacked on a lower tier.
    Placement p{-10.5f + 7.0f * (i & 3), (i < 4) ? 0.0f : 2.0f, (i < 4) ? 0.0f : -2.5f, 0, 0, 0};
    if (i >= 4) p.z = 0.0f;
    boxes[i] = poolNew<Container>(RandomState{(u32)(40 + i)}, i, &p);
    Node::addChild(quay, boxes[i], false, -1, true);
  }
  frames(16);
  const Frame before = capture();
  before.save("containers_quay");

  MessageImpact shot(nullptr);
  shot.damage = 30.0f;
  boxes[1]->receive(&shot);
  frames(4, true);
  const Frame burst = capture();
  burst.save("containers_quay_burst");
  frames(120, true);
  const Frame after = capture();
  after.save("containers_quay_wreck");
  EXPECT_GT(differing(before, burst), 2000);
  EXPECT_GT(differing(before, after), 300);
}
