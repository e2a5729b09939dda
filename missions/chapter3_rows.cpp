// Chapter 3 (missions 13-18): set-up rows in constructor order.
#include "missions/chapter_rows.h"
#include "player/chopper.h"

namespace chapter_rows {

namespace {

// Lists what six missions place at set-up and, in kChapter3Setups, the numbers each of them starts
// with. A unit's tag decides whether its loss reaches the mission's count-down: target rows have
// one, while hostile drive, mob and roam rows pass 0. The last number of a set-up entry has to
// agree with the target rows above it, so the two are edited together. Here the two car targets
// give 2, and the six cars at anchor 35 and the five men at 34 count for nothing.
const Row kGrease[] = {
    powerUp(K::Fuel, point(34), kStart),
    powerUp(K::Rockets, point(34), kStart),
    powerUp(K::Rockets, point(34), kStart),
    powerUp(K::MachineGunAmmo, point(34), kStart),
    powerUp(K::Repair, point(34), kStart),
    carTarget(32, kKeep, kKeep, kKeep),
    carTarget(33, kKeep, kKeep, kKeep),
    drive(35, kHostile, V::LargeCar, 0, kKeep, kKeep, 8, skillPlusOne(0.1f), fixed(8.0f)),
    drive(35, kHostile, V::LargeCar, 0, kKeep, kKeep, 8, skillPlusOne(0.15f), fixed(8.0f)),
    drive(35, kHostile, V::LargeCar, 0, kKeep, kKeep, 16, skillPlusOne(0.2f), fixed(8.0f)),
    drive(35, kHostile, V::LargeCar, 0, kKeep, kKeep, 8, skillPlusOne(0.1f), fixed(8.0f)),
    drive(35, kHostile, V::LargeCar, 0, kKeep, kKeep, 8, skillPlusOne(0.15f), fixed(8.0f)),
    drive(35, kHostile, V::LargeCar, 0, kKeep, kKeep, 8, skillPlusOne(0.2f), fixed(8.0f)),
    mob(34, kHostile, 5, kKeep, 0, 1, 15.0f, skill(1.0f), fixed(8.0f)),
};

// Each target car is armed with homing missiles, look 16-19 from one draw.
const Row kSharks[] = {
    carTarget(36, kKeep, kKeep, 16, kDrawnLook),
    carTarget(37, kKeep, kKeep, 16, kDrawnLook),
    carTarget(38, kKeep, kKeep, 16, kDrawnLook),
    carTarget(39, kKeep, kKeep, 16, kDrawnLook),
    powerUp(K::Fuel, position(36), kStart),
    powerUp(K::Fuel, position(36), kStart),
    powerUp(K::Rockets, position(36), kStart),
    powerUp(K::MachineGunAmmo, position(36), position(39)),
    powerUp(K::Rockets, position(36), position(39)),
    powerUp(K::Missiles, position(36), position(39)),
    powerUp(K::Missiles, position(36), position(39)),
    powerUp(K::Repair, position(36), kStart),
    cayuse(38),
};

// Three groups of seven tagged men give the count of 21 in the set-up entry. A change to a group's
// size, the third argument of mob, must be carried over there: groups of eight would need 24.
const Row kBirthday[] = {
    powerUp(K::Fuel, point(40), kStart),
    powerUp(K::GasGrenades, point(40), kStart),
    powerUp(K::GasGrenades, point(40), kStart),
    powerUp(K::Repair, point(40), kStart),
    mob(40, kTarget, 7, kKeep, 1, 1, 8.0f, skill(3.0f), skillPlusOne(0.5f)),
    mob(41, kTarget, 7, kKeep, 1, 1, 8.0f, skill(3.0f), skillPlusOne(0.5f)),
    mob(42, kTarget, 7, kKeep, 1, 1, 8.0f, skill(3.0f), skillPlusOne(0.5f)),
    cayuse(40),
    cayuse(40),
};

// Only the two mesh targets count. A roam row has no counterpart to the two kKeep arguments of
// drive, so the look is its fifth argument and not its seventh: 16 here, as in the two drive rows
// at anchor 46.
const Row kStallion[] = {
    powerUp(K::Fuel, point(44), kStart),
    powerUp(K::Fuel, point(44), point(44)),
    powerUp(K::Rockets, point(44), point(44)),
    powerUp(K::MachineGunAmmo, point(44), kStart),
    powerUp(K::Rockets, point(44), kStart),
    powerUp(K::Repair, point(44), kStart),
    meshTarget(44, skillPlusOne(50.0f)),
    meshTarget(45, skillPlusOne(50.0f)),
    drive(46, kHostile, V::LargeCar, 0, kKeep, kKeep, 16, skillPlusOne(0.15f), fixed(8.0f)),
    drive(46, kHostile, V::LargeCar, 0, kKeep, kKeep, 16, skillPlusOne(0.2f), fixed(8.0f)),
    mob(48, kHostile, 4, kKeep, 0, 1, 8.0f, skill(1.0f), fixed(8.0f)),
    mob(49, kHostile, 4, kKeep, 0, 1, 8.0f, skill(1.0f), fixed(8.0f)),
    roam(47, kHostile, V::RoamingLargeCar, 0, 16, skillPlusOne(0.15f), fixed(16.0f), 15.0f),
};

// The two cannons are the whole target count; the fifteen men and the two cars guard them with tag
// 0, so the mission can be won while they are still alive.
const Row kManila[] = {
    powerUp(K::Fuel, point(50), kStart),
    powerUp(K::Fuel, point(50), point(50)),
    powerUp(K::Missiles, point(50), point(50)),
    powerUp(K::Missiles, point(50), kStart),
    powerUp(K::Rockets, point(50), kStart),
    powerUp(K::Repair, point(50), kStart),
    cannonTarget(50, skill(1.0f)),
    cannonTarget(51, skill(1.0f)),
    drive(53, kHostile, V::LargeCar, 0, kKeep, kKeep, 16, skillPlusOne(0.15f), fixed(8.0f)),
    drive(53, kHostile, V::LargeCar, 0, kKeep, kKeep, 16, skillPlusOne(0.2f), fixed(8.0f)),
    mob(52, kHostile, 15, kKeep, 0, 1, 15.0f, skill(1.5f), fixed(8.0f)),
};

// Here the police are the targets, so each car and man has tag 1: four drive rows, two roam rows
// and one group of fifteen make 4 + 2 + 15 = 21. That is the starting count only, since addTargets
// can change it later.
const Row kHeist[] = {
    powerUp(K::Fuel, point(56), kStart),
    powerUp(K::Fuel, point(56), point(56)),
    powerUp(K::Missiles, point(56), point(56)),
    powerUp(K::Missiles, point(56), kStart),
    powerUp(K::Rockets, point(56), kStart),
    powerUp(K::Repair, point(56), kStart),
    drive(58, kTarget, V::PoliceCar, 1, kKeep, kKeep, 5, skillPlusOne(0.1f), fixed(2.0f)),
    drive(58, kTarget, V::PoliceCar, 1, kKeep, kKeep, 16, skillPlusOne(0.2f), fixed(2.0f)),
    drive(59, kTarget, V::PoliceCar, 1, kKeep, kKeep, 5, skillPlusOne(0.1f), fixed(2.0f)),
    drive(59, kTarget, V::PoliceCar, 1, kKeep, kKeep, 16, skillPlusOne(0.2f), fixed(2.0f)),
    roam(55, kTarget, V::RoamingPoliceCar, 1, 16, skillPlusOne(0.075f), fixed(3.0f), 15.0f),
    roam(56, kTarget, V::RoamingPoliceCar, 1, 8, skillPlusOne(0.075f), fixed(3.0f), 15.0f),
    mob(57, kTarget, 15, 5, 1, 1, 15.0f, skill(1.5f), skillPlusOne(0.5f, 1.0f)),
};

}  // namespace

// Entry 0 is mission 13 and entry 5 mission 18. The last number is the count-down's start: one set
// too high could never be used up by kills, and one too low would end the mission while targets
// remain. In the first two fields, an entry has either a nonzero number and 0, or 0 and 1. The
// entry that names GasGrenade with a 0 after it gives a nonzero amount in one place alone, the 3.
const MissionSetup kChapter3Setups[6] = {
    {0, 1, {{200, 500, 200, 0, 2, 0, 0, 0}, -1, 1}, kGrease, countOf(kGrease), 2},
    {1, 0, {{100, 250, 75, 0, 0, 0, 0, 0}, -1, 1}, kSharks, countOf(kSharks), 4},
    {0, 1, {{0, 0, 0, 0, 0, 3, 0, 0}, WeaponSlot::GasGrenade, 0}, kBirthday, countOf(kBirthday), 21},
    {43, 0, {{100, 250, 10, 0, 2, 0, 0, 2}, -1, 1}, kStallion, countOf(kStallion), 2},
    {54, 0, {{200, 250, 50, 0, 20, 1, 2, 2}, WeaponSlot::Bomb, 1}, kManila, countOf(kManila), 2},
    {0, 1, {{200, 250, 20, 0, 2, 1, 0, 5}, -1, 1}, kHeist, countOf(kHeist), 21},
};

}  // namespace chapter_rows
