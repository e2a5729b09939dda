// Chapter 4 (missions 19-24): each constructor's helicopter, load-out,
// power-ups, records and aircraft in the order of the mission seed's draws;
// the win rules; mission 19's drops; and the prison riot's counting on the
// special site, where prisoners and police cars that slept as eggs come back
// without being counted again.
#include "tests/missions/chapter_late_fixture.h"

#include "missions/chapter4.h"
#include "forces/vehicle.h"
#include "rules/spawn_table.h"

namespace {

using K = PowerUpKind;
constexpr u32 T = MarkerKind::Target;
constexpr u32 H = MarkerKind::Hostile;

// The records in each lambda's list stand in the order they are expected to be made, so two
// entries must not be swapped even if they look alike. A row with 0 and nullptr has no target
// counter to compare; those four missions are won by a single tagged kill, as the first-kill test
// below checks.
std::vector<MissionSetUp> chapter4() {
  std::vector<MissionSetUp> v;
  v.push_back({19, over(26), 0, {500, 0, 0, 0, 0, 0, 0, 10}, 0, nullptr, [](f32 s) {
                 const Vec3 p = anchorPos(23);
                 return std::vector<Rec>{powerUp(K::Fuel, p, p), powerUp(K::RifleAmmo, p, p), powerUp(K::Repair, p, p),
                                         powerUp(K::Fuel, p, p), powerUp(K::RifleAmmo, p, p), powerUp(K::OilCans, p, p),
                                         launchCar(24, T, 1, 1, 1, -1, 16, (s + 1) * 0.325f, 1 + (s + 1) * 0.5f)};
               }});
  v.push_back({20, homePad(), 1, {100, 250, 10, 0, 2, 0, 0, 2}, 12, targetsOf<Mission_villa_borghese>(), [](f32 s) {
                 // Two of the nine power-ups, the machine-gun ammunition and the second rockets,
                 // pair p with the home pad st; the others give p twice.
                 const Vec3 p = over(62), st = homePad();
                 std::vector<Rec> r{powerUp(K::Fuel, p, p),     powerUp(K::Fuel, p, p),
                                    powerUp(K::Rockets, p, p),  powerUp(K::Missiles, p, p),
                                    powerUp(K::Missiles, p, p), powerUp(K::MachineGunAmmo, p, st),
                                    powerUp(K::Rockets, p, st), powerUp(K::Repair, p, p),
                                    powerUp(K::Repair, p, p)};
                 // From here on the records add up to the row's 12 targets: two cars, a mob of
                 // six, two meshes and two roaming cars. A record added or resized here changes
                 // that count and the kill count in the Villa Borghese test.
                 r.push_back(carTarget(60, -1, -1, -1));
                 r.push_back(carTarget(61, -1, -1, -1));
                 r.push_back(mob(62, T, 6, -1, 1, 1, 8, -1, s, (s + 1) * 2));
                 r.push_back(meshTarget(63, (s + 1) * 10));
                 r.push_back(meshTarget(64, (s + 1) * 5));
                 r.push_back(launchRoaming(65, T, 9, 1, 16, (s + 1) * 0.05f, (s + 1) * 0.5f, 15));
                 r.push_back(launchRoaming(66, T, 9, 1, 8, (s + 1) * 0.05f, (s + 1) * 0.5f, 15));
                 return r;
               }});
  v.push_back({21, homePad(), 1, {200, 200, 30, 5, 7, 0, 0, 0}, 0, nullptr, [](f32 s) {
                 // The car comes before the power-ups here, while mission 24 makes its power-ups
                 // first and its aircraft last. The last factor is s * 2, not (s + 1) * 2, so it
                 // is 0 when s is 0.
                 std::vector<Rec> r{launchCar(5, T, 3, 1, -1, -1, -2, (s + 1) * 0.075f, s * 2)};
                 const Vec3 g = anchorGround(5);
                 duelPowerUps(&r, g);
                 return r;
               }});
  v.push_back({22, homePad(), 1, {100, 250, 0, 0, 0, 0, 0, 0}, 0, nullptr, [](f32 s) {
                 // Only x and z come from the anchor; the height is fixed at 69.
                 const Vec3 p{anchorPos(67).x, 69, anchorPos(67).z};
                 std::vector<Rec> r;
                 for (u8 k : {K::Fuel, K::Fuel, K::MachineGunAmmo, K::MachineGunAmmo, K::MachineGunAmmo, K::Repair,
                              K::Repair, K::Repair, K::Repair})
                   r.push_back(powerUp(k, p, p));
                 r.push_back(manTarget(67, 4.0f));
                 // These thirteen are marked hostile, not target, and add nothing to a count: the
                 // mission is won by one tagged kill.
                 r.push_back(mob(68, H, 13, -1, 0, 1, 3, 8, s, s + 1));
                 return r;
               }});
  // The counter starts at 0 although this mission has one, because its targets are added later, as
  // onSiteBuilding and onSiteArea fill the site.
  v.push_back({23, over(43), 0, {100, 250, 50, 0, 20, 5, 1, 2}, 0, targetsOf<Mission_the_prison_riot>(), [](f32) {
                 const Vec3 p{-1515.0f, 10.5411f, -1930.0f};
                 std::vector<Rec> r;
                 for (u8 k : {K::Fuel, K::Fuel, K::Rockets, K::MachineGunAmmo, K::Missiles, K::Repair, K::Repair})
                   r.push_back(powerUp(k, p, p));
                 return r;
               }});
  v.push_back({24, homePad(), 1, {200, 400, 30, 0, 10, 0, 0, 0}, 0, nullptr, [](f32) {
                 std::vector<Rec> r;
                 const Vec3 g = anchorGround(5);
                 duelPowerUps(&r, g);
                 r.push_back(aircraft('A', {g.x, 100, g.z}, T, 1));
                 return r;
               }});
  return v;
}

class Chapter4 : public LateChapterMission {};

TEST_F(Chapter4, EachConstructorMakesItsTableInSeedOrder) {
  for (const MissionSetUp& c : chapter4()) checkSetUp(c);
}

TEST_F(Chapter4, SameMissionTwiceMakesTheSameRecords) {
  std::vector<u32> first, second;
  for (std::vector<u32>* out : {&first, &second}) {
    build(20);
    for (Marker* m : madeInOrder()) {
      // The coordinate goes through i32 first because converting a negative float straight to an
      // unsigned type is undefined. The fraction is dropped, so positions are compared in whole
      // units.
      if (auto* p = dynamic_cast<PowerUp*>(m)) out->push_back((u32)(i32)p->placement.x);
      if (auto* e = dynamic_cast<EggLaunchMob*>(m)) out->push_back(e->seed);
      if (auto* e = dynamic_cast<EggLaunchRoamingCar*>(m)) out->push_back(e->seed);
    }
    clear();
  }
  EXPECT_EQ(first, second);
  // Nine power-ups, one mob and two roaming cars make 12; the car and mesh targets match none of
  // the casts. Without this line two empty lists would also pass as equal.
  EXPECT_EQ(first.size(), 12u);
}

// The first-kill missions end on their first tagged kill; random aircraft
// only free their kind.
TEST_F(Chapter4, FirstKillMissionsIgnoreRandomAircraft) {
  for (i32 index : {19, 21, 22, 24}) expectWonByKill(index, 1);
}

TEST_F(Chapter4, VillaBorgheseCountsBailedOutOccupantsToo) {
  auto* m = static_cast<Mission_villa_borghese*>(build(20));
  // The count runs 12, then 1 after eleven kills, 2 once the occupant is added, 1 after the next
  // kill and 0 after the last. Thirteen kills are needed in all.
  for (int i = 0; i < 11; ++i) m->onTaggedDestroyed(1);
  m->addTargets(1);  // someone bailed out of a roaming car
  m->onTaggedDestroyed(1);
  EXPECT_EQ(governor.completes, 0);
  m->onTaggedDestroyed(1);
  EXPECT_EQ(governor.completes, 1);
}

TEST_F(Chapter4, LastDayOfRuizDropsOnlyRifleAmmunitionOneTimeInEight) {
  Mission* m = build(19);
  int drops = 0;
  u32 seed = 12345;
  for (int i = 0; i < 8000; ++i) {
    const u32 before = seed;
    const i32 kind = m->pickPowerUp(&seed);
    EXPECT_EQ(seed, before * 214013u + 2531011u) << "one step of the caller's seed";
    // The draw is bits 16 to 30 of the stepped seed, and a drop needs its three lowest bits to be
    // zero. A draw of 16 drops ammunition; 17 gives -1, which means no drop.
    const bool lowBitsZero = (((seed >> 16) & 0x7fffu) & 7u) == 0;
    EXPECT_EQ(kind, lowBitsZero ? K::RifleAmmo : -1);
    drops += kind >= 0;
  }
  // One in eight of 8000 is 1000, and the standard deviation is about 30, so 150 is a wide margin.
  // The start seed is fixed, so the result does not vary between runs.
  EXPECT_NEAR(drops, 1000, 150);
}

// ---- the prison riot ----

// A tower (or the site's ground) as the city hands it to the hooks.
class PrisonRiot : public LateChapterMission {
protected:
  Mission_the_prison_riot* riot = nullptr;
  void SetUp() override {
    LateChapterMission::SetUp();
    // The cast is unchecked and relies on index 23 building this very mission. The base SetUp has
    // to run first, since build() belongs to that fixture.
    riot = static_cast<Mission_the_prison_riot*>(build(23));
  }
  Node* newSiteNode() {
    Node* n = poolNew<Node>();
    Node::addChild(city, n, false, -1, true);
    return n;
  }
  // What the hook puts under a node: its children in id order.
  static std::vector<Node*> children(Node* n) {
    std::vector<Node*> v;
    for (Node* c = n->firstChild; c; c = c->nextSibling) v.push_back(c);
    std::sort(v.begin(), v.end(), [](Node* a, Node* b) { return a->childId < b->childId; });
    return v;
  }
  // The prisoners a tower's random15 gives, as the rule draws them.
  struct Prisoners {
    u32 count = 0;
    std::vector<u32> seeds;
    std::vector<u8> alarmed;
  };
  // This repeats the rule's draws apart from the mission code, so both must change together. It
  // takes one step to decide whether the tower is used, one for the number of men, then two for
  // each man: 2 steps for an empty-handed start plus 6 for three men makes 8.
  static Prisoners expected(u32 random15) {
    Prisoners p;
    u32 r = random15 * 214013u + 2531011u;
    // Scaling a 15-bit draw by 5 gives 0 to 4, and only 0 and 1 hold men. A draw of 13107 gives
    // 65535 >> 15 = 1 and goes on; 13108 gives 65540 >> 15 = 2 and leaves the tower empty.
    if (((((r >> 16) & 0x7fffu) * 5) >> 15) >= 2) return p;
    r = r * 214013u + 2531011u;
    // Scaling by 3 gives 0 to 2, so the count is 1 to 3; the highest draw, 32767, gives 2 + 1 = 3.
    p.count = ((((r >> 16) & 0x7fffu) * 3) >> 15) + 1;
    for (u32 i = 0; i < p.count; ++i) {
      r = r * 214013u + 2531011u;
      p.seeds.push_back((r >> 16) & 0x7fffu);
      r = r * 214013u + 2531011u;
      // An even draw means alarmed. The step is taken for each man whatever the outcome, which
      // keeps the next man's seed in place.
      p.alarmed.push_back(((r >> 16) & 1u) == 0);
    }
    return p;
  }
  // A streamed-out node: release it, then hand its kept eggs to a new one
  // under the same id, as the city does when it rebuilds it.
  Node* rebuild(Node* n) {
    // The id is read while n is still held, because n must not be used after release(). The new
    // node needs the same id for the kept eggs to be found again.
    const u16 id = n->childId;
    n->release();
    Node* again = poolNew<Node>();
    Node::addChild(city, again, false, id, true);
    Node::restoreEggs(again, city);
    return again;
  }
};

TEST_F(PrisonRiot, TowersHoldPrisonersInTwoOfFiveAndEachCountsOnce) {
  // Random values picked so that some towers hold 1-3 men and some none.
  u32 withMen = 0, empty = 0, total = 0;
  for (u32 random15 = 101; random15 < 32768 && (withMen < 4 || empty < 2); random15 += 997) {
    SCOPED_TRACE(testing::Message() << "random15 " << random15);
    const Prisoners want = expected(random15);
    Node* tower = newSiteNode();
    // The counter runs on across all the towers in this loop, so each tower is judged by its
    // difference.
    const i32 before = riot->targetsLeft;
    riot->onSiteBuilding(random15, tower, 0);
    const std::vector<Node*> men = children(tower);
    ASSERT_EQ(men.size(), want.count);
    EXPECT_EQ(riot->targetsLeft - before, (i32)want.count);
    for (u32 i = 0; i < want.count; ++i) {
      auto* man = dynamic_cast<ManRoaming*>(men[i]);
      ASSERT_NE(man, nullptr);
      EXPECT_EQ(man->childId, i + 1);
      {
        // A man made from the drawn seed walks on from the same state.
        const Vec3 lo{-8, 10, -8}, hi{8, 10, 8};
        // Making a man may move his seed on, so the drawn value cannot be compared directly. A
        // second man is made from the same values and the two states are compared.
        ManRoaming* ref = poolNew<ManRoaming>(RandomState{want.seeds[i]}, &lo, &hi, (u8)5, 2.0f);
        EXPECT_EQ(man->ManState::seed.seed, ref->ManState::seed.seed) << "prisoner " << i;
        ref->release();
      }
      EXPECT_EQ(man->alarmed, want.alarmed[i]);
      EXPECT_EQ(man->missionTag, 1);
      EXPECT_EQ(man->persistent, 1);
      EXPECT_EQ(man->look, 5);
      EXPECT_EQ(man->Marker::kind, MarkerKind::Target);
    }
    (want.count ? withMen : empty) += 1;
    total += want.count;
  }
  // The loop can also end by running out of values, so these two checks make sure that both kinds
  // of tower were really met.
  EXPECT_GE(withMen, 4u);
  EXPECT_GE(empty, 2u);
  EXPECT_EQ(riot->targetsLeft, (i32)total);
}

TEST_F(PrisonRiot, PrisonersWhoSleptComeBackUncounted) {
  // A random15 that gives three prisoners.
  u32 random15 = 0;
  // The search starts at 1 so that 0 can stand for "none found", which the assertion below
  // catches.
  for (u32 v = 1; v < 5000; ++v)
    if (expected(v).count == 3) {
      random15 = v;
      break;
    }
  ASSERT_NE(random15, 0u);
  Node* tower = newSiteNode();
  riot->onSiteBuilding(random15, tower, 0);
  ASSERT_EQ(riot->targetsLeft, 3);
  // One of them was shot at and alarmed; then the site streams out and back.
  auto* second = dynamic_cast<ManRoaming*>(children(tower)[1]);
  ASSERT_NE(second, nullptr);
  second->health *= 0.5f;
  // The health is copied now because the man himself is gone after rebuild(). Halving it marks
  // him: a freshly made prisoner in his place would not have this value.
  const f32 woundedHealth = second->health;
  tower = rebuild(tower);
  riot->onSiteBuilding(random15, tower, 0);
  EXPECT_EQ(riot->targetsLeft, 3) << "nobody counted twice";
  const std::vector<Node*> men = children(tower);
  ASSERT_EQ(men.size(), 3u);
  auto* back = dynamic_cast<ManRoaming*>(men[1]);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->childId, 2);
  EXPECT_FLOAT_EQ(back->health, woundedHealth);
  EXPECT_EQ(back->missionTag, 1);
  // The three men hold ids 1 to 3, so 4 shows that their return used up no new ids.
  EXPECT_EQ(tower->nextChildId, 4);

