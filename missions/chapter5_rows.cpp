// Chapter 5 (missions 25-30): set-up rows in constructor order.
#include "missions/chapter_rows.h"

namespace chapter_rows {

namespace {

// Describes six missions as rows plus one set-up entry each, with small constexpr helpers for
// groups that differ only in anchor or tag. A helper call yields one row, which may stand for
// several men, so row counts and target counts differ. The entries' last numbers follow the
// targets and not the rows; the final two are 0 because those missions do not count down from the
// table.
constexpr SpotRef kGuardPost = position(81);
// Eight containers, anchors 70 to 77, and two cars make the count of 10. With kDrawnLook the look
// given is the lowest of four: 8 for the car at 78 means 8-11, and 16 for the one at 79 means
// 16-19.
const Row kNationalGuard[] = {
    powerUp(K::Fuel, kGuardPost, kStart),
    powerUp(K::Fuel, kGuardPost, kGuardPost),
    powerUp(K::Missiles, kGuardPost, kGuardPost),
    powerUp(K::Bombs, kStart, kStart),
    powerUp(K::Missiles, kGuardPost, kStart),
    powerUp(K::Rockets, kGuardPost, kStart),
    powerUp(K::Repair, kGuardPost, kStart),
    powerUp(K::Repair, kGuardPost, kGuardPost),
    containerTarget(70, 3.0f),
    containerTarget(71, 3.0f),
    containerTarget(72, 3.0f),
    containerTarget(73, 3.0f),
    containerTarget(74, 3.0f),
    containerTarget(75, 3.0f),
    containerTarget(76, 3.0f),
    containerTarget(77, 3.0f),
    carTarget(78, kKeep, kKeep, 8, kDrawnLook),
    carTarget(79, kKeep, kKeep, 16, kDrawnLook),
    drive(80, kHostile, V::LargeCar, 0, kKeep, kKeep, 8, skillPlusOne(0.15f), fixed(8.0f)),
    drive(80, kHostile, V::LargeCar, 0, kKeep, kKeep, 16, skillPlusOne(0.2f), fixed(8.0f)),
    mob(81, kHostile, 4, kKeep, 0, 1, 5.0f, skill(1.5f), fixed(8.0f)),
    mob(82, kHostile, 4, kKeep, 0, 1, 5.0f, skill(1.5f), fixed(8.0f)),
};

constexpr SpotRef kShow = position(91);
constexpr Factor kFanSpeed = skill(2.0f), kFanHealth = skillPlusOne(0.5f);
// Each call is one row but two tagged men, so adding an anchor raises the mission's target count
// by 2.
constexpr Row pairOfFans(u8 anchor) { return mob(anchor, kTarget, 2, 5, 1, 1, 5.0f, kFanSpeed, kFanHealth); }
// The crowd of 40 at anchor 91 and seven pairs at anchors 83 to 89 give 40 + 7 * 2 = 54, the
// number in the set-up entry.
const Row kShowNight[] = {
    powerUp(K::Fuel, kShow, kShow),
    powerUp(K::Fuel, kShow, kShow),
    powerUp(K::MachineGunAmmo, kShow, kShow),
    powerUp(K::Repair, kShow, kShow),
    powerUp(K::Repair, kShow, kShow),
    mob(91, kTarget, 40, kKeep, 1, 0, 30.0f, kFanSpeed, kFanHealth),
    pairOfFans(83),
    pairOfFans(84),
    pairOfFans(85),
    pairOfFans(86),
    pairOfFans(87),
    pairOfFans(88),
    pairOfFans(89),
};

constexpr SpotRef kStation = position(67);
// The guards pass tag 0, so the ten men from the five calls below stay out of the target count.
constexpr Row roofGuards(u8 anchor) {
  return mob(anchor, kHostile, 2, kKeep, 0, 1, 2.0f, skill(1.0f), skillPlusOne(1.0f), LookRule::Fixed, 4.0f);
}
// Only the five meshes at anchors 92 to 96 count, which gives the 5 in the set-up entry.
const Row kPoliceNetwork[] = {
    powerUp(K::Fuel, kStation, kStation),
    powerUp(K::Fuel, kStation, kStation),
    powerUp(K::MachineGunAmmo, kStation, kStation),
    powerUp(K::MachineGunAmmo, kStation, kStation),
    powerUp(K::MachineGunAmmo, kStation, kStation),
    powerUp(K::Repair, kStation, kStation),
    powerUp(K::Repair, kStation, kStation),
    powerUp(K::Repair, kStation, kStation),
    powerUp(K::Repair, kStation, kStation),
    meshTarget(92, skillPlusOne(5.0f)),
    meshTarget(93, skillPlusOne(5.0f)),
    meshTarget(94, skillPlusOne(5.0f)),
    meshTarget(95, skillPlusOne(5.0f)),
    meshTarget(96, skillPlusOne(5.0f)),
    roofGuards(97),
    roofGuards(98),
    roofGuards(99),
    roofGuards(100),
    roofGuards(101),
};

constexpr SpotRef kDepot = position(105);
// Shared by several rows: kTough serves the men and all four hostile cars, so changing it shifts
// the whole defence. At both car anchors the kSlow car has look 16 and the kFast one look 8.
constexpr Factor kSlow = skillPlusOne(0.15f), kFast = skillPlusOne(0.2f), kTough = fixed(8.0f);
// Three cars and three containers make the target count of 6.
const Row kSnowWhite[] = {
    powerUp(K::Fuel, kDepot, kStart),
    powerUp(K::Fuel, kDepot, kDepot),
    powerUp(K::Missiles, kDepot, kDepot),
    powerUp(K::Missiles, kDepot, kStart),
    powerUp(K::Rockets, kDepot, kStart),
    powerUp(K::Repair, kDepot, kDepot),
    powerUp(K::Repair, kDepot, kDepot),
    carTarget(102, kKeep, kKeep, 16, kDrawnLook),
    carTarget(103, kKeep, kKeep, 16, kDrawnLook),
    carTarget(104, kKeep, kKeep, 16, kDrawnLook),
    containerTarget(105, 3.0f),
    containerTarget(106, 3.0f),
    containerTarget(107, 3.0f),
    mob(108, kHostile, 4, kKeep, 0, 1, 3.0f, skill(1.5f), kTough),
    drive(109, kHostile, V::LargeCar, 0, kKeep, kKeep, 16, kSlow, kTough),
    drive(109, kHostile, V::LargeCar, 0, kKeep, kKeep, 8, kFast, kTough),
    drive(110, kHostile, V::LargeCar, 0, kKeep, kKeep, 16, kSlow, kTough),
    drive(110, kHostile, V::LargeCar, 0, kKeep, kKeep, 8, kFast, kTough),
    cayuse(105),
    cayuse(105),
};

const Row kMadDog[] = {
    QD_NINE_POWER_UPS(position(27), position(27)),
    aircraft(AircraftKind::Apache, position(27), 100.0f, kTarget, 1, 2.0f, MaxRule::Ratio029),
};

// The group number goes in as the men's tag, and Mission_mission_falcon uses it, less 1, as an
// index into groupLeft. It must therefore stay within 1-3, and the 6 must match the starting value
// there.
constexpr Row roofGroup(u8 anchor, u8 group) {
  return mob(anchor, kTarget, 6, 5, group, 1, 2.0f, skill(1.0f), skillPlusOne(1.0f), LookRule::Fixed, 12.0f);
}
// The three aircraft pass -1 where a target aircraft passes 1, a value that can never be taken for
// one of the roof groups.
const Row kFalcon[] = {
    roofGroup(114, 1),
    roofGroup(115, 2),
    roofGroup(116, 3),
    QD_EIGHT_POWER_UPS(position(113), position(112), K::Rockets),
    aircraft(AircraftKind::F35, position(111), 100.0f, kHostile, -1),
    aircraft(AircraftKind::Apache, position(111), 100.0f, kHostile, -1),
    aircraft(AircraftKind::Apache, position(111), 100.0f, kHostile, -1),
};

}  // namespace

// Entry 0 is mission 25 and entry 5 mission 30. kFalcon has 18 tagged men but ends in 0, because
// its class keeps a counter for each group and another for the landings. For the first four
// entries, a change to the targets in the rows must be repeated in the last number.
const MissionSetup kChapter5Setups[6] = {
    {69, 0, {{200, 250, 50, 0, 20, 1, 2, 0}, -1, 1}, kNationalGuard, countOf(kNationalGuard), 10},
    {0, 1, {{100, 500, 0, 0, 0, 10, 0, 0}, -1, 1}, kShowNight, countOf(kShowNight), 54},
    {0, 1, {{100, 500, 50, 0, 5, 2, 0, 0}, -1, 1}, kPoliceNetwork, countOf(kPoliceNetwork), 5},
    {54, 0, {{200, 250, 50, 5, 30, 5, 3, 2}, -1, 1}, kSnowWhite, countOf(kSnowWhite), 6},
    {23, 0, {{200, 400, 30, 0, 20, 0, 0, 0}, -1, 1}, kMadDog, countOf(kMadDog), 0},
    {0, 1, {{200, 400, 100, 10, 50, 0, 0, 0}, -1, 1}, kFalcon, countOf(kFalcon), 0},
};

}  // namespace chapter_rows
