#pragma once
// The kind of a vehicle. It picks the model, texture, paint and engine loop
// (forces/vehicle.cpp, forces/moving_car.cpp); the vehicle state records keep
// it as one byte, so the underlying type stays u8.
#include "base/types.h"

// Unscoped, so a type reads as its byte (compared, printed, stored in the
// missions' i8 fields) while a number never becomes a type without a cast;
// the namespace keeps names such as Tank and Truck clear of the classes.
// Written VehicleType::Name.
namespace vehicle_type {
enum VehicleType : u8 {
  SmallCar = 0,             // parked or driving
  LargeCar = 1,             // parked or driving
  PoliceCar = 2,            // driving
  Tank = 3,                 // both tank variants; the texture tells them apart
  TankVariant = 4,          // the second tank texture; no class builds it
  Motorcycle = 5,
  Truck = 6,
  Speedboat = 7,
  RoamingSmallCar = 8,
  RoamingLargeCar = 9,
  RoamingPoliceCar = 10,
  RoamingTank = 11,         // no class builds it
  RoamingTankVariant = 12,  // no class builds it
  RoamingTruck = 13,
};
}  // namespace vehicle_type
using vehicle_type::VehicleType;

// The police: a fixed paint, the Hostile collision kind, the flashing light,
// and the only ones that heed a police-only alert.
constexpr bool isPolice(VehicleType type) {
  return type == VehicleType::PoliceCar || type == VehicleType::RoamingPoliceCar;
}
