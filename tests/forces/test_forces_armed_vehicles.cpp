// The turret fire of armed vehicles: the car crew's bullets, the rockets of
// a crew with bit 8 of its look, the homing missiles of bit 16, and the
// speedboat's gun at the end of the boat its look's bit 0 picks, with the
// boat's extra draw before a missile. Each shot's seed is set by hand, so
// what the vehicle's constructor draws does not matter here.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "../core/sound_test_support.h"
#include "enemy_fixture.h"
#include "engine/delayed.h"
#include "engine/sound/sound.h"
#include "forces/roaming_car.h"
#include "turret_shots.h"
#include "weapons/bullet.h"
#include "weapons/missile.h"
#include "weapons/rocket.h"

namespace {

enum class Shot { None, Bullet, Rocket, Missile };
std::ostream& operator<<(std::ostream& o, Shot s) {
  const char* names[] = {"nothing", "a bullet", "a rocket", "a missile"};
  return o << names[(int)s];
}

class ArmedVehicleTest : public EnemyTest {
 protected:
  const Vec3 playerAt{0.0f, 40.0f, 0.0f};
  Sound sound{soundtest::FakeOutput::get()};
  Sound* kept = nullptr;

  void SetUp() override {
    EnemyTest::SetUp();
    makePlayer(playerAt);
    playerStandIn->updateTransform(true);
    soundtest::FakeOutput::reset();
    sound.init();
    kept = gSound;
    gSound = &sound;
  }
  void TearDown() override {
    gSound = kept;
    EnemyTest::TearDown();
  }

