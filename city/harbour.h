#pragma once
// The quay under a water-side street: the pier wall, the quay furniture
// (cranes, masts, containers, lamps) and the line of moored ships, all
// derived from the street's position so a quay always looks the same.
#include "base/math.h"
#include "engine/node.h"

class Road;

class PierDecoration : public Node {
public:
  PierDecoration();
  void onTransformed() override;  // the road's box and sphere
  // Called by Road::lay: cells = length / 10, midpoint in the road's frame,
  // yaw = -90 x the road's direction.
  static void build(Road* road, i32 cells, const Vec3* midpoint, f32 yaw);
};

QD_POOLED(PierDecoration);
