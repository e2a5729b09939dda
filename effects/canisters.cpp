/*
 * Runs both canisters through the same tick: age, fly, sweep from the old position to the new one,
 * then reflect, damp and perhaps settle. A settled canister neither moves nor sweeps until
 * kickLooseBody clears the flag. Water ends either one at once. The grenade gives off smoke and
 * gas in the air and at rest until its last 150 ticks, while the can spills only as it bounces.
 */
#include "effects/canisters.h"

#include <GL/gl.h>

#include "effects/decals.h"
#include "effects/explo.h"
#include "effects/glass_debris.h"
#include "effects/smoke.h"
#include "effects/smoke_wind_detector.h"
#include "effects/water_drop.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/renderer.h"
#include "engine/globals.h"
#include "engine/message.h"
#include "engine/sound/sound.h"

namespace {

void startCanister(Node* n, RandomState* seed, Vec3* velocity, Vec3* previous, Vec3* spin, u16* life,
                   const Placement* p, const Vec3* v) {
  seed->seed = GameGlobals::tick + GameGlobals::frame;
  n->placement = *p;
  *previous = Vec3{p->x, p->y, p->z};
  *velocity = *v;
  randVector(spin, seed);
  vecScaled(spin, spin, 4.0f);
  *life = 750;
}

// Steps 1-2 of a tick: remember where it was, then tumble and fall.
void fly(Node* n, Vec3* previous, Vec3* velocity, const Vec3* spin, u8 settled, f64 gravity) {
  *previous = Vec3{n->placement.x, n->placement.y, n->placement.z};
  // The old position is stored even at rest, but a settled body gathers no fall speed.
  if (settled) return;
  n->placement.pitch += spin->x;
  n->placement.yaw += spin->y;
  n->placement.roll += spin->z;
  n->placement.x += velocity->x;
  n->placement.y += velocity->y;
  n->placement.z += velocity->z;
  // Gravity comes after the move, so the first tick travels the full throw velocity.
  velocity->y = (f32)(velocity->y - gravity);
  n->updateTransform(true);
}

enum class Landing { None, Water, Bounce };

// Steps 4-9: the sweep and what the surface does to the canister. On a
// bounce f (the reflection factor) and the local random state are left for
// the caller's own bounce rule.
Landing strike(Node* n, ProjectileHit* h, const Vec3* previous, const Vec3* velocity, f32* f, RandomState* s) {
  const Vec3 now{n->placement.x, n->placement.y, n->placement.z};
  // The sweep leaves its result in h->hit, where act reads the normal and point after a bounce.
  if (!h->sweep(previous, &now, CollisionKind::Solid)) return Landing::None;
  const CollisionHit hit = h->hit;
  // Back to the start of the step, so the next sweep begins on the near side of the surface.
  n->placement.x = previous->x;
  n->placement.y = previous->y;
  n->placement.z = previous->z;
  n->updateTransform(true);
  const f32 floorY = debrisFloorHeight(&hit);
  if (hit.node) sendImpact(n, &hit, velocity, (f32)(approxLength(velocity) * 10.0), 0.5f, nullptr);
  s->seed = GameGlobals::frame + GameGlobals::tick;
  *f = (f32)(-2.0 * (hit.normal.x * velocity->x + hit.normal.y * velocity->y + hit.normal.z * velocity->z));
  // Only steep glass breaks, a normal below 0.8 upward. The shard count is f cut to a whole
  // number, at most 5: f 2.7 throws 2.
  if (hit.normal.y < 0.8 && (hit.kinds & CollisionKind::Glass)) {
    sound3D(SoundId::GlassBreak, &hit.point, 0.5f, 1.0f);
    const int shards = (int)(*f < 5 ? *f : 5.0f);
    throwGlass(previous, &hit.normal, 0.25f, shards, floorY, s);
  }
  if (hit.kinds & CollisionKind::Water) {
    sound3D(SoundId::Splash, &hit.point, 0.5f, 1.0f);
    waterPlumes(previous, 1.5f, 1.0f, 8.0f, 3, s);
    return Landing::Water;
  }
  return Landing::Bounce;
}

// With f = -2 (v . n) this mirrors the velocity: falling at -1 onto a level floor gives f 2 and a
// new y of 1. Damping is left to the caller.
void reflect(Vec3* velocity, const Vec3* normal, f32 f) {
  velocity->x += f * normal->x;
  velocity->y += f * normal->y;
  velocity->z += f * normal->z;
}

}  // namespace

