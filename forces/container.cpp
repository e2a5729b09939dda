/*
 * Runs a container from spawning to its crushed wreck, and holds the burst that other destroyable
 * targets can share. The spawn table leads to placeContainerStep, which builds a container unless
 * spawnBegin has already dealt with the place. Impacts and blasts pass through receive to
 * onMessage, which lowers the hit points; on reaching zero it hides the node, sets off the burst
 * and puts a CarWreck under the same child id. The one seed feeds the power-up choice, the colour
 * and the burst, so the order of the draws decides the outcome.
 */
#include "forces/container.h"

#include <GL/gl.h>

#include "effects/effects.h"
#include "effects/power_up.h"
#include "engine/collision.h"
#include "engine/delayed.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/renderer.h"
#include "engine/globals.h"
#include "engine/mesh_data.h"
#include "engine/message.h"
#include "engine/sound/sound.h"
#include "forces/car_wreck.h"
#include "forces/hit_points.h"
#include "rules/mission.h"
#include "rules/spawn_table.h"

static_assert(sizeof(Container) <= 2048, "Container must fit the largest pool class");
static_assert(sizeof(EggContainer) <= 2048, "EggContainer must fit the largest pool class");

const f32 containerColours[8][8] = {
    {0.5f, 0.5f, 0.5f, 1.0f, 0.25f, 0.25f, 0.25f, 1.0f}, {0.8f, 0.8f, 0.8f, 1.0f, 0.4f, 0.4f, 0.4f, 1.0f},
    {0.8f, 0.4f, 0.0f, 1.0f, 0.4f, 0.2f, 0.0f, 1.0f},    {0.8f, 0.6f, 0.0f, 1.0f, 0.4f, 0.3f, 0.0f, 1.0f},
    {0.0f, 0.4f, 0.8f, 1.0f, 0.0f, 0.2f, 0.4f, 1.0f},    {0.0f, 0.2f, 0.6f, 1.0f, 0.0f, 0.1f, 0.3f, 1.0f},
    {0.6f, 0.2f, 0.0f, 1.0f, 0.3f, 0.1f, 0.0f, 1.0f},    {0.3f, 0.6f, 0.3f, 1.0f, 0.15f, 0.3f, 0.15f, 1.0f},
};

namespace {

constexpr u32 kContainerKinds = CollisionKind::Solid | CollisionKind::Metal;
const f32 kWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};
const f32 kHalfGrey[4] = {0.5f, 0.5f, 0.5f, 1.0f};

const Mesh* containerMesh() { return meshById(MeshId::Container); }

// Works from the placement and the parent's matrix instead of the node's own world matrix. Without
// a parent the placement is taken as the world position.
void placementWorld(const Node* n, Vec3* out) {
  const Vec3 local{n->placement.x, n->placement.y, n->placement.z};
  if (n->parent)
    transformPoint(out, &n->parent->world, &local);
  else
    *out = local;
}

void spawnContainer(Node* parent, RandomState seed, const Placement* p, i32 colour) {
  placeContainerStep(parent, seed, p, colour);
}

}  // namespace

// The qualified Node::receive skips the virtual override; a plain receive call would come straight
// back here through Container::receive and never end. Once the hit points reach zero, further
// messages are dropped.
void receiveWhileStanding(Node* node, f32 hitPoints, Message* msg) {
  if (msg->type != MessageType::Impact && msg->type != MessageType::Blast) return;
  if (hitPoints > 0.0f) node->Node::receive(msg);
}

// The power-up choice is given the seed before the colour is drawn from it, so swapping the two
// could change what a given seed produces.
Container::Container(RandomState s, i32 c, const Placement* p) : Node(p) {
  kind = MarkerKind::None;
  seed = s;
  armour = 0.8f;
  powerUpKind = static_cast<i8>(GameGlobals::mission ? GameGlobals::mission->pickPowerUp(&seed.seed) : -1);
  hitPoints = maxHitPoints = scaledHitPoints(18.0);
  enableCollide();
  // Only the low three bits of a given colour count, so 9 selects row 1; a negative one draws a
  // row from 0 to 7.
  colour = static_cast<u8>(c < 0 ? (randNext(&seed) & 7u) : static_cast<u32>(c) & 7u);
  persistent = 0;
  missionTag = 0;
  far = 1;
}

// Nothing is drawn from the seed here: hit points, colour and power-up come back from the copied
// state. The radar marker starts as none and is set by the egg after hatching.
Container::Container(const ContainerState* saved) : Node(), ContainerState(*saved) {
  kind = MarkerKind::None;
  enableCollide();
  far = 1;
}

