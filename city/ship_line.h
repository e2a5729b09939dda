#pragma once
// A line of moored ships along a quay. Built on its first draw: it either
// splits into two shorter lines (each waiting for its own first draw, so
// only the visible part of a long quay is built) or becomes one ship of
// hull pieces with superstructure, funnels, mast, crew and cargo.
#include "base/math.h"
#include "engine/node.h"

class ShipLine : public Node {
public:
  RandomState seed;
  i32 length;  // in 10-unit steps along local z, centred on the origin
  u8 built = 0;

  ShipLine(const Placement* placement, RandomState seed, i32 length);
  void onTransformed() override;
  void draw() override;
  // The build without GL; the first draw calls it.
  void buildNow();
};

QD_POOLED(ShipLine);
