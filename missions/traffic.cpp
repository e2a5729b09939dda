/*
 * Builds street vehicles for a given road and attaches them as a separate step. The newTraffic
 * functions only take a pool block and may return null, which armPoliceCar and attachTraffic
 * accept and ignore. A caller can therefore adjust a vehicle before it joins the road.
 */
#include "missions/traffic.h"

#include "city/road.h"
#include "engine/marker.h"
#include "engine/node.h"
#include "forces/driving_car.h"
#include "forces/tank.h"
#include "forces/truck.h"
#include "forces/vehicle.h"

Node* newTrafficDrivingCar(VehicleType type, RandomState seed, Road* road, u8 direction, f32 distance) {
  return poolNew<DrivingCar>(type, seed, road, direction, distance);
}
Node* newTrafficTank(RandomState seed, Road* road, u8 direction, u8 variant) {
  return poolNew<Tank>(seed, road, direction, 0.0f, (u32)variant);
}
Node* newTrafficMotorcycle(RandomState seed, Road* road, u8 direction) { return poolNew<MC>(seed, road, direction); }
Node* newTrafficTruck(RandomState seed, Road* road, u8 direction) { return poolNew<Truck>(seed, road, direction, 0.0f); }

void armPoliceCar(Node* node) {
  Car* car = dynamic_cast<Car*>(node);
  if (!car) return;
  car->occupantLook = 5;
  // A marker set earlier, such as a mission target's, is kept.
  if (car->kind == MarkerKind::None) Marker::setKind(car, MarkerKind::Hostile);
}

void attachTraffic(Road* road, Node* vehicle) {
  if (vehicle) Node::addChild(road, vehicle, false, 0, true);
}
