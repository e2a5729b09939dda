#pragma once
// Parcel furnishing: a palette of features, each with the parcel sizes it
// fits, a use count and a chance, fills a flat parcel; a parcel that takes
// no feature is cut in two at a random point and each half furnished in turn.
#include "base/math.h"
#include "base/types.h"

class Node;

struct ParcelPaletteRow {
  u8 feature, minW, minD, maxW, maxD, count, chancePercent;
};

struct ParcelPalette {
  ParcelPaletteRow rows[28];
  u8 count = 0;
  RandomState rng{0};

  // Contexts 0-7: the roof kinds of towers; 8: ground parcels.
  void fill(i32 context, u16 seed);
  void addRow(u8 feature, u8 minW, u8 minD, u8 maxW, u8 maxD, u8 count, u8 chancePercent);
  // A feature id, or -1 when no row was chosen.
  i32 pick(u8 sizeX, u8 sizeZ);
};

// Furnishes lo..hi (x and z span it, y is the surface) with children of parent.
void fillParcel(ParcelPalette* palette, Node* parent, const Vec3* lo, const Vec3* hi);
// True when the parcel is finished; false when the caller should cut it.
bool placeParcelFeature(ParcelPalette* palette, Node* parent, const Vec3* lo, const Vec3* hi);
