/*
 * Drives cars, boats and trucks about inside a rectangle without a planned route. act() bends the
 * course by a fading random drift, by the nearest obstacle and by the edges, moves placement and
 * then hands over to MovingCar::act(). A persistent vehicle that is released leaves an egg in its
 * parent's list with its state and world position, and hatch() builds the same class of vehicle
 * from it again. The last function enters the spawners in the shared table.
 */
#include "forces/roaming_car.h"

#include <GL/gl.h>

#include <cmath>

#include "effects/effect_node.h"
#include "effects/water_drop.h"
#include "engine/collision.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/renderer.h"
#include "engine/globals.h"
#include "engine/mesh_data.h"
#include "engine/sound/sound.h"
#include "forces/car_wreck.h"
#include "forces/truck.h"
#include "forces/vehicle.h"
#include "rules/spawn_table.h"

static_assert(sizeof(RoamingCar) <= 2048, "RoamingCar must fit the largest pool class");
static_assert(sizeof(SpeedBoat) <= 2048, "SpeedBoat must fit the largest pool class");
static_assert(sizeof(RoamingTruck) <= 2048, "RoamingTruck must fit the largest pool class");
static_assert(sizeof(EggRoamingCar) <= 2048, "EggRoamingCar must fit the largest pool class");

namespace {

const f32 kWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};
const f32 kHalfGrey[4] = {0.5f, 0.5f, 0.5f, 1.0f};

// Without an effects layer nobody would own the node, so it is released at once.
void attachEffectNode(Node* layer, Node* n) {
  if (layer)
    Node::addChild(layer, n, false, -1, true);
  else
    n->release();
}

// A point of the vehicle's parent frame in world coordinates.
void parentToWorld(const Node* n, const Vec3* local, Vec3* out) {
  if (n->parent)
    transformPoint(out, &n->parent->world, local);
  else
    *out = *local;
}

Node* spawnRoamingCar(VehicleType type, RandomState seed, const Vec3* lo, const Vec3* hi) {
  return poolNew<RoamingCar>(type, seed, lo, hi);
}
Node* spawnSpeedBoat(RandomState seed, const Vec3* lo, const Vec3* hi) { return poolNew<SpeedBoat>(seed, lo, hi); }
Node* spawnRoamingTruck(RandomState seed, const Vec3* lo, const Vec3* hi) {
  return poolNew<RoamingTruck>(seed, lo, hi);
}
// Gives null for a node that is not a Car. The pointer leads into the car itself and ends with it.
f32* roamingSpeedFactor(Node* n) {
  Car* c = dynamic_cast<Car*>(n);
  return c ? &c->speedFactor : nullptr;
}

}  // namespace

RoamingCar::RoamingCar(VehicleType type, RandomState s, const Vec3* lo, const Vec3* hi)
    : Actor(Actor::kLinkAtBirth), MovingCar(type, s) {
  // Roaming traffic goes at half the factor the base class chose.
  speedFactor *= 0.5f;
  areaMin = *lo;
  areaMax = *hi;
  placement.x = (lo->x + hi->x) * 0.5f;
  placement.y = (lo->y + hi->y) * 0.5f;
  placement.z = (lo->z + hi->z) * 0.5f;
  // Comes last because it starts from placement, which is the middle of the area by now.
  startCourse();
}

RoamingCar::RoamingCar(const Vec3* position, const CarState* state)
    : Actor(Actor::kLinkAtBirth), MovingCar(state) {
  placement = Placement{position->x, position->y, position->z, 0.0f, 0.0f, 0.0f};
  startCourse();
}

// Picks a random level direction and measures the vehicle. placement and mesh must be set
// beforehand. The target lies one unit along the course and placement ends 0.05 behind it, so the
// vehicle moves 0.95 units from where it was put. The radius is half the diagonal of the mesh
// bounds.
void RoamingCar::startCourse() {
  randVector(&course, &this->CarState::seed);
  course.y = 0.0f;
  normalize(&course);
  pathTarget = Vec3{placement.x + course.x, placement.y + course.y, placement.z + course.z};
  placement.x = pathTarget.x - 0.05f * course.x;
  placement.y = pathTarget.y - 0.05f * course.y;
  placement.z = pathTarget.z - 0.05f * course.z;
  Box b;
  meshBounds(&b, mesh);
  const Vec3 span{b.max[0] - b.min[0], b.max[1] - b.min[1], b.max[2] - b.min[2]};
  radius = approxLength(&span) / 2.0f;
  steer = Vec3{0.0f, 0.0f, 0.0f};
}

