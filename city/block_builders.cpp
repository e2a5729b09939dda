/*
 * Puts together street frames, pavement, hedges, trees, walkers, fences, farmyards and site towers
 * by attaching nodes to an area or a given parent. buildBlockFrame drives the street part from the
 * outside in: road chains, boulevard, pavement, crowd, hedges, shrinking the size as it goes and
 * handing back what is left for content. The caller's RandomState links the steps, so both the
 * order of draws and the order of attaching shape the result. Many helpers take one draw to seed a
 * local state, which keeps their varying number of draws out of the caller's sequence. Farmyards
 * instead recurse, splitting a plot and spending one shared quota.
 */
#include "city/block_builders.h"

#include "city/area.h"
#include "city/props.h"
#include "city/highrise.h"
#include "city/road.h"
#include "city/xing.h"
#include "engine/collision.h"
#include "engine/gfx/genmesh.h"
#include "engine/globals.h"
#include "engine/mesh_data.h"
#include "rules/mission.h"  // the mission hooks; they move to rules/ with the layering
#include "rules/spawn_table.h"

// One of n: output x n >> 15.
static i32 oneOf(RandomState* r, i32 n) { return (i32)(((i64)randNext(r) * n) >> 15); }

// Yaw is in degrees and goes in the middle of the three angles; the other two stay 0.
Placement placeAt(f32 x, f32 y, f32 z, f32 yaw) { return Placement{x, y, z, 0.0f, yaw, 0.0f}; }

Node* addPiece(Node* parent, const Mesh* mesh, TextureId texture, u32 kinds, const Placement* p,
               bool growBounds) {
  Node* piece = poolNew<GenMeshShadow>(p, mesh, texture, kinds);
  Node::addChild(parent, piece, growBounds, -1, true);
  return piece;
}

Node* addTintedPiece(Node* parent, const Mesh* mesh, TextureId texture, u32 kinds, f32 r, f32 g, f32 b,
                     const Placement* p, bool growBounds) {
  Node* piece = poolNew<GenMeshShadowCol>(p, mesh, texture, kinds, r, g, b);
  Node::addChild(parent, piece, growBounds, -1, true);
  return piece;
}

// ---- side chains ----

u8 areaSideBit(AreaSide side) {
  // Indexed by the enum's value. The four bits add up to 15, the value buildBlockFrame stores in
  // roadSides.
  static const u8 kBits[4] = {1, 2, 4, 8};
  return kBits[(int)side];
}

// Lays one side's road between two of the area's corner crossings. One cell is 10 units, so w = 4
// puts the x edges at -20 and 20. The corners array runs row by row (0 and 1 at -z, 2 and 3 at
// +z), while the four chains run round the block: 0 to 1, 1 to 3, 3 to 2, 2 to 0. Start point,
// direction and end crossing must therefore change together.
void layAreaSide(Area* area, AreaSide side, f32 width, u8 flags) {
  f32 hx = 5.0f * (f32)area->rect.w;
  f32 hz = 5.0f * (f32)area->rect.h;
  Xing** c = area->corners;
  Xing* from;
  Xing* to;
  RoadDirection d;
  f32 start[3] = {0.0f, 0.0f, 0.0f};
  switch (side) {
    case AreaSide::Z0: from = c[0]; to = c[1]; d = 2; start[0] = -hx; start[2] = -hz; break;
    case AreaSide::Z1: from = c[3]; to = c[2]; d = 0; start[0] = hx; start[2] = hz; break;
    case AreaSide::X1: from = c[1]; to = c[3]; d = 3; start[0] = hx; start[2] = -hz; break;
    default: from = c[2]; to = c[0]; d = 1; start[0] = -hx; start[2] = hz; break;
  }
  layRoadChain(start, from, area, d, to, width, flags);
}

// ---- street frame ----

