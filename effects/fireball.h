#pragma once
// The fireball of an explosion: a smoke puff with a fire core spinning the
// other way, whose colour cools from white through yellow and red to black.
#include "effects/effect_node.h"

class Fireball : public EffectNode {
public:
  f32 age, ageRate;  // ends once age passes 1
  f32 heat;
  f32 angle, spin;
  f32 size, growth;

  Fireball(u32 seed, const Vec3* position, f32 lifeSeconds, f32 size, f32 heat);

  void drawTranslucent() override;
  void drawSorted() override;
  void act() override;
};

QD_POOLED(Fireball);

// Black, brown, red, yellow, white at t = 0..4 (clamped to 0..3.99).
void fireColour(Vec3* out, f32 t);
