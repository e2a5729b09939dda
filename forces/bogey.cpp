/*
 * Moves an enemy aircraft one tick at a time and takes it from first damage to wreck. fly() picks
 * an aim point around the player, turns the heading, probes for obstacles, moves, then updates
 * matrices and engine sound. Damage arrives through onMessage, which lowers hit points, adds push
 * and smoke and starts the dying countdown; later fly() calls run the spiral and finish with
 * crash() and release(). The collision tests share hasHit, which onHit sets, so each clears it
 * before searching the tree.
 */
#include "forces/bogey.h"

#include <cmath>

#include "effects/effects.h"
#include "effects/power_up.h"
#include "engine/delayed.h"
#include "engine/globals.h"
#include "engine/mesh_data.h"
#include "engine/message.h"
#include "engine/sound/sound.h"
#include "forces/hit_points.h"
#include "rules/mission.h"

namespace {

constexpr u8 kDyingTicks = 210;

f64 unit(RandomState* r) { return randUnit(r); }

Vec3 playerPosition() {
  const Placement& p = playerNode()->placement;
  return Vec3{p.x, p.y, p.z};
}


}  // namespace

// The draws come from one seed in this fixed order, so a new draw in between would change the
// traits after it. Turn rates may be negative, which reverses the orbit: a draw of 0.25 gives
// -0.5. For orbitAngle a draw of 16384 gives 180 degrees. Without a mission powerUpKind is -1, and
// crash() drops nothing.
Bogey::Bogey(RandomState s, const Placement* p) : Node() {
  seed = s;
  nearRadius = static_cast<f32>(40.0 + 10.0 * unit(&seed));
  attackTurnRate = static_cast<f32>(2.0 * unit(&seed) - 1.0);
  farRadius = static_cast<f32>(150.0 + 50.0 * unit(&seed));
  holdTurnRate = static_cast<f32>(2.0 * unit(&seed) - 1.0);
  orbitAngle = static_cast<f32>((randNext(&seed) * 360u) >> 15);
  leash = static_cast<f32>(400.0 + 400.0 * unit(&seed));
  powerUpKind = static_cast<i8>(GameGlobals::mission ? GameGlobals::mission->pickPowerUp(&seed.seed) : -1);
  armour = 0.5f;
  hitPoints = maxHitPoints = scaledHitPoints(20.0);
  placement = *p;
  anchor = Vec3{p->x, p->y, p->z};
  passFlags |= PassFlag::Collide;
  kinds = 0x2628;
  speed = static_cast<f32>(3.0 + 3.0 * unit(&seed));
  Marker::setKind(this, MarkerKind::Hostile);
  nextEngineSoundTick = GameGlobals::tick;
}

void Bogey::worldPosition(Vec3* out) const {
  const Vec3 local{placement.x, placement.y, placement.z};
  if (parent) {
    transformPoint(out, &parent->world, &local);
  } else {
    *out = local;
  }
}

void Bogey::getPosition(Vec3* out) { *out = Vec3{world.m[12], world.m[13], world.m[14]}; }

void Bogey::onHit(const CollisionHit* h) {
  hasHit = 1;
  hit = *h;
}

void Bogey::receive(Message* msg) { receiveImpactsAndBlasts(this, msg); }

