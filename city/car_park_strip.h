#pragma once
#include "city/mesh_prop.h"

// One row of nine parking bays; the bays are filled with parked cars from the
// strip's own seed on its first draw (or fill()), so the same strip always
// gets the same cars under the same ids. It never collides.
class CarParkStrip : public MeshProp {
public:
  RandomState seed;
  u8 filled = 0;
  CarParkStrip(const Placement* placement, u32 seed);
  void draw() override;
  // Fills the nine bays once; issues no GL.
  void fill();
};

QD_POOLED(CarParkStrip);
