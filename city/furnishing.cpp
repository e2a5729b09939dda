/*
 * Furnishes a rectangle with props by trying features from a limited table and cutting the
 * rectangle up where none is chosen. ParcelPalette::fill must run first: it loads one context's
 * rows and seeds the generator. fillParcel then asks placeParcelFeature for a feature, which pick
 * chooses by size and chance, and on failure it recurses into two parts. All parts share the same
 * palette, so the rows used up and the numbers drawn in one part change what the next one gets.
 */
#include "city/furnishing.h"

#include "city/helipad.h"
#include "city/highrise.h"
#include "city/props.h"
#include "effects/chimney_smoke.h"
#include "effects/factory_chimney.h"
#include "engine/gfx/genmesh.h"
#include "engine/gfx/renderer.h"
#include "engine/mesh_data.h"
#include "rules/spawn_table.h"

namespace {

// One feature a context may use: f is the case in placeParcelFeature, the limits are inclusive
// sizes in world units, count is how often it may be placed and pct its chance at each try. {2,
// 10, 10, 20, 20, 2, 5} allows feature 2 twice, on parcels from 10 x 10 to 20 x 20, at 5 percent.
struct Row {
  u8 f, minW, minD, maxW, maxD, count, pct;
};

// Features 0 and 1 are the same row of fans along x and along z, so their size limits mirror each
// other. Row order matters, because pick tries the rows from the top.
const Row kCtx0[] = {{0, 12, 6, 42, 11, 8, 15},  {1, 6, 12, 11, 42, 8, 15}, {2, 10, 10, 20, 20, 2, 5},
                     {6, 6, 6, 10, 10, 4, 15},   {21, 20, 20, 40, 40, 2, 20}, {22, 30, 30, 40, 40, 1, 30},
                     {4, 10, 10, 20, 20, 4, 10}, {12, 10, 10, 15, 15, 1, 2}, {23, 20, 20, 40, 40, 2, 5}};
// The car park rows come first at 100 percent, so a parcel that fits one takes it before any later
// row is tried, until its count is spent.
const Row kCtx1[] = {{9, 20, 30, 50, 40, 2, 100}, {9, 30, 20, 40, 50, 2, 100}, {10, 15, 15, 25, 25, 1, 100},
                     {11, 20, 20, 40, 40, 4, 50}, {0, 12, 6, 24, 11, 3, 10},   {1, 6, 12, 11, 24, 3, 10},
                     {12, 8, 8, 12, 12, 1, 20},   {23, 10, 10, 30, 30, 2, 5}};
const Row kCtx2[] = {{0, 12, 6, 30, 11, 5, 20},
                     {1, 6, 12, 11, 30, 5, 20},
                     {12, 10, 10, 20, 20, 1, 20},
                     {13, 10, 10, 20, 20, 1, 5},
                     {7, 6, 6, 12, 12, 2, 1}};
const Row kCtx3[] = {{0, 12, 6, 30, 11, 5, 20},   {1, 6, 12, 11, 30, 5, 20},   {12, 10, 10, 20, 20, 1, 20},
                     {13, 10, 10, 20, 20, 1, 5},  {7, 6, 6, 12, 12, 2, 1},     {14, 10, 10, 15, 15, 2, 10},
                     {15, 10, 10, 15, 15, 2, 10}, {17, 8, 8, 15, 15, 1, 20}};
const Row kCtx4[] = {{0, 12, 6, 36, 11, 5, 20}, {1, 6, 12, 11, 36, 5, 20}, {12, 10, 10, 20, 20, 1, 20},
                     {13, 10, 10, 20, 20, 3, 5}, {7, 6, 6, 12, 12, 1, 1},  {8, 6, 6, 12, 12, 1, 1},
                     {16, 30, 30, 40, 40, 2, 20}, {17, 8, 8, 15, 15, 2, 5}};
const Row kCtx5[] = {{12, 10, 10, 20, 20, 1, 50}, {23, 20, 20, 40, 40, 2, 5}, {17, 8, 8, 15, 15, 2, 15},
                     {3, 6, 6, 10, 10, 3, 5},     {4, 10, 10, 20, 20, 5, 10}, {0, 12, 6, 18, 11, 1, 5},
                     {1, 6, 12, 11, 18, 1, 5},    {7, 6, 6, 10, 10, 2, 1},    {6, 6, 6, 10, 10, 1, 1}};
const Row kCtx6[] = {{20, 20, 20, 30, 30, 1, 2},  {0, 12, 6, 24, 11, 4, 20},   {1, 6, 12, 11, 24, 4, 20},
                     {12, 10, 10, 20, 20, 1, 20}, {13, 10, 10, 20, 20, 3, 25}, {7, 6, 6, 12, 12, 3, 5},
                     {8, 6, 6, 12, 12, 2, 5},     {16, 30, 30, 40, 40, 1, 20}, {14, 10, 10, 15, 15, 2, 10},
                     {15, 10, 10, 15, 15, 2, 10}, {17, 8, 8, 15, 15, 2, 5}};
const Row kCtx7[] = {{18, 20, 20, 30, 30, 1, 100}, {0, 12, 6, 24, 11, 2, 20},   {1, 6, 12, 11, 24, 2, 20},
                     {12, 8, 8, 15, 15, 1, 100},   {13, 8, 8, 15, 15, 1, 50},   {7, 6, 6, 12, 12, 2, 5},
                     {8, 6, 6, 12, 12, 1, 5},      {14, 10, 10, 15, 15, 2, 10}, {15, 10, 10, 15, 15, 2, 10},
                     {5, 10, 10, 25, 25, 2, 10}};
const Row kCtx8[] = {{26, 8, 8, 15, 15, 20, 20},  {27, 8, 8, 15, 15, 20, 20}, {24, 15, 15, 30, 30, 2, 40},
                     {25, 10, 10, 20, 20, 2, 20}, {4, 6, 6, 12, 12, 10, 5},   {19, 6, 6, 12, 12, 5, 5},
                     {5, 30, 30, 40, 40, 2, 10}};

struct Context {
  const Row* rows;
  int count;
};
// The counts are written by hand and must match the tables above; a larger one would read past the
// end. The longest table has 11 rows, which the palette must have room for.
const Context kContexts[9] = {{kCtx0, 9}, {kCtx1, 8}, {kCtx2, 5}, {kCtx3, 8}, {kCtx4, 8},
                              {kCtx5, 9}, {kCtx6, 11}, {kCtx7, 10}, {kCtx8, 7}};

void attach(Node* parent, Node* child, bool grow = false) { Node::addChild(parent, child, grow, -1, true); }

Placement at(f32 x, f32 y, f32 z, f32 yaw = 0.0f) { return Placement{x, y, z, 0.0f, yaw, 0.0f}; }

// Takes both numbers from the palette before the spawn step, so the spawn itself never touches the
// shared generator.
void placePerson(ParcelPalette* pal, Node* parent, const Vec3* lo, const Vec3* hi) {
  const u32 seed = randNext(&pal->rng);
  const u8 look = (u8)(randNext(&pal->rng) & 3);
  spawnStep(parent, false, [&]() { return newManRoaming(RandomState{seed}, lo, hi, look, 2.0f); });
}

}  // namespace

