/*
 * Builds a tower block out of child nodes the first time it is drawn. The constructor only settles
 * the roof kind and variant; draw calls buildNow, which runs build once to choose orientation,
 * shape and storeys, stretch a wall template, and attach the walls, roof tiers and facade
 * decoration. These steps draw from the tower's one seed in turn, so moving a draw changes the
 * building a seed gives. Each tier receives a slot in boxes, which collide tests in the tower's
 * frame.
 */
#include "city/highrise.h"

#include <GL/gl.h>

#include "city/neon.h"
#include "city/props.h"
#include "city/roof_top.h"
#include "engine/collision.h"
#include "engine/gfx/genmesh.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/renderer.h"

namespace {

void setLocalBox(Node* node, const Box* local) {
  boxTransform(local, &node->box, &node->world);
  sphereFromBox(&node->sphere, &node->box);
}

// One roof tier in grid cells. The clip is the part of the outline that no higher tier's outline
// overlaps. In kTiers2 with w 5, the middle tier's outline covers columns 1 to 4 and the top
// covers 0 to 3, so the clip is column 4.
struct TierRow {
  u8 storey;  // 0 top (H), 1 middle (H1), 2 lowest (H2)
  // outline and clip as (x, z, w, d) = base + coefficient x (w or d): each
  // field is {constant, times w (for x/w) or d (for z/d)}
  i8 o[4][2];
  i8 c[4][2];  // c[0][0] == 99: same as the outline
};

constexpr i8 S = 99;
// Per shape, its tiers in attach order.
const TierRow kTiers1[] = {{0, {{0, 0}, {0, 0}, {0, 1}, {0, 1}}, {{S, 0}}}};
const TierRow kTiers2[] = {
    {1, {{1, 0}, {0, 0}, {-1, 1}, {0, 1}}, {{-1, 1}, {0, 0}, {1, 0}, {0, 1}}},
    {0, {{0, 0}, {0, 0}, {-1, 1}, {0, 1}}, {{S, 0}}},
};
// The top tier leaves an L of the middle outline free, so that outline is listed twice with two
// clips. With w and d 4 these are the row (1, 0, 3, 1) and the column (3, 1, 1, 2); cells (0, 0)
// and (3, 3) belong to no tier.
const TierRow kTiers3[] = {
    {1, {{1, 0}, {0, 0}, {-1, 1}, {-1, 1}}, {{1, 0}, {0, 0}, {-1, 1}, {1, 0}}},
    {1, {{1, 0}, {0, 0}, {-1, 1}, {-1, 1}}, {{-1, 1}, {1, 0}, {1, 0}, {-2, 1}}},
    {0, {{0, 0}, {1, 0}, {-1, 1}, {-1, 1}}, {{S, 0}}},
};
const TierRow kTiers4[] = {
    {2, {{2, 0}, {0, 0}, {-2, 1}, {0, 1}}, {{-1, 1}, {0, 0}, {1, 0}, {0, 1}}},
    {1, {{1, 0}, {0, 0}, {-2, 1}, {0, 1}}, {{-2, 1}, {0, 0}, {1, 0}, {0, 1}}},
    {0, {{0, 0}, {0, 0}, {-2, 1}, {0, 1}}, {{S, 0}}},
};
const TierRow kTiers5[] = {
    {2, {{2, 0}, {0, 0}, {-2, 1}, {0, 1}}, {{-1, 1}, {0, 0}, {1, 0}, {0, 1}}},
    {1, {{0, 0}, {0, 0}, {-2, 1}, {0, 1}}, {{0, 0}, {0, 0}, {1, 0}, {0, 1}}},
    {0, {{1, 0}, {0, 0}, {-2, 1}, {0, 1}}, {{S, 0}}},
};
const TierRow kTiers6[] = {
    {2, {{2, 0}, {0, 0}, {-2, 1}, {-2, 1}}, {{2, 0}, {0, 0}, {-2, 1}, {1, 0}}},
    {2, {{2, 0}, {0, 0}, {-2, 1}, {-2, 1}}, {{-1, 1}, {1, 0}, {1, 0}, {-3, 1}}},
    {1, {{1, 0}, {1, 0}, {-2, 1}, {-2, 1}}, {{1, 0}, {1, 0}, {-2, 1}, {1, 0}}},
    {1, {{1, 0}, {1, 0}, {-2, 1}, {-2, 1}}, {{-2, 1}, {2, 0}, {1, 0}, {-3, 1}}},
    {0, {{0, 0}, {2, 0}, {-2, 1}, {-2, 1}}, {{S, 0}}},
};
const TierRow kTiers7[] = {
    {2, {{2, 0}, {0, 0}, {-2, 1}, {-2, 1}}, {{2, 0}, {0, 0}, {-2, 1}, {1, 0}}},
    {2, {{2, 0}, {0, 0}, {-2, 1}, {-2, 1}}, {{-1, 1}, {1, 0}, {1, 0}, {-3, 1}}},
    {1, {{0, 0}, {2, 0}, {-2, 1}, {-2, 1}}, {{0, 0}, {-1, 1}, {-2, 1}, {1, 0}}},
    {1, {{0, 0}, {2, 0}, {-2, 1}, {-2, 1}}, {{0, 0}, {2, 0}, {1, 0}, {-3, 1}}},
    {0, {{1, 0}, {1, 0}, {-2, 1}, {-2, 1}}, {{S, 0}}},
};

struct ShapeInfo {
  const TierRow* tiers;
  int tierCount;
  MeshId wallTemplate;
  int vertexCount;
};

// Indexed by shape number; build's list starts at 1, so entry 0 only fills the place. A vertex
// count must not exceed kHighriseWallVertices, which shape 7 reaches exactly, because remapWalls
// writes into arrays of that size.
const ShapeInfo kShapes[8] = {
    {nullptr, 0, MeshId::WallsBlock, 0},
    {kTiers1, 1, MeshId::WallsBlock, 22},
    {kTiers2, 2, MeshId::WallsStep, 26},
    {kTiers3, 3, MeshId::WallsSetback, 44},
    {kTiers4, 3, MeshId::WallsTerraces, 34},
    {kTiers5, 3, MeshId::WallsTwinTerraces, 49},
    {kTiers6, 5, MeshId::WallsDoubleSetback, 74},
    {kTiers7, 5, MeshId::WallsCrossSetback, 76},
};

// With w 5 the pair {-1, 1} gives 4. The results are cast to u16, so build offers a shape only
// where width and depth keep them from going negative.
TierRect rectOf(const i8 f[4][2], i32 w, i32 d) {
  return TierRect{(u16)(f[0][0] + f[0][1] * w), (u16)(f[1][0] + f[1][1] * d), (u16)(f[2][0] + f[2][1] * w),
                  (u16)(f[3][0] + f[3][1] * d)};
}

const f32* awningColours() {
  static f32 table[7][3];
  static bool filled = false;
  if (!filled) {
    const f32 src[7][3] = {{0.9f, 0.4f, 0.4f}, {0.7f, 0.4f, 0.1f}, {0.8f, 0.8f, 0.3f}, {0.1f, 0.6f, 0.1f},
                           {0.4f, 0.9f, 0.4f}, {0.4f, 0.65f, 0.9f}, {0.6f, 0.6f, 0.6f}};
    for (int i = 0; i < 7; ++i)
      for (int k = 0; k < 3; ++k) table[i][k] = src[i][k];
    filled = true;
  }
  return &table[0][0];
}

}  // namespace

