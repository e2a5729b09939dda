// Swimmers in a roof pool, seen from the mission camera near and far: the
// pool stands on the roof as a raised tank while the swimmers stand well
// below its rim, so whatever is drawn of them must still come out above the
// roof and the basin floor, at every level of detail.
#include "unit_screens.h"

#include <cmath>

#include "city/furnishing.h"
#include "city/water.h"
#include "engine/mesh_data.h"
#include "forces/people.h"
#include "forces/register_forces.h"

using namespace gfxtest;

namespace {

constexpr f32 kRoof = 50.0f;  // the roof's height, as on a low tower

class SwimmerScreens : public UnitScreens {
 protected:
  void SetUp() override {
    UnitScreens::SetUp();
    registerForces();
  }
};

// A 30-unit roof parcel furnished with the pool feature alone, as a tower
// roof's palette would place it: the pool and its swimmers as siblings.
struct RoofPool {
  Node* roof = nullptr;
  Pool* pool = nullptr;
  std::vector<ManRoaming*> swimmers;
};

RoofPool furnishPool(Node* layer, u16 seed) {
  RoofPool out;
  out.roof = poolNew<Node>();
  Node::addChild(layer, out.roof, false, -1, true);
  ParcelPalette pal;
  pal.rng = RandomState{seed};
  pal.addRow(18, 6, 6, 40, 40, 1, 100);
  const Vec3 lo{-15.0f, kRoof, -15.0f}, hi{15.0f, kRoof, 15.0f};
  placeParcelFeature(&pal, out.roof, &lo, &hi);
  for (Node* c = out.roof->firstChild; c; c = c->nextSibling) {
    if (Pool* p = dynamic_cast<Pool*>(c)) out.pool = p;
    if (ManRoaming* m = dynamic_cast<ManRoaming*>(c)) out.swimmers.push_back(m);
  }
  return out;
}

// Every pixel of the frame that the swimmers change: the same frame drawn
// again at the same tick with them left out.
int pixelsChangedAround(const Frame& with, const Frame& without, double x, double y, int h) {
  int n = 0;
  for (int j = (int)y - h; j <= (int)y + h; j++)
    for (int i = (int)x - h; i <= (int)x + h; i++) {
      if (i < 0 || j < 0 || i >= kWidth || j >= kHeight) continue;
      const Rgb a = with.at(i, j), b = without.at(i, j);
      if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 30) n++;
    }
  return n;
}

}  // namespace

TEST_F(SwimmerScreens, SwimmersShowInARoofPoolNearAndFar) {
  BoxMesh slab({-40.0f, kRoof - 1.0f, -40.0f}, {40.0f, kRoof, 40.0f});
  const Placement at = {0, 0, 0, 0, 0, 0};
  attach<GenMeshShadow>(GameGlobals::unitsLayer, &at, &slab.mesh, (TextureId)kWhite, 0u);

  // Straight down from the heights a player sees a roof pool from: the
  // people's near model inside 40 units, their far sprite beyond; least is
  // the fewest pixels a swimmer must change there (a third of what each
  // shows when drawn above the water).
  struct Case {
    const char* name;
    f32 eyeAbove;
    bool far;
    int least;
  } cases[] = {{"near", 22.0f, false, 40}, {"far", 60.0f, true, 20}, {"far_high", 110.0f, true, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RoofPool scene;
    for (u16 seed = 1; seed < 200 && scene.swimmers.size() < 2; ++seed) {
      if (scene.roof) scene.roof->release();
      scene = furnishPool(GameGlobals::unitsLayer, seed);
    }
    ASSERT_NE(scene.pool, nullptr);
    ASSERT_EQ(scene.swimmers.size(), 2u);
    for (ManRoaming* m : scene.swimmers) EXPECT_LT(m->placement.y, kRoof);  // in the water, below the roof
    const Vec3 eye{0.0f, kRoof + c.eyeAbove, 0.0f};
    lookFrom(eye, -90.0f);
    frames(32);  // past the first near/far check
    for (ManRoaming* m : scene.swimmers) EXPECT_EQ(m->far != 0, c.far);
    const Frame with = capture();
    with.save(std::string("swimmers_roof_pool_") + c.name);
    for (ManRoaming* m : scene.swimmers) m->clearPassFlags(PassFlag::Draw | PassFlag::Translucent);
    gRenderer->renderFrame();
    const Frame without = capture();
    for (ManRoaming* m : scene.swimmers) {
      const Vec3 w{m->world.m[12], m->world.m[13], m->world.m[14]};
      double x, y, x1, y1;
      ASSERT_TRUE(projectWorld({w.x, kRoof, w.z}, &x, &y));
      ASSERT_TRUE(projectWorld({w.x + 1.2f, kRoof, w.z}, &x1, &y1));
      const int h = (int)std::ceil(std::fabs(x1 - x) + std::fabs(y1 - y));
      EXPECT_GE(pixelsChangedAround(with, without, x, y, h), c.least) << "swimmer at " << w.x << ", " << w.z;
    }
    scene.roof->release();
  }
}
