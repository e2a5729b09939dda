/*
 * Keeps parked cars from spawn to wreck or sleep. Car::onMessage takes impacts and blasts, shoves
 * the placement and lowers the hit points; the hit that brings them to zero hides the car, runs
 * explode and gives its child id to a wreck. Releasing a car still marked persistent copies its
 * CarState into an EggCar on the parent's egg list, and EggCar::hatch builds the car again from
 * that copy. Drawing has two levels of detail, chosen by the far flag that drawBody refreshes on
 * some frames.
 */
#include "forces/vehicle.h"

#include <GL/gl.h>

#include "effects/debris.h"
#include "effects/decals.h"
#include "effects/effect_node.h"
#include "effects/fireball.h"
#include "effects/fireball_trail.h"
#include "effects/power_up.h"
#include "effects/projectile.h"
#include "engine/collision.h"
#include "engine/delayed.h"
#include "engine/globals.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/renderer.h"
#include "engine/message.h"
#include "engine/mesh_data.h"
#include "engine/sound/sound.h"
#include "forces/car_wreck.h"
#include "rules/mission.h"
#include "rules/spawn_table.h"

namespace {

constexpr u32 kVehicleKinds = 0x2038;  // Unit, Metal, Glass, Solid

const f32 kWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};
const f32 kHalfGrey[4] = {0.5f, 0.5f, 0.5f, 1.0f};

// GL material state outlasts a draw, so without this a car's paint would tint later meshes that
// set no material of their own.
void restoreMaterial() {
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, kHalfGrey);
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, kWhite);
}

Node* carWreck(const CarWreckSpec* s) {
  return poolNew<CarWreck>(s->mesh, &s->placement, s->colour, (u16)s->textureId, s->scale, s->colour2);
}

Node* spawnCar(VehicleType type, RandomState seed, const Placement* p) { return poolNew<Car>(type, seed, p); }

void attachUnder(Node* layer, Node* n, int index) {
  if (!n) return;
  if (layer)
    Node::addChild(layer, n, false, index, true);
  else
    n->release();
}

}  // namespace

Node* (*makeCarWreck)(const CarWreckSpec* spec) = carWreck;

// Types without a case keep the small car's mesh and texture. Police cars share the LargeCar mesh,
// so a test on the mesh, like the one for the wreck's scale, counts them as large cars.
VehicleLook vehicleLook(VehicleType type) {
  using V = VehicleType;
  MeshId model = MeshId::SmallCar;
  u32 texture = TextureId::SmallCar;
  switch (type) {
    case V::SmallCar: case V::RoamingSmallCar: model = MeshId::SmallCar; texture = TextureId::SmallCar; break;
    case V::LargeCar: case V::RoamingLargeCar: model = MeshId::LargeCar; texture = TextureId::WhitePaint; break;
    case V::PoliceCar: case V::RoamingPoliceCar: model = MeshId::LargeCar; texture = TextureId::PoliceCar; break;
    case V::Tank: case V::RoamingTank: model = MeshId::TankHull; texture = TextureId::Tank0; break;
    case V::TankVariant: case V::RoamingTankVariant: model = MeshId::TankHull; texture = TextureId::Tank1; break;
    case V::Motorcycle: model = MeshId::Motorcycle; texture = TextureId::WhitePaint; break;
    case V::Truck: case V::RoamingTruck: model = MeshId::Truck; texture = TextureId::WhitePaint; break;
    case V::Speedboat: model = MeshId::Speedboat; texture = TextureId::PropsAtlas; break;
    default: break;
  }
  // Only the police are painted by their type; the speedboat draws a colour
  // like the others and its own constructor paints it over.
  bool fixed = isPolice(type);
  return VehicleLook{meshById(model), texture, fixed};
}