// Starts the palette afresh: counts spent earlier are restored and the same context and seed give
// the same sequence. context must be 0 to 8.
void ParcelPalette::fill(i32 context, u16 seed) {
  count = 0;
  rng = RandomState{seed};
  const Context& c = kContexts[context];
  for (int i = 0; i < c.count; ++i) {
    const Row& r = c.rows[i];
    addRow(r.f, r.minW, r.minD, r.maxW, r.maxD, r.count, r.pct);
  }
}

void ParcelPalette::addRow(u8 feature, u8 minW, u8 minD, u8 maxW, u8 maxD, u8 n, u8 chancePercent) {
  rows[count] = ParcelPaletteRow{feature, minW, minD, maxW, maxD, n, chancePercent};
  count++;
}

// Returns the first row's feature that fits the size and wins its draw, or -1 if none does. Rows
// of the wrong size use no random number, so the parcel's size also affects later draws.
i32 ParcelPalette::pick(u8 sizeX, u8 sizeZ) {
  for (int i = 0; i < count; ++i) {
    ParcelPaletteRow& r = rows[i];
    if (sizeX < r.minW || sizeX > r.maxW || sizeZ < r.minD || sizeZ > r.maxD) continue;
    // Scales a 15-bit draw to 0..99. For a chance of 15, a draw of 4915 gives 14 and passes, while
    // 4916 gives 15 and fails.
    if (((randNext(&rng) * 100) >> 15) >= r.chancePercent) continue;
    const i32 feature = r.feature;
    // A spent row is overwritten by the last one, which changes the order of later tries. The
    // feature is copied out first because r refers to the overwritten slot.
    if (--r.count == 0) {
      count--;
      if (i != count) rows[i] = rows[count];
    }
    return feature;
  }
  return -1;
}

