// Pictures of the enemies at work, for a look by eye: an emplacement firing
// at a hovering helicopter, a smoking ruin, three aircraft round the
// helicopter and one spiralling down in smoke, and a burnt wreck. Each frame
// also gets a coarse check that the thing shows where it should.
#include "unit_screens.h"

#include "effects/effects.h"
#include "engine/actor.h"
#include "engine/gfx/genmesh.h"
#include "engine/message.h"
#include "forces/aircraft.h"
#include "forces/cannon.h"
#include "forces/car_wreck.h"
#include "forces/people.h"
#include "weapons/weapons.h"

using namespace gfxtest;

namespace {

bool isDark(Rgb c) { return c.r < 90 && c.g < 90 && c.b < 90; }

}  // namespace

class ForceScreens : public UnitScreens {
 protected:
  BoxMesh ground = groundMesh(400);
  GenMesh* heli = nullptr;

  void SetUp() override {
    UnitScreens::SetUp();
    const Placement at = {0, 0, 0, 0, 0, 0};
    attach<GenMeshShadow>(GameGlobals::unitsLayer, &at, &ground.mesh, (TextureId)41, 0u);
  }
  // The helicopter's body, hovering, standing in for the player.
  void hoverAt(Vec3 p, f32 yaw) {
    const Placement at = {p.x, p.y, p.z, 0, yaw, 0};
    heli = attach<GenMesh>(GameGlobals::unitsLayer, &at, meshById(MeshId::ChopperBody), (TextureId)13, 0u);
    GameGlobals::player = heli;
  }
  static Frame shoot(const char* name, Vec3 focus, double* at) {
    gRenderer->renderFrame();
    EXPECT_TRUE(projectWorld(focus, &at[0], &at[1]));
    gRenderer->drawLensFlares();
    Frame f = capture();
    f.save(name);
    return f;
  }
};

TEST_F(ForceScreens, EmplacementFiresAtTheHoveringHelicopter) {
  hoverAt({0, 30, -60}, 0);
  const Placement p = {0, 0, 0, 0, 0, 0};
  Cannon* gun = attach<Cannon>(GameGlobals::unitsLayer, RandomState{5}, &p);
  gun->phase = 1;
  lookFrom({40, 12, 25}, -5, 35);
  int guard = 0;
  while (gun->state != TurretState::Burst && guard++ < 300) frames(1);
  frames(18);  // well into the burst: two volleys in the air
  double at[2];
  const Frame f = shoot("forces_emplacement_firing", {0, 2, 0}, at);
  EXPECT_GT(countAround(f, isDrawn, at[0], at[1], 30), 400);
  EXPECT_GT(gun->pitch, 10.0f);  // the barrels are raised toward the helicopter
}

TEST_F(ForceScreens, SmokingRuin) {
  hoverAt({0, 200, 200}, 0);
  const Placement p = {0, 0, 0, 0, 0, 0};
  Cannon* gun = attach<Cannon>(GameGlobals::unitsLayer, RandomState{9}, &p);
  const Vec3 centre{0, 0, 0};
  for (int i = 0; i < 2; ++i) {
    MessageBlast m(&centre, 2.0f, 0.0f, 400.0f);
    gun->receive(&m);
  }
  frames(gun->deathCountdown + 240);  // the explosion and its fire die down; the smoke stays
  ASSERT_EQ(gun->phase, 2);
  lookFrom({25, 14, 25}, -12, 45);
  double at[2];
  const Frame f = shoot("forces_smoking_ruin", {0, 1.5f, 0}, at);
  EXPECT_GT(countAround(f, isDrawn, at[0], at[1], 25), 300);
}

TEST_F(ForceScreens, ThreeAircraftRoundTheHelicopterAndOneSpirallingDown) {
  hoverAt({0, 60, 0}, 0);
  const Placement a = {70, 70, 0, 0, 0, 0}, b = {-60, 60, 40, 0, 0, 0}, c = {0, 65, -80, 0, 0, 0};
  F35* jet = attach<F35>(GameGlobals::debrisLayer, RandomState{31}, &a);
  attach<Apache>(GameGlobals::unitsLayer, RandomState{32}, &b);
  Cayuse* light = attach<Cayuse>(GameGlobals::unitsLayer, RandomState{33}, &c);
  (void)jet;
  frames(40);  // turning out of their attack pass, still close
  lookFrom({0, 190, 0}, -90, 0);
  double at[2];
  Frame f = shoot("forces_aircraft_orbiting", {0, 60, 0}, at);
  EXPECT_GT(countAround(f, isDrawn, at[0], at[1], 300), 1000);

  // The light helicopter is shot down: it smokes, spins and sinks.
  MessageImpact shot(nullptr);
  shot.damage = 200.0f;
  shot.source = heli;
  light->receive(&shot);
  light->aimPoint.y = 200.0f;  // a long fall, so the spiral shows
  frames(50);
  Vec3 where;
  light->getPosition(&where);
  lookFrom({where.x + 30, where.y + 12, where.z + 30}, -15, 45);
  f = shoot("forces_aircraft_spiralling", where, at);
  EXPECT_GT(countAround(f, isDark, at[0], at[1], 60), 100);  // the black smoke
}

TEST_F(ForceScreens, BurntWreck) {
  hoverAt({0, 200, 200}, 0);
  const Placement p = {0, 0, 0, 0, 30, 0};
  attach<CarWreck>(GameGlobals::unitsLayer, meshById(MeshId::BurntCar), &p, u8(1), u16(34), 1.0f, u8(0));
  lookFrom({8, 5, 8}, -20, 45);
  double at[2];
  const Frame f = shoot("forces_burnt_wreck", {0, 0.7f, 0}, at);
  EXPECT_GT(countAround(f, isDark, at[0], at[1], 30), 300);
}

TEST_F(ForceScreens, SquareCrowdNearAndFar) {
  hoverAt({0, 200, 200}, 0);
  // Two squares: one by the eye (models), one beyond 40 units (sprites).
  for (int i = 0; i < 24; ++i) {
    const f32 off = i < 12 ? 0.0f : -70.0f;
    const Vec3 a{-6.0f, 0.0f, off - 6.0f}, b{6.0f, 0.0f, off + 6.0f};
    attach<ManDummySquare>(GameGlobals::unitsLayer, RandomState{(u32)(40 + i)}, &a, &b, (f32)(i % 4));
  }
  lookFrom({0, 9, 22}, -14, 0);
  frames(60);  // past the first near-or-far check, walking
  double at[2];
  const Frame f = shoot("forces_square_crowd", {0, 1, 0}, at);
  EXPECT_GT(countAround(f, isDrawn, at[0], at[1], 120), 2000);
}

TEST_F(ForceScreens, AlarmedManAiming) {
  hoverAt({0, 25, -40}, 0);
  const Vec3 lo{0, 0, 0}, hi{0, 0, 0};
  ManRoaming* man = attach<ManRoaming>(GameGlobals::unitsLayer, RandomState{5}, &lo, &hi, u8(2), 2.0f);
  man->alarmed = 1;
  lookFrom({6, 3, 8}, -8, 35);
  int guard = 0;
  frames(35);  // near from the first check on
  while (man->pose != static_cast<u8>(ManPose::Aim) && guard++ < 300) frames(1);
  ASSERT_EQ(man->pose, static_cast<u8>(ManPose::Aim));
  double at[2];
  const Frame f = shoot("forces_man_aiming", {0, 1, 0}, at);
  EXPECT_GT(countAround(f, isDrawn, at[0], at[1], 60), 300);
}
