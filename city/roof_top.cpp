/*
 * Builds one roof tier in two stages. The constructor works out the tier's volume and hands the
 * tower a box for the part below it; the first draw then adds rims, floor, neon and furniture as
 * child nodes and clears its own draw flag. Both stages take numbers from the one seed member, so
 * adding, removing or reordering a draw changes what comes after it. Outline and clip are in cells
 * of 10 units.
 */
#include "city/roof_top.h"

#include "city/furnishing.h"
#include "city/neon.h"
#include "engine/gfx/genmesh.h"

namespace {

inline i32 imax(i32 a, i32 b) { return a > b ? a : b; }
inline i32 imin(i32 a, i32 b) { return a < b ? a : b; }
inline f32 fmax2(f32 a, f32 b) { return a > b ? a : b; }
inline f32 fmin2(f32 a, f32 b) { return a < b ? a : b; }

GenMeshShadowLOD* rimPiece(Node* tier, const Mesh* nearMesh, const Mesh* farMesh, TextureId texture, f32 x,
                           f32 y, f32 z, f32 yaw) {
  Placement at{x, y, z, 0.0f, yaw, 0.0f};
  GenMeshShadowLOD* piece = poolNew<GenMeshShadowLOD>(&at, nearMesh, texture, 0u);
  piece->far = 0;
  piece->farMesh = farMesh;
  piece->nearMesh = nearMesh;
  Node::addChild(tier, piece, false, -1, true);
  return piece;
}

}  // namespace

RoofTop::RoofTop(RandomState seed_, u16 variant_, u16 kind_, f32 originX_, f32 originZ_, u16 storey_,
                 TierRect outline_, TierRect clip_, Box* highriseBox, const HighriseSpec* spec_)
    : Node(), seed(seed_), variant(variant_), kind(kind_), originX(originX_), originZ(originZ_),
      storey(storey_), outline(outline_), clip(clip_), spec(*spec_) {
  const TierRect& O = outline;
  const TierRect& C = clip;
  // The roof is the overlap of outline and clip. An outline from cell 2 to 8 and a clip from 4 to
  // 14 give 40 to 80 units from originX.
  zone.min[0] = originX + 10.0f * (f32)imax(O.x, C.x);
  zone.max[0] = originX + 10.0f * (f32)imin(O.x + O.w, C.x + C.w);
  zone.min[2] = originZ + 10.0f * (f32)imax(O.z, C.z);
  zone.max[2] = originZ + 10.0f * (f32)imin(O.z + O.d, C.z + C.d);
  zone.min[1] = 10.0f * (f32)storey;
  zone.max[1] = 10.0f * (f32)storey + 30.0f;
  zone.valid = 1;
  *highriseBox = zone;
  // Same footprint as the zone, but from the ground up to the roof level where the zone begins.
  highriseBox->min[1] = 0.0f;
  highriseBox->max[1] = 10.0f * (f32)storey;
  if (spec.neonStyle != 0xff) {
    Vec3 c;
    randomNeonColour(&c, &seed);
    neonColour[0] = c.x, neonColour[1] = c.y, neonColour[2] = c.z;
  }
}

void RoofTop::onTransformed() {
  // The zone stays in the tower's frame and is transformed afresh each time, so repeated moves
  // don't add up.
  boxTransform(&zone, &box, &world);
  sphereFromBox(&sphere, &box);
}

void RoofTop::draw() { buildNow(); }

void RoofTop::buildNow() {
  if (built) return;
  // Set before building, so a second call, from draw or from outside, adds no second set of
  // children.
  built = 1;
  clearPassFlags(PassFlag::Draw);
  build();
}

