// Content of the built-up kinds: framed blocks with a tower, parcels and car
// parks, the compound frame and its towers, gardens, car parks and yards.
#include "city/area_content.h"

#include "city/area.h"
#include "city/block_builders.h"
#include "city/furnishing.h"
#include "city/props.h"
#include "city/highrise.h"
#include "engine/gfx/genmesh.h"
#include "engine/mesh_data.h"
#include "rules/spawn_table.h"

namespace {

i32 imax(i32 a, i32 b) { return a > b ? a : b; }

// The ground palette's trees, palms, fountains, statues and people over the
// whole w x h ground.
void furnishGround(RandomState* g, Node* ground, i32 w, i32 h) {
  // Takes one draw from g however much is placed, since the palette is seeded from it and
  // fillParcel does not receive g.
  ParcelPalette palette;
  palette.fill(8, (u16)randNext(g));
  const Vec3 lo{-5.0f * (f32)w, 0.0f, -5.0f * (f32)h}, hi{5.0f * (f32)w, 0.0f, 5.0f * (f32)h};
  fillParcel(&palette, ground, &lo, &hi);
}

// rot = draw & 3; an odd rot swaps the sizes, and the swap holds for
// everything built on that ground (grove, tower, parcel).
i32 rotateGround(RandomState* g, i32* w, i32* h) {
  // A 4 x 6 ground with rot 1 becomes 6 x 4 turned by 90 degrees, so it still covers the same 4 x
  // 6 cells.
  i32 rot = (i32)(randNext(g) & 3);
  if (rot & 1) {
    i32 t = *w;
    *w = *h;
    *h = t;
  }
  return rot;
}

Node* tintedGround(Area* area, i32 w, i32 h, TextureId tex, f32 r, f32 g, f32 b, i32 rot) {
  // The yaw must come from the same rot that swapped w and h, or the ground would lie across its
  // block.
  Placement p{0.0f, 0.0f, 0.0f, 0.0f, (f32)(90 * rot), 0.0f};
  return addTintedPiece(area, Roof::get((f32)w, (f32)h), tex, 0, r, g, b, &p, false);
}

Node* plainGround(Area* area, i32 w, i32 h, TextureId tex, i32 rot) {
  Placement p{0.0f, 0.0f, 0.0f, 0.0f, (f32)(90 * rot), 0.0f};
  return addPiece(area, Roof::get((f32)w, (f32)h), tex, 0, &p, false);
}

Highrise* addHighrise(Node* parent, u8 style, u8 lo, u8 hi, u8 wallTexture, u8 neon, RandomState seed, i32 w,
                      i32 d, i16 groundTexture, u16 kind) {
  HighriseSpec spec{style, lo, hi, wallTexture, neon};
  // The constructor takes d before the seed and w after it; two swapped sizes would still compile.
  Highrise* tower = poolNew<Highrise>(&spec, d, seed, w, groundTexture, kind);
  Node::addChild(parent, tower, true, -1, true);
  return tower;
}

// Both sides must reach 4 cells for the wide street, so 4 x 3 still gets 7.
f32 streetWidthFor(i32 w, i32 h) { return (w >= 4 && h >= 4) ? 17.0f : 7.0f; }

TextureId carParkTexture(RandomState* g) {
  // Seven draws in eight give Paving1.
  return TextureId((randNext(g) & 7) != 0 ? TextureId::Paving1 : TextureId::Paving2);
}

void addLamp(Node* parent, f32 x, f32 z, f32 yaw) {
  Placement p{x, 0.0f, z, 0.0f, yaw, 0.0f};
  Node::addChild(parent, poolNew<GenMesh>(&p, meshById(MeshId::StreetLamp), TextureId::PropsAtlas, 0x28), false, -1,
                 true);
}

// Rows of car-park strips with a lamp beside each, on a w x h parcel.
void buildCarParkRows(RandomState* g, Node* ground, i32 w, i32 h) {
  // Rows are stacked along the longer side. They need 7 units each where a cell has 10, so even
  // one row per cell fits. The count starts at 3, hence callers check that both sides have at
  // least 3 cells.
  bool alongX = w > h;
  i32 n = randRange(g, 3, alongX ? w : h);
  // Centres the rows on the parcel: n = 3 puts them at -7, 0 and 7.
  f32 p = (f32)(-3.5 * (n - 1));
  for (i32 k = n; k >= 1; --k) {
    // Each draw has its own statement, because C++ does not fix the order in which arguments are
    // evaluated and the layout depends on the order of the draws.
    u32 seed = randNext(g);
    f32 yaw = (f32)(180 * (randNext(g) & 1)) + (alongX ? 0.0f : 90.0f);
    Placement sp = alongX ? Placement{p, 0.0f, 0.0f, 0.0f, yaw, 0.0f} : Placement{0.0f, 0.0f, p, 0.0f, yaw, 0.0f};
    Node::addChild(ground, poolNew<CarParkStrip>(&sp, seed), false, -1, true);
    f32 lampYaw = (f32)(180 * (randNext(g) & 1)) + (alongX ? 90.0f : 0.0f);
    if (alongX) {
      // The lamp stands half a row past its strip, and the parity of k puts successive lamps on
      // opposite sides.
      addLamp(ground, p + 3.5f, (k & 1) ? -12.0f : 12.0f, lampYaw);
    } else {
      addLamp(ground, (k & 1) ? -15.0f : 15.0f, p + 3.5f, lampYaw);
    }
    p += 7.0f;
  }
}

}  // namespace

