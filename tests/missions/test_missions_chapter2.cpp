// Chapter 2 (missions 7-12): set-ups, the two phases of 7, the witnesses of
// 8, the harbour alarm of 9 and the one-weapon drops of 8, 10 and 11.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/message.h"
#include "missions/chapter2.h"
#include "tests/missions/chapter_world_fixture.h"

namespace {

using namespace chapter_rows;

// Checks missions 7 to 12 by starting each one, reporting kills to onTaggedDestroyed and looking
// at what the mission's hook did to its counter, the waiting records, the power-ups and the
// governor. Missions 8 and 9 also send alarms, so Chapter2World hangs test nodes under the world
// root: Witness answers an alarm by calling addTargets, and AlarmListener copies it into the
// fixture's list. These nodes have to be added after start and before the kill that raises the
// alarm. targetsOf reads the counters and gives 0 for missions 10 and 11.
i32 targetsOf(Mission* m) {
  if (auto* x = dynamic_cast<Mission_the_sicilian_way*>(m)) return x->targetsLeft;
  if (auto* x = dynamic_cast<Mission_a_tragic_accident*>(m)) return x->targetsLeft;
  if (auto* x = dynamic_cast<Mission_rocking_the_boat*>(m)) return x->targetsLeft;
  if (auto* x = dynamic_cast<Mission_dirty_business*>(m)) return x->targetsLeft;
  return 0;
}

// Stands where a gun or a moving vehicle would: an alarm that reaches it with
// the make-target flag turns it into a target once, which it reports.
class Witness : public Node {
public:
  Vec3 at{0, 0, 0};
  // Stays set once raised, so that a second, wider alarm over the same spot does not count this
  // witness again.
  u8 isTarget = 0;
  void onMessage(Message* m) override {
    if (m->type != MessageType::Hostile) return;
    auto* h = static_cast<MessageHostile*>(m);
    const f32 dx = at.x - h->centre.x, dz = at.z - h->centre.z;
    // Distance is taken on the ground plane, height left out, and the rim of the radius counts as
    // inside. A witness at 25 ignores the alarm of 20, reports at 30 and is silent at 45 because
    // isTarget is already set.
    if (!h->makeTarget || isTarget || std::sqrt(dx * dx + dz * dz) > h->radius) return;
    isTarget = 1;
    // Goes to whichever mission is current, and happens while the alarm is still being passed
    // round, so the sender can read the new count as soon as the send returns.
    GameGlobals::mission->addTargets(1);
  }
};

// Writes down every alarm the world root passes on.
struct AlarmSeen {
  f32 radius;
  Vec3 centre;
  u8 activate, persistent, makeTarget;
};
class AlarmListener : public Node {
public:
  std::vector<AlarmSeen>* seen = nullptr;
  void onMessage(Message* m) override {
    if (m->type != MessageType::Hostile || !seen) return;
    auto* h = static_cast<MessageHostile*>(m);
    // Copies the values out, since the tests read them only after the kill has been handled.
    seen->push_back({h->radius, h->centre, h->activate, h->persistent, h->makeTarget});
  }
};

}  // namespace

// The unnamed namespace is closed around these two lines so that the macro expands at global
// scope; the classes can still be named from there.
QD_POOLED(Witness);
QD_POOLED(AlarmListener);

namespace {

class Chapter2World : public ChapterWorld {
protected:
  std::vector<AlarmSeen> alarms;

