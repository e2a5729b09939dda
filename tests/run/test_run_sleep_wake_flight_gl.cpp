// A flight away from a fight and back: near a gun emplacement of the real
// city a parked car is damaged and made a target, another burnt out, the emplacement hurt until
// it smokes and a man shot. The camera flies 600 units away (the block
// streams out, the units sleep as eggs) and back; the pictures before and
// after must show the same scene, and the units must be the same.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "city/city_view.h"
#include "effects/decals.h"
#include "effects/effect_node.h"
#include "engine/actor.h"
#include "engine/message.h"
#include "forces/cannon.h"
#include "forces/car_wreck.h"
#include "forces/moving_car.h"
#include "forces/people.h"
#include "forces/unit_eggs.h"
#include "forces/vehicle.h"
#include "platform/scripted/scripted.h"
#include "run/program.h"
#include "tests/run/window_shots.h"

namespace {

Vec3 worldOf(const Node* n) { return Vec3{n->world.m[12], n->world.m[13], n->world.m[14]}; }

f32 flatDistance(const Vec3& a, const Vec3& b) {
  const f32 dx = a.x - b.x, dz = a.z - b.z;
  return std::sqrt(dx * dx + dz * dz);
}

template <class T>
void collect(Node* n, std::vector<T*>* out) {
  for (Node* c = n->firstChild; c; c = c->nextSibling) {
    if (T* t = dynamic_cast<T*>(c)) out->push_back(t);
    collect(c, out);
  }
}

template <class T>
std::vector<T*> all() {
  std::vector<T*> v;
  collect(GameGlobals::worldRoot, &v);
  return v;
}

// The unit of that class nearest to at (within reach), or null.
template <class T, class Keep>
T* nearest(const Vec3& at, f32 reach, Keep keep) {
  T* best = nullptr;
  f32 bestD = reach;
  for (T* t : all<T>()) {
    if (!keep(t)) continue;
    const f32 d = flatDistance(worldOf(t), at);
    if (d < bestD) {
      bestD = d;
      best = t;
    }
  }
  return best;
}

bool parked(Car* c) { return dynamic_cast<MovingCar*>(c) == nullptr; }

class SleepWakeFlight : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    resetGlobalBlocks();
    scriptedSetClientSize(900, 600);
    ASSERT_TRUE(createGLWindow());
    platformMakeCurrent();
  }
  Node* playerStandIn = nullptr;

  // A still helicopter high above, for the emplacement's aim.
  void makePlayer(const Vec3& at) {
    playerStandIn = poolNew<Node>();
    placementAt(&playerStandIn->placement, at.x, at.y + 120.0f, at.z);
    Node::addChild(GameGlobals::unitsLayer, playerStandIn, false, -1, true);
    GameGlobals::player = playerStandIn;
  }
  void removePlayer() {
    GameGlobals::player = nullptr;
    if (playerStandIn) playerStandIn->release();
    playerStandIn = nullptr;
  }
  static void ticks(int n) {
    for (int i = 0; i < n; ++i) {
      ++GameGlobals::tick;
      runActors();
    }
  }
};