// ---- Highrise ----

Highrise::Highrise(const HighriseSpec* spec_, i32 depth_, RandomState seed_, i32 width_, i16 groundTexture_,
                   u16 kind)
    : Node(), seed(seed_), width(width_), depth(depth_), groundTexture(groundTexture_), roofKind(0),
      spec(*spec_) {
  for (Box& b : boxes) b = Box{{0, 0, 0}, {0, 0, 0}, 0};
  roofKind = chooseRoofVariant(kind);
  heightBound = 140.0f;
}

// The first switch may change the kind, the second picks a variant for the kind that results, and
// the constructor stores the returned kind. The conditions stop before randNext when a size test
// fails, so the size also affects how many draws are spent.
u16 Highrise::chooseRoofVariant(u16 kind) {
  switch (kind) {
    case 2:
      if (spec.maxStoreys == 1 && width >= 5 && depth >= 5 && (randNext(&seed) & 1)) kind = 1;
      break;
    case 3:
      if (spec.maxStoreys <= 2 && width >= 5 && depth >= 5 && (randNext(&seed) & 1)) kind = 1;
      break;
    case 4:
      if (spec.maxStoreys == 3 && width >= 6 && depth >= 6 && (randNext(&seed) & 3) == 0) kind = 1;
      break;
    case 6:
      if ((randNext(&seed) & 15) == 0) kind = 7;
      break;
    default:
      break;
  }
  switch (kind) {
    case 0: roofVariant = 2; break;
    case 1: roofVariant = 1; break;
    case 2: roofVariant = (randNext(&seed) & 3) == 0 ? 1 : 2; break;
    case 3: {
      u32 v = randNext(&seed) & 3;
      roofVariant = v == 3 ? 2 : v;
      break;
    }
    case 4: roofVariant = (randNext(&seed) & 1) ? 0 : 2; break;
    case 5: roofVariant = (randNext(&seed) & 3) == 0 ? 2 : 1; break;
    case 6: roofVariant = 2; break;
    default: roofVariant = 0; break;
  }
  return kind;
}