void buildBlockFrame(Area* area, RandomState* seed, i32* w, i32* h, f32 streetWidth, u8 stripTrees,
                     TextureId ringTexture, u8 hedges, i32 crowd) {
  area->enableCollide();
  area->roadSides = 15;
  // Under 2 cells either way there is no room for a ring. The roads become narrow and closed, one
  // flat sheet covers the block, and the size comes back as 0 x 0.
  bool tiny = *w < 2 || *h < 2;
  f32 width = tiny ? 5.0f : streetWidth;
  u8 roadFlags = tiny ? RoadFlags::Closed : 0;
  static const AreaSide kOrder[4] = {AreaSide::Z0, AreaSide::Z1, AreaSide::X0, AreaSide::X1};
  for (AreaSide side : kOrder) {
    // The draw has to stay although its value is unused: without it the seeds of the rings, crowd
    // and later content would shift.
    randNext(seed);  // dropped
    layAreaSide(area, side, width, roadFlags);
  }
  if (tiny) {
    if (*w > 0 && *h > 0) {
      Placement p = placeAt(0.0f, 0.0f, 0.0f, 0.0f);
      addPiece(area, Roof::get((f32)*w, (f32)*h), ringTexture, 0, &p, false);
    }
    *w = 0;
    *h = 0;
    return;
  }
  i32 iw = *w, ih = *h;
  // Exactly 8 still counts as narrow. The wide street uses up one more ring of cells, so a 10 x 8
  // block comes back as 6 x 4 instead of 8 x 6.
  if ((f64)streetWidth > 8.0) {
    // The wide street: one dropped draw here and one inside the ring.
    randNext(seed);
    buildBoulevardRing(iw, ih, area, seed);
    iw -= 2;
    ih -= 2;
  }
  buildPavementRing(seed, iw, ih, ringTexture, stripTrees, area);
  // Runs before the pavement is taken off the size, so the walkers' square is the outer edge of
  // the pavement ring. With no crowd asked for, neither draw is taken.
  if (crowd > 0) {
    u32 r = randNext(seed);
    f32 margin = randLerp(seed, -9.8f, -8.2f);
    placeSquareCrowd(area, r, crowd, iw, ih, margin);
  }
  iw -= 2;
  ih -= 2;
  // Uses the size already reduced by the pavement, so the hedges stand on the pavement's inner
  // edge. It takes no draws.
  if (hedges) buildHedgeRing(iw, ih, area);
  *w = iw;
  *h = ih;
}

// ---- rings ----

// The four corner tiles of a ring, each followed by its signpost chance.
static void placeCornerTiles(RandomState* local, i32 w, i32 h, TextureId texture, Area* area) {
  // Centre of the outermost cell, not the block edge: w = 6 gives 25, the middle of the cell from
  // 20 to 30.
  f32 hx = (f32)((w - 1) * 5);
  f32 hz = (f32)((h - 1) * 5);
  const Placement corners[4] = {placeAt(-hx, 0.0f, -hz, 90.0f), placeAt(hx, 0.0f, -hz, 0.0f),
                                placeAt(hx, 0.0f, hz, 270.0f), placeAt(-hx, 0.0f, hz, 180.0f)};
  // The order of the corners is also the order of the signpost draws, one from local per tile.
  for (const Placement& p : corners) {
    Node* tile = addPiece(area, meshById(MeshId::CornerTile), texture, 0, &p, false);
    maybePlaceSignpost(local, tile);
  }
}

// The ring's outer cell carries the block's side of the street: the 7-unit
// carriageway from the block edge in, then the kerb and pavement.
// Texture 40 is laid with v 0 on the block edge, where two blocks'
// carriageways meet at the centre line.
void buildPavementRing(RandomState* seed, i32 w, i32 h, TextureId texture, u8 withTrees, Area* area) {
  // The ring costs the caller a single draw whatever its size, tree count or signposts.
  RandomState local{randNext(seed)};
  placeCornerTiles(&local, w, h, texture, area);
  f32 hx = (f32)((w - 1) * 5);
  f32 hz = (f32)((h - 1) * 5);
  // Strips fill the gap between two corner tiles, hence the length of size - 2 and no strip at
  // size 2. Each is turned so that its own -z side faces out of the block, which lets one tree
  // offset serve the four sides.
  auto strip = [&](i32 n, const Placement& p) {
    Node* s = addPiece(area, Roof::get((f32)n, 1.0f), texture, 0, &p, false);
    if (withTrees) plantStripTrees(s, n, &local);
  };
  if (w > 2) {
    strip(w - 2, placeAt(0.0f, 0.0f, -hz, 0.0f));
    strip(w - 2, placeAt(0.0f, 0.0f, hz, 180.0f));
  }
  if (h > 2) {
    strip(h - 2, placeAt(-hx, 0.0f, 0.0f, 90.0f));
    strip(h - 2, placeAt(hx, 0.0f, 0.0f, 270.0f));
  }
}