  template <class T>
  static T* only(Node* layer) {
    T* found = nullptr;
    for (Node* n = layer->firstChild; n; n = n->nextSibling)
      if (T* t = dynamic_cast<T*>(n)) {
        EXPECT_EQ(found, nullptr) << "more than one";
        found = t;
      }
    return found;
  }
  static int delayedSounds(u32 id) {
    int n = 0;
    for (Actor* a = GameGlobals::actors; a; a = a->next)
      if (auto* d = dynamic_cast<DelayedSound*>(a)) n += d->soundId == id;
    return n;
  }
  static void clearShots() {
    while (GameGlobals::effectsLayer->firstChild) GameGlobals::effectsLayer->firstChild->release();
    for (Node* n = GameGlobals::unitsLayer->firstChild; n;) {
      Node* next = n->nextSibling;
      if (dynamic_cast<Rocket*>(n) || dynamic_cast<Missile*>(n)) n->release();
      n = next;
    }
  }
};

// What one shot on a firing tick should be, by the draws of the seed it
// starts from: the scatter vector first, then the missile's chance (and a
// boat's second draw), then the rocket's.
Shot expectedShot(u32 seed, i8 look, bool boat, Vec3* scatter) {
  RandomState s{seed};
  randVector(scatter, &s);
  if ((look & 16) && (randNext(&s) & 15u) == 0) {
    if (boat && ((randNext(&s) * 3u) >> 15) != 0) return Shot::None;
    return Shot::Missile;
  }
  if ((look & 8) && (randNext(&s) & 7u) == 0) return Shot::Rocket;
  return Shot::Bullet;
}

TEST_F(ArmedVehicleTest, CrewsFireBulletsRocketsOrMissilesFromTheirGunEnd) {
  struct Case {
    const char* what;
    u8 type;
    i8 look;
    f32 gunZ;  // the muzzle's z in the vehicle's frame, at height 2.5
    bool rockets, missiles;
  };
  const Case cases[] = {
      {"car crew without bits 3 and 4", 8, 3, 0.0f, false, false},
      {"car crew with rockets (bit 8)", 8, 8 | 2, 0.0f, true, false},
      {"car crew with missiles (bit 16)", 8, 16 | 2, 0.0f, false, true},
      {"car crew with both", 8, 24, 0.0f, true, true},
      {"speedboat, bit 0 clear: the gun at the bow", 7, 16 | 8 | 2, -4.5f, true, true},
      {"speedboat, bit 0 set: the gun at the stern", 7, 16 | 8 | 1, 2.5f, true, true},
  };
  const Vec3 lo{-50, 0, -50}, hi{50, 0, 50};
  const Vec3 lastTarget{-2.0f, 41.0f, 1.0f};  // the helicopter moved since the last look
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MovingCar* v = c.type == 7 ? static_cast<MovingCar*>(poolNew<SpeedBoat>(RandomState{9}, &lo, &hi))
                               : poolNew<RoamingCar>((VehicleType)c.type, RandomState{9}, &lo, &hi);
    Node::addChild(GameGlobals::unitsLayer, v, false, -1, true);
    v->placement = Placement{30.0f, 0.5f, -20.0f, 6.0f, 35.0f, -4.0f};  // rocking a little
    v->updateTransform(true);
    v->seen = 1;
    v->occupantLook = c.look;
    v->Turret::yaw = -50.0f;
    v->Turret::pitch = 20.0f;
    v->Turret::lastTarget = lastTarget;
    const f32* w = v->world.m;
    const Vec3 d = turretAim(v->world, -50.0f, 20.0f);
    // The muzzle 2.5 up the vehicle's own axis, at its gun end along z.
    const Vec3 muzzle{w[12] + 2.5f * w[4] + c.gunZ * w[8], w[13] + 2.5f * w[5] + c.gunZ * w[9],
                      w[14] + 2.5f * w[6] + c.gunZ * w[10]};
    const Vec3 from{muzzle.x + 4 * d.x, muzzle.y + 4 * d.y, muzzle.z + 4 * d.z};
    sound.listenerPosition = Vec3{w[12], w[13], w[14]};

    // Only every eighth tick fires.
    GameGlobals::tick = 8000;
    for (int t = 1; t < 8; ++t) {
      ++GameGlobals::tick;
      const u16 shots = sound.slots[SoundId::Gunshot].sequence;
      v->fire();
      EXPECT_EQ(sound.slots[SoundId::Gunshot].sequence, shots) << "tick " << GameGlobals::tick;
    }
    EXPECT_EQ(GameGlobals::effectsLayer->firstChild, nullptr);

    int made[4] = {};
    for (u32 seed = 1; seed <= 600; ++seed) {
      GameGlobals::tick = 8000 + 8 * seed;
      v->CarState::seed = RandomState{seed};
      Vec3 r;
      const Shot want = expectedShot(seed, c.look, c.type == 7, &r);
      const Vec3 aim{d.x + 0.05f * r.x, d.y + 0.05f * r.y, d.z + 0.05f * r.z};
      const u16 shots = sound.slots[SoundId::Gunshot].sequence;
      const int warnings = delayedSounds(40);

      v->fire();

      // The gunshot at the vehicle, whatever leaves the gun.
      ASSERT_EQ((u16)(sound.slots[SoundId::Gunshot].sequence - shots), 1);
      const SoundVoice* heard =
          sound.findVoice(((SoundHandle)SoundId::Gunshot << 16) | sound.slots[SoundId::Gunshot].sequence);
      ASSERT_NE(heard, nullptr);
      EXPECT_FLOAT_EQ(heard->volume, 0.2f);
      Bullet* b = only<Bullet>(GameGlobals::effectsLayer);
      Rocket* rocket = only<Rocket>(GameGlobals::unitsLayer);
      Missile* missile = only<Missile>(GameGlobals::unitsLayer);
      const Shot got = b ? Shot::Bullet : rocket ? Shot::Rocket : missile ? Shot::Missile : Shot::None;
      ASSERT_EQ(got, want) << "seed " << seed;
      ASSERT_EQ((b != nullptr) + (rocket != nullptr) + (missile != nullptr), want == Shot::None ? 0 : 1);
      ++made[(int)got];
      EXPECT_EQ(delayedSounds(40) - warnings, want == Shot::Missile ? 1 : 0) << "the missile warning";
      Node* shot = b ? static_cast<Node*>(b) : rocket ? static_cast<Node*>(rocket) : missile;
      if (shot) expectShotFrom(shot, from, d);
      if (b) {
        EXPECT_NEAR(b->velocity.x, 3 * aim.x, 1e-5);
        EXPECT_NEAR(b->velocity.y, 3 * aim.y, 1e-5);
        EXPECT_NEAR(b->velocity.z, 3 * aim.z, 1e-5);
        EXPECT_EQ(b->damage, 4.0f);
        EXPECT_EQ(b->impulseFactor, 0.25f);
        EXPECT_EQ(b->enemy, 1);
        EXPECT_EQ(b->shooter, v);
      }
      if (rocket) {
        EXPECT_NEAR(rocket->launchVelocity.x, 0.75f * aim.x, 1e-5);
        EXPECT_NEAR(rocket->launchVelocity.y, 0.75f * aim.y, 1e-5);
        EXPECT_NEAR(rocket->launchVelocity.z, 0.75f * aim.z, 1e-5);
        // Toward where the helicopter will be: its motion since the last
        // look, five times over at skill 1.
        Vec3 lead{playerAt.x + 5 * (playerAt.x - lastTarget.x) - from.x,
                  playerAt.y + 5 * (playerAt.y - lastTarget.y) - from.y,
                  playerAt.z + 5 * (playerAt.z - lastTarget.z) - from.z};
        const f32 len = std::sqrt(lead.x * lead.x + lead.y * lead.y + lead.z * lead.z);
        EXPECT_NEAR(rocket->acceleration.x, 0.15f * lead.x / len, 1e-3);
        EXPECT_NEAR(rocket->acceleration.y, 0.15f * lead.y / len, 1e-3);
        EXPECT_NEAR(rocket->acceleration.z, 0.15f * lead.z / len, 1e-3);
      }
      if (missile) {
        EXPECT_NEAR(missile->velocity.x, 0.5f * aim.x, 1e-5);
        EXPECT_NEAR(missile->velocity.y, 0.5f * aim.y, 1e-5);
        EXPECT_NEAR(missile->velocity.z, 0.5f * aim.z, 1e-5);
        EXPECT_NEAR(missile->desiredVelocity.x, 2 * aim.x, 1e-5);
        EXPECT_NEAR(missile->desiredVelocity.y, 2 * aim.y, 1e-5);
        EXPECT_NEAR(missile->desiredVelocity.z, 2 * aim.z, 1e-5);
        EXPECT_EQ(missile->steer, 0.025f);
        EXPECT_EQ(missile->owner, v);
        EXPECT_EQ(missile->predictAcceleration, 0);
        EXPECT_EQ(missile->lastTargetPosition.x, playerAt.x) << "homing on the helicopter";
        EXPECT_EQ(missile->lastTargetPosition.y, playerAt.y);
        EXPECT_EQ(missile->lastTargetPosition.z, playerAt.z);
      }
      clearShots();
    }
    // Over 600 shots every weapon the crew carries comes out.
    EXPECT_GT(made[(int)Shot::Bullet], 400);
    EXPECT_EQ(made[(int)Shot::Rocket] > 0, c.rockets);
    EXPECT_EQ(made[(int)Shot::Missile] > 0, c.missiles);
    EXPECT_EQ(made[(int)Shot::None] > 0, c.type == 7) << "a boat's failed second draw fires nothing";
    v->release();
  }
}

}  // namespace
