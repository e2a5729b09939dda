// People against a stand-in helicopter: hits, blasts and gas with their
// blood and deaths, the walk cycle, the square walkers' routes, a roaming
// man kept in his box, an alarmed man who leaves the view, walks that start
// late in a long game or without speed, and the gunman's shot.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../core/sound_test_support.h"
#include "enemy_fixture.h"
#include "engine/message.h"
#include "engine/sound/sound.h"
#include "forces/people.h"
#include "turret_shots.h"
#include "weapons/weapons.h"

namespace {

class PeopleTest : public EnemyTest {
 protected:
  void SetUp() override {
    EnemyTest::SetUp();
    makePlayer({0.0f, 20.0f, -30.0f});
  }
  void TearDown() override {
    drainUnits({GameGlobals::unitsLayer}, 300);
    EffectsTest::TearDown();
  }

  ManRoaming* roamer(u32 seed, Vec3 lo, Vec3 hi) {
    ManRoaming* m = poolNew<ManRoaming>(RandomState{seed}, &lo, &hi, u8(0), 2.0f);
    Node::addChild(GameGlobals::unitsLayer, m, false, -1, true);
    return m;
  }
  static int splatters() {
    int n = 0;
    for (Node* c = GameGlobals::unitsLayer->firstChild; c; c = c->nextSibling)
      if (dynamic_cast<BloodSplatter*>(c)) ++n;
    return n;
  }
  // One frame in which the man was drawn, as the renderer would mark it.
  static void drawnThisFrame(ManMoving* m) {
    ++GameGlobals::frame;
    m->seen = 1;
    m->lastDrawnFrame = GameGlobals::frame;
  }
};

TEST_F(PeopleTest, HitsBleedByDamageAndDeathNeedsHealthBelowZero) {
  struct Case {
    const char* what;
    f32 damage;
    int splatters;
    bool dies;
  };
  const Case cases[] = {
      {"graze", 0.4f, 0, false},
      {"light", 0.5f, 1, false},
      {"exactly the health", 2.0f, 4, false},
      {"heavy", 4.0f, 6, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ManRoaming* m = roamer(3, {0, 0, 0}, {10, 0, 10});
    m->missionTag = 7;
    const int before = splatters();
    MessageImpact hit(nullptr);
    hit.damage = c.damage;
    hit.impulse = 1.0f;
    hit.direction = {1.0f, 0.0f, 0.0f};
    m->receive(&hit);
    EXPECT_EQ(splatters() - before, c.splatters);
    EXPECT_EQ(m->alarmed, 1);
    EXPECT_EQ(m->pose == static_cast<u8>(ManPose::Dead), c.dies);
    EXPECT_EQ(m->health, 2.0f - c.damage);
    if (!c.dies) {
      // Still alive at 0: the next message still reaches him.
      m->receive(&hit);
      EXPECT_LT(m->health, 2.0f - c.damage);
    } else {
      EXPECT_EQ(m->missionTag, 0);
      EXPECT_EQ(m->persistent, 1);
      EXPECT_EQ(m->passFlags & PassFlag::Collide, 0);
    }
    m->release();
  }
  EXPECT_EQ(mission.callsOf(RecordingMission::Hook::TaggedDestroyed).size(), 2u);  // heavy, and the second hit at exactly the health
}

TEST_F(PeopleTest, BlastsBeyondTheirRadiusDoNothingGasReachesFifteenUnits) {
  ManRoaming* m = roamer(3, {5, 0, 5}, {5, 0, 5});  // stands at (5, 0, 5)
  Vec3 wp;
  m->currentPosition(&wp);
  const Vec3 far{wp.x + 31.0f, wp.y, wp.z};
  MessageBlast missed(&far, 30.0f, 10.0f, 50.0f);
  m->receive(&missed);
  EXPECT_EQ(m->health, 2.0f);
  EXPECT_EQ(m->alarmed, 0);

  struct Case {
    const char* what;
    f32 distance;
    f32 lo, hi;  // health lost
  };
  const Case gas[] = {{"at 15 units", 15.0f, 0.0f, 0.0f}, {"at 7 units", 7.0f, 0.5f, 1.1f}};
  for (const Case& c : gas) {
    SCOPED_TRACE(c.what);
    m->health = 2.0f;
    const Vec3 centre{wp.x + c.distance, wp.y, wp.z};
    MessageGas cloud(nullptr);
    messageAreaAround(&cloud.area, &centre, 20.0f);
    m->receive(&cloud);
    EXPECT_GE(2.0f - m->health, c.lo);
    EXPECT_LE(2.0f - m->health, c.hi + 1e-6f);
    EXPECT_EQ(m->alarmed, 0);  // gas does not alarm
  }
}

TEST_F(PeopleTest, WalkCycleFrames) {
  struct Span {
    u32 from, to;
    u8 pose;
  };
  const Span spans[] = {{0, 5, 1}, {6, 10, 2}, {11, 15, 3}, {16, 21, 6}, {22, 26, 7}, {27, 31, 8}};
  for (const Span& s : spans)
    for (u32 t = s.from; t <= s.to; ++t) {
      SCOPED_TRACE(t);
      EXPECT_EQ(ManMoving::walkPose(t), s.pose);
      EXPECT_EQ(ManMoving::walkPose(t + 64), s.pose);
    }
}

TEST_F(PeopleTest, SquareWalkersVisitTheCornersInTheirOrder) {
  struct Case {
    u8 step;
    int firstCorners[5];
  };
  const Case cases[] = {{6, {2, 1, 0, 3, 2}}, {1, {1, 2, 3, 0, 1}}};
  const Vec3 a{0, 0, 0}, b{20, 0, 10};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    u32 seed = 1;
    for (;; ++seed) {
      RandomState r{seed};
      if ((randNext(&r) & 7u) == c.step) break;
    }
    ManDummySquare* m = poolNew<ManDummySquare>(RandomState{seed}, &a, &b, 0.0f);
    Node::addChild(GameGlobals::unitsLayer, m, false, -1, true);
    ASSERT_EQ(m->step, c.step);
    std::vector<int> visited;
    Vec3 lastTarget = m->target;
    for (int t = 0; t < 2000 && visited.size() < 5; ++t) {
      ++GameGlobals::tick;
      m->act();
      if (m->target.x != lastTarget.x || m->target.z != lastTarget.z) {
        lastTarget = m->target;
        for (int k = 0; k < 4; ++k) {
          Vec3 corner;
          m->corner(&corner, k);
          if (corner.x == lastTarget.x && corner.z == lastTarget.z) visited.push_back(k);
        }
      }
    }
    ASSERT_EQ(visited.size(), 5u);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(visited[i], c.firstCorners[i]);
    m->release();
  }
}

TEST_F(PeopleTest, RoamingManStaysInHisBoxSeenOrNot) {
  const Vec3 lo{0, 0, 0}, hi{12, 0, 8};
  for (bool seen : {false, true}) {
    SCOPED_TRACE(seen);
    ManRoaming* m = roamer(seen ? 11 : 12, lo, hi);
    for (int t = 0; t < 2000; ++t) {
      if (seen) drawnThisFrame(m);
      ++GameGlobals::tick;
      m->act();
      ASSERT_GE(m->placement.x, lo.x) << t;
      ASSERT_LE(m->placement.x, hi.x) << t;
      ASSERT_GE(m->placement.z, lo.z) << t;
      ASSERT_LE(m->placement.z, hi.z) << t;
    }
    m->release();
  }
}

// He notices that he is out of view only at the end of an act he walks in:
// an aim under way ends the act early, so he finishes it and fires its one
// shot; from then on his turret stands still.
TEST_F(PeopleTest, AnAlarmedManLeavingTheViewFinishesHisAimThenNeitherTurnsNorFires) {
  ManRoaming* m = roamer(5, {0, 0, 0}, {0, 0, 0});
  m->alarmed = 1;
  drawnThisFrame(m);
  ++GameGlobals::tick;
  playerStandIn->placement = Placement{0, 20, -30, 0, 0, 0};
  // Looks until the player is in reach and he starts to turn.
  int guard = 0;
  while (m->state == TurretState::Acquire && guard++ < 200) {
    drawnThisFrame(m);
    ++GameGlobals::tick;
    m->act();
  }
  ASSERT_EQ(m->state, TurretState::TurnBoth);
  ASSERT_TRUE(m->yaw != m->desiredYaw || m->pitch != m->desiredPitch);
  auto bullets = [] {
    int n = 0;
    for (Node* c = GameGlobals::effectsLayer->firstChild; c; c = c->nextSibling)
      if (dynamic_cast<Bullet*>(c)) ++n;
    return n;
  };
  ASSERT_EQ(bullets(), 0);
  // Two frames pass without a draw: he has left the view, mid-turn.
  GameGlobals::frame += 2;
  int aimingTicks = 0;
  while ((m->state == TurretState::TurnBoth || m->state == TurretState::Burst) && aimingTicks < 100) {
    ASSERT_EQ(m->seen, 1) << aimingTicks;
    ++GameGlobals::tick;
    m->act();
    ++aimingTicks;
  }
  EXPECT_GT(aimingTicks, 1);
  EXPECT_EQ(m->state, TurretState::Idle);
  EXPECT_EQ(m->yaw, m->desiredYaw);
  EXPECT_EQ(m->pitch, m->desiredPitch);
  EXPECT_EQ(bullets(), 1);
  // The act that fired and walked saw that he was out of view.
  EXPECT_EQ(m->seen, 0);
  const f32 yaw = m->yaw, pitch = m->pitch;
  for (int i = 0; i < 300; ++i) {
    ++GameGlobals::tick;
    m->act();
    ASSERT_LE(bullets(), 1) << i;
  }
  EXPECT_EQ(m->seen, 0);
  EXPECT_EQ(m->state, TurretState::Idle);  // past his re-arm delay, but no look
  EXPECT_EQ(m->yaw, yaw);
  EXPECT_EQ(m->pitch, pitch);
}

TEST_F(PeopleTest, WalksLateInALongGameAndWithoutSpeed) {
  // Past 2^24 a float tick cannot count single ticks any more.
  GameGlobals::tick = (1u << 25) + 1u;
  const Vec3 a{0, 0, 0}, b{0, 0, 0};
  ManDummySquare* m = poolNew<ManDummySquare>(RandomState{9}, &a, &b, 0.0f);
  Node::addChild(GameGlobals::unitsLayer, m, false, -1, true);
  const Vec3 ten{m->placement.x + 10.0f, m->placement.y, m->placement.z};
  m->walkTo(&ten);
  EXPECT_EQ(m->arrivalTick, GameGlobals::tick + 150u);  // 10 units at 2 a second

  // A walk to where he stands takes one tick.
  m->walkTo(&ten);
  Vec3 here;
  m->currentPosition(&here);
  m->walkTo(&here);
  EXPECT_EQ(m->arrivalTick, GameGlobals::tick + 1u);

  // Without speed he stands where he is: no division, no NaN.
  m->speed = 0.0f;
  const Vec3 away{here.x + 5.0f, here.y, here.z};
  m->walkTo(&away);
  EXPECT_FALSE(m->isMoving());
  Vec3 now;
  m->currentPosition(&now);
  EXPECT_FALSE(std::isnan(now.x));
  EXPECT_EQ(now.x, here.x);
  m->release();
}

}  // namespace