void Container::receive(Message* msg) { receiveWhileStanding(this, hitPoints, msg); }

void Container::getPosition(Vec3* out) { *out = Vec3{world.m[12], world.m[13], world.m[14]}; }

void Container::onTransformed() {
  Box local;
  meshBounds(&local, containerMesh());
  boxTransform(&local, &box, &world);
  sphereFromBox(&sphere, &box);
}

void Container::collide(CollisionQuery* query) {
  Box local;
  meshBounds(&local, containerMesh());
  collideLocalBox(query, this, &local, kContainerKinds);
}

void Container::draw() {
  if (!gRenderer) return;
  // The distance is tested on one frame in sixteen, when the frame's low four bits equal the
  // colour, which spreads the work over the containers. The limit is 240 squared, reached at 240
  // units on the level or 60 units of height, since 4 x 60 = 240.
  if ((GameGlobals::frame & 15u) == colour) {
    Vec3 l;
    transformPoint(&l, &inverseWorld, &gRenderer->eyePosition);
    // Heights count four-fold: from above, a container stays near longer.
    far = (l.x * l.x + (4.0f * l.y) * (4.0f * l.y) + l.z * l.z > 57600.0f) ? 1 : 0;
  }
  const f32* paint = containerColours[colour & 7];
  gRenderer->bindTexture(TextureId::Container, false);
  glPushMatrix();
  glMultMatrixf(world.m);
  glMaterialfv(GL_FRONT, GL_DIFFUSE, paint);
  glMaterialfv(GL_FRONT, GL_AMBIENT, paint + 4);
  meshDraw(containerMesh());
  glMaterialfv(GL_FRONT, GL_AMBIENT, kHalfGrey);
  glMaterialfv(GL_FRONT, GL_DIFFUSE, kWhite);
  glPopMatrix();
}

// far starts at 1 and is updated only in draw, so a new container casts no shadow until its first
// distance test.
void Container::drawShadow() {
  if (far) return;
  meshDrawProjectedAt(&world, containerMesh());
}

// An impact of 5 takes 2 x 5 - 0.8 = 9.2 hit points. A blast fades with the square of the
// remaining distance: damage 10 and radius 10 at distance 5 give 10 x 0.25 - 0.8 = 1.7, doubled to
// 3.4.
void Container::onMessage(Message* msg) {
  const f32 before = hitPoints;
  if (msg->type == MessageType::Impact) {
    const MessageImpact* m = static_cast<const MessageImpact*>(msg);
    hitPoints = hitPoints - (2.0f * m->damage - armour);
  } else if (msg->type == MessageType::Blast) {
    const MessageBlast* m = static_cast<const MessageBlast*>(msg);
    Vec3 wp;
    placementWorld(this, &wp);
    const Vec3 d{wp.x - m->centre.x, wp.y - m->centre.y, wp.z - m->centre.z};
    f32 dist = approxLength(&d);
    // Leaving here keeps persistent unset, so a blast out of reach does not make the container
    // leave an egg.
    if (dist > m->radius) return;
    // Distances under 1 count as 1, so even a blast at the centre falls short of full strength:
    // with radius 10 the factor is 0.9 squared, or 0.81.
    if (dist < 1.0f) dist = 1.0f;
    const f32 f = 1.0f - dist / m->radius;
    const f32 x = m->damage * f * f - armour;
    if (x > 0.0f) hitPoints -= 2.0f * x;
  } else {
    return;
  }
  persistent = 1;
  // Only the hit that takes the points from above zero to zero or below goes on, so the burst and
  // the wreck happen once.
  if (!(before > 0.0f && hitPoints <= 0.0f)) return;

  clearPassFlags(PassFlag::Shadow | PassFlag::Draw | PassFlag::Translucent | PassFlag::Collide);
  hitPoints = 0.0f;
  explode(this);
  // Turns the wreck half round in one case out of two, for variety. The burst has already used the
  // placement by now, and the wreck reads it just below.
  placement.yaw += 180.0f * static_cast<f32>(randNext(&seed) & 1u);
  CarWreck* wreck = poolNew<CarWreck>(meshById(MeshId::CrushedContainer), TextureId::Container, 1.0f,
                                      containerColours[colour & 7], &placement);
  if (parent)
    Node::addChild(parent, wreck, false, childId, true);
  else
    wreck->release();
  // The wreck answers for this place now; the hidden container goes with its area.
  childId = 0;
  // With the flag still set, release would leave a container egg as well as the wreck that now
  // holds the child id.
  persistent = 0;
}