// The framed blocks below follow this pattern: the frame rewrites w and h to the inside, the
// ground may be turned, a grove is planted, and a tower goes up if 2 x 2 cells are left, or else
// the ground is furnished.
void buildTowerBlock(Area* area, RandomState* g) {
  i32 w = area->rect.w, h = area->rect.h;
  // The crowd is counted from the full rectangle, because w + h is evaluated before the call can
  // write through the pointers.
  buildBlockFrame(area, g, &w, &h, 7.0f, 1, TextureId::KerbRoad, 0, w + h);
  if (w == 0 || h == 0) return;
  i32 rot = rotateGround(g, &w, &h);
  Node* ground = tintedGround(area, w, h, TextureId::Paving0, 1.0f, 1.0f, 1.0f, rot);
  // w and h go in by pointer, so the test and the tower after it use whatever the call leaves in
  // them. The floor of 5 matters on small grounds: w = 4 passes 5, while w = 9 passes 7.
  plantGrove(g, ground, &w, &h, imax(w - 2, 5), imax(h - 2, 5), 2);
  if (w >= 2 && h >= 2) {
    RandomState seed{randNext(g)};
    u8 wall = randPickOf4<u8>(g, 2, 4, 5, 7);
    addHighrise(ground, 23, 5, 7, wall, 0xff, seed, w, h, -1, 6);
  } else {
    furnishGround(g, ground, w, h);
  }
}

void buildOpenBlock(Area* area, RandomState* g) {
  i32 w = area->rect.w, h = area->rect.h;
  buildBlockFrame(area, g, &w, &h, streetWidthFor(w, h), 1, TextureId::KerbRoad, 0, w + h);
  if (w == 0 || h == 0) return;
  // The ground is not turned here, so the sizes stay as the frame left them.
  Node* ground = plainGround(area, w, h, TextureId::Grass, 0);
  furnishGround(g, ground, w, h);
}

void buildAvenueBlock(Area* area, RandomState* g) {
  i32 w = area->rect.w, h = area->rect.h;
  buildBlockFrame(area, g, &w, &h, streetWidthFor(w, h), 1, TextureId::KerbRoad, 0, w + h);
  if (w == 0 || h == 0) return;
  i32 rot = rotateGround(g, &w, &h);
  TextureId tex((randNext(g) & 3) != 0 ? TextureId::Grass : TextureId::Paving0);
  Node* ground = tintedGround(area, w, h, tex, 1.0f, 1.0f, 1.0f, rot);
  i32 kind = (i32)(randNext(g) & 1) + 1;
  plantGrove(g, ground, &w, &h, imax(w - 4, 5), imax(h - 4, 5), kind);
  if (w >= 2 && h >= 2) {
    // One tower in four gets style 63. The single draw n below serves as both lo and hi.
    u8 style = (randNext(g) & 3) == 0 ? 63 : 23;
    u8 n = (u8)randRange(g, 3, 6);
    RandomState seed{randNext(g)};
    u8 wall = (u8)randChoice01247(g);
    addHighrise(ground, style, n, n, wall, 0xff, seed, w, h, -1, 4);
  } else {
    furnishGround(g, ground, w, h);
  }
}

