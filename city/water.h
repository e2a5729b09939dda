#pragma once
// Water surfaces: swimming pools (ringed by palms, sunshades and deck
// chairs), fountains (sometimes with a statue) and the sheet over a water
// basin. All three draw rings on their water under a low helicopter.
#include "base/math.h"
#include "engine/node.h"

struct Mesh;

class Pool : public Node {
public:
  Box localBox;  // the basin's bounds in the pool's frame

  Pool(const Placement* placement, RandomState seed);
  void onTransformed() override;
  void draw() override;
  void drawShadow() override;
  void collide(CollisionQuery* query) override;

protected:
  Pool(const Placement* placement);  // a fountain's start
  void drawWater(const Mesh* basin, u16 basinTexture, const Mesh* water, f32 alpha);
  void drawWaterShadow(const Mesh* basin, const Mesh* water);
};

class Fountain : public Pool {
public:
  Fountain(const Placement* placement, RandomState seed);
  void draw() override;
  void drawShadow() override;
};

// A basin's water sheet: no bounds (never culled), no collision (the area
// answers for the water).
class Water : public Node {
public:
  const Mesh* mesh;
  f32 offset[3];
  Water(const Mesh* mesh, const Placement* placement, const Vec3* offset);
  void onTransformed() override;
  void draw() override;
  void drawShadow() override;
};

// The strength of the rings under a helicopter at playerY over water at
// waterY: 1 at 9 units or lower, fading to 0 at 49; negative above (none).
f32 rippleStrength(f32 playerY, f32 waterY);
// Four growing rings under the player's helicopter on the water model.
void waterRipples(const Node* water, const Mesh* waterModel);

QD_POOLED(Pool);
QD_POOLED(Fountain);
QD_POOLED(Water);
