// The six still flash sprites every blast of the game ends in: which table
// each blast draws, row by row, in its order. Most blasts share the ordinary
// table, the two aircraft crashes share theirs, and the rocket, the bomb and
// the mine each have their own sizes; a blast that takes a neighbour's table
// shows here by name.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "effects/explo.h"
#include "engine/gfx/texture.h"
#include "forces/aircraft.h"
#include "forces/cannon.h"
#include "forces/container.h"
#include "forces/vehicle.h"
#include "player/chopper.h"
#include "weapons/bomb.h"
#include "weapons/mine.h"
#include "weapons/missile.h"
#include "weapons/rocket.h"
#include "enemy_fixture.h"

namespace {

struct Flash {
  f32 size, grow, life;
  i32 texture;
};
using FlashTable = std::vector<Flash>;

// Starburst, fire and sparks, two of each.
FlashTable flashes(f32 s0, f32 s1, f32 s2, f32 s3, f32 s4, f32 s5) {
  return {{s0, 0.02f, 0.4f, TextureId::Starburst}, {s1, 0.03f, 0.5f, TextureId::Starburst},
          {s2, 0.055f, 0.8f, TextureId::Fire},     {s3, 0.07f, 0.7f, TextureId::Fire},
          {s4, 0.06f, 0.8f, TextureId::Sparks},    {s5, 0.07f, 0.65f, TextureId::Sparks}};
}

class BlastFlashTest : public EnemyTest {
 protected:
  void SetUp() override {
    EnemyTest::SetUp();
    makePlayer({0.0f, 300.0f, 0.0f});
  }

  template <class T, class... Args>
  T* unit(Args&&... args) {
    return attach<T>(GameGlobals::unitsLayer, std::forward<Args>(args)...);
  }

  // The blast's last six effects are its flashes, the newest first in the layer.
  static void expectFlashes(const FlashTable& want) {
    std::vector<const Explo*> got;
    for (Node* c = GameGlobals::effectsLayer->firstChild; c && got.size() < 6; c = c->nextSibling)
      got.insert(got.begin(), dynamic_cast<const Explo*>(c));
    ASSERT_EQ(got.size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
      SCOPED_TRACE(i);
      const Explo* e = got[i];
      ASSERT_NE(e, nullptr);
      EXPECT_EQ(e->targetSize, want[i].size);
      EXPECT_EQ(e->growRate, want[i].grow);
      EXPECT_EQ(e->ageRate, (f32)(1.0 / ((f64)want[i].life * 30.0)));
      EXPECT_EQ(e->texture, (u32)want[i].texture);
      EXPECT_EQ(e->moving, 0);
    }
  }
};

TEST_F(BlastFlashTest, EachBlastEndsInItsOwnSixFlashes) {
  const FlashTable ordinary = flashes(75, 40, 15, 16, 22, 16);
  const FlashTable crash = flashes(75, 40, 15, 16, 44, 32);
  const Vec3 at{0.0f, 5.0f, 0.0f}, up{0.0f, 1.0f, 0.0f};
  const Placement p{0.0f, 5.0f, 0.0f, 0.0f, 0.0f, 0.0f};
  const Vec3 still{0.0f, 0.0f, 0.0f}, ahead{0.0f, 0.0f, 1.0f};
  struct Case {
    const char* what;
    FlashTable want;
    std::function<void()> blast;
  };
  const Case cases[] = {
      {"parked car", ordinary, [&] { Car::explode(unit<Car>(VehicleType(0), RandomState{3}, &p)); }},
      {"container", ordinary, [&] { Container::explode(unit<Container>(RandomState{4}, 0, &p)); }},
      {"emplacement", ordinary, [&] { unit<Cannon>(RandomState{5}, &p)->explode(); }},
      {"missile", ordinary,
       [&] { Missile::explode(unit<Missile>(&p, &still, &ahead, 0.1f, 0.0f, 0.0f, 0.0f), &at, &up, 0, 0, 0, 0, 0); }},
      {"enemy aircraft", crash, [&] { unit<Cayuse>(RandomState{6}, &p)->crash(); }},
      {"helicopter", crash, [&] { unit<Chopper>(&p, (u8)0)->crash(); }},
      {"rocket", flashes(75, 40, 11.25f, 12, 16.5f, 12),
       [&] { Rocket::explode(unit<Rocket>(&p, &ahead, &still), &at, &up, 0, 0, 0, 0, 0); }},
      {"bomb", flashes(112.5f, 60, 22.5f, 24, 33, 24),
       [&] { Bomb::explode(unit<Bomb>(&p, &still), &at, &up, 0, 0, 0, 0, 0); }},
      {"mine", flashes(112.5f, 60, 22.5f, 24, 55, 40), [&] { Mine::detonate(unit<Mine>(&p, &still), &at, &up); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.blast();
    expectFlashes(c.want);
    drainUnits({GameGlobals::unitsLayer, GameGlobals::effectsLayer, GameGlobals::debrisLayer}, 600);
    GameGlobals::mission = &mission;
    makePlayer({0.0f, 300.0f, 0.0f});
  }
}

}  // namespace
