// Chapter 6 (missions 31-36) and the epilogue (37): set-up rows in
// constructor order.
#include "missions/chapter_rows.h"

namespace chapter_rows {

namespace {

// The car comes first and takes the first draw, so the power-ups use draws two to nine. Moving it
// to the end would move the power-ups.
const Row kIrishRegime[] = {
    drive(5, kTarget, V::PoliceCar, 1, kKeep, kKeep, 16, skillPlusOne(0.2f), fixed(16.0f)),
    QD_EIGHT_POWER_UPS(position(5), position(5), K::Rockets),
};

// The F35 draws tenth, after the nine power-ups. Its maximum is worked out from its raised hit
// points, so it enters at 29 per cent of full strength.
const Row kIcarus[] = {
    QD_NINE_POWER_UPS(position(27), position(27)),
    aircraft(AircraftKind::F35, position(27), 100.0f, kTarget, 1, 1.5f, MaxRule::Ratio029),
};

const Row kFinalCurtain[] = {
    QD_NINE_POWER_UPS(position(5), position(5)),
    aircraft(AircraftKind::Cayuse, position(5), 100.0f, kTarget, 1, 4.0f, MaxRule::Full, 2.5f, 1),
};

constexpr Row tank(u8 anchor) {
  return drive(anchor, kTarget, V::TankVariant, 1, kKeep, kKeep, -2, skillPlusOne(0.075f), skillPlusOne(0.5f));
}
// Eight power-ups, two tanks and two aircraft take twelve draws, so the second wave starts at the
// thirteenth. The four tagged rows match the 4 in the set-up.
const Row kFallFromPower[] = {
    QD_EIGHT_POWER_UPS(position(5), position(5), K::Rockets),
    tank(5),
    tank(3),
    aircraft(AircraftKind::F35, ground(5), 50.0f, kTarget, 1),
    aircraft(AircraftKind::Apache, ground(3), 50.0f, kTarget, 1),
};

constexpr Row bike(u8 anchor) {
  return drive(anchor, kTarget, V::Motorcycle, 1, kKeep, kKeep, 0, skillPlusOne(0.25f), fixed(1.8f));
}
// Takes two draws, the look before the seed; a bike takes one.
constexpr Row dealer(u8 anchor, VehicleType type, i8 look) {
  return drive(anchor, kTarget, type, 1, 0, kKeep, look, skillPlusOne(0.2f), fixed(3.0f), kDrawnLook);
}
const Row kCartel[] = {
    QD_EIGHT_POWER_UPS(position(9), position(9), K::Rockets),
    bike(9),
    bike(10),
    bike(4),
    bike(3),
    bike(9),
    bike(10),
    bike(4),
    bike(3),
    dealer(9, V::SmallCar, 0),
    dealer(10, V::SmallCar, 0),
    dealer(11, V::LargeCar, 8),
    dealer(11, V::LargeCar, 16),
};

constexpr Row limousine() {
  return drive(11, kTarget, V::SmallCar, 1, 2, kKeep, -2, skillPlusOne(0.2f), fixed(3.0f));
}
// Identical rows from one anchor: only the seed drawn for each tells the cars apart.
const Row kSweetDreams[] = {
    QD_EIGHT_POWER_UPS(position(11), position(11), K::MachineGunAmmo),
    limousine(),
    limousine(),
    limousine(),
};

constexpr SpotRef kPark = position(117);
// The look of 0 is not used, as LowBits puts a drawn 0 to 3 in its place. Speed is 2 x s, so it is
// 0 at a skill factor of 0.
constexpr Row crowd(u8 anchor) {
  return mob(anchor, kTarget, 10, 0, 1, 1, 20.0f, skill(2.0f), skillPlusOne(0.5f), LookRule::LowBits);
}
constexpr Row strollers(u8 anchor) {
  return mob(anchor, kTarget, 2, 0, 1, 1, 2.0f, fixed(0.5f), skillPlusOne(0.5f), LookRule::LowBits);
}
// With tag 0 and the hostile marker, the guard cars are not part of the count of 36.
constexpr Row guardCar() {
  return drive(120, kHostile, V::LargeCar, 0, kKeep, kKeep, 16, skillPlusOne(0.2f), fixed(8.0f));
}
// Two crowds of 10 and eight pairs make 20 + 16 = 36, the target count in the set-up. Change one
// and the other must follow.
const Row kWalkInThePark[] = {
    powerUp(K::Fuel, kPark, kPark),
    powerUp(K::Fuel, kPark, kPark),
    powerUp(K::MachineGunAmmo, kPark, kPark),
    powerUp(K::Repair, kPark, kPark),
    powerUp(K::Repair, kPark, kPark),
    powerUp(K::Repair, kPark, kPark),
    powerUp(K::Repair, kPark, kPark),
    powerUp(K::Rockets, kPark, kPark),
    powerUp(K::Missiles, kPark, kPark),
    powerUp(K::Missiles, kPark, kPark),
    crowd(117),
    crowd(119),
    guardCar(),
    guardCar(),
    strollers(121),
    strollers(122),
    strollers(123),
    strollers(124),
    strollers(125),
    strollers(126),
    strollers(127),
    strollers(128),
};

}  // namespace

// Mission 34's second wave: three armed cars from the same streets.
const Row kFallFromPowerSecondWave[3] = {
    drive(5, kTarget, V::LargeCar, 1, 7, kKeep, 16, skillPlusOne(0.2f), skillPlusOne(1.5f)),
    drive(3, kTarget, V::LargeCar, 1, 7, kKeep, 16, skillPlusOne(0.2f), skillPlusOne(1.5f)),
    drive(4, kTarget, V::LargeCar, 1, 7, kKeep, 16, skillPlusOne(0.2f), skillPlusOne(1.5f)),
};

// Indexed by mission number less 31, so the order must stay 31 to 37. The target count is typed by
// hand and has to match the tagged units in the rows, save in the first three, whose classes keep
// no count.
const MissionSetup kChapter6Setups[7] = {
    {0, 1, {{100, 500, 50, 3, 5, 0, 0, 1}, -1, 1}, kIrishRegime, countOf(kIrishRegime), 0},
    {23, 0, {{200, 400, 30, 0, 20, 0, 0, 0}, -1, 1}, kIcarus, countOf(kIcarus), 0},
    {0, 1, {{20, 350, 5, 0, 5, 0, 0, 0}, -1, 1}, kFinalCurtain, countOf(kFinalCurtain), 0},
    {0, 1, {{100, 500, 50, 10, 25, 0, 5, 10}, -1, 1}, kFallFromPower, countOf(kFallFromPower), 4},
    {0, 1, {{100, 500, 50, 3, 5, 0, 0, 1}, -1, 1}, kCartel, countOf(kCartel), 12},
    {0, 1, {{100, 500, 50, 3, 5, 0, 0, 1}, -1, 1}, kSweetDreams, countOf(kSweetDreams), 3},
    // Over the park, at the home pad's height.
    {84, 0, {{100, 500, 10, 0, 0, 0, 0, 0}, -1, 1}, kWalkInThePark, countOf(kWalkInThePark), 36, 73.0486f},
};

}  // namespace chapter_rows