void buildParcelBlock(Area* area, RandomState* g) {
  i32 w = area->rect.w, h = area->rect.h;
  buildBlockFrame(area, g, &w, &h, 7.0f, 1, TextureId::KerbRoad, 0, w + h);
  if (w == 0 || h == 0) return;
  u32 r = randNext(g);
  // One parcel in sixteen becomes a fenced car park, provided both sides have the 3 cells that
  // buildCarParkRows needs.
  if ((r & 15) == 0 && w >= 3 && h >= 3) {
    Node* ground = plainGround(area, w, h, carParkTexture(g), 0);
    buildFenceRing(g, area, w, h, kRandomFence, Vec3{0.0f, 0.0f, 0.0f}, nullptr);
    buildCarParkRows(g, ground, w, h);
  } else if (w >= 2 && h >= 2) {
    u8 n = (u8)randRange(g, 1, 4);
    // The style is a set of bits: 33 becomes 43 above n = 1, and one draw in eight adds 16, giving
    // 49 or 59.
    u8 style = n > 1 ? 43 : 33;
    if ((randNext(g) & 7) == 0) style |= 16;
    RandomState seed{randNext(g)};
    u8 wall = randPickOf4<u8>(g, 6, 7, 8, 9);
    // No ground piece is laid in this branch. The tower hangs on the area itself and is given a
    // ground texture, where towers that stand on a ground piece pass -1.
    addHighrise(area, style, n, n, wall, 0xff, seed, w, h, TextureId::Paving1, 5);
  } else {
    plainGround(area, w, h, carParkTexture(g), 0);
  }
}

void buildSmallBlock(Area* area, RandomState* g) {
  area->enableCollide();
  i32 w = area->rect.w, h = area->rect.h;
  // One block in four gets a 1 here, which is passed on as stripTrees.
  u8 a = (randNext(g) & 3) == 0;
  TextureId ring((randNext(g) & 3) != 0 ? TextureId::AsphaltLanes : TextureId::KerbRoad);
  // The crowd is a third of the other blocks' count: 14 x 9 cells give 23 / 3 = 7.
  buildBlockFrame(area, g, &w, &h, 7.0f, a, ring, 0, (w + h) / 3);
  if (w == 0 || h == 0) return;
  i32 rot = rotateGround(g, &w, &h);
  f32 green = randLerp(g, 0.9f, 1.0f);
  Node* ground = tintedGround(area, w, h, TextureId::Grass, 0.9f, green, 0.9f, rot);
  plantGrove(g, ground, &w, &h, imax(w - 3, 5), imax(h - 3, 5), 1);
  if (w >= 2 && h >= 2) {
    u8 style = (randNext(g) & 1) == 1 ? 17 : 16;
    u8 n = (u8)randRange(g, 1, 3);
    // Bit 2 marks n above 1, turning 16 into 18 and 17 into 19.
    if (n > 1) style |= 2;
    RandomState seed{randNext(g)};
    u8 wall = randPickOf4<u8>(g, 1, 2, 3, 6);
    u8 neon = (u8)(randNext(g) & 3);
    addHighrise(ground, style, n, n, wall, neon, seed, w, h, -1, 3);
  } else {
    furnishGround(g, ground, w, h);
  }
}

void buildCompoundFrame(Area* area, u32 r1, i32* w, i32* h) {
  // Works from a generator of its own, seeded by the caller's single draw. Area::expand picks the
  // kinds of the compound's children from its own generator afterwards, and those picks must not
  // depend on how many draws are made here.
  RandomState L{r1};
  TextureId ring((randNext(&L) & 3) != 0 ? TextureId::AsphaltLanes : TextureId::KerbRoad);
  u8 stripTrees = (randNext(&L) & 3) == 0;
  buildBlockFrame(area, &L, w, h, 7.0f, stripTrees, ring, 0, 0);
  if (*w == 0 || *h == 0) return;
  if ((randNext(&L) & 3) != 0) buildFenceRing(&L, area, *w, *h, kRandomFence, Vec3{0.0f, 0.0f, 0.0f}, nullptr);
}

