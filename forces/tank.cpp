/*
 * Builds the tank on the driving car and supplies its shooting and drawing. The aiming state
 * machine turns yaw and pitch and calls fire() during a burst; fire() rebuilds the barrel's
 * direction from those angles, and draw() poses the turret and barrel with the same two. The
 * texture chosen at construction also selects the armament. Shots go to the effects or units
 * layer, not under the tank.
 */
#include "forces/tank.h"

#include <GL/gl.h>

#include "city/road.h"
#include "engine/collision.h"
#include "engine/delayed.h"
#include "engine/globals.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/renderer.h"
#include "engine/mesh_data.h"
#include "engine/sound/sound.h"
#include "effects/effect_node.h"
#include "weapons/bullet.h"
#include "weapons/missile.h"
#include "weapons/rocket.h"

namespace {

// Takes over the shot: a null one is ignored, and one with no layer to join is released so that it
// doesn't linger without an owner.
void attachShot(Node* layer, Node* shot) {
  if (!shot) return;
  if (layer)
    Node::addChild(layer, shot, false, -1, true);
  else
    shot->release();
}

}  // namespace

Tank::Tank(RandomState seedIn, Road* roadIn, u8 directionIn, f32 distanceIn, u32 variant)
    : Actor(Actor::kLinkAtBirth), DrivingCar(VehicleType::Tank, seedIn, roadIn, directionIn, distanceIn) {
  vehicleType = VehicleType::Tank;
  width = 5.0f;
  textureId = variant != 0 ? TextureId::Tank1 : TextureId::Tank0;
  occupantLook = textureId != TextureId::Tank0 ? 7 : 6;
  mass = 10000.0f;
  if (variant == 1) {
    speedFactor = 0.3f;
    hitPoints = maxHitPoints = scaledHitPoints(18.0f) * 1.25f;
    armour = 1.0f;
  } else {
    speedFactor = 0.2f;
    hitPoints = maxHitPoints = scaledHitPoints(18.0f);
    armour = 0.8f;
  }
  Marker::setKind(this, MarkerKind::Hostile);
  collisionKinds |= CollisionKind::Hostile;
}

Tank::Tank(Node* parentRoad, const CarState* saved)
    : Actor(Actor::kLinkAtBirth), DrivingCar(static_cast<Road*>(parentRoad), saved) {
  Marker::setKind(this, MarkerKind::Hostile);
}