// Impacts and blasts push sideways only; the upward part is the hop at the end. A message of
// another type, or a blast out of reach, returns early and leaves a settled body at rest.
void kickLooseBody(const Vec3* position, Vec3* velocity, u8* settled, Message* msg) {
  if (msg->type == MessageType::Impact) {
    const MessageImpact* m = static_cast<const MessageImpact*>(msg);
    velocity->x = (f32)(velocity->x + m->direction.x * m->impulse / 4000.0);
    velocity->z = (f32)(velocity->z + m->direction.z * m->impulse / 4000.0);
  } else if (msg->type == MessageType::Blast) {
    const MessageBlast* m = static_cast<const MessageBlast*>(msg);
    const Vec3 d{position->x - m->centre.x, position->y - m->centre.y, position->z - m->centre.z};
    f32 dist = approxLength(&d);
    if (dist > m->radius) return;
    // Keeps the divisions below away from zero when the blast is centred on the body.
    if (dist < 1) dist = 1;
    // The push falls off linearly: force 100 at half the radius adds 100 * 0.5 * 128 / 4000 = 1.6.
    const f64 k = m->force * (1.0 - dist / m->radius) * 128.0 / 4000.0;
    velocity->x = (f32)(velocity->x + d.x / dist * k);
    velocity->z = (f32)(velocity->z + d.z / dist * k);
  } else {
    return;
  }
  // Raises y to at least 0.2, so the body leaves the ground before its next sweep.
  if (velocity->y < 0.2) velocity->y = 0.2f;
  *settled = 0;
}

// ---- gas grenade ----

GasBomb::GasBomb(const Placement* p, const Vec3* v) : Actor(Actor::kLinkAtBirth), windDetector(nullptr), settled(0) {
  startCanister(this, &seed, &velocity, &previousPosition, &spin, &life, p, v);
  // Due at once, so the first tick starts the hiss.
  nextHissTick = GameGlobals::tick;
  const Vec3 at{p->x, p->y, p->z};
  windDetector = poolNew<SmokeWindDetector>(&at);
}

void GasBomb::act() {
  life -= 1;
  if (life == 0) {
    release();
    return;
  }
  // Matches the life > 150 test below: the hiss stops on the first tick without gas.
  if (life == 150 && gSound) gSound->stopLoop(SoundId::GasHiss, this);
  fly(this, &previousPosition, &velocity, &spin, settled, 0.02);
  const Vec3 at{placement.x, placement.y, placement.z};
  if (windDetector && !settled) windDetector->position = at;
  if (life > 150) {
    // One random bit, so a puff comes on about half the ticks.
    if ((randStepSeed(&seed) & 0x10000u) == 0) {
      const f32 r1 = randLerp(&seed, 0.5f, 0.7f);
      const f32 r2 = randLerp(&seed, 0.6f, 1.4f);
      const f32 r3 = randLerp(&seed, 0.6f, 1.4f);
      const f32 r4 = randLerp(&seed, 0.6f, 1.4f);
      const Vec3 drift{(f32)(0.4 * r4), (f32)(0.04 * r3), (f32)(0.2 * r2)};
      Smoke* puff = poolNew<Smoke>(randNext(&seed), &drift, &at, 0.6f, 1.2f, 2.3f, r1, 0.8f, 0.5f, 0.99f);
      if (puff) {
        // Without a detector the puff simply drifts.
        puff->windDetector = windDetector;
        // Each puff counts as a user of the shared detector; the grenade gives up its own hold in
        // release.
        if (windDetector) windDetector->refCount += 1;
        Node::addChild(GameGlobals::effectsLayer, puff, false, -1, true);
      }
    }
    // On about one tick in eight the gas is announced in a box 30 by 30 and 3 high, shifted 20
    // times the wind: a wind of 0.5 along x moves it 10 units.
    if (((randStepSeed(&seed) >> 16) & 7u) == 0) {
      Vec3 c = at;
      if (windDetector) {
        c.x = (f32)(c.x + 20.0 * windDetector->wind.x);
        c.y = (f32)(c.y + 20.0 * windDetector->wind.y);
        c.z = (f32)(c.z + 20.0 * windDetector->wind.z);
      }
      MessageGas m(this);
      m.area = Box{{(f32)(c.x - 15.0), c.y, (f32)(c.z - 15.0)}, {(f32)(c.x + 15.0), (f32)(c.y + 3.0), (f32)(c.z + 15.0)}, 1};
      if (GameGlobals::worldRoot) GameGlobals::worldRoot->receive(&m);
    }
    // The signed difference keeps the comparison right when the tick counter wraps. What loop3D
    // returns is the wait until the next call.
    if ((i32)(GameGlobals::tick - nextHissTick) >= 0 && gSound)
      nextHissTick = GameGlobals::tick + (u32)gSound->loop3D(SoundId::GasHiss, this, &at, &velocity, 0.8f, 1.0f, 16.0f);
  }
  if (settled) return;
  f32 f = 0;
  RandomState s{0};
  switch (strike(this, this, &previousPosition, &velocity, &f, &s)) {
    case Landing::None:
      return;
    case Landing::Water:
      // Swallowed: nothing of the grenade may run after its release.
      release();
      return;
    case Landing::Bounce:
      break;
  }
  reflect(&velocity, &hit.normal, f);
  // Keeps 20 to 30 percent of the speed; the can keeps more.
  vecScaled(&velocity, &velocity, randLerp(&s, 0.2f, 0.3f));
  sound3D(SoundId::Bounce, &hit.point, (f32)(0.2 * f), 2.5f);
  // Needs a surface facing mostly up, so a slow touch on a wall does not leave the grenade hanging
  // there.
  if (approxLength(&velocity) < 0.2 && hit.normal.y > 0.5) settled = 1;
}