  void listen() {
    auto* l = poolNew<AlarmListener>();
    // A raw pointer into the fixture. The list is shared by every mission a test starts, so a test
    // that loops has to clear it itself.
    l->seen = &alarms;
    Node::addChild(GameGlobals::worldRoot, l, false, -1, true);
  }
  // A witness d units east of the helicopter.
  Witness* witnessAt(f32 d) {
    auto* w = poolNew<Witness>();
    const Chopper* c = playerChopper();
    // Offset along x alone, so d is the exact ground distance from an alarm centred on the
    // helicopter.
    w->at = {c->placement.x + d, 0.0f, c->placement.z};
    Node::addChild(GameGlobals::worldRoot, w, false, -1, true);
    return w;
  }
};

TEST_F(Chapter2World, Chapter2SetUps) {
  const SetupCase cases[] = {
      {7, 0, 1, {200, 300, 10, 0, 0, 0, 0, 0}, WeaponSlot::Rifle, 1, 4, "D9 D10 D4 D3", 5, 0, 9},
      {8, 5, 0, {0, 0, 0, 0, 0, 0, 0, 10}, WeaponSlot::OilCan, 0, 1, "D3", 3, 0, 4},
      {9, 22, 0, {100, 300, 100, 0, 0, 0, 0, 0}, WeaponSlot::Rifle, 1, 6, "K12 K13 K14 K15 K16 K17 D20 D20 P19", 4, 0,
       7},
      {10, 26, 0, {450, 0, 0, 0, 0, 0, 0, 0}, WeaponSlot::Rifle, 1, 0, "D24 D24 D25 D25 P23 P23", 6, 0, 13},
      {11, 23, 0, {0, 100, 0, 0, 0, 0, 0, 0}, WeaponSlot::MachineGun, 0, 0, "P27", 4, 0, 5},
      {12, 0, 1, {50, 100, 40, 0, 0, 0, 0, 0}, WeaponSlot::Rifle, 1, 2, "K28 C29 D30 D30 P31", 8, 2, 13},
  };
  for (const SetupCase& c : cases) checkSetup(c, targetsOf);
}

TEST_F(Chapter2World, Chapter2RecordValues) {
  start(8);
  auto records = waitingRecords();
  ASSERT_EQ(records.size(), 1u);
  auto* car = dynamic_cast<EggLaunchDrivingCar*>(records[0]);
  ASSERT_NE(car, nullptr);
  const f32 s = GameGlobals::skillFactor;
  EXPECT_EQ(car->vehicleType, 0);
  EXPECT_EQ(car->colour, 2);
  EXPECT_EQ(car->colour2, 1);
  EXPECT_EQ(car->occupantLook, -2);  // kept: nobody inside
  EXPECT_EQ(car->hitPointFactor, (s + 1.0f) * 0.25f);
  EXPECT_EQ(car->seed, 6515u);
  expectCleanEnd();

  start(10);
  records = waitingRecords();
  ASSERT_EQ(records.size(), 6u);
  // The six records follow the six entries of this mission in the set-up table, which puts the two
  // groups at P23 last. Only the single man carries tag 1; the eight guards have tag 0.
  auto* target = dynamic_cast<EggLaunchMob*>(records[4]);
  auto* guards = dynamic_cast<EggLaunchMob*>(records[5]);
  ASSERT_TRUE(target && guards);
  EXPECT_EQ(target->count, 1);
  EXPECT_EQ(target->missionTag, 1);
  EXPECT_EQ(target->kind, MarkerKind::Target);
  EXPECT_EQ(guards->count, 8);
  EXPECT_EQ(guards->look, 5);
  EXPECT_EQ(guards->missionTag, 0);
  expectCleanEnd();
}

TEST_F(Chapter2World, SicilianWayRidersThenTheArmedCar) {
  Mission2* m = start(7);
  ASSERT_NE(m, nullptr);
  auto* sicilian = static_cast<Mission_the_sicilian_way*>(m);
  // Kills are only reported here, nothing in the world is destroyed, so the riders' records stay
  // and any growth of the list comes from the hook.
  const size_t before = waitingRecords().size();
  for (int k = 0; k < 3; ++k) m->onTaggedDestroyed(1);
  m->onTaggedDestroyed(120);  // a random Cayuse between the riders counts nothing
  EXPECT_EQ(sicilian->targetsLeft, 1);
  EXPECT_EQ(sicilian->phase, 0);
  EXPECT_EQ(waitingRecords().size(), before);

  m->onTaggedDestroyed(1);  // the fourth rider: the car comes out, no win yet
  EXPECT_EQ(governor.completions, 0);
  EXPECT_EQ(sicilian->phase, 1);
  // The count has gone from 4 to 0 and been set to 1 again for the car, which is why the same tag
  // 1 can now finish the mission.
  EXPECT_EQ(sicilian->targetsLeft, 1);
  auto records = waitingRecords();
  ASSERT_EQ(records.size(), before + 1);
  auto* car = dynamic_cast<EggLaunchDrivingCar*>(records.back());
  ASSERT_NE(car, nullptr);
  // The constructor took 9 draws; the hook takes the 10th (look) and 11th.
  EXPECT_EQ(car->occupantLook, 8 + ((12928 * 4) >> 15));
  // The look above comes to 9, as 12928 x 4 = 51712 and 51712 >> 15 = 1. The 11th output is stored
  // unscaled.
  EXPECT_EQ(car->seed, 7276u);
  EXPECT_EQ(car->vehicleType, 1);
  EXPECT_EQ(car->colour, 7);
  EXPECT_EQ(car->colour2, -1);
  EXPECT_EQ(car->missionTag, 1);
  EXPECT_EQ(car->hitPointFactor, 6.0f);
  EXPECT_EQ(car->speedFactor, (GameGlobals::skillFactor + 1.0f) * 0.25f);
  EXPECT_EQ(car->kind, MarkerKind::Target);
  EXPECT_FLOAT_EQ(car->position.x, missionAnchors[11].position[0]);

  m->onTaggedDestroyed(1);
  EXPECT_EQ(governor.completions, 1);
  expectCleanEnd();
}

struct WitnessCase {
  const char* name;
  std::vector<f32> distances;
  std::vector<f32> alarmRadii;  // the alarms that went out
  i32 targetsAfterCar;
  bool message;
};

TEST_F(Chapter2World, TragicAccidentWitnesses) {
  // The alarm starts at 20 and grows by half each time, until four witnesses are counted or 101.25
  // has gone out. In the third case 30, 45, 67.5 and 101.25 each add one, and the man at 120 is
  // never reached. One alarm can overshoot: ten within 20 are all marked, and the count is then
  // cut to 8.
  const WitnessCase cases[] = {
      {"nobody saw it: the car completes at once", {}, {20, 30, 45, 67.5f, 101.25f}, 0, false},
      {"nobody near enough", {140.0f}, {20, 30, 45, 67.5f, 101.25f}, 0, false},
      {"widening until four", {25, 40, 60, 100, 120}, {20, 30, 45, 67.5f, 101.25f}, 4, true},
      {"four close by: one alarm", {5, 6, 7, 8, 50}, {20}, 4, true},
      {"ten close by: cut to eight", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {20}, 8, true},
      {"two only", {10, 90}, {20, 30, 45, 67.5f, 101.25f}, 2, true},
  };
  for (const WitnessCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Governor and alarm list are shared by all cases, and the checks below compare totals, so
    // leftovers would spoil them.
    governor.completed = 0;
    governor.completions = 0;
    governor.messages.clear();
    alarms.clear();
    Mission2* m = start(8);
    ASSERT_NE(m, nullptr);
    auto* tragic = static_cast<Mission_a_tragic_accident*>(m);
    EXPECT_EQ(playerChopper()->rifleRegen, 0);
    listen();
    for (f32 d : c.distances) witnessAt(d);
    // Taken before the kill because the mission has already placed three power-ups of its own.
    const size_t powerUpsBefore = unitsOf<PowerUp>().size();

    // The whole second phase runs inside this call: the alarms, the rifle's regeneration, three
    // power-ups, and then either the message or the completion.
    m->onTaggedDestroyed(1);  // the car
    std::vector<f32> radii;
    for (const AlarmSeen& a : alarms) {
      radii.push_back(a.radius);
      EXPECT_EQ(a.centre.y, 0.0f);
      EXPECT_EQ(a.activate, 0);
      EXPECT_EQ(a.persistent, 1);
      EXPECT_EQ(a.makeTarget, 1);
    }
    EXPECT_EQ(radii, c.alarmRadii);
    EXPECT_EQ(tragic->phase, 1);
    EXPECT_EQ(tragic->targetsLeft, c.targetsAfterCar);
    EXPECT_EQ(playerChopper()->rifleRegen, 1);
    EXPECT_EQ(unitsOf<PowerUp>().size(), powerUpsBefore + 3);
    EXPECT_EQ(governor.messages.size(), c.message ? 1u : 0u);
    if (c.message) {
      EXPECT_EQ(governor.messages[0], "Ooops! There were\n\x02witnesses\x02!  Go get 'em!!!");
    }
    // With no witness there is no further kill to wait for, so the car itself must complete the
    // mission. Otherwise all kills but the last are checked to do nothing; in the case of ten,
    // eight are enough.
    if (c.targetsAfterCar == 0) {
      EXPECT_EQ(governor.completions, 1);
    } else {
      EXPECT_EQ(governor.completions, 0);
      for (i32 k = 1; k < c.targetsAfterCar; ++k) m->onTaggedDestroyed(1);
      EXPECT_EQ(governor.completions, 0);
      m->onTaggedDestroyed(1);
      EXPECT_EQ(governor.completions, 1);
    }
    expectCleanEnd();
  }
}

TEST_F(Chapter2World, TragicAccidentWitnessPowerUpsContinueTheSeed) {
  Mission2* m = start(8);
  ASSERT_NE(m, nullptr);
  m->onTaggedDestroyed(1);
  // Four draws in the constructor; the three new power-ups take the next three.
  const u32 draws[3] = {11031, 21069, 23947};
  const u8 kinds[3] = {PowerUpKind::MachineGunAmmo, PowerUpKind::Rockets, PowerUpKind::Missiles};
  const u8 a[3] = {4, 4, 3}, b[3] = {3, 5, 5};
  auto items = unitsOf<PowerUp>();
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    Vec3 pa = anchorGroundPoint(a[i]), pb = anchorGroundPoint(b[i]), want;
    randomPointBetween(&want, &pa, &pb, draws[i], 150.0f);
    // Position is compared exactly, which works because the same draw and points go through the
    // same randomPointBetween. A count of 1 rules out both a missing and a doubled power-up.
    auto hit = std::count_if(items.begin(), items.end(), [&](PowerUp* u) {
      return u->kind == kinds[i] && u->placement.x == want.x && u->placement.z == want.z;
    });
    EXPECT_EQ(hit, 1);
  }
  expectCleanEnd();
}