void buildParkingTower(Area* area, RandomState* g) {
  area->enableCollide();
  i32 W = area->rect.w, H = area->rect.h;
  if (W == 0 || H == 0) return;
  i32 rot = rotateGround(g, &W, &H);
  u32 d = randNext(g);
  // One lot in eight is planted with trees, one in eight of the rest is a car park, and the others
  // get a tower.
  if ((d & 7) == 0) {
    f32 r = randLerp(g, 0.6f, 0.8f);
    Node* ground = tintedGround(area, W, H, TextureId::Earth, r, 0.8f, 0.8f, rot);
    // At most one tree for every six cells: 8 x 9 gives up to 12.
    i32 n = randRange(g, 0, W * H / 6);
    for (i32 i = 0; i < n; ++i) {
      f32 size = (f32)((f64)randLerp(g, 0.0f, 0.5f) + 0.5);
      RandomState seed{randNext(g)};
      // W and H are the swapped sizes when rot is odd. The trees are children of the turned
      // ground, so they still fall inside the lot.
      f32 x = randLerp(g, (f32)(-5 * W), (f32)(5 * W));
      f32 z = randLerp(g, (f32)(-5 * H), (f32)(5 * H));
      // The height follows the size, which lies between 0.5 and 1: a tree of 0.75 is placed at
      // 4.5.
      Placement p{x, (f32)(6.0 * size), z, 0.0f, 0.0f, 0.0f};
      Node::addChild(ground, poolNew<Tree>(seed, size, &p), true, -1, true);
    }
    return;
  }
  u32 d2 = randNext(g);
  if ((d2 & 7) == 0) {
    Node* ground = plainGround(area, W, H, carParkTexture(g), rot);
    // A lot too narrow for rows keeps its bare paving.
    if (W >= 3 && H >= 3) buildCarParkRows(g, ground, W, H);
    return;
  }
  f32 r = randLerp(g, 0.6f, 0.8f);
  Node* ground = tintedGround(area, W, H, TextureId::Earth, r, 0.8f, 0.8f, rot);
  // Shrinks the tower after the ground is laid, so the ground still fills the lot. At least 4
  // cells remain: W = 7 loses 1 to 3 and ends at 4 to 6.
  if (W >= 5) W -= randRange(g, 1, W - 4);
  if (H >= 5) H -= randRange(g, 1, H - 4);
  u8 n = (u8)((randNext(g) & 1) + 1);
  u8 style = n == 1 ? 16 : 18;
  if (W < 2 || H < 2) return;
  RandomState seed{randNext(g)};
  u8 neon = (u8)(randNext(g) & 3);
  u8 wall = (u8)randChoice389(g);
  addHighrise(ground, style, n, n, wall, neon, seed, W, H, -1, 2);
}

