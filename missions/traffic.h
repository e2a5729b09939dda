#pragma once
// The road vehicles the traffic and the launch modifiers build, each
// unattached (null when the pool gives nothing).
#include "base/math.h"
#include "base/types.h"
#include "rules/vehicle_type.h"

class Node;
class Road;

Node* newTrafficDrivingCar(VehicleType vehicleType, RandomState seed, Road* road, u8 direction, f32 distance);
Node* newTrafficMotorcycle(RandomState seed, Road* road, u8 direction);
Node* newTrafficTruck(RandomState seed, Road* road, u8 direction);
Node* newTrafficTank(RandomState seed, Road* road, u8 direction, u8 variant);

// From mission 19 on a random police car carries a driver and shows as hostile.
void armPoliceCar(Node* car);

// Under the road as an anonymous child (a street laid again gets fresh traffic).
void attachTraffic(Road* road, Node* vehicle);