// Lays the corners of the pavement ring without its strips, for sides that are built one by one
// with the functions below. Corners and strips then take a draw from seed each, where the full
// ring takes one in total.
void buildCornerTiles(RandomState* seed, i32 w, i32 h, Area* area) {
  RandomState local{randNext(seed)};
  placeCornerTiles(&local, w, h, TextureId::KerbRoad, area);
}

// n is the length of the side and m the block's size across it; sx and sz choose the axis and the
// sign. For n = 6 and m = 8 at Z1 the strip is 4 cells long and lies at z = 35.
static void buildSideStrip(RandomState* seed, i32 n, i32 m, TextureId texture, Area* area, f32 sx, f32 sz,
                           f32 yaw) {
  // Drawn before the length test, so a side too short for a strip still moves the caller's state
  // by one.
  RandomState local{randNext(seed)};
  if (n <= 2) return;
  f32 d = (f32)((m - 1) * 5);
  Placement p = placeAt(sx * d, 0.0f, sz * d, yaw);
  Node* s = addPiece(area, Roof::get((f32)(n - 2), 1.0f), texture, 0, &p, false);
  plantStripTrees(s, n - 2, &local);
}

void buildSideStripZ0(RandomState* seed, i32 n, i32 m, TextureId texture, Area* area) {
  buildSideStrip(seed, n, m, texture, area, 0.0f, -1.0f, 0.0f);
}
void buildSideStripZ1(RandomState* seed, i32 n, i32 m, TextureId texture, Area* area) {
  buildSideStrip(seed, n, m, texture, area, 0.0f, 1.0f, 180.0f);
}
// For the two x sides n is the block's size in z and m its size in x, the reverse of the z sides.
void buildSideStripX1(RandomState* seed, i32 n, i32 m, TextureId texture, Area* area) {
  buildSideStrip(seed, n, m, texture, area, 1.0f, 0.0f, 270.0f);
}
void buildSideStripX0(RandomState* seed, i32 n, i32 m, TextureId texture, Area* area) {
  buildSideStrip(seed, n, m, texture, area, -1.0f, 0.0f, 90.0f);
}

void buildBoulevardRing(i32 w, i32 h, Area* area, RandomState* seed) {
  randNext(seed);  // dropped
  f32 hx = (f32)((w - 1) * 5);
  f32 hz = (f32)((h - 1) * 5);
  const Placement corners[4] = {placeAt(-hx, 0.0f, -hz, 90.0f), placeAt(hx, 0.0f, -hz, 0.0f),
                                placeAt(hx, 0.0f, hz, 270.0f), placeAt(-hx, 0.0f, hz, 180.0f)};
  for (const Placement& p : corners) addPiece(area, meshById(MeshId::Quad), TextureId::AsphaltCrossing, 0, &p, false);
  if (w > 2) {
    const Mesh* m = Roof::get((f32)(w - 2), 1.0f);
    // The lane strips are turned half a circle from the pavement strips on the same side.
    Placement a = placeAt(0.0f, 0.0f, -hz, 180.0f), b = placeAt(0.0f, 0.0f, hz, 0.0f);
    addPiece(area, m, TextureId::AsphaltLanes, 0, &a, false);
    addPiece(area, m, TextureId::AsphaltLanes, 0, &b, false);
  }
  if (h > 2) {
    const Mesh* m = Roof::get((f32)(h - 2), 1.0f);
    Placement a = placeAt(-hx, 0.0f, 0.0f, 270.0f), b = placeAt(hx, 0.0f, 0.0f, 90.0f);
    addPiece(area, m, TextureId::AsphaltLanes, 0, &a, false);
    addPiece(area, m, TextureId::AsphaltLanes, 0, &b, false);
  }
}

