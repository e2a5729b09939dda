/*
 * Gives projectiles their hit test and builds their explosions. A projectile calls sweep(), then
 * impactBlast() for the decal, the blow and a description of the surface, which can feed
 * surfaceBurst() or shellBlast(). Those combine the smaller throwers and sprite helpers, which
 * mostly hand their nodes to attachEffect(). The helpers draw from the caller's RandomState, so
 * changing the order of calls or the number of pieces changes the look of everything drawn after
 * them.
 */
#include "effects/projectile.h"

#include "effects/decals.h"
#include "effects/effects.h"
#include "effects/fireball.h"
#include "effects/fireball_trail.h"
#include "effects/lens_flare_flash.h"
#include "effects/smoke.h"
#include "engine/delayed.h"
#include "engine/globals.h"
#include "engine/message.h"
#include "engine/sound/sound.h"

// On a miss, or without a world root, hit keeps its earlier contents, so read it only after a true
// result.
bool ProjectileHit::sweep(const Vec3* from, const Vec3* to, u32 mask) {
  hitPending = 0;
  CollisionQuery q;
  makeSweepQuery(&q, *from, *to, Vec3{0.0f, 0.0f, 0.0f}, this, mask);
  if (GameGlobals::worldRoot) GameGlobals::worldRoot->collideTree(&q);
  return hitPending != 0;
}

// Call only after sweep() returned true, since everything here is read from the stored hit.
ProjectileHit::Blast ProjectileHit::impactBlast(Node* self, const Vec3* now, const Vec3* velocity, f32 pieceSize,
                                                f64 impulsePerSpeed, f32 damage) {
  if (!(hit.kinds & CollisionKind::NoDecal)) {
    // Lifted 0.1 along the normal so that the piece does not lie exactly in the surface.
    const Vec3 at{(f32)(hit.point.x + 0.1 * hit.normal.x), (f32)(hit.point.y + 0.1 * hit.normal.y),
                  (f32)(hit.point.z + 0.1 * hit.normal.z)};
    if (StuckDebris* piece = poolNew<StuckDebris>(&at, GameGlobals::tick + GameGlobals::frame, pieceSize))
      piece->attachTo(hit.node, hit.normal.x, hit.normal.y, hit.normal.z);
  }
  Blast b;
  // Reads the hit node's matrix before sendImpact() gives that node the blow, which may change it.
  b.floorY = debrisFloorHeight(&hit);
  // The impulse grows with speed: 2 per unit of speed at speed 3 gives 6.
  if (hit.node) sendImpact(self, &hit, velocity, (f32)(impulsePerSpeed * approxLength(velocity)), damage, nullptr);
  // Glass counts only on upright or downward-facing surfaces. A pane facing straight up has
  // normal.y 1 and leaves this false.
  b.glass = hit.normal.y < 0.1 && (hit.kinds & CollisionKind::Glass);
  b.metal = (hit.kinds & CollisionKind::Metal) != 0;
  b.splinter = (hit.kinds & CollisionKind::Splinter) != 0;
  b.water = (hit.kinds & CollisionKind::Water) != 0;
  b.at = Vec3{now->x + hit.normal.x, now->y + hit.normal.y, now->z + hit.normal.z};
  b.normal = hit.normal;
  return b;
}

f32 debrisFloorHeight(const CollisionHit* hit) {
  // A skylight node at height 12 gives 12.2.
  if ((hit->kinds & CollisionKind::Skylight) && hit->node) return (f32)(hit->node->world.m[13] + 0.2);
  return 0.25f;
}

// Both pointers must name the same object, as only node is freed. The unlinking comes first, or
// the tick list and the tree would keep pointers to a freed block.
void removeProjectile(Node* node, Actor* actor) {
  Actor::unlink(actor);
  node->unlink();
  poolFree(node);
}

void attachEffect(Node* layer, Node* effect) {
  if (!effect) return;
  if (layer)
    Node::addChild(layer, effect, false, -1, true);
  else
    effect->release();
}

// hit->node must not be null; impactBlast() checks it before calling. The message lives on this
// stack frame, so a receiver must not keep its address.
void sendImpact(Node* sender, const CollisionHit* hit, const Vec3* velocity, f32 impulse, f32 damage,
                Node* source) {
  MessageImpact m(sender);
  m.point = hit->point;
  m.direction = *velocity;
  normalize(&m.direction);
  m.normal = hit->normal;
  m.impulse = impulse;
  m.damage = damage;
  m.source = source;
  hit->node->receive(&m);
}