void Bogey::onMessage(Message* msg) {
  Vec3 pushNow{0.0f, 0.0f, 0.0f};
  if (msg->type == MessageType::Impact) {
    const MessageImpact* m = static_cast<const MessageImpact*>(msg);
    pushNow = Vec3{static_cast<f32>(m->direction.x * m->impulse / 5000.0), 0.0f,
                   static_cast<f32>(m->direction.z * m->impulse / 5000.0)};
    f32 damage = m->damage;
    // Hits from others than the player count an eighth: damage 12 becomes 1.5, and armour of 0.5
    // leaves a loss of 1.
    if (m->source != playerNode()) damage = static_cast<f32>(damage * 0.125);
    hitPoints -= damage - armour;  // unclamped: a hit weaker than the armour heals
  } else if (msg->type == MessageType::Blast) {
    const MessageBlast* m = static_cast<const MessageBlast*>(msg);
    Vec3 wp;
    worldPosition(&wp);
    const Vec3 off = sub(wp, m->centre);
    f32 d = approxLength(&off);
    if (d > m->radius) return;
    // Keeps the divisions below away from zero. f falls to 0 at the edge and damage goes with its
    // square: at half the radius 40 becomes 10, less armour. Unlike an impact, a blast weaker than
    // the armour changes nothing.
    if (d < 1.0f) d = 1.0f;
    const f64 f = 1.0 - static_cast<f64>(d) / m->radius;
    const f64 k = m->force * f * 128.0 / 5000.0;
    pushNow = Vec3{static_cast<f32>(off.x / d * k), 0.0f, static_cast<f32>(off.z / d * k)};
    const f64 v = m->damage * f * f - armour;
    if (v > 0.0) hitPoints = static_cast<f32>(hitPoints - v);
  } else {
    return;
  }
  // The push was worked out in world axes, while the placement it will move is relative to the
  // parent.
  if (parent) rotateVector(&pushNow, &parent->inverseWorld, &pushNow);
  if (dyingTicks > 0) vecScaled(&pushNow, &pushNow, 0.25f);
  vecAddTo(&push, &pushNow);
  updateTransform(true);

  f32 ratio = hitPoints / maxHitPoints;
  // Starts the countdown once, and only below zero: an aircraft at exactly 0 flies on. Hits while
  // dying may take hit points negative again, hence the clamp of r further down.
  if (ratio < 0.0f && dyingTicks == 0) {
    dyingTicks = kDyingTicks;
    hitPoints = 0.0f;
    ratio = 0.0f;
  } else if (ratio >= 0.75) {
    return;
  }
  if (!smoke) {
    const Vec3 local{0.0f, 1.2f, -2.0f};
    Vec3 at;
    transformPoint(&at, &world, &local);
    smoke = poolNew<SmokeEmitter>(&at, randNext(&seed));
    smoke->attachTo(this, 0.0f, 1.0f, 0.0f);
  }
  const f32 r = ratio < 0.0f ? 0.0f : ratio;
  const u8 c = static_cast<u8>(static_cast<i32>(255.0 * r));
  const u8 a = static_cast<u8>(static_cast<i32>(255.0 * (1.0 - r)));
  smoke->setColour(c, c, c, a);
  smoke->sparkRate = static_cast<f32>(1.0 - r);
}

// The sound loop, marker and actor link refer to this object, so they are taken down before
// Node::release.
void Bogey::release() {
  if (gSound) gSound->stopLoop(engineSound, this);
  if (kind != MarkerKind::None) Marker::setKind(this, MarkerKind::None);
  Actor::unlink(this);
  smoke = nullptr;  // a child: goes with the node
  Node::release();
}

void Bogey::act() { fly(); }

// Sweeps a box along p and relies on onHit to raise the flag during the search. fly() takes the
// player out of collision first, so that the player does not count as an obstacle.
bool Bogey::blockedAlong(const Vec3* from, const Vec3* p) {
  CollisionQuery q;
  const Vec3 to{from->x + p->x, from->y + p->y, from->z + p->z};
  makeSweepQuery(&q, *from, to, Vec3{10.0f, 10.0f, 10.0f}, this, CollisionKind::Solid);
  hasHit = 0;
  GameGlobals::worldRoot->collideTree(&q);
  return hasHit != 0;
}