// Hedges stand on the edge of the given size, not on cell centres: 6 x 4 puts them at z = -20 and
// 20 and at x = -30 and 30. Each pair depends only on its own length, so 2 x 5 gets just the two x
// sides.
void buildHedgeRing(i32 w, i32 h, Area* area) {
  if (w > 2) {
    const Mesh* m = RoadEdge::get((f32)w);
    Placement a = placeAt(0.0f, 0.0f, (f32)(-5 * h), 0.0f), b = placeAt(0.0f, 0.0f, (f32)(5 * h), 180.0f);
    addPiece(area, m, TextureId::Hedge, 0, &a, false);
    addPiece(area, m, TextureId::Hedge, 0, &b, false);
  }
  if (h > 2) {
    const Mesh* m = RoadEdge::get((f32)h);
    Placement a = placeAt((f32)(-5 * w), 0.0f, 0.0f, 90.0f), b = placeAt((f32)(5 * w), 0.0f, 0.0f, 270.0f);
    addPiece(area, m, TextureId::Hedge, 0, &a, false);
    addPiece(area, m, TextureId::Hedge, 0, &b, false);
  }
}

// ---- people, signs, trees ----

void placeSquareCrowd(Node* parent, u32 seed, i32 crowd, i32 w, i32 h, f32 margin) {
  RandomState g{seed};
  // crowd is about twice the upper limit, not the count: 10 gives 0 to 5 walkers.
  i32 n = (i32)(((i64)randNext(&g) * (crowd / 2 + 1)) >> 15);
  Vec3 a{(f32)(-5 * w), 0.0f, (f32)(-5 * h)};
  Vec3 b{(f32)(5 * w), 0.0f, (f32)(5 * h)};
  for (i32 i = 0; i < n; ++i) {
    // One draw of g per walker, so what a walker does with its own state cannot change the next
    // one's seed.
    RandomState s{randNext(&g)};
    // Walkers take the area's next ids and leave no egg.
    Node::addChild(parent, newManDummySquare(s, &a, &b, margin), false, -1, true);
  }
}

void maybePlaceSignpost(RandomState* seed, Node* tile) {
  // The caller pays one draw whether or not a sign appears; the one-in-four test uses the local
  // state.
  RandomState g{randNext(seed)};
  if ((randNext(&g) & 3) != 0) return;
  // In the tile's own frame, half a cell from its centre, so the sign turns with the tile's yaw.
  Placement p = placeAt(-5.0f, 0.0f, 0.0f, 90.0f);
  Node::addChild(tile, poolNew<Signpost>(&p), true, -1, true);
}

void plantStripTrees(Node* strip, i32 n, RandomState* seed) {
  RandomState g{randNext(seed)};
  // The first tree goes in cell 0 to 6 and later ones 4 to 8 cells further on, so a short strip
  // may stay bare: with n = 4, a first pick of 5 plants nothing.
  i32 i = oneOf(&g, 7);
  while (i < n) {
    RandomState s{randNext(&g)};
    // Centre of cell i in the strip's own frame: for n = 4, cells 0 and 3 lie at x = -15 and 15.
    Placement p = placeAt((f32)((2 * i - n + 1) * 5), 4.0f, 3.0f, 0.0f);
    Node::addChild(strip, poolNew<Tree>(s, 0.75f, &p), false, -1, true);
    i += 4 + oneOf(&g, 5);
  }
}

void plantTreeRow(Node* parent, Vec3 from, Vec3 to, i32 n, RandomState* seed) {
  // Drawn before the n test, so an empty row still advances the caller's state.
  RandomState g{randNext(seed)};
  if (n <= 0) return;
  Vec3 step{(to.x - from.x) / (f32)n, (to.y - from.y) / (f32)n, (to.z - from.z) / (f32)n};
  // Starts half a step in, so trees stand in the middle of their slots: a row from 0 to 40 with n
  // = 4 uses 5, 15, 25 and 35. Each slot has a 1 in 16 chance of a tree.
  Vec3 p{from.x + step.x / 2.0f, from.y + step.y / 2.0f, from.z + step.z / 2.0f};
  for (i32 k = 0; k < n; ++k) {
    if ((randNext(&g) & 15) == 0) {
      f32 s = (f32)(0.75 * (1.0 + (f64)randUnit(&g)));
      RandomState ts{randNext(&g)};
      Placement pl = placeAt(p.x, p.y + s, p.z, 0.0f);
      Node::addChild(parent, poolNew<Tree>(ts, s, &pl), false, -1, true);
    }
    p.x += step.x;
    p.y += step.y;
    p.z += step.z;
  }
}