// A fresh roaming man's start point comes from a copy of the given seed; his
// own generator (and his turret's) starts at the given seed itself, so his
// heading repeats the three draws of the start point.
TEST_F(PeopleTest, RoamingManStartsFromACopyAndHisGeneratorFromTheGivenSeed) {
  const Vec3 lo{-4.0f, 1.0f, 2.0f}, hi{6.0f, 3.0f, 12.0f};
  for (u32 seed : {3u, 12345u, 0x7fffffffu}) {
    SCOPED_TRACE(seed);
    RandomState copy{seed};
    const f32 u1 = randUnit(&copy), u2 = randUnit(&copy), u3 = randUnit(&copy);
    const Vec3 start{lo.x + (hi.x - lo.x) * u3, lo.y + (hi.y - lo.y) * u2, lo.z + (hi.z - lo.z) * u1};
    RandomState own{seed};
    Vec3 h;
    randVector(&h, &own);
    h.y = 0.0f;
    normalize(&h);

    ManRoaming* m = roamer(seed, lo, hi);
    EXPECT_EQ(m->Turret::seed.seed, seed);
    EXPECT_EQ(m->ManState::seed.seed, own.seed);
    EXPECT_EQ(m->heading.x, h.x);
    EXPECT_EQ(m->heading.z, h.z);
    EXPECT_EQ(m->nextPosition.x, start.x + h.x);
    EXPECT_EQ(m->nextPosition.y, start.y);
    EXPECT_EQ(m->nextPosition.z, start.z + h.z);
    EXPECT_EQ(m->placement.x, m->nextPosition.x - 0.05f * h.x);
    EXPECT_EQ(m->placement.z, m->nextPosition.z - 0.05f * h.z);
    m->release();
  }
}

