/*
 * Flies a projectile in a straight line, sweeps its path and turns a hit into a decal, an impact
 * message and a burst of effects. Each act moves the bullet first and then tests the stretch from
 * previousPosition to the new place; sweep leaves its result in hit, which the rest of act reads.
 * A water hit is finished inside act, other hits go on to impactEffects. Both ways end in
 * removeProjectile, so nothing may use the bullet after them.
 */
#include "weapons/bullet.h"

#include <GL/gl.h>

#include "effects/decals.h"
#include "effects/explo.h"
#include "effects/smoke.h"
#include "effects/water_drop.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/renderer.h"
#include "engine/globals.h"
#include "engine/sound/sound.h"

Bullet::Bullet(const Placement* p, const Vec3* v, u8 enemy_, f32 damage_, f32 impulseFactor_, Node* shooter_)
    : Actor(Actor::kLinkAtBirth),
      Node(p),
      enemy(enemy_),
      damage(damage_),
      impulseFactor(impulseFactor_),
      shooter(shooter_),
      velocity(*v),
      previousPosition{p->x, p->y, p->z},
      life(40),
      lookAhead(0) {}

void Bullet::act() {
  // Starting from 40, the bullet moves in 39 acts and is removed in the 40th. life is unsigned and
  // drops before the test, so a start value of 0 would wrap to 65535.
  life -= 1;
  if (life == 0) {
    removeProjectile(this, this);
    return;
  }
  previousPosition = Vec3{placement.x, placement.y, placement.z};
  placement.x += velocity.x;
  placement.y += velocity.y;
  placement.z += velocity.z;
  if (GameGlobals::tick & 1u)
    updateTransform(true);
  else
    updateMatrices();
  // Only enemy bullets can strike Player boxes; the others test Solid alone.
  const u32 mask = CollisionKind::Solid | (enemy ? CollisionKind::Player : 0u);
  if (enemy) {
    if (lookAhead > 0) {
      lookAhead -= 1;
      return;
    }
    if (lookAhead < 0) {
      lookAhead += 1;
    } else {
      // Six velocities from the previous position cover this tick's move and the next five, which
      // is why a clear path sets lookAhead to 5. A blocked path sets -5 instead: this tick and the
      // next five each get their own short sweep, then the long one is tried again.
      const Vec3 ahead{(f32)(previousPosition.x + 6.0 * velocity.x), (f32)(previousPosition.y + 6.0 * velocity.y),
                       (f32)(previousPosition.z + 6.0 * velocity.z)};
      if (!sweep(&previousPosition, &ahead, mask)) {
        lookAhead = 5;
        return;
      }
      lookAhead = -5;
    }
  }
  const Vec3 now{placement.x, placement.y, placement.z};
  if (!sweep(&previousPosition, &now, mask)) return;
  // A hit on the shooter is dropped and the bullet flies on; the next tick sweeps from where this
  // one ended.
  if (hit.node && hit.node == shooter) return;
  // Water returns before the decal and the impact message, so it gets neither.
  if (hit.kinds & CollisionKind::Water) {
    sound3D(SoundId::Splash, &now, 0.25f, 2.0f);
    const Vec3 dropAt{hit.point.x, (f32)(hit.point.y + 0.1), hit.point.z};
    attachEffect(GameGlobals::effectsLayer, poolNew<WaterDrop>(&dropAt, 0.5f, 0.5f));
    RandomState r{GameGlobals::tick + GameGlobals::frame};
    const Vec3 up{0.0f, 0.3f, 0.0f};
    attachEffect(GameGlobals::effectsLayer,
                 poolNew<Explo>(randNext(&r), &up, &hit.point, 3.0f, 0.1f, 1.0f, TextureId::WaterSpray, -0.02f));
    removeProjectile(this, this);
    return;
  }
  if (!(hit.kinds & CollisionKind::NoDecal)) {
    // The hole sits 0.05 out along the normal, clear of the surface it marks.
    const Vec3 at{(f32)(hit.point.x + 0.05 * hit.normal.x), (f32)(hit.point.y + 0.05 * hit.normal.y),
                  (f32)(hit.point.z + 0.05 * hit.normal.z)};
    if (Bullethole* hole = poolNew<Bullethole>(&at, 0.1f)) hole->attachTo(hit.node, hit.normal.x, hit.normal.y, hit.normal.z);
  }
  const f32 floorY = debrisFloorHeight(&hit);
  if (hit.node)
    sendImpact(this, &hit, &velocity, (f32)(300.0 * impulseFactor * approxLength(&velocity)), damage, shooter);
  // Glass breaks only where the face is upright or turned down: a wall with normal.y 0 counts, a
  // flat roof with 1 does not.
  const u8 glass = hit.normal.y < 0.1 && (hit.kinds & CollisionKind::Glass);
  const u8 metal = (hit.kinds & CollisionKind::Metal) != 0;
  const u8 splinter = (hit.kinds & CollisionKind::Splinter) != 0;
  const Vec3 at{now.x + hit.normal.x, now.y + hit.normal.y, now.z + hit.normal.z};
  const Vec3 normal = hit.normal;
  impactEffects(this, &at, &normal, glass, metal, splinter, floorY);
}