// Ends when placeParcelFeature reports the parcel finished, which it also does for any side under
// 6, so the cutting cannot go on for ever.
void fillParcel(ParcelPalette* pal, Node* parent, const Vec3* lo, const Vec3* hi) {
  if (placeParcelFeature(pal, parent, lo, hi)) return;
  const f32 sx = hi->x - lo->x, sz = hi->z - lo->z;
  const u32 b = randNext(&pal->rng) & 1;
  // Cuts across x only if that side is at least 12 and z is either shorter than 12 or loses the
  // coin toss. With both sides under 12 the cut is across z. The toss is drawn even when it
  // decides nothing.
  const bool alongX = sx >= 12.0f && (sz < 12.0f || b == 0);
  const f32 s = alongX ? sx : sz;
  const f32 u = randUnit(&pal->rng);
  // Keeps the cut in the middle half: a side of 40 is cut between 10 and 30.
  const f32 cut = 0.25f * s + 0.5f * s * u;
  if (alongX) {
    const Vec3 hi1{hi->x - (s - cut), hi->y, hi->z}, lo2{lo->x + cut, lo->y, lo->z};
    // The first part is furnished completely before the second, so swapping the calls would change
    // both.
    fillParcel(pal, parent, lo, &hi1);
    fillParcel(pal, parent, &lo2, hi);
  } else {
    const Vec3 hi1{hi->x, hi->y, hi->z - (s - cut)}, lo2{lo->x, lo->y, lo->z + cut};
    fillParcel(pal, parent, lo, &hi1);
    fillParcel(pal, parent, &lo2, hi);
  }
}

