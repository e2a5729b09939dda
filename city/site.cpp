// The special site of the missions: a fenced earth compound with corner and
// gate huts, a lit yard, an approach road and a grid of tower blocks. The
// mission is told about the ground and about each tower.
#include "city/area.h"
#include "city/area_content.h"
#include "city/block_builders.h"
#include "engine/gfx/genmesh.h"
#include "engine/globals.h"
#include "engine/mesh_data.h"
#include "rules/mission.h"  // the mission hooks; they move to rules/ with the layering

static void addHut(Node* ground, f32 x, f32 z, f32 yaw) {
  Placement p{x, 5.0f, z, 0.0f, yaw, 0.0f};
  addTintedPiece(ground, meshById(MeshId::SiteBlock), TextureId::WhiteRoofTiles, 0x48, 0.6f, 0.35f, 0.35f, &p, true);
}

void buildSite(Area* area, RandomState* g) {
  area->enableCollide();
  i32 w = area->rect.w, h = area->rect.h;
  // Takes w and h by address and may change them, so the sizes below must be read after this call.
  buildBlockFrame(area, g, &w, &h, 7.0f, 0, TextureId::AsphaltLanes, 1, 0);
  if (w <= 0 || h <= 0) return;

  Placement gp{0.0f, -0.1f, 0.0f, 0.0f, 0.0f, 0.0f};
  Node* ground = addPiece(area, Roof::get((f32)w, (f32)h), TextureId::Earth, 0, &gp, false);

  auto fences = [&](i32 n, u8 tall, Placement a, Placement b) { buildSiteFencePair(ground, n, tall, &a, &b); };
  // The outer fence stands one cell inside the edge and the tall inner one three cells: with w =
  // 20 the ground ends at 100, and the fences are at 90 and 70.
  f32 ox = (f32)(5 * (w - 2)), oz = (f32)(5 * (h - 2));
  fences(h - 2, 0, placeAt(-ox, 0.0f, 0.0f, 90.0f), placeAt(ox, 0.0f, 0.0f, 270.0f));
  fences(w - 2, 0, placeAt(0.0f, 0.0f, -oz, 0.0f), placeAt(0.0f, 0.0f, oz, 180.0f));
  f32 ix = (f32)(5 * (w - 6)), iz = (f32)(5 * (h - 6));
  fences(h - 6, 1, placeAt(-ix, 0.0f, 0.0f, 90.0f), placeAt(ix, 0.0f, 0.0f, 270.0f));
  fences(w - 6, 1, placeAt(0.0f, 0.0f, -iz, 0.0f), placeAt(0.0f, 0.0f, iz, 180.0f));

  for (f32 x : {-ix, ix}) {
    for (f32 z : {-iz, iz}) addHut(ground, x, z, 0.0f);
  }

  // Raised 0.1 above the earth, as the road strips are, so that the surfaces don't flicker through
  // each other.
  Placement yp{0.0f, 0.1f, 0.0f, 0.0f, 0.0f, 0.0f};
  Node* yard = addPiece(ground, Roof::get(10.0f, 10.0f), TextureId::Paving2, 0x48, &yp, false);
  for (f32 x : {-30.0f, 0.0f, 30.0f}) {
    for (f32 z : {-30.0f, 0.0f, 30.0f}) {
      Placement lp{x, 0.0f, z, 0.0f, 0.0f, 0.0f};
      Node::addChild(yard, poolNew<GenMesh>(&lp, meshById(MeshId::StreetLamp), TextureId::PropsAtlas, 0x28), true, -1,
                     true);
    }
  }

  // Road length in cells from the yard's edge, 50 from the centre, to the edge of the ground. With
  // h = 20, e is 5 and the strips are centred at -75, covering -50 to -100.
  i32 e = (h + 1) / 2 - 5;
  const Mesh* P = Roof::get((f32)e, 1.0f);
  f32 az = (f32)(-50 - 5 * e);
  Placement a0{-5.0f, 0.1f, az, 0.0f, 90.0f, 0.0f};
  Placement a1{5.0f, 0.1f, az, 0.0f, -90.0f, 0.0f};
  addPiece(ground, P, TextureId::AsphaltLanes, 0x48, &a0, false);
  addPiece(ground, P, TextureId::AsphaltLanes, 0x48, &a1, false);

  addHut(ground, -15.0f, (f32)(5 * (4 - e)), 90.0f);
  addHut(ground, 15.0f, (f32)(5 * (4 - e)), 90.0f);

  // The mission must be set by now, and it hears of the ground before any tower is built.
  GameGlobals::mission->onSiteArea(randNext(g), ground, e);

  // Index of the last plot, not the count. Plots are 6 cells wide: w = 26 gives 2, so three
  // columns at -60, 0 and 60. Below 12 it is -1 or less and no tower is built.
  i32 nx = (w - 6) / 6 - 1, nz = (h - 6) / 6 - 1;
  i32 ordinal = 0;
  for (i32 j = 0; j <= nz; ++j) {
    f32 z = (f32)(-30 * nz + 60 * j);
    for (i32 i = 0; i <= nx; ++i) {
      f32 x = (f32)(-30 * nx + 60 * i);
      Vec3 p0{x - 30.0f, 0.0f, z - 30.0f}, p1{x + 30.0f, 0.0f, z + 30.0f};
      // The parity alternates like a chessboard, and ordinal is shared so that numbering can carry
      // on from plot to plot.
      buildSiteHighrisePair(&p0, &p1, g, ground, (u8)((i + j) & 1), &ordinal);
    }
  }
}
