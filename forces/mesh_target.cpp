/*
 * Runs a standing model that can be shot down once and replaced by its wreck. Impact and blast
 * messages lower the hit points in onMessage; the step from above zero to zero or below stops its
 * passes, clears its marker, bursts it and hands its child id to a CarWreck. Mesh bounds placed by
 * the world matrix give the culling box and sphere, while collisions test the local box. Release
 * goes through the shared destroyable egg code, which the persistent flag informs.
 */
#include "forces/mesh_target.h"

#include <GL/gl.h>

#include "engine/collision.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/renderer.h"
#include "engine/globals.h"
#include "engine/mesh_data.h"
#include "engine/message.h"
#include "forces/car_wreck.h"
#include "forces/container.h"
#include "rules/mission.h"

static_assert(sizeof(GenMeshShadowTarget) <= 2048, "GenMeshShadowTarget must fit the largest pool class");
static_assert(sizeof(EggGenMeshShadowTarget) <= 2048, "EggGenMeshShadowTarget must fit the largest pool class");

// The seed is stored before the power-up is picked because pickPowerUp works on its address.
// Without a mission the kind stays -1.
GenMeshShadowTarget::GenMeshShadowTarget(RandomState s, const Mesh* m, const Mesh* wm, f32 hp, u16 tex, u16 wtex,
                                         u8 repeat, const Placement* p, u32 kinds)
    : Node(p) {
  kind = MarkerKind::None;
  seed = s;
  maxHitPoints = hitPoints = hp;
  armour = 0.0f;
  mesh = m;
  wreckMesh = wm;
  collisionKinds = kinds;
  textureId = tex;
  wreckTextureId = wtex;
  powerUpKind = static_cast<i8>(GameGlobals::mission ? GameGlobals::mission->pickPowerUp(&seed.seed) : -1);
  missionTag = 0;
  persistent = 0;
  textureRepeat = repeat;
  enableCollideWhenSolid();
}

GenMeshShadowTarget::GenMeshShadowTarget(const GenMeshShadowTargetState* saved)
    : Node(), GenMeshShadowTargetState(*saved) {
  kind = MarkerKind::None;
  enableCollideWhenSolid();
}

void GenMeshShadowTarget::enableCollideWhenSolid() {
  if (collisionKinds & CollisionKind::Solid) enableCollide();
}

void GenMeshShadowTarget::receive(Message* msg) { receiveWhileStanding(this, hitPoints, msg); }

void GenMeshShadowTarget::getPosition(Vec3* out) { *out = Vec3{world.m[12], world.m[13], world.m[14]}; }

void GenMeshShadowTarget::onTransformed() {
  Box local;
  meshBounds(&local, mesh);
  boxTransform(&local, &box, &world);
  sphereFromBox(&sphere, &box);
}

void GenMeshShadowTarget::collide(CollisionQuery* query) {
  Box local;
  meshBounds(&local, mesh);
  collideLocalBox(query, this, &local, collisionKinds);
}

void GenMeshShadowTarget::draw() {
  if (!gRenderer) return;
  gRenderer->bindTexture(TextureId(static_cast<i32>(textureId)), textureRepeat != 0);
  meshDrawAt(&world, mesh);
}

void GenMeshShadowTarget::drawShadow() { meshDrawProjectedAt(&world, mesh); }

void GenMeshShadowTarget::onMessage(Message* msg) {
  const f32 before = hitPoints;
  if (msg->type == MessageType::Impact) {
    const MessageImpact* m = static_cast<const MessageImpact*>(msg);
    hitPoints = hitPoints - (m->damage - armour);
  } else if (msg->type == MessageType::Blast) {
    const MessageBlast* m = static_cast<const MessageBlast*>(msg);
    // The placement is in the parent's frame, while the blast centre is compared in world
    // coordinates, so it goes through the parent's matrix first.
    const Vec3 local{placement.x, placement.y, placement.z};
    Vec3 wp = local;
    if (parent) transformPoint(&wp, &parent->world, &local);
    const Vec3 d{wp.x - m->centre.x, wp.y - m->centre.y, wp.z - m->centre.z};
    f32 dist = approxLength(&d);
    if (dist > m->radius) return;
    if (dist < 1.0f) dist = 1.0f;
    // Damage falls with the square of the closeness: damage 8, radius 10 and distance 5 give f =
    // 0.5 and a loss of 8 * 0.25 = 2 before armour.
    const f32 f = 1.0f - dist / m->radius;
    const f32 x = m->damage * f * f - armour;
    if (x > 0.0f) hitPoints -= x;
  } else {
    return;
  }
  persistent = 1;
  // Only the hit that crosses zero goes on; later messages find hitPoints at 0 and stop here, so
  // there is one burst and one wreck.
  if (!(before > 0.0f && hitPoints <= 0.0f)) return;

  clearPassFlags(PassFlag::Shadow | PassFlag::Draw | PassFlag::Translucent | PassFlag::Collide);
  if (kind != MarkerKind::None) Marker::setKind(this, MarkerKind::None);
  hitPoints = 0.0f;
  explode(this);
  // White paint: the wreck comes out at the wrecks' 0.35 grey.
  CarWreck* wreck = poolNew<CarWreck>(wreckMesh, wreckTextureId, 1.0f, vehicleColours[0], &placement);
  if (parent)
    Node::addChild(parent, wreck, false, childId, true);
  else
    wreck->release();
  // The wreck has taken over the child id, so this node gives it up and drops its persistent mark.
  childId = 0;
  persistent = 0;
}

void GenMeshShadowTarget::explode(GenMeshShadowTarget* t) {
  const DestroyableBurst b{t, t, &t->seed, &t->missionTag, t->powerUpKind, 3, t->parent};
  explodeDestroyable(&b);
}

void GenMeshShadowTarget::release() { releaseDestroyable<EggGenMeshShadowTarget>(this); }
