#pragma once
// Id-keeping stand-ins for the towers (the next city work builds them in
// full), the car-park strip and the model prop base the roof props share.
// Each has its class's constructor, its real box and collision kinds, and
// attaches no children of its own that would move an id.
//
// Lazy builders (Highrise, SuburbanEstate, CarParkStrip, ShipLine) keep only
// their seed and size. buildNow() (fill() for the strip) is their build
// entry without GL: the draw calls it once and tests and tools call it to
// force the build. The tower stand-in builds no children yet, so it only
// marks itself built and shows its parcel's ground (when it has one).
// The finished classes of the harbour, suburbs, scenery, sway and water
// follow through the includes below, so the builders see them all here.
#include "engine/gfx/genmesh.h"
#include "engine/gfx/texture.h"
#include "base/math.h"
#include "engine/node.h"
#include "city/harbour.h"
#include "city/suburban_estate.h"
#include "city/scenery_props.h"
#include "city/sway.h"
#include "city/water.h"
#include "base/types.h"

struct Mesh;

// A prop drawn from one embedded model with one texture, colliding with the
// model's bounds when kinds holds a bit.
class MeshProp : public Node {
public:
  const Mesh* mesh;
  u32 kinds;
  u16 texture;
  u8 repeat;
  u8 nearest = 0;

  MeshProp(const Placement* placement, const Mesh* mesh, TextureId texture, u32 kinds, bool repeat);
  void onTransformed() override;
  void draw() override;
  void collide(CollisionQuery* query) override;
};

// The look of a tower block (style bits, storey range, wall texture, neon
// style with 0xff = random).
struct HighriseSpec {
  u8 styleBits;
  u8 minStoreys;
  u8 maxStoreys;
  u8 wallTexture;
  u8 neonStyle;
};

// Tower block on a width x depth parcel. Until it is built its box is the
// whole parcel up to 140 and it answers no collision (no tiers yet).
class Highrise : public Node {
public:
  RandomState seed;
  i32 width;
  i32 depth;
  i16 groundTexture;
  u16 kind;
  f32 heightBound = 140.0f;
  HighriseSpec spec;
  i32 boxCount = 0;
  Box boxes[5];
  u8 built = 0;

  Highrise(const HighriseSpec* spec, i32 depth, RandomState seed, i32 width, i16 groundTexture, u16 kind);
  void onTransformed() override;
  void draw() override;
  void collide(CollisionQuery* query) override;
  // GL-free build entry (see the top of this file).
  virtual void buildNow();
};

// One row of nine parking bays; the bays are filled with parked cars from the
// strip's own seed on its first draw (or fill()), so the same strip always
// gets the same cars under the same ids. It never collides.
class CarParkStrip : public MeshProp {
public:
  RandomState seed;
  u8 filled = 0;
  CarParkStrip(const Placement* placement, u32 seed);
  void draw() override;
  // Fills the nine bays once; issues no GL.
  void fill();
};

// Forces every lazy builder in the subtree (no GL).
void buildLazyNow(Node* root);

QD_POOLED(MeshProp);
QD_POOLED(Highrise);
QD_POOLED(CarParkStrip);
