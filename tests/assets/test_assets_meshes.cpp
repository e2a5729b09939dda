// The embedded models: the record rules every model must keep, the sizes and
// pivots other code relies on, and the stretched copies.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "assets/model_uv_layout.h"
#include "assets/texture_data.h"
#include "engine/gfx/texture.h"
#include "engine/mesh_data.h"

namespace {

struct V {
  f64 x, y, z;
};
V pos(const Mesh* m, int i) { return {m->positions[3 * i], m->positions[3 * i + 1], m->positions[3 * i + 2]}; }
V nrm(const Mesh* m, int i) { return {m->normals[3 * i], m->normals[3 * i + 1], m->normals[3 * i + 2]}; }
V sub(V a, V b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V crs(V a, V b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
f64 dt(V a, V b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

void ensurePool() {
  if (!gPoolTable) gPoolTable = new PoolTable();
}

}  // namespace

// Every record: a triangle list, indices in range, extremes that really are
// the extreme components, unit normals and counter-clockwise winding seen
// from the side the normals face.
TEST(AssetsMeshes, EveryRecordKeepsTheFormatRules) {
  for (int id = 0; id < kMeshCount; id++) {
    SCOPED_TRACE("mesh " + std::to_string(id));
    const Mesh* m = meshById(static_cast<MeshId>(id));
    ASSERT_GT(m->indexCount, 0);
    ASSERT_EQ(m->indexCount % 3, 0);
    int v = meshVertexCount(m);
    ASSERT_LE(v, 65536);
    std::set<int> used;
    for (int i = 0; i < m->indexCount; i++) used.insert(m->indices[i]);
    EXPECT_EQ((int)used.size(), v) << "every vertex up to the largest index is used";

    for (int a = 0; a < 6; a++) {
      ASSERT_GE(m->extremes[a], 0);
      ASSERT_LT(m->extremes[a], 3 * v);
      EXPECT_EQ(m->extremes[a] % 3, a % 3);
    }
    for (int i = 0; i < 3 * v; i++) {
      EXPECT_GE(m->positions[i], m->positions[m->extremes[i % 3]]);
      EXPECT_LE(m->positions[i], m->positions[m->extremes[i % 3 + 3]]);
    }
    for (int i = 0; i < v; i++) {
      V n = nrm(m, i);
      EXPECT_NEAR(std::sqrt(dt(n, n)), 1.0, 1e-3) << "vertex " << i;
    }
    int wrong = 0, flat = 0;
    for (int t = 0; t < m->indexCount; t += 3) {
      int a = m->indices[t], b = m->indices[t + 1], c = m->indices[t + 2];
      V g = crs(sub(pos(m, b), pos(m, a)), sub(pos(m, c), pos(m, a)));
      V n = nrm(m, a);
      V nb = nrm(m, b), nc = nrm(m, c);
      n = {n.x + nb.x + nc.x, n.y + nb.y + nc.y, n.z + nb.z + nc.z};
      if (dt(g, g) < 1e-14) flat++;
      else if (dt(g, n) <= 0) wrong++;
    }
    EXPECT_EQ(flat, 0) << "degenerate triangles";
    EXPECT_EQ(wrong, 0) << "triangles wound against their normals";
  }
}

// Sizes and pivots the game code depends on (collision and culling boxes).
TEST(AssetsMeshes, StatedBoxes) {
  struct Row {
    MeshId id;
    f32 mn[3], mx[3];
    f32 tol;
  };
  const Row rows[] = {
      {MeshId::SmallQuad, {-1, 0, -1}, {1, 0, 1}, 0},
      {MeshId::ExplosionDome, {-1, 0, -1}, {1, 1, 1}, 0.01f},
      {MeshId::BulletHole, {-1, -1, 0}, {1, 1, 0}, 0},
      {MeshId::RoofMachine, {-2.95f, 0, -1.5f}, {2.95f, 5.3f, 1.5f}, 0},
      {MeshId::Quad, {-5, 0, -5}, {5, 0, 5}, 0},
      {MeshId::RoofEdge, {-5, 0, -5}, {5, 2, 5}, 0},
      {MeshId::RoofEdge_Lo, {-5, 0, -5}, {5, 0, 5}, 0},
      {MeshId::RoofCorner, {-5, 0, -5}, {5, 2, 5}, 0},
      {MeshId::RoofCornerFlat, {-5, 0, -5}, {5, 0, 5}, 0},
      {MeshId::TreeCrown, {-5, 0, -5}, {5, 0, 5}, 0},
      {MeshId::PalmModel, {-5, 0, -5}, {5, 10, 5}, 0},
      {MeshId::NeonPanel, {-4.8f, 0, 0}, {4.8f, 3, 0}, 0},
      {MeshId::RoofExitModel, {-1.45f, 0, -2.25f}, {1.45f, 3, 2.25f}, 0},
      {MeshId::Chimney, {-2, 0, -1}, {2, 5, 1}, 0},
      {MeshId::ParkingBays, {-2.5f, 0, -15}, {2.5f, 0, 15}, 0},
      {MeshId::CornerTile, {-5, 0, -5}, {5, 0, 5}, 0},
      {MeshId::FactoryChimney, {-1.45f, 0, -1.45f}, {1.45f, 50, 1.45f}, 0.01f},
      {MeshId::Barn, {-8, 0, -10}, {8, 10, 10}, 0},
      {MeshId::Shed, {-3, 0, -3.75f}, {3, 4.2f, 3.75f}, 0},
      {MeshId::Silo, {-4, 0, -4}, {4, 18.2f, 4}, 0.01f},
      {MeshId::HayStack, {-6.7f, 0, -6.5f}, {6.7f, 2.6f, 6.5f}, 0},
      {MeshId::Farmhouse, {-15, 0, -10}, {15, 6, 10}, 0},
      {MeshId::HouseSquare, {-10, 0, -10}, {10, 6, 10}, 0},
      {MeshId::Helipad, {-10, 0.06f, -10}, {10, 0.48f, 10}, 0},
      {MeshId::Fence, {-5, 0, -0.36f}, {5, 4, 0.36f}, 0},
      {MeshId::Tractor, {-1.5f, 0, -2.2f}, {1.5f, 3, 2.2f}, 0},
      {MeshId::Combine, {-4.4f, 0, -5.15f}, {4.4f, 5.6f, 5.15f}, 0},
      {MeshId::RoadEdge, {-7, 0, -2}, {7, 0.5f, 2}, 0},
      {MeshId::HullMid, {-4, 0, -5}, {4, 3.113f, 5}, 0},
      {MeshId::RoadMid, {-6.9f, 0, -2}, {6.9f, 0, 2}, 0},
      {MeshId::QuayWall, {-6.2f, -4, -10}, {-4, 5.5f, 10}, 0},
      {MeshId::RoadMid2, {-5, 0, -1}, {5, 1.25f, 1}, 0},
      {MeshId::StreetLamp, {-0.45f, 0, -4.75f}, {0.45f, 10.1f, 0.45f}, 0},
      {MeshId::SmallCar, {-0.876f, 0, -2}, {0.876f, 1, 2}, 0},
      {MeshId::LargeCar, {-1.063f, 0.029f, -2.779f}, {1.063f, 1.675f, 2.175f}, 0},
      {MeshId::CarRoof, {-0.876f, 1, -2}, {0.876f, 1, 2}, 0},
      {MeshId::BurntCar, {-1.195f, -0.048f, -2}, {1.381f, 1.475f, 2.193f}, 0},
      {MeshId::TankHull, {-1.85f, 0, -4}, {1.85f, 2, 4}, 0},
      {MeshId::TankTurret, {-1.62f, 2.2f, -2.02f}, {1.62f, 2.99f, 2.1f}, 0},
      {MeshId::TankBarrel, {-0.21f, -0.2f, -4.46f}, {0.21f, 0.2f, -0.02f}, 0},
      {MeshId::BurntTank, {-2.538f, -0.093f, -4.018f}, {4.11f, 3.779f, 4.643f}, 0},
      {MeshId::Motorcycle, {-0.377f, 0.026f, -1.365f}, {0.377f, 1.583f, 1.473f}, 0},
      {MeshId::Truck, {-1.478f, -0.151f, -5.059f}, {1.404f, 2.388f, 3.644f}, 0},
      {MeshId::BurntTruck, {-2.035f, -0.294f, -5.618f}, {1.992f, 2.388f, 3.643f}, 0},
      {MeshId::Speedboat, {-1.911f, 0.02f, -6.97f}, {1.922f, 2.824f, 5.922f}, 0},
      {MeshId::SpeedboatOverlay, {-1.911f, 0.02f, -6.97f}, {1.922f, 2.824f, 5.922f}, 0},
      {MeshId::Container, {-3, 0, -1}, {3, 2, 1}, 0},
      {MeshId::Pier, {-5, 0, 0}, {5, 4, 0}, 0},
      {MeshId::JetBody, {-5.54f, -0.84f, -7.95f}, {5.55f, 2.65f, 8.12f}, 0},
      {MeshId::ApacheBody, {-2.21f, -1.64f, -4.17f}, {2.27f, 2.67f, 8.81f}, 0},
      {MeshId::CayuseBody, {-1.18f, -0.97f, -2.33f}, {1.2f, 2.0f, 5.36f}, 0},
      {MeshId::Occupant, {-0.371f, 0.004f, -0.234f}, {0.305f, 2.057f, 0.857f}, 0},
      {MeshId::Rider, {-0.38f, 0.272f, -0.489f}, {0.374f, 2.258f, 0.726f}, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE("mesh " + std::to_string((int)r.id));
    Box b{};
    meshBounds(&b, meshById(r.id));
    EXPECT_EQ(b.valid, 1);
    for (int a = 0; a < 3; a++) {
      EXPECT_NEAR(b.min[a], r.mn[a], r.tol + 1e-6f) << "axis " << a;
      EXPECT_NEAR(b.max[a], r.mx[a], r.tol + 1e-6f) << "axis " << a;
    }
  }
}

// Objects that others attach things to or wobble by vertex.
TEST(AssetsMeshes, FixedShapes) {
  struct Count {
    MeshId id;
    int v, t;
  };
  const Count counts[] = {
      {MeshId::SmallQuad, 4, 2},   {MeshId::Quad, 4, 2},      {MeshId::RoofEdge, 22, 10}, {MeshId::RoofEdge_Lo, 8, 4},
      {MeshId::Fence, 8, 4},       {MeshId::RoadEdge, 12, 8}, {MeshId::RoadMid, 26, 12},  {MeshId::RoadMid2, 36, 14},
      {MeshId::Pier, 4, 2},        {MeshId::PalmModel, 17, 22}, {MeshId::TreeCrown, 5, 4},
      {MeshId::WallsBlock, 22, -1}, {MeshId::WallsStep, 26, -1}, {MeshId::WallsSetback, 44, -1},
      {MeshId::WallsTerraces, 34, -1}, {MeshId::WallsTwinTerraces, 49, -1}, {MeshId::WallsDoubleSetback, 74, -1},
      {MeshId::WallsCrossSetback, 76, -1},
  };
  for (const Count& c : counts) {
    SCOPED_TRACE("mesh " + std::to_string((int)c.id));
    const Mesh* m = meshById(c.id);
    EXPECT_EQ(meshVertexCount(m), c.v);
    if (c.t >= 0) {
      EXPECT_EQ(m->indexCount / 3, c.t);
    }
  }
  // A stretched copy holds exactly the constant model's vertices.
  const Count copies[] = {{MeshId::RoofEdge, RoofEdge::kVertices, 0},   {MeshId::RoofEdge_Lo, RoofEdge_Lo::kVertices, 0},
                          {MeshId::Quad, Roof::kVertices, 0},           {MeshId::Fence, Fence::kVertices, 0},
                          {MeshId::RoadEdge, RoadEdge::kVertices, 0},   {MeshId::RoadMid, RoadMid::kVertices, 0},
                          {MeshId::RoadMid2, RoadMid2::kVertices, 0},   {MeshId::Pier, Pier::kVertices, 0}};
  for (const Count& c : copies) EXPECT_EQ(meshVertexCount(meshById(c.id)), c.v) << "mesh " << (int)c.id;
  // Wall templates: lattice positions and axis-aligned wall normals.
  for (int id = (int)MeshId::WallsBlock; id <= (int)MeshId::WallsTwinTerraces; id++) {
    SCOPED_TRACE("wall template " + std::to_string(id));
    const Mesh* m = meshById((MeshId)id);
    for (int i = 0; i < meshVertexCount(m); i++) {
      V p = pos(m, i), n = nrm(m, i);
      EXPECT_EQ(std::fmod(p.x, 10.0), 0.0);
      EXPECT_EQ(std::fmod(p.y, 10.0), 0.0);
      EXPECT_EQ(std::fmod(-p.z, 10.0), 0.0);
      EXPECT_GE(p.x, 0); EXPECT_GE(p.y, 0); EXPECT_LE(p.z, 0);
      EXPECT_EQ(n.y, 0.0);
      EXPECT_EQ(std::fabs(n.x) + std::fabs(n.z), 1.0);
    }
  }
  // The emplacement's body stays within its culling box; its barrel reaches
  // about 4 out along -z, where the shots start.
  Box gun{}, barrel{};
  meshBounds(&gun, meshById(MeshId::GunBody));
  meshBounds(&barrel, meshById(MeshId::GunBarrel));
  for (int a = 0; a < 3; a++) {
    EXPECT_GE(gun.min[a], a == 1 ? 0.0f : -3.0f);
    EXPECT_LE(gun.max[a], 3.0f);
  }
  EXPECT_NEAR(barrel.min[2], -4.0f, 0.1f);
  // The bridge top stands on the superstructure's roof.
  Box bridge{}, top{};
  meshBounds(&bridge, meshById(MeshId::Bridge));
  meshBounds(&top, meshById(MeshId::BridgeTop));
  EXPECT_NEAR(bridge.max[1], 4.345f, 1e-4f);
  EXPECT_EQ(top.min[1], 0.0f);
  EXPECT_LE(top.max[2] + 1.071f, bridge.max[2] + 1e-4f);
  EXPECT_LT(bridge.max[2] - 1.8f, 2.0f - 0.9f + 1e-4f);  // clear of the funnels at z 2.0 of the piece
  // Brake lights (+-0.8, 0.75, 2.1) and the police light (y 2.0) show above
  // the cars' bodies.
  for (MeshId id : {MeshId::SmallCar, MeshId::LargeCar}) {
    const Mesh* c = meshById(id);
    for (int i = 0; i < meshVertexCount(c); i++) {
      V p = pos(c, i);
      if (p.z > 1.6 && std::fabs(p.x) < 1.05) {
        EXPECT_LT(p.y, 0.75) << "mesh " << (int)id;
      }
      EXPECT_LT(p.y, 2.0);
    }
  }
  // The helipad's deck lies below its corner lights at (+-5, 0.25, +-5).
  const Mesh* pad = meshById(MeshId::Helipad);
  for (int i = 0; i < meshVertexCount(pad); i++) {
    V p = pos(pad, i);
    if (std::fabs(p.x) < 9 && std::fabs(p.z) < 9) {
      EXPECT_LT(p.y, 0.25);
    }
  }
  // Rim corners stand at a roof's outer corner with their parapets along the
  // local -z and +x edges (as the rims' outer side is -z, turned by yaw 0 at
  // the high-x, low-z corner); the far model shows its rim band there too.
  for (MeshId id : {MeshId::RoofCorner, MeshId::RoofCornerFlat}) {
    SCOPED_TRACE("mesh " + std::to_string((int)id));
    const Mesh* c = meshById(id);
    f64 reachZ = -5;
    for (int i = 0; i < meshVertexCount(c); i++) {
      V p = pos(c, i);
      bool rim = id == MeshId::RoofCorner ? p.y > 0.5 : c->texCoords[2 * i + 1] < 0.45;
      if (!rim) continue;
      EXPECT_TRUE(p.z <= -4.4 + 1e-4 || p.x >= 4.4 - 1e-4) << "rim vertex at " << p.x << ", " << p.z;
      if (p.x >= 4.4 - 1e-4) reachZ = std::max(reachZ, p.z);
    }
    EXPECT_EQ(reachZ, 5.0) << "the +x parapet runs the whole edge";
  }
  Box mast{};
  meshBounds(&mast, meshById(MeshId::Mast));
  EXPECT_EQ(mast.min[1], 0.0f);
  EXPECT_EQ(mast.max[1], 18.4f);
  // Palm: the wobble groups by vertex index.
  const Mesh* palm = meshById(MeshId::PalmModel);
  for (int i = 0; i < 4; i++) EXPECT_EQ(pos(palm, i).y, 0.0);
  for (int i = 4; i < 8; i++) EXPECT_EQ(pos(palm, i).y, 5.0);
  for (int i = 8; i < 13; i++) EXPECT_GE(pos(palm, i).y, 9.0 - 1e-6);
  for (int i = 13; i < 17; i++) {
    EXPECT_EQ(pos(palm, i).y, 9.0);
    EXPECT_EQ(std::fabs(pos(palm, i).x), 5.0);
    EXPECT_EQ(std::fabs(pos(palm, i).z), 5.0);
  }
}

// Texture coordinates that the drawing code or the stretching relies on.
TEST(AssetsMeshes, TextureCoordinateRules) {
  auto each = [](MeshId id, auto check) {
    const Mesh* m = meshById(id);
    for (int i = 0; i < meshVertexCount(m); i++) check(pos(m, i), m->texCoords[2 * i], m->texCoords[2 * i + 1]);
  };
  each(MeshId::SmallQuad, [](V p, f64 u, f64 v) { EXPECT_DOUBLE_EQ(u, (1 - p.x) / 2); EXPECT_DOUBLE_EQ(v, (1 + p.z) / 2); });
  each(MeshId::Quad, [](V p, f64 u, f64 v) { EXPECT_DOUBLE_EQ(u, (p.x + 5) / 10); EXPECT_DOUBLE_EQ(v, (p.z + 5) / 10); });
  for (MeshId id : {MeshId::RoofEdge, MeshId::RoofEdge_Lo, MeshId::Fence})
    each(id, [](V p, f64 u, f64) { EXPECT_NEAR(u, (p.x + 5) / 10, 1e-6); });
  each(MeshId::Pier, [](V p, f64 u, f64) { EXPECT_NEAR(u, (5 - p.x) / 10, 1e-6); });
  each(MeshId::RoadEdge, [](V p, f64, f64 v) {
    EXPECT_NEAR(v, 0.5 + 0.02 * p.x, 1e-6);
    EXPECT_EQ(v >= 0.5, p.x >= 0);
  });
  each(MeshId::RoadMid, [](V p, f64 u, f64) {
    EXPECT_GT(std::fabs(u - 0.5), 0.4);
    EXPECT_EQ(u > 0.5, p.x >= 0);
  });
  // The second median's walls repeat along the length (u in the stretched
  // bands); its top and caps sample fixed texels, the same at both ends, so
  // a stretched copy shows them unchanged rather than smeared.
  {
    const Mesh* m = meshById(MeshId::RoadMid2);
    const int n = meshVertexCount(m);
    for (int i = 0; i < n; i++) {
      SCOPED_TRACE("vertex " + std::to_string(i));
      V p = pos(m, i), q = nrm(m, i);
      f64 u = m->texCoords[2 * i], v = m->texCoords[2 * i + 1];
      if (std::fabs(u - 0.5) > 0.4) {
        EXPECT_EQ(u > 0.5, p.x >= 0);
        continue;
      }
      EXPECT_LT(std::fabs(u - 0.5), 0.4 - 1e-3);
      if (std::fabs(q.x) > 0.5) continue;  // an end cap: it lies at one end only
      bool twin = false;
      for (int j = 0; j < n; j++) {
        V pj = pos(m, j), qj = nrm(m, j);
        if (pj.x == -p.x && pj.y == p.y && pj.z == p.z && qj.x == q.x && qj.y == q.y && qj.z == q.z)
          twin = twin || (m->texCoords[2 * j] == u && m->texCoords[2 * j + 1] == v);
      }
      EXPECT_TRUE(twin) << "a fixed sample must not change along the length";
    }
  }
  // Rim floors stop half a texel short of v 1, where the repeat would filter
  // in row 0 (the parapet's top edge) along the seam with the flat roof.
  for (MeshId id : {MeshId::RoofEdge, MeshId::RoofEdge_Lo, MeshId::RoofCorner, MeshId::RoofCornerFlat})
    each(id, [](V, f64, f64 v) { EXPECT_LE(v, 1.0 - 0.5 / 128 + 1e-6); });
  each(MeshId::NeonPanel, [](V p, f64 u, f64 v) { EXPECT_NEAR(u, (4.8 - p.x) / 9.6, 1e-6); EXPECT_NEAR(v, (3 - p.y) / 3, 1e-6); });
  each(MeshId::AwningModel, [](V, f64, f64 v) { EXPECT_GE(v, 0); EXPECT_LE(v, 0.25); });
  for (int id = (int)MeshId::PersonStand; id <= (int)MeshId::Rider; id++)
    each((MeshId)id, [](V, f64 u, f64 v) {
      EXPECT_GE(u, 0); EXPECT_LE(u, 0.25); EXPECT_GE(v, 0); EXPECT_LE(v, 0.5);
    });
  each(MeshId::CarRoof, [](V p, f64 u, f64 v) { EXPECT_NEAR(u, (p.x + 0.876) / 1.752 * 0.5, 1e-6); EXPECT_NEAR(v, (p.z + 2) / 4, 1e-6); });
}

// The large car's outermost flank faces carry its lettering (the police
// car's "POLICE"): seen from either side the picture must run left to right,
// where a plain side projection shows one flank a mirror image.
TEST(AssetsMeshes, LargeCarLetteringReadsFromBothFlanks) {
  const Mesh* m = meshById(MeshId::LargeCar);
  const UvChip band = kVehicleFlankBand;
  for (int sideSign : {-1, 1}) {
    SCOPED_TRACE(sideSign > 0 ? "seen from +x" : "seen from -x");
    f64 area = 0;
    for (int k = 0; k < m->indexCount; k += 3) {
      int i[3];
      V p[3];
      for (int j = 0; j < 3; j++) p[j] = pos(m, i[j] = m->indices[k + j]);
      const V n = crs(sub(p[1], p[0]), sub(p[2], p[0]));
      if (n.x * sideSign <= 0 || std::fabs(n.y) + std::fabs(n.z) > 1e-6 * std::fabs(n.x)) continue;
      if (std::fabs(p[0].x * sideSign - 1.063) > 1e-4) continue;
      // u along the viewer's right (-z from +x, +z from -x), from the
      // triangle's own gradient in the (z, y) plane.
      f64 u[3], v[3];
      for (int j = 0; j < 3; j++) u[j] = m->texCoords[2 * i[j]], v[j] = m->texCoords[2 * i[j] + 1];
      const f64 dz1 = p[1].z - p[0].z, dy1 = p[1].y - p[0].y, dz2 = p[2].z - p[0].z, dy2 = p[2].y - p[0].y;
      const f64 det = dz1 * dy2 - dz2 * dy1;
      ASSERT_GT(std::fabs(det), 1e-9);
      const f64 dudz = ((u[1] - u[0]) * dy2 - (u[2] - u[0]) * dy1) / det;
      const f64 dvdy = ((v[2] - v[0]) * dz1 - (v[1] - v[0]) * dz2) / det;
      EXPECT_GT(-dudz * sideSign, 0.0) << "lettering mirrored";
      EXPECT_LT(dvdy, 0.0) << "lettering upside down";
      for (int j = 0; j < 3; j++) {
        EXPECT_GE(u[j], band.u0 - 1e-6);
        EXPECT_LE(u[j], band.u1 + 1e-6);
        EXPECT_GE(v[j], band.v0 - 1e-6);
        EXPECT_LE(v[j], band.v1 + 1e-6);
      }
      area += std::fabs(det) / 2;
    }
    EXPECT_GT(area, 1.0);  // a band along the doors, not a sliver
  }
}

// Stretched copies: the edge cases the getters must get right.
TEST(AssetsMeshes, RoofGetterScalesAndCaches) {
  ensurePool();
  const Mesh* base = meshById(MeshId::Quad);
  EXPECT_EQ(Roof::get(1.0f, 1.0f), base);
  const Mesh* a = Roof::get(2.0f, 1.0f);
  ASSERT_NE(a, base);
  Box b{};
  meshBounds(&b, a);
  EXPECT_EQ(b.min[0], -10.0f);
  EXPECT_EQ(b.max[0], 10.0f);
  EXPECT_EQ(b.min[2], -5.0f);
  EXPECT_EQ(b.max[2], 5.0f);
  f32 u0 = 1e9f, u1 = -1e9f;
  for (int i = 0; i < 4; i++) {
    u0 = std::fmin(u0, a->texCoords[2 * i]);
    u1 = std::fmax(u1, a->texCoords[2 * i]);
  }
  EXPECT_EQ(u1 - u0, 2.0f);
  EXPECT_EQ(a->indices, base->indices);
  EXPECT_EQ(a->normals, base->normals);
  EXPECT_EQ(Roof::get(2.0f, 1.0f), a);
  const Mesh* c = Roof::get(1.0f, 2.0f);
  EXPECT_NE(c, a);
  // (1, 2) stretches z and v only: 10 by 20 with v spanning 2.
  for (int i = 0; i < 4; i++) {
    EXPECT_EQ(c->positions[3 * i], base->positions[3 * i]);
    EXPECT_EQ(c->positions[3 * i + 2], base->positions[3 * i + 2] * 2.0f);
    EXPECT_EQ(c->texCoords[2 * i], base->texCoords[2 * i]);
    EXPECT_EQ(c->texCoords[2 * i + 1], base->texCoords[2 * i + 1] * 2.0f);
  }
  meshBounds(&b, c);
  EXPECT_EQ(b.min[2], -10.0f);
  EXPECT_EQ(b.max[2], 10.0f);
  // Comparison is exact: one bit more is a new copy.
  const Mesh* d = Roof::get(std::nextafter(2.0f, 3.0f), 1.0f);
  EXPECT_NE(d, a);
  EXPECT_EQ(Roof::get(2.0f, 1.0f), a);
  // The constant model is untouched.
  EXPECT_EQ(base->positions[0], -5.0f);
}

TEST(AssetsMeshes, EdgeWideningMovesOutward) {
  ensurePool();
  const Mesh* base = meshById(MeshId::RoadEdge);
  const Mesh* w = RoadEdge::get(1.5f);
  ASSERT_NE(w, base);
  for (int i = 0; i < 12; i++) {
    f32 x = base->positions[3 * i], v = base->texCoords[2 * i + 1];
    EXPECT_FLOAT_EQ(w->positions[3 * i], x >= 0 ? x + 2.5f : x - 2.5f);
    EXPECT_EQ(w->positions[3 * i + 1], base->positions[3 * i + 1]);
    EXPECT_EQ(w->positions[3 * i + 2], base->positions[3 * i + 2]);
    EXPECT_FLOAT_EQ(w->texCoords[2 * i + 1], v >= 0.5f ? v + 0.05f : v - 0.05f);
    EXPECT_EQ(w->texCoords[2 * i], base->texCoords[2 * i]);
  }
  const Mesh* mid = meshById(MeshId::RoadMid);
  const Mesh* m2 = RoadMid::get(2.0f);
  for (int i = 0; i < 26; i++) {
    f32 u = mid->texCoords[2 * i];
    f32 want = u < 0.1f ? u - 0.5f : u > 0.9f ? u + 0.5f : u;
    EXPECT_FLOAT_EQ(m2->texCoords[2 * i], want);
    EXPECT_EQ(m2->texCoords[2 * i + 1], mid->texCoords[2 * i + 1]);
  }
  // Widened by 2, a 10-unit piece is 20 wide and still seamless: v follows x.
  const Mesh* e2 = RoadEdge::get(2.0f);
  for (int i = 0; i < 12; i++) EXPECT_NEAR(e2->texCoords[2 * i + 1], 0.5 + 0.02 * e2->positions[3 * i], 1e-5);
}

TEST(AssetsMeshes, ScaleGettersStretchLengthAndTexture) {
  ensurePool();
  struct G {
    const Mesh* (*get)(f32);
    MeshId id;
  };
  const G getters[] = {{RoofEdge::get, MeshId::RoofEdge}, {RoofEdge_Lo::get, MeshId::RoofEdge_Lo},
                       {Fence::get, MeshId::Fence}, {Pier::get, MeshId::Pier},
                       {RoadMid2::get, MeshId::RoadMid2}};
  for (const G& g : getters) {
    SCOPED_TRACE("mesh " + std::to_string((int)g.id));
    const Mesh* base = meshById(g.id);
    EXPECT_EQ(g.get(1.0f), base);
    const Mesh* s = g.get(3.0f);
    ASSERT_NE(s, base);
    EXPECT_EQ(g.get(3.0f), s);
    EXPECT_EQ(s->indexCount, base->indexCount);
    for (int a = 0; a < 6; a++) EXPECT_EQ(s->extremes[a], base->extremes[a]);
    Box b{};
    meshBounds(&b, s);
    EXPECT_NEAR(b.max[0] - b.min[0], 30.0, 1e-4);
    if (g.id == MeshId::RoadMid2) continue;  // edge widening, checked above
    // Scale: x and u by the factor, so the texture keeps its scale.
    for (int i = 0; i < meshVertexCount(base); i++) {
      EXPECT_EQ(s->positions[3 * i], base->positions[3 * i] * 3.0f);
      EXPECT_EQ(s->positions[3 * i + 1], base->positions[3 * i + 1]);
      EXPECT_EQ(s->positions[3 * i + 2], base->positions[3 * i + 2]);
      EXPECT_EQ(s->texCoords[2 * i], base->texCoords[2 * i] * 3.0f);
      EXPECT_EQ(s->texCoords[2 * i + 1], base->texCoords[2 * i + 1]);
    }
  }
}

// The explosion dome is drawn additively with the fire picture (texture 46,
// a ball of fire on black). Every vertex must sample flame, not the black
// surround, and the mapping must follow the ground plan so that no seam
// of the picture's border runs down the side.
TEST(AssetsMeshes, ExplosionDomeSamplesTheFirePicture) {
  const Mesh* m = meshById(MeshId::ExplosionDome);
  TextureImageInfo fire;
  readTextureImage(gTextureImages[TextureId::Fire], &fire);
  auto brightness = [&](f64 u, f64 v) {
    int x = std::min(fire.width - 1, std::max(0, (int)std::floor(u * fire.width)));
    int y = std::min(fire.height - 1, std::max(0, (int)std::floor(v * fire.height)));
    const u8* p = fire.pixels + ((size_t)y * fire.width + x) * 4;
    return std::max({(int)p[0], (int)p[1], (int)p[2]});
  };
  int dimmest = 255, top = 0;
  for (int i = 0; i < meshVertexCount(m); i++) {
    SCOPED_TRACE("vertex " + std::to_string(i));
    V p = pos(m, i);
    f64 u = m->texCoords[2 * i], v = m->texCoords[2 * i + 1];
    for (int j = 0; j < i; j++) {
      V q = pos(m, j);
      if (std::fabs(q.x - p.x) < 1e-5 && std::fabs(q.z - p.z) < 1e-5) {
        EXPECT_NEAR(m->texCoords[2 * j], u, 1e-5);
        EXPECT_NEAR(m->texCoords[2 * j + 1], v, 1e-5);
      }
    }
    int b = brightness(u, v);
    dimmest = std::min(dimmest, b);
    if (p.y > 0.999) top = b;
  }
  EXPECT_GE(dimmest, 64) << "a vertex samples the black surround";
  EXPECT_GE(top, 200) << "the top of the dome shows the hot core";
}

// Solid models drawn in the opaque pass (alpha test 0.33) with a texture
// that has cut-outs: every triangle's texture rectangle must lie on texels
// the test keeps, or the model shows holes.
TEST(AssetsMeshes, SolidModelsSampleOnlyKeptTexels) {
  struct Row {
    MeshId id;
    int texture;
  };
  const Row rows[] = {{MeshId::DebrisChunk, 30}, {MeshId::ApacheBody, 1}};
  for (const Row& r : rows) {
    SCOPED_TRACE("mesh " + std::to_string((int)r.id));
    const Mesh* m = meshById(r.id);
    TextureImageInfo t;
    readTextureImage(gTextureImages[r.texture], &t);
    int holes = 0;
    for (int k = 0; k < m->indexCount; k += 3) {
      f64 u0 = 1e9, v0 = 1e9, u1 = -1e9, v1 = -1e9;
      for (int j = 0; j < 3; j++) {
        int i = m->indices[k + j];
        u0 = std::min(u0, (f64)m->texCoords[2 * i]), u1 = std::max(u1, (f64)m->texCoords[2 * i]);
        v0 = std::min(v0, (f64)m->texCoords[2 * i + 1]), v1 = std::max(v1, (f64)m->texCoords[2 * i + 1]);
      }
      ASSERT_GE(u0, 0.0);
      ASSERT_LE(u1, 1.0);
      ASSERT_GE(v0, 0.0);
      ASSERT_LE(v1, 1.0);
      int a = 255;
      for (int y = (int)(v0 * t.height); y <= std::min(t.height - 1, (int)(v1 * t.height)); y++)
        for (int x = (int)(u0 * t.width); x <= std::min(t.width - 1, (int)(u1 * t.width)); x++)
          a = std::min(a, (int)t.pixels[((size_t)y * t.width + x) * 4 + 3]);
      if (a <= 84) holes++;
    }
    EXPECT_EQ(holes, 0) << "triangles over cut-out texels";
  }
}

// The texel rectangle (64-texel page) of triangle k's texture coordinates.
struct TexelBox {
  f64 u0 = 1e9, v0 = 1e9, u1 = -1e9, v1 = -1e9;
  bool inside(f64 x0, f64 y0, f64 x1, f64 y1) const {
    const f64 slack = 1e-3;
    return u0 >= x0 - slack && u1 <= x1 + slack && v0 >= y0 - slack && v1 <= y1 + slack;
  }
};
TexelBox texelBox(const Mesh* m, int k) {
  TexelBox b;
  for (int j = 0; j < 3; j++) {
    int i = m->indices[k + j];
    b.u0 = std::min(b.u0, 64.0 * m->texCoords[2 * i]), b.u1 = std::max(b.u1, 64.0 * m->texCoords[2 * i]);
    b.v0 = std::min(b.v0, 64.0 * m->texCoords[2 * i + 1]), b.v1 = std::max(b.v1, 64.0 * m->texCoords[2 * i + 1]);
  }
  return b;
}

// Models on the 64-texel chip atlases (the props atlas, the three ship
// liveries and the power-up crates, 4 x 4 chips of 16 texels) keep every
// triangle's texture rectangle inside one chip with two texels to spare, so
// filtering and the smaller mipmap levels never pull in a neighbouring
// chip's colour.
TEST(AssetsMeshes, AtlasModelsKeepAGutterInsideTheirChips) {
  const int ids[] = {9,  10, 12, 13, 14, 16, 26, 35, 37, 50, 51, 54, 57, 58, 59, 67, 68, 70,
                     74, 75, 76, 77, 80, 81, 82, 83, 88, 101, 102, 104, 108, 109, 110, 112, 117,
                     (int)MeshId::OilCan, (int)MeshId::AmmoCrate, (int)MeshId::FuelCan};
  for (int id : ids) {
    SCOPED_TRACE("mesh " + std::to_string(id));
    const Mesh* m = meshById(static_cast<MeshId>(id));
    int outside = 0;
    for (int k = 0; k < m->indexCount; k += 3) {
      const TexelBox b = texelBox(m, k);
      const f64 cu = 16.0 * std::floor((b.u0 + b.u1) / 32.0), cv = 16.0 * std::floor((b.v0 + b.v1) / 32.0);
      if (!b.inside(cu + 2, cv + 2, cu + 14, cv + 14)) ++outside;
    }
    EXPECT_EQ(outside, 0) << "of " << m->indexCount / 3 << " triangles";
  }
}

// The helipad samples its concrete block two texels in from its edges and
// each marking the middle of its flat chip; the markings and kerb cover a
// good part of the model.
TEST(AssetsMeshes, HelipadKeepsItsConcreteAndMarkingsInTheirCells) {
  const Mesh* m = meshById(MeshId::Helipad);
  int outside = 0, marked = 0;
  for (int k = 0; k < m->indexCount; k += 3) {
    const TexelBox b = texelBox(m, k);
    const f64 cu = 16.0 * std::floor((b.u0 + b.u1) / 32.0), cv = 16.0 * std::floor((b.v0 + b.v1) / 32.0);
    const bool chip = cu == 48 || cv == 48;
    marked += chip;
    if (!(chip ? b.inside(cu + 2, cv + 2, cu + 14, cv + 14) : b.inside(2, 2, 46, 46))) ++outside;
  }
  EXPECT_EQ(outside, 0) << "of " << m->indexCount / 3 << " triangles";
  EXPECT_GT(marked, m->indexCount / 3 / 4);
}
