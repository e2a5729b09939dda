// Chapter 6 and the epilogue (missions 31-37): the set-up tables in the
// mission seed's order, the two waves of mission 34 and the epilogue's
// forced landing that ends the story.
#include "tests/missions/chapter_late_fixture.h"

#include "missions/chapter6.h"

namespace {

using K = PowerUpKind;
constexpr u32 T = MarkerKind::Target;
constexpr u32 H = MarkerKind::Hostile;

// The last argument of eightPowerUps names one kind that varies by mission: rockets in most rows,
// machine-gun ammunition in mission 36. Where a launched car stands before that call, as in
// mission 31, it is also made first.
std::vector<MissionSetUp> chapter6() {
  std::vector<MissionSetUp> v;
  v.push_back({31, homePad(), 1, {100, 500, 50, 3, 5, 0, 0, 1}, 0, nullptr, [](f32 s) {
                 std::vector<Rec> r{launchCar(5, T, 2, 1, -1, -1, 16, (s + 1) * 0.2f, 16.0f)};
                 eightPowerUps(&r, anchorPos(5), K::Rockets);
                 return r;
               }});
  v.push_back({32, over(23), 0, {200, 400, 30, 0, 20, 0, 0, 0}, 0, nullptr, [](f32) {
                 std::vector<Rec> r;
                 duelPowerUps(&r, anchorPos(27));
                 r.push_back(aircraft('F', over(27), T, 1, 1.5f, 'r'));
                 return r;
               }});
  v.push_back({33, homePad(), 1, {20, 350, 5, 0, 5, 0, 0, 0}, 0, nullptr, [](f32) {
                 std::vector<Rec> r;
                 duelPowerUps(&r, anchorPos(5));
                 r.push_back(aircraft('C', over(5), T, 1, 4.0f, 'f', 2.5f, 1));
                 return r;
               }});
  v.push_back({34, homePad(), 1, {100, 500, 50, 10, 25, 0, 5, 10}, 4, targetsOf<Mission_the_fall_from_power>(),
               [](f32 s) {
                 std::vector<Rec> r;
                 eightPowerUps(&r, anchorPos(5), K::Rockets);
                 // Two launched vehicles and two aircraft make the count of 4. With the eight
                 // power-ups that is 12 records, the number of draws the second-wave test skips.
                 r.push_back(launchCar(5, T, 4, 1, -1, -1, -2, (s + 1) * 0.075f, (s + 1) * 0.5f));
                 r.push_back(launchCar(3, T, 4, 1, -1, -1, -2, (s + 1) * 0.075f, (s + 1) * 0.5f));
                 // The aircraft take x and z from the ground anchor and a fixed height of 50.
                 r.push_back(aircraft('F', {anchorGround(5).x, 50, anchorGround(5).z}, T, 1));
                 r.push_back(aircraft('A', {anchorGround(3).x, 50, anchorGround(3).z}, T, 1));
                 return r;
               }});
  v.push_back({35, homePad(), 1, {100, 500, 50, 3, 5, 0, 0, 1}, 12, targetsOf<Mission_dismantling_the_cartel>(),
               [](f32 s) {
                 std::vector<Rec> r;
                 eightPowerUps(&r, anchorPos(9), K::Rockets);
                 // The anchors run through 9, 10, 4, 3 twice, not in pairs. These eight cars and
                 // the four below make the 12 targets.
                 for (int a : {9, 10, 4, 3, 9, 10, 4, 3})
                   r.push_back(launchCar(a, T, 5, 1, -1, -1, 0, (s + 1) * 0.25f, 1.8f));
                 r.push_back(launchCar(9, T, 0, 1, 0, -1, 0, (s + 1) * 0.2f, 3.0f, '+'));
                 r.push_back(launchCar(10, T, 0, 1, 0, -1, 0, (s + 1) * 0.2f, 3.0f, '+'));
                 r.push_back(launchCar(11, T, 1, 1, 0, -1, 8, (s + 1) * 0.2f, 3.0f, '+'));
                 r.push_back(launchCar(11, T, 1, 1, 0, -1, 16, (s + 1) * 0.2f, 3.0f, '+'));
                 return r;
               }});
  v.push_back({36, homePad(), 1, {100, 500, 50, 3, 5, 0, 0, 1}, 3, targetsOf<Mission_sweet_dreams>(), [](f32 s) {
                 std::vector<Rec> r;
                 eightPowerUps(&r, anchorPos(11), K::MachineGunAmmo);
                 for (int i = 0; i < 3; ++i) r.push_back(launchCar(11, T, 0, 1, 2, -1, -2, (s + 1) * 0.2f, 3.0f));
                 return r;
               }});
  v.push_back({37, {anchorPos(84).x, 73.0486f, anchorPos(84).z}, 0, {100, 500, 10, 0, 0, 0, 0, 0}, 36,
               targetsOf<Mission_a_walk_in_the_park>(), [](f32 s) {
                 const Vec3 p = anchorPos(117);
                 std::vector<Rec> r;
                 for (u8 k : {K::Fuel, K::Fuel, K::MachineGunAmmo, K::Repair, K::Repair, K::Repair, K::Repair,
                              K::Rockets, K::Missiles, K::Missiles})
                   r.push_back(powerUp(k, p, p));
                 // Two crowds of ten and the eight pairs at anchors 121 to 128 make 20 + 16 = 36
                 // targets. The two cars at anchor 120 are hostile and stay out of the count.
                 r.push_back(mob(117, T, 10, 0, 1, 1, 20, -1, s * 2, (s + 1) * 0.5f, '&'));
                 r.push_back(mob(119, T, 10, 0, 1, 1, 20, -1, s * 2, (s + 1) * 0.5f, '&'));
                 r.push_back(launchCar(120, H, 1, 0, -1, -1, 16, (s + 1) * 0.2f, 8.0f));
                 r.push_back(launchCar(120, H, 1, 0, -1, -1, 16, (s + 1) * 0.2f, 8.0f));
                 for (int a = 121; a <= 128; ++a) r.push_back(mob(a, T, 2, 0, 1, 1, 2, -1, 0.5f, (s + 1) * 0.5f, '&'));
                 return r;
               }});
  return v;
}

class Chapter6 : public LateChapterMission {};

TEST_F(Chapter6, EachConstructorMakesItsTableInSeedOrder) {
  for (const MissionSetUp& c : chapter6()) checkSetUp(c);
}

TEST_F(Chapter6, DuelsAndHuntsEndOnTheirCount) {
  struct Case {
    i32 index;
    // Missions 34 and 37 are missing: the first needs a second wave after its count runs out, the
    // second a landing.
    int kills;
  } cases[] = {{31, 1}, {32, 1}, {33, 1}, {35, 12}, {36, 3}};
  for (const Case& c : cases) expectWonByKill(c.index, c.kills);
}

TEST_F(Chapter6, CartelCountsEachOccupantWhoBailsOut) {
  auto* m = static_cast<Mission_dismantling_the_cartel*>(build(35));
  m->addTargets(1);
  m->addTargets(1);
  // Twelve cars and two occupants make 14, so after thirteen kills one is still left.
  for (int i = 0; i < 13; ++i) m->onTaggedDestroyed(1);
  EXPECT_EQ(governor.completes, 0);
  m->onTaggedDestroyed(1);
  EXPECT_EQ(governor.completes, 1);
}

TEST_F(Chapter6, FallFromPowerSendsTheSecondWaveWhenTheFirstIsDown) {
  auto* m = static_cast<Mission_the_fall_from_power*>(build(34));
  ASSERT_EQ(countDrivingLaunches(), 2);  // the two tanks wait for their streets
  // A tank crew of two bails out: two more of the first wave.
  m->addTargets(2);
  // A kill with tag 120 must not count. The first wave stands at 4 + 2 = 6; five tagged kills
  // leave 1, and the sixth starts phase 1 with a fresh count of 3.
  m->onTaggedDestroyed(120);
  for (int i = 0; i < 5; ++i) m->onTaggedDestroyed(1);
  EXPECT_EQ(m->phase, 0);
  EXPECT_EQ(countDrivingLaunches(), 2);
  m->onTaggedDestroyed(1);
  EXPECT_EQ(governor.completes, 0) << "the first wave wins nothing";
  EXPECT_EQ(m->phase, 1);
  EXPECT_EQ(m->targetsLeft, 3);

  // The three cars, drawing on from the constructor's twelve draws.
  TestSeed seed(34);
  for (int i = 0; i < 12; ++i) seed.next();
  const f32 s = GameGlobals::skillFactor;
  std::vector<EggLaunchDrivingCar*> wave;
  for (Marker* mk : madeInOrder())
    if (auto* e = dynamic_cast<EggLaunchDrivingCar*>(mk))
      if (e->vehicleType == 1) wave.push_back(e);
  ASSERT_EQ(wave.size(), 3u);
  const int anchors[3] = {5, 3, 4};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(testing::Message() << "car " << i);
    // One seed serves the three checks in turn, so the anchors must be listed in the order the
    // cars are made: 5, 3, 4.
    checkRecord(launchCar(anchors[i], T, 1, 1, 7, -1, 16, (s + 1) * 0.2f, (s + 1) * 1.5f), wave[i], &seed);
  }

