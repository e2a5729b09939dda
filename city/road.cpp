/*
 * Builds street segments between crossings and moves them in and out of the scene. layRoadChain
 * walks from crossing to crossing, gives each segment its geometry and owner, and lays a pair as
 * soon as the opposite segment is waiting too. A set owner means claimed and waiting; lay clears
 * it and builds the contents, detach sets it again, and unlinkRoadChain clears it for the side
 * given up. Modifiers survive this round trip under the child id, which depends only on start
 * point and direction.
 */
#include "city/road.h"

#include <cmath>

#include "city/area.h"
#include "city/props.h"
#include "city/harbour.h"
#include "city/xing.h"
#include "engine/egg.h"
#include "engine/globals.h"
#include "engine/gfx/genmesh.h"
#include "engine/mesh_data.h"
#include "rules/mission.h"  // the mission hooks; they move to rules/ with the layering

Vec3 roadDirectionVector(RoadDirection d) {
  switch (d & 3) {
    case 0: return Vec3{-1.0f, 0.0f, 0.0f};
    case 1: return Vec3{0.0f, 0.0f, -1.0f};
    case 2: return Vec3{1.0f, 0.0f, 0.0f};
    default: return Vec3{0.0f, 0.0f, 1.0f};
  }
}

static RoadDirection directionBetween(const Xing* from, const Xing* to) {
  if (to->x > from->x) return 2;
  if (to->x < from->x) return 0;
  return to->z >= from->z ? 3 : 1;
}

static u16 cellLength(const Xing* from, const Xing* to) {
  i32 d = from->x != to->x ? to->x - from->x : to->z - from->z;
  // Ten units per cell: x 3 to x 7 gives 40.
  return (u16)(10 * (d < 0 ? -d : d));
}

Road::Road(Xing* from_, Xing* to_) : from(from_), to(to_) {
  direction = directionBetween(from_, to_);
  length = cellLength(from_, to_);
}

Road::Road(const Vec3* start_, const Vec3* dir_, Xing* from_, Xing* to_, u16 length_, f32 width_,
           u8 flags_)
    : from(from_), to(to_), start(*start_), dir(*dir_), width(width_), length(length_), flags(flags_) {
  direction = directionBetween(from_, to_);
}

void Road::onTransformed() {
  f32 len = (f32)length;
  // The corner opposite start: along the road, width to its right and 11 up. With start 0, dir +x,
  // length 100, width 10 and no transform, the box becomes x -10 to 110, y 0 to 11, z -10 to 20.
  Vec3 endLocal{start.x + dir.x * len - width * dir.z, start.y + dir.y * len + 11.0f,
                start.z + dir.z * len + width * dir.x};
  Vec3 a, b;
  transformPoint(&a, &world, &start);
  transformPoint(&b, &world, &endLocal);
  Vec3 e{10.0f * (dir.x - dir.z), 0.0f, 10.0f * (dir.x + dir.z)};
  Vec3 p{a.x - e.x, a.y - e.y, a.z - e.z};
  Vec3 q{b.x + e.x, b.y + e.y, b.z + e.z};
  for (int i = 0; i < 3; i++) {
    f32 u = (&p.x)[i], v = (&q.x)[i];
    box.min[i] = u < v ? u : v;
    box.max[i] = u < v ? v : u;
  }
  box.valid = 1;
  sphereFromBox(&sphere, &box);
  rotateVector(&worldDir, &world, &dir);
}

Road* Road::splitAt(Road* road, Xing* at, u16 firstLength, u16 secondLength) {
  f32 f = (f32)firstLength;
  Vec3 s{road->start.x + road->dir.x * f, road->start.y + road->dir.y * f, road->start.z + road->dir.z * f};
  // Must read road->to before it is overwritten below. The crossings' road tables are not changed
  // here, so that is left to the caller.
  Road* beyond = poolNew<Road>(&s, &road->dir, at, road->to, secondLength, road->width, road->flags);
  beyond->owner = road->owner;
  road->to = at;
  road->length = firstLength;
  return beyond;
}

Vec3 Road::midpoint(const Road* road) {
  f32 half = (f32)road->length / 2.0f;
  return Vec3{road->start.x + road->dir.x * half, road->start.y + road->dir.y * half,
              road->start.z + road->dir.z * half};
}

u16 Road::childIdFor(const Road* road) {
  // The 0.1 keeps a start such as 29.9999 from falling to 29. Start (30, 0, -10) in direction 2
  // gives 2000 + 80 + 2 = 2082.
  i64 sx = (i64)std::floor((f64)road->start.x + 0.1);
  i64 sz = (i64)std::floor((f64)road->start.z + 0.1);
  return (u16)((2000 + 4 * (sx + sz) + road->direction) & 0xffff);
}

