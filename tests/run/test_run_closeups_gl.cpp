// The landed view: the helicopter set down on roof pads, and beside the
// crates that hover over them. Its camera comes closest to these surfaces,
// so their markings and pictures must keep sharp edges at 900 x 600: the
// pad's H is measured across its edge. The pictures go to $QD_TEST_OUTPUT.
#include <gtest/gtest.h>

#include <GL/glu.h>

#include <cmath>
#include <string>
#include <vector>

#include "city/city_view.h"
#include "city/helipad.h"
#include "effects/power_up.h"
#include "engine/actor.h"
#include "engine/input.h"
#include "platform/scripted/scripted.h"
#include "player/chopper.h"
#include "run/program.h"
#include "tests/run/window_shots.h"

namespace {

// Roof pads of the generated city (centre of the deck, its height): one on
// a small tower top, one among ventilators, antennas and a skylight.
struct Pad {
  const char* name;
  f32 x, y, z;
};
constexpr Pad kPads[] = {{"landed_pad", -665.0f, 62.14f, 995.0f}, {"landed_pad_roof_props", -1364.64f, 52.14f, 1211.8f}};

// Landed 4 units behind the pad's middle, facing -z, flown and drawn tick by
// tick as the game screen does until its camera has settled.
class LandedView {
public:
  LandedView(CityWorld& city, f32 x, f32 y, f32 z) : city_(city) {
    const Placement spawn = {x, y + 0.46f, z, 0, 0, 0};
    chopper_ = poolNew<Chopper>(&spawn, (u8)1);
    Node::addChild(GameGlobals::worldRoot, chopper_, false, -1, true);
    GameGlobals::player = chopper_;
    chopper_->setLoadout(100, 999, 50, 20, 20, 20, 20, 20);
  }
  ~LandedView() {
    GameGlobals::player = nullptr;
    chopper_->release();
  }
  CityPicture fly(int ticks) {
    for (int i = 0; i < ticks; ++i) {
      ++GameGlobals::tick;
      gInput->tick();
      GameGlobals::actorCursor = nullptr;
      runActors();
      city_.streamTo(chopper_->placement.x, chopper_->placement.z);
      draw();
    }
    return readWindowPicture();
  }
  // The frame again, the clock standing still.
  CityPicture draw() {
    ++GameGlobals::frame;
    glEnable(GL_TEXTURE_2D);
    gRenderer->renderShadowMap(chopper_);
    gRenderer->renderFrame();
    glDisable(GL_TEXTURE_2D);
    // The camera's matrices, for projecting world points.
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview_);
    glGetDoublev(GL_PROJECTION_MATRIX, projection_);
    glGetIntegerv(GL_VIEWPORT, viewport_);
    return readWindowPicture();
  }
  // Window pixel (GL's, bottom row 0) of a world point.
  void project(f32 x, f32 y, f32 z, f64* px, f64* py) const {
    f64 wz;
    gluProject(x, y, z, modelview_, projection_, viewport_, px, py, &wz);
  }
  Chopper* chopper() const { return chopper_; }

private:
  CityWorld& city_;
  Chopper* chopper_;
  f64 modelview_[16] = {}, projection_[16] = {};
  GLint viewport_[4] = {};
};

f64 luminance(const CityPicture& pic, int x, int y) {
  const u8* p = &pic.rgba[((size_t)y * pic.width + x) * 4];
  return 0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2];
}

// The step along a line of the picture, from its first fifth's mean
// luminance to its last fifth's, and the width in pixels of the ramp between
// 10 and 90 per cent of it.
struct Edge {
  f64 step = 0, ramp = 0;
};

Edge edgeAlong(const CityPicture& pic, f64 x0, f64 y0, f64 x1, f64 y1) {
  const f64 length = std::hypot(x1 - x0, y1 - y0);
  const int n = (int)length;
  std::vector<f64> l;
  for (int i = 0; i <= n; ++i) l.push_back(luminance(pic, (int)(x0 + (x1 - x0) * i / n), (int)(y0 + (y1 - y0) * i / n)));
  const int end = n / 5;
  f64 lo = 0, hi = 0;
  for (int i = 0; i < end; ++i) {
    lo += l[(size_t)i] / end;
    hi += l[(size_t)(n - i)] / end;
  }
  int ramp = 0;
  for (f64 v : l) ramp += v > lo + 0.1 * (hi - lo) && v < lo + 0.9 * (hi - lo);
  return {hi - lo, ramp * length / n};
}

