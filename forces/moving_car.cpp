/*
 * Moves a vehicle along the path its subclass supplies and carries it from first hit to wreck.
 * Drawing marks it seen, and act then steers the placement towards the path with a velocity left
 * by pushes; once it goes undrawn, act only moves its sphere along the path. Messages change hit
 * points, velocity and spin, and health below zero starts a countdown that act runs down to
 * becomeWreck. Body, occupant and lights share the vehicle's seed, so each draw from it shifts the
 * later ones.
 */
#include "forces/moving_car.h"

#include <GL/gl.h>

#include "city/road.h"
#include "effects/decals.h"
#include "effects/explo.h"
#include "engine/delayed.h"
#include "engine/globals.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/renderer.h"
#include "engine/mesh_data.h"
#include "engine/message.h"
#include "engine/sound/sound.h"
#include "forces/car_wreck.h"
#include "forces/people.h"
#include "effects/effect_node.h"
#include "rules/governor.h"
#include "rules/mission.h"
#include "weapons/bullet.h"
#include "weapons/missile.h"
#include "weapons/rocket.h"

namespace {

// Takes over the shot: with no layer to hold it, the shot is released at once rather than left
// without an owner. A null shot is ignored.
void attachShot(Node* layer, Node* shot) {
  if (!shot) return;
  if (layer)
    Node::addChild(layer, shot, false, -1, true);
  else
    shot->release();
}

void shotPlacement(Placement* out, const Vec3* from, const Vec3* dir) {
  out->x = from->x;
  out->y = from->y;
  out->z = from->z;
  // Pitch is the rise over the horizontal length. Yaw uses negated x and z because forward is -z:
  // direction (0, 0, -1) gives yaw 0.
  out->pitch = fastAtan2Deg(dir->y, floatSqrt(dir->x * dir->x + dir->z * dir->z));
  out->yaw = fastAtan2Deg(-dir->x, -dir->z);
  out->roll = 0.0f;
}

// Additive, unlit, no depth writes: the police and brake lights. They draw in
// the translucent pass, after the opaque queue: drawn among the opaque nodes
// they would go out before the queued bodies and streets, which overwrite
// them since the lights leave no depth behind.
void beginLight() {
  gRenderer->bindTexture(TextureId::PoliceLight, true);
  glDisable(GL_LIGHTING);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
}

// Back to the translucent pass's own state (blending on, no depth writes).
void endLight() {
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  glEnable(GL_LIGHTING);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace

const TurretParams MovingCar::turretParams = {30, 90, 6, 45, 10000.0f, -10.0f, 200.0f, 8.0f, 8.0f,
                                              0.0f, 0.0f, 0.0f, 70.0f, 0};

// Car and police pitch is centred on a speedFactor of 0.5: 0.7 gives 1.1 and 0.3 gives 0.9. The
// constructors call this, so speedFactor has to be set before it.
u16 engineLoopFor(const Car* car, f32* pitch) {
  using V = VehicleType;
  switch (car->vehicleType) {
    case V::SmallCar: case V::LargeCar: case V::RoamingSmallCar: case V::RoamingLargeCar:
      *pitch = 1.0f + (car->speedFactor - 0.5f) / 2.0f;
      return SoundId::CarEngine;
    case V::PoliceCar: case V::RoamingPoliceCar:
      *pitch = 1.0f + (car->speedFactor - 0.5f) / 2.0f;
      return SoundId::PoliceEngine;
    case V::Tank: case V::TankVariant: case V::Truck: case V::RoamingTank: case V::RoamingTankVariant:
    case V::RoamingTruck:
      *pitch = 1.0f;
      return SoundId::HeavyEngine;
    case V::Motorcycle:
      *pitch = car->speedFactor + 0.7f;
      return SoundId::MotorcycleEngine;
    case V::Speedboat:
      *pitch = 1.0f;
      return SoundId::SpeedboatEngine;
    default:
      *pitch = 1.0f;
      return 0;
  }
}

MovingCar::MovingCar(VehicleType type, RandomState seedIn)
    : Car(type, seedIn, []() {
        static const Placement kZero{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
        return &kZero;
      }()),
      Turret(seedIn.seed, &turretParams) {
  Turret::state = TurretState::Acquire;
  timer = GameGlobals::tick;
  // Two frames back counts as not recently drawn, so the vehicle starts out as one that merely
  // follows its path.
  seenFrame = GameGlobals::frame - 2;
  speedFactor = 0.3f + 0.4f * randUnit(&this->CarState::seed);
  if (isPolice(type)) collisionKinds |= CollisionKind::Hostile;
  engineSound = engineLoopFor(this, &enginePitch);
  nextEngineTick = GameGlobals::tick;
}

MovingCar::MovingCar(const CarState* saved) : Car(saved), Turret(saved->seed.seed, &turretParams) {
  Turret::state = TurretState::Acquire;
  timer = GameGlobals::tick;
  seenFrame = GameGlobals::frame - 2;
  engineSound = engineLoopFor(this, &enginePitch);
  nextEngineTick = GameGlobals::tick;
  f32 h = hitPoints / maxHitPoints;
  // Smoke isn't part of the kept state, so a vehicle rebuilt with less than three quarters of its
  // health gets its emitter again here.
  if (h < 0.75f) smokeRule(h < 0.0f ? 0.0f : h);
}

// Works as a filter: the listed types go on through Node::receive, and anything else is dropped
// before it can reach onMessage.
void MovingCar::receive(Message* msg) {
  switch (msg->type) {
    case MessageType::Impact:
    case MessageType::ChildAttached:
    case MessageType::ChildRemoved:
    case MessageType::Blast:
    case MessageType::Gas:
    case MessageType::Oil:
    case MessageType::Hostile:
      Node::receive(msg);
      break;
    default:
      break;
  }
}

void MovingCar::boardOccupants() {
  // A look of -1 means nobody is aboard, so the occupant is chosen once and later alerts keep it.
  // Types not named below stay empty, and act never runs their turret.
  if (occupantLook != -1) return;
  if (isPolice(vehicleType))
    occupantLook = 5;
  else if (vehicleType == VehicleType::LargeCar || vehicleType == VehicleType::RoamingLargeCar ||
           vehicleType == VehicleType::Speedboat)
    occupantLook = (i8)randRange(&this->CarState::seed, 0, 3);
}

// Expects h from 0 to 1, so callers clamp negatives first. The emitter is made on the first call
// and recoloured afterwards: h = 0.5 gives grey 127, alpha 127 and spark rate 0.5, while h = 0
// gives opaque black.
void MovingCar::smokeRule(f32 h) {
  if (!smoke) {
    const Vec3 local{0.0f, 1.2f, -2.0f};
    Vec3 at;
    transformPoint(&at, &world, &local);
    smoke = poolNew<SmokeEmitter>(&at, randNext(&this->CarState::seed));
    smoke->attachTo(this, 0.0f, 1.0f, 0.0f);
  }
  const u8 c = (u8)(int)(h * 255.0f);
  const u8 a = (u8)(int)((1.0f - h) * 255.0f);
  smoke->setColour(c, c, c, a);
  smoke->sparkRate = 1.0f - h;
}

// Alerts and child counts return from inside the switch. The other kinds build a push in world
// coordinates, and perhaps lower the hit points, then break to the common code below.
void MovingCar::onMessage(Message* msg) {
  RandomState* r = &this->CarState::seed;
  const f32 before = hitPoints;
  Vec3 push{0.0f, 0.0f, 0.0f};
  switch (msg->type) {
    case MessageType::Hostile: {
      MessageHostile* m = static_cast<MessageHostile*>(msg);
      if (m->policeOnly && !isPolice(vehicleType)) return;
      Vec3 p;
      placedPosition(&p);
      Vec3 d{p.x - m->centre.x, p.y - m->centre.y, p.z - m->centre.z};
      if (m->radius < approxLength(&d)) return;
      if (m->activate) boardOccupants();
      if (m->persistent) persistent = 1;
      // The missionTag test keeps a repeated alert from adding the same vehicle to the mission's
      // target count twice.
      if (m->makeTarget && missionTag == 0) {
        Marker::setKind(this, MarkerKind::Target);
        if (GameGlobals::mission) GameGlobals::mission->addTargets(1);
        missionTag = 1;
      }
      if (m->activate && kind == 0) Marker::setKind(this, MarkerKind::Hostile);
      return;
    }
    case MessageType::ChildAttached:
      // The count saturates at 255 instead of wrapping to 0, because act reads 0 as nothing
      // attached and may then let the vehicle go unseen.
      if (attachedCount < 255) attachedCount++;
      return;
    case MessageType::ChildRemoved:
      if (attachedCount > 0) attachedCount--;
      return;
    case MessageType::Impact: {
      MessageImpact* m = static_cast<MessageImpact*>(msg);
      // Impulse is divided by mass and the vertical part dropped: impulse 500 along x on mass 1000
      // pushes by 0.5.
      push = Vec3{m->direction.x * m->impulse / mass, 0.0f, m->direction.z * m->impulse / mass};
      hitPoints -= m->damage - armour;
      boardOccupants();
      if (vehicleType == VehicleType::Speedboat) persistent = 1;
      if (kind == 0) Marker::setKind(this, MarkerKind::Hostile);
      break;
    }
    case MessageType::Blast: {
      MessageBlast* m = static_cast<MessageBlast*>(msg);
      Vec3 p;
      placedPosition(&p);
      Vec3 d{p.x - m->centre.x, p.y - m->centre.y, p.z - m->centre.z};
      f32 L = approxLength(&d);
      if (m->radius < L) return;
      if (L < 1.0f) L = 1.0f;
      // The push falls off linearly and the damage by the square. At half the radius f is 0.5, so
      // force 10 on mass 1280 pushes by 10 * 0.5 * 128 / 1280 = 0.5, and damage 40 counts as 10
      // before armour.
      const f32 f = 1.0f - L / m->radius;
      const f32 k = m->force * f * 128.0f / mass;
      push = Vec3{d.x / L * k, 0.0f, d.z / L * k};
      f32 v = m->damage * f * f - armour;
      if (vehicleType == VehicleType::Speedboat) v *= 2.0f;
      if (v > 0.0f) hitPoints -= v;
      break;
    }
    case MessageType::Gas:
      if (mass <= 5000.0f) {
        push.x = randLerp(r, -0.6f, 0.6f);
        push.z = randLerp(r, -0.6f, 0.6f);
      }
      break;
    case MessageType::Oil:
      // A vehicle already spinning isn't spun again, so staying on the oil can't restart the skid
      // or its sound. Those above 5000 in mass are unaffected.
      if (spin == 0 && mass <= 5000.0f) {
        Vec3 target, t;
        pathPosition(&target);
        Vec3 local{target.x - placement.x, target.y - placement.y, target.z - placement.z};
        if (parent)
          rotateVector(&t, &parent->world, &local);
        else
          t = local;
        normalize(&t);
        // Turns the direction to the path point by a quarter turn in the ground plane, to one side
        // or the other at random, so the skid goes sideways off the path.
        Vec3 n{-t.z, t.y, t.x};
        if (randNext(r) & 1u) n = Vec3{t.z, t.y, -t.x};
        Vec3 rv{randLerp(r, -0.5f, 0.5f), 0.0f, 0.0f};
        rv.z = randLerp(r, -0.5f, 0.5f);
        if (oilOnly) {
          rv.x *= 4.0f;
          rv.z *= 4.0f;
        }
        push = Vec3{(rv.x + n.x) * 0.5f, (rv.y + n.y) * 0.5f, (rv.z + n.z) * 0.5f};
        i32 s = randRange(r, 30, 90);
        if (oilOnly) s *= 2;
        if (randNext(r) & 1u) s = -s;
        spin = (i16)s;
        Vec3 at, still{0.0f, 0.0f, 0.0f};
        getPosition(&at);
        const f32 pitch = randLerp(r, 0.8f, 1.2f);
        if (gSound) gSound->play3D(&at, &still, SoundId::KnockSkid, 0.5f, pitch, 50.0f);
      }
      break;
    default:
      return;
  }

  // Shared tail of impacts, blasts, gas and oil.
  Vec3 local = push;
  // Velocity is added to the placement, which lives in the parent's frame, so the world push is
  // rotated into that frame first.
  if (parent) rotateVector(&local, &parent->inverseWorld, &push);
  if (dyingCountdown > 0) {
    local.x *= 0.25f;
    local.y *= 0.25f;
    local.z *= 0.25f;
  }
  velocity.x += local.x;
  velocity.y += local.y;
  velocity.z += local.z;
  if (mass <= 5000.0f) {
    // Mass cancels out for impacts: an impulse of 1000 along a level unit direction gives s = 2,
    // loud = 1/3 and a volume of 0.25. At or below s = 1 the knock is silent.
    const f32 s = approxLength(&push) * mass / 500.0f;
    if (s > 1.0f) {
      Vec3 at, still{0.0f, 0.0f, 0.0f};
      getPosition(&at);
      f32 loud = (s - 1.0f) / 3.0f;
      if (loud > 1.0f) loud = 1.0f;
      const f32 pitch = randLerp(r, 0.8f, 1.2f);
      if (gSound) gSound->play3D(&at, &still, SoundId::KnockSkid, 0.75f * loud, pitch, 50.0f);
    }
  }
  updateTransform(true);
  brakeLights = 10;
  // With oilOnly set, damage counts only during a spin; outside one the hit points from before the
  // message are put back.
  if (oilOnly && spin == 0) hitPoints = before;
  f32 h = hitPoints / maxHitPoints;
  bool started = false;
  // The dyingCountdown test lets only one hit start the death, so later hits can't lengthen it.
  if (h < 0.0f && dyingCountdown == 0) {
    hitPoints = 0.0f;
    h = 0.0f;
    started = true;
    if (vehicleType == VehicleType::Speedboat) {
      dyingCountdown = 180;
    } else {
      // Heavier vehicles take longer to die: mass 1280 gives 42 as the upper figure, so the
      // countdown is drawn from about 21 to 42 acts.
      dyingCountdown = (u8)(int)(randLerp(r, 0.5f, 1.0f) * (mass / 128.0f + 32.0f));
    }
    if (vehicleType == VehicleType::PoliceCar && occupantLook >= 0 && randRange(r, 0, 6) == 0) {
      playDelayed(0.7f, SoundId::PoliceRadio, 0.4f, randLerp(r, 0.9f, 1.1f));
      dyingCountdown = 84;
    }
  }
  if (started || h < 0.75f) smokeRule(h < 0.0f ? 0.0f : h);
}

// Releases the vehicle at its end, so a caller must not touch the object afterwards.
void MovingCar::becomeWreck() {
  RandomState* r = &this->CarState::seed;
  if (vehicleType != VehicleType::Speedboat) {
    if ((randNext(r) & 3u) == 0 && riderThrown == 0) {
      Vec3 at, still{0.0f, 0.0f, 0.0f};
      getPosition(&at);
      const f32 pitch = randLerp(r, 0.8f, 1.2f);
      if (gSound) gSound->play3D(&at, &still, SoundId::DeathCry, 0.7f, pitch, 50.0f);
    }
    Car::explode(this);
  }
  // The placement, colours and texture are copied now, so the spec doesn't depend on the vehicle
  // later. The branches below change only what differs from a burnt car.
  CarWreckSpec spec{placement, meshById(MeshId::BurntCar), colour, colour2, textureId,
                    mesh == meshById(MeshId::LargeCar) ? 1.2f : 1.0f};
  if (mesh == meshById(MeshId::TankHull)) {
    colour = 0;
    // The spec already holds the old colour, so clearing the member alone wouldn't reach the
    // wreck.
    spec.colour = 0;
    spec.mesh = meshById(MeshId::BurntTank);
    spec.scale = 1.0f;
  } else if (vehicleType == VehicleType::Truck || vehicleType == VehicleType::RoamingTruck) {
    spec.mesh = meshById(MeshId::BurntTruck);
    spec.scale = 1.0f;
  } else if (vehicleType == VehicleType::Speedboat) {
    spec.mesh = mesh;
    spec.scale = 1.0f;
    spec.placement.y -= 0.5f;
  } else if (vehicleType == VehicleType::Motorcycle) {
    spec.mesh = mesh;
    spec.scale = 1.0f;
    spec.placement.yaw += 180.0f;
    spec.placement.roll += lean;
  }
  Node* wreck = makeCarWreck(&spec);
  if (wreck) {
    if (parent)
      Node::addChild(parent, wreck, false, childId, true);
    else
      wreck->release();
  }
  // Cleared before release because a persistent vehicle may leave an egg there, which would bring
  // it back beside its own wreck.
  persistent = 0;
  release();
}

void MovingCar::act() {
  RandomState* r = &this->CarState::seed;
  if (seen && occupantLook >= 0) Turret::update();
  if (dyingCountdown > 0) {
    // Closes a tenth of the gap to 0.3 on each act, so the engine note sinks gradually: 1.0
    // becomes 0.93, then 0.867.
    enginePitch += (0.3f - enginePitch) * 0.1f;
    if (dyingCountdown <= 10 && occupantLook >= 0) {
      // During the last ten acts each act has one chance in eight of a bail-out. Nothing stops a
      // second success, so more than one man can leave the same vehicle.
      if ((randNext(r) & 7u) == 0 && vehicleType != VehicleType::Speedboat &&
          vehicleType != VehicleType::Motorcycle) {
        const Box area = bailOutBox(this, 10.0f);
        const Vec3 lo{area.min[0], area.min[1], area.min[2]}, hi{area.max[0], area.max[1], area.max[2]};
        ManRoaming* man = poolNew<ManRoaming>(RandomState{randNext(r)}, &lo, &hi,
                                              (u8)(occupantLook & 7), 2.0f);
        man->placement.x = placement.x;
        man->placement.y = placement.y;
        man->placement.z = placement.z;
        man->health += 2.0f * GameGlobals::skillFactor;
        if (parent)
          Node::addChild(parent, man, false, 0, true);
        man->setSpeed(man->speed + 3.0f);
        man->alarmed = 1;
        man->missionTag = missionTag;
        // The man inherits the mission tag and raises the target count by one, so he has to be
        // dealt with as well as the vehicle. The warning is held back once the governor has
        // completed or failed.
        if (missionTag) {
          if (GameGlobals::mission) GameGlobals::mission->addTargets(1);
          const Governor* g = GameGlobals::governor;
          if (!(g && (g->completed || g->failed))) playDelayed(1.5f, SoundId::TargetEscaping, 1.0f, 1.0f);
        }
        Marker::setKind(man, kind);
        man->persistent = 1;
        // Left until last because the lines above still write to the man, who has no owner when
        // there is no parent.
        if (!parent) man->release();
      }
    }
    dyingCountdown--;
    speedFactor *= 0.95f;
    // becomeWreck releases this vehicle, so act has to return without reading another member.
    if (dyingCountdown == 0) {
      becomeWreck();
      return;
    }
  }
  if (spin > 0)
    spin--;
  else if (spin < 0)
    spin++;
  // A vehicle drawn in this frame or the one before stays seen. So does one with something
  // attached, whatever the drawing did.
  if (seen && GameGlobals::frame - seenFrame > 1 && attachedCount == 0) seen = 0;

  Vec3 at;
  if (!seen) {
    worldPosition(&at);
    sphere.centre[0] = at.x;
    sphere.centre[1] = at.y;
    sphere.centre[2] = at.z;
  } else {
    pathPosition(&pathTarget);
    // The body chases the path point instead of sitting on it: speedFactor 0.5 closes a tenth of
    // the gap per act. Pushes come on top through velocity, so a knocked vehicle drifts back to
    // its lane by itself.
    const f32 k = speedFactor / 5.0f;
    placement.x += (pathTarget.x - placement.x) * k + velocity.x;
    placement.y += (pathTarget.y - placement.y) * k + velocity.y;
    placement.z += (pathTarget.z - placement.z) * k + velocity.z;
    // Spinning vehicles slide much further: after ten acts about 90 percent of the velocity is
    // left, against 35 percent when not spinning.
    const f32 damp = spin != 0 ? 0.99f : 0.9f;
    velocity.x *= damp;
    velocity.y *= damp;
    velocity.z *= damp;
    // Taken before updateTransform overwrites the matrix; it is the start of the sweep and the
    // place to go back to after a hit.
    const Vec3 old{world.m[12], world.m[13], world.m[14]};
    updateTransform(true);
    at = Vec3{world.m[12], world.m[13], world.m[14]};
    if (spin != 0) {
      // The sweep reports through onHit, which sets this flag, so it is cleared first or an old
      // hit would be handled again.
      hitPending = 0;
      CollisionQuery q;
      makeSweepQuery(&q, Vec3{old.x, old.y + 0.5f, old.z}, Vec3{at.x, at.y + 0.5f, at.z}, Vec3{1.0f, 0.0f, 1.0f},
                     this, CollisionKind::Solid);
      if (GameGlobals::worldRoot) GameGlobals::worldRoot->collideTree(&q);
      if (hitPending) {
        Vec3 m{at.x - old.x, at.y - old.y, at.z - old.z};
        normalize(&m);
        MessageImpact impact(this);
        impact.point = hit.point;
        impact.normal = hit.normal;
        impact.direction = m;
        impact.impulse = approxLength(&m) * 500.0f;
        impact.damage = 1.5f;
        Node* other = hit.node;
        if (other) other->receive(&impact);
        impact.normal = Vec3{-impact.normal.x, -impact.normal.y, -impact.normal.z};
        impact.direction = Vec3{-impact.direction.x, -impact.direction.y, -impact.direction.z};
        impact.impulse = -impact.impulse;
        // The spin turns the other way at half strength, so 60 becomes -30 and 1 truncates to 0.
        spin = (i16)(int)(spin * -0.5f);
        receive(&impact);
        if (dyingCountdown == 0) {
          Vec3 still{0.0f, 0.0f, 0.0f};
          Vec3 pos;
          getPosition(&pos);
          if (gSound) {
            gSound->play3D(&pos, &still, SoundId::GlassBreak, 0.5f, 1.0f, 50.0f);
            gSound->play3D(&pos, &still, SoundId::Bounce, 0.5f, 1.0f, 50.0f);
          }
          Node* e = poolNew<Explo>(randNext(r), &still, &hit.point, 50.0f, 0.02f, 0.2f, TextureId::Starburst, 0.0f);
          attachShot(GameGlobals::effectsLayer, e);
        }
        // Undoes this act's move so the vehicle doesn't stay inside what it struck. The old
        // position is in world coordinates and must go back into the parent's frame before it can
        // be a placement.
        Vec3 back = old;
        if (parent) transformPoint(&back, &parent->inverseWorld, &old);
        placement.x = back.x;
        placement.y = back.y;
        placement.z = back.z;
        updateTransform(true);
        at = Vec3{world.m[12], world.m[13], world.m[14]};
      }
    }
  }
  // The signed difference keeps the comparison right when the unsigned tick counter wraps past
  // zero.
  if ((i32)(GameGlobals::tick - nextEngineTick) >= 0) {
    Vec3 h, v;
    heading(&h);
    if (parent)
      rotateVector(&v, &parent->world, &h);
    else
      v = h;
    v = Vec3{v.x * speedFactor, v.y * speedFactor, v.z * speedFactor};
    // The returned number is how many ticks may pass before the loop is refreshed; without sound
    // the check is simply repeated after 30.
    i32 next = gSound ? gSound->loop3D(engineSound, this, &at, &v, 1.2f, enginePitch, 20.0f) : 30;
    nextEngineTick = GameGlobals::tick + (u32)next;
  }
}

void MovingCar::fire() {
  // At most one shot every eighth tick, however often the turret calls.
  if ((GameGlobals::tick & 7u) != 0) return;
  RandomState* r = &this->CarState::seed;
  f32 z = 0.0f;
  if (vehicleType == VehicleType::Speedboat) z = (occupantLook & 1) ? 2.5f : -4.5f;
  const Vec3 muzzleLocal{0.0f, 2.5f, z};
  Vec3 muzzle;
  transformPoint(&muzzle, &world, &muzzleLocal);
  Mat4 aim = world;
  rotateY(&aim, (f32)(yaw * kDegToRad));
  rotateX(&aim, (f32)(pitch * kDegToRad));
  const Vec3 ahead{0.0f, 0.0f, -1.0f};
  Vec3 dir;
  rotateVector(&dir, &aim, &ahead);
  // Shots begin four units out along the barrel, clear of the muzzle point itself.
  const Vec3 from{muzzle.x + 4.0f * dir.x, muzzle.y + 4.0f * dir.y, muzzle.z + 4.0f * dir.z};
  Placement p;
  shotPlacement(&p, &from, &dir);
  Vec3 at, still{0.0f, 0.0f, 0.0f};
  getPosition(&at);
  if (gSound) gSound->play3D(&at, &still, SoundId::Gunshot, 0.2f, 1.0f, 50.0f);
  Vec3 rv;
  randVector(&rv, r);
  // The spread comes after the placement is worked out, so it alters the flight direction but not
  // the shot's starting point or facing.
  dir = Vec3{dir.x + 0.05f * rv.x, dir.y + 0.05f * rv.y, dir.z + 0.05f * rv.z};
  Node* player = playerNode();
  // Bits of the look choose the weapons: 16 allows a missile one time in sixteen and 8 a rocket
  // one time in eight, with bullets otherwise. The looks given by boardOccupants, 0 to 3 and 5,
  // have neither bit and fire bullets only.
  if ((occupantLook & 16) && (randNext(r) & 15u) == 0) {
    if (vehicleType == VehicleType::Speedboat && ((randNext(r) * 3u) >> 15) != 0) return;
    const Vec3 v{0.5f * dir.x, 0.5f * dir.y, 0.5f * dir.z};
    const Vec3 want{2.0f * dir.x, 2.0f * dir.y, 2.0f * dir.z};
    attachShot(GameGlobals::unitsLayer, poolNew<Missile>(player, &p, &v, &want, 0.025f, this, (u8)0));
    playDelayed(0.3f, SoundId::MissileWarning, 1.0f, 1.0f);
  } else if ((occupantLook & 8) && (randNext(r) & 7u) == 0) {
    Vec3 pp{player->placement.x, player->placement.y, player->placement.z};
    // Leads the player by his movement since lastTarget: 2 units along x at skill 1 puts the aim
    // point 10 units further along x.
    const f32 lead = 5.0f * GameGlobals::skillFactor;
    Vec3 target{pp.x + (pp.x - lastTarget.x) * lead, pp.y + (pp.y - lastTarget.y) * lead,
                pp.z + (pp.z - lastTarget.z) * lead};
    Vec3 acc{target.x - from.x, target.y - from.y, target.z - from.z};
    normalize(&acc);
    acc = Vec3{0.15f * acc.x, 0.15f * acc.y, 0.15f * acc.z};
    const Vec3 v{0.75f * dir.x, 0.75f * dir.y, 0.75f * dir.z};
    attachShot(GameGlobals::unitsLayer, poolNew<Rocket>(&p, &acc, &v));
  } else {
    const Vec3 v{3.0f * dir.x, 3.0f * dir.y, 3.0f * dir.z};
    attachShot(GameGlobals::effectsLayer, poolNew<Bullet>(&p, &v, (u8)1, 4.0f, 0.25f, this));
  }
}

// Handles the change from unseen to seen. Old velocity and brake lights are dropped and the body
// is put back on its path, since the placement wasn't kept up while it was unseen.
void MovingCar::noteDrawn() {
  if (!seen) {
    brakeLights = 0;
    velocity = Vec3{0.0f, 0.0f, 0.0f};
    pathPosition(&pathTarget);
    Vec3 h;
    heading(&h);
    // Starting slightly behind the path point leaves a gap from which the yaw below can be worked
    // out; at the point itself there would be no direction.
    placement.x = pathTarget.x - 0.05f * h.x;
    placement.y = pathTarget.y - 0.05f * h.y;
    placement.z = pathTarget.z - 0.05f * h.z;
    updateTransform(true);
    seen = 1;
  }
  seenFrame = GameGlobals::frame;
  // Each count of spin adds 8 degrees. As act moves spin one step towards zero, the body turns 8
  // degrees per act and finishes facing along its path: 45 is one full turn.
  placement.yaw = fastAtan2Deg(placement.x - pathTarget.x, placement.z - pathTarget.z) + 8.0f * (f32)spin;
}

void MovingCar::draw() {
  // Runs before the renderer check so that the seen state is kept up even when nothing can be
  // drawn.
  noteDrawn();
  if (!gRenderer) return;
  Car::draw();
  // The lights are chosen with the body (the police light's seed draw) and
  // drawn in this frame's translucent pass.
  lightsPending = 0;
  if (isPolice(vehicleType)) {
    policeDraw = randNext(&this->CarState::seed);
    lightsPending |= 1;
  }
  if (brakeLights > 0 && far == 0 && seen) {
    // Counted down here rather than in act, so the brake lights last for a number of drawn frames.
    brakeLights--;
    lightsPending |= 2;
  }
  if (occupantLook >= 0) {
    gRenderer->bindTextureClamped(TextureId::PeopleAtlas);
    glPushMatrix();
    glMultMatrixf(world.m);
    glTranslatef(0.0f, 0.75f, 0.0f);
    glRotatef(yaw + 180.0f, 0.0f, 1.0f, 0.0f);
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    // The look picks an atlas cell: the low two bits give the column and bit 4 the lower half, so
    // look 5 shifts by 0.25 and 0.5.
    glTranslatef(0.25f * (f32)(occupantLook & 3), (occupantLook & 4) ? 0.5f : 0.0f, 0.0f);
    meshDraw(meshById(MeshId::Occupant));
    // The texture matrix has to be popped while GL_TEXTURE is still the current mode; after the
    // switch the pop would hit the modelview stack.
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
  }
}

void MovingCar::drawTranslucent() {
  if (!lightsPending || !gRenderer) return;
  beginLight();
  if (lightsPending & 1) {
    const u32 rv = policeDraw;
    // The low three bits place the light from -0.875 to 0.875. Bit 4 is one of them and also picks
    // the colour, so blue shows on the positive side and red on the negative.
    const f32 x = ((f32)(rv & 7u) - 3.5f) * 0.25f;
    const f32 s = (rv & 8u) ? 0.5f : 0.8f;
    if (rv & 4u)
      glColor4f(0.0f, 0.0f, 1.0f, 1.0f);
    else
      glColor4f(1.0f, 0.0f, 0.0f, 1.0f);
    glPushMatrix();
    glMultMatrixf(world.m);
    glTranslatef(x, 2.0f, -0.5f);
    glScalef(s, s, s);
    meshDraw(meshById(MeshId::SmallQuad));
    glPopMatrix();
  }
  if (lightsPending & 2) {
    glColor4f(1.0f, 0.0f, 0.0f, 1.0f);
    glPushMatrix();
    glMultMatrixf(world.m);
    glTranslatef(0.8f, 0.75f, 2.1f);
    glScalef(0.5f, 1.0f, 0.5f);
    meshDraw(meshById(MeshId::SmallQuad));
    // The shift is scaled by the 0.5 above, so -3.2 moves the second light by -1.6, from x = 0.8
    // to -0.8.
    glTranslatef(-3.2f, 0.0f, 0.0f);
    meshDraw(meshById(MeshId::SmallQuad));
    glPopMatrix();
  }
  endLight();
  lightsPending = 0;
}

void MovingCar::collide(CollisionQuery* query) {
  // Skips the vehicle's own sweep, which would otherwise hit itself, and vehicles not seen, whose
  // placement isn't kept up.
  if (!seen || query->callback == static_cast<ColCallback*>(this)) return;
  Car::collide(query);
}

void MovingCar::onHit(const CollisionHit* h) {
  hitPending = 1;
  // Copied so that act can use it after the query is gone; a later report in the same sweep
  // replaces it.
  hit = *h;
}

void MovingCar::getPosition(Vec3* out) {
  if (seen) {
    *out = Vec3{world.m[12], world.m[13], world.m[14]};
    return;
  }
  Vec3 p;
  pathPosition(&p);
  if (parent)
    transformPoint(out, &parent->world, &p);
  else
    *out = p;
}

Box MovingCar::bailOutBox(MovingCar* v, f32 r) {
  // The limit box, built per component so every road direction gives a
  // valid box; a parent without a valid box limits nothing.
  Box limit{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 0};
  if (Road* road = dynamic_cast<Road*>(v->parent)) {
    const f32 len = (f32)road->length;
    const Vec3 end{road->start.x + road->dir.x * len, road->start.y + road->dir.y * len,
                   road->start.z + road->dir.z * len};
    // This is the corner across from start: with start at the origin, dir (0, 0, 1), length 50 and
    // width 8 it is (-8, 0, 50), so the two points span the whole road.
    const Vec3 side{end.x - road->width * road->dir.z, end.y, end.z + road->width * road->dir.x};
    Vec3 a, b;
    transformPoint(&a, &road->world, &road->start);
    transformPoint(&b, &road->world, &side);
    const f32 pa[3] = {a.x, a.y, a.z}, pb[3] = {b.x, b.y, b.z};
    for (int i = 0; i < 3; i++) {
      limit.min[i] = pa[i] < pb[i] ? pa[i] : pb[i];
      limit.max[i] = pa[i] > pb[i] ? pa[i] : pb[i];
    }
    limit.valid = 1;
  } else if (v->parent && v->parent->box.valid) {
    limit = v->parent->box;
  }
  Vec3 w;
  v->placedPosition(&w);
  if (limit.valid) {
    // The centre is pulled inside the limit before the box is built, so a vehicle knocked off the
    // road still gives an area that touches it. Height is left alone.
    if (w.x < limit.min[0]) w.x = limit.min[0];
    if (w.x > limit.max[0]) w.x = limit.max[0];
    if (w.z < limit.min[2]) w.z = limit.min[2];
    if (w.z > limit.max[2]) w.z = limit.max[2];
  }
  Box b{{w.x - r, w.y, w.z - r}, {w.x + r, w.y, w.z + r}, 1};
  if (limit.valid) {
    Box cut = b;  // the intersection cuts its first box even when it fails
    if (boxIntersect(&cut, &limit)) b = cut;
  }
  Box out = b;
  if (v->parent) boxTransform(&b, &out, &v->parent->inverseWorld);
  return out;
}

void MovingCar::release() {
  if (gSound) gSound->stopLoop(engineSound, this);
  if (kind) Marker::setKind(this, 0);
  Actor::unlink(this);
  // Only the pointer is dropped here. Node::release comes last because the steps before it still
  // need the object.
  smoke = nullptr;
  Node::release();
}