void Highrise::onTransformed() {
  Box local{{-5.0f * width, 0.0f, -5.0f * depth}, {5.0f * width, heightBound, 5.0f * depth}, 1};
  setLocalBox(this, &local);
}

void Highrise::draw() { buildNow(); }

void Highrise::buildNow() {
  if (built) return;
  built = 1;
  clearPassFlags(PassFlag::Draw);
  bool coversParcel = build();
  if (!coversParcel && groundTexture >= 0) {
    Placement zero{};
    Node::addChild(this,
                   poolNew<GenMeshShadow>(&zero, Roof::get((f32)width, (f32)depth), TextureId(groundTexture), 0u),
                   false, -1, true);
  }
  enableCollide();
  // build has changed heightBound, so the bounds are redone. The tower's own version runs last, so
  // its box and sphere are the ones that remain.
  Node::onTransformed();
  onTransformed();
}

void Highrise::collide(CollisionQuery* query) {
  if ((query->mask & 0x5f) == 0) return;
  // The boxes are kept in the tower's frame, so the query is converted once for all of them.
  // Before the build boxCount is 0 and nothing is hit.
  queryToLocal(query, &inverseWorld);
  for (i32 i = 0; i < boxCount; ++i) collideQueryBox(query, &world, this, &boxes[i], 0x5f);
}

