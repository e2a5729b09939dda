/*
 * Turns the emplacement's world matrix and turret angles into an aim, then fires bullets with
 * muzzle smoke on every eighth tick. A badly damaged emplacement may also launch a missile along
 * the same aim. Both paths draw from the one seed in the caller's state, so the order of draws
 * affects later results.
 */
#include "weapons/turret_fire.h"

#include "effects/effect_node.h"
#include "effects/projectile.h"
#include "effects/smoke.h"
#include "engine/delayed.h"
#include "engine/globals.h"
#include "engine/sound/sound.h"
#include "weapons/bullet.h"
#include "weapons/missile.h"

namespace {

struct Aim {
  Vec3 direction;  // D
  Vec3 side;       // R's rotation x (0.6, 0, 0)
  f32 pitch, yaw;
};

Aim aimOf(const Node* owner, f32 turretYaw, f32 turretPitch) {
  Mat4 r = owner->world;
  // Yaw goes before pitch so that the barrel tilts about its already turned sideways axis. The
  // matrix is a copy, leaving the node's own untouched.
  rotateY(&r, (f32)(turretYaw * kDegToRad));
  rotateX(&r, (f32)(turretPitch * kDegToRad));
  Aim a;
  const Vec3 forward{0, 0, -1}, side{0.6f, 0, 0};
  rotateVector(&a.direction, &r, &forward);
  rotateVector(&a.side, &r, &side);
  const Vec3& d = a.direction;
  // Angles are taken back from the world direction, so they include the emplacement's own
  // orientation. Forward is -Z: direction (0, 0, -1) gives pitch 0 and yaw 0, while (-1, 0, 0)
  // gives yaw 90.
  a.pitch = fastAtan2Deg(d.y, floatSqrt(d.x * d.x + d.z * d.z));
  a.yaw = fastAtan2Deg(-d.x, -d.z);
  return a;
}

Placement placementAtAim(const Vec3* p, const Aim* a) { return Placement{p->x, p->y, p->z, a->pitch, a->yaw, 0.0f}; }

// Elements 12 to 14 hold the translation of a column-major matrix.
Vec3 worldPosition(const Node* n) { return Vec3{n->world.m[12], n->world.m[13], n->world.m[14]}; }

void barrelShot(Node* emplacement, const Vec3* at, const Aim* a, RandomState* seed) {
  const Placement p = placementAtAim(at, a);
  Vec3 v;
  vecScaled(&v, &a->direction, 2.0f);
  attachEffect(GameGlobals::effectsLayer, poolNew<Bullet>(&p, &v, (u8)1, 15.0f, 1.0f, emplacement));
  attachEffect(GameGlobals::effectsLayer,
               poolNew<Smoke>(randNext(seed), &a->direction, at, 1.0f, 1.0f, 1.0f, 0.7f, 0.7f, 0.8f, 0.95f));
}

}  // namespace

void fireCannon(Node* emplacement, f32 turretYaw, f32 turretPitch, const CannonFireState* s) {
  const Vec3 base = worldPosition(emplacement);
  if ((GameGlobals::tick & 7u) == 0) {
    const Aim a = aimOf(emplacement, turretYaw, turretPitch);
    const Vec3 m{base.x + 4 * a.direction.x, base.y + 4 * a.direction.y, base.z + 4 * a.direction.z};
    sound3D(SoundId::CannonShot, &base, 1.0f, 1.0f);
    if (s->gunFlag > 0) {
      // The muzzles sit 0.6 to either side of the centre line and share one aim, so the two shots
      // fly parallel.
      const Vec3 left{m.x + a.side.x, m.y + a.side.y, m.z + a.side.z};
      const Vec3 right{m.x - a.side.x, m.y - a.side.y, m.z - a.side.z};
      barrelShot(emplacement, &left, &a, s->seed);
      barrelShot(emplacement, &right, &a, s->seed);
    } else {
      barrelShot(emplacement, &m, &a, s->seed);
    }
  }
  // The random draw comes last, so the seed advances here only when damage and tick both qualify.
  // It then passes one time in four. A multiple of 32 is also a multiple of 8, so a volley has
  // already gone out on this tick.
  if (s->health < 0.3 * s->maxHealth && (GameGlobals::tick & 31u) == 0 && ((randStepSeed(s->seed) >> 16) & 3u) == 0) {
    const Aim a = aimOf(emplacement, turretYaw, turretPitch);
    const Vec3 m{base.x + 4 * a.direction.x, base.y + 4 * a.direction.y, base.z + 4 * a.direction.z};
    attachEffect(GameGlobals::effectsLayer,
                 poolNew<Smoke>(randNext(s->seed), &a.direction, &m, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.95f));
    // Emplacements exist only with a helicopter, but a missile needs a
    // node to follow: without one it is not fired.
    if (Node* target = playerNode()) {
      const Placement p = placementAtAim(&m, &a);
      Vec3 v, dv;
      vecScaled(&v, &a.direction, 2.0f);
      vecScaled(&dv, &a.direction, 3.0f);
      attachEffect(GameGlobals::unitsLayer, poolNew<Missile>(target, &p, &v, &dv, 0.025f, emplacement, (u8)0));
    }
    playDelayed(0.3f, SoundId::MissileWarning, 1.0f, 1.0f);
  }
}
