/*
 * Turns a length of quay into moored ships by repeated halving. A long line adds two shorter lines
 * as children and stops; a short one picks a livery and a layout, then walks from bow to stern
 * adding a hull piece and its load. Nearly all choices come from the member seed in a fixed order,
 * so the same seed gives the same ships, and a new draw in the middle changes the rest.
 */
#include "city/ship_line.h"

#include "city/props.h"
#include "effects/chimney_smoke.h"
#include "engine/gfx/genmesh.h"
#include "engine/mesh_data.h"
#include "rules/spawn_table.h"

namespace {

constexpr f32 kDeck = 3.113f;

void attach(Node* parent, Node* child, bool grow = true) { Node::addChild(parent, child, grow, -1, true); }

Placement at(f32 x, f32 y, f32 z, f32 yaw = 0.0f) { return Placement{x, y, z, 0.0f, yaw, 0.0f}; }

// Scales a 15-bit random number to 0 to n - 1: 16384 with n = 3 gives 1. With n = 0 it gives 0 but
// still uses up a draw.
i32 scaled(RandomState* r, i32 n) { return (i32)((randNext(r) * (u32)n) >> 15); }

// A count of zero or less adds nobody, which callers rely on. The lambda refers to locals, so it
// must not be kept after spawnStep returns.
void crew(Node* on, RandomState* r, i32 count, Vec3 lo, Vec3 hi, u8 look) {
  for (i32 k = 0; k < count; ++k) {
    RandomState s{randNext(r)};
    spawnStep(on, true, [&]() { return newManRoaming(s, &lo, &hi, look, 2.0f); });
  }
}

void cargoContainer(Node* piece, RandomState* r, f32 x, f32 y, f32 z) {
  RandomState s{randNext(r)};
  f32 yaw = randLerp(r, -5.0f, 5.0f);
  i32 colour = (i32)(randNext(r) & 7u);
  Placement p = at(x, y, z, yaw);
  placeContainer(piece, s, &p, colour);
}

}  // namespace

ShipLine::ShipLine(const Placement* p, RandomState seed_, i32 length_)
    : Node(p->x, p->y, p->z, p->pitch, p->yaw, p->roll), seed(seed_), length(length_) {}

void ShipLine::onTransformed() {
  f32 h = 5.0f * (f32)length;
  Box local{{-5.0f, 0.0f, -h}, {5.0f, 20.0f, h}, 1};
  boxTransform(&local, &box, &world);
  sphereFromBox(&sphere, &box);
}

void ShipLine::draw() {
  clearPassFlags(PassFlag::Draw);
  if (!built) buildNow();
}

