#pragma once
// A flat translucent sheet that the city places high over an area. Seen only
// from above: it is queued by height and fades in over the first 10 units.
#include "engine/node.h"

class Cloud : public Node {
public:
  f32 width;
  f32 depth;
  f32 alpha;
  f32 colour[3];

  Cloud(f32 x, f32 y, f32 z, f32 width, f32 depth, f32 yaw, f32 alpha, f32 r, f32 g, f32 b);

  void onTransformed() override;
  void drawTranslucent() override;
  void drawSorted() override;
};

QD_POOLED(Cloud);
