/*
 * Grows and tears down a binary tree of ground rectangles as a window moves over the city. For
 * each area expand works out a kind from noise, from a kind forced by the parent or from the site
 * override, then either builds leaf content or cuts the rectangle in two and recurses. Every
 * random choice restarts from the area's stored seed, so a second visit must make its draws in the
 * same order to reach the same cut. Split streets hang on counted crossings that become corners of
 * the children, which is why destroy takes the tree apart in a fixed order. Eggs of a destroyed
 * area are parked in a basket on its parent, and expand picks them up when that child is made
 * again.
 */
#include "city/area.h"

#include "city/area_content.h"
#include "city/block_builders.h"
#include "city/props.h"
#include "city/road.h"
#include "city/xing.h"
#include "effects/cloud.h"
#include "engine/collision.h"
#include "engine/egg.h"

// With x 0, w 10 against x 12, w 5 the low edge is 12 and the high edge 10, so w comes out as -2;
// callers test for w or h at or below 0 before they use the result.
CellRect cellRectIntersect(const CellRect& a, const CellRect& b) {
  i32 x0 = a.x > b.x ? a.x : b.x;
  i32 z0 = a.z > b.z ? a.z : b.z;
  i32 x1 = a.x + a.w < b.x + b.w ? a.x + a.w : b.x + b.w;
  i32 z1 = a.z + a.h < b.z + b.h ? a.z + a.h : b.z + b.h;
  return CellRect{x0, z0, x1 - x0, z1 - z0};
}

// ---- noise and kinds ----

static u32 latticeValue(i64 i, i64 j) {
  // 64-bit two's-complement arithmetic that wraps: done on u64.
  u64 n = (u64)(i + 57 * j);
  n = (n << 13) ^ n;
  u64 v = n * (n * n * 15731u + 789221u) - 771171059u;
  // Sixteen bits are kept, so a lattice value lies in 0..65535.
  return (u32)((v >> 15) & 0xffffu);
}

// Sums four layers of bilinear value noise. Layer 0 has a lattice point every 16 cells and weight
// 16, layer 3 one every 128 cells and weight 128, so the broad shapes dominate.
u32 cityNoise(i32 x, i32 z) {
  i64 sum = 0;
  for (int k = 0; k < 4; k++) {
    i64 X = (i64)x * (16 >> k);
    i64 Z = (i64)z * (16 >> k);
    // The shift rounds down and the mask stays non-negative, which keeps the noise continuous
    // across zero: x = -1 in layer 0 gives X = -16, lattice column -1 and fraction 240.
    i64 i = X >> 8, j = Z >> 8;
    i64 fx = X & 255, fz = Z & 255;
    // The four corner weights add up to 65536, so the shift by 16 brings v back to the lattice
    // range.
    i64 v = ((i64)latticeValue(i, j) * (256 - fx) * (256 - fz) + (i64)latticeValue(i + 1, j) * fx * (256 - fz) +
             (i64)latticeValue(i, j + 1) * (256 - fx) * fz + (i64)latticeValue(i + 1, j + 1) * fx * fz) >>
            16;
    sum += (v - 32768) * (16 << k);
  }
  // The weights add up to 240 but the divisor is 128, so the sum can swing to about 61440 either
  // side of the middle; the clamps below bring it back into range.
  i64 r = sum / 128 + 32768;
  if (r < 0) r = 0;
  if (r > 65535) r = 65535;
  return (u32)r;
}

// Maps noise to kinds 1..8: 0 gives 1, 32768 gives 5 and 65535 gives 8. Higher kinds can come only
// from forced flags or the site override.
static u32 noiseType(i32 x, i32 z) { return (u32)(((i64)cityNoise(x, z) * 8) / 65536 + 1); }

// The one special site of the missions.
static constexpr i32 kSiteCellX = -123;
static constexpr i32 kSiteCellZ = -191;

// Samples the noise at the middle cell, lets a forced kind replace it, and lets the site replace
// both. The site counts only below 2000 cells, so larger areas around it keep their ordinary kind
// and go on splitting down to it.
u32 areaTypeOf(const CellRect& r, u32 flags) {
  u32 type = noiseType(r.x + r.w / 2, r.z + r.h / 2);
  if ((flags >> AreaFlags::ForcedShift) != 0) type = (flags >> AreaFlags::ForcedShift) & 0xff;
  if ((i64)r.w * r.h < 2000 && r.x <= kSiteCellX && kSiteCellX < r.x + r.w && r.z <= kSiteCellZ &&
      kSiteCellZ < r.z + r.h)
    type = AreaType::Site;
  return type;
}