// The land side opposite a water side runs as a quay. Both roads of the pair
// get it before either is attached, so the land road's box, lanes and
// traffic are the same whichever side was claimed first.
static void markQuayPair(Road* a, Road* b) {
  for (int i = 0; i < 2; i++) {
    Road* water = i == 0 ? a : b;
    Road* land = i == 0 ? b : a;
    if ((water->flags & RoadFlags::WaterSide) && !(land->flags & RoadFlags::WaterSide)) {
      land->flags |= RoadFlags::Quay;
      if ((f64)land->width < 9.0) land->width = 9.0f;
    }
  }
}

static void attachPiece(Node* parent, Node* piece, bool growBounds, int index) {
  Node::addChild(parent, piece, growBounds, index, true);
}

void Road::lay(Road* road, Road* opposite) {
  Node* area = road->owner;
  u16 id = childIdFor(road);
  // detach files the modifiers under the same id, so a segment laid again gets back what it had.
  Egg* mods = area->takeModifiers(id);
  Node::addChild(area, road, false, id, false);
  road->nextChildId = 1;
  road->owner = nullptr;

  Vec3 mid = midpoint(road);
  if ((road->flags & RoadFlags::WaterSide) && !(opposite->flags & RoadFlags::WaterSide)) {
    markQuayPair(road, opposite);
    PierDecoration::build(road, road->length / 10, &mid, (f32)(-90 * (i32)road->direction));
  }

  Vec3 right{-road->dir.z, 0.0f, road->dir.x};
  f32 yaw = (f32)(90 * (2 - (i32)road->direction));
  if (road->flags & RoadFlags::Paved) {
    Placement p{mid.x + 5.0f * right.x, mid.y, mid.z + 5.0f * right.z, 0.0f, yaw, 0.0f};
    const Mesh* m = Roof::get((f32)(road->length / 10), 1.0f);
    attachPiece(area, poolNew<GenMeshShadow>(&p, m, TextureId::KerbRoad, 0x48u), true, 0);
    if (opposite->flags & RoadFlags::Paved) {
      Node* wall = poolNew<Node>(mid.x + 10.0f * right.x, mid.y, mid.z + 10.0f * right.z, 0.0f, yaw, 0.0f);
      Node::addChild(road, wall, false, -1, true);
      // Pieces are centred on the wall: length 100 gives n = 5 and offsets -40, -20, 0, 20, 40.
      i32 n = road->length / 20;
      for (i32 k = 0; k < n; k++) {
        Placement wp{(f32)(10 - 10 * n + 20 * k), 0.0f, 0.0f, 0.0f, -90.0f, 0.0f};
        Node* piece = poolNew<GenMeshShadow>(&wp, meshById(MeshId::QuayWall), TextureId::RivetedMetal, 0x28u);
        Node::addChild(wall, piece, true, -1, true);
        Placement r1{-5.75f, 5.5f, 4.25f, 0.0f, 0.0f, 0.0f};
        Placement r2{-5.75f, 5.5f, -4.25f, 0.0f, 0.0f, 0.0f};
        Node::addChild(piece, poolNew<GenMeshShadow>(&r1, meshById(MeshId::QuayRail), TextureId::RivetedMetal, 0x28u),
                       true, -1, true);
        Node::addChild(piece, poolNew<GenMeshShadow>(&r2, meshById(MeshId::QuayRail), TextureId::RivetedMetal, 0x28u),
                       true, -1, true);
      }
    }
  }

  // 5 is WaterSide | Closed, the segments without traffic.
  if ((road->flags & 5) == 0) GameGlobals::mission->populateRoad(road);

  // Applied last, when the segment has its contents. Each egg is cut from the list before apply,
  // so the loop does not touch it afterwards.
  while (Egg* e = mods) {
    mods = e->nextEgg;
    e->nextEgg = nullptr;
    e->apply(road);
  }
}

void Road::detach(Road* road) {
  road->flags &= (u8)~RoadFlags::Quay;
  for (Node* c = road->firstChild; c;) {
    Node* next = c->nextSibling;
    c->release();
    c = next;
  }
  // Read before unlink and the reset below. The area becomes the owner again, so the pair can be
  // laid once the other side is claimed anew.
  Node* parent = road->parent;
  road->owner = static_cast<Area*>(parent);
  road->unlink();
  if (road->eggs) {
    parent->addBasket(road->childId, road->eggs);
    road->eggs = nullptr;
  }
  road->parent = nullptr;
}