void GasBomb::onMessage(Message* msg) {
  const Vec3 at{placement.x, placement.y, placement.z};
  kickLooseBody(&at, &velocity, &settled, msg);
}

// The hiss and the detector are tied to this object, so both are dropped before Node::release ends
// it.
void GasBomb::release() {
  if (gSound) gSound->stopLoop(SoundId::GasHiss, this);
  if (windDetector) windDetector->release();
  windDetector = nullptr;
  Actor::unlink(this);
  Node::release();
}

void GasBomb::draw() {
  gRenderer->bindTextureClamped(TextureId::PropsAtlas);
  meshDrawAt(&world, meshById(MeshId::GasGrenade));
}

// ---- oil can ----

OilBomb::OilBomb(const Placement* p, const Vec3* v) : Actor(Actor::kLinkAtBirth), settled(0) {
  startCanister(this, &seed, &velocity, &previousPosition, &spin, &life, p, v);
  oil = 8.0f;
}

void OilBomb::act() {
  life -= 1;
  if (life == 0) {
    removeProjectile(this, this);
    return;
  }
  fly(this, &previousPosition, &velocity, &spin, settled, 0.04);
  if (settled) return;
  f32 f = 0;
  RandomState s{0};
  switch (strike(this, this, &previousPosition, &velocity, &f, &s)) {
    case Landing::None:
      return;
    case Landing::Water:
      removeProjectile(this, this);
      return;
    case Landing::Bounce:
      break;
  }
  sound3D(SoundId::Splash, &hit.point, 0.5f, 0.6f);
  reflect(&velocity, &hit.normal, f);
  vecScaled(&velocity, &velocity, randLerp(&s, 0.4f, 0.6f));
  // On top of the general damping, height keeps only a fifth, 8 to 12 percent in all, so the can
  // skids rather than hops.
  velocity.y = (f32)(velocity.y * 0.2);
  sound3D(SoundId::Bounce, &hit.point, (f32)(0.25 * f), 0.5f);
  if (approxLength(&velocity) < 0.1 && hit.normal.y > 0.5) settled = 1;
  // Tested after settling, so the last bounce can still spill. At a factor of 0.6 the oil goes 8,
  // 4.8, 2.88, 1.73, 1.04, 0.62: five slicks, the first with radius 7.2.
  if ((placement.y < 5 || (hit.kinds & CollisionKind::Landable)) && oil > 1 && hit.normal.y > 0.9) {
    oil = oil * randLerp(&s, 0.5f, 0.7f);
    // Bigger slicks lie slightly higher, so overlapping ones from the same can differ in height.
    const Vec3 at{hit.point.x, (f32)(hit.point.y + (oil / 100.0 + 0.25)), hit.point.z};
    OilPool* pool = poolNew<OilPool>(&at, randNext(&s), 0.5f, 0.3f, 0.1f, (f32)(1.5 * oil));
    if (pool) Node::addChild(parent ? parent : GameGlobals::debrisLayer, pool, false, -1, true);
  }
}

void OilBomb::onMessage(Message* msg) {
  const Vec3 at{placement.x, placement.y, placement.z};
  kickLooseBody(&at, &velocity, &settled, msg);
}

void OilBomb::release() {
  Actor::unlink(this);
  Node::release();
}

void OilBomb::draw() {
  gRenderer->bindTextureClamped(TextureId::CartridgeCrate);
  meshDrawAt(&world, meshById(MeshId::OilCan));
}
