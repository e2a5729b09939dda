/*
 * Drives a car along a road by a single distance value, picks its lane, and takes it through an
 * exit onto the next road. Each act advances the distance, handles the road's end, keeps space to
 * neighbours in the lane, and then lets MovingCar::act do the rest. chooseLane sets the lane
 * origins that the position methods read, so it must run again whenever the road changes. On
 * release a persistent car leaves an egg in the road's list, and hatch rebuilds the right class
 * from it.
 */
#include "forces/driving_car.h"

#include "city/road.h"
#include "city/street_exits.h"
#include "engine/globals.h"
#include "forces/tank.h"
#include "forces/truck.h"

DrivingCar::DrivingCar(VehicleType type, RandomState seedIn, Road* roadIn, u8 directionIn, f32 distanceIn)
    : Actor(Actor::kLinkAtBirth), MovingCar(type, seedIn) {
  distance = distanceIn;
  turnOffset = 0.0f;
  road = roadIn;
  direction = directionIn;
  nextDirection = -1;
  width = type == 0 ? 2.5f : 3.5f;
  // chooseLane reads the road, width and distance set above, and pathPosition needs the lane
  // origin it computes, so this order matters. The placement then starts 0.05 behind the target
  // along the road.
  chooseLane();
  pathPosition(&pathTarget);
  placement.x = pathTarget.x - 0.05f * road->dir.x;
  placement.y = pathTarget.y - 0.05f * road->dir.y;
  placement.z = pathTarget.z - 0.05f * road->dir.z;
}

DrivingCar::DrivingCar(Road* roadIn, const CarState* saved) : Actor(Actor::kLinkAtBirth), MovingCar(saved) {
  turnOffset = 0.0f;
  road = roadIn;
  nextDirection = -1;
  seenFrame = GameGlobals::frame - 2;
  chooseLane();
  pathPosition(&pathTarget);
  placement.x = pathTarget.x - 0.05f * road->dir.x;
  placement.y = pathTarget.y - 0.05f * road->dir.y;
  placement.z = pathTarget.z - 0.05f * road->dir.z;
}

// Starts in the outermost lane and moves inward for slower cars that this one would catch before
// the road ends. On a road 200 long, with both cars 2.5 wide, a car at 100 with speed 0.5 needs
// 200 ticks to the end; this one at 50 with speed 1 would reach 250, beyond 200 - 10, so it takes
// a lane 2.5 further in than the other. Flag 8 keeps it in the outermost lane.
void DrivingCar::chooseLane() {
  laneOffset = road->width - width / 2.0f;
  if (!(road->flags & 8)) {
    for (Node* n = road->firstChild; n && laneOffset > width / 2.0f; n = n->nextSibling) {
      DrivingCar* c = dynamic_cast<DrivingCar*>(n);
      if (!c || c == this) continue;
      const f32 s = c->width + width;
      if (!(c->speedFactor < speedFactor && c->distance > distance - 2.0f * s)) continue;
      const f32 candidate = c->laneOffset - s / 2.0f;
      if (!(candidate < laneOffset)) continue;
      const f32 t = ((f32)road->length - c->distance) / c->speedFactor;
      if (distance + t * speedFactor > (f32)road->length - 2.0f * s) laneOffset = candidate;
    }
  }
  const Vec3& d = road->dir;
  laneOrigin = Vec3{road->start.x - laneOffset * d.z, road->start.y, road->start.z + laneOffset * d.x};
  transformPoint(&laneOriginOuter, &road->world, &laneOrigin);
}

// Uses the origin and direction in world space, while pathPosition gives the same point in the
// road's own space.
void DrivingCar::worldPosition(Vec3* out) {
  const Vec3& d = road->worldDir;
  *out = Vec3{laneOriginOuter.x + distance * d.x, laneOriginOuter.y + distance * d.y,
              laneOriginOuter.z + distance * d.z};
}