void Road::decorate(Road* road) {
  if (road->dir.x < 0.0f || road->dir.z < 0.0f) return;
  if ((f64)road->width < 10.0 || road->length < 50) return;
  // Leaves 20 units free at each end: length 100 gives n = 6, d = 30, props from -20 to 20 and
  // signposts at -30 and 30.
  i32 n = (road->length - 40) / 10;
  f32 d = (f32)((road->length - 40) / 2);
  Vec3 mid = midpoint(road);
  f32 yaw = road->dir.z != 0.0f ? 90.0f : 0.0f;
  // Seeded from the start point and direction, so a rebuild gets the same median. The step through
  // i32 matters: converting a negative double straight to u32 is undefined.
  RandomState g{(u32)(i32)(((f64)road->start.z + (f64)road->dir.z) * 0.13 +
                           ((f64)road->start.x + (f64)road->dir.x) * 0.7)};
  if ((randNext(&g) & 3) == 0) return;

  Placement mp{mid.x, mid.y + 0.25f, mid.z, 0.0f, yaw, 0.0f};
  Node* median = (randNext(&g) & 1) ? poolNew<GenMeshShadow>(&mp, RoadMid::get((f32)n), TextureId::Median, 0u)
                                    : poolNew<GenMeshShadow>(&mp, RoadMid2::get((f32)n), TextureId::Paving2, 0u);
  if (randNext(&g) & 1) {
    for (i32 k = 0; k <= n - 2; k++) {
      if ((randNext(&g) & 1) != 0) continue;
      u32 seed = randNext(&g);
      f32 size = (f32)randRange(&g, 28, 36) / 32.0f;
      Placement pp{10.0f - d + 10.0f * (f32)k, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
      Node::addChild(median, poolNew<Palm>(RandomState{seed}, size, &pp), false, -1, true);
    }
  } else {
    f32 yaw0 = (f32)(180 * (randNext(&g) & 1));
    // A step of 180 turns every second lamp about; 0 leaves them all facing one way.
    f32 step = (f32)(180 * (randNext(&g) & 1));
    for (i32 k = 0; k <= n - 2; k++) {
      Placement lp{10.0f - d + 10.0f * (f32)k, 0.0f, 0.0f, 0.0f, yaw0 + (f32)k * step, 0.0f};
      Node::addChild(median, poolNew<GenMesh>(&lp, meshById(MeshId::StreetLamp), TextureId::PropsAtlas, 0x28u), false,
                     -1, true);
    }
  }
  if ((randNext(&g) & 3) == 0) {
    Placement sp{-d, 0.0f, -3.0f, 0.0f, 90.0f, 0.0f};
    Node::addChild(median, poolNew<Signpost>(&sp), false, -1, true);
  }
  if ((randNext(&g) & 3) == 0) {
    Placement sp{d, 0.0f, 3.0f, 0.0f, 270.0f, 0.0f};
    Node::addChild(median, poolNew<Signpost>(&sp), false, -1, true);
  }
  Node::addChild(road, median, false, -1, true);
  // The props were added without growing the bounds, so the top is raised by hand; the sphere must
  // follow the box.
  median->box.max[1] += 11.0f;
  sphereFromBox(&median->sphere, &median->box);
}

void layRoadChain(const f32* start, Xing* from, Area* owner, RoadDirection d, Xing* end, f32 width,
                  u8 flags) {
  Vec3 p{start[0], start[1], start[2]};
  Vec3 u = roadDirectionVector(d);
  Xing* cur = from;
  // The chain must reach end in direction d with a segment at each crossing on the way. The test
  // comes after the step, so at least one segment is claimed.
  do {
    Road* r = cur->roads[d];
    Xing* next = r->to;
    r->length = cellLength(cur, next);
    r->width = width;
    r->start = p;
    r->dir = u;
    r->flags = flags;
    r->owner = owner;
    f32 len = (f32)r->length;
    p.x += u.x * len;
    p.y += u.y * len;
    p.z += u.z * len;
    Road* o = next->roads[r->direction ^ 2];
    // An owner here means the other side has claimed its segment but not attached it; without one,
    // r waits until that side's chain is laid.
    if (o && o->owner) {
      markQuayPair(o, r);
      Road::lay(o, r);
      Road::lay(r, o);
      if (!(r->flags & RoadFlags::WaterSide) && !(o->flags & RoadFlags::WaterSide) && (f64)r->width >= 10.0 &&
          (f64)o->width >= 10.0) {
        Road::decorate(r);
        Road::decorate(o);
      }
    }
    cur = next;
  } while (cur != end);
}

void unlinkRoadChain(Xing* from, RoadDirection d, Xing* end) {
  Xing* cur = from;
  do {
    Road* r = cur->roads[d];
    if (r->parent) {
      // The opposite segment keeps the owner detach gives it and waits for a new neighbour; r
      // loses its own just below, which must therefore come after detach.
      Road::detach(r->to->roads[d ^ 2]);
      Road::detach(r);
    }
    r->owner = nullptr;
    cur = r->to;
  } while (cur != end);
}
