#pragma once
// The model prop base: one embedded model with one texture, which the roof
// props and the car-park strip share.
#include "base/math.h"
#include "base/types.h"
#include "engine/gfx/genmesh.h"
#include "engine/gfx/texture.h"
#include "engine/node.h"

struct Mesh;

// A prop drawn from one embedded model with one texture, colliding with the
// model's bounds when kinds holds a bit.
class MeshProp : public Node {
public:
  const Mesh* mesh;
  u32 kinds;
  u16 texture;
  u8 repeat;
  u8 nearest = 0;

  MeshProp(const Placement* placement, const Mesh* mesh, TextureId texture, u32 kinds, bool repeat);
  void onTransformed() override;
  void draw() override;
  void collide(CollisionQuery* query) override;
};

QD_POOLED(MeshProp);