void RoamingCar::worldPosition(Vec3* out) {
  const Vec3 local{placement.x, placement.y, placement.z};
  parentToWorld(this, &local, out);
}

void RoamingCar::pathPosition(Vec3* out) {
  *out = Vec3{placement.x + course.x, placement.y + course.y, placement.z + course.z};
}

void RoamingCar::heading(Vec3* out) { *out = course; }

void RoamingCar::act() {
  Vec3 pos{placement.x, placement.y, placement.z};
  // Runs about once in 16 ticks and only in view; one run in eight replaces the drift with a new
  // one.
  if (seen && (GameGlobals::tick & 3u) == 0 && (randNext(&this->CarState::seed) & 3u) == 0) {
    if ((randNext(&this->CarState::seed) & 7u) == 0) {
      Vec3 r;
      randVector(&r, &this->CarState::seed);
      steer = Vec3{0.02f * r.x, 0.0f, 0.02f * r.z};
    }
    // Where it will be in 30 ticks: keep clear of what stands there.
    const Vec3 ahead{pos.x + course.x * speedFactor * 30.0f, pos.y + course.y * speedFactor * 30.0f,
                     pos.z + course.z * speedFactor * 30.0f};
    Node* best = nullptr;
    f32 bestD = 10.0f;
    if (parent) {
      for (Node* c = parent->firstChild; c; c = c->nextSibling) {
        // Looks through siblings only, whose placements are in the same frame, and skips itself
        // and whatever has no Collide flag on it or below it.
        if (c == this || !((c->passFlags | c->subtreePassFlags) & PassFlag::Collide)) continue;
        const Vec3 d{c->placement.x - ahead.x, c->placement.y - ahead.y, c->placement.z - ahead.z};
        const f32 dist = approxLength(&d) - c->sphere.radius;
        if (dist < bestD) {
          bestD = dist;
          best = c;
        }
      }
    }
    if (best) {
      Vec3 away{pos.x - best->placement.x, 0.0f, pos.z - best->placement.z};
      normalize(&away);
      const f32 d = bestD > 0.0f ? bestD : 0.0f;
      // The push is 0.025 at contact and about 0.011 at 10 units. It points away from where the
      // vehicle is now, although the neighbour was chosen by where it will be.
      const f32 w = 0.1f / (d / 2.0f + 4.0f);
      steer.x += away.x * w;
      steer.z += away.z * w;
    }
  }
  vecScaled(&steer, &steer, 0.99f);
  const f32 D = 2.0f * radius;
  // Edges begin to turn it two radii away. With radius 3 and factor 0.12, D is 6 and k is 0.02, so
  // being 2 units inside that band adds 0.04 to the course.
  const f32 k = speedFactor / D;
  vecAddTo(&course, &steer);
  const f32 a = (areaMin.x + D) - pos.x;
  if (a > 0.0f) course.x += k * a;
  const f32 b = pos.x - (areaMax.x - D);
  if (b > 0.0f) course.x -= k * b;
  const f32 c = (areaMin.z + D) - pos.z;
  if (c > 0.0f) course.z += k * c;
  const f32 e = pos.z - (areaMax.z - D);
  if (e > 0.0f) course.z -= k * e;
  // Back to length 1, so speedFactor remains the distance covered per tick however hard it was
  // steered.
  vecScaled(&course, &course, invLength(&course));
  pos.x += course.x * speedFactor;
  pos.y += course.y * speedFactor;
  pos.z += course.z * speedFactor;
  // The bending above can be too slow for a head-on approach; this keeps the centre one radius
  // from the edge.
  if (pos.x < areaMin.x + radius)
    pos.x = areaMin.x + radius;
  else if (pos.x > areaMax.x - radius)
    pos.x = areaMax.x - radius;
  if (pos.z < areaMin.z + radius)
    pos.z = areaMin.z + radius;
  else if (pos.z > areaMax.z - radius)
    pos.z = areaMax.z - radius;
  placement.x = pos.x;
  placement.y = pos.y;
  placement.z = pos.z;
  // Runs last, so the base class works with this tick's position.
  MovingCar::act();
}

