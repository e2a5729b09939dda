// Which props take the helicopter's projected shadow: a table over the prop
// classes, each drawn alone under a large silhouette and compared with the
// same frame whose shadow volume misses it.
#include <functional>
#include <string>

#include "city/props.h"
#include "engine/mesh_data.h"
#include "tests/gfx/gfx_scene.h"

using namespace gfxtest;

namespace {

int brightness(Rgb c) { return c.r + c.g + c.b; }

class PropShadowTest : public GlScene {
protected:
  // The prop's frame from 12 units straight above, with the shadow origin
  // 10 units over the prop, or far off so the shadow pass passes it by.
  Frame render(bool shadowed) {
    // The sun throws the origin 10 units down along (-0.242, -0.9397, -0.242):
    // this origin puts the middle of the silhouette on the prop.
    const f32 along = 0.242f * 10.0f / 0.9397f;
    gRenderer->shadowVolume.origin = shadowed ? Vec3{along, 10, along} : Vec3{900, 10, 900};
    lookFrom({0, 12, 0}, -90);
    gRenderer->renderFrame();
    return capture();
  }
};

TEST_F(PropShadowTest, TheFansExitsTanksAndSkylightsTakeTheShadowAndTheRestDoNot) {
  ASSERT_EQ(gRenderer->shadowReady, 1) << "Mesa offers GL_EXT_framebuffer_object";
  SquareCaster caster(6);  // much larger than any prop: the whole prop lies in it
  GameGlobals::tick += 10;
  gRenderer->shadowVolume.origin = {0, 10, 0};
  gRenderer->renderShadowMap(&caster);

  struct Case {
    const char* name;
    std::function<Node*(const Placement*)> make;
    bool shadowed;
    bool fan = false;
  };
  const Vec3 white{1.0f, 1.0f, 1.0f};
  const Case cases[] = {
      {"Sunchair", [](const Placement* p) { return poolNew<Sunchair>(p, RandomState{3}); }, false},
      {"Ventilator", [](const Placement* p) { return poolNew<Ventilator>(p, RandomState{3}); }, true, true},
      {"Ventilator2", [](const Placement* p) { return poolNew<Ventilator2>(p); }, true, true},
      {"Skylight", [](const Placement* p) { return poolNew<Skylight>(p, (u8)1); }, true},
      {"Pole", [](const Placement* p) { return poolNew<Pole>(p, RandomState{3}); }, false},
      {"Antenna", [](const Placement* p) { return poolNew<Antenna>(p); }, false},
      {"CarExit", [](const Placement* p) { return poolNew<CarExit>(p); }, true},
      {"RoofExit", [](const Placement* p) { return poolNew<RoofExit>(p); }, true},
      {"WaterTank", [](const Placement* p) { return poolNew<WaterTank>(p); }, true},
      {"Crane", [](const Placement* p) { return poolNew<Crane>(p); }, false},
      {"ShipRadar", [](const Placement* p) { return poolNew<ShipRadar>(p); }, false},
      {"Awning", [&](const Placement* p) { return poolNew<Awning>(p, (u8)2, &white); }, false},
  };
  Box disc;
  meshBounds(&disc, meshById(MeshId::VentilatorDisc));
  const Vec3 discCentre{(disc.min[0] + disc.max[0]) / 2, disc.max[1], (disc.min[2] + disc.max[2]) / 2};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Placement at{0, 0, 0, 0, 0, 0};
    Node* prop = c.make(&at);
    Node::addChild(GameGlobals::unitsLayer, prop, false, -1, true);
    const Frame lit = render(false);
    const Frame shade = render(true);
    EXPECT_EQ((prop->passFlags & PassFlag::Shadow) != 0, c.shadowed);
    // Shadowed pixels only ever get darker.
    size_t darker = 0, lighter = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const int d = brightness(shade.at(x, y)) - brightness(lit.at(x, y));
        darker += d < 0;
        lighter += d > 0;
      }
    EXPECT_EQ(lighter, 0u);
    if (c.shadowed) {
      EXPECT_GT(darker, 500u);
    } else {
      EXPECT_EQ(darker, 0u);
    }
    if (c.fan) {
      // The fan's disc, seen from above at its middle, is shadowed with the box.
      double x, y;
      ASSERT_TRUE(projectWorld(discCentre, &x, &y));
      EXPECT_LT(brightness(shade.at((int)x, (int)y)), brightness(lit.at((int)x, (int)y)) - 60);
      lit.save(std::string("city_prop_lit_") + c.name);
      shade.save(std::string("city_prop_shadow_") + c.name);
    }
    prop->release();
  }
}

}  // namespace