// Doesn't test built itself, so a second direct call would add everything again.
void ShipLine::buildNow() {
  built = 1;
  clearPassFlags(PassFlag::Draw);
  RandomState* r = &seed;
  f32 offset = 0.0f;
  i32 n = length;
  while (n > 6 || ((n == 5 || n == 6) && (randNext(r) & 3u) == 0)) {
    // Splits near the middle: n = 20 gives a of 9 to 11. With a = 9 and b = 11 the children are
    // centred at -55 and 45, covering -100 to -10 and -10 to 100.
    i32 a = scaled(r, 3) + n / 2 - 1;
    i32 b = n - a;
    if (a >= 3 && b >= 3) {
      RandomState s1{randNext(r)};
      f32 yaw1 = 180.0f * (f32)scaled(r, 2);
      Placement p1 = at(0.0f, 0.0f, offset - 5.0f * (f32)b, yaw1);
      attach(this, poolNew<ShipLine>(&p1, s1, a));
      RandomState s2{randNext(r)};
      f32 yaw2 = 180.0f * (f32)scaled(r, 2);
      Placement p2 = at(0.0f, 0.0f, offset + 5.0f * (f32)a, yaw2);
      attach(this, poolNew<ShipLine>(&p2, s2, b));
      return;
    }
    if (a < 3 && b < 3) return;
    // A part under 3 steps is too short for a ship and gets no child; the other part goes round
    // the loop again.
    if (a < 3) {
      n = b;
      offset += 5.0f * (f32)a;
    } else {
      n = a;
      offset -= 5.0f * (f32)b;
    }
  }
  if (n < 3) return;
  if (n == 3 && (randNext(r) & 1u) == 0) return;

  u16 K;
  if (scaled(r, 10) == 0 && n > 3) {
    K = TextureId::WarshipLivery;
  } else {
    K = (randNext(r) & 1u) ? TextureId::ShipLiveryB : TextureId::ShipLiveryA;
  }
  const bool warship = K == TextureId::WarshipLivery;
  i32 B = 1;
  if (n > 4 && (randNext(r) & 1u) == 0) B = 2;
  // The mast goes behind the bridge and before the stern: n = 6 and B = 1 give piece 2, 3 or 4. If
  // there is no room, or half the time anyway, -1 matches no piece.
  i32 C = B + 1 + scaled(r, n - B - 2);
  if (C >= n - 1 || (randNext(r) & 1u) == 0) C = -1;
  f32 col[3] = {1.0f, 1.0f, 1.0f};
  if (!warship)
    for (f32& v : col) v = randLerp(r, 0.65f, 1.0f);
  const u8 look = warship ? 6 : 255;
  i32 cannons = 0;

  // Positions are relative to the node given, and the new piece is returned so that further parts
  // can be attached to it.
  auto part = [&](Node* on, MeshId mesh, u16 texture, Placement p) {
    GenMeshShadowCol* m =
        poolNew<GenMeshShadowCol>(&p, meshById(mesh), TextureId(texture), 0x2c, col[0], col[1], col[2]);
    attach(on, m);
    return m;
  };
  auto funnel = [&](Node* piece, f32 x) {
    GenMeshShadowCol* f = part(piece, MeshId::Funnel, K, at(x, kDeck, 2.0f));
    if ((randNext(r) & 7u) == 0) {
      u32 s = randNext(r);
      Placement p = at(0.0f, 5.5f, 0.0f);
      attach(f, poolNew<ChimneySmoke>(&p, s), false);
    }
  };

  for (i32 i = 0; i < n; ++i) {
    MeshId hull = i == 0 ? MeshId::HullBow : (i == n - 1 ? MeshId::HullStern : MeshId::HullMid);
    // The bow is at 5n and the pieces follow towards -z: four pieces stand at 20, 10, 0 and -10.
    Node* piece = part(this, hull, K, at(0.0f, 0.0f, 5.0f * (f32)n - 10.0f * (f32)i));
    if (i == B) {
      u16 tex = warship ? K : ((randNext(r) & 1u) == 0 ? TextureId::ShipLiveryB : TextureId::ShipLiveryA);
      GenMeshShadowCol* bridge = part(piece, MeshId::Bridge, tex, at(0.0f, kDeck, -1.8f));
      bool flip = (randNext(r) & 1u) != 0;
      funnel(piece, flip ? -2.0f : 0.0f);
      if (flip) funnel(piece, 2.0f);
      GenMeshShadowCol* top = part(bridge, MeshId::BridgeTop, 66, at(0.0f, 4.345f, 1.071f));
      Placement radar = at(1.135f, 1.022f, -0.067f);
      attach(top, poolNew<ShipRadar>(&radar));
    } else if (i == C) {
      Placement mp = at(0.0f, kDeck, 2.0f);
      GenMeshShadow* mast = poolNew<GenMeshShadow>(&mp, meshById(MeshId::Mast), TextureId::ShipLiveryA, 0x2c);
      attach(piece, mast);
      if (randNext(r) & 1u) {
        Vec3 post{0.038f, 8.907f, -0.53f};
        crew(mast, r, 1, post, post, look);
      }
      Placement radar = at((randNext(r) & 1u) ? 1.14f : -1.14f, 12.2f, 0.37f);
      attach(mast, poolNew<ShipRadar>(&radar));
      // The count runs from -1 to 3, so two times in five nobody is placed.
      crew(piece, r, scaled(r, 5) - 1, Vec3{-3.5f, kDeck, -1.0f}, Vec3{3.5f, kDeck, 5.0f}, look);
    } else if (i == 0 || i == n - 1) {
      f32 e = i == 0 ? 0.0f : 5.0f;
      crew(piece, r, scaled(r, 3), Vec3{-3.0f, kDeck, e - 5.0f}, Vec3{3.0f, kDeck, e}, look);
    } else if (warship) {
      // The first free middle piece of a warship gets a cannon, so one with such a piece is never
      // unarmed. Later ones get a cannon half the time, otherwise containers or crew.
      if (cannons == 0 || (randNext(r) & 1u) == 0) {
        ++cannons;
        RandomState s{randNext(r)};
        Placement p = at(0.0f, kDeck, 0.0f);
        spawnStep(piece, true, [&]() { return newCannon(s, &p); });
      } else if ((randNext(r) & 1u) == 0) {
        for (f32 x : {2.0f, -2.0f}) {
          RandomState s{randNext(r)};
          Placement p = at(x, kDeck, 0.0f, 90.0f);
          placeContainer(piece, s, &p, 0);
        }
      } else {
        crew(piece, r, randRange(r, 0, 3), Vec3{-3.5f, kDeck, -1.0f}, Vec3{3.5f, kDeck, 5.0f}, 6);
      }
    } else if ((randNext(r) & 15u) == 0) {
      // The car draws from its own stream, so it takes one number from the ship's however many it
      // needs.
      RandomState k{randNext(r)};
      VehicleType type = (VehicleType)(randNext(&k) & 1u);  // SmallCar or LargeCar
      f32 yaw = (f32)randRange(&k, 0, 360);
      f32 z = randLerp(&k, -1.0f, 1.0f);
      f32 x = randLerp(&k, -1.0f, 1.0f);
      RandomState s{randNext(&k)};
      Placement p = at(x, kDeck, z, yaw);
      spawnStep(piece, false, [&]() { return newCar(type, s, &p); });
    } else {
      for (f32 z : {-3.33f, 0.0f, 3.33f}) {
        RandomState s{randNext(r)};
        f32 x = randLerp(r, -0.25f, 0.25f);
        f32 dz = randLerp(r, -0.25f, 0.25f);
        f32 yaw = randLerp(r, -5.0f, 5.0f);
        i32 colour = (i32)(randNext(r) & 7u);
        Placement p = at(x, kDeck, z + dz, yaw);
        placeContainer(piece, s, &p, colour);
      }
      // The upper layer stands 2 above the deck, and z of -1.67 and 1.67 sets each container
      // across the gap between two lower ones.
      if (randNext(r) & 1u) cargoContainer(piece, r, 0.0f, 5.113f, -1.67f);
      if (randNext(r) & 1u) cargoContainer(piece, r, 0.0f, 5.113f, 1.67f);
    }
  }
}