static void plantOne(RandomState* seed, Node* parent, i32 kind, f32 x, f32 z) {
  // The plant's own seed is taken before its size draws. Kind 1 then makes two randUnit calls and
  // other kinds one, so kind also affects what the caller draws next.
  RandomState s{randNext(seed)};
  if (kind == 1) {
    // The inner cast drops the fraction, so tree heights are whole numbers from 4 up.
    f32 y = (f32)(i32)(2.0 * (f64)randUnit(seed) + 4.0);
    f32 scale = (f32)(0.2 * (f64)randUnit(seed) + 0.6);
    Placement p = placeAt(x, y, z, 0.0f);
    Node::addChild(parent, poolNew<Tree>(s, scale, &p), false, -1, true);
  } else {
    f32 scale = (f32)(0.4 * (f64)randUnit(seed) + 0.8);
    Placement p = placeAt(x, 0.0f, z, 0.0f);
    Node::addChild(parent, poolNew<Palm>(s, scale, &p), false, -1, true);
  }
}

// Takes a random number of cells off each size, down to the minimum, and plants trees in the
// border this frees. Kind 0 shrinks the size but plants nothing.
void plantGrove(RandomState* seed, Node* parent, i32* w, i32* h, i32 minW, i32 minH, i32 kind) {
  i32 a = randRange(seed, 0, *w - minW);
  i32 b = randRange(seed, 0, *h - minH);
  // A size already below its minimum would give a negative range; clamping keeps *w and *h from
  // growing.
  if (a < 0) a = 0;
  if (b < 0) b = 0;
  // Half sizes of the plot before it shrinks. Both bands are measured from these outer edges, so
  // they overlap at the corners.
  f64 hw = 5.0 * *w;
  f64 hh = 5.0 * *h;
  if (kind != 0) {
    if (a > 0) {
      // About one tree per four cells at most: a = 4 and *h = 10 give 0 to 10.
      i32 count = (i32)(((i64)randNext(seed) * ((*h * a) / 4 + 1)) >> 15);
      for (i32 i = 0; i < count; ++i) {
        f64 u1 = randUnit(seed);
        f64 u2 = randUnit(seed);
        // Keeps trees in the outer half of the border. With *w = 10 and a = 4 they fall between x
        // = -50 and -40, while a centred remainder reaches only to -30. The coin toss below
        // mirrors some of them to the +x side.
        f32 x = (f32)(u1 * 2.5 * a - hw);
        f32 z = (f32)(u2 * 2.0 * hh - hh);
        if (randNext(seed) & 1) x = -x;
        plantOne(seed, parent, kind, x, z);
      }
    }
    if (b > 0) {
      i32 count = (i32)(((i64)randNext(seed) * ((*w * b) / 4 + 1)) >> 15);
      for (i32 i = 0; i < count; ++i) {
        f64 u1 = randUnit(seed);
        f64 u2 = randUnit(seed);
        f32 x = (f32)(u1 * 2.0 * hw - hw);
        f32 z = (f32)(u2 * 2.5 * b - hh);
        if (randNext(seed) & 1) z = -z;
        plantOne(seed, parent, kind, x, z);
      }
    }
  }
  *w -= a;
  *h -= b;
}

// ---- fences ----