// The gunman's shot, as his turret fires it: from two units up his own axis
// (so a man on a tilted deck fires from above his tilted feet), two more
// along the turret's aim, three units a tick along that aim with a small
// scatter from his own generator; damage 4; the gunshot at his feet at half
// volume.
TEST_F(PeopleTest, GunmanShootsFromTwoUnitsUpHisAxisAlongTheTurretsAim) {
  soundtest::FakeOutput::reset();
  Sound sound(soundtest::FakeOutput::get());
  sound.init();
  Sound* kept = gSound;
  gSound = &sound;
  struct Case {
    const char* what;
    Placement man;
    f32 yaw, pitch;
  };
  const Case cases[] = {
      {"upright, turned a quarter to his left", {10, 0, 0, 0, 0, 0}, 90, 0},
      {"upright, aiming 30 degrees up", {10, 0, 0, 0, 0, 0}, 0, 30},
      {"on a rolling deck, turned and aiming up", {-4, 3, 7, 15, 40, -20}, -60, 25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ManRoaming* m = roamer(21, {0, 0, 0}, {0, 0, 0});
    m->placement = c.man;
    m->updateTransform(true);
    m->Turret::yaw = c.yaw;
    m->Turret::pitch = c.pitch;
    const f32* w = m->world.m;
    const Vec3 feet{w[12], w[13], w[14]}, up{w[4], w[5], w[6]};
    const Vec3 d = turretAim(m->world, c.yaw, c.pitch);
    const Vec3 from{feet.x + 2 * up.x + 2 * d.x, feet.y + 2 * up.y + 2 * d.y, feet.z + 2 * up.z + 2 * d.z};
    // The one scatter draw of his generator.
    RandomState after = m->ManState::seed;
    Vec3 r;
    randVector(&r, &after);
    sound.listenerPosition = feet;
    const u16 shots = sound.slots[SoundId::Gunshot].sequence;

    m->fire();

    Bullet* b = nullptr;
    int bullets = 0;
    for (Node* n = GameGlobals::effectsLayer->firstChild; n; n = n->nextSibling)
      if (Bullet* x = dynamic_cast<Bullet*>(n)) b = x, ++bullets;
    ASSERT_EQ(bullets, 1);
    expectShotFrom(b, from, d);
    EXPECT_NEAR(b->velocity.x, 3 * (d.x + 0.05f * r.x), 1e-5);
    EXPECT_NEAR(b->velocity.y, 3 * (d.y + 0.05f * r.y), 1e-5);
    EXPECT_NEAR(b->velocity.z, 3 * (d.z + 0.05f * r.z), 1e-5);
    EXPECT_EQ(m->ManState::seed.seed, after.seed) << "one scatter draw per shot";
    EXPECT_EQ(b->enemy, 1);
    EXPECT_EQ(b->damage, 4.0f);
    EXPECT_EQ(b->impulseFactor, 0.25f);
    EXPECT_EQ(b->shooter, m);
    // Heard from his feet: the full half volume, at its own pitch.
    ASSERT_EQ((u16)(sound.slots[SoundId::Gunshot].sequence - shots), 1);
    const SoundVoice* v =
        sound.findVoice(((SoundHandle)SoundId::Gunshot << 16) | sound.slots[SoundId::Gunshot].sequence);
    ASSERT_NE(v, nullptr);
    EXPECT_FLOAT_EQ(v->volume, 0.5f);
    EXPECT_FLOAT_EQ(v->pitch, 1.0f);
    b->release();
    m->release();
  }
  gSound = kept;
}