const ExploSpec kBlastFlashes[6] = {
    {75, 0.02f, 0.4f, TextureId::Starburst}, {40, 0.03f, 0.5f, TextureId::Starburst},
    {15, 0.055f, 0.8f, TextureId::Fire},     {16, 0.07f, 0.7f, TextureId::Fire},
    {22, 0.06f, 0.8f, TextureId::Sparks},    {16, 0.07f, 0.65f, TextureId::Sparks}};
// Differs from kBlastFlashes only in the two spark rows, 44 and 32 instead of 22 and 16.
const ExploSpec kCrashFlashes[6] = {
    {75, 0.02f, 0.4f, TextureId::Starburst}, {40, 0.03f, 0.5f, TextureId::Starburst},
    {15, 0.055f, 0.8f, TextureId::Fire},     {16, 0.07f, 0.7f, TextureId::Fire},
    {44, 0.06f, 0.8f, TextureId::Sparks},    {32, 0.07f, 0.65f, TextureId::Sparks}};

void sixExplos(const Vec3* position, const ExploSpec (&specs)[6], RandomState* r) {
  const Vec3 still{0.0f, 0.0f, 0.0f};
  for (const ExploSpec& s : specs)
    attachEffect(GameGlobals::effectsLayer,
                 poolNew<Explo>(randNext(r), &still, position, s.size, s.grow, s.life, s.texture, 0.0f));
}

void waterPlumes(const Vec3* position, f32 dropAlpha, f32 dropLife, f32 firstSize, int plumes, RandomState* r) {
  const Vec3 dropAt{position->x, (f32)(position->y + 0.1), position->z};
  attachEffect(GameGlobals::effectsLayer, poolNew<WaterDrop>(&dropAt, dropAlpha, dropLife));
  struct Plume {
    f32 vy, sizeAdd, grow, rise;
  };
  // Each later plume starts slower and larger: a first size of 5 gives 5, 7 and 9.
  static const Plume kPlumes[3] = {{0.6f, 0, 0.1f, -0.02f}, {0.55f, 2, 0.12f, -0.025f}, {0.5f, 4, 0.08f, -0.03f}};
  // The table has three rows, so a larger request still gives three plumes.
  for (int i = 0; i < plumes && i < 3; i++) {
    const Vec3 v{0.0f, kPlumes[i].vy, 0.0f};
    attachEffect(GameGlobals::effectsLayer, poolNew<Explo>(randNext(r), &v, position, firstSize + kPlumes[i].sizeAdd,
                                                           kPlumes[i].grow, 2.0f, TextureId::WaterSpray, kPlumes[i].rise));
  }
}

// The surface flags are independent, so one hit can sound as both glass and metal. Only water
// replaces the debris; a glass hit throws shards and debris.
void surfaceBurst(const Vec3* position, const Vec3* normal, u8 glass, u8 metal, u8 splinter, u8 water, f32 floorY,
                  const SurfaceBurst& s, RandomState* r) {
  const f64 density = GameGlobals::effectDensity;
  if (glass) {
    sound3D(SoundId::GlassBreak, position, s.volume, 1.0f);
    // pieceCount() rounds fractions up: 10 shards at density 0.25 make 2.5, so 3 are thrown.
    throwGlass(position, normal, 0.25f, pieceCount(s.glassShards * density), floorY, r);
  }
  if (metal) sound3D(SoundId::MetalHit, position, s.volume, 1.0f);
  if (splinter) sound3D(SoundId::DebrisHit, position, s.volume, 1.0f);
  if (water) {
    sound3D(SoundId::Splash, position, s.volume, 1.0f);
    waterPlumes(position, s.dropAlpha, s.dropLife, s.plumeSize, s.plumes, r);
  } else {
    throwDebris(position, normal, 0.25f, pieceCount(s.debrisPieces * density), r);
  }
}

void fireballsAround(const Vec3* position, int count, RandomState* r) {
  for (int i = 0; i < count; i++) {
    Vec3 v;
    randVector(&v, r);
    const Vec3 at{(f32)(position->x + 0.5 * v.x), (f32)(position->y + 0.5 * v.y), (f32)(position->z + 0.5 * v.z)};
    // Drawn in separate initialisers, which run in written order; as call arguments their order
    // would be unspecified and the same seed could give different fireballs.
    const u32 seed = randNext(r);
    const f32 life = (f32)(0.5 + randUnit(r)), size = (f32)(0.5 + randUnit(r)), heat = (f32)(0.5 + randUnit(r));
    attachEffect(GameGlobals::effectsLayer, poolNew<Fireball>(seed, &at, life, size, heat));
  }
}