void buildFenceRing(RandomState* seed, Node* node, i32 sx, i32 sz, TextureId texture, Vec3 centre,
                    Node* parent) {
  // An empty size returns before a draw is taken. Otherwise the number of draws depends on the
  // texture: texture 0 costs one to choose, and planks cost the dropped randLerp as well.
  if (sx <= 0 || sz <= 0) return;
  if (!parent) parent = node;
  i32 tex = texture.value;
  if (tex == 0) tex = (randNext(seed) & 1) ? TextureId::ChainLink : TextureId::FencePlanks;
  u32 kinds = 0x28;
  if (tex == TextureId::FencePlanks) {
    kinds = 0x48;
    randLerp(seed, 0.5f, 1.0f);  // dropped
  }
  // The x sides run along z, so they take the sz length and a quarter turn. centre is in the
  // parent's frame.
  const Mesh* along = Fence::get((f32)sz);
  const Mesh* across = Fence::get((f32)sx);
  Placement p[4] = {placeAt(centre.x - 5.0f * sx, centre.y, centre.z, 90.0f),
                    placeAt(centre.x + 5.0f * sx, centre.y, centre.z, 90.0f),
                    placeAt(centre.x, centre.y, centre.z - 5.0f * sz, 0.0f),
                    placeAt(centre.x, centre.y, centre.z + 5.0f * sz, 0.0f)};
  addPiece(parent, along, TextureId(tex), kinds, &p[0], false);
  addPiece(parent, along, TextureId(tex), kinds, &p[1], false);
  addPiece(parent, across, TextureId(tex), kinds, &p[2], false);
  addPiece(parent, across, TextureId(tex), kinds, &p[3], false);
}

// ---- farmyard ----

static const f32 kMachineColours[4][3] = {
    {0.8f, 0.3f, 0.3f}, {0.3f, 0.8f, 0.3f}, {0.4f, 0.5f, 0.9f}, {0.8f, 0.8f, 0.2f}};

static bool inRange(i32 v, i32 lo, i32 hi) { return v >= lo && v <= hi; }