void DrivingCar::pathPosition(Vec3* out) {
  const Vec3& d = road->dir;
  *out = Vec3{laneOrigin.x + distance * d.x, laneOrigin.y + distance * d.y, laneOrigin.z + distance * d.z};
}

void DrivingCar::heading(Vec3* out) { *out = road->dir; }

void DrivingCar::act() {
  RandomState* r = &this->CarState::seed;
  distance += speedFactor;
  if (distance > (f32)road->length - 20.0f) {
    // The exit is chosen once, within the last 20 units; nextDirection stays negative until then.
    if (nextDirection < 0) chooseExit(road, direction, r, &nextDirection, &turnOffset);
    if (distance > (f32)road->length - turnOffset) {
      if (takeExit(this, &road, &direction, &nextDirection, &turnOffset, &distance, laneOffset, r, seen != 0,
                   &velocity)) {
        chooseLane();
      } else if (!persistent) {
        release();
        // Nothing may touch the car after its release, so act ends here without reaching
        // MovingCar::act.
        return;
      } else {
        // A persistent car with no exit is not removed; it is set back 5 units before the turning
        // point and tries again when it gets there.
        distance = (f32)road->length - turnOffset - 5.0f;
      }
    }
  }
  if (seen && (randNext(r) & 3u) == 0) {
    // All neighbours are compared with this fixed distance, so a correction for one does not shift
    // the test for the next. Two cars 2.5 wide react within 10 units: one behind pushes this car
    // on, one ahead holds it back.
    const f32 at = distance;
    for (Node* n = road->firstChild; n; n = n->nextSibling) {
      DrivingCar* c = dynamic_cast<DrivingCar*>(n);
      if (!c || c == this) continue;
      const f32 h = (c->width + width) / 2.0f;
      if (!(laneOffset - h < c->laneOffset && c->laneOffset < laneOffset + h)) continue;
      if (at - 4.0f * h < c->distance && c->distance < at) {
        distance += 2.0f * speedFactor;
      } else if (at < c->distance && c->distance < at + 4.0f * h) {
        brakeLights = 10;
        distance -= 2.0f * speedFactor;
      }
    }
  }
  MovingCar::act();
}

// The marker kind is stored beside the egg's own marker, because hatch clears that marker before
// giving the kind to the new car.
void DrivingCar::release() {
  if (persistent && !riderThrown && parent) {
    Vec3 at;
    getPosition(&at);
    EggDrivingCar* egg = poolNew<EggDrivingCar>(&at);
    egg->state = *static_cast<CarState*>(this);
    egg->markerKind = kind;
    egg->vehicleClass = eggClass();
    egg->childId = childId;
    egg->nextEgg = parent->eggs;
    parent->eggs = egg;
    if (kind) Marker::setKind(egg, kind);
  }
  MovingCar::release();
}

EggDrivingCar::EggDrivingCar(const Vec3* at) {
  position = *at;
  childId = 0;
}

void EggDrivingCar::hatch(Node* parent, int id) {
  // Road ids and generated ids can meet in a large area, so the holder is
  // checked rather than assumed.
  Road* road = dynamic_cast<Road*>(parent);
  // If the parent is not a road or the class is unknown, this stays null: no car appears, but the
  // egg's marker is still cleared and the egg freed.
  DrivingCar* v = nullptr;
  if (road) {
    switch (vehicleClass) {
      case DrivingClass::Car:
        v = poolNew<DrivingCar>(road, &state);
        break;
      case DrivingClass::Tank:
        v = poolNew<Tank>(road, &state);
        break;
      case DrivingClass::MC:
        v = poolNew<MC>(road, &state);
        break;
      case DrivingClass::Truck:
        v = poolNew<Truck>(road, &state);
        break;
      default:
        break;
    }
  }
  if (v) Node::addChild(parent, v, true, id, true);
  if (kind) Marker::setKind(this, 0);
  if (v) Marker::setKind(v, markerKind);
  poolFree(this);
}

void EggDrivingCar::release() { releaseMarkedEgg(this); }
