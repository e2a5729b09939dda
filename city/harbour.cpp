/*
 * Attaches a quay to a road as a child node and fills it from one random stream seeded by the
 * midpoint and the length. build places the wall, then at most one arrangement per inner cell,
 * then the ship line; container spends draws from the same stream. Adding or reordering a draw
 * therefore changes everything after it. The quay computes no bounds and copies those of its
 * parent.
 */
#include "city/harbour.h"

#include <cmath>

#include "city/props.h"
#include "city/road.h"
#include "city/ship_line.h"
#include "engine/gfx/genmesh.h"
#include "engine/mesh_data.h"
#include "rules/spawn_table.h"

PierDecoration::PierDecoration() : Node() {}

void PierDecoration::onTransformed() {
  if (!parent) return;
  box = parent->box;
  sphere = parent->sphere;
}

namespace {

void attach(Node* parent, Node* child) { Node::addChild(parent, child, false, -1, true); }

void container(Node* quay, RandomState* g, const Vec3& at, f32 yaw, f32 spread) {
  // The order of the draws matters: the seed first, then the colour from 0 to 7, then the yaw
  // jitter.
  RandomState seed{randNext(g)};
  i32 colour = (i32)(randNext(g) & 7u);
  Placement p{at.x, at.y, at.z, 0.0f, yaw + randLerp(g, -spread, spread), 0.0f};
  placeContainer(quay, seed, &p, colour);
}

}  // namespace

void PierDecoration::build(Road* road, i32 cells, const Vec3* mid, f32 yaw) {
  PierDecoration* quay = poolNew<PierDecoration>();
  Node::addChild(road, quay, true, -1, true);
  Placement wallAt{mid->x, mid->y - 4.0f, mid->z, 0.0f, yaw, 0.0f};
  attach(quay, poolNew<GenMesh>(&wallAt, Pier::get((f32)cells), TextureId::PierWall, 0x4c));

  f32 rad = yaw * 0.01745329f;
  f32 s = std::sin(rad), c = std::cos(rad);
  const Vec3 along{c, 0.0f, -s}, side{s, 0.0f, c};
  if (std::fabs(c) > 0.9f) {
    // Along x: every 32 cells of world z a gap for the cross streets.
    Vec3 w;
    // The quay is already attached, so its world matrix can take the midpoint out of the road's
    // frame. World z 320 gives cz 32 and 330 gives 33, so both stop below with the wall alone; 340
    // gives 34 and is furnished.
    transformPoint(&w, &quay->world, mid);
    i32 cz = (i32)(w.z / 10.0f);
    if ((cz & 31) == 0 || ((cz + 1) & 31) == 0 || ((cz - 1) & 31) == 0) return;
  }
  // Adding 0.1 before the floor lets a midpoint that rounding left at 49.99 give the same seed as
  // 50.
  i32 gx = (i32)std::floor(mid->x + 0.1f), gz = (i32)std::floor(mid->z + 0.1f);
  RandomState g{(u32)(47 * gx + 13 * (7 * gz + cells))};

  auto at = [&](const Vec3& p, f32 a, f32 b) {
    return Vec3{p.x + a * side.x + b * along.x, p.y, p.z + a * side.z + b * along.z};
  };
  // With 5 cells back is 10, so the three slots lie at -10, 0 and 10 from the midpoint, each
  // shifted by up to 2, and the end cells stay empty. Below 3 cells the loop does not run.
  f32 back = 5.0f * (f32)cells - 15.0f;
  Vec3 p0{mid->x - back * along.x, mid->y, mid->z - back * along.z};
  for (i32 k = 0; k <= cells - 3; ++k) {
    f32 u = randUnit(&g);
    f32 shift = 10.0f * (f32)k + (4.0f * u - 2.0f);
    Vec3 p{p0.x + shift * along.x, p0.y, p0.z + shift * along.z};
    u32 kind = randNext(&g) & 15u;
    switch (kind) {
      case 0: {
        Vec3 q = at(p, 5.0f, 0.0f);
        Placement pl{q.x, q.y, q.z, 0.0f, yaw, 0.0f};
        attach(quay, poolNew<Crane>(&pl));
        break;
      }
      case 1: {
        Vec3 q = at(p, 1.0f, 0.0f);
        Placement pl{q.x, q.y, q.z, 0.0f, yaw, 0.0f};
        attach(quay, poolNew<Antenna>(&pl));
        break;
      }
      case 2:
        container(quay, &g, at(p, 1.5f, 0.0f), yaw, 10.0f);
        break;
      case 3:
        container(quay, &g, at(p, 2.0f, 0.0f), yaw + 90.0f, 20.0f);
        break;
      case 4:
        container(quay, &g, at(p, 1.0f, 0.0f), yaw, 5.0f);
        container(quay, &g, at(p, 3.5f, 0.0f), yaw, 5.0f);
        break;
      case 5:
        container(quay, &g, at(p, 2.0f, -1.5f), yaw + 90.0f, 5.0f);
        container(quay, &g, at(p, 2.0f, 1.5f), yaw + 90.0f, 5.0f);
        break;
      case 6: {
        container(quay, &g, at(p, 1.0f, 0.0f), yaw, 5.0f);
        container(quay, &g, at(p, 3.5f, 0.0f), yaw, 5.0f);
        Vec3 top = at(p, 2.25f, 0.0f);
        top.y += 2.0f;
        container(quay, &g, top, yaw, 5.0f);
        break;
      }
      case 7:
      case 8:
      case 9: {
        Vec3 q = at(p, 1.0f, 0.0f);
        Placement pl{q.x, q.y, q.z, 0.0f, yaw + 180.0f, 0.0f};
        attach(quay, poolNew<GenMesh>(&pl, meshById(MeshId::StreetLamp), TextureId::PropsAtlas, 0x28));
        break;
      }
      default:
        break;
    }
  }
  if (cells >= 5) {
    RandomState lineSeed{randNext(&g)};
    // The furniture stands towards plus side; the ships lie 5 units towards minus side, level with
    // the wall.
    Placement pl{mid->x - 5.0f * s, mid->y - 4.0f, mid->z - 5.0f * c, 0.0f, yaw - 90.0f, 0.0f};
    Node::addChild(quay, poolNew<ShipLine>(&pl, lineSeed, cells - 2), true, -1, true);
  }
}
