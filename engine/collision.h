#pragma once
// Collision queries: an axis-aligned box swept along a segment or placed at a
// point, run down the world tree with Node::collideTree. Each provider tests it
// in its own frame against its own local box.
#include "base/math.h"
#include "base/types.h"

class Node;
struct CollisionQuery;

struct CollisionKind {
  static constexpr u32 Downwash = 0x1;
  static constexpr u32 Landable = 0x2;
  static constexpr u32 Obstacle = 0x4;
  static constexpr u32 Solid = 0x8;
  static constexpr u32 Glass = 0x10;
  static constexpr u32 Metal = 0x20;
  static constexpr u32 Splinter = 0x40;
  static constexpr u32 Water = 0x80;
  static constexpr u32 Pickup = 0x100;
  static constexpr u32 NoDecal = 0x200;
  static constexpr u32 Hostile = 0x400;
  static constexpr u32 Player = 0x800;
  static constexpr u32 Skylight = 0x1000;
  static constexpr u32 Unit = 0x2000;
};

struct CollisionHit {
  Vec3 point;   // world
  Vec3 normal;  // world, unit face normal
  f32 distance; // unclipped sweeps only: the hit box centre's distance from the query line
  u32 kinds;    // the provider's whole set
  Node* node;   // the provider
  CollisionQuery* query;
};

class ColCallback {
public:
  // Called once per provider box touched, in tree order. Must not release the
  // node being tested: the walk reads its next sibling after the call.
  virtual void onHit(const CollisionHit* hit) = 0;

protected:
  ColCallback() = default;
  ~ColCallback() = default;
};

struct CollisionQuery {
  static constexpr u8 Sweep = 0;
  static constexpr u8 Point = 1;

  u8 kind;
  u8 clipToHit;     // each hit moves the end there, so later hits can only be nearer
  Vec3 localStart;  // scratch: the query in the tested provider's frame
  Vec3 localEnd;
  Vec3 start;
  Vec3 end;         // zero for a point query
  Vec3 halfExtent;
  f32 halfExtentLength;
  Box bounds;       // world box of start and end; not shrunk by clipping
  Sphere boundsSphere;
  ColCallback* callback;
  u32 mask;         // CollisionKind
};

void makeSweepQuery(CollisionQuery* out, Vec3 start, Vec3 end, Vec3 halfExtent, ColCallback* callback, u32 mask);
void makePointQuery(CollisionQuery* out, Vec3 point, Vec3 halfExtent, ColCallback* callback, u32 mask);
// The half extent is not turned: the query box is axis-aligned in each provider's frame.
void queryToLocal(CollisionQuery* query, const Mat4* inverseWorld);
void collideQueryBox(CollisionQuery* query, const Mat4* world, Node* node, const Box* localBox, u32 kinds);
bool sweepBoxHit(const Box* local, Vec3 start, Vec3 end, Vec3 halfExtent, CollisionHit* out);
bool pointBoxHit(const Box* local, Vec3 point, Vec3 halfExtent, CollisionHit* out);

// The usual Node::collide of a provider with one local box: when the query's
// mask shares a bit with kinds, bring the query into the node's frame and test.
void collideLocalBox(CollisionQuery* query, Node* node, const Box* localBox, u32 kinds);
