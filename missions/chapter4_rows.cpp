// Chapter 4 (missions 19-24): set-up rows in constructor order.
#include "missions/chapter_rows.h"

namespace chapter_rows {

namespace {

// Supplies the rows and starting numbers for six missions, most of them with a single target or
// none in the rows. Spots used by many rows are named once as a SpotRef, so moving a mission's
// supplies means changing one constant. The macro rows expand inside the array before countOf
// measures it, so the row counts in kChapter4Setups include them.
constexpr SpotRef kRuizDrop = position(23);
const Row kRuiz[] = {
    powerUp(K::Fuel, kRuizDrop, kRuizDrop),
    powerUp(K::RifleAmmo, kRuizDrop, kRuizDrop),
    powerUp(K::Repair, kRuizDrop, kRuizDrop),
    powerUp(K::Fuel, kRuizDrop, kRuizDrop),
    powerUp(K::RifleAmmo, kRuizDrop, kRuizDrop),
    powerUp(K::OilCans, kRuizDrop, kRuizDrop),
    drive(24, kTarget, V::LargeCar, 1, 1, kKeep, 16, skillPlusOne(0.325f), skillPlusOne(0.5f, 1.0f)),
};

constexpr SpotRef kVilla = position(62);
// Targets of four kinds make up the 12 in the set-up entry: two cars, six men, two meshes and two
// roaming cars. The men are one row but count as six.
const Row kBorghese[] = {
    powerUp(K::Fuel, kVilla, kVilla),
    powerUp(K::Fuel, kVilla, kVilla),
    powerUp(K::Rockets, kVilla, kVilla),
    powerUp(K::Missiles, kVilla, kVilla),
    powerUp(K::Missiles, kVilla, kVilla),
    powerUp(K::MachineGunAmmo, kVilla, kStart),
    powerUp(K::Rockets, kVilla, kStart),
    powerUp(K::Repair, kVilla, kVilla),
    powerUp(K::Repair, kVilla, kVilla),
    carTarget(60, kKeep, kKeep, kKeep),
    carTarget(61, kKeep, kKeep, kKeep),
    mob(62, kTarget, 6, kKeep, 1, 1, 8.0f, skill(1.0f), skillPlusOne(2.0f)),
    meshTarget(63, skillPlusOne(10.0f)),
    meshTarget(64, skillPlusOne(5.0f)),
    roam(65, kTarget, V::RoamingLargeCar, 1, 16, skillPlusOne(0.05f), skillPlusOne(0.5f), 15.0f),
    roam(66, kTarget, V::RoamingLargeCar, 1, 8, skillPlusOne(0.05f), skillPlusOne(0.5f), 15.0f),
};

// The tank is the only tagged unit, and the mission ends with the first tagged kill.
const Row kCarlos[] = {
    drive(5, kTarget, V::Tank, 1, kKeep, kKeep, -2, skillPlusOne(0.075f), skill(2.0f)),
    QD_NINE_POWER_UPS(ground(5), ground(5)),
};

// The drops float over the water at the wreck.
constexpr SpotRef kWreck = point(67, 69.0f);
// The man at anchor 67 is the one target; the thirteen men at 68 have tag 0, so killing them does
// not win. The supplies use the same anchor as the man.
const Row kDeadInTheWater[] = {
    powerUp(K::Fuel, kWreck, kWreck),
    powerUp(K::Fuel, kWreck, kWreck),
    powerUp(K::MachineGunAmmo, kWreck, kWreck),
    powerUp(K::MachineGunAmmo, kWreck, kWreck),
    powerUp(K::MachineGunAmmo, kWreck, kWreck),
    powerUp(K::Repair, kWreck, kWreck),
    powerUp(K::Repair, kWreck, kWreck),
    powerUp(K::Repair, kWreck, kWreck),
    powerUp(K::Repair, kWreck, kWreck),
    manTarget(67, 4.0f),
    mob(68, kHostile, 13, kKeep, 0, 1, 3.0f, skill(1.0f), skillPlusOne(1.0f), LookRule::Fixed, 8.0f),
};

// Near the special site, where the prisoners are.
constexpr SpotRef kPrisonSupplies = at(-1515.0f, 10.5411f, -1930.0f);
// Holds supplies only. The mission class adds its targets to the count as it makes them, which is
// why the set-up entry ends in 0.
const Row kPrisonRiot[] = {
    powerUp(K::Fuel, kPrisonSupplies, kPrisonSupplies),
    powerUp(K::Fuel, kPrisonSupplies, kPrisonSupplies),
    powerUp(K::Rockets, kPrisonSupplies, kPrisonSupplies),
    powerUp(K::MachineGunAmmo, kPrisonSupplies, kPrisonSupplies),
    powerUp(K::Missiles, kPrisonSupplies, kPrisonSupplies),
    powerUp(K::Repair, kPrisonSupplies, kPrisonSupplies),
    powerUp(K::Repair, kPrisonSupplies, kPrisonSupplies),
};

const Row kDogfight[] = {
    QD_NINE_POWER_UPS(ground(5), ground(5)),
    aircraft(AircraftKind::Apache, ground(5), 100.0f, kTarget, 1),
};

}  // namespace

// Entry 0 is mission 19. Five entries end in 0: four belong to classes that win on the first
// tagged kill, and the prison riot keeps its own count. Only kBorghese needs a number that agrees
// with its rows.
const MissionSetup kChapter4Setups[6] = {
    {26, 0, {{500, 0, 0, 0, 0, 0, 0, 10}, -1, 1}, kRuiz, countOf(kRuiz), 0},
    {0, 1, {{100, 250, 10, 0, 2, 0, 0, 2}, -1, 1}, kBorghese, countOf(kBorghese), 12},
    {0, 1, {{200, 200, 30, 5, 7, 0, 0, 0}, -1, 1}, kCarlos, countOf(kCarlos), 0},
    {0, 1, {{100, 250, 0, 0, 0, 0, 0, 0}, -1, 1}, kDeadInTheWater, countOf(kDeadInTheWater), 0},
    {43, 0, {{100, 250, 50, 0, 20, 5, 1, 2}, -1, 1}, kPrisonRiot, countOf(kPrisonRiot), 0},
    {0, 1, {{200, 400, 30, 0, 10, 0, 0, 0}, -1, 1}, kDogfight, countOf(kDogfight), 0},
};

}  // namespace chapter_rows