TEST_F(Chapter2World, DropsRestrictedToOneKind) {
  struct Case {
    i32 index;
    u8 kind;
  } cases[] = {{8, PowerUpKind::OilCans}, {10, PowerUpKind::RifleAmmo}, {11, PowerUpKind::MachineGunAmmo}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    Mission2* m = start(c.index);
    ASSERT_NE(m, nullptr);
    int hits = 0;
    for (u32 s0 = 0; s0 < 8000; ++s0) {
      u32 s = s0;
      i32 got = m->pickPowerUp(&s);
      // Holds for a miss as well as a hit, unlike the general rule, which takes a step for each
      // enabled kind.
      ASSERT_EQ(s, nextSeed(s0));  // exactly one step
      if (got == -1) continue;
      ASSERT_EQ(got, c.kind);
      // A drop needs the low three bits of the output to be 0, one chance in eight, so 8000 seeds
      // should give about 1000.
      ASSERT_EQ(seedOutput(s) & 7u, 0u);
      ++hits;
    }
    EXPECT_NEAR(hits, 1000, 100);  // one in eight
    expectCleanEnd();
  }
  // Once the witnesses are out, mission 8 drops as every mission does.
  Mission2* m = start(8);
  ASSERT_NE(m, nullptr);
  m->onTaggedDestroyed(1);
  u32 s = 1234, t = 1234;
  // The qualified call runs the general rule whatever the mission overrides. Both start from 1234,
  // so equal results and equal seeds afterwards show the same walk.
  EXPECT_EQ(m->pickPowerUp(&s), m->Mission2::pickPowerUp(&t));
  EXPECT_EQ(s, t);
  expectCleanEnd();
}