// Returns true when the parcel needs no more work and false when the caller should cut it up.
bool placeParcelFeature(ParcelPalette* pal, Node* parent, const Vec3* lo, const Vec3* hi) {
  // The 0.1 keeps float error from losing a unit: 11.95 counts as 12. Sides must stay below 256 to
  // fit a u8.
  const u8 w = (u8)(i32)(hi->x - lo->x + 0.1f), d = (u8)(i32)(hi->z - lo->z + 0.1f);
  // No row accepts a side under 6, so such a parcel is left empty and counts as finished.
  if (w < 6 || d < 6) return true;
  const i32 f = pal->pick(w, d);
  if (f < 0) return false;
  RandomState* g = &pal->rng;
  const Vec3 m{(lo->x + hi->x) * 0.5f, (lo->y + hi->y) * 0.5f, (lo->z + hi->z) * 0.5f};
  switch (f) {
    case 0:
    case 1: {
      const bool x = f == 0;
      // Fans stand 6 apart, centred on the parcel: a length of 24 gives n = 4, and k = 3 puts four
      // fans at -9, -3, 3 and 9.
      const i32 n = (i32)((x ? hi->x - lo->x : hi->z - lo->z) / 6.0f);
      const i32 k = randRange(g, 1, n - 1);
      for (i32 i = 0; i <= k; ++i) {
        const f32 o = -3.0f * (f32)k + 6.0f * (f32)i;
        Placement p = x ? at(m.x + o, m.y, m.z) : at(m.x, m.y, m.z + o);
        if (randNext(g) & 1) {
          attach(parent, poolNew<Ventilator>(&p, RandomState{randNext(g)}));
        } else {
          attach(parent, poolNew<Ventilator2>(&p));
        }
      }
      break;
    }
    case 2: {
      // Sinking the whole chimney by up to 25 units varies how far it rises above the parcel.
      const f32 dy = randLerp(g, -25.0f, 0.0f);
      const u32 seed = randNext(g);
      Placement p = at(m.x, m.y + dy, m.z);
      attach(parent, poolNew<FactoryChimney>(&p, seed));
      break;
    }
    case 3: {
      Placement p = at(m.x, m.y, m.z);
      GenMesh* chimney = poolNew<GenMesh>(&p, meshById(MeshId::Chimney), TextureId::RoofRim1, 0x28u);
      attach(parent, chimney);
      if ((randNext(g) & 7) == 0) {
        // The smoke is a child of the chimney, so this position is relative to the chimney, not
        // the parcel.
        Placement s = at(0.0f, 5.0f, 0.0f);
        attach(chimney, poolNew<ChimneySmoke>(&s, randNext(g)));
      }
      break;
    }
    case 4:
      placePerson(pal, parent, lo, hi);
      break;
    case 5: {
      const i32 n = randRange(g, 5, 15);
      for (i32 i = 0; i < n; ++i) placePerson(pal, parent, lo, hi);
      break;
    }
    case 6: {
      Placement p = at(m.x, m.y, m.z);
      attach(parent, poolNew<Antenna>(&p));
      break;
    }
    case 7: {
      Placement p = at(m.x, m.y, m.z);
      attach(parent, poolNew<Pole>(&p, RandomState{randNext(g)}));
      break;
    }
    case 8: {
      Placement p = at(m.x, m.y, m.z);
      attach(parent, poolNew<Antenna>(&p));
      // On top of the mast, in the parent's frame.
      Placement top = at(m.x, m.y + 15.0f, m.z);
      attach(parent, poolNew<Pole>(&top, RandomState{randNext(g)}));
      break;
    }
    case 9: {
      // Strips lie 7 apart, and each is about 30 long (nine bays of 3.33), so they are set side by
      // side along x only where the depth can hold that length. A 40 x 30 parcel has cw = 5 and cd
      // = 4 and takes this branch; k = 4 places five strips from -14 to 14.
      const i32 cw = w / 7, cd = d / 7;
      if ((cw > cd && d >= 30) || w < 30) {
        const i32 k = randRange(g, (cw - 1) / 2, cw - 1);
        for (i32 i = 0; i <= k; ++i) {
          const u32 seed = randNext(g);
          const f32 yaw = 180.0f * (f32)(randNext(g) & 1);
          Placement p = at(m.x - 3.5f * (f32)k + 7.0f * (f32)i, m.y, m.z, yaw);
          attach(parent, poolNew<CarParkStrip>(&p, seed));
        }
      } else {
        const i32 k = randRange(g, (cd - 1) / 2, cd - 1);
        for (i32 i = 0; i <= k; ++i) {
          const u32 seed = randNext(g);
          // The strips are turned a quarter here to run along x; the random half turn only swaps
          // their ends.
          const f32 yaw = 90.0f + 180.0f * (f32)(randNext(g) & 1);
          Placement p = at(m.x, m.y, m.z - 3.5f * (f32)k + 7.0f * (f32)i, yaw);
          attach(parent, poolNew<CarParkStrip>(&p, seed));
        }
      }
      break;
    }
    case 10: {
      // The yaw comes from the vector that leads from the parcel's centre back to the parent's
      // origin.
      Placement p = at(m.x, m.y, m.z, fastAtan2Deg(-m.x, -m.z));
      attach(parent, poolNew<CarExit>(&p));
      break;
    }
    case 11: {
      const u32 seed = randNext(g);
      spawnStep(parent, false, [&]() {
        Node* car = newRoamingCar(VehicleType::RoamingSmallCar, RandomState{seed}, lo, hi);
        if (f32* speed = spawnTable().carSpeedFactor(car)) *speed *= 0.5f;
        return car;
      });
      break;
    }
    case 12: {
      Placement p = at(m.x, m.y, m.z, 90.0f * (f32)(randNext(g) & 3));
      attach(parent, poolNew<RoofExit>(&p));
      break;
    }
    case 13: {
      const u32 r = randNext(g);
      Placement p = at(m.x, m.y, m.z, (f32)(r & 0xff));
      spawnStep(parent, false,
                [&]() { return poolNew<GenMeshShadow>(&p, meshById(MeshId::RoofMachine), TextureId::Machinery, 0x28u); });
      break;
    }
    case 14:
    case 15: {
      Placement p = at(m.x, m.y, m.z);
      attach(parent, poolNew<Skylight>(&p, (u8)(f == 14 ? 1 : 0)));
      break;
    }
    case 16: {
      const u8 ridge = (randNext(g) & 1) == 0 ? 1 : 0;
      const f32 b = (f32)(randNext(g) & 15) * 22.5f;
      // Diagonal neighbours share a yaw and the other two get 180 - b, which makes the group
      // symmetrical.
      const f32 spots[4][3] = {{7, 7, b}, {-7, 7, 180.0f - b}, {7, -7, 180.0f - b}, {-7, -7, b}};
      for (const auto& s : spots) {
        Placement p = at(m.x + s[0], m.y, m.z + s[1], s[2]);
        attach(parent, poolNew<Skylight>(&p, ridge));
      }
      break;
    }
    case 17: {
      Placement p = at(m.x, m.y, m.z);
      attach(parent, poolNew<WaterTank>(&p));
      break;
    }
    case 18: {
      const u32 seed = randNext(g);
      const f32 yaw = (f32)randRange(g, 0, 360);
      Placement p = at(m.x, m.y, m.z, yaw);
      attach(parent, poolNew<Pool>(&p, RandomState{seed}));
      const i32 n = randRange(g, 0, 2);
      // The bathers roam a 4 x 4 square 1.2 below the parcel's height, with look 4, which
      // placePerson never draws.
      const Vec3 a{m.x - 2.0f, m.y - 1.2f, m.z - 2.0f}, b{m.x + 2.0f, m.y - 1.2f, m.z + 2.0f};
      for (i32 i = 0; i < n; ++i) {
        const u32 s = randNext(g);
        spawnStep(parent, false, [&]() {
          Node* man = newManRoaming(RandomState{s}, &a, &b, 4, 2.0f);
          if (f32* speed = spawnTable().manSpeed(man)) *speed *= 0.25f;
          if (f32* health = spawnTable().manHealth(man)) *health += 2.0f;
          return man;
        });
      }
      break;
    }
    case 19: {
      Placement p = at(m.x, m.y, m.z);
      attach(parent, poolNew<Parasol>(&p, RandomState{randNext(g)}));
      break;
    }
    case 20: {
      Placement p = at(m.x, m.y + 2.0f, m.z);
      spawnStep(parent, false, [&]() { return poolNew<Helipad>(&p); });
      break;
    }
    case 21: {
      // nx and nz count the columns and rows beyond the first: a width of 35 allows nx up to 2,
      // giving offsets of -10, 0 and 10. All pieces share one yaw.
      const i32 nx = randRange(g, 0, w / 10 - 1), nz = randRange(g, 0, d / 10 - 1);
      const f32 yaw = 90.0f * (f32)(randNext(g) & 3);
      for (i32 i = 0; i <= nx; ++i)
        for (i32 j = 0; j <= nz; ++j) {
          Placement p = at(m.x + 10.0f * ((f32)i - (f32)nx / 2.0f), m.y, m.z + 10.0f * ((f32)j - (f32)nz / 2.0f), yaw);
          attach(parent,
                 poolNew<GenMeshShadowColScale>(&p, meshById(MeshId::RoofExitModel), TextureId::RoofRim1, 0x28u, 1.0f, 1.0f,
                                                1.0f, 3.0f, 1.0f, 1.5f),
                 true);
        }
      break;
    }
    case 22: {
      Placement p = at(m.x, m.y, m.z);
      // The tower gets its own node at the parcel's centre, so it is built around that node's
      // origin.
      Node* base = poolNew<Node>(&p);
      attach(parent, base);
      placeSmallTower(g, base);
      break;
    }
    case 23: {
      // Sides are rounded to whole tens: 34 becomes 3 cells, with fences at -15 and 15. The first
      // two fences close the x ends and so take their length from b.
      const i32 a = (i32)((f32)w / 10.0f + 0.5f), b = (i32)((f32)d / 10.0f + 0.5f);
      const Placement ps[4] = {at(m.x - 5.0f * a, m.y, m.z, 90.0f), at(m.x + 5.0f * a, m.y, m.z, 90.0f),
                               at(m.x, m.y, m.z - 5.0f * b), at(m.x, m.y, m.z + 5.0f * b)};
      for (int k = 0; k < 4; ++k)
        attach(parent, poolNew<GenMeshShadow>(&ps[k], Fence::get((f32)(k < 2 ? b : a)), TextureId::ChainLink, 0x28u));
      // Reports false although the fence stands, so fillParcel goes on to cut the same rectangle
      // and furnish the ground inside. The row's count is already spent.
      return false;
    }
    case 24: {
      Placement p = at(m.x, m.y, m.z);
      attach(parent, poolNew<Fountain>(&p, RandomState{randNext(g)}));
      break;
    }
    case 25: {
      Placement p = at(m.x, m.y, m.z, (f32)randRange(g, 0, 360));
      attach(parent, poolNew<GenMeshShadow>(&p, meshById(MeshId::Statue), TextureId::PropsAtlas, 0x48u), true);
      break;
    }
    case 26: {
      const f32 dy = randLerp(g, 4.0f, 6.0f);
      const u32 seed = randNext(g);
      const f32 scale = randLerp(g, 0.6f, 0.8f);
      Placement p = at(m.x, m.y + dy, m.z);
      attach(parent, poolNew<Tree>(RandomState{seed}, scale, &p), true);
      break;
    }
    case 27: {
      // Seed and scale are drawn in separate statements because C++ does not fix the order in
      // which a call's arguments are evaluated.
      const u32 seed = randNext(g);
      const f32 scale = randLerp(g, 0.8f, 1.2f);
      Placement p = at(m.x, m.y, m.z);
      attach(parent, poolNew<Palm>(RandomState{seed}, scale, &p), true);
      break;
    }
    default:
      break;
  }
  return true;
}