bool Highrise::build() {
  // Orientation: the swap with an odd quarter turn keeps the same ground.
  i32 rot;
  // A 2 by 5 plot becomes 5 by 2. Afterwards depth exceeds width only when both are at least 4, so
  // the shape tests below can check width first.
  if (depth > width || (width >= 4 && depth >= 4)) {
    i32 t = width;
    width = depth;
    depth = t;
    rot = 1;
  } else {
    rot = width == depth ? (i32)(randNext(&seed) & 1) : 0;
  }
  rot += (i32)(randNext(&seed) & 2);

  // Shape, from the allowed list in its fixed order.
  i32 list[7];
  i32 count = 0;
  list[count++] = 1;
  if (width >= 3 && (spec.styleBits & HighriseStyle::Step)) {
    list[count++] = 2;
    if (depth >= 3 && (spec.styleBits & HighriseStyle::Setback)) list[count++] = 3;
  }
  if (width >= 4 && (spec.styleBits & HighriseStyle::Terraces)) {
    list[count++] = 4;
    list[count++] = 5;
    if (depth >= 4 && (spec.styleBits & HighriseStyle::Setback)) {
      list[count++] = 7;
      list[count++] = 6;
    }
  }
  // Scales an 8-bit draw to an index below count: with 5 entries, a draw of 200 gives 1000 >> 8,
  // or 3. Reordering the list would change the shape a seed gives.
  const i32 shape = list[((i32)(randNext(&seed) & 0xff) * count) >> 8];

  // Storeys: H the top tier, H1 the middle tiers, H2 the lowest.
  const i32 H = spec.minStoreys + (i32)((randNext(&seed) * (u32)(spec.maxStoreys - spec.minStoreys + 1)) >> 15);
  // H1 is drawn between H2 and H, then clamped. With H 9, H2 is 4 and a draw of 200 gives H1 = 5 +
  // 600 / 256 = 7. With H 2 the values start as H2 1 and H1 2, and the clamps bring them down to 0
  // and 1.
  i32 H2 = H / 2;
  i32 H1 = H2 + 1 + ((i32)(randNext(&seed) & 0xff) * (H - H2 - 2)) / 256;
  if (H1 >= H) H1 = H - 1;
  if (H2 >= H1) H2 = H1 - 1;
  heightBound = 10.0f * (f32)H + 30.0f;

  const f32 W = 10.0f * (f32)width, D = 10.0f * (f32)depth;
  const f32 x0 = -W / 2, z0 = -D / 2, T = 10.0f * (f32)H;
  // Wall heights are measured from mid-height, because the walls node sits at T / 2. With H 9 and
  // H1 7, Y1 is 25, which is 70 above the ground.
  const f32 Y1 = 10.0f * (f32)H1 - T / 2, Y2 = 10.0f * (f32)H2 - T / 2;
  f32 xs[6], ys[4], zs[6];
  switch (shape) {
    case 1:
      xs[0] = x0, xs[1] = x0 + W;
      ys[0] = -T / 2, ys[1] = T / 2;
      zs[0] = z0, zs[1] = z0 + D;
      break;
    case 2:
      xs[0] = x0, xs[1] = x0 + W - 10, xs[2] = x0 + W;
      ys[0] = -T / 2, ys[1] = Y1, ys[2] = T / 2;
      zs[0] = z0, zs[1] = z0 + D;
      break;
    case 3:
      xs[0] = x0, xs[1] = x0 + 10, xs[2] = x0 + W - 10, xs[3] = x0 + W;
      ys[0] = -T / 2, ys[1] = Y1, ys[2] = T / 2;
      zs[0] = z0, zs[1] = z0 + 10, zs[2] = z0 + D - 10, zs[3] = z0 + D;
      break;
    case 4:
      xs[0] = x0, xs[1] = x0 + W - 20, xs[2] = x0 + W - 10, xs[3] = x0 + W;
      ys[0] = -T / 2, ys[1] = Y2, ys[2] = Y1, ys[3] = T / 2;
      zs[0] = z0, zs[1] = z0 + D;
      break;
    case 5:
      xs[0] = x0, xs[1] = x0 + 10, xs[2] = x0 + W - 10, xs[3] = x0 + W;
      ys[0] = -T / 2, ys[1] = Y2, ys[2] = Y1, ys[3] = T / 2;
      zs[0] = z0, zs[1] = z0 + D;
      break;
    default:  // 6 and 7
      xs[0] = x0, xs[1] = x0 + 10, xs[2] = x0 + 20, xs[3] = x0 + W - 20, xs[4] = x0 + W - 10, xs[5] = x0 + W;
      ys[0] = -T / 2, ys[1] = Y2, ys[2] = Y1, ys[3] = T / 2;
      zs[0] = z0, zs[1] = z0 + 10, zs[2] = z0 + 20, zs[3] = z0 + D - 20, zs[4] = z0 + D - 10, zs[5] = z0 + D;
      break;
  }
  const ShapeInfo& info = kShapes[shape];
  remapWalls(meshById(info.wallTemplate), info.vertexCount, xs, ys, zs);

  placement.yaw += 90.0f * (f32)rot;
  updateTransform(true);

  // The walls keep a pointer to wallMesh and take their bounds from it, so remapWalls must have
  // run by now.
  Placement at{0.0f, T / 2, 0.0f, 0.0f, 0.0f, 0.0f};
  Node::addChild(this, poolNew<HighriseWalls>(&at, &seed, TextureId(spec.wallTexture), &wallMesh), false, -1, true);

  boxCount = 0;
  const i32 storeys[3] = {H, H1, H2};
  for (int t = 0; t < info.tierCount; ++t) {
    const TierRow& row = info.tiers[t];
    TierRect outline = rectOf(row.o, width, depth);
    TierRect clip = row.c[0][0] == S ? outline : rectOf(row.c, width, depth);
    Box* slot = &boxes[boxCount++];
    RoofTop* tier = poolNew<RoofTop>(RandomState{randNext(&seed)}, (u16)roofVariant, roofKind, x0, z0,
                                     (u16)storeys[row.storey], outline, clip, slot, &spec);
    Node::addChild(this, tier, false, -1, true);
  }

  decorateFacades(width, depth, shape == 3 ? 1 : (shape >= 6 ? 2 : 0));
  // Shapes 3, 6 and 7 leave two opposite corners without a tier, so buildNow has to lay the ground
  // there.
  return shape != 3 && shape != 6 && shape != 7;
}

