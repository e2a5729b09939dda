#pragma once
// Suburban plots: a lawn with a house, trees, cars, a pool and hedges on a
// plot of at least 4 x 4 cells; a grove, palm garden, car park or bare yard
// on a smaller one. Built lazily on the first draw from the plot's own seed,
// so a plot is always the same.
#include "base/math.h"
#include "engine/node.h"

struct Mesh;

// The base of the lazy plot builders: the plot's generator, size and the
// area's flag word (its side codes), with a box up to boundHeight.
class Builder : public Node {
public:
  RandomState seed;
  i32 sizeX;
  i32 sizeZ;
  u32 flags;
  f32 boundHeight;
  u8 built = 0;

  Builder(const Placement* placement, RandomState seed, i32 sizeX, i32 sizeZ, const u32* flags, f32 boundHeight);
  void onTransformed() override;
};

class SuburbanEstate : public Builder {
public:
  // The occupancy grid has room for this many cells; the area rules never
  // make a plot larger than 6 x 6.
  static constexpr i32 kGridCells = 36;

  SuburbanEstate(const Placement* placement, RandomState seed, i32 sizeX, i32 sizeZ, const u32* flags);
  void onTransformed() override;
  void draw() override;
  // The build without GL; the first draw calls it.
  void buildNow();
};

// One fence piece with trees along it, from its own seed.
void plantHedge(const Vec3* colour, RandomState seed, f32 x, f32 z, f32 yaw, const Mesh* mesh, u16 texture,
                u32 kinds, Node* parent);

QD_POOLED(Builder);
QD_POOLED(SuburbanEstate);
