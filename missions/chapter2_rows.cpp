// Chapter 2 (missions 7-12): set-up rows in constructor order, and the rows
// the hooks of 7 and 8 run later from the same seed.
#include "missions/chapter_rows.h"
#include "player/chopper.h"

namespace chapter_rows {

namespace {

// Holds the data of six mission set-ups as constant tables, with no logic of its own. Each Row
// array lists the power-ups, vehicles, men and other units of one mission, and kChapter2Setups at
// the end joins each array to its starting numbers, its row count and a target count. In the drive
// and mob rows a kTarget unit has tag 1 and a kHostile unit tag 0, which tells them apart once
// destroyed. The two arrays outside the unnamed namespace hold rows for later phases, so no set-up
// entry refers to them.
const Row kSicilian[] = {
    drive(9, kTarget, V::Motorcycle, 1, kKeep, kKeep, 0, skillPlusOne(0.25f), fixed(2.5f)),
    drive(10, kTarget, V::Motorcycle, 1, kKeep, kKeep, 0, skillPlusOne(0.25f), fixed(2.5f)),
    drive(4, kTarget, V::Motorcycle, 1, kKeep, kKeep, 0, skillPlusOne(0.25f), fixed(2.5f)),
    drive(3, kTarget, V::Motorcycle, 1, kKeep, kKeep, 0, skillPlusOne(0.25f), fixed(2.5f)),
    powerUp(K::Fuel, ground(4), ground(3)),
    powerUp(K::Fuel, ground(10), ground(9)),
    powerUp(K::MachineGunAmmo, ground(11), ground(10)),
    powerUp(K::Rockets, ground(9), ground(11)),
    powerUp(K::Repair, ground(9), kStart),
};

const Row kTragic[] = {
    drive(3, kTarget, V::SmallCar, 1, 2, 1, -2, skillPlusOne(0.15f), skillPlusOne(0.25f)),
    powerUp(K::Fuel, ground(4), ground(3)),
    powerUp(K::OilCans, ground(4), ground(5)),
    powerUp(K::Repair, ground(4), kStart),
};

// The six containers at anchors 12 to 17 make up the target count of 6 in the set-up entry. The
// two cars and the ten men have tag 0 and add nothing to it.
const Row kBoat[] = {
    powerUp(K::Fuel, ground(12), kStart),
    powerUp(K::Rockets, ground(12), kStart),
    powerUp(K::MachineGunAmmo, ground(12), kStart),
    powerUp(K::Repair, ground(12), kStart),
    containerTarget(12, 3.0f),
    containerTarget(13, 3.0f),
    containerTarget(14, 3.0f),
    containerTarget(15, 3.0f),
    containerTarget(16, 3.0f),
    containerTarget(17, 3.0f),
    drive(20, kHostile, V::LargeCar, 0, kKeep, kKeep, 8, skillPlusOne(0.1f), fixed(8.0f)),
    drive(20, kHostile, V::LargeCar, 0, kKeep, kKeep, 8, skillPlusOne(0.15f), fixed(8.0f)),
    mob(19, kHostile, 10, kKeep, 0, 1, 20.0f, skill(0.5f), fixed(8.0f)),
};

// Equal rows stand for separate units, so the two Fuel rows ask for two power-ups. The cars come
// in pairs at one anchor that differ in a single factor, 0.1 against 0.15. Of the two groups at
// anchor 23, the single man has tag 1 and the eight others tag 0.
const Row kBarbecue[] = {
    powerUp(K::Fuel, midway(23), position(23)),
    powerUp(K::RifleAmmo, midway(23), position(23)),
    powerUp(K::Repair, midway(23), position(23)),
    powerUp(K::Fuel, midway(23), position(23)),
    powerUp(K::RifleAmmo, midway(23), position(23)),
    powerUp(K::Repair, midway(23), position(23)),
    drive(24, kHostile, V::PoliceCar, 0, kKeep, kKeep, 5, skillPlusOne(0.1f), fixed(8.0f)),
    drive(24, kHostile, V::PoliceCar, 0, kKeep, kKeep, 5, skillPlusOne(0.15f), fixed(8.0f)),
    drive(25, kHostile, V::PoliceCar, 0, kKeep, kKeep, 5, skillPlusOne(0.1f), fixed(8.0f)),
    drive(25, kHostile, V::PoliceCar, 0, kKeep, kKeep, 5, skillPlusOne(0.15f), fixed(8.0f)),
    mob(23, kTarget, 1, 0, 1, 1, 20.0f, skillPlusOne(1.0f), skillPlusOne(2.5f)),
    mob(23, kHostile, 8, 5, 0, 1, 20.0f, skillPlusOne(1.0f), skillPlusOne(1.0f)),
    fire(23),
};

const Row kBoxing[] = {
    powerUp(K::Fuel, midway(27), position(27)),
    powerUp(K::MachineGunAmmo, midway(27), position(27)),
    powerUp(K::MachineGunAmmo, midway(27), position(27)),
    powerUp(K::Repair, midway(27), position(27)),
    mob(27, kTarget, 1, 2, 1, 0, 5.0f, skillPlusOne(2.5f), skillPlusOne(4.0f)),
};

// The target count of 2 is the container at 28 plus the car at 29; the cars at 30 and the men at
// 31 are hostile with tag 0.
const Row kDirty[] = {
    powerUp(K::Fuel, point(31), kStart),
    powerUp(K::Rockets, point(31), kStart),
    powerUp(K::Fuel, point(31), kStart),
    powerUp(K::Rockets, point(31), kStart),
    powerUp(K::MachineGunAmmo, point(31), kStart),
    powerUp(K::MachineGunAmmo, point(31), kStart),
    powerUp(K::Repair, point(31), kStart),
    powerUp(K::Repair, point(31), kStart),
    containerTarget(28, 4.0f),
    carTarget(29, kKeep, kKeep, kKeep),
    drive(30, kHostile, V::LargeCar, 0, 7, kKeep, 8, skillPlusOne(0.1f), fixed(8.0f)),
    drive(30, kHostile, V::LargeCar, 0, 7, kKeep, 8, skillPlusOne(0.15f), fixed(8.0f)),
    mob(31, kHostile, 5, kKeep, 0, 1, 10.0f, skill(1.0f), fixed(8.0f)),
    cayuse(31),
    cayuse(31),
};

}  // namespace

// Mission 7's second phase: one armed car (look 8-11) at anchor 11.
const Row kSicilianGetaway[1] = {
    drive(11, kTarget, V::LargeCar, 1, 7, kKeep, 8, skillPlusOne(0.25f), fixed(6.0f), kDrawnLook),
};

// Mission 8's witness phase opens with three more power-ups.
const Row kTragicWitnessPowerUps[3] = {
    powerUp(K::MachineGunAmmo, ground(4), ground(3)),
    powerUp(K::Rockets, ground(4), ground(5)),
    powerUp(K::Missiles, ground(3), ground(5)),
};

// Entries stand in mission order, so the index is the mission number less 7: mission 9 is entry 2,
// kBoat. The size is fixed at 6, so an entry left out would still compile, move the later ones
// down and leave a zero-filled one at the end. countOf follows the arrays by itself, but the last
// number is typed by hand.
const MissionSetup kChapter2Setups[6] = {
    {0, 1, {{200, 300, 10, 0, 0, 0, 0, 0}, -1, 1}, kSicilian, countOf(kSicilian), 4},
    {5, 0, {{0, 0, 0, 0, 0, 0, 0, 10}, WeaponSlot::OilCan, 0}, kTragic, countOf(kTragic), 1},
    {22, 0, {{100, 300, 100, 0, 0, 0, 0, 0}, -1, 1}, kBoat, countOf(kBoat), 6},
    {26, 0, {{450, 0, 0, 0, 0, 0, 0, 0}, -1, 1}, kBarbecue, countOf(kBarbecue), 0},
    {23, 0, {{0, 100, 0, 0, 0, 0, 0, 0}, WeaponSlot::MachineGun, 0}, kBoxing, countOf(kBoxing), 0},
    {0, 1, {{50, 100, 40, 0, 0, 0, 0, 0}, -1, 1}, kDirty, countOf(kDirty), 2},
};

}  // namespace chapter_rows