bool Bogey::fly() {
  const Vec3 P = playerPosition();
  Vec3 pos{placement.x, placement.y, placement.z};
  const Vec3 toPlayer = sub(P, pos);
  // Far away the distance is not measured but counted down by 5 a tick: from 600 it takes 100
  // ticks to reach 100, and then the real distance is taken again.
  if (distanceEstimate > 100.0f) {
    distanceEstimate -= 5.0f;
  } else {
    distanceEstimate = approxLength(&toPlayer);
  }
  const f64 creep = GameGlobals::skillFactor * 0.001;
  anchor.x = static_cast<f32>(anchor.x + (P.x - anchor.x) * creep);
  anchor.y = static_cast<f32>(anchor.y + (P.y - anchor.y) * creep);
  anchor.z = static_cast<f32>(anchor.z + (P.z - anchor.z) * creep);
  const Vec3 old = pos;

  if (dyingTicks == 0) {
    // modeTicks and attacking both start at 1, so the first tick switches to the hold-off. A draw
    // of 16384 sets the next spell to 420 + 60 = 480 ticks.
    if (--modeTicks == 0) {
      attacking = 1 - attacking;
      modeTicks = 420 + static_cast<i32>((randNext(&seed) * 121u) >> 15);
    }
    if ((modeTicks & 7) == 0) {
      const f64 a = orbitAngle * 0.01745329;
      const f32 radius = attacking ? nearRadius : farRadius;
      // In both modes the height aimed at is nearRadius below the player, with a floor of 15: a
      // player at 50 and nearRadius 45 give 5, raised to 15.
      Vec3 aim{static_cast<f32>(P.x + radius * std::cos(a)), static_cast<f32>(P.y - nearRadius),
               static_cast<f32>(P.z + radius * std::sin(a))};
      const Vec3 off{aim.x - anchor.x, 0.0f, aim.z - anchor.z};
      const f32 L = approxLength(&off);
      // Pulls the aim back to the leash circle around the slowly creeping anchor: with a leash of
      // 500 and L of 1000 the offset is halved.
      if (L > leash) {
        aim.x = anchor.x + off.x * leash / L;
        aim.z = anchor.z + off.z * leash / L;
      }
      if (aim.y < 15.0f) aim.y = 15.0f;
      aimPoint = aim;
    }
  } else {
    if (((randStepSeed(&seed) >> 16) & 3u) == 0) {
      const Vec3 still{0.0f, 0.0f, 0.0f};
      attachEffect(GameGlobals::effectsLayer,
                   poolNew<Smoke>(randNext(&seed), &still, &pos, 0.9f, 1.5f, 0.75f, 0.15f, 0.1f, 0.2f, 0.95f));
    }
    if (((randStepSeed(&seed) >> 16) & 1u) == 0) {
      Vec3 r;
      randVector(&r, &seed);
      const Vec3 at{pos.x + r.x, pos.y + r.y, pos.z + r.z};
      const Vec3 still{0.0f, 0.0f, 0.0f};
      attachEffect(GameGlobals::effectsLayer,
                   poolNew<Explo>(randNext(&seed), &still, &at, 2.0f, 0.2f, 0.5f, TextureId::Fire, 0.0f));
    }
    // The spiral speeds up by 1 percent a tick until the rate is about 2, or 20 degrees a tick.
    // Meanwhile aimPoint sinks by 0.4 a tick and draws the aircraft down; from height 45 it takes
    // about 100 ticks to reach 5.
    spin = static_cast<f32>(spin + attackTurnRate * 10.0);
    if (attackTurnRate > -2.0 && attackTurnRate < 2.0) attackTurnRate = static_cast<f32>(attackTurnRate * 1.01);
    --dyingTicks;
    engineVolume = static_cast<f32>(engineVolume + (3.0 - engineVolume) * 0.1);
    enginePitch = static_cast<f32>(enginePitch + (2.0 - enginePitch) * 0.1);
    aimPoint.y = static_cast<f32>(aimPoint.y - 0.4);
    if (dyingTicks == 0 || aimPoint.y < 5.0) {
      crash();
      release();
      return false;
    }
    if ((GameGlobals::tick & 3u) == 1) {
      hasHit = 0;
      CollisionQuery q;
      makePointQuery(&q, pos, Vec3{2.0f, 2.0f, 2.0f}, this, CollisionKind::Solid);
      GameGlobals::worldRoot->collideTree(&q);
      if (hasHit && hit.node != this) {
        crash();
        release();
        return false;
      }
    }
  }

  // Steering.
  Vec3 target;
  // This steers only the heading, which feeds the attitude and the firing cone. The movement below
  // follows aimPoint in both modes, so an attacker can face the player while it slides around the
  // orbit.
  if (attacking) {
    orbitAngle += attackTurnRate;
    target = sub(P, pos);
  } else {
    orbitAngle += holdTurnRate;
    target = sub(aimPoint, pos);
  }
  target.y = 0.0f;
  const f32 tl = approxLength(&target);
  if (tl != 0.0f) vecScaled(&target, &target, 1.0f / tl);
  const f32 cross = heading.x * target.z - target.x * heading.z;
  heading.x = static_cast<f32>(heading.x * 0.98 + target.x * 0.02);
  heading.y = static_cast<f32>(heading.y * 0.98 + target.y * 0.02);
  heading.z = static_cast<f32>(heading.z * 0.98 + target.z * 0.02);
  const f32 headingYaw = fastAtan2Deg(-heading.x, -heading.z);

  // Look-ahead probe. At the aim point itself there is no direction: the
  // aircraft makes no move this tick.
  Vec3 p = sub(aimPoint, pos);
  const f32 D = approxLength(&p);
  if (D == 0.0f) {
    p = Vec3{0.0f, 0.0f, 0.0f};
  } else {
    vecScaled(&p, &p, 40.0f / D);
    if (probeWait > 0) {
      --probeWait;
    } else {
      // A distance of 600 gives a wait of 100 ticks; within 100 the probe runs on each tick. While
      // waiting, the path is the straight line to the aim point.
      const i32 wait = static_cast<i32>((distanceEstimate - 100.0) / 5.0);
      probeWait = wait < 0 ? 0 : wait;
      Node* player = playerNode();
      player->clearPassFlags(PassFlag::Collide);
      bool blocked = blockedAlong(&pos, &p);
      if (blocked) {
        // Bisects between the blocked direction and straight up, which is taken as free without a
        // test. With D of 40 and p of (40, 0, 0) the first try is 45 degrees up; if that is free
        // the next is 22.5, if blocked 67.5.
        Vec3 freeDir{0.0f, D, 0.0f};
        Vec3 blockedDir = p;
        for (int i = 0; i < 4; ++i) {
          Vec3 next;
          if (blocked) {
            next = Vec3{(freeDir.x + p.x) * 0.5f, (freeDir.y + p.y) * 0.5f, (freeDir.z + p.z) * 0.5f};
            blockedDir = p;
          } else {
            next = Vec3{(blockedDir.x + p.x) * 0.5f, (blockedDir.y + p.y) * 0.5f, (blockedDir.z + p.z) * 0.5f};
            freeDir = p;
          }
          const f32 nl = approxLength(&next);
          if (nl == 0.0f) {
            // Half-way between straight up and straight down: no direction.
            p = Vec3{0.0f, 0.0f, 0.0f};
            // Cleared so that the fallback to freeDir after the loop does not overwrite the zero.
            blocked = false;
            break;
          }
          vecScaled(&p, &next, 40.0f / nl);
          blocked = blockedAlong(&pos, &p);
        }
        if (blocked) p = freeDir;
      }
      player->enableCollide();
    }
  }

  // Movement.
  const f32 step = speed < D ? speed : D;
  const f32 Lp = approxLength(&p);
  if (Lp != 0.0f) {
    const f64 s = std::fabs(p.y / Lp);
    // The length of p cancels out. Level flight covers 0.15 of step and a vertical climb half of
    // that: speed 4 gives 0.6 or 0.3 a tick.
    const f64 k = (2.0 - s) / 2.0 * step / Lp * 0.15;
    pos.x = static_cast<f32>(pos.x + p.x * k);
    pos.y = static_cast<f32>(pos.y + p.y * k);
    pos.z = static_cast<f32>(pos.z + p.z * k);
  }
  pos.x += push.x * 4.0f;
  pos.y += push.y * 4.0f;
  pos.z += push.z * 4.0f;
  // Push fades by 1 percent a tick, so a push of 0.05 moves the aircraft 0.2 on its first tick and
  // about 20 in all.
  vecScaled(&push, &push, 0.99f);
  smoothedVelocity.x = static_cast<f32>(smoothedVelocity.x * 0.8 + (pos.x - old.x) * 0.2);
  smoothedVelocity.y = static_cast<f32>(smoothedVelocity.y * 0.8 + (pos.y - old.y) * 0.2);
  smoothedVelocity.z = static_cast<f32>(smoothedVelocity.z * 0.8 + (pos.z - old.z) * 0.2);

  placement.x = pos.x;
  placement.y = pos.y;
  placement.z = pos.z;
  placement.pitch = -5.0f * (smoothedVelocity.x * heading.x + smoothedVelocity.y * heading.y +
                             smoothedVelocity.z * heading.z);
  placement.yaw = spin + headingYaw;
  placement.roll = -60.0f * cross;

  // Far off, between probes, the full update runs on one tick in eight and the others refresh just
  // the matrices.
  if (probeWait == 0 || (GameGlobals::tick & 7u) == 0) {
    updateTransform(true);
  } else {
    updateMatrices();
  }

  if (gSound && static_cast<i32>(GameGlobals::tick - nextEngineSoundTick) >= 0)
    nextEngineSoundTick = GameGlobals::tick + gSound->loop3D(engineSound, this, &pos, &smoothedVelocity,
                                                             engineVolume, enginePitch, 32.0f);
  return true;
}

