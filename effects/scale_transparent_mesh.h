#pragma once
// An expanding additive shell (a fire dome, a shock ring) that eases toward
// its target scale and fades over a fixed life. It never moves.
#include "effects/effect_node.h"

class ScaleTransparentMesh : public EffectNode {
public:
  u16 life;  // ticks left
  f32 colour[3];
  u32 texture;  // TextureId
  f32 scale, targetScale, growRate;
  f32 lifeSeconds;
  f32 alpha;
  const Mesh* mesh;

  ScaleTransparentMesh(const Vec3* position, const Mesh* mesh, u32 texture, f32 startScale, f32 targetScale,
                       f32 growRate, f32 lifeSeconds, f32 alpha, f32 r, f32 g, f32 b);

  void drawTranslucent() override;
  void drawSorted() override;
  void act() override;
};

QD_POOLED(ScaleTransparentMesh);