void Highrise::remapWalls(const Mesh* tmpl, i32 vertexCount, const f32* xs, const f32* ys, const f32* zs) {
  // The template is shared, so only the copied record is pointed at the tower's own arrays; the
  // normals are still read from the template.
  wallMesh = *tmpl;
  wallMesh.positions = wallPositions;
  wallMesh.texCoords = wallTexCoords;
  for (i32 v = 0; v < vertexCount; ++v) {
    const f32* src = &tmpl->positions[3 * v];
    // Template coordinates are 10 apart, and adding 5 before the division finds the nearest
    // lattice index: x 20 gives 25 / 10, or 2. z runs the other way, so -20 also gives 2.
    const i32 i = (i32)((src[0] + 5.0f) / 10.0f);
    const i32 j = (i32)((src[1] + 5.0f) / 10.0f);
    const i32 k = (i32)((5.0f - src[2]) / 10.0f);
    f32* p = &wallPositions[3 * v];
    p[0] = xs[i];
    p[1] = ys[j];
    p[2] = -zs[k];
    const f32* n = &tmpl->normals[3 * v];
    // The texture repeats every 5 units. The sign changes with the face so that, seen from
    // outside, u falls from left to right on all four sides.
    f32 u;
    if (n[0] < -0.5f) {
      u = -p[2] / 5.0f;
    } else if (n[0] > 0.5f) {
      u = p[2] / 5.0f;
    } else if (n[2] < -0.5f) {
      u = p[0] / 5.0f;
    } else {
      u = -p[0] / 5.0f;
    }
    wallTexCoords[2 * v] = u;
    wallTexCoords[2 * v + 1] = -p[1] / 5.0f;
  }
}

void Highrise::decorateFacades(i32 w, i32 d, i32 skip) {
  if (!(spec.styleBits & (HighriseStyle::WallSigns | HighriseStyle::Awnings))) return;
  i32 run = 0;
  Vec3 colour{0.0f, 0.0f, 0.0f};
  i32 style = 0;
  const f32 hw = 5.0f * (f32)w, hd = 5.0f * (f32)d;
  // The four loops go once round the block, so a run of awnings keeps its colour past a corner.
  // skip leaves out the cells beside the open corners: with skip 1 these are the ones at (0, 0)
  // and (w - 1, d - 1).
  for (i32 i = skip; i <= w - 1; ++i) {
    Vec3 b{-hw + 10.0f * (f32)i + 5.0f, 0.0f, -hd};
    decorateFacadeCell(&seed, &b, 0, &run, &colour, &style);
  }
  for (i32 j = 0; j <= d - 1 - skip; ++j) {
    Vec3 b{hw, 0.0f, -hd + 10.0f * (f32)j + 5.0f};
    decorateFacadeCell(&seed, &b, 270, &run, &colour, &style);
  }
  for (i32 i = w - 1 - skip; i >= 0; --i) {
    Vec3 b{-hw + 10.0f * (f32)i + 5.0f, 0.0f, hd};
    decorateFacadeCell(&seed, &b, 180, &run, &colour, &style);
  }
  for (i32 j = d - 1; j >= skip; --j) {
    Vec3 b{-hw, 0.0f, -hd + 10.0f * (f32)j + 5.0f};
    decorateFacadeCell(&seed, &b, 90, &run, &colour, &style);
  }
}

