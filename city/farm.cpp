// Farm blocks and farms: the framed block, then per farm its tree rows, one
// field (earth with a farmyard, straw or meadow) and the machines on it.
#include "city/area.h"
#include "city/area_content.h"
#include "city/block_builders.h"
#include "city/props.h"
#include "engine/mesh_data.h"

void buildFarmBlockFrame(Area* area, RandomState* g, i32* w, i32* h) {
  u8 stripTrees = (randNext(g) & 3) == 0;
  buildBlockFrame(area, g, w, h, 7.0f, stripTrees, TextureId::AsphaltLanes, 1, 0);
}

static const f32 kMachineColour[4][3] = {
    {0.8f, 0.3f, 0.3f}, {0.3f, 0.8f, 0.3f}, {0.4f, 0.5f, 0.9f}, {0.8f, 0.8f, 0.2f}};

// A machine on the field: colour, x, z, then the yaw's jitter, in that order.
// Its yaw is rot itself plus the jitter (degrees, kept as the rule has it).
static void placeMachine(RandomState* g, Node* field, MeshId model, i32 W, i32 H, i32 rot, f32 jitter) {
  const f32* col = kMachineColour[randNext(g) & 3];
  f32 x = randLerp(g, (f32)(-4 * W), (f32)(4 * W));
  f32 z = (f32)randRange(g, -4 * H, 4 * H);
  f32 yaw = (f32)rot + randLerp(g, -jitter, jitter);
  Placement p{x, 0.0f, z, 0.0f, yaw, 0.0f};
  addTintedPiece(field, meshById(model), TextureId::WhitePaint, 0x28, col[0], col[1], col[2], &p, true);
}

// Lays one field over the area and dresses it. Only the X1 and Z1 sides are tested for a tree row.
// An area with no width or height returns before any draw, leaving g as it was.
void buildFarm(Area* area, RandomState* g) {
  i32 w = area->rect.w, h = area->rect.h;
  i32 W = w, H = h;
  if (W == 0 || H == 0) return;
  u32 flags = area->flags;
  if (AreaFlags::sideCode(flags, AreaFlags::X1Shift) == SideCode::Inner) {
    plantTreeRow(area, Vec3{5.0f * w, 0.0f, -5.0f * h}, Vec3{5.0f * w, 0.0f, 5.0f * h}, h, g);
  }
  if (AreaFlags::sideCode(flags, AreaFlags::Z1Shift) == SideCode::Inner) {
    plantTreeRow(area, Vec3{-5.0f * w, 0.0f, 5.0f * h}, Vec3{5.0f * w, 0.0f, 5.0f * h}, w, g);
  }
  i32 rot = (i32)(randNext(g) & 3);
  // The field is turned by rot quarter turns, so odd turns swap its sides to cover the same
  // ground: a 6 x 4 area with rot 1 gets a 4 x 6 mesh turned by 90 degrees. From here W and H
  // belong to the field's frame, w and h to the area's.
  if (rot & 1) {
    i32 t = W;
    W = H;
    H = t;
  }
  const Mesh* M = Roof::get((f32)W, (f32)H);
  u32 d1 = randNext(g);
  u32 d2 = randNext(g);
  Placement fieldPlace{0.0f, 0.0f, 0.0f, 0.0f, (f32)(90 * rot), 0.0f};
  Node* field;
  // One field in eight is earth; the others split evenly between straw and meadow on the low bit
  // of d2.
  if ((d1 & 7) == 0) {
    if ((d2 & 1) == 0 && W >= 4 && H >= 4) {
      field = addPiece(area, M, TextureId::Earth, 0, &fieldPlace, false);
      i32 X = W * H;
      i32 n = X / 32;
      // On 8 x 8 cells n is 2, which allows 3 barns, 4 sheds and 2 silos. The yard hangs on the
      // unturned area, so it takes w and h.
      FarmQuota quota{n + 1, n + 2, 1, n + 1, 2, 3, X / 64 + 1, n + 1};
      buildFarmyard(area, randNext(g), Vec3{0.0f, 0.0f, 0.0f}, w, h, area, &quota);
    } else {
      f32 r = randLerp(g, 0.75f, 1.0f);
      field = addTintedPiece(area, M, TextureId::Earth, 0, r, 0.75f, 0.75f, &fieldPlace, false);
    }
  } else if ((d2 & 1) == 1) {
    f32 r = randLerp(g, 0.5f, 1.0f);
    field = addTintedPiece(area, M, TextureId::Straw, 0, r, 1.0f, 1.0f, &fieldPlace, false);
    if ((randNext(g) & 7) == 0) {
      f32 x = randLerp(g, (f32)(-3 * W), (f32)(3 * W));
      f32 z = (f32)randRange(g, -3 * H, 3 * H);
      Placement p{x, 0.0f, z, 0.0f, 120.0f, 0.0f};
      addPiece(field, meshById(MeshId::HayStack), TextureId::Straw, 0x48, &p, true);
    }
    if ((randNext(g) & 7) == 0) placeMachine(g, field, MeshId::Combine, W, H, rot, 10.0f);
  } else {
    f32 a = randLerp(g, 0.5f, 0.75f);
    f32 gr = randLerp(g, 0.5f, 1.0f);
    field = addTintedPiece(area, M, TextureId::Grass, 0, a, gr, 0.66f, &fieldPlace, false);
    if ((randNext(g) & 15) == 0) {
      f32 x = randLerp(g, (f32)(-4 * W), (f32)(4 * W));
      f32 z = (f32)randRange(g, -4 * H, 4 * H);
      // Subtracting the field's own turn leaves the turbine at 120 degrees in the area's frame,
      // whatever rot is.
      Placement p{x, 0.0f, z, 0.0f, (f32)(120 - 90 * rot), 0.0f};
      Node::addChild(field, poolNew<WindTurbine>(&p), true, -1, true);
    }
  }
  // Tested for every kind of field, a farmyard's earth included.
  if ((randNext(g) & 15) == 0) placeMachine(g, field, MeshId::Tractor, W, H, rot, 15.0f);
}
