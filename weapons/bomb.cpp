/*
 * A bomb that falls faster each tick, trails smoke and whistles until it hits something solid or
 * its life runs out. Each act moves it, then sweeps the path just covered; a hit or the timeout
 * leads to explode, which spawns the sounds and effects, sets up the delayed blast and removes the
 * bomb. Nothing may touch the bomb after explode returns. The random effects draw on the bomb's
 * own seed, so the order of those calls shapes the result.
 */
#include "weapons/bomb.h"

#include <GL/gl.h>

#include "effects/explo.h"
#include "effects/fireball.h"
#include "effects/lens_flare_flash.h"
#include "effects/scale_transparent_mesh.h"
#include "engine/delayed.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/placement_gl.h"
#include "engine/gfx/renderer.h"
#include "engine/globals.h"
#include "engine/sound/sound.h"
#include "weapons/shell_flight.h"

// The launch velocity is copied, and the fall starts separately from zero. previousPosition begins
// at the launch point so that the first sweep starts there, and nextSoundTick at the current tick
// lets the whistle start with the first act.
Bomb::Bomb(const Placement* p, const Vec3* v)
    : Actor(Actor::kLinkAtBirth),
      Node(p),
      nextSoundTick(GameGlobals::tick),
      seed{GameGlobals::tick + GameGlobals::frame},
      velocity(*v),
      fallVelocity{0.0f, 0.0f, 0.0f},
      previousPosition{p->x, p->y, p->z},
      life(150) {}

void Bomb::act() {
  life -= 1;
  const Vec3 pos{placement.x, placement.y, placement.z};
  // Life starts at 150, so the 150th act explodes in mid-air without moving. No surface was hit:
  // all four surface flags are 0, and the fall direction stands in for the normal.
  if (life == 0) {
    Vec3 n = fallVelocity;
    normalize(&n);
    explode(this, &pos, &n, 0, 0, 0, 0, 0.25f);
    return;
  }
  advanceShell(&placement, &previousPosition, &velocity, fallVelocity, (f32)0.99);
  // Added after the move, so it counts from the next tick on; 50 acts bring the fall to about -1.
  fallVelocity.y = (f32)(fallVelocity.y - 0.02);
  updateTransform(true);
  const Vec3 now{placement.x, placement.y, placement.z};
  puffShellSmoke(&seed, now, 1.0f);
  // The signed difference still works when the tick counter wraps: tick 5 against 0xFFFFFFFE gives
  // 7, which is due. loop3D returns the number of ticks to wait before the next call.
  if ((i32)(GameGlobals::tick - nextSoundTick) >= 0 && gSound)
    nextSoundTick =
        GameGlobals::tick + (u32)gSound->loop3D(SoundId::BombWhistle, this, &now, &fallVelocity, 0.1f, 1.6f, 16.0f);
  // Testing the whole segment, not just the end point, keeps a fast bomb from skipping through a
  // thin wall.
  if (!sweep(&previousPosition, &now, CollisionKind::Solid)) return;
  const Blast b = impactBlast(this, &now, &fallVelocity, 4.0f, 250.0, 2.0f);
  explode(this, &b.at, &b.normal, b.glass, b.metal, b.splinter, b.water, b.floorY);
}