Car::Car(VehicleType type, RandomState seedIn, const Placement* p) : Node() {
  seed = seedIn;
  lean = 0.0f;
  kind = 0;
  VehicleLook look = vehicleLook(type);
  mesh = look.mesh;
  textureId = look.textureId;
  if (look.fixedColour) colour = 0;
  dyingCountdown = 0;
  armour = 0.2f;
  vehicleType = type;
  occupantLook = -1;
  mass = 1000.0f;
  // Gets the seed by pointer, ahead of the colour draw further down; swapping the two could change
  // which paint a given seed yields. -1 means no power-up, and explode tests for it.
  powerUpKind = (i8)(GameGlobals::mission ? GameGlobals::mission->pickPowerUp(&seed.seed) : -1);
  hitPoints = maxHitPoints = scaledHitPoints(6.0f);
  placement = *p;
  passFlags |= PassFlag::Collide;
  if (parent) Node::addSubtreeFlags(parent, PassFlag::Collide);
  if (!look.fixedColour) colour = (u8)(randNext(&seed) & 7u);
  far = 1;
  colour2 = 0;
  riderThrown = 0;
  missionTag = 0;
  persistent = 0;
  oilOnly = 0;
  Box b;
  meshBounds(&b, mesh);
  sphereFromBox(&sphere, &b);
  collisionKinds = kVehicleKinds;
}

// The record brings back damage, paint and tags; only what it lacks is set here. The placement is
// not in it either, so the caller must fill that in, as EggCar::hatch does before attaching the
// car.
Car::Car(const CarState* state) : Node(), CarState(*state) {
  passFlags |= PassFlag::Collide;
  far = 1;
  Box b;
  meshBounds(&b, mesh);
  sphereFromBox(&sphere, &b);
}

void Car::receive(Message* msg) { receiveImpactsAndBlasts(this, msg); }

void Car::placedPosition(Vec3* out) const {
  Vec3 local{placement.x, placement.y, placement.z};
  if (parent)
    transformPoint(out, &parent->world, &local);
  else
    *out = local;
}

void Car::onMessage(Message* msg) {
  f32 before = hitPoints;
  Vec3 push{0.0f, 0.0f, 0.0f};
  if (msg->type == MessageType::Impact) {
    MessageImpact* m = static_cast<MessageImpact*>(msg);
    push = Vec3{m->direction.x * m->impulse / mass, 0.0f, m->direction.z * m->impulse / mass};
    hitPoints -= m->damage - armour;
  } else if (msg->type == MessageType::Blast) {
    MessageBlast* m = static_cast<MessageBlast*>(msg);
    Vec3 p;
    placedPosition(&p);
    Vec3 d{p.x - m->centre.x, p.y - m->centre.y, p.z - m->centre.z};
    f32 L = approxLength(&d);
    if (m->radius < L) return;
    // Nearer than 1 counts as 1, which keeps the divisions by L away from zero; a blast exactly on
    // the car then gives no push.
    if (L < 1.0f) L = 1.0f;
    // Push fades linearly and damage with the square. At distance 5 in a radius of 10, f is 0.5:
    // half the push, and a damage of 4 becomes 1, less 0.2 armour, so 0.8 is lost.
    f32 f = 1.0f - L / m->radius;
    push = Vec3{d.x / L * m->force * f * 128.0f / mass, 0.0f, d.z / L * m->force * f * 128.0f / mass};
    f32 v = m->damage * f * f - armour;
    if (v > 0.0f) hitPoints -= v;
  } else {
    return;
  }
  Vec3 local = push;
  // The push is in world axes but the placement is in the parent's frame. A quarter of it is
  // applied as movement: an impulse of 2000 on mass 1000 gives 2, so the car shifts by 0.5.
  if (parent) rotateVector(&local, &parent->inverseWorld, &push);
  placement.x += 0.25f * local.x;
  placement.y += 0.25f * local.y;
  placement.z += 0.25f * local.z;
  updateTransform(true);
  // A car pushed off its bay stays within its holder's box, where shots
  // and blasts look for it.
  if (parent) Node::growBounds(parent, &box);

  // Passes only on the hit that crosses zero, so a car already destroyed does not explode or leave
  // a wreck again when another message arrives.
  if (!(before > 0.0f && hitPoints <= 0.0f)) return;
  clearPassFlags(PassFlag::Shadow | PassFlag::Draw | PassFlag::Translucent | PassFlag::Collide);
  Marker::setKind(this, 0);
  hitPoints = 0.0f;
  explode(this);
  CarWreckSpec spec{placement, meshById(MeshId::BurntCar), colour, 0, textureId,
                    mesh == meshById(MeshId::LargeCar) ? 1.2f : 1.0f};
  Node* wreck = makeCarWreck(&spec);
  if (wreck) {
    if (parent)
      Node::addChild(parent, wreck, false, childId, true);
    else
      wreck->release();
  }
  // The wreck has taken the id above, so it must be cleared only now. Dropping persistent as well
  // stops release from leaving an egg that would bring the intact car back beside its wreck.
  childId = 0;
  persistent = 0;
}

