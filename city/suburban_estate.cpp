/*
 * Fills a plot with its contents the first time it is drawn. buildNow takes its choices from the
 * plot's one generator, so the order and number of draws are part of the result: a draw added,
 * dropped or moved changes what comes after it. On a large plot the house goes down first and
 * marks its cells in a grid; later items look for a free cell there and are dropped, not retried,
 * when it is taken. Fences come last, chosen by the side codes in flags.
 */
#include "city/suburban_estate.h"

#include <cassert>

#include "city/area.h"
#include "city/props.h"
#include "engine/gfx/genmesh.h"
#include "engine/gfx/mesh.h"
#include "engine/mesh_data.h"
#include "rules/spawn_table.h"

Builder::Builder(const Placement* p, RandomState seed_, i32 sizeX_, i32 sizeZ_, const u32* flags_, f32 boundHeight_)
    : Node(p->x, p->y, p->z, p->pitch, p->yaw, p->roll), seed(seed_), sizeX(sizeX_), sizeZ(sizeZ_),
      flags(*flags_), boundHeight(boundHeight_) {}

void Builder::onTransformed() {
  // Cells are 10 units wide and the plot is centred on its node, so 6 cells reach from -30 to 30.
  Box local{{-5.0f * sizeX, 0.0f, -5.0f * sizeZ}, {5.0f * sizeX, boundHeight, 5.0f * sizeZ}, 1};
  boxTransform(&local, &box, &world);
  sphereFromBox(&sphere, &box);
}

SuburbanEstate::SuburbanEstate(const Placement* p, RandomState seed_, i32 sizeX_, i32 sizeZ_, const u32* flags_)
    : Builder(p, seed_, sizeX_, sizeZ_, flags_, 11.0f) {}

void SuburbanEstate::onTransformed() {
  // Taller than the builder's own bound: the trees and palms reach higher.
  Box local{{-5.0f * sizeX, 0.0f, -5.0f * sizeZ}, {5.0f * sizeX, 30.0f, 5.0f * sizeZ}, 1};
  boxTransform(&local, &box, &world);
  sphereFromBox(&sphere, &box);
}

void SuburbanEstate::draw() {
  clearPassFlags(PassFlag::Draw);
  if (!built) buildNow();
}

namespace {

void attach(Node* parent, Node* child, bool grow) { Node::addChild(parent, child, grow, -1, true); }

Placement at(f32 x, f32 y, f32 z, f32 yaw = 0.0f) { return Placement{x, y, z, 0.0f, yaw, 0.0f}; }

i32 scaled(RandomState* r, i32 n) { return (i32)((randNext(r) * (u32)n) >> 15); }

i32 clampTo(i32 v, i32 hi) { return v < 0 ? 0 : (v > hi ? hi : v); }

}  // namespace

void plantHedge(const Vec3* colour, RandomState seed, f32 x, f32 z, f32 yaw, const Mesh* mesh, u16 texture, u32 kinds,
                Node* parent) {
  RandomState g = seed;
  Placement fp = at(x, 0.0f, z, yaw);
  attach(parent, poolNew<GenMeshShadowCol>(&fp, mesh, TextureId(texture), kinds, colour->x, colour->y, colour->z),
         false);
  Box b;
  meshBounds(&b, mesh);
  f32 L = b.max[0] - b.min[0];
  const bool alongX = yaw == 0.0f;
  // The first tree stands 10 to 55 units from the low end and the next ones follow at gaps of the
  // same range. With L = 60 and draws of 0.2 and 0.5, t is -11, then 21.5.
  for (f32 t = -L / 2.0f + 10.0f + 45.0f * randUnit(&g); t < L / 2.0f; t += 10.0f + 45.0f * randUnit(&g)) {
    f32 scale = 1.0f + randUnit(&g);
    RandomState s{randNext(&g)};
    Placement tp = at(x + (alongX ? t : 0.0f), 4.0f + scale, z + (alongX ? 0.0f : t));
    attach(parent, poolNew<Tree>(s, scale, &tp), true);
  }
}