void Bomb::explode(Bomb* self, const Vec3* position, const Vec3* normal, u8 glass, u8 metal, u8 splinter, u8 water,
                   f32 floorY) {
  // Points into the bomb, so it is valid only until removeProjectile at the end.
  RandomState* r = &self->seed;
  if (gSound) gSound->stopLoop(SoundId::BombWhistle, self);
  sound3D(SoundId::Explosion, position, 1.5f, 1.0f);
  sound3D(SoundId::Explosion, position, 2.0f, 0.6f);
  const Mesh* dome = meshById(MeshId::ExplosionDome);
  const Mesh* ring = meshById(MeshId::ShockRing);
  const Vec3 above{position->x, position->y + 1.0f, position->z};
  attachEffect(GameGlobals::effectsLayer,
               poolNew<ScaleTransparentMesh>(position, dome, TextureId::Fire, 1.0f, 60.0f, 0.06f, 0.7f, 1.0f, 1.0f,
                                             1.0f, 1.0f));
  attachEffect(GameGlobals::effectsLayer,
               poolNew<ScaleTransparentMesh>(position, dome, TextureId::Fire, 1.0f, 40.0f, 0.06f, 0.7f, 1.0f, 1.0f,
                                             1.0f, 1.0f));
  attachEffect(GameGlobals::effectsLayer,
               poolNew<ScaleTransparentMesh>(&above, ring, TextureId::GreyStreaks, 1.0f, 80.0f, 0.1f, 0.4f, 0.8f, 0.5f,
                                             0.6f, 0.7f));
  attachEffect(GameGlobals::effectsLayer,
               poolNew<ScaleTransparentMesh>(&above, ring, TextureId::GreyStreaks, 1.0f, 60.0f, 0.1f, 0.4f, 0.6f, 0.7f,
                                             0.6f, 0.5f));
  static const SurfaceBurst kSurface = {1.0f, 15, 1.5f, 1.0f, 10.0f, 3, 10};
  surfaceBurst(position, normal, glass, metal, splinter, water, floorY, kSurface, r);
  attachEffect(GameGlobals::debrisLayer, poolNew<LensFlareFlash>(position, 0.0f, 0.0f, 0.0f, 10.0f, 0.3f, 4.0f, 0.0f));
  blastSmoke(position, 6, 0.3f, 0.3f, 0.3f, r);
  throwFireballTrails(position, normal, 10, 1.2f, -0.001f, 0.6, 0.2, r);
  for (int i = 0; i < 10; i++) {
    Vec3 v;
    randVector(&v, r);
    const Vec3 at{(f32)(position->x + 7.0 * v.x), position->y, (f32)(position->z + 7.0 * v.z)};
    // Separate declarations fix the order of the random draws; as constructor arguments their
    // order would be unspecified. A draw of 0.5 each time gives life 1.5, size 3.5 and heat 1.
    const u32 s = randNext(r);
    const f32 life = (f32)(1 + randUnit(r)), size = (f32)(2 + 3 * randUnit(r)), heat = (f32)(0.5 + randUnit(r));
    attachEffect(GameGlobals::effectsLayer, poolNew<Fireball>(s, &at, life, size, heat));
  }
  // An ordinary blast at one and a half times the size.
  static const ExploSpec kFlashes[6] = {
      {112.5f, 0.02f, 0.4f, TextureId::Starburst}, {60, 0.03f, 0.5f, TextureId::Starburst},
      {22.5f, 0.055f, 0.8f, TextureId::Fire},      {24, 0.07f, 0.7f, TextureId::Fire},
      {33, 0.06f, 0.8f, TextureId::Sparks},        {24, 0.07f, 0.65f, TextureId::Sparks}};
  sixExplos(position, kFlashes, r);
  // Gets the position but no pointer to the bomb, which is removed on the next line.
  DelayedMessageBlast::create(0.3f, position, 50.0f, 20.0f, 25.0f);
  removeProjectile(self, self);
}

// Also covers a bomb released without exploding, whose whistle would otherwise stay tied to a dead
// object.
void Bomb::release() {
  if (gSound) gSound->stopLoop(SoundId::BombWhistle, this);
  Actor::unlink(this);
  Node::release();
}

// The model points along fallVelocity alone, not the launch velocity: a fall of (0, -1, 0) gives
// pitch -90, nose down.
void Bomb::draw() {
  placement.yaw = fastAtan2Deg(-fallVelocity.x, -fallVelocity.z);
  placement.pitch = fastAtan2Deg(fallVelocity.y, floatSqrt(fallVelocity.x * fallVelocity.x + fallVelocity.z * fallVelocity.z));
  gRenderer->bindTextureClamped(TextureId::RivetedMetal);
  glPushMatrix();
  glMultMatrixf(world.m);
  glScalef(2, 2, 2);
  meshDraw(meshById(MeshId::Bomb));
  glPopMatrix();
}

void Bomb::drawSorted() {
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  gRenderer->bindTexture(TextureId::FlareStar, true);
  glDisable(GL_LIGHTING);
  glPushMatrix();
  // Uses the camera's angles, with 90 degrees more on the first, to turn the flat quad towards the
  // viewer. The scale leaves y at 1 because the quad has no thickness there.
  Placement facing{placement.x, placement.y, placement.z, (f32)(gRenderer->baseAngles[0] + 90.0),
                   gRenderer->baseAngles[1], gRenderer->baseAngles[2]};
  multPlacementMatrix(&facing);
  glScalef(8, 1, 8);
  glColor4f(1, 1, 1, 0.5f);
  meshDraw(unitQuad());
  glPopMatrix();
  // Colour and lighting are put back because later draws inherit them.
  glColor4f(1, 1, 1, 1);
  glEnable(GL_LIGHTING);
}