void RoofTop::build() {
  const f32 x0 = originX + 5.0f, z0 = originZ + 5.0f;
  const f32 Y = 10.0f * (f32)storey;
  const TextureId rimTexture(TextureId::RoofRim0 + variant), roofTexture(TextureId::Paving0 + variant);
  const i32 ox = outline.x, oz = outline.z, ow = outline.w, od = outline.d;
  const i32 cx = clip.x, cz = clip.z, cw = clip.w, cd = clip.d;
  const Mesh* corner = meshById(MeshId::RoofCorner);
  const Mesh* cornerFlat = meshById(MeshId::RoofCornerFlat);

  // A corner piece is placed only if the outline's own corner is not cut off by the clip on either
  // of its two sides.
  if (ox >= cx && oz >= cz)
    rimPiece(this, corner, cornerFlat, rimTexture, x0 + 10.0f * ox, Y, z0 + 10.0f * oz, 90.0f);
  if (ox + ow <= cx + cw && oz >= cz)
    rimPiece(this, corner, cornerFlat, rimTexture, x0 + 10.0f * (ox + ow - 1), Y, z0 + 10.0f * oz, 0.0f);
  if (ox + ow <= cx + cw && oz + od <= cz + cd)
    rimPiece(this, corner, cornerFlat, rimTexture, x0 + 10.0f * (ox + ow - 1), Y, z0 + 10.0f * (oz + od - 1),
             270.0f);
  if (ox >= cx && oz + od <= cz + cd)
    rimPiece(this, corner, cornerFlat, rimTexture, x0 + 10.0f * ox, Y, z0 + 10.0f * (oz + od - 1), 180.0f);

  // The straight run leaves out the corner cell at each end and is then cut to the clip. An
  // outline from cell 0, 6 wide and unclipped, gives 1 to 5, so lenX is 4.
  const f32 fx0 = fmax2((f32)(ox + 1), (f32)cx), fx1 = fmin2((f32)(ox + ow - 1), (f32)(cx + cw));
  const f32 lenX = fx1 - fx0;
  const f32 fz0 = fmax2((f32)(oz + 1), (f32)cz), fz1 = fmin2((f32)(oz + od - 1), (f32)(cz + cd));
  const f32 lenZ = fz1 - fz0;
  // Middle of the run, measured from the centre of cell 0: for cells 1 to 4 that is 2.5 cells, or
  // 25 units from x0.
  const f32 X = x0 + 10.0f * (fx0 + (lenX - 1.0f) * 0.5f);
  const f32 Z = z0 + 10.0f * (fz0 + (lenZ - 1.0f) * 0.5f);

  if (lenX > 0.0f) {
    const Mesh* nearMesh = RoofEdge::get(lenX);
    const Mesh* farMesh = RoofEdge_Lo::get(lenX);
    // An edge is built only where the clip's side lies on the outline's.
    if (cz == oz) placeNeonRow(rimPiece(this, nearMesh, farMesh, rimTexture, X, Y, z0 + 10.0f * oz, 0.0f), (i32)lenX);
    if (cz + cd == oz + od)
      placeNeonRow(rimPiece(this, nearMesh, farMesh, rimTexture, X, Y, z0 + 10.0f * (oz + od - 1), 180.0f),
                   (i32)lenX);
  }
  if (lenZ > 0.0f) {
    const Mesh* nearMesh = RoofEdge::get(lenZ);
    const Mesh* farMesh = RoofEdge_Lo::get(lenZ);
    if (cx == ox) placeNeonRow(rimPiece(this, nearMesh, farMesh, rimTexture, x0 + 10.0f * ox, Y, Z, 90.0f), (i32)lenZ);
    if (cx + cw == ox + ow)
      placeNeonRow(rimPiece(this, nearMesh, farMesh, rimTexture, x0 + 10.0f * (ox + ow - 1), Y, Z, 270.0f),
                   (i32)lenZ);
    if (lenX > 0.0f) {
      Placement at{X, Y, Z, 0.0f, 0.0f, 0.0f};
      Node::addChild(this, poolNew<GenMeshShadow>(&at, Roof::get(lenX, lenZ), roofTexture, 0u), false, -1, true);
    }
  }
  ParcelPalette palette;
  palette.fill(kind, (u16)randNext(&seed));
  const Vec3 lo{zone.min[0] + 1.5f, zone.min[1], zone.min[2] + 1.5f};
  const Vec3 hi{zone.max[0] - 1.5f, zone.min[1], zone.max[2] - 1.5f};
  fillParcel(&palette, this, &lo, &hi);
}

void RoofTop::placeNeonRow(Node* rim, i32 cells) {
  i32 style = spec.neonStyle;
  // With style 0xff each rim gets its own colour and style. These draws happen even if the roof
  // has no neon, so the later furniture doesn't depend on the RoofNeon bit.
  if (style == 0xff) {
    Vec3 c;
    randomNeonColour(&c, &seed);
    neonColour[0] = c.x, neonColour[1] = c.y, neonColour[2] = c.z;
    style = (i32)(randNext(&seed) & 3);
  }
  if (!(spec.styleBits & HighriseStyle::RoofNeon)) return;
  // Slots are 14.2857 apart and centred on the rim. Four cells give 4.2, so 4 slots at about
  // -21.4, -7.1, 7.1 and 21.4.
  const i32 n = (i32)((f32)cells * 0.7f + 1.4f);
  const Vec3 colour{neonColour[0], neonColour[1], neonColour[2]};
  for (i32 i = 0; i < n; ++i) {
    // About one slot in four gets a sign.
    if ((randNext(&seed) & 3) != 0) continue;
    Placement at{(f32)i * 14.2857f - (f32)(n - 1) * 7.14285f, 1.0f, -4.0f, 0.0f, 0.0f, 0.0f};
    NeonFrame* sign = poolNew<NeonFrame>(RandomState{randNext(&seed)}, style, &at, &colour);
    Node::addChild(rim, sign, true, -1, true);
  }
}