  // Three kills end it.
  for (int i = 0; i < 3; ++i) riot->onTaggedDestroyed(1);
  EXPECT_EQ(governor.completes, 1);
}

TEST_F(PrisonRiot, ARecordWaitingForAPrisonerIsAppliedAfterHisRole) {
  u32 random15 = 0;
  // The first prisoner must be drawn calm; otherwise his alarm at the end could come from the draw
  // and would prove nothing about the record.
  for (u32 v = 1; v < 5000; ++v)
    if (expected(v).count >= 1 && expected(v).alarmed[0] == 0) {
      random15 = v;
      break;
    }
  ASSERT_NE(random15, 0u);
  Node* tower = newSiteNode();
  EggManTarget* record = poolNew<EggManTarget>(3.0f);
  // The record is addressed to the id that the next child will get, which is the first prisoner's.
  // It has to be linked in before onSiteBuilding runs.
  record->childId = tower->nextChildId;
  record->nextEgg = tower->eggs;
  tower->eggs = record;
  riot->onSiteBuilding(random15, tower, 0);
  auto* man = dynamic_cast<ManRoaming*>(children(tower)[0]);
  ASSERT_NE(man, nullptr);
  EXPECT_EQ(man->alarmed, 1) << "the record's alarm wins over the drawn one";
  EXPECT_EQ(tower->eggs, nullptr) << "the record was used up";
  EXPECT_EQ(riot->targetsLeft, (i32)expected(random15).count);
}