void buildYard(Area* area, RandomState* g) {
  area->enableCollide();
  i32 W = area->rect.w, H = area->rect.h;
  // Leaves before the first draw, so an empty yard does not touch the generator.
  if (W == 0 || H == 0) return;
  i32 rot = rotateGround(g, &W, &H);
  f32 red = randLerp(g, 0.8f, 1.0f);
  Node* ground = tintedGround(area, W, H, TextureId::Earth, red, 1.0f, 1.0f, rot);
  // x then z, inside the yard by two units.
  auto spot = [&](f32* x, f32* z) {
    *x = randLerp(g, (f32)(2 - 5 * W), (f32)(5 * W - 2));
    *z = randLerp(g, (f32)(2 - 5 * H), (f32)(5 * H - 2));
  };
  u32 d = randNext(g);
  // Three yards in four get heaps, masts and one lamp; the others hold a single truck, container
  // or tractor.
  if ((d & 3) != 0) {
    i32 heaps = randRange(g, 0, 3);
    for (i32 i = 0; i < heaps; ++i) {
      // Heaps keep 10 units from the edge where spot keeps 2: W = 3 gives x from -5 to 5.
      f32 x = randLerp(g, (f32)(10 - 5 * W), (f32)(5 * W - 10));
      f32 z = randLerp(g, (f32)(10 - 5 * H), (f32)(5 * H - 10));
      f32 yaw = randLerp(g, 0.0f, 360.0f);
      f32 c = randLerp(g, 0.5f, 1.0f);
      f32 sx = randLerp(g, 0.5f, 1.5f);
      f32 sz = randLerp(g, 0.5f, 1.5f);
      Placement p{x, 0.0f, z, 0.0f, yaw, 0.0f};
      Node* heap = poolNew<GenMeshShadowColScale>(&p, meshById(MeshId::HayStack), TextureId::Earth, 0x48, c, 0.6f,
                                                  0.6f, sx, 0.5f, sz);
      Node::addChild(ground, heap, true, -1, true);
    }
    i32 masts = randRange(g, 0, 2);
    for (i32 i = 0; i < masts; ++i) {
      f32 x, z;
      spot(&x, &z);
      f32 yaw = randLerp(g, 0.0f, 360.0f);
      Placement p{x, 0.0f, z, 0.0f, yaw, 0.0f};
      Node::addChild(ground, poolNew<Antenna>(&p), true, -1, true);
    }
    f32 x, z;
    spot(&x, &z);
    // The lamp is turned in quarter turns, while heaps and masts take any angle.
    f32 yaw = (f32)(90 * (randNext(g) & 3));
    Placement p{x, 0.0f, z, 0.0f, yaw, 0.0f};
    Node::addChild(ground, poolNew<GenMesh>(&p, meshById(MeshId::StreetLamp), TextureId::PropsAtlas, 0x28), true, -1,
                   true);
    return;
  }
  u32 e = randNext(g);
  if (e & 1) {
    // The seed is drawn outside the lambda and the bounds cover the whole yard, so g advances the
    // same way whether or not the spawn step calls the lambda.
    RandomState seed{randNext(g)};
    Vec3 lo{(f32)(-5 * W), 0.0f, (f32)(-5 * H)};
    Vec3 hi{(f32)(5 * W), 0.0f, (f32)(5 * H)};
    spawnStep(ground, true, [&]() { return newRoamingTruck(seed, &lo, &hi); });
    return;
  }
  // The place and angle are drawn before f is tested, so both outcomes share them.
  u32 f = randNext(g);
  f32 x, z;
  spot(&x, &z);
  f32 yaw = randLerp(g, 0.0f, 360.0f);
  Placement p{x, 0.0f, z, 0.0f, yaw, 0.0f};
  if (f & 1) {
    // The container's seed is drawn before its colour; swapping the two lines would change both.
    RandomState seed{randNext(g)};
    i32 colour = (i32)(randNext(g) & 7);
    placeContainer(ground, seed, &p, colour);
  } else {
    static const f32 kColours[3][3] = {{0.8f, 0.3f, 0.1f}, {0.3f, 0.8f, 0.3f}, {0.8f, 0.8f, 0.2f}};
    const f32* col = kColours[randRange(g, 0, 2)];
    addTintedPiece(ground, meshById(MeshId::Tractor), TextureId::WhitePaint, 0x28, col[0], col[1], col[2], &p, true);
  }
}

void buildTower(Area* area, RandomState* g) {
  area->enableCollide();
  i32 w = area->rect.w, h = area->rect.h;
  if (w == 0 || h == 0) return;
  f32 r = randLerp(g, 0.6f, 0.8f);
  // The ground covers the full rectangle and is not turned, so the tower can hang on the area
  // itself without a matching angle.
  tintedGround(area, w, h, TextureId::Earth, r, 0.8f, 0.8f, 0);
  // Unlike the parking tower, this one may keep its full size: w = 6 loses 0 to 2 cells and ends
  // at 4 to 6.
  if (w >= 5) w -= randRange(g, 0, w - 4);
  if (h >= 5) h -= randRange(g, 0, h - 4);
  if (w < 2 || h < 2) return;
  RandomState seed{randNext(g)};
  // Listing 9 three times makes it three times as likely as 8.
  u8 wall = randPickOf4<u8>(g, 8, 9, 9, 9);
  addHighrise(area, 0, 1, 1, wall, 0xff, seed, w, h, -1, 0);
}
