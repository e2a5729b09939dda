/*
 * A moving light that loses the same amount of brightness each tick and releases itself at zero;
 * while it lives, draw hands its position and brightness to the renderer.
 */
#include "effects/lens_flare_flash.h"

#include "engine/gfx/renderer.h"
#include "engine/globals.h"

LensFlareFlash::LensFlareFlash(const Vec3* p, f32 vx, f32 vy, f32 vz, f32 brightness_, f32 lifeSeconds, f32 size_,
                               f32 gravity_)
    : Actor(Actor::kLinkAtBirth), velocity{vx, vy, vz}, gravity(gravity_), size(size_) {
  passFlags = PassFlag::Draw;
  placementAtPoint(&placement, p);
  brightness = brightness_ * GameGlobals::effectDensity;
  // Derived from the scaled brightness, so density changes the strength but not the duration: one
  // second is 30 ticks either way.
  fadeRate = (f32)(brightness / (lifeSeconds * 30.0));
}

void LensFlareFlash::act() {
  brightness -= fadeRate;
  if (brightness <= 0) {
    release();
    return;
  }
  const Placement before = placement;
  placement.x += velocity.x;
  placement.y += velocity.y;
  placement.z += velocity.z;
  velocity.x = (f32)(velocity.x * 0.99);
  velocity.y = (f32)(velocity.y * 0.99);
  velocity.z = (f32)(velocity.z * 0.99);
  velocity.y = (f32)(velocity.y - gravity * 0.02);
  // A flash that did not move skips the transform update; draw reads the placement directly.
  if (placement.x != before.x || placement.y != before.y || placement.z != before.z) updateTransform(true);
}

void LensFlareFlash::draw() {
  gRenderer->addLensFlare(Vec3{placement.x, placement.y, placement.z}, brightness, size);
}
