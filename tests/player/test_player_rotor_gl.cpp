// The main rotor as the rotor winds down: the spinning disc fades into the
// slow rotor between spin 300 and 240. The two rotor pictures are swapped
// for solid red (the disc) and solid green (the slow rotor) over a black
// ground, so a point of the disc off the body reads the two alphas: the
// disc drawn at alpha f = (spin - 240) / 60, then the slow rotor at 1 - f
// over it, each blended by its alpha, give red f x f and green 1 - f.
#include "../gfx/gfx_scene.h"

#include "player/chopper.h"
#include "player/player_globals.h"

using namespace gfxtest;

namespace {

class RotorFade : public GlScene {
protected:
  u32 keptNames[2] = {0, 0};

  void SetUp() override {
    GlScene::SetUp();
    PlayerGlobals::resetToStart();
    GameGlobals::actors = nullptr;
    GameGlobals::actorCursor = nullptr;
    keptNames[0] = gTextureBank->names[TextureId::RotorDisc];
    keptNames[1] = gTextureBank->names[11];
    gTextureBank->names[TextureId::RotorDisc] = gTextureBank->names[kRed];
    gTextureBank->names[11] = gTextureBank->names[kGreen];
    gRenderer->boundTexture = -1;
  }
  void TearDown() override {
    gTextureBank->names[TextureId::RotorDisc] = keptNames[0];
    gTextureBank->names[11] = keptNames[1];
    gRenderer->boundTexture = -1;
    GlScene::TearDown();
    GameGlobals::actors = nullptr;
  }
};

TEST_F(RotorFade, TheSpinningDiscFadesIntoTheSlowRotorFrom300To240) {
  const Placement at = {0, 10, 0, 0, 0, 0};
  Chopper* c = attach<Chopper>(GameGlobals::worldRoot, &at, (u8)0);
  c->updateTransform(true);
  // Straight down from above the hub, as the mission camera looks.
  lookFrom({0, 30, 0}, -90, 90, 0);
  struct Case {
    i32 spin;
    f64 red, green;  // 0..1
  };
  const Case cases[] = {
      {320, 1, 0},       {300, 1, 0},  // full speed: the disc alone
      {285, 0.5625, 0.25}, {270, 0.25, 0.5}, {255, 0.0625, 0.75},
      {240, 0, 1},       {100, 0, 1},  // wound down: the slow rotor alone
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "spin " << k.spin);
    c->rotorSpin = k.spin;
    c->rotorAngle = 0;
    gRenderer->renderFrame();
    const Frame f = capture();
    if (k.spin == 270) f.save("rotor_fade_270");
    // Three units out from the hub to either side, clear of the body.
    for (f32 side : {-3.0f, 3.0f}) {
      double x, y;
      ASSERT_TRUE(projectWorld({side, 10 + 2.831f, 0.5f}, &x, &y));
      const Rgb p = f.at((int)x, (int)y);
      SCOPED_TRACE(testing::Message() << "at " << x << ", " << y);
      EXPECT_NEAR(p.r, 255 * k.red, 3);
      EXPECT_NEAR(p.g, 255 * k.green, 3);
      EXPECT_LE(p.b, 3);
    }
  }
  c->release();
}

}  // namespace