void Car::explode(Car* v) {
  RandomState* r = &v->seed;
  Vec3 p;
  v->placedPosition(&p);
  Vec3 c{p.x, p.y + 1.0f, p.z};
  Vec3 at{v->world.m[12], v->world.m[13], v->world.m[14]};
  if (gSound) {
    gSound->play3D(&at, nullptr, SoundId::Explosion, 1.0f, 0.7f, 50.0f);
    gSound->play3D(&at, nullptr, SoundId::GlassBreak, 0.5f, 1.0f, 50.0f);
  }
  // Burning fragments stuck in what the vehicle stands on.
  Node* ground = v->parent ? v->parent->parent : nullptr;
  // Heavier vehicles leave more fragments: mass 1000 gives 1.49, cut to 1, while 2048 gives 2.
  int stuck = (int)(v->mass / 2048.0f + 1.0f);
  for (int i = 0; i < stuck; i++) {
    Vec3 rv;
    randVector(&rv, r);
    f32 s = v->mass / 4096.0f + 1.0f;
    Vec3 at2{p.x + rv.x * s, p.y, p.z + rv.z * s};
    u32 sd = randNext(r);
    if (StuckDebris* piece = poolNew<StuckDebris>(&at2, sd, 2.0f)) piece->attachTo(ground, 0.0f, 1.0f, 0.0f);
  }
  // Mass 1000 at density 1 gives 17 pieces; at density 0.5 the limit is 8.5 and the loop makes 9.
  f32 pieces = (v->mass / 500.0f + 15.0f) * GameGlobals::effectDensity;
  for (int i = 0; (f32)i < pieces; i++) {
    Vec3 rv;
    randVector(&rv, r);
    Vec3 dir{0.2f * rv.x, 0.2f * (rv.y + 2.0f), 0.2f * rv.z};
    attachUnder(GameGlobals::debrisLayer, poolNew<Debris>(&c, &dir, randNext(r)), -1);
  }
  for (int i = 0; i < 10; i++) {
    f32 life = 0.5f + 0.3f * randUnit(r);
    Vec3 rv;
    randVector(&rv, r);
    Vec3 vel{1.5f * rv.x, 1.5f * (rv.y + 1.0f), 1.5f * rv.z};
    Placement at3{c.x, c.y, c.z, 0.0f, 0.0f, 0.0f};
    poolNew<FireballTrail>(&at3, &vel, randNext(r), -0.0007f, life);
  }
  for (int i = 0; i < 4; i++) {
    f32 h = 0.5f + randUnit(r);
    f32 s = 0.5f + randUnit(r);
    f32 l = 0.5f + randUnit(r);
    Vec3 rv;
    randVector(&rv, r);
    Vec3 at4{c.x + 0.5f * rv.x, c.y + 0.5f * rv.y, c.z + 0.5f * rv.z};
    u32 sd = randNext(r);
    attachUnder(GameGlobals::effectsLayer, poolNew<Fireball>(sd, &at4, l, s, h), -1);
  }
  sixExplos(&c, kBlastFlashes, r);
  // For mass 1000, f is 5.5 and the blast is created with 11, 5.5 and 1.375. It goes out after a
  // delay, not from inside this call.
  f32 f = (v->mass / 1000.0f + 10.0f) * 0.5f;
  DelayedMessageBlast::create(0.1f + 0.1f * randUnit(r), &c, 2.0f * f, f, f / 4.0f);
  if (v->missionTag) {
    if (GameGlobals::mission) GameGlobals::mission->onTaggedDestroyed(v->missionTag);
    v->missionTag = 0;
  }
  if (v->powerUpKind != -1) {
    Placement at5{c.x, c.y, c.z, 0.0f, 0.0f, 0.0f};
    attachUnder(GameGlobals::unitsLayer, poolNew<PowerUp>(&at5, (u8)v->powerUpKind, 450u, 0u), 0);
  }
}

void Car::onTransformed() {
  // Only the centre follows the car; the radius stays as the constructor took it from the mesh
  // box.
  sphere.centre[0] = world.m[12];
  sphere.centre[1] = world.m[13];
  sphere.centre[2] = world.m[14];
  // A world box, so that the holder grows around the car: the flat box of a
  // car-park strip alone would let shots from above pass through its cars.
  if (!mesh) return;
  Box local;
  meshBounds(&local, mesh);
  boxTransform(&local, &box, &world);
}