// ---- the node ----

Area::Area(f32 x, f32 y, f32 z, u32 seed_, Xing* c0, Xing* c1, Xing* c2, Xing* c3, const u32* flags_,
           const CellRect* rect_)
    : Node(x, y, z, 0.0f, 0.0f, 0.0f), seed(seed_), rect(*rect_), flags(*flags_), corners{c0, c1, c2, c3} {
  nextChildId = 3;  // 1 and 2 are the child areas
  // A first box straight from the cell coordinates, 10 units to a cell; onTransformed replaces it
  // with a taller one.
  box.min[0] = (f32)(10 * rect.x);
  box.max[0] = (f32)(10 * (rect.x + rect.w));
  box.min[1] = -10.0f;
  box.max[1] = 0.0f;
  box.min[2] = (f32)(10 * rect.z);
  box.max[2] = (f32)(10 * (rect.z + rect.h));
  box.valid = 1;
  sphereFromBox(&sphere, &box);
}

void Area::onTransformed() {
  // The node sits at the middle of its rectangle, so each cell adds 5 units to either side. The
  // top of 140 lies above the heights expand draws for clouds and birds, which reach 105.
  Box local{{-5.0f * rect.w, -10.0f, -5.0f * rect.h}, {5.0f * rect.w, 140.0f, 5.0f * rect.h}, 1};
  boxTransform(&local, &box, &world);
  sphereFromBox(&sphere, &box);
}

void Area::collide(CollisionQuery* query) {
  u32 kinds = water ? kWaterKinds : kSolidKinds;
  // Water lowers the top of the collision box from 0 to -4, so a hit on it comes 4 units below
  // street level.
  Box local{{-5.0f * rect.w, -10.0f, -5.0f * rect.h}, {5.0f * rect.w, water ? -4.0f : 0.0f, 5.0f * rect.h}, 1};
  collideLocalBox(query, this, &local, kinds);
}

void Area::buildBlockFrame(RandomState* s, i32* w, i32* h, f32 streetWidth, u8 stripTrees, TextureId ringTexture,
                           u8 hedges, i32 crowd) {
  ::buildBlockFrame(this, s, w, h, streetWidth, stripTrees, ringTexture, hedges, crowd);
}

// ---- expansion ----

// Child 0's cut side becomes an inner edge (code 3).
static u32 innerCutSide(u32 f, bool acrossX) {
  // Each side code is a 3-bit field. The mask clears the field's high bit and the OR sets its two
  // low ones, giving 3 at bits 3..5 (high x side) or bits 6..8 (high z side).
  return acrossX ? ((f & ~0x20u) | 0x18u) : ((f & ~0x100u) | 0xc0u);
}

// The low child gets c cells and the high child the rest: 10 cells with c = 4 give 4 and 6, with
// no cell shared or lost. A c of 0 or of the full length gives an empty child, which expand skips.
static void cutRects(const CellRect& a, bool acrossX, i32 c, CellRect out[2]) {
  if (acrossX) {
    out[0] = CellRect{a.x, a.z, c, a.h};
    out[1] = CellRect{a.x + c, a.z, a.w - c, a.h};
  } else {
    out[0] = CellRect{a.x, a.z, a.w, c};
    out[1] = CellRect{a.x, a.z + c, a.w, a.h - c};
  }
}

// The compound and farm-block inset: a 1-cell border belongs to no child.
static void insetRects(const CellRect& a, bool acrossX, i32 c, CellRect out[2]) {
  // For w = 10 and c = 4 the children take cells 1..3 and 4..8, leaving cells 0 and 9 to the
  // border.
  if (acrossX) {
    out[0] = CellRect{a.x + 1, a.z + 1, c - 1, a.h - 2};
    out[1] = CellRect{a.x + c, a.z + 1, a.w - c - 1, a.h - 2};
  } else {
    out[0] = CellRect{a.x + 1, a.z + 1, a.w - 2, c - 1};
    out[1] = CellRect{a.x + 1, a.z + c, a.w - 2, a.h - c - 1};
  }
}

// A 7.0-wide street frame leaves no inside on blocks under 3 cells.
static bool frameLeavesNothing(i32 w, i32 h) { return w < 2 || h < 2 || w - 2 <= 0 || h - 2 <= 0; }

