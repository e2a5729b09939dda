#include "weapons/shell_flight.h"

#include "effects/explo.h"
#include "effects/projectile.h"
#include "engine/globals.h"
#include "engine/node.h"

void advanceShell(Placement* at, Vec3* previous, Vec3* carried, const Vec3& own, f32 keep) {
  *previous = Vec3{at->x, at->y, at->z};
  at->x += carried->x + own.x;
  at->y += carried->y + own.y;
  at->z += carried->z + own.z;
  vecScaled(carried, carried, keep);
}

void puffShellSmoke(RandomState* seed, const Vec3& now, f32 size) {
  if ((randNext(seed) & 1u) != 0) return;
  const Vec3 still{0.0f, 0.0f, 0.0f};
  attachEffect(GameGlobals::effectsLayer,
               poolNew<Explo>(randNext(seed), &still, &now, size, 0.1f, 2.0f, TextureId::Sparks, 0.0f));
}