// Compares directions in the horizontal plane only, up to 60 units away (3600 is 60 squared). A
// cone of 0.05 needs a cosine of 0.95, within about 18 degrees of the heading.
bool Bogey::inFiringCone(f32 cone) {
  if (attacking == 0 || dyingTicks > 0) return false;
  const Vec3 P = playerPosition();
  const f32 dx = P.x - placement.x;
  const f32 dz = P.z - placement.z;
  const f32 sq = dx * dx + dz * dz;
  // Straight above or below there is no horizontal direction to compare.
  if (sq > 3600.0f || sq == 0.0f) return false;
  const f32 inv = 1.0f / floatSqrt(sq);
  Vec3 h{heading.x, 0.0f, heading.z};
  const f32 hl = invLength(&h);
  const f32 dot = (h.x * hl) * (dx * inv) + (h.z * hl) * (dz * inv);
  return dot >= 1.0 - cone;
}

void Bogey::crash() {
  // Clearing the tag keeps the mission from being told twice.
  if (missionTag >= 0) {
    if (GameGlobals::mission) GameGlobals::mission->onTaggedDestroyed(missionTag);
    missionTag = -1;
  }
  Vec3 at;
  getPosition(&at);
  if (gSound) {
    gSound->play3D(&at, nullptr, SoundId::Explosion, 3.0f, 0.5f, 50.0f);
    gSound->play3D(&at, nullptr, SoundId::CannonShot, 2.0f, 0.5f, 50.0f);
    gSound->play3D(&at, nullptr, SoundId::GlassBreak, 1.0f, 1.0f, 50.0f);
  }
  const Vec3 P{placement.x, placement.y, placement.z};
  // effectDensity changes the number of draws taken here, and with it the values drawn later.
  for (int i = 0; i < 25 * GameGlobals::effectDensity; ++i) {
    Vec3 r;
    randVector(&r, &seed);
    vecScaled(&r, &r, 0.3f);
    attachEffect(GameGlobals::debrisLayer, poolNew<Debris>(&P, &r, randNext(&seed)));
  }
  randNext(&seed);  // the shock ring's draw
  attachEffect(GameGlobals::effectsLayer,
               poolNew<ScaleTransparentMesh>(&P, meshById(MeshId::ShockRing), TextureId::ShockRing, 1.0f, 40.0f, 0.06f,
                                             0.7f, 1.0f, 1.0f, 1.0f, 1.0f));
  for (int i = 0; i < 8; ++i) {
    const f32 life = static_cast<f32>(0.5 + 0.3 * unit(&seed));
    Vec3 v;
    randVector(&v, &seed);
    vecScaled(&v, &v, 2.5f);
    Placement pl;
    placementAtPoint(&pl, &P);
    poolNew<FireballTrail>(&pl, &v, randNext(&seed), -0.0007f, life);
  }
  for (int i = 0; i < 7; ++i) {
    const f32 heat = static_cast<f32>(0.5 + unit(&seed));
    const f32 size = static_cast<f32>(0.5 + unit(&seed));
    const f32 life = static_cast<f32>(0.5 + unit(&seed));
    const f64 u4 = unit(&seed);
    const f64 u5 = unit(&seed);
    const Vec3 fat{static_cast<f32>(P.x + 8.0 * u5 - 4.0), P.y, static_cast<f32>(P.z + 8.0 * u4 - 4.0)};
    attachEffect(GameGlobals::effectsLayer, poolNew<Fireball>(randNext(&seed), &fat, life, size, heat));
  }
  sixExplos(&P, kCrashFlashes, &seed);
  DelayedMessageBlast::create(static_cast<f32>(0.1 + 0.1 * unit(&seed)), &P, 30.0f, 15.0f, 3.75f);
  if (powerUpKind != -1) {
    Placement pl;
    placementAtPoint(&pl, &P);
    PowerUp* up = poolNew<PowerUp>(&pl, static_cast<u8>(powerUpKind), 450u, 0u);
    if (up) Node::addChild(GameGlobals::unitsLayer, up, false, 0, true);
  }
}