TEST_F(PrisonRiot, SixPoliceCarsPatrolTheQuartersAndCountOnce) {
  Node* ground = newSiteNode();
  riot->onSiteArea(4242, ground, 3);
  const std::vector<Node*> cars = children(ground);
  ASSERT_EQ(cars.size(), 6u);
  EXPECT_EQ(riot->targetsLeft, 6);
  u32 r = 4242;
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(testing::Message() << "car " << i);
    // Each car takes one step, starting from the given random value itself. The draw is used below
    // as the seed of a reference car.
    r = r * 214013u + 2531011u;
    auto* car = dynamic_cast<Car*>(cars[i]);
    ASSERT_NE(car, nullptr) << "a real roaming car (the forces fill the table)";
    EXPECT_EQ(car->vehicleType, 10);
    // Bit 0 of i picks the x half and bit 1 the z half. Cars 0 to 3 take the four quarters; car 4
    // shares the first (-50, -50) and car 5 the second (0, -50).
    const f32 x0 = (i & 1) ? 0.0f : -50.0f, z0 = (i & 2) ? 0.0f : -50.0f;
    {
      const Vec3 lo{x0, 0, z0}, hi{x0 + 50, 0, z0 + 50};
      Node* ref = newRoamingCar(VehicleType::RoamingPoliceCar, RandomState{(r >> 16) & 0x7fffu}, &lo, &hi);
      EXPECT_EQ(car->seed.seed, dynamic_cast<Car*>(ref)->seed.seed) << "the car's drawn seed";
      ref->release();
    }
    EXPECT_EQ(car->occupantLook, 5);
    EXPECT_EQ(car->persistent, 1);
    EXPECT_EQ(car->missionTag, 1);
    EXPECT_EQ(car->Marker::kind, MarkerKind::Target);
    EXPECT_FLOAT_EQ(car->areaMin.x, x0);
    EXPECT_FLOAT_EQ(car->areaMin.z, z0);
    EXPECT_FLOAT_EQ(car->areaMax.x, x0 + 50.0f);
    EXPECT_FLOAT_EQ(car->areaMax.z, z0 + 50.0f);
  }
  // Streamed out and back: the same six, nothing counted again.
  ground = rebuild(ground);
  riot->onSiteArea(4242, ground, 3);
  EXPECT_EQ(children(ground).size(), 6u);
  EXPECT_EQ(riot->targetsLeft, 6);
  // Each officer who bails out adds one more kill.
  riot->addTargets(1);
  // Six cars and one officer make seven, so six kills must not be enough.
  for (int i = 0; i < 6; ++i) riot->onTaggedDestroyed(1);
  EXPECT_EQ(governor.completes, 0);
  riot->onTaggedDestroyed(1);
  EXPECT_EQ(governor.completes, 1);
}

}  // namespace