void Highrise::decorateFacadeCell(RandomState* g, const Vec3* base, i32 yaw, i32* run, Vec3* colour, i32* style) {
  if (spec.styleBits & HighriseStyle::WallSigns) {
    if ((randNext(g) & 15) == 0) {
      // Signs hang at a whole height from 8 to 20, whatever the storey count.
      const i32 h = 8 + (i32)((randNext(g) * 13) >> 15);
      const u32 b = randNext(g);
      Placement at{base->x, base->y + (f32)h, base->z, 0.0f, (f32)yaw, 0.0f};
      Node* sign;
      if (b & 1) {
        sign = poolNew<WallNeon1>(RandomState{randNext(g)}, &at);
      } else {
        sign = poolNew<WallNeon2>(RandomState{randNext(g)}, &at);
      }
      Node::addChild(this, sign, false, -1, true);
    }
  }
  if (spec.styleBits & HighriseStyle::Awnings) {
    // While a run lasts no draw is made here. Otherwise about one cell in 7 starts a run of 2 to 4
    // awnings, which share one colour and style.
    if (*run == 0 && ((randNext(g) * 7) >> 15) == 0) {
      *run = 2 + (i32)((randNext(g) * 3) >> 15);
      const f32* c = awningColours() + 3 * ((randNext(g) * 7) >> 15);
      *colour = Vec3{c[0], c[1], c[2]};
      *style = (i32)(randNext(g) & 3);
    }
    if (*run > 0) {
      Placement at{base->x, base->y, base->z, 0.0f, (f32)yaw, 0.0f};
      Node::addChild(this, poolNew<Awning>(&at, (u8)*style, colour), false, -1, true);
      *run -= 1;
    }
  }
}

// ---- HighriseWalls ----

HighriseWalls::HighriseWalls(const Placement* p, RandomState* seed, TextureId texture_, const Mesh* mesh_)
    : Node(p), texture((u16)texture_), mesh(mesh_) {
  // Each channel lands between 0.66 and about 0.99. The draws advance the tower's seed, so they
  // come before those of the roof tiers.
  for (f32& c : colour) c = (f32)(randNext(seed) & 0xff) / 768.0f + 0.66f;
}

void HighriseWalls::onTransformed() {
  Box local;
  meshBounds(&local, mesh);
  setLocalBox(this, &local);
}

void HighriseWalls::draw() {
  gRenderer->bindTexture(TextureId::Reflection, false);
  glColor4f(colour[0], colour[1], colour[2], 1.0f);
  glPushMatrix();
  glMultMatrixf(world.m);
  gRenderer->drawMeshReflective(this, mesh);
  glPopMatrix();
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  // The second pass covers the same surface, and equal depth passes only under GL_LEQUAL. Depth
  // writes are off because the first pass has already laid the depth down.
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthFunc(GL_LEQUAL);
  gRenderer->bindTexture(TextureId(texture), true);
  meshDrawAt(&world, mesh);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDepthFunc(GL_LESS);
}

void HighriseWalls::drawShadow() {
  meshDrawProjectedAt(&world, mesh);
}

void placeSmallTower(RandomState* seed, Node* parent) {
  // With no style bits, shape 1 is the only choice and there are no signs or awnings. Equal storey
  // limits fix H at 1, and the -1 below means no ground slab.
  static const HighriseSpec kSpec = {0, 1, 1, 9, 0xff};
  Highrise* tower = poolNew<Highrise>(&kSpec, 3, RandomState{randNext(seed)}, 3, (i16)-1, (u16)0);
  Node::addChild(parent, tower, false, -1, true);
}
