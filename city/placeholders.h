#pragma once
// Id-keeping stand-ins for what the city still lacks in full (the car-park
// strip) and the model prop base the roof props share. Each has its class's
// constructor, its real box and collision kinds, and attaches no children of
// its own that would move an id.
//
// Lazy builders (Highrise, RoofTop, SuburbanEstate, CarParkStrip, ShipLine)
// keep only their seed and size. buildNow() (fill() for the strip) is their
// build entry without GL: the draw calls it once and tests and tools call it
// to force the build. The finished classes of the towers, harbour, suburbs,
// scenery, sway and water follow through the includes below, so the builders
// see them all here.
#include "engine/gfx/genmesh.h"
#include "engine/gfx/texture.h"
#include "base/math.h"
#include "engine/node.h"
#include "city/harbour.h"
#include "city/highrise.h"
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
QD_POOLED(CarParkStrip);
