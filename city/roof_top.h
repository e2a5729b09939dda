#pragma once
// One roof tier of a tower: rims that drop to a flat model when seen from
// high above, the flat roof inside them, neon rows on the rims and the roof
// furniture, built from the tier's own seed on its first draw.
#include "city/highrise.h"

class RoofTop : public Node {
public:
  RandomState seed;
  u16 variant;
  u16 kind;
  f32 originX;
  f32 originZ;
  u16 storey;
  TierRect outline;
  TierRect clip;
  Box zone;  // the roof and the room above it, in the tower's frame
  HighriseSpec spec;
  f32 neonColour[3] = {0.0f, 0.0f, 0.0f};
  u8 built = 0;

  RoofTop(RandomState seed, u16 variant, u16 kind, f32 originX, f32 originZ, u16 storey, TierRect outline,
          TierRect clip, Box* highriseBox, const HighriseSpec* spec);
  void onTransformed() override;
  void draw() override;
  // The lazy build without GL (see Highrise::buildNow).
  void buildNow();
  void build();
  void placeNeonRow(Node* rim, i32 cells);
};

QD_POOLED(RoofTop);