  // Their occupants count too; the last kill wins.
  m->addTargets(1);
  // Three cars and one occupant make four, so the third kill must not win yet.
  for (int i = 0; i < 3; ++i) m->onTaggedDestroyed(1);
  EXPECT_EQ(governor.completes, 0);
  m->onTaggedDestroyed(1);
  EXPECT_EQ(governor.completes, 1);
  EXPECT_EQ(governor.lastHow, 1);
}

TEST_F(Chapter6, WalkInTheParkOpensItsPadWithTheLastManAndItsLandingEndsTheStory) {
  auto* m = static_cast<Mission_a_walk_in_the_park*>(build(37));
  // Besides counting, this checks that each pad found lies at anchor 117. It looks for
  // EggLaunchHelipad, a different record from the one in the Falcon tests.
  auto padsWaiting = [] {
    int n = 0;
    for (Marker* mk : madeInOrder())
      if (auto* e = dynamic_cast<EggLaunchHelipad*>(mk)) {
        EXPECT_FLOAT_EQ(e->position.x, anchorPos(117).x);
        EXPECT_FLOAT_EQ(e->position.z, anchorPos(117).z);
        EXPECT_EQ(e->Marker::kind, MarkerKind::Target);
        ++n;
      }
    return n;
  };
  // The two tags alternate to show that only tag 1 counts. If 121 counted as well, the 36 would be
  // used up in round 18; as it is, one man is left after the loop.
  for (int i = 0; i < 35; ++i) {
    m->onTaggedDestroyed(121);
    m->onTaggedDestroyed(1);
  }
  EXPECT_TRUE(governor.messages.empty());
  EXPECT_EQ(padsWaiting(), 0);
  m->onTaggedDestroyed(1);
  ASSERT_EQ(governor.messages.size(), 1u);
  EXPECT_EQ(governor.messages[0], "Enough, Mr. Cooper!\nLand your helicopter,\nor I will shoot Emily!.");
  EXPECT_EQ(padsWaiting(), 1);
  EXPECT_EQ(governor.completes, 0);
  // The last kill opened the pad but won nothing; this landing is what completes the mission.
  m->onMustLandLanding();
  EXPECT_EQ(governor.completes, 1);
  EXPECT_EQ(governor.lastHow, 2) << "the end scene, not the book";
}

}  // namespace