static i32 imin(i32 a, i32 b) { return a < b ? a : b; }
static i32 imax(i32 a, i32 b) { return a > b ? a : b; }

// Runs again on each window move that may touch the area. Content is guarded by built, but the
// kind, the cut and the child flags are worked out afresh each time, because only the seed and the
// results are stored.
void Area::expand(const CellRect* oldWindow, const CellRect* newWindow) {
  // An area wholly inside the old window already has its full subtree. One that was only partly
  // inside may lack a child, so it is walked again.
  if (cellRectIntersect(rect, *oldWindow) == rect) return;
  const i32 x = rect.x, z = rect.z, w = rect.w, h = rect.h;
  const i64 N = (i64)w * h;

  // The first two steps of the seed go to the children, the third picks the axis and the fourth
  // the offset. Child seeds therefore depend on this area's seed alone, not on the order in which
  // places come into view.
  u32 s1 = nextSeed(seed), s2 = nextSeed(s1);
  u32 childSeed[2] = {seedOutput(s1), seedOutput(s2)};
  u32 childFlags[2] = {flags, flags};
  bool street = true;
  u32 type = areaTypeOf(rect, flags);

  u32 s3 = nextSeed(s2);
  bool acrossX;
  // A side more than 1.2 times the other is the one cut: 13 x 10 is cut across x, while 11 x 10 is
  // left to a random bit.
  if ((f64)w > 1.2 * (f64)h) acrossX = true;
  else if ((f64)h > 1.2 * (f64)w) acrossX = false;
  else acrossX = ((s3 >> 16) & 1u) == 0;
  i32 s = acrossX ? w : h;
  // The cut falls between 40% and 60% of the side. For s = 10, lo is 4 and hi is 6, so c is 4, 5
  // or 6.
  i32 lo = (i32)(0.4 * s + 0.5), hi = (i32)(0.6 * s);
  u32 s4 = nextSeed(s3);
  // The split's axis and offset: steps 8 and 9 use whatever the rule leaves
  // here, so a rule that moves the cut also moves its street.
  i32 c = lo + (i32)(((i64)seedOutput(s4) * (hi - lo + 1)) / 32768);
  CellRect r[2];
  cutRects(rect, acrossX, c, r);
  RandomState g{s4};

  // Builds the content once and ends the visit, as each caller returns straight after it. Without
  // the built test a leaf on the window's edge would get its content again at every move.
  auto leaf = [&](void (*content)(Area*, RandomState*)) {
    if (!built) {
      built = 1;
      content(this, &g);
    }
  };

  // Plot split of types 9 and 4 across x over a rectangle of width W.
  auto plotSplitX = [&](const CellRect& a) {
    i32 W = a.w;
    // Aims at plots of 4 cells or more. W = 12 gives a range of 5..8, and W = 7 gives only 4,
    // hence plots of 4 and 3. For W = 3 both bounds become 3 and the high child is empty.
    i32 plo = imin(imax((i32)(0.4 * W + 0.5), 4), W);
    i32 phi = imax((i32)(0.6 * W), W - 4);
    phi = imax(phi, plo);
    c = randRange(&g, plo, phi);
    // The lambda overwrites the outer c, acrossX and r, since the side codes and corners set later
    // must match the new cut.
    acrossX = true;
    cutRects(a, true, c, r);
  };

  // A case that returns is finished as a leaf or a bare frame; one that breaks goes on to the
  // split below, with a street along the cut unless it clears street.
  switch (type) {
    case AreaType::Block:
      if (N < 100) return leaf(buildTowerBlock);
      if (N < 240) {
        u32 roll = randNext(&g);
        if ((roll & 15) == 0) return leaf(buildOpenBlock);
      }
      break;
    case AreaType::AvenueBlock:
      if (N < 200) return leaf(buildAvenueBlock);
      break;
    case AreaType::ParcelBlock:
      if (N < 80) return leaf(buildParcelBlock);
      break;
    case AreaType::SmallBlock:
      if (N < 140) return leaf(buildSmallBlock);
      break;
    case AreaType::Basin:
      if (N >= 80) break;
      // A basin may not straddle a multiple of 32 cells in z. With z = 28 and h = 8 the rows run
      // from 28 to 35, so the cut is put at 32 with c = 4 and both halves are forced to Block.
      if ((z & ~31) != ((z + h - 1) & ~31)) {
        i32 zc = (z & ~31) + 32;
        acrossX = false;
        c = zc - z;
        cutRects(rect, false, c, r);
        childFlags[0] = childFlags[1] = AreaFlags::forced(AreaType::Block);
        break;
      }
      return leaf(buildBasin);
    case AreaType::Compound: {
      if (N >= 250) break;
      // The frame gets this one draw as its own seed. However many draws it makes, g stays in
      // step, so the child kinds below are the same on a later visit when the frame is skipped.
      u32 r1 = randNext(&g);
      i32 iw = w, ih = h;
      if (!built) {
        built = 1;
        buildCompoundFrame(this, r1, &iw, &ih);
      }
      if (frameLeavesNothing(w, h)) return;
      insetRects(rect, acrossX, c, r);
      street = false;
      for (int i = 0; i < 2; i++) {
        i32 k = randRange(&g, 0, 6);
        // Of the values 0..6, 0 gives a yard, 1..3 a tower and 4..6 a parking tower. Assigning the
        // forced kind also resets the side codes to Street.
        u32 t = k == 0 ? AreaType::Yard : (k <= 3 ? AreaType::Tower : AreaType::ParkingTower);
        childFlags[i] = AreaFlags::forced(t);
      }
      break;
    }
    case AreaType::FarmBlock: {
      bool framed = N < 320;
      if (!framed) {
        // A block of 320 cells or more is framed only if the noise at all four corners is also
        // kind 8; otherwise it splits like any other block.
        framed = noiseType(x, z) == 8 && noiseType(x + w, z) == 8 && noiseType(x + w, z + h) == 8 &&
                 noiseType(x, z + h) == 8;
      }
      if (!framed) break;
      if (!built) {
        built = 1;
        i32 iw = w, ih = h;
        buildFarmBlockFrame(this, &g, &iw, &ih);
      }
      if (frameLeavesNothing(w, h)) return;
      insetRects(rect, acrossX, c, r);
      childFlags[0] = AreaFlags::forced(AreaType::Farm) | (acrossX ? (3u << AreaFlags::X1Shift) : (3u << AreaFlags::Z1Shift));
      childFlags[1] = AreaFlags::forced(AreaType::Farm);
      street = false;
      break;
    }
    case AreaType::Plot:
      if (w <= 6 && h <= 6) return leaf(buildSuburbanPlot);
      if (w > h) {
        plotSplitX(rect);
      } else {
        i32 plo = imin(imax((i32)(0.4 * h + 0.5), 4), h);
        i32 phi = (i32)(0.6 * h);
        if (phi < w - 4) phi = h - 4;  // the width is compared, as the rule says
        phi = imax(phi, plo);
        c = randRange(&g, plo, phi);
        acrossX = false;
        cutRects(rect, false, c, r);
      }
      // The forced kind travels down in the copied flags, so the pieces of a plot are plots again
      // until both sides are at most 6 cells.
      childFlags[0] = innerCutSide(childFlags[0], acrossX);
      street = false;
      break;
    case AreaType::Farm:
      if (N < 70) return leaf(buildFarm);
      // Setting built on a farm that only splits also skips the ambient step at the end.
      built = 1;
      childFlags[0] = innerCutSide(childFlags[0], acrossX);
      street = false;
      break;
    case AreaType::ParkingTower:
      if (N < 80) return leaf(buildParkingTower);
      street = false;
      break;
    case AreaType::Yard:
      if (N < 20) return leaf(buildYard);
      street = false;
      break;
    case AreaType::Tower:
      if (N < 100) return leaf(buildTower);
      street = false;
      break;
    case AreaType::Site:
      return leaf(buildSite);
    case AreaType::Residential: {
      // Both sides must exceed 8 and one must reach 12 for a cut: 12 x 9 is cut across x, while 12
      // x 8 goes on to become a block of plots.
      if ((w >= 12 || h >= 12) && w > 8 && h > 8) {
        bool ax;
        if (w < 12) ax = false;
        else if (h < 12) ax = true;
        else ax = (randNext(&g) & 1) == 0;
        i32 rs = ax ? w : h;
        i32 rlo = imax((i32)(0.4 * rs + 0.5), 6), rhi = imax((i32)(0.6 * rs), rs - 6);
        c = randRange(&g, rlo, rhi);
        acrossX = ax;
        cutRects(rect, ax, c, r);
        // Two halves of at most 8 cells, from a side under 16, make a double block. The sides that
        // face each other get code 1 below 8 cells and code 2 at exactly 8: a side of 14 with c =
        // 6 gives 1 and 2. Such a half fails the size test above on its own visit, so it becomes
        // plots.
        if (!(c > 8 || rs - c > 8 || rs >= 16)) {
          u32 code0 = c < 8 ? 1u : 2u, code1 = rs - c < 8 ? 1u : 2u;
          childFlags[0] = AreaFlags::withSideCode(childFlags[0], ax ? AreaFlags::X1Shift : AreaFlags::Z1Shift, code0);
          childFlags[1] = AreaFlags::withSideCode(childFlags[1], ax ? AreaFlags::X0Shift : AreaFlags::Z0Shift, code1);
          for (int i = 0; i < 2; i++)
            childFlags[i] = (childFlags[i] & 0xfffffu & ~0xff000u) | AreaFlags::DoubleHalf |
                            AreaFlags::forced(AreaType::Residential);
          if (!built) {
            built = 1;
            buildDoubleBlock(this, &g);
          }
        }
        break;
      }
      // A block of plots.
      childFlags[0] = childFlags[1] = AreaFlags::forced(AreaType::Plot);
      // The frame draws from its own generator, so g yields the same plot cut whether or not the
      // frame is built on this visit.
      RandomState L{randNext(&g)};
      CellRect r0 = rect;
      if (w >= 2 && h >= 2) {
        if (!built) {
          built = 1;
          buildPlotBlock(this, &L);
        }
        // Each side gives up one cell to the frame unless its code is Closed. With w = 7, Closed
        // at the high x side and Street at the low one, r0 starts one cell in and is 6 wide.
        if (AreaFlags::sideCode(flags, AreaFlags::X0Shift) != 1) { r0.x += 1; r0.w -= 1; }
        if (AreaFlags::sideCode(flags, AreaFlags::X1Shift) != 1) r0.w -= 1;
        if (AreaFlags::sideCode(flags, AreaFlags::Z0Shift) != 1) { r0.z += 1; r0.h -= 1; }
        if (AreaFlags::sideCode(flags, AreaFlags::Z1Shift) != 1) r0.h -= 1;
        u32 x1 = AreaFlags::sideCode(flags, AreaFlags::X1Shift), x0 = AreaFlags::sideCode(flags, AreaFlags::X0Shift);
        u32 z1 = AreaFlags::sideCode(flags, AreaFlags::Z1Shift), z0 = AreaFlags::sideCode(flags, AreaFlags::Z0Shift);
        // Carries the block's side codes over to the plots. Both flag words began as a bare forced
        // Plot, so a side not set here reads as Street.
        for (int i = 0; i < 2; i++) {
          u32& f = childFlags[i];
          if (x1 == 1) f = AreaFlags::withSideCode(f, AreaFlags::X1Shift, 3);
          else if (x1 == 2) f = AreaFlags::withSideCode(f, AreaFlags::X1Shift, 2);
          if (x0 == 2) f = AreaFlags::withSideCode(f, AreaFlags::X0Shift, 3);
          if (z1 == 1) f = AreaFlags::withSideCode(f, AreaFlags::Z1Shift, 3);
          else if (z1 == 2) f = AreaFlags::withSideCode(f, AreaFlags::Z1Shift, 2);
          if (z0 == 2) f = AreaFlags::withSideCode(f, AreaFlags::Z0Shift, 3);
        }
      }
      if (r0.w <= 0 || r0.h <= 0) return;
      if (r0.w > r0.h) {
        plotSplitX(r0);
      } else {
        i32 plo = imin(imax((i32)(0.4 * h + 0.5), 4), r0.h);
        i32 phi = (i32)(0.6 * h);
        if (phi < w - 4) phi = h - 4;
        phi = imax(phi, plo);
        c = randRange(&g, plo, phi);
        acrossX = false;
        cutRects(r0, false, c, r);
      }
      childFlags[0] = innerCutSide(childFlags[0], acrossX);
      street = false;
      break;
    }
    default:  // 14 and 15 are never produced; such an area only splits
      break;
  }

  // Split street.
  Xing* se0 = splitEnds[0];
  Xing* se1 = splitEnds[1];
  // The crossings are made only while neither child exists. If one child survives, the stored ends
  // are used again, so a returning sibling shares the same corners.
  if (street && !children[0] && !children[1]) {
    if (acrossX) {
      se0 = Xing::findOrInsert(corners[0], x + c, z, corners[1], true);
      se1 = Xing::findOrInsert(corners[2], x + c, z + h, corners[3], true);
      Xing::connect(se0, se1, false);
    } else {
      se0 = Xing::findOrInsert(corners[0], x, z + c, corners[2], false);
      se1 = Xing::findOrInsert(corners[1], x + w, z + c, corners[3], false);
      Xing::connect(se0, se1, true);
    }
    splitEnds[0] = se0;
    splitEnds[1] = se1;
  }
  // A cut without a street has no crossings, so the new children get null for the two corners on
  // it.
  if (!street) se0 = se1 = nullptr;

  Xing* cc[2][4];
  if (acrossX) {
    // The corner order is low z first, then low x first within it. The ends of the cut serve as
    // corners to both children.
    Xing* a[4] = {corners[0], se0, corners[2], se1};
    Xing* b[4] = {se0, corners[1], se1, corners[3]};
    for (int k = 0; k < 4; k++) cc[0][k] = a[k], cc[1][k] = b[k];
  } else {
    Xing* a[4] = {corners[0], corners[1], se0, se1};
    Xing* b[4] = {se0, se1, corners[2], corners[3]};
    for (int k = 0; k < 4; k++) cc[0][k] = a[k], cc[1][k] = b[k];
  }

  for (int i = 0; i < 2; i++) {
    // This also drops empty rectangles, because their overlap has no cells.
    if (!cellRectMeets(r[i], *newWindow)) continue;
    if (children[i]) {
      children[i]->expand(oldWindow, newWindow);
      continue;
    }
    // The child's position is its middle relative to this area's middle: for a parent from cell 0
    // with w = 10 and a child of the first 4 cells, 20 - 50 = -30.
    f32 px = (f32)((10 * r[i].x + 5 * r[i].w) - (10 * x + 5 * w));
    f32 pz = (f32)((10 * r[i].z + 5 * r[i].h) - (10 * z + 5 * h));
    Area* child = poolNew<Area>(px, 0.0f, pz, childSeed[i], cc[i][0], cc[i][1], cc[i][2], cc[i][3], &childFlags[i],
                                &r[i]);
    children[i] = child;
    u16 id = (u16)(i + 1);
    // Eggs that rebuild as soon as the child exists wait until it is expanded.
    Egg* waiting = nullptr;
    Egg** waitTail = &waiting;
    // Moves the eggs with childId 0 into a list of their own, in the same order, and leaves the
    // rest in the basket.
    if (Basket* b = findBasket(id)) {
      Egg** link = &b->eggs;
      while (Egg* e = *link) {
        if (e->childId == 0) {
          *link = e->nextEgg;
          e->nextEgg = nullptr;
          *waitTail = e;
          waitTail = &e->nextEgg;
        } else {
          link = &e->nextEgg;
        }
      }
    }
    Egg* mods = takeModifiers(id);
    Node::addChild(this, child, false, id, true);
    child->expand(oldWindow, newWindow);
    // Modifiers act once the child's own subtree stands, and the waiting eggs hatch after them.
    // Each egg leaves its list before it is used, so the walk does not depend on what the call
    // does to it.
    while (Egg* e = mods) {
      mods = e->nextEgg;
      e->nextEgg = nullptr;
      e->apply(child);
    }
    while (Egg* e = waiting) {
      waiting = e->nextEgg;
      e->nextEgg = nullptr;
      e->hatch(child, 0);
    }
  }

  // Ambient step: a cloud or a flock over middle-sized areas.
  if (!built) {
    u32 roll = randNext(&g);
    // One chance in four, for sides of 8 to 59 cells. Only areas that split without building
    // anything themselves get this far with built unset.
    if ((roll & 3) == 0 && w >= 8 && w < 60 && h >= 8 && h < 60) {
      f32 wd = (f32)randRange(&g, 2 * w, 3 * w);
      f32 dp = (f32)randRange(&g, 3 * h, 5 * h);
      // The offsets keep the drawn extent inside the area: w = 10 and wd = 20 allow x from -40 to
      // 40, so the edges reach at most 50, the area's own edge.
      i32 zo = randRange(&g, (i32)((f64)dp / 2 - 5 * h), (i32)(5 * h - (f64)dp / 2));
      i32 xo = randRange(&g, (i32)((f64)wd / 2 - 5 * w), (i32)(5 * w - (f64)wd / 2));
      Node* ambient;
      if (roll & 4) {
        f32 y = (f32)(10 * randRange(&g, 5, 10) + 5);
        f32 alpha = (f32)(0.6 + 0.2 * (f64)randUnit(&g));
        ambient = poolNew<Cloud>((f32)xo, y, (f32)zo, wd, dp, 45.0f, alpha, 0.6f, 0.55f, 0.5f);
      } else {
        u32 birdSeed = randNext(&g);
        f32 y = (f32)(10 * randRange(&g, 7, 9) + 7);
        // Half the smaller extent, so that the circle fits inside the drawn rectangle.
        f32 radius = 0.5f * (wd < dp ? wd : dp);
        Placement p{(f32)xo, y, (f32)zo, 0.0f, 0.0f, 0.0f};
        ambient = poolNew<Birds>(&p, RandomState{birdSeed}, radius);
      }
      Node::addChild(this, ambient, true, -1, true);
    }
    // Set even when nothing was added, so the step runs once in the area's life.
    built = 1;
  }
}