TEST_F(Chapter2World, RockingTheBoatAlarmsOnTheFourthContainer) {
  Mission2* m = start(9);
  ASSERT_NE(m, nullptr);
  listen();
  const Chopper* c = playerChopper();
  for (int k = 1; k <= 6; ++k) {
    SCOPED_TRACE(k);
    m->onTaggedDestroyed(1);
    // The alarm belongs to the fourth kill alone: the fifth and sixth must not repeat it.
    EXPECT_EQ(alarms.size(), k >= 4 ? 1u : 0u);
    EXPECT_EQ(governor.completions, k == 6 ? 1 : 0);
  }
  ASSERT_EQ(alarms.size(), 1u);
  EXPECT_EQ(alarms[0].radius, 200.0f);
  EXPECT_EQ(alarms[0].activate, 1);
  EXPECT_EQ(alarms[0].persistent, 1);
  EXPECT_EQ(alarms[0].makeTarget, 0);
  EXPECT_EQ(alarms[0].centre.x, c->placement.x);
  // Centred at the helicopter's own height, where the alarms of mission 8 are put at height 0.
  EXPECT_EQ(alarms[0].centre.y, c->placement.y);
  expectCleanEnd();
}

TEST_F(Chapter2World, Chapter2WinRules) {
  struct Case {
    const char* name;
    i32 index;
    std::vector<i32> tags;
    int completeAfter;
  } cases[] = {
      {"10: the one man completes", 10, {1}, 1},
      {"11: the boxer completes", 11, {1}, 1},
      {"12: both targets", 12, {1, 1}, 2},
      {"12: a random Cayuse changes nothing", 12, {120, 1, 1}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    governor.completed = 0;
    governor.completions = 0;
    Mission2* m = start(c.index);
    ASSERT_NE(m, nullptr);
    int at = 0;
    for (size_t k = 0; k < c.tags.size(); ++k) {
      m->onTaggedDestroyed(c.tags[k]);
      // Counts every report, random aircraft included, so the case with 120 in front completes at
      // 3 although only two targets fall.
      if (governor.completions && !at) at = static_cast<int>(k) + 1;
    }
    EXPECT_EQ(at, c.completeAfter);
    expectCleanEnd();
  }
}

}  // namespace