void Tank::fire() {
  const bool heavy = textureId != TextureId::Tank0;
  // Thins a burst to one tick in eight for the heavy tank and one in four for the other. Returning
  // here also leaves the random seed untouched on skipped ticks.
  if ((GameGlobals::tick & (heavy ? 7u : 3u)) != 0) return;
  RandomState* r = &this->CarState::seed;
  Mat4 m = world;
  rotateY(&m, (f32)(yaw * kDegToRad));
  const Vec3 root{0.0f, 2.3f, -1.5f};
  Vec3 p;
  // The pivot is taken before the pitch is applied, so it swings with the turret but doesn't move
  // as the barrel rises. The muzzle then lies 4 units further along the barrel.
  transformPoint(&p, &m, &root);
  rotateX(&m, (f32)(pitch * kDegToRad));
  const Vec3 ahead{0.0f, 0.0f, -1.0f};
  Vec3 d;
  rotateVector(&d, &m, &ahead);
  const Vec3 q{p.x + 4.0f * d.x, p.y + 4.0f * d.y, p.z + 4.0f * d.z};
  Placement shot{q.x, q.y, q.z, fastAtan2Deg(d.y, floatSqrt(d.x * d.x + d.z * d.z)), fastAtan2Deg(-d.x, -d.z), 0.0f};
  if (!heavy) {
    Vec3 at, still{0.0f, 0.0f, 0.0f};
    getPosition(&at);
    if (gSound) gSound->play3D(&at, &still, SoundId::Gunshot, 1.0f, 0.4f, 50.0f);
  }
  Vec3 rv;
  randVector(&rv, r);
  const Vec3 ds{d.x + rv.x * 0.075f, d.y + rv.y * 0.075f, d.z + rv.z * 0.075f};
  Node* player = playerNode();
  const Vec3 pp{player->placement.x, player->placement.y, player->placement.z};
  const f32 lead = 5.0f * GameGlobals::skillFactor;
  // Leads the player by the last movement: 2 units along x at skill 1 puts the target 10 units
  // ahead. This needs lastTarget to still hold the previous position, which is why the turret
  // updates it after firing.
  const Vec3 target{pp.x + (pp.x - lastTarget.x) * lead, pp.y + (pp.y - lastTarget.y) * lead,
                    pp.z + (pp.z - lastTarget.z) * lead};
  Vec3 toTarget{target.x - q.x, target.y - q.y, target.z - q.z};
  const Vec3 launch{0.5f * ds.x, 0.5f * ds.y, 0.5f * ds.z};
  if (!heavy) {
    const Vec3 v{2.0f * ds.x, 2.0f * ds.y, 2.0f * ds.z};
    attachShot(GameGlobals::effectsLayer, poolNew<Bullet>(&shot, &v, (u8)1, 12.0f, 0.5f, this));
    // About one light shot in sixteen brings a rocket too. It leaves along the scattered barrel
    // direction but accelerates toward the predicted position.
    if ((randNext(r) & 15u) == 0) {
      normalize(&toTarget);
      const Vec3 acc{0.1f * toTarget.x, 0.1f * toTarget.y, 0.1f * toTarget.z};
      attachShot(GameGlobals::unitsLayer, poolNew<Rocket>(&shot, &acc, &launch));
    }
    return;
  }
  // Normalizes and scales in one factor, giving the same 0.1 acceleration as the light tank's
  // rocket.
  const f32 k = 0.1f * invLength(&toTarget);
  const Vec3 acc{k * toTarget.x, k * toTarget.y, k * toTarget.z};
  attachShot(GameGlobals::unitsLayer, poolNew<Rocket>(&shot, &acc, &launch));
  if ((randNext(r) & 31u) == 0) {
    const Vec3 want{2.0f * ds.x, 2.0f * ds.y, 2.0f * ds.z};
    attachShot(GameGlobals::unitsLayer, poolNew<Missile>(player, &shot, &launch, &want, 0.025f, this, (u8)0));
    playDelayed(0.3f, SoundId::MissileWarning, 1.0f, 1.0f);
  }
}

void Tank::draw() {
  noteDrawn();
  if (!gRenderer) return;
  gRenderer->bindTextureClamped(TextureId((i32)textureId));
  glPushMatrix();
  glMultMatrixf(world.m);
  // Detail is chosen again every 16th frame and kept between. Height counts fourfold against the
  // 160-unit limit, so an eye 41 units straight above is already far (164 squared exceeds 25600).
  if ((GameGlobals::frame & 15u) == 0) {
    Vec3 e;
    transformPoint(&e, &inverseWorld, &gRenderer->eyePosition);
    far = (e.x * e.x + (4.0f * e.y) * (4.0f * e.y) + e.z * e.z > 25600.0f) ? 1 : 0;
  }
  if (far) {
    glScalef(2.0f, 1.0f, 2.0f);
    meshDraw(meshById(MeshId::CarRoof));
    // Undoes the stretch of the far hull, since the turret and barrel below are drawn in the same
    // matrix.
    glScalef(0.5f, 1.0f, 0.5f);
  } else {
    meshDraw(mesh);
  }
  glRotatef(yaw, 0.0f, 1.0f, 0.0f);
  meshDraw(meshById(MeshId::TankTurret));
  glTranslatef(0.0f, 2.4f, -1.5f);
  glRotatef(pitch, 1.0f, 0.0f, 0.0f);
  meshDraw(meshById(MeshId::TankBarrel));
  glPopMatrix();
}
