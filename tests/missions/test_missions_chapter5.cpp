// Chapter 5 (missions 25-30): the set-up tables in the mission seed's order,
// the count-down missions, and Operation Falcon's three groups, their pads
// and the landings that bring two men each and win on the third.
#include "tests/missions/chapter_late_fixture.h"

#include "missions/chapter5.h"

namespace {

using K = PowerUpKind;
constexpr u32 T = MarkerKind::Target;
constexpr u32 H = MarkerKind::Hostile;

// In rows with a counter, the number before targetsOf must equal the sum of the records marked as
// targets; the hostile ones are left out. Mission 30 has 0 and nullptr because it keeps its own
// group and landing counters.
std::vector<MissionSetUp> chapter5() {
  std::vector<MissionSetUp> v;
  v.push_back({25, over(69), 0, {200, 250, 50, 0, 20, 1, 2, 0}, 10, targetsOf<Mission_enter_national_guard>(),
               [](f32 s) {
                 const Vec3 p = anchorPos(81), st = over(69);
                 // The two points differ from entry to entry: p is the anchor, st the start. The
                 // bombs are the one kind here that gives st twice.
                 std::vector<Rec> r{powerUp(K::Fuel, p, st),    powerUp(K::Fuel, p, p),    powerUp(K::Missiles, p, p),
                                    powerUp(K::Bombs, st, st),  powerUp(K::Missiles, p, st), powerUp(K::Rockets, p, st),
                                    powerUp(K::Repair, p, st),  powerUp(K::Repair, p, p)};
                 // Eight containers, at anchors 70 to 77, and the two cars after them make the
                 // row's 10 targets.
                 for (int a = 70; a <= 77; ++a) r.push_back(containerTarget(a, 3.0f));
                 r.push_back(carTarget(78, -1, -1, 8, '+'));
                 r.push_back(carTarget(79, -1, -1, 16, '+'));
                 // Both cars wait at anchor 80 and differ in two values: 8 goes with 0.15 and 16
                 // with 0.2. Mission 28 pairs them the other way round.
                 r.push_back(launchCar(80, H, 1, 0, -1, -1, 8, (s + 1) * 0.15f, 8.0f));
                 r.push_back(launchCar(80, H, 1, 0, -1, -1, 16, (s + 1) * 0.2f, 8.0f));
                 r.push_back(mob(81, H, 4, -1, 0, 1, 5, -1, s * 1.5f, 8.0f));
                 r.push_back(mob(82, H, 4, -1, 0, 1, 5, -1, s * 1.5f, 8.0f));
                 return r;
               }});
  v.push_back({26, homePad(), 1, {100, 500, 0, 0, 0, 10, 0, 0}, 54, targetsOf<Mission_show_night>(), [](f32 s) {
                 const Vec3 p = anchorPos(91);
                 std::vector<Rec> r;
                 for (u8 k : {K::Fuel, K::Fuel, K::MachineGunAmmo, K::Repair, K::Repair}) r.push_back(powerUp(k, p, p));
                 // This crowd of 40 and the seven pairs at anchors 83 to 89 make 40 + 14 = 54
                 // targets.
                 r.push_back(mob(91, T, 40, -1, 1, 0, 30, -1, s * 2, (s + 1) * 0.5f));
                 for (int a = 83; a <= 89; ++a) r.push_back(mob(a, T, 2, 5, 1, 1, 5, -1, s * 2, (s + 1) * 0.5f));
                 return r;
               }});
  v.push_back({27, homePad(), 1, {100, 500, 50, 0, 5, 2, 0, 0}, 5, targetsOf<Mission_the_police_network>(), [](f32 s) {
                 const Vec3 p = anchorPos(67);
                 std::vector<Rec> r;
                 for (u8 k : {K::Fuel, K::Fuel, K::MachineGunAmmo, K::MachineGunAmmo, K::MachineGunAmmo, K::Repair,
                              K::Repair, K::Repair, K::Repair})
                   r.push_back(powerUp(k, p, p));
                 // The five meshes are the whole count of 5; the ten men in the mobs below are
                 // hostile and do not enter it.
                 for (int a = 92; a <= 96; ++a) r.push_back(meshTarget(a, (s + 1) * 5));
                 for (int a = 97; a <= 101; ++a) r.push_back(mob(a, H, 2, -1, 0, 1, 2, 4, s, s + 1));
                 return r;
               }});
  v.push_back({28, over(54), 0, {200, 250, 50, 5, 30, 5, 3, 2}, 6, targetsOf<Mission_snow_white>(), [](f32 s) {
                 const Vec3 p = anchorPos(105), st = over(54);
                 std::vector<Rec> r{powerUp(K::Fuel, p, st),     powerUp(K::Fuel, p, p),   powerUp(K::Missiles, p, p),
                                    powerUp(K::Missiles, p, st), powerUp(K::Rockets, p, st), powerUp(K::Repair, p, p),
                                    powerUp(K::Repair, p, p)};
                 // Three cars and three containers make the count of 6.
                 for (int a = 102; a <= 104; ++a) r.push_back(carTarget(a, -1, -1, 16, '+'));
                 for (int a = 105; a <= 107; ++a) r.push_back(containerTarget(a, 3.0f));
                 r.push_back(mob(108, H, 4, -1, 0, 1, 3, -1, s * 1.5f, 8.0f));
                 // Both cars of one anchor are made before the next anchor's, so this must stay
                 // one loop: the order is 109, 109, 110, 110.
                 for (int a : {109, 110}) {
                   r.push_back(launchCar(a, H, 1, 0, -1, -1, 16, (s + 1) * 0.15f, 8.0f));
                   r.push_back(launchCar(a, H, 1, 0, -1, -1, 8, (s + 1) * 0.2f, 8.0f));
                 }
                 r.push_back(aircraft('C', over(105), H, -1, 1, 'k', 1, 1));
                 r.push_back(aircraft('C', over(105), H, -1, 1, 'k', 1, 1));
                 return r;
               }});
  v.push_back({29, over(23), 0, {200, 400, 30, 0, 20, 0, 0, 0}, 0, nullptr, [](f32) {
                 std::vector<Rec> r;
                 duelPowerUps(&r, anchorPos(27));
                 r.push_back(aircraft('A', over(27), T, 1, 2.0f, 'r'));
                 return r;
               }});
  v.push_back({30, homePad(), 1, {200, 400, 100, 10, 50, 0, 0, 0}, 0, nullptr, [](f32 s) {
                 std::vector<Rec> r;
                 // Each crowd gets its own tag g, where other target mobs have 1, so that its six
                 // kills are counted apart: tags 1, 2 and 3 wait at anchors 114, 115 and 116.
                 for (int g = 1; g <= 3; ++g) r.push_back(mob(113 + g, T, 6, 5, g, 1, 2, 12, s, s + 1));
                 const Vec3 a = anchorPos(113), b = anchorPos(112);
                 for (u8 k : {K::Fuel, K::Fuel, K::Rockets, K::Repair, K::Repair, K::Missiles, K::MachineGunAmmo,
                              K::Rockets})
                   r.push_back(powerUp(k, a, b));
                 r.push_back(aircraft('F', over(111), H, -1));
                 r.push_back(aircraft('A', over(111), H, -1));
                 r.push_back(aircraft('A', over(111), H, -1));
                 return r;
               }});
  return v;
}

class Chapter5 : public LateChapterMission {};

TEST_F(Chapter5, EachConstructorMakesItsTableInSeedOrder) {
  for (const MissionSetUp& c : chapter5()) checkSetUp(c);
}

// The count-down missions need exactly their count of tagged kills; random
// aircraft and untagged kills change nothing.
TEST_F(Chapter5, CountDownMissionsCompleteWithTheirLastTarget) {
  struct Case {
    i32 index;
    // The kills repeat the counters of the table above, except for mission 29, which has no
    // counter and ends on one kill. Mission 30 is missing because kills alone do not win it.
    int kills;
  } cases[] = {{25, 10}, {26, 54}, {27, 5}, {28, 6}, {29, 1}};
  for (const Case& c : cases) expectWonByKill(c.index, c.kills);
}

class Falcon : public LateChapterMission {
protected:
  Mission_mission_falcon* falcon = nullptr;
  void SetUp() override {
    LateChapterMission::SetUp();
    falcon = static_cast<Mission_mission_falcon*>(build(30));
  }
  // The must-land records waiting on the radar, by the anchor they wait at.
  static std::vector<int> padsWaiting() {
    std::vector<int> v;
    for (Marker* m : madeInOrder())
      if (auto* e = dynamic_cast<EggHelipadMustLand*>(m))
        for (int a = 111; a <= 113; ++a)
          if (e->position.x == anchorPos(a).x && e->position.z == anchorPos(a).z) v.push_back(a);
    return v;
  }
};

TEST_F(Falcon, EachGroupCountsApartAndItsLastManOpensItsPad) {
  EXPECT_EQ(falcon->landingsLeft, 3);
  // Tag 2 counts in groupLeft[1] and opens the pad at anchor 112, so index and anchor are tag - 1
  // and 110 + tag. Five kills take its six down to 1, with no message and no pad yet.
  for (int i = 0; i < 5; ++i) falcon->onTaggedDestroyed(2);
  EXPECT_TRUE(governor.messages.empty());
  EXPECT_TRUE(padsWaiting().empty());
  EXPECT_EQ(falcon->groupLeft[1], 1);
  falcon->onTaggedDestroyed(2);
  ASSERT_EQ(governor.messages.size(), 1u);
  EXPECT_EQ(governor.messages[0], "Area cleared,\nyou may land now!");
  EXPECT_EQ(padsWaiting(), std::vector<int>{112});

  // Groups in any order; random aircraft count for none.
  falcon->onTaggedDestroyed(121);
  for (int i = 0; i < 6; ++i) falcon->onTaggedDestroyed(3);
  for (int i = 0; i < 6; ++i) falcon->onTaggedDestroyed(1);
  std::vector<int> pads = padsWaiting();
  // The groups were finished in the order 2, 3, 1, so the pads must be sorted before they are
  // compared.
  std::sort(pads.begin(), pads.end());
  EXPECT_EQ(pads, (std::vector<int>{111, 112, 113}));
  EXPECT_EQ(governor.messages.size(), 3u);
  EXPECT_EQ(governor.completes, 0) << "clearing wins nothing; landing does";
}

// Only tags 1-3 name a group; any other would count in a counter that is
// not there (tag 0 one below the first, 4 one past the last).
TEST_F(Falcon, TagsOutsideTheGroupsAreIgnored) {
  // One mission object serves the whole loop, so a tag that was wrongly counted would fail the
  // checks of the tags after it as well.
  for (i32 tag : {0, 4, 5, 7, 50, 119, 123, 255, -1}) {
    SCOPED_TRACE(testing::Message() << "tag " << tag);
    falcon->onTaggedDestroyed(tag);
    EXPECT_EQ(falcon->landingsLeft, 3);
    EXPECT_EQ(falcon->groupLeft[0], 6);
    EXPECT_EQ(falcon->groupLeft[1], 6);
    EXPECT_EQ(falcon->groupLeft[2], 6);
    EXPECT_TRUE(governor.messages.empty());
  }
}

TEST_F(Falcon, EachLandingBringsTwoUntouchableMenAndTheThirdWins) {
  Chopper* ch = playerChopper();
  ASSERT_NE(ch, nullptr);
  // The constructor drew three crowds, eight power-ups and three aircraft.
  TestSeed seed(30);
  // Three crowds, eight power-ups and three aircraft make 14 draws, one each. A record added to
  // mission 30's table changes this number too.
  for (int i = 0; i < 14; ++i) seed.next();
  // The turns matter because the men's offsets are in the helicopter's own space: at yaw 0 alone,
  // code that ignored the heading would still pass.
  const f32 yaws[3] = {0.0f, 90.0f, 200.0f};
  for (int landing = 0; landing < 3; ++landing) {
    SCOPED_TRACE(testing::Message() << "landing " << landing);
    ch->placement = {anchorPos(111 + landing).x, 80.0f, anchorPos(111 + landing).z, 0.0f, yaws[landing], 0.0f};
    // The placement was set by hand, so the matrix must be brought up to date before the landing;
    // the expected positions below are worked out from ch->world.
    ch->updateTransform(true);
    std::vector<Node*> before;
    // The layer may hold other units, among them the men of earlier landings, so the new ones are
    // found as those that were not there before.
    for (Node* c = GameGlobals::unitsLayer->firstChild; c; c = c->nextSibling) before.push_back(c);
    // No group has been shot down here: landingsLeft alone decides the win, and groupLeft is not
    // asked.
    falcon->onMustLandLanding();
    std::vector<ManRoaming*> men;
    for (Node* c = GameGlobals::unitsLayer->firstChild; c; c = c->nextSibling)
      if (std::find(before.begin(), before.end(), c) == before.end())
        if (auto* m = dynamic_cast<ManRoaming*>(c)) men.push_back(m);
    ASSERT_EQ(men.size(), 2u);
    // The lower id is the man made first, who stands at +2; the other stands at -2.
    std::sort(men.begin(), men.end(), [](ManRoaming* a, ManRoaming* b) { return a->childId < b->childId; });
    for (int k = 0; k < 2; ++k) {
      const Vec3 offset{k == 0 ? 2.0f : -2.0f, -1.0f, 0.0f};
      Vec3 p;
      transformPoint(&p, &ch->world, &offset);
      ManRoaming* man = men[k];
      EXPECT_FLOAT_EQ(man->areaMin.x, p.x - 2.0f);
      EXPECT_FLOAT_EQ(man->areaMin.y, p.y);
      EXPECT_FLOAT_EQ(man->areaMax.z, p.z + 2.0f);
      EXPECT_EQ(man->look, 6);
      EXPECT_EQ(man->passFlags & PassFlag::Collide, 0) << "bullets pass through";
      // Tag 0 names no group, so these men cannot count as kills.
      EXPECT_EQ(man->missionTag, 0);
      EXPECT_EQ(man->alarmed, 0);
      EXPECT_EQ(man->Marker::kind, MarkerKind::None);
      const Vec3 lo{p.x - 2, p.y, p.z - 2}, hi{p.x + 2, p.y, p.z + 2};
      // The seed is stepped once for each man and lives outside the landing loop, so the three
      // landings use six draws in a row after the skipped 14.
      ManRoaming* ref = poolNew<ManRoaming>(RandomState{seed.next()}, &lo, &hi, (u8)6, 2.0f);
      EXPECT_EQ(man->ManState::seed.seed, ref->ManState::seed.seed) << "the mission seed goes on";
      ref->release();
    }
    EXPECT_EQ(falcon->landingsLeft, 2 - landing);
    EXPECT_EQ(governor.completes, landing == 2 ? 1 : 0);
  }
  // Here 1 is expected, while the epilogue in chapter 6 expects 2.
  EXPECT_EQ(governor.lastHow, 1);
}

}  // namespace