// ---- pruning and tear-down ----

void Area::prune(const CellRect* window) {
  // Only children are tested, so the area that prune is called on always survives. A child wholly
  // inside the window is left alone and a partly covered one is searched further.
  for (int i = 0; i < 2; i++) {
    Area* child = children[i];
    if (!child) continue;
    CellRect r = cellRectIntersect(child->rect, *window);
    if (r.w <= 0 || r.h <= 0) {
      child->destroy();
      children[i] = nullptr;
    } else if (r != child->rect) {
      child->prune(window);
    }
  }
}

// The road goes first because its slot lies inside the crossing and would dangle once that is
// removed. The crossing itself stays until its last reference is dropped.
static void dropSplitEnd(Xing* end, Road** road, bool chainAlongX) {
  if (*road) {
    (*road)->release();
    *road = nullptr;
  }
  end->refCount -= 1;
  if (end->refCount == 0) Xing::remove(end, chainAlongX);
}

void Area::destroy() {
  // The street chains are found through the corner crossings, so they are unlinked before anything
  // here can drop a crossing.
  if (roadSides & 1) unlinkRoadChain(corners[0], 2, corners[1]);
  if (roadSides & 4) unlinkRoadChain(corners[1], 3, corners[3]);
  if (roadSides & 2) unlinkRoadChain(corners[3], 0, corners[2]);
  if (roadSides & 8) unlinkRoadChain(corners[2], 1, corners[0]);

  // Kept because unlinking clears parent, while the eggs still have to be handed to it at the end.
  Node* oldParent = parent;
  if (parent) {
    unlink();
    parent = nullptr;
  }
  // The children use this area's split ends as corners, so they must be gone before those ends are
  // dropped. They also unlink themselves here, which leaves only other nodes for the next loop.
  for (int i = 0; i < 2; i++) {
    if (children[i]) {
      children[i]->destroy();
      children[i] = nullptr;
    }
  }
  for (Node* c = firstChild; c;) {
    // Read before the release, after which c may no longer exist.
    Node* next = c->nextSibling;
    c->release();
    c = next;
  }
  if (Xing* se0 = splitEnds[0]) {
    Xing* se1 = splitEnds[1];
    // Equal x at both ends means the street runs along z. Each end then holds the road leading to
    // the other: slot 3 at the low end and 1 at the high end, or 2 and 0 for a street along x.
    bool streetAlongZ = se0->x == se1->x;
    dropSplitEnd(se0, &se0->roads[streetAlongZ ? 3 : 2], streetAlongZ);
    dropSplitEnd(se1, &se1->roads[streetAlongZ ? 1 : 0], streetAlongZ);
    splitEnds[0] = splitEnds[1] = nullptr;
  }
  if (eggs) {
    // The area's own eggs go in front of those already in the basket. A root has no parent to keep
    // them, so they are released.
    if (oldParent) {
      Basket* b = oldParent->getOrAddBasket(childId);
      Egg** tail = &eggs;
      while (*tail) tail = &(*tail)->nextEgg;
      *tail = b->eggs;
      b->eggs = eggs;
    } else {
      while (Egg* e = eggs) {
        eggs = e->nextEgg;
        e->nextEgg = nullptr;
        e->release();
      }
    }
    eggs = nullptr;
  }
  poolFree(this);
}