void Car::getPosition(Vec3* out) { *out = Vec3{world.m[12], world.m[13], world.m[14]}; }

void Car::drawBody() {
  const f32* paint = vehicleColours[colour & 7];  // diffuse, then ambient
  gRenderer->bindTextureClamped(TextureId((i32)textureId));
  glPushMatrix();
  glMultMatrixf(world.m);
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, paint);
  // The distance is tested on one frame in 16, picked by paint: colour 3 tests on frames 3, 19,
  // 35. This spreads the work, and far keeps its last answer in between.
  if ((GameGlobals::frame & 15u) == colour) {
    Vec3 e;
    transformPoint(&e, &inverseWorld, &gRenderer->eyePosition);
    // 57600 is 240 squared, measured in the car's own axes. Height counts four times, so an eye 60
    // units straight above is already at the limit.
    far = (e.x * e.x + (4.0f * e.y) * (4.0f * e.y) + e.z * e.z > 57600.0f) ? 1 : 0;
  }
  if (far) {
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, kWhite);
    if (textureId != TextureId::SmallCar) glScalef(1.25f, 1.0f, 1.25f);
    meshDraw(meshById(MeshId::CarRoof));
    restoreMaterial();
    glPopMatrix();
    return;
  }
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, paint + 4);
  meshDraw(mesh);
  restoreMaterial();
  glPopMatrix();
  drawSheen(this, mesh, 0.5f);
}

// The body is drawn a second time at the same depth, which GL_LESS would reject, hence GL_LEQUAL.
// The closing calls set fixed values instead of saved ones, so callers must expect lighting on,
// blending off and GL_LESS afterwards.
void drawSheen(Node* n, const Mesh* mesh, f32 alpha) {
  glDisable(GL_LIGHTING);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  glDepthFunc(GL_LEQUAL);
  gRenderer->bindTextureClamped(TextureId::Reflection);
  glColor4f(1.0f, 1.0f, 1.0f, alpha);
  glPushMatrix();
  glMultMatrixf(n->world.m);
  gRenderer->drawMeshReflective(n, mesh);
  glPopMatrix();
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  glDisable(GL_BLEND);
  glDepthFunc(GL_LESS);
  glEnable(GL_LIGHTING);
}

void Car::draw() {
  if (gRenderer) drawBody();
}

void Car::drawShadow() {
  // far starts at 1, so a new car casts no shadow until drawBody has tested its distance.
  if (far) return;
  meshDrawProjectedAt(&world, mesh);
}

void Car::collide(CollisionQuery* query) {
  Box b;
  meshBounds(&b, mesh);
  collideLocalBox(query, this, &b, collisionKinds);
}

void Car::release() {
  if (persistent) {
    EggCar* egg = poolNew<EggCar>(&placement);
    Vec3 at;
    getPosition(&at);
    // Replaces the parent-frame position from the constructor with the world one, which the radar
    // needs; hatch converts it back. The angles stay in the parent's frame.
    egg->position = at;
    egg->state = *static_cast<CarState*>(this);
    // Kept apart from the egg's own kind, because hatch clears that one before giving the car its
    // marker.
    egg->markerKind = kind;
    egg->childId = childId;
    if (parent) {
      egg->nextEgg = parent->eggs;
      parent->eggs = egg;
    } else {
      egg->release();
      egg = nullptr;
    }
    if (egg) Marker::setKind(egg, kind);
  }
  if (kind) Marker::setKind(this, 0);
  Node::release();
}

EggCar::EggCar(const Placement* p) {
  position = Vec3{p->x, p->y, p->z};
  childId = 0;
  angles[0] = p->pitch;
  angles[1] = p->yaw;
  angles[2] = p->roll;
}

void EggCar::hatch(Node* parent, int id) {
  Vec3 local = position;
  if (parent) transformPoint(&local, &parent->inverseWorld, &position);
  Car* car = poolNew<Car>(&state);
  car->placement = Placement{local.x, local.y, local.z, angles[0], angles[1], angles[2]};
  if (parent)
    Node::addChild(parent, car, true, id, true);
  if (kind) Marker::setKind(this, 0);
  if (markerKind) Marker::setKind(car, markerKind);
  if (!parent) car->release();
  // Must stay last: the state, angles and marker kind read above live in this block.
  poolFree(this);
}

void EggCar::release() { releaseMarkedEgg(this); }

void registerVehicles() { spawnTable().car = spawnCar; }