// Fills a plot of sx by sz cells centred on c with one farm item, or cuts it in two and recurses.
// Both sizes must be at least 1. The quota is shared by the whole recursion, so plots visited
// earlier have first claim on it.
void buildFarmyard(Area* area, u32 seed, Vec3 c, i32 sx, i32 sz, Node* parent, FarmQuota* quota) {
  RandomState g{seed};
  // Drawn first for every plot, even where the item ignores it or the plot is split.
  f32 yaw = (f32)((randNext(&g) & 3) * 90);

  // A failed barn roll goes on to the farmhouse, hay-stack and 1 x 1 tests
  // and splits only when none of them applies.
  if (inRange(sx, 2, 3) && inRange(sz, 2, 3) && quota->barns > 0) {
    if ((randNext(&g) & 1) == 0) {
      quota->barns--;
      Placement p = placeAt(c.x, c.y, c.z, yaw);
      spawnStep(parent, true, [&]() -> Node* {
        return poolNew<GenMeshShadow>(&p, meshById(MeshId::Barn), TextureId::PropsAtlas, 0x4c);
      });
      return;
    }
  }
  // No roll here: a fitting plot takes a farmhouse while the quota lasts. A 3 x 3 plot tries the
  // barn first and gets here when that roll fails or no barns are left.
  if (inRange(sx, 3, 4) && inRange(sz, 3, 4) && quota->farmhouses > 0) {
    quota->farmhouses--;
    TextureId tex(TextureId::GreyRoofTiles);
    f32 col[3];
    if (randNext(&g) & 1) {
      tex = TextureId::WhiteRoofTiles;
      col[0] = randLerp(&g, 0.35f, 0.6f);
      col[1] = 0.35f;
      col[2] = 0.35f;
    } else {
      f32 v = randLerp(&g, 0.0f, 0.25f);
      col[0] = 0.65f;
      col[1] = (f32)((f64)v + 0.25);
      col[2] = v;
    }
    Placement p = placeAt(c.x, c.y, c.z, yaw);
    addTintedPiece(parent, meshById(MeshId::Farmhouse), tex, 0x48, col[0], col[1], col[2], &p, true);
    // The lawn lies 0.2 above the plot, and the box the people roam in uses the same height.
    f32 lawnY = (f32)((f64)c.y + 0.2);
    Placement lawn = placeAt(c.x, lawnY, c.z, 0.0f);
    addPiece(parent, Roof::get((f32)sx, (f32)sz), TextureId::Grass, 0x48, &lawn, false);
    i32 people = randRange(&g, 0, 2);
    Vec3 lo{c.x - 5.0f * sx, lawnY, c.z - 5.0f * sz};
    Vec3 hi{c.x + 5.0f * sx, lawnY, c.z + 5.0f * sz};
    for (i32 i = 0; i < people; ++i) {
      RandomState s{randNext(&g)};
      u8 look = (u8)(randNext(&g) & 3);
      spawnStep(parent, false, [&]() { return newManRoaming(s, &lo, &hi, look, 2.0f); });
    }
    return;
  }
  if (sz == 2 && sx == 2 && quota->hayStacks > 0) {
    if ((randNext(&g) & 1) == 0) {
      quota->hayStacks--;
      Placement p = placeAt(c.x, c.y, c.z, (f32)randRange(&g, 0, 360));
      addPiece(parent, meshById(MeshId::HayStack), TextureId::Straw, 0x48, &p, true);
      return;
    }
  }
  // A single cell ends the recursion whatever the roll. It stays empty on 5 to 7, and also when
  // the rolled item's quota is used up, since there is no second roll.
  if (sx == 1 && sz == 1) {
    switch (randNext(&g) & 7) {
      case 0:
        if (quota->sheds > 0) {
          quota->sheds--;
          Placement p = placeAt(c.x, c.y, c.z, yaw);
          addPiece(parent, meshById(MeshId::Shed), TextureId::PropsAtlas, 0x4c, &p, true);
        }
        break;
      case 1:
        if (quota->cars > 0) {
          quota->cars--;
          // Angle and car seed come from k, so the car costs g one draw.
          RandomState k{randNext(&g)};
          Placement p = placeAt(c.x, c.y, c.z, (f32)randRange(&k, 0, 360));
          RandomState s{randNext(&k)};
          spawnStep(parent, false, [&]() { return newCar(VehicleType::SmallCar, s, &p); });
        }
        break;
      case 2:
        if (quota->silos > 0) {
          quota->silos--;
          Placement p = placeAt(c.x, c.y, c.z, 0.0f);
          spawnStep(parent, true, [&]() -> Node* {
            return poolNew<GenMeshShadow>(&p, meshById(MeshId::Silo), TextureId::PaleMetal, 0x2c);
          });
        }
        break;
      case 3:
        if (quota->machines > 0) {
          quota->machines--;
          const f32* col = kMachineColours[randNext(&g) & 3];
          MeshId model = (randNext(&g) & 1) ? MeshId::Tractor : MeshId::Combine;
          Placement p = placeAt(c.x, c.y, c.z, (f32)randRange(&g, 0, 360));
          addTintedPiece(parent, meshById(model), TextureId::WhitePaint, 0x28, col[0], col[1], col[2], &p, true);
        }
        break;
      case 4:
        if (randNext(&g) & 1) {
          // The size also sets the height: t = 1.5 puts the tree 5.5 above the plot.
          f32 t = (f32)((f64)randLerp(&g, 0.0f, 1.0f) + 1.0);
          RandomState s{randNext(&g)};
          Placement p = placeAt(c.x, (f32)((f64)c.y + t + 4.0), c.z, 0.0f);
          Node::addChild(parent, poolNew<Tree>(s, t, &p), true, -1, true);
        }
        break;
      default:
        break;
    }
    return;
  }

  // Split.
  if (quota->fences > 0 && (randNext(&g) & 15) == 0) {
    quota->fences--;
    buildFenceRing(&g, area, sx, sz, TextureId::ChainLink, c, parent);
  }
  bool acrossX;
  if (sx > sz) {
    acrossX = true;
  } else if (sz > sx) {
    acrossX = false;
  } else {
    acrossX = (randNext(&g) & 1) != 0;
  }
  i32 n = acrossX ? sx : sz;
  // Leaves at least one cell on each side, which guarantees the recursion ends: n = 5 cuts at 1 to
  // 4. For n = 2 only one cut is possible and no draw is taken.
  i32 cut = n == 2 ? 1 : 1 + (i32)(((i64)randNext(&g) * (n - 1)) >> 15);
  Vec3 lowC = c, highC = c;
  if (acrossX) {
    // Centres of the two parts. With c.x = 0, n = 5 and cut = 2, the low part spans -25 to -5
    // round -15 and the high part -5 to 25 round 10.
    lowC.x = c.x - 5.0f * n + 5.0f * cut;
    highC.x = c.x + 5.0f * cut;
  } else {
    lowC.z = c.z - 5.0f * n + 5.0f * cut;
    highC.z = c.z + 5.0f * cut;
  }
  i32 lowX = acrossX ? cut : sx, lowZ = acrossX ? sz : cut;
  i32 highX = acrossX ? sx - cut : sx, highZ = acrossX ? sz : sz - cut;
  // The coin decides which part is built first and so gets first pick of the remaining quota.
  if (randNext(&g) & 1) {
    buildFarmyard(area, randNext(&g), lowC, lowX, lowZ, parent, quota);
    buildFarmyard(area, randNext(&g), highC, highX, highZ, parent, quota);
  } else {
    buildFarmyard(area, randNext(&g), highC, highX, highZ, parent, quota);
    buildFarmyard(area, randNext(&g), lowC, lowX, lowZ, parent, quota);
  }
}

