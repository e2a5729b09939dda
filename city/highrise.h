#pragma once
// Tower blocks: tinted glass walls stretched from a small lattice template,
// one to five roof tiers, and shop signs and awnings along the street-level
// facades. Everything is drawn from the tower's own seed on its first draw,
// so one seed always gives the same building under the same child ids.
#include "base/math.h"
#include "base/types.h"
#include "engine/gfx/texture.h"
#include "engine/mesh_data.h"
#include "engine/node.h"

struct HighriseStyle {
  static constexpr u32 Setback = 0x1;
  static constexpr u32 Step = 0x2;
  static constexpr u32 Terraces = 0x4;
  static constexpr u32 WallSigns = 0x8;
  static constexpr u32 RoofNeon = 0x10;
  static constexpr u32 Awnings = 0x20;
};

// The look of a tower block; neonStyle 0xff lets every rim choose its own.
struct HighriseSpec {
  u32 styleBits;
  u16 minStoreys;
  u16 maxStoreys;
  u16 wallTexture;
  u8 neonStyle;
};

// Cells x .. x + w - 1 and z .. z + d - 1 of the tower's grid.
struct TierRect {
  u16 x, z, w, d;
};

// Vertex count of the largest wall template.
constexpr int kHighriseWallVertices = 76;

class Highrise : public Node {
public:
  RandomState seed;
  i32 width;
  i32 depth;
  i16 groundTexture;
  u16 roofKind;
  u32 roofVariant = 0;
  f32 heightBound = 140.0f;
  HighriseSpec spec;
  Mesh wallMesh{};  // the template's record, pointing at the two arrays below
  f32 wallPositions[3 * kHighriseWallVertices];
  f32 wallTexCoords[2 * kHighriseWallVertices];
  i32 boxCount = 0;
  Box boxes[5];
  u8 built = 0;

  Highrise(const HighriseSpec* spec, i32 depth, RandomState seed, i32 width, i16 groundTexture, u16 kind);

  u16 chooseRoofVariant(u16 kind);
  void onTransformed() override;
  void draw() override;
  void collide(CollisionQuery* query) override;
  // The lazy build without GL: the draw calls it once; tests and tools call
  // it to force the build.
  void buildNow();
  bool build();
  void remapWalls(const Mesh* wallTemplate, i32 vertexCount, const f32* xs, const f32* ys, const f32* zs);
  void decorateFacades(i32 width, i32 depth, i32 skip);
  void decorateFacadeCell(RandomState* seed, const Vec3* base, i32 yaw, i32* awningRun, Vec3* awningColour,
                          i32* awningStyle);
};

// The glass: a reflection layer tinted from the tower's seed under the
// window texture, blended on top.
class HighriseWalls : public Node {
public:
  u16 texture;
  f32 colour[3];
  const Mesh* mesh;

  HighriseWalls(const Placement* placement, RandomState* seed, TextureId texture, const Mesh* mesh);
  void onTransformed() override;
  void draw() override;
  void drawShadow() override;
};

// A 3 x 3 one-storey block on a plain parent node.
void placeSmallTower(RandomState* seed, Node* parent);

// The wall arrays make the tower one of the largest pooled objects: on 64-bit
// it lands in the largest class with a few bytes to spare. Should it ever
// outgrow it, the arrays move to a second pooled block owned by the tower.
QD_POOLED(Highrise);
QD_POOLED(HighriseWalls);
