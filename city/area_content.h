#pragma once
// Content entry points that Area::expand runs once per area lifetime, by the
// area's kind. Each one only creates and attaches nodes, always in the same
// order from the same generator, so the child ids the missions walk come out
// the same on every rebuild.
//
// Contract for every entry point here:
// - the caller has already tested and set Area::built (these never read it);
// - g is the area's working generator (the split's fourth step state) unless
//   the comment names another; every draw is taken from it in the fixed order;
// - the area's node origin is its centre; sizes are Area::rect.w/h in cells.
#include "base/types.h"

class Area;
struct RandomState;

// --- towers, parcels, compounds ---------------------------------------------
// These build the frame, grounds and groves, and the Highrise where a tower
// goes (it raises its tiers on its first draw); ground parcels are filled
// from the parcel palette (furnishing.h).

// Type 1 block with a tower (under 100 cells).
void buildTowerBlock(Area* area, RandomState* g);
// Type 1 open block (the 1-in-16 case of 100..239 cells).
void buildOpenBlock(Area* area, RandomState* g);
// Type 2 avenue block.
void buildAvenueBlock(Area* area, RandomState* g);
// Type 3 parcel block or car park.
void buildParcelBlock(Area* area, RandomState* g);
// Type 5 small block.
void buildSmallBlock(Area* area, RandomState* g);
// Type 7 compound frame, with the local generator seeded by r1 (the value the
// tree drew for this type). On return *w, *h hold the inner size; 0 means the
// area makes no children.
void buildCompoundFrame(Area* area, u32 r1, i32* w, i32* h);
// Type 11 parking tower, tree garden or car park.
void buildParkingTower(Area* area, RandomState* g);
// Type 12 yard.
void buildYard(Area* area, RandomState* g);
// Type 13 single tower.
void buildTower(Area* area, RandomState* g);

// --- residential, basin, farm, plot, site ------------------------------------

// Type 4 double block, before its split: pavement ring and crowd from a local
// generator seeded with one draw from g.
void buildDoubleBlock(Area* area, RandomState* g);
// Type 4 block of plots (w >= 2 and h >= 2): crowd, corner tiles and the four
// side chains with their strips. L is the residential step's local generator.
void buildPlotBlock(Area* area, RandomState* L);
// Type 6 water basin: side chains, water surface and boat (or its egg).
void buildBasin(Area* area, RandomState* g);
// Type 8 farm block frame. On return *w, *h hold the inner size; 0 means the
// area stops (no children).
void buildFarmBlockFrame(Area* area, RandomState* g, i32* w, i32* h);
// Type 9 suburban plot (a SuburbanEstate, built on its first draw).
void buildSuburbanPlot(Area* area, RandomState* g);
// Type 10 farm field.
void buildFarm(Area* area, RandomState* g);
// Type 16 the special site.
void buildSite(Area* area, RandomState* g);