// The pad the city built at (x, z).
Helipad* padAt(Node* n, f32 x, f32 z) {
  for (Node* c = n->firstChild; c; c = c->nextSibling) {
    if (Helipad* p = dynamic_cast<Helipad*>(c))
      if (std::fabs(p->world.m[12] - x) < 0.5f && std::fabs(p->world.m[14] - z) < 0.5f) return p;
    if (Helipad* p = padAt(c, x, z)) return p;
  }
  return nullptr;
}

class CloseUpTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    scriptedSetClientSize(900, 600);
    ASSERT_TRUE(createGLWindow());
    platformMakeCurrent();
    GameGlobals::skillFactor = 1.0f;
  }
};

// Seen from the landed camera the H's bars and the yellow ring stand as sharp
// steps from the concrete: the edges of faces, not of magnified texels.
TEST_F(CloseUpTest, LandedOnARoofPadTheMarkingsKeepSharpEdges) {
  for (const Pad& pad : kPads) {
    SCOPED_TRACE(pad.name);
    CityWorld city;
    city.create();
    city.streamTo(pad.x, pad.z);
    city.forceLazyBuilds();
    {
      LandedView view(city, pad.x, pad.y, pad.z + 4);
      const CityPicture pic = view.fly(64);
      ASSERT_TRUE(view.chopper()->landed);
      pic.save(outputPath(pad.name));
      // Across the outer edge of the H's left bar (x -3.1 on the pad), and
      // across the ring's outer edge (radius 6.9) beside it, concrete first.
      const Helipad* deck = padAt(GameGlobals::worldRoot, pad.x, pad.z);
      ASSERT_NE(deck, nullptr);
      struct Line {
        const char* what;
        f32 x0, z0, x1, z1;
      } lines[] = {{"H bar", -4.0f, -2.0f, -2.2f, -2.0f}, {"ring", -7.8f, -1.0f, -6.5f, -1.0f}};
      for (const Line& l : lines) {
        SCOPED_TRACE(l.what);
        Vec3 a = {l.x0, 0.14f, l.z0}, b = {l.x1, 0.14f, l.z1};
        transformPoint(&a, &deck->world, &a);
        transformPoint(&b, &deck->world, &b);
        f64 ax, ay, bx, by;
        view.project(a.x, a.y, a.z, &ax, &ay);
        view.project(b.x, b.y, b.z, &bx, &by);
        ASSERT_GT(std::hypot(bx - ax, by - ay), 30.0) << "the line is too short on screen to tell";
        const Edge e = edgeAlong(pic, ax, ay, bx, by);
        EXPECT_GT(e.step, 40.0) << "the line misses the edge";
        EXPECT_LE(e.ramp, 3.0);
      }
    }
    city.destroy();
  }
}

// Beside the crates that hover over the pad (rifle and cartridge crates, the
// fuel can, the oil can), each in the picture with its lid's picture cut in.
TEST_F(CloseUpTest, BesideTheCratesTheyFillTheLandedView) {
  const Pad& pad = kPads[0];
  CityWorld city;
  city.create();
  city.streamTo(pad.x, pad.z);
  city.forceLazyBuilds();
  struct Scene {
    const char* name;
    u8 kinds[2];
    f32 at[2][2];  // power-up positions from the pad's middle
    u32 tick;      // the clock at the start, which sets how far they have spun
  } scenes[] = {
      {"landed_beside_rifle_crate", {0, 8}, {{-5, -5}, {6, -2}}, 0},
      {"landed_beside_cartridge_crate", {1, 7}, {{-5, -5}, {4, -6}}, 30},
  };
  for (const Scene& s : scenes) {
    SCOPED_TRACE(s.name);
    GameGlobals::tick = s.tick;
    LandedView view(city, pad.x, pad.y, pad.z + 4);
    view.fly(20);
    const CityPicture without = view.draw();
    PowerUp* ups[2];
    for (int i = 0; i < 2; ++i) {
      const Placement p = {pad.x + s.at[i][0], pad.y, pad.z + s.at[i][1], 0, 0, 0};
      ups[i] = poolNew<PowerUp>(&p, s.kinds[i], 0u, 0u);
      Node::addChild(GameGlobals::effectsLayer, ups[i], false, -1, true);
    }
    const CityPicture with = view.fly(44);
    with.save(outputPath(s.name));
    for (PowerUp* u : ups) u->release();
    // They take a good part of the picture.
    size_t changed = 0;
    for (size_t i = 0; i < with.rgba.size(); i += 4) {
      int d = 0;
      for (int c = 0; c < 3; ++c) d += std::abs(int(with.rgba[i + c]) - int(without.rgba[i + c]));
      changed += d > 60;
    }
    EXPECT_GT(changed, with.rgba.size() / 4 / 5);
  }
  city.destroy();
}

}  // namespace
