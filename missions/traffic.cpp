#include "missions/traffic.h"

#include "city/road.h"
#include "engine/marker.h"
#include "engine/node.h"
#include "forces/vehicle.h"

// The moving vehicle classes join these as they arrive; until then a street
// gets no ground traffic.
Node* newTrafficDrivingCar(u8, RandomState, Road*, u8, f32) { return nullptr; }
Node* newTrafficMotorcycle(RandomState, Road*, u8) { return nullptr; }
Node* newTrafficTruck(RandomState, Road*, u8) { return nullptr; }
Node* newTrafficTank(RandomState, Road*, u8, u8) { return nullptr; }

void armPoliceCar(Node* node) {
  Car* car = dynamic_cast<Car*>(node);
  if (!car) return;
  car->occupantLook = 5;
  if (car->kind == MarkerKind::None) Marker::setKind(car, MarkerKind::Hostile);
}

void attachTraffic(Road* road, Node* vehicle) {
  if (vehicle) Node::addChild(road, vehicle, false, 0, true);
}
