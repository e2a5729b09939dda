#pragma once
// Id-keeping stand-ins for the city objects that later issues build in full
// (suburbs, car parks, props, trees, palms, water). Each has its
// class's constructor, its real box and collision kinds, and attaches no
// children of its own that would move an id; so the ids the missions walk and
// the collisions the helicopter meets are right already, and each class can
// be replaced by its full version without touching the builders.
//
// Lazy builders (SuburbanEstate, CarParkStrip) keep only their seed
// and size. buildNow() (fill() for the strip) is their build entry without
// GL: the draw calls it once and tests and tools call it to force the build.
// The estate stand-in builds no children yet, so it only marks it built and
// shows a lawn.
#include "city/highrise.h"
#include "engine/gfx/genmesh.h"
#include "engine/gfx/texture.h"
#include "base/math.h"
#include "engine/node.h"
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

// Tree crown at the placement's height; collides along its trunk segment.
class Tree : public Node {
public:
  RandomState seed;
  f32 scale;
  Tree(RandomState seed, f32 scale, const Placement* placement);
  void onTransformed() override;
  void draw() override;
  void collide(CollisionQuery* query) override;
};

class Palm : public Node {
public:
  RandomState seed;
  f32 scale;
  Palm(RandomState seed, f32 scale, const Placement* placement);
  void onTransformed() override;
  void draw() override;
  void collide(CollisionQuery* query) override;
};

// A basin's water sheet: no bounds (never culled), no collision (the area
// answers for the water).
class Water : public Node {
public:
  const Mesh* mesh;
  f32 offset[3];
  Water(const Mesh* mesh, const Placement* placement, const Vec3* offset);
  void onTransformed() override;
  void draw() override;
};

// Suburban plot of w x h cells (at most 6 x 6), built lazily.
class SuburbanEstate : public Node {
public:
  RandomState seed;
  i32 sizeX;
  i32 sizeZ;
  u32 flags;
  u8 built = 0;

  SuburbanEstate(const Placement* placement, RandomState seed, i32 sizeX, i32 sizeZ, const u32* flags);
  void onTransformed() override;
  void draw() override;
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

class Road;

// The quay under a water-side street: the pier wall along the water's edge.
// The quay furniture and the moored ships come with the harbour work; they
// follow the wall in id order, so nothing built now moves.
class PierDecoration : public Node {
public:
  PierDecoration();
  void onTransformed() override;  // the road's box and sphere
  // Called by Road::lay: cells = length / 10, midpoint in the road's frame,
  // yaw = -90 x the road's direction.
  static void build(Road* road, i32 cells, const Vec3* midpoint, f32 yaw);
};

// Forces every lazy builder in the subtree (no GL).
void buildLazyNow(Node* root);

QD_POOLED(MeshProp);
QD_POOLED(Signpost);
QD_POOLED(Antenna);
QD_POOLED(WindTurbine);
QD_POOLED(Tree);
QD_POOLED(Palm);
QD_POOLED(Water);
QD_POOLED(SuburbanEstate);
QD_POOLED(CarParkStrip);
QD_POOLED(Birds);
QD_POOLED(PierDecoration);