void explodeDestroyable(const DestroyableBurst* b) {
  Node* n = b->node;
  RandomState* r = b->seed;
  Vec3 wp;
  placementWorld(n, &wp);
  const Vec3 p1{wp.x, wp.y + 1.0f, wp.z};
  // The tag is cleared through the pointer once it is reported, so the mission hears of each
  // tagged object a single time.
  if (*b->missionTag != 0) {
    if (GameGlobals::mission) GameGlobals::mission->onTaggedDestroyed(*b->missionTag);
    *b->missionTag = 0;
  }
  if (b->marker->kind != MarkerKind::None) Marker::setKind(b->marker, MarkerKind::None);
  const Vec3 at{n->world.m[12], n->world.m[13], n->world.m[14]};
  if (gSound) gSound->play3D(&at, nullptr, SoundId::Explosion, 1.0f, 0.7f, 50.0f);
  {
    // The pitch is drawn outside the sound check, so the seed advances equally with or without
    // sound and the later draws stay the same.
    const f32 pitch = static_cast<f32>(0.5 + 0.2 * randUnit(r));
    if (gSound) gSound->play3D(&at, nullptr, SoundId::MetalHit, 1.0f, pitch, 50.0f);
  }
  for (i32 i = 0; i < b->fragments; ++i) {
    Vec3 v;
    randVector(&v, r);
    const Vec3 fp{wp.x + 1.5f * v.x, wp.y, wp.z + 1.5f * v.z};
    StuckDebris* d = poolNew<StuckDebris>(&fp, randNext(r), 2.0f);
    d->attachTo(b->fragmentHolder, 0.0f, 1.0f, 0.0f);
  }
  for (int i = 0; i < 15 * GameGlobals::effectDensity; ++i) {
    Vec3 v;
    randVector(&v, r);
    const Vec3 dir{v.x * 0.2f, (v.y + 2.0f) * 0.2f, v.z * 0.2f};
    attachEffect(GameGlobals::debrisLayer, poolNew<Debris>(&p1, &dir, randNext(r)));
  }
  for (int i = 0; i < 10; ++i) {
    const f32 life = static_cast<f32>(0.5 + 0.3 * randUnit(r));
    Vec3 v;
    randVector(&v, r);
    const Vec3 vel{v.x * 1.5f, (v.y + 1.0f) * 1.5f, v.z * 1.5f};
    Placement p;
    placementAtPoint(&p, &p1);
    poolNew<FireballTrail>(&p, &vel, randNext(r), -0.0007f, life);
  }
  for (int i = 0; i < 4; ++i) {
    const f32 heat = static_cast<f32>(0.5 + randUnit(r));
    const f32 size = static_cast<f32>(0.5 + randUnit(r));
    const f32 life = static_cast<f32>(0.5 + randUnit(r));
    Vec3 v;
    randVector(&v, r);
    const Vec3 fp{p1.x + 0.5f * v.x, p1.y + 0.5f * v.y, p1.z + 0.5f * v.z};
    attachEffect(GameGlobals::effectsLayer, poolNew<Fireball>(randNext(r), &fp, life, size, heat));
  }
  sixExplos(&p1, kBlastFlashes, r);
  DelayedMessageBlast::create(static_cast<f32>(0.1 + 0.1 * randUnit(r)), &p1, 10.0f, 5.0f, 1.25f);
  // A kind of -1 means nothing is dropped. Without a units layer to hold it, the new power-up is
  // released at once.
  if (b->powerUpKind != -1) {
    Placement p;
    placementAtPoint(&p, &p1);
    PowerUp* up = poolNew<PowerUp>(&p, static_cast<u8>(b->powerUpKind), 450u, 0u);
    if (GameGlobals::unitsLayer)
      Node::addChild(GameGlobals::unitsLayer, up, false, 0, true);
    else
      up->release();
  }
}

// The fragments go to the container's grandparent, or to a null holder when the container has no
// parent.
void Container::explode(Container* c) {
  const DestroyableBurst b{c, c, &c->seed, &c->missionTag, c->powerUpKind, 2,
                           c->parent ? c->parent->parent : nullptr};
  explodeDestroyable(&b);
}

void Container::release() { releaseDestroyable<EggContainer>(this); }

// A true result from spawnBegin means there is nothing to build. Otherwise the modifier it may
// have filled in is passed on with the new container.
void placeContainerStep(Node* parent, RandomState seed, const Placement* placement, i32 colour) {
  Egg* modifier = nullptr;
  if (spawnBegin(parent, &modifier)) return;
  spawnAttach(parent, poolNew<Container>(seed, colour, placement), false, modifier);
}

void registerContainers() { spawnTable().placeContainer = spawnContainer; }