void Bullet::impactEffects(Bullet* self, const Vec3* position, const Vec3* normal, u8 glass, u8 metal, u8 splinter,
                           f32 floorY) {
  // Seeded by the tick alone, so bullets striking in the same tick start from the same random
  // sequence.
  RandomState r{GameGlobals::tick};
  const f64 pieces = 2.5 * GameGlobals::effectDensity;
  // Each call draws one random number, so the materials hit also shift the values the later
  // effects get. Glass, metal and splinter may all sound for one hit.
  auto hitSound = [&](u16 id) { sound3D(id, position, 0.5f, (f32)(1.8 + 0.2 * randUnit(&r))); };
  if (glass) {
    hitSound(SoundId::GlassBreak);
    throwGlass(position, normal, 0.1f, pieceCount(pieces), floorY, &r);
  }
  if (metal) hitSound(SoundId::MetalHit);
  if (splinter) hitSound(SoundId::DebrisHit);
  throwDebris(position, normal, 0.1f, pieceCount(pieces), &r);
  Vec3 drift;
  vecScaled(&drift, normal, 0.1f);
  attachEffect(GameGlobals::effectsLayer,
               poolNew<Smoke>(randNext(&r), &drift, position, 1.0f, 0.5f, 1.5f, 0.7f, 0.7f, 0.7f, 0.95f));
  const Vec3 still{0.0f, 0.0f, 0.0f};
  attachEffect(GameGlobals::effectsLayer,
               poolNew<Explo>(randNext(&r), &still, position, 5.0f, 0.1f, 0.5f, TextureId::Starburst, 0.0f));
  attachEffect(GameGlobals::effectsLayer,
               poolNew<Explo>(randNext(&r), &still, position, 5.0f, 0.06f, 1.2f, TextureId::Sparks, 0.0f));
  attachEffect(GameGlobals::effectsLayer,
               poolNew<Explo>(randNext(&r), &still, position, 6.0f, 0.07f, 1.0f, TextureId::Sparks, 0.0f));
  removeProjectile(self, self);
}

void Bullet::release() {
  // Undoes the constructor's kLinkAtBirth while the object still exists.
  Actor::unlink(this);
  Node::release();
}

void Bullet::drawSorted() {
  faceAlong(&placement, &velocity);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  gRenderer->bindTexture(TextureId::SmallGlow, true);
  glDisable(GL_LIGHTING);
  glColor4f(1, 1, 1, 1);
  glPushMatrix();
  glMultMatrixf(world.m);
  // The quad becomes a streak 20 times as long in z as in x. Additive blending lets it brighten
  // what lies behind.
  glScalef(0.2f, 1.0f, 4.0f);
  meshDraw(unitQuad());
  glPopMatrix();
  glEnable(GL_LIGHTING);
}
