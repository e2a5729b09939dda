// Residential districts: the double block before its split, the block of
// plots with its side chains and strips, and the suburban plots inside.
#include "city/area.h"
#include "city/area_content.h"
#include "city/block_builders.h"
#include "city/props.h"
#include "city/suburban_estate.h"
#include "city/harbour.h"
#include "city/road.h"

void buildDoubleBlock(Area* area, RandomState* g) {
  i32 w = area->rect.w, h = area->rect.h;
  // A generator of its own costs g a single draw, so what follows in g does not depend on how much
  // this block uses.
  RandomState L{randNext(g)};
  buildPavementRing(&L, w, h, TextureId::KerbRoad, 1, area);
  f32 margin = randLerp(&L, -9.8f, -8.2f);
  u32 seed = randNext(&L);
  placeSquareCrowd(area, seed, (w + h) / 2, w, h, margin);
}

void buildPlotBlock(Area* area, RandomState* L) {
  i32 w = area->rect.w, h = area->rect.h;
  u32 flags = area->flags;
  // A half of a double block: bit 12 with bits 13-19 clear.
  bool plain = !((flags & AreaFlags::DoubleHalf) != 0 && (flags & 0xfe000u) == 0);
  // Only such a half skips the crowd, the corner tiles and the kerb strips; its earth sides still
  // get strips below.
  if (plain) {
    f32 margin = randLerp(L, -9.8f, -8.2f);
    u32 seed = randNext(L);
    placeSquareCrowd(area, seed, (w + h) / 2, w, h, margin);
    buildCornerTiles(L, w, h, area);
  }
  // Both arrays go by the same index. The order of the sides is also the order of their draws from
  // L, so changing it changes the strips.
  static const AreaSide kSides[4] = {AreaSide::Z0, AreaSide::Z1, AreaSide::X1, AreaSide::X0};
  static const u32 kShifts[4] = {AreaFlags::Z0Shift, AreaFlags::Z1Shift, AreaFlags::X1Shift,
                                 AreaFlags::X0Shift};
  for (int i = 0; i < 4; ++i) {
    AreaSide side = kSides[i];
    u32 code = AreaFlags::sideCode(flags, kShifts[i]);
    // Keeps the sequence in step: each side but X0 costs a draw even when closed. Four closed
    // sides take three draws; four open ones take four, not counting those of the strips.
    if (!(side == AreaSide::X0 && code == SideCode::Closed)) randNext(L);  // dropped
    if (code == SideCode::Closed) {
      layAreaSide(area, side, 7.0f, RoadFlags::Closed);
    } else {
      layAreaSide(area, side, 7.0f, code == SideCode::Earth ? RoadFlags::Quay : 0);
      if (code == SideCode::Earth || plain) {
        TextureId tex(code == SideCode::Earth ? TextureId::Earth : TextureId::KerbRoad);
        switch (side) {
          case AreaSide::Z0: buildSideStripZ0(L, w, h, tex, area); break;
          case AreaSide::Z1: buildSideStripZ1(L, w, h, tex, area); break;
          case AreaSide::X1: buildSideStripX1(L, h, w, tex, area); break;
          case AreaSide::X0: buildSideStripX0(L, h, w, tex, area); break;
        }
      }
    }
    area->roadSides |= areaSideBit(side);
  }
  area->enableCollide();
}

// The estate sits at the area's origin with the area's full size and gets one draw as its seed, so
// g moves on by one whatever the estate builds.
void buildSuburbanPlot(Area* area, RandomState* g) {
  area->enableCollide();
  Placement zero{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
  SuburbanEstate* estate =
      poolNew<SuburbanEstate>(&zero, RandomState{randNext(g)}, area->rect.w, area->rect.h, &area->flags);
  Node::addChild(area, estate, true, -1, true);
}