TEST_F(SleepWakeFlight, FlyAwayAndBackTheFightIsAsItWasLeft) {
  CityWorld city;
  city.create();
  // The harbour's ships carry emplacements; start over the first one found
  // near the quays and take the scene around it.
  const f32 x0 = 120.0f, z0 = 95.0f;
  city.streamTo(x0, z0);
  city.forceLazyBuilds();
  std::vector<Cannon*> guns = all<Cannon>();
  Cannon* gun = nullptr;
  for (Cannon* g : guns) {
    const Vec3 at = worldOf(g);
    auto any = [](Car* c) { return parked(c); };
    if (nearest<Car>(at, 80.0f, any) && nearest<ManRoaming>(at, 80.0f, [](ManRoaming*) { return true; })) {
      gun = g;
      break;
    }
  }
  if (!gun && !guns.empty()) gun = guns.front();
  ASSERT_NE(gun, nullptr) << "no emplacement in the window";
  const Vec3 centre = worldOf(gun);
  city.streamTo(centre.x, centre.z);
  city.forceLazyBuilds();
  makePlayer(centre);

  Car* hurt = nearest<Car>(centre, 200.0f, parked);
  ASSERT_NE(hurt, nullptr);
  Car* burnt = nearest<Car>(centre, 200.0f, [&](Car* c) { return parked(c) && c != hurt; });
  ASSERT_NE(burnt, nullptr);
  ManRoaming* man = nearest<ManRoaming>(centre, 120.0f, [](ManRoaming*) { return true; });
  ASSERT_NE(man, nullptr);

  const Vec3 hurtAt = worldOf(hurt), burntAt = worldOf(burnt);
  // The camera looks down on the middle of the scene, high enough for all of it.
  const Vec3 view{(centre.x + hurtAt.x) * 0.5f, 0.0f, (centre.z + hurtAt.z) * 0.5f};
  const f32 viewHeight = 150.0f;
  {
    MessageImpact hit(nullptr);
    hit.damage = hurt->hitPoints * 0.5f;
    hit.impulse = 0.0f;
    hit.direction = {1.0f, 0.0f, 0.0f};
    hurt->receive(&hit);
  }
  const f32 hurtHp = hurt->hitPoints;
  // Damage alone does not keep a parked car; a mission's target is kept.
  EXPECT_EQ(hurt->persistent, 0);
  hurt->persistent = 1;
  Marker::setKind(hurt, MarkerKind::Target);
  {
    MessageImpact hit(nullptr);
    hit.damage = burnt->hitPoints + 100.0f;
    hit.impulse = 0.0f;
    hit.direction = {1.0f, 0.0f, 0.0f};
    burnt->receive(&hit);
  }
  ticks(120);  // the car burns out into its wreck
  CarWreck* wreck = nearest<CarWreck>(burntAt, 3.0f, [](CarWreck* w) { return w->mesh != nullptr; });
  ASSERT_NE(wreck, nullptr) << "the destroyed car left a wreck";
  const Vec3 wreckAt = worldOf(wreck);
  {
    MessageBlast blast(&centre, 10.0f, 0.0f, 20.0f);
    gun->receive(&blast);
  }
  const f32 gunHealth = gun->health;
  EXPECT_LT(gunHealth / gun->maxHealth, 0.75f);
  {
    MessageImpact hit(nullptr);
    hit.damage = 9.0f;
    hit.impulse = 1.0f;
    hit.direction = {1.0f, 0.0f, 0.0f};
    man->receive(&hit);
  }
  ASSERT_EQ(man->pose, static_cast<u8>(ManPose::Dead));
  const Vec3 manAt = worldOf(man);
  ticks(60);  // smoke rises
  ASSERT_TRUE(renderCityFrom(view.x, viewHeight, view.z).save(outputPath("sleep_wake_before")));
  // Close-ups of each, from where the player's camera would hang.
  const struct {
    const char* name;
    Vec3 at;
  } closeUps[] = {{"gun", centre}, {"car", hurtAt}, {"wreck", wreckAt}, {"man", manAt}};
  auto shootCloseUps = [&](const char* when) {
    for (const auto& c : closeUps)
      ASSERT_TRUE(renderCityFrom(c.at.x, c.at.y + 30.0f, c.at.z).save(
          outputPath(std::string("sleep_wake_") + c.name + "_" + when)));
  };
  shootCloseUps("before");

  removePlayer();
  flyCells(city, centre.x, centre.z, 60, 0);
  city.forceLazyBuilds();
  // Away: the units sleep; the hostile emplacement stays on the radar.
  EXPECT_EQ(nearest<Cannon>(centre, 5.0f, [](Cannon*) { return true; }), nullptr) << "the block streamed out";
  bool gunOnRadar = false;
  for (Marker* m = GameGlobals::markers; m; m = m->next)
    if (EggCannon* e = dynamic_cast<EggCannon*>(m)) gunOnRadar |= flatDistance(e->position, centre) < 0.01f;
  EXPECT_TRUE(gunOnRadar);

  flyCells(city, centre.x + 600.0f, centre.z, -60, 0);
  city.forceLazyBuilds();
  makePlayer(centre);

  Cannon* gunBack = nearest<Cannon>(centre, 0.5f, [](Cannon*) { return true; });
  ASSERT_NE(gunBack, nullptr);
  EXPECT_EQ(gunBack->health, gunHealth);
  EXPECT_NE(gunBack->smoke, nullptr);
  Car* hurtBack = nearest<Car>(hurtAt, 0.5f, parked);
  ASSERT_NE(hurtBack, nullptr);
  EXPECT_EQ(hurtBack->hitPoints, hurtHp);
  EXPECT_EQ(hurtBack->kind, MarkerKind::Target);
  EXPECT_EQ(nearest<Car>(burntAt, 0.5f, parked), nullptr) << "a burnt car stays burnt";
  EXPECT_NE(nearest<CarWreck>(wreckAt, 0.5f, [](CarWreck*) { return true; }), nullptr);
  ManRoaming* manBack = nearest<ManRoaming>(manAt, 1.0f, [](ManRoaming* m) { return m->pose == u8(ManPose::Dead); });
  ASSERT_NE(manBack, nullptr);
  std::vector<BloodPool*> blood;
  collect(manBack, &blood);
  EXPECT_EQ(blood.size(), 1u) << "he lies in his blood again";
  ticks(60);
  ASSERT_TRUE(renderCityFrom(view.x, viewHeight, view.z).save(outputPath("sleep_wake_after")));
  shootCloseUps("after");
  removePlayer();
  city.destroy();
}

}  // namespace