// Leaves an egg unless riderThrown is set or there is no parent to hold it. The position is kept
// in world coordinates and the egg goes to the head of the parent's list. All this precedes the
// base release, while parent, kind and childId are still at hand.
void RoamingCar::release() {
  if (persistent && !riderThrown && parent) {
    Vec3 at;
    getPosition(&at);
    EggRoamingCar* egg = poolNew<EggRoamingCar>(&at);
    egg->state = *static_cast<const CarState*>(this);
    egg->markerKind = kind;
    egg->vehicleClass = eggClass();
    egg->childId = childId;
    egg->nextEgg = parent->eggs;
    parent->eggs = egg;
    // A sleeping target stays on the radar where it was.
    Marker::setKind(egg, kind);
  }
  MovingCar::release();
}

// ---- speedboat ----

SpeedBoat::SpeedBoat(RandomState s, const Vec3* lo, const Vec3* hi)
    : Actor(Actor::kLinkAtBirth), RoamingCar(VehicleType::Speedboat, s, lo, hi) {
  colour = 0;
  mass = 6000.0f;
  armour = 0.3f;
  hitPoints = maxHitPoints = scaledHitPoints(10.0f);
  collisionKinds |= CollisionKind::Hostile;
}

SpeedBoat::SpeedBoat(const Vec3* position, const CarState* state)
    : Actor(Actor::kLinkAtBirth), RoamingCar(position, state) {}

// While dyingCountdown runs, the boat sinks 0.0125 per tick, 2.25 units over 180 ticks, and still
// glides along its course. The cry with the explosion and the closing splash hang on exact values
// of the countdown, so a step that skipped 120 or 1 would lose them.
void SpeedBoat::act() {
  if (dyingCountdown > 0) {
    placement.y -= 0.0125f;
    if (dyingCountdown == 120) {
      Vec3 at;
      getPosition(&at);
      const f32 pitch = 0.8f + 0.4f * randUnit(&this->CarState::seed);
      if (gSound) gSound->play3D(&at, nullptr, SoundId::DeathCry, 1.0f, pitch, 50.0f);
      Car::explode(this);
    } else if (dyingCountdown == 1) {
      // The splash is set at height 0.2 in the parent's frame and not at the boat, which has sunk
      // by then.
      const Vec3 local{placement.x, 0.2f, placement.z};
      Vec3 at;
      parentToWorld(this, &local, &at);
      attachEffectNode(GameGlobals::effectsLayer, poolNew<WaterDrop>(&at, 1.0f, 4.0f));
    }
  } else if (seen && (GameGlobals::tick & 15u) == 0) {
    // Bow spray.
    const Vec3 bow{0.0f, 0.2f, -4.0f};
    Vec3 at;
    transformPoint(&at, &world, &bow);
    attachEffectNode(GameGlobals::effectsLayer, poolNew<WaterDrop>(&at, 0.5f, 3.0f));
  }
  RoamingCar::act();
}