// b.flashes is dereferenced unchecked and must point to a table of six. The sprites start at once,
// while force and damage travel in the delayed message at the end.
void shellBlast(const Vec3* position, const Vec3* normal, u8 glass, u8 metal, u8 splinter, u8 water, f32 floorY,
                const ShellBlast& b, RandomState* r) {
  surfaceBurst(position, normal, glass, metal, splinter, water, floorY, b.surface, r);
  attachEffect(GameGlobals::debrisLayer, poolNew<LensFlareFlash>(position, 0.0f, 0.0f, 0.0f, 10.0f, 0.3f, 4.0f, 0.0f));
  for (int i = 0; i < b.smokePuffs; i++)
    attachEffect(GameGlobals::effectsLayer,
                 poolNew<Smoke>(position, randNext(r), b.smokeColour[0], b.smokeColour[1], b.smokeColour[2]));
  throwFireballTrails(position, normal, b.trails, 1.0f, -0.0007f, b.trailLife, b.trailLifeSpread, r);
  fireballsAround(position, b.fireballs, r);
  sixExplos(position, *b.flashes, r);
  DelayedMessageBlast::create(b.delaySeconds, position, b.radius, b.force, b.damage);
}

// A full pool only means fewer shards, since attachEffect() skips null. A count of zero or less
// throws none.
void throwGlass(const Vec3* position, const Vec3* normal, f32 dirScale, int count, f32 floorY, RandomState* r) {
  Vec3 dir;
  vecScaled(&dir, normal, dirScale);
  for (int i = 0; i < count; i++)
    attachEffect(GameGlobals::debrisLayer, poolNew<GlassDebris>(position, &dir, randNext(r), floorY));
}

void throwDebris(const Vec3* position, const Vec3* normal, f32 dirScale, int count, RandomState* r) {
  Vec3 dir;
  vecScaled(&dir, normal, dirScale);
  for (int i = 0; i < count; i++) attachEffect(GameGlobals::debrisLayer, poolNew<Debris>(position, &dir, randNext(r)));
}

void throwFireballTrails(const Vec3* position, const Vec3* direction, int count, f32 speed, f32 gravity, f64 baseLife,
                         f64 lifeSpread, RandomState* r) {
  for (int i = 0; i < count; i++) {
    Vec3 v;
    randVector(&v, r);
    // Added before scaling, so speed applies to both parts. With a unit direction the sum ranges
    // from nothing, when the random vector opposes it, to twice the speed, when they agree.
    vecAddTo(&v, direction);
    vecScaled(&v, &v, speed);
    Placement p;
    placementAtPoint(&p, position);
    // Unlike the other effects here, the trail is not passed to attachEffect() and its pointer is
    // not kept.
    poolNew<FireballTrail>(&p, &v, randNext(r), gravity, (f32)(baseLife + lifeSpread * randUnit(r)));
  }
}

void blastSmoke(const Vec3* position, int count, f32 red, f32 green, f32 blue, RandomState* r) {
  for (int i = 0; i < count; i++) {
    Vec3 v;
    randVector(&v, r);
    // The +1 keeps clouds from starting below the position: v.y from -1 to 1 gives 0 to 20 units
    // above it.
    const Vec3 at{(f32)(position->x + 10.0 * v.x), (f32)(position->y + 10.0 * (v.y + 1)), (f32)(position->z + 10.0 * v.z)};
    const Vec3 still{0.0f, 0.0f, 0.0f};
    attachEffect(GameGlobals::effectsLayer,
                 poolNew<Smoke>(randNext(r), &still, &at, 1.0f, 2.0f, 3.0f, red, green, blue, 0.95f));
  }
}

// Plays as a motionless source, and does nothing when there is no sound system.
void sound3D(u16 id, const Vec3* position, f32 volume, f32 pitch) {
  if (!gSound) return;
  const Vec3 still{0.0f, 0.0f, 0.0f};
  gSound->play3D(position, &still, id, volume, pitch, 50.0f);
}

// Yaw 0 faces along -z and 90 along -x. Pitch is measured against the horizontal speed and is
// positive when climbing, so (0, 1, -1) gives 45. Only these two angles are written.
void faceAlong(Placement* p, const Vec3* v) {
  p->yaw = fastAtan2Deg(-v->x, -v->z);
  p->pitch = fastAtan2Deg(v->y, floatSqrt(v->x * v->x + v->z * v->z));
}
