#pragma once
// Id-keeping stand-ins for the city objects that later issues build in full
// (towers, suburbs, car parks, props, trees, palms, water). Each has its
// class's constructor, its real box and collision kinds, and attaches no
// children of its own that would move an id; so the ids the missions walk and
// the collisions the helicopter meets are right already, and each class can
// be replaced by its full version without touching the builders.
//
// Lazy builders (Highrise, SuburbanEstate, CarParkStrip) keep only their seed
// and size. buildNow() (fill() for the strip) is their build entry without
// GL: the draw calls it once and tests and tools call it to force the build.
// The tower and estate stand-ins build no children yet, so it only marks them
// built; a tower stand-in shows its parcel's ground (when it has one) and an
// estate a lawn.
#include "engine/gfx/genmesh.h"
#include "engine/gfx/texture.h"
#include "base/math.h"
#include "engine/node.h"
#include "city/harbour.h"
#include "city/suburban_estate.h"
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

// Road sign gantry; only the board (above 5.5) is hit.
class Signpost : public GenMesh {
public:
  Box hitBox;
  explicit Signpost(const Placement* placement);
  void onTransformed() override;
  void collide(CollisionQuery* query) override;
};

class Antenna : public MeshProp {
public:
  explicit Antenna(const Placement* placement);
};

// Sits at the hub, 50 above the given placement; tower plus nacelle boxes.
class WindTurbine : public MeshProp {
public:
  explicit WindTurbine(const Placement* placement);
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

// A flock circling at the placement; no collision.
class Birds : public Node {
public:
  u32 phase;
  f32 radius;
  Birds(const Placement* placement, RandomState seed, f32 radius);
  void onTransformed() override;
  void draw() override;
};

// Forces every lazy builder in the subtree (no GL).
void buildLazyNow(Node* root);

QD_POOLED(MeshProp);
QD_POOLED(Signpost);
QD_POOLED(Antenna);
QD_POOLED(WindTurbine);
QD_POOLED(Highrise);
QD_POOLED(CarParkStrip);
QD_POOLED(Birds);