void SpeedBoat::draw() {
  noteDrawn();
  const f32 s = approxLength(&velocity);
  const f32 t = static_cast<f32>(GameGlobals::tick);
  // Rocking grows with speed, and a boat at rest lies still: at 0.01 units per tick it pitches by
  // up to 2 and rolls by up to 6 degrees. The two periods differ, so the motion does not look like
  // a plain swing.
  f32 p = std::sin(t * 0.25f) * s * 200.0f;
  f32 r = std::sin(t / 5.0f) * s * 600.0f;
  if (dyingCountdown > 0) {
    // Sinking tilts it gradually towards 20 degrees of pitch and 45 of roll: with 90 ticks left it
    // is half that.
    const f32 sunk = 180.0f - static_cast<f32>(dyingCountdown);
    p += 20.0f * sunk / 180.0f;
    r += 45.0f * sunk / 180.0f;
  }
  placement.pitch = p;
  placement.roll = r;
  if (!gRenderer) return;
  // A paint entry has four floats of diffuse colour followed by four of ambient. Both are set back
  // afterwards, so that the next mesh is not tinted.
  const f32* paint = vehicleColours[colour & 7];
  gRenderer->bindTexture(TextureId::PropsAtlas, true);
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, paint);
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, paint + 4);
  meshDrawAt(&world, mesh);
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, kHalfGrey);
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, kWhite);
  drawSheen(this, meshById(MeshId::SpeedboatOverlay), 0.5f);
  // A negative look means nobody is aboard. The low bit also picks the place: odd looks stand aft
  // at 2.5, even ones at the bow at -4.5. Bits 0 and 1 choose the atlas column and bit 2 the row.
  if (occupantLook >= 0) {
    // The gunner at the gun's end, turned with the turret.
    gRenderer->bindTextureClamped(TextureId::PeopleAtlas);
    glPushMatrix();
    glMultMatrixf(world.m);
    glTranslatef(0.0f, 0.75f, (occupantLook & 1) ? 2.5f : -4.5f);
    glRotatef(yaw + 180.0f, 0.0f, 1.0f, 0.0f);
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    glTranslatef(0.25f * static_cast<f32>(occupantLook & 3), (occupantLook & 4) ? 0.5f : 0.0f, 0.0f);
    glMatrixMode(GL_MODELVIEW);
    meshDraw(meshById(MeshId::Occupant));
    glMatrixMode(GL_TEXTURE);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
  }
}

void SpeedBoat::drawShadow() {
  if (far) return;
  meshDrawProjectedAt(&world, mesh);
}

// ---- roaming truck ----

RoamingTruck::RoamingTruck(RandomState s, const Vec3* lo, const Vec3* hi)
    : Actor(Actor::kLinkAtBirth), RoamingCar(VehicleType::RoamingTruck, s, lo, hi) {
  // Replaces the halved factor from the base with 0.03 to 0.10 units per tick, about 1 to 3 units
  // per second.
  speedFactor = 0.03f + 0.07f * randUnit(&this->CarState::seed);
  mass = 5000.0f;
  hitPoints = maxHitPoints = scaledHitPoints(10.0f);
  armour = 0.3f;
  // Needs the paint colour, so it follows the base constructor that sets the vehicle up.
  colour2 = drawLoadColour(&this->CarState::seed, colour);
}

RoamingTruck::RoamingTruck(const Vec3* position, const CarState* state)
    : Actor(Actor::kLinkAtBirth), RoamingCar(position, state) {}

void RoamingTruck::draw() {
  noteDrawn();
  drawTruckBody(this, false);
}

void RoamingTruck::drawShadow() { drawTruckShadow(this); }

// ---- the egg ----

EggRoamingCar::EggRoamingCar(const Vec3* at) {
  nextEgg = nullptr;
  position = *at;
  childId = 0;
  // An egg begins without a marker; RoamingCar::release() fills in the state, the class and the
  // marker kind.
  kind = MarkerKind::None;
}

// Turns the egg back into a vehicle under its old child id. The stored world position is converted
// with the parent's present matrix. The egg frees itself at the end even if no vehicle could be
// made, so a caller walking the list has to read nextEgg beforehand.
void EggRoamingCar::hatch(Node* parent, int id) {
  Vec3 local;
  transformPoint(&local, &parent->inverseWorld, &position);
  RoamingCar* v = nullptr;
  switch (vehicleClass) {
    case RoamingClass::Boat: v = poolNew<SpeedBoat>(&local, &state); break;
    case RoamingClass::Car: v = poolNew<RoamingCar>(&local, &state); break;
    case RoamingClass::Truck: v = poolNew<RoamingTruck>(&local, &state); break;
    default: break;
  }
  if (v) Node::addChild(parent, v, false, id, true);
  // Remembered first, then the egg's own marker is taken off before its memory goes, and only then
  // does the vehicle get the kind, so the two are not marked at once.
  const u32 kept = markerKind;
  if (kind != MarkerKind::None) Marker::setKind(this, MarkerKind::None);
  if (v && kept != MarkerKind::None) Marker::setKind(v, kept);
  poolFree(this);
}

void registerRoamingVehicles() {
  SpawnTable& t = spawnTable();
  t.roamingCar = spawnRoamingCar;
  t.speedBoat = spawnSpeedBoat;
  t.roamingTruck = spawnRoamingTruck;
  t.carSpeedFactor = roamingSpeedFactor;
}