// ---- the special site ----

void buildSiteFencePair(Node* parent, i32 n, u8 tall, const Placement* a, const Placement* b) {
  const Mesh* m = Fence::get((f32)n);
  for (const Placement* p : {a, b}) {
    Node* fence = addPiece(parent, m, TextureId::ChainLink, 0x28, p, false);
    if (!tall) continue;
    // Lamps stand 20 apart, centred on the fence: n = 10 gives e = 3 and lamps at -30, -10, 10 and
    // 30. Below n = 4, e is negative and there are none.
    i32 e = n / 2 - 2;
    for (i32 k = 0; k <= e; ++k) {
      Placement lp = placeAt((f32)(-10 * e + 20 * k), 0.0f, 0.0f, 180.0f);
      Node::addChild(fence, poolNew<GenMesh>(&lp, meshById(MeshId::StreetLamp), TextureId::PropsAtlas, 0x28), true,
                     -1, true);
    }
    // The second layer hangs on parent, not on the lower fence, so it starts from a copy of the
    // full placement and is raised by 4.
    Placement up = *p;
    up.y = (f32)((f64)up.y + 4.0);
    addPiece(parent, m, TextureId::ChainLink, 0x28, &up, false);
  }
}

// Places up to two towers, 15 units either side of the midpoint of p0 and p1. The half sizes
// follow the yaw, so the test below sees the turned footprint. For alongZ with the midpoint at x =
// 50, z = -60, the tower at z = -45 is dropped because it reaches into the square, and the one at
// z = -75 is built.
void buildSiteHighrisePair(const Vec3* p0, const Vec3* p1, RandomState* seed, Node* parent, u8 alongZ,
                           i32* ordinal) {
  Vec3 offset = alongZ ? Vec3{0.0f, 0.0f, 15.0f} : Vec3{15.0f, 0.0f, 0.0f};
  f32 yaw = alongZ ? 0.0f : 90.0f;
  f32 halfX = alongZ ? 25.0f : 10.0f;
  f32 halfZ = alongZ ? 10.0f : 25.0f;
  Vec3 mid{(p0->x + p1->x) / 2.0f, (p0->y + p1->y) / 2.0f, (p0->z + p1->z) / 2.0f};
  static const HighriseSpec kSpec = {0, 1, 1, 9, 0xff};
  for (f32 sign : {1.0f, -1.0f}) {
    Vec3 o{sign * offset.x, sign * offset.y, sign * offset.z};
    f32 cx = mid.x + o.x, cz = mid.z + o.z;
    f32 xmin = cx - halfX, xmax = cx + halfX, zmin = cz - halfZ, zmax = cz + halfZ;
    // The square of +-50 round the site's centre and a corridor of +-20 in x
    // on its -z side stay free.
    bool clear = xmax <= -50.0f || xmin >= 50.0f || zmin >= 50.0f ||
                 (zmax < -50.0f && (xmax <= -20.0f || xmin >= 20.0f));
    // A dropped tower takes no draws and no ordinal, so the ordinals passed to the mission have no
    // gaps.
    if (!clear) continue;
    Highrise* block = poolNew<Highrise>(&kSpec, 2, RandomState{randNext(seed)}, 5, (i16)86, (u16)5);
    block->placement = placeAt(cx, mid.y + o.y, cz, yaw);
    Node::addChild(parent, block, true, -1, true);
    u32 r = randNext(seed);
    // Called once the tower has its placement and parent. GameGlobals::mission must be set by
    // then, and the counter belongs to the caller, so it runs on across pairs.
    GameGlobals::mission->onSiteBuilding(r, block, *ordinal);
    *ordinal += 1;
  }
}