void SuburbanEstate::buildNow() {
  // Set before anything else, so that a direct call also keeps the first draw from building the
  // plot again.
  built = 1;
  clearPassFlags(PassFlag::Draw);
  RandomState* r = &seed;
  const i32 w = sizeX, h = sizeZ;
  const f32 fw = (f32)w, fh = (f32)h;

  if (w < 4 || h < 4) {
    const Mesh* ground = Roof::get(fw, fh);
    Placement o = at(0.0f, 0.0f, 0.0f);
    switch (randNext(r) & 3u) {
      case 0:  // a grove
        attach(this, poolNew<GenMeshShadow>(&o, ground, TextureId::Grass, 0u), false);
        for (i32 k = 0; k < w * h; k += 6) {
          f32 scale = 1.0f + randUnit(r);
          // z and x are drawn in separate statements because the order of evaluation inside one
          // argument list is not fixed, and a swap would change the plot.
          f32 z = (f32)randRange(r, -5 * h, 5 * h);
          f32 x = (f32)randRange(r, -5 * w, 5 * w);
          RandomState s{randNext(r)};
          Placement p = at(x, 2.0f * scale, z);
          attach(this, poolNew<Tree>(s, scale, &p), true);
        }
        break;
      case 1:  // a palm garden
        attach(this, poolNew<GenMeshShadow>(&o, ground, TextureId::Grass, 0u), false);
        for (i32 k = 0; k < w * h; k += 2 + scaled(r, 5)) {
          f32 scale = 1.0f + 0.5f * randUnit(r);
          f32 z = (f32)randRange(r, -5 * h, 5 * h);
          f32 x = (f32)randRange(r, -5 * w, 5 * w);
          RandomState s{randNext(r)};
          Placement p = at(x, 0.0f, z);
          attach(this, poolNew<Palm>(s, scale, &p), true);
        }
        break;
      case 2: {  // a small car park
        TextureId tex((randNext(r) & 1u) ? TextureId::Paving1 : TextureId::Paving2);
        GenMeshShadow* lot = poolNew<GenMeshShadow>(&o, ground, tex, 0u);
        attach(this, lot, true);
        if (w >= 3 && h >= 3) {
          const bool rowsAlongX = w > h;
          i32 n = randRange(r, 1, (rowsAlongX ? w : h) - 1);
          for (i32 i = 0; i < n; ++i) {
            f32 c = -3.5f * (f32)(n - 1) + 7.0f * (f32)i;
            f32 yaw = (rowsAlongX ? 0.0f : 90.0f) + 180.0f * (f32)(randNext(r) & 1u);
            u32 s = randNext(r);
            Placement p = rowsAlongX ? at(c, 0.0f, 0.0f, yaw) : at(0.0f, 0.0f, c, yaw);
            attach(lot, poolNew<CarParkStrip>(&p, s), false);
          }
        }
        break;
      }
      default: {  // a bare yard
        f32 blue = randLerp(r, 0.5f, 1.0f);
        attach(this, poolNew<GenMeshShadowCol>(&o, ground, TextureId::Paving2, 0u, 1.0f, 1.0f, blue), false);
        break;
      }
    }
    return;
  }

  // The grid lives on the stack; a plot beyond it would write past it.
  assert(w * h <= kGridCells && "a suburban plot is at most 6 x 6 cells");
  // With assert compiled out this still keeps the grid in bounds; the plot then stays empty, as
  // built is already 1.
  if (w * h > kGridCells) return;
  u8 grid[kGridCells] = {};
  auto taken = [&](i32 cx, i32 cz) { return grid[cz * w + cx] != 0; };
  auto take = [&](i32 cx, i32 cz) { grid[cz * w + cx] = 1; };

  f32 tint = 0.65f + 0.35f * randUnit(r);
  Placement o = at(0.0f, 0.0f, 0.0f);
  GenMeshShadowCol* lawn = poolNew<GenMeshShadowCol>(&o, Roof::get(fw, fh), TextureId::Grass, 0u, 1.0f, tint, 1.0f);
  attach(this, lawn, false);

  MeshId model;
  i32 a, b;
  // Two of the four values fall to the default, so the square house is twice as likely as either
  // other. a and b are the footprint in cells.
  switch (randNext(r) & 3u) {
    case 0:
      model = MeshId::SiteBlock;
      a = randRange(r, 2, 3);
      b = 2;
      break;
    case 3:
      model = MeshId::Farmhouse;
      a = randRange(r, 3, 4);
      b = randRange(r, 2, 3);
      break;
    default:
      model = MeshId::HouseSquare;
      a = randRange(r, 2, 3);
      b = randRange(r, 2, 3);
      break;
  }
  u32 rot = randNext(r) & 3u;
  // An odd number of quarter turns swaps the footprint's sides; the position, slab and grid marks
  // below count on a and b being as turned.
  if (rot & 1u) {
    i32 t = a;
    a = b;
    b = t;
  }
  const f32 fa = (f32)a, fb = (f32)b;
  // Keeps the footprint inside the plot: for w = 6 and a = 2, hx runs from -20 to 20, and at -20
  // the house covers -30 to -10, flush with the edge.
  f32 hx = 5.0f * (fa - fw) + 10.0f * (fw - fa) * randUnit(r);
  f32 hz = 5.0f * (fb - fh) + 10.0f * (fh - fb) * randUnit(r);

  u16 roofTex;
  f32 rc[3];
  if (randNext(r) & 1u) {
    roofTex = TextureId::WhiteRoofTiles;
    rc[0] = randLerp(r, 0.35f, 0.6f);
    rc[1] = 0.35f;
    rc[2] = 0.35f;
  } else {
    roofTex = TextureId::GreyRoofTiles;
    f32 v = randLerp(r, 0.0f, 0.25f);
    rc[0] = 0.65f;
    rc[1] = 0.25f + v;
    rc[2] = v;
  }
  Placement hp = at(hx, 0.0f, hz, 90.0f * (f32)rot);
  attach(lawn, poolNew<GenMeshShadowCol>(&hp, meshById(model), TextureId(roofTex), 0x48u, rc[0], rc[1], rc[2]), true);

  if (randNext(r) & 1u) {
    TextureId tex((randNext(r) & 1u) ? TextureId::Paving2 : TextureId::Paving0);
    // Takes no yaw, since fa and fb are already swapped; the 0.2 lifts it clear of the lawn's
    // plane.
    Placement sp = at(hx, 0.2f, hz);
    attach(lawn, poolNew<GenMeshShadow>(&sp, Roof::get(fa, fb), tex, 0x48u), true);
  }

  i32 people = scaled(r, 4);
  for (i32 k = 0; k < people; ++k) {
    // Drawn outside the callable, so the plot's sequence does not depend on when or whether
    // spawnStep runs it.
    RandomState s{randNext(r)};
    u8 look = (u8)(randNext(r) & 3u);
    Vec3 lo{-5.0f * fa, 0.2f, -5.0f * fb}, hi{5.0f * fa, 0.2f, 5.0f * fb};
    spawnStep(this, false, [&]() { return newManRoaming(s, &lo, &hi, look, 2.0f); });
  }

  // Both loops include their upper end, so that the cell under the far edge is marked too. For w =
  // 6, a = 2 and hx = 3 the points 23, 33 and 43 mark cells 2, 3 and 4. With the house flush with
  // the far side the last point is 60, cell 6, which the clamp brings back to 5.
  for (i32 i = 0; i <= b; ++i) {
    for (i32 j = 0; j <= a; ++j) {
      i32 cx = (i32)((10.0f * (f32)j + hx - 5.0f * fa + 5.0f * fw) / 10.0f);
      i32 cz = (i32)((10.0f * (f32)i + hz - 5.0f * fb + 5.0f * fh) / 10.0f);
      take(clampTo(cx, w - 1), clampTo(cz, h - 1));
    }
  }

  // A point 2 to 8 (or 4 to 6) units into a cell.
  auto inCell = [&](i32 c, i32 n, i32 base, i32 spread) {
    // 5 * (2c - n) is the cell's low edge: c = 4 of n = 6 gives 10, so base 2 and spread 7 land on
    // 12 to 18.
    return 5.0f * (f32)(2 * c - n) + (f32)base + (f32)scaled(r, spread);
  };

  for (i32 k = 0; k < (w * h) / 16; ++k) {
    i32 cx = scaled(r, w), cz = scaled(r, h - 1);
    if (taken(cx, cz)) continue;
    take(cx, cz);
    f32 x = inCell(cx, w, 2, 7);
    f32 z = inCell(cz, h, 2, 7);
    f32 scale = 0.75f + 0.5f * randUnit(r);
    RandomState s{randNext(r)};
    Placement p = at(x, 2.0f + scale, z);
    attach(lawn, poolNew<Tree>(s, scale, &p), true);
  }

  for (i32 k = 3 - scaled(r, 3); k > 0; --k) {
    i32 cx = scaled(r, w), cz = scaled(r, h);
    if (taken(cx, cz)) continue;
    take(cx, cz);
    f32 x = inCell(cx, w, 2, 7);
    f32 z = inCell(cz, h, 2, 7);
    // Keeps cars within twice the house's half size of its centre, 20 units for a = 2. A point
    // outside is dropped, but its cell stays taken.
    if (!(hx - 10.0f * fa < x && x < hx + 10.0f * fa && hz - 10.0f * fb < z && z < hz + 10.0f * fb)) continue;
    RandomState kgen{randNext(r)};
    f32 yaw = 90.0f * (f32)(randNext(&kgen) & 3u);
    RandomState s{randNext(&kgen)};
    Placement p = at(x, 0.2f, z, yaw);
    spawnStep(this, false, [&]() { return newCar(VehicleType::SmallCar, s, &p); });
  }

  {
    i32 cx = scaled(r, w), cz = scaled(r, h - 1);
    if (!taken(cx, cz)) {
      take(cx, cz);
      f32 x = inCell(cx, w, 4, 3);
      f32 z = inCell(cz, h, 4, 3);
      if (hx - 8.0f * fa < x && x < hx + 8.0f * fa && hz - 8.0f * fb < z && z < hz + 8.0f * fb) {
        Placement p = at(x, 0.0f, z);
        attach(lawn, poolNew<GenMeshShadow>(&p, meshById(MeshId::GardenItem), TextureId::PropsAtlas, 0x48u), true);
      }
    }
  }

  for (i32 k = 0; k < (w * h) / 16; ++k) {
    i32 cx = scaled(r, w), cz = scaled(r, h);
    if (taken(cx, cz)) continue;
    take(cx, cz);
    f32 x = inCell(cx, w, 2, 7);
    f32 z = inCell(cz, h, 2, 7);
    f32 scale = (f32)(28 + scaled(r, 5)) / 32.0f;
    RandomState s{randNext(r)};
    Placement p = at(x, 0.0f, z);
    attach(lawn, poolNew<Palm>(s, scale, &p), true);
  }

  {
    // Leaves out the outermost cells: w = 4 gives column 1 or 2.
    i32 cx = 1 + scaled(r, w - 2), cz = 1 + scaled(r, h - 2);
    if (!taken(cx, cz)) {
      take(cx, cz);
      f32 x = inCell(cx, w, 4, 3);
      f32 z = inCell(cz, h, 4, 3);
      if (hx - 16.0f * fa < x && x < hx + 16.0f * fa && hz - 16.0f * fb < z && z < hz + 16.0f * fb) {
        f32 yaw = (f32)scaled(r, 361);
        RandomState s{randNext(r)};
        Placement p = at(x, 0.0f, z, yaw);
        attach(this, poolNew<Pool>(&p, s), true);
      }
    }
  }

  u16 fenceTex;
  u32 fenceKinds;
  Vec3 fc{1.0f, 1.0f, 1.0f};
  if (randNext(r) & 1u) {
    fenceTex = TextureId::FencePlanks;
    fenceKinds = 0x48u;
    f32 t = 0.7f + 0.3f * randUnit(r);
    fc = Vec3{t, t, 0.7f};
  } else {
    fenceTex = TextureId::ChainLink;
    fenceKinds = 0x28u;
  }
  const u32 x0 = AreaFlags::sideCode(flags, AreaFlags::X0Shift), x1 = AreaFlags::sideCode(flags, AreaFlags::X1Shift);
  const u32 z0 = AreaFlags::sideCode(flags, AreaFlags::Z0Shift), z1 = AreaFlags::sideCode(flags, AreaFlags::Z1Shift);
  auto hedge = [&](f32 x, f32 z, f32 yaw, const Mesh* mesh) {
    // One draw for each hedge, so a hedge's trees do not shift the next one; the calls below must
    // keep their order.
    RandomState s{randNext(r)};
    plantHedge(&fc, s, x, z, yaw, mesh, fenceTex, fenceKinds, lawn);
  };
  const bool z1Edge = z1 == SideCode::Earth || z1 == SideCode::Inner;
  const bool x1Edge = x1 == SideCode::Earth || x1 == SideCode::Inner;
  // Inner fences any of the four sides, but Earth counts only at the high x and z sides, where it
  // also sets a second fence one cell further out: at 20 and 30 for h = 4.
  if (z0 == SideCode::Inner || z1Edge) {
    const Mesh* m = Fence::get(fw);
    if (z0 == SideCode::Inner) hedge(0.0f, -5.0f * fh, 0.0f, m);
    if (z1Edge) hedge(0.0f, 5.0f * fh, 0.0f, m);
    if (z1 == SideCode::Earth) hedge(0.0f, 5.0f * (fh + 2.0f), 0.0f, m);
  }
  if (x0 == SideCode::Inner || x1Edge) {
    const Mesh* m = Fence::get(fh);
    if (x0 == SideCode::Inner) hedge(-5.0f * fw, 0.0f, 90.0f, m);
    if (x1Edge) hedge(5.0f * fw, 0.0f, 90.0f, m);
    if (x1 == SideCode::Earth) hedge(5.0f * (fw + 2.0f), 0.0f, 90.0f, m);
  }
}
