#pragma once
// A smoke puff: a camera-facing soft sprite that drifts, spins, grows and
// fades over its life. A gas grenade's puffs also drift in the rotor wind.
#include "effects/effect_node.h"

class SmokeWindDetector;

class Smoke : public EffectNode {
public:
  SmokeWindDetector* windDetector;  // set by the gas grenade; one reference held
  Vec3 velocity;                    // drift per tick
  u16 life;                         // ticks left
  u16 phase;                        // 0..3
  f32 colour[3];
  f32 angle, spin;  // degrees, degrees per tick
  f32 size, growth;
  f32 fadeRate;  // opacity per tick of life left
  f32 damping;   // velocity factor per tick

  // The short form: a small puff drifting from near the position.
  Smoke(const Vec3* position, u32 seed, f32 r, f32 g, f32 b);
  // The full form.
  Smoke(u32 seed, const Vec3* velocity, const Vec3* position, f32 startOpacity, f32 size, f32 lifeSeconds,
        f32 r, f32 g, f32 b, f32 damping);

  void release() override;
  void drawTranslucent() override;
  void drawSorted() override;
  void act() override;
};

QD_POOLED(Smoke);
