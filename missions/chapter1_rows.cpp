// Chapter 1 (missions 1-6): set-up rows in constructor order.
#include "missions/chapter_rows.h"

namespace chapter_rows {

namespace {

// One target is enough here, as the mission ends on the first. The power-ups use the same number 1
// as the car row.
const Row kBruno[] = {
    carTarget(1, 1, V::LargeCar, kKeep),
    powerUp(K::Fuel, ground(1), kStart),
    powerUp(K::RifleAmmo, ground(1), kStart),
    powerUp(K::Repair, ground(1), kStart),
};

// Both motorcycles are targets and differ only in their first number, 3 or 4, which the power-up
// rows use again. The mission's count in kChapter1Setups must stay at 2 to match them.
const Row kCourt[] = {
    drive(3, kTarget, V::Motorcycle, 1, kKeep, kKeep, -2, skillPlusOne(0.25f), fixed(2.5f)),
    drive(4, kTarget, V::Motorcycle, 1, kKeep, kKeep, -2, skillPlusOne(0.25f), fixed(2.5f)),
    powerUp(K::Fuel, ground(4), ground(3)),
    powerUp(K::MachineGunAmmo, ground(3), kStart),
    powerUp(K::Repair, ground(4), kStart),
};

// The only row list of this chapter without a repair power-up.
const Row kSullivan[] = {
    drive(5, kTarget, V::Truck, 1, 0, 0, -2, skillPlusOne(0.15f), fixed(8.0f)),
    powerUp(K::Fuel, ground(5), kStart),
    powerUp(K::Rockets, ground(5), kStart),
};

// Apart from its first number the car row passes kKeep throughout, where kBruno names a vehicle
// and a count.
const Row kCruise[] = {
    carTarget(2, kKeep, kKeep, kKeep),
    powerUp(K::Fuel, ground(2), kStart),
    powerUp(K::Missiles, ground(2), kStart),
    powerUp(K::Repair, ground(2), kStart),
};

// The police cars are kHostile, not kTarget, so the 5 in the setup table matches the mob row
// alone.
const Row kIrishGold[] = {
    drive(7, kHostile, V::PoliceCar, 0, kKeep, kKeep, 5, skillPlusOne(0.1f), fixed(2.0f)),
    drive(8, kHostile, V::PoliceCar, 0, kKeep, kKeep, 5, skillPlusOne(0.1f), fixed(2.0f)),
    mob(6, kTarget, 5, kKeep, 1, 1, 20.0f, skill(1.0f), fixed(4.0f)),
    powerUp(K::Fuel, kStart, kStart),
    powerUp(K::MachineGunAmmo, position(6), position(5)),
    powerUp(K::Repair, kStart, position(0)),
};

// Each car draws its occupant look (0-3) before its seed.
const Row kStampede[] = {
    drive(9, kTarget, V::LargeCar, 1, 2, kKeep, 0, skillPlusOne(0.2f), fixed(4.0f), kDrawnLook),
    drive(10, kTarget, V::LargeCar, 1, 4, kKeep, 0, skillPlusOne(0.2f), fixed(4.0f), kDrawnLook),
    drive(11, kTarget, V::LargeCar, 1, 6, kKeep, 0, skillPlusOne(0.2f), fixed(4.0f), kDrawnLook),
    powerUp(K::Fuel, ground(10), ground(9)),
    powerUp(K::MachineGunAmmo, ground(11), ground(10)),
    powerUp(K::Rockets, ground(9), ground(11)),
    powerUp(K::Repair, ground(9), kStart),
};

}  // namespace

// Entries stand in mission order: kBruno, mission 1, is entry 0 and kStampede, mission 6, is entry
// 5. The last number matches the targets in the rows where a mission counts them: 2 motorcycles,
// the mob of 5 and 3 cars. It is 0 for the missions that end on their first target. Adding or
// removing a target row there means changing this number as well, while countOf follows the row
// array by itself.
const MissionSetup kChapter1Setups[6] = {
    {5, 0, {{100, 0, 0, 0, 0, 0, 0, 0}, -1, 1}, kBruno, countOf(kBruno), 0},
    {0, 1, {{200, 300, 0, 0, 0, 0, 0, 0}, -1, 1}, kCourt, countOf(kCourt), 2},
    {0, 1, {{20, 0, 5, 0, 0, 0, 0, 0}, -1, 1}, kSullivan, countOf(kSullivan), 0},
    {0, 1, {{100, 150, 0, 0, 0, 0, 0, 0}, -1, 1}, kCruise, countOf(kCruise), 0},
    {5, 0, {{50, 100, 0, 0, 0, 0, 0, 0}, -1, 1}, kIrishGold, countOf(kIrishGold), 5},
    {0, 1, {{200, 150, 0, 0, 0, 0, 0, 0}, -1, 1}, kStampede, countOf(kStampede), 3},
};

}  // namespace chapter_rows
