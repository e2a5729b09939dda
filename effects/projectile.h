#pragma once
// What every projectile shares: the hit copy its sweep fills, the sweep from
// the world root, the way it removes itself, and the pieces its explosions
// and impacts are made of.
#include "base/math.h"
#include "engine/actor.h"
#include "engine/collision.h"
#include "engine/gfx/texture.h"
#include "engine/node.h"

// The hit-pending flag and the copy of the nearest hit. The callback never
// filters: sweeps clip at each hit, so the last copy is the nearest.
class ProjectileHit : public virtual ColCallback {
public:
  u8 hitPending = 0;
  CollisionHit hit{};

  void onHit(const CollisionHit* h) override {
    hitPending = 1;
    hit = *h;
  }
  // Clears the flag, sweeps from the world root; true on a hit.
  bool sweep(const Vec3* from, const Vec3* to, u32 mask);

  // Where an exploding projectile's blast goes after a solid hit: one unit
  // off the surface at `now`, with what the surface is made of.
  struct Blast {
    Vec3 at, normal;
    u8 glass, metal, splinter, water;
    f32 floorY;
  };
  // The hit's own share of the blast, in this order: a scorched piece stuck
  // on the surface (unless it takes no decal), then the blow to the node hit.
  Blast impactBlast(Node* self, const Vec3* now, const Vec3* velocity, f32 pieceSize, f64 impulsePerSpeed,
                    f32 damage);

protected:
  ProjectileHit() = default;
  ~ProjectileHit() = default;
};

// The height glass shards from this hit come to rest at: on the roof under
// a skylight, else just above the street.
f32 debrisFloorHeight(const CollisionHit* hit);

// The whole numbers i >= 0 with i < x.
inline int pieceCount(f64 x) {
  int n = 0;
  while (n < x) n++;
  return n;
}

// A projectile ending by its own act: off the tick, out of the tree, block
// back to the pool (no release).
void removeProjectile(Node* node, Actor* actor);

// Attaches a fresh effect under a layer (no growth, fresh id, children
// updated); a null effect (no memory) is skipped, and one with no layer to
// go under (a world without effects) is released.
void attachEffect(Node* layer, Node* effect);

// A message of impact from a projectile to the node it hit.
void sendImpact(Node* sender, const CollisionHit* hit, const Vec3* velocity, f32 impulse, f32 damage,
                Node* source);

// The sprite sizes of an explosion's six flashes, fire and sparks.
struct ExploSpec {
  f32 size, grow, life;
  TextureId texture;
};
// The flashes of an ordinary blast (a missile, a ground unit or emplacement,
// a container) and of an aircraft's crash, whose sparks are larger. Blasts
// of other strengths keep their own tables.
extern const ExploSpec kBlastFlashes[6];
extern const ExploSpec kCrashFlashes[6];
// Six still Explo sprites at the position, in the table's order, each with
// the next output as its seed, under GameGlobals::effectsLayer.
void sixExplos(const Vec3* position, const ExploSpec (&specs)[6], RandomState* r);

// The splash of a heavy projectile in water: a ring and rising plumes
// (sizes of the first plume; the others grow by 2 and 4).
void waterPlumes(const Vec3* position, f32 dropAlpha, f32 dropLife, f32 firstSize, int plumes, RandomState* r);

// The share of a shell's blast that depends on the surface it hit: glass
// breaks into shards, metal and splinters sound, water splashes in plumes
// and anything else throws debris. Counts are per unit of effect density.
struct SurfaceBurst {
  f32 volume;
  f64 glassShards;
  f32 dropAlpha, dropLife, plumeSize;
  int plumes;
  f64 debrisPieces;
};
void surfaceBurst(const Vec3* position, const Vec3* normal, u8 glass, u8 metal, u8 splinter, u8 water, f32 floorY,
                  const SurfaceBurst& s, RandomState* r);

// Fireballs within half a unit of the position, each drawing its place,
// then its seed, life, size and heat (0.5 + a unit draw each).
void fireballsAround(const Vec3* position, int count, RandomState* r);

// The blast of a missile or a rocket after its own sounds, in this order:
// the surface's share, a flash, smoke puffs, burning trails along the
// normal, fireballs, the six flashes and the delayed blast message.
struct ShellBlast {
  SurfaceBurst surface;
  int smokePuffs;
  f32 smokeColour[3];
  int trails;
  f64 trailLife, trailLifeSpread;
  int fireballs;
  const ExploSpec (*flashes)[6];
  f32 delaySeconds, radius, force, damage;
};
void shellBlast(const Vec3* position, const Vec3* normal, u8 glass, u8 metal, u8 splinter, u8 water, f32 floorY,
                const ShellBlast& b, RandomState* r);

// Shards and pieces thrown from a hit position.
void throwGlass(const Vec3* position, const Vec3* normal, f32 dirScale, int count, f32 floorY, RandomState* r);
void throwDebris(const Vec3* position, const Vec3* normal, f32 dirScale, int count, RandomState* r);

// Burning trails flung out of a blast: a random unit vector plus the
// direction, scaled by speed; each lives baseLife plus up to lifeSpread s.
void throwFireballTrails(const Vec3* position, const Vec3* direction, int count, f32 speed, f32 gravity, f64 baseLife,
                         f64 lifeSpread, RandomState* r);

// The smoke of a heavy blast: clouds within ten units of a point ten units
// above the position, in the given colour.
void blastSmoke(const Vec3* position, int count, f32 red, f32 green, f32 blue, RandomState* r);

void sound3D(u16 id, const Vec3* position, f32 volume, f32 pitch);

// The facing of a body moving along v, written into the placement.
void faceAlong(Placement* p, const Vec3* v);
