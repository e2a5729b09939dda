// The missions' anchor table against the generated city. The table is
// mission data that owes nothing to our generator code, so every anchor is a
// check of the area tree, the streets and the builders at once: the window
// is streamed onto each anchor, every lazy builder forced, and the id path
// walked from the city root as the missions' placement walks it.
//
// Each row says what ends the path. The area part (the leading 1s and 2s)
// and street ids always; the objects that the ground, farm, basin and yard
// builders place directly under areas where a row names them. Tower rows
// end at the tower or go on over its roof tier at its storey to the pad,
// machinery, car or man there; rows that end in the harbour are walked
// through the quay and its ship lines to the crew, cannon, container or hull
// piece the row names, which holds the anchor.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/gfx/genmesh.h"
#include "engine/mesh_data.h"
#include "missions/mission_anchors.h"
#include "rules/spawn_table.h"
#include "city/city_world.h"
#include "city/harbour.h"
#include "city/helipad.h"
#include "city/roof_top.h"
#include "city/ship_line.h"
#include "engine/gfx/mesh.h"
#include "forces/cannon.h"
#include "forces/container.h"
#include "forces/moving_car.h"
#include "forces/people.h"
#include "forces/register_forces.h"
#include "forces/roaming_car.h"
#include "forces/vehicle.h"
#include "tests/city/stand_in_units.h"

namespace {

enum class Stage : u8 {
  Full,       // the path's own street or area objects
  Harbour,    // through a water-side street's quay and ship lines to the object
};

// What the node at the checked depth must be.
enum class Expect : u8 {
  Area,        // the path ends at an area
  Street,      // the path's next id is a street under the last area
  Ground,      // a ground piece (model node without collision)
  Barn,
  Silo,
  Fence,
  ParkedCar,
  BasinBoat,   // the basin's Water with the boat under it
  YardUnit,    // the yard's ground with its truck or container under it
  RoofPad,     // a landing pad on a tower's roof tier
  RoofMachine, // a roof machinery box on a tower's roof tier
  RoofCar,     // a car parked on a roof (in its car park strip)
  RoofMan,     // a person on a roof
  Tower,       // the path ends at the tower itself
  // The harbour's objects at the end of a quay's path:
  QuayContainer,  // a container on the quay or a ship
  QuayCrew,       // a ship's crewman
  QuayCannon,     // a ship's gun
  HullPiece,      // a piece of a ship's hull
};

struct Row {
  int n;
  Expect expect;
  Stage stage;
};

// The rows of the table (anchor index, what to expect, stage).
const Row kRows[kMissionAnchorCount] = {
    {0, Expect::RoofPad, Stage::Full},     {1, Expect::RoofCar, Stage::Full},
    {2, Expect::BasinBoat, Stage::Full},    {3, Expect::Street, Stage::Full},
    {4, Expect::Street, Stage::Full},       {5, Expect::Street, Stage::Full},
    {6, Expect::Area, Stage::Full},         {7, Expect::Street, Stage::Full},
    {8, Expect::Street, Stage::Full},       {9, Expect::Street, Stage::Full},
    {10, Expect::Street, Stage::Full},      {11, Expect::Street, Stage::Full},
    {12, Expect::QuayContainer, Stage::Harbour},   {13, Expect::QuayContainer, Stage::Harbour},
    {14, Expect::QuayContainer, Stage::Harbour},   {15, Expect::QuayContainer, Stage::Harbour},
    {16, Expect::QuayContainer, Stage::Harbour},   {17, Expect::QuayContainer, Stage::Harbour},
    {18, Expect::QuayCrew, Stage::Harbour},   {19, Expect::Area, Stage::Full},
    {20, Expect::Street, Stage::Full},      {21, Expect::HullPiece, Stage::Harbour},
    {22, Expect::Area, Stage::Full},        {23, Expect::Area, Stage::Full},
    {24, Expect::Street, Stage::Full},      {25, Expect::Street, Stage::Full},
    {26, Expect::Area, Stage::Full},        {27, Expect::Area, Stage::Full},
    {28, Expect::YardUnit, Stage::Full},    {29, Expect::YardUnit, Stage::Full},
    {30, Expect::Street, Stage::Full},      {31, Expect::Area, Stage::Full},
    {32, Expect::YardUnit, Stage::Full},    {33, Expect::YardUnit, Stage::Full},
    {34, Expect::Area, Stage::Full},        {35, Expect::Street, Stage::Full},
    {36, Expect::BasinBoat, Stage::Full},   {37, Expect::BasinBoat, Stage::Full},
    {38, Expect::BasinBoat, Stage::Full},   {39, Expect::BasinBoat, Stage::Full},
    {40, Expect::Area, Stage::Full},        {41, Expect::Area, Stage::Full},
    {42, Expect::Area, Stage::Full},        {43, Expect::Tower, Stage::Full},
    {44, Expect::Barn, Stage::Full},        {45, Expect::Barn, Stage::Full},
    {46, Expect::Street, Stage::Full},      {47, Expect::Area, Stage::Full},
    {48, Expect::Area, Stage::Full},        {49, Expect::Area, Stage::Full},
    {50, Expect::QuayCannon, Stage::Harbour},   {51, Expect::QuayCannon, Stage::Harbour},
    {52, Expect::Area, Stage::Full},        {53, Expect::Street, Stage::Full},
    {54, Expect::Fence, Stage::Full},       {55, Expect::Area, Stage::Full},
    {56, Expect::Area, Stage::Full},        {57, Expect::Area, Stage::Full},
    {58, Expect::Street, Stage::Full},      {59, Expect::Street, Stage::Full},
    {60, Expect::ParkedCar, Stage::Full},   {61, Expect::ParkedCar, Stage::Full},
    {62, Expect::Area, Stage::Full},        {63, Expect::Barn, Stage::Full},
    {64, Expect::Silo, Stage::Full},        {65, Expect::Area, Stage::Full},
    {66, Expect::Area, Stage::Full},        {67, Expect::RoofMan, Stage::Full},
    {68, Expect::Area, Stage::Full},        {69, Expect::Area, Stage::Full},
    {70, Expect::QuayContainer, Stage::Harbour},   {71, Expect::QuayContainer, Stage::Harbour},
    {72, Expect::QuayContainer, Stage::Harbour},   {73, Expect::QuayContainer, Stage::Harbour},
    {74, Expect::QuayContainer, Stage::Harbour},   {75, Expect::QuayContainer, Stage::Harbour},
    {76, Expect::QuayContainer, Stage::Harbour},   {77, Expect::QuayContainer, Stage::Harbour},
    {78, Expect::BasinBoat, Stage::Full},   {79, Expect::BasinBoat, Stage::Full},
    {80, Expect::Street, Stage::Full},      {81, Expect::Street, Stage::Full},
    {82, Expect::Street, Stage::Full},      {83, Expect::Area, Stage::Full},
    {84, Expect::Area, Stage::Full},        {85, Expect::Area, Stage::Full},
    {86, Expect::Area, Stage::Full},        {87, Expect::Area, Stage::Full},
    {88, Expect::Area, Stage::Full},        {89, Expect::Area, Stage::Full},
    {90, Expect::Area, Stage::Full},        {91, Expect::Area, Stage::Full},
    {92, Expect::RoofMachine, Stage::Full},    {93, Expect::RoofMachine, Stage::Full},
    {94, Expect::RoofMachine, Stage::Full},    {95, Expect::RoofMachine, Stage::Full},
    {96, Expect::RoofMachine, Stage::Full},    {97, Expect::Area, Stage::Full},
    {98, Expect::Area, Stage::Full},        {99, Expect::Area, Stage::Full},
    {100, Expect::Area, Stage::Full},       {101, Expect::Area, Stage::Full},
    {102, Expect::BasinBoat, Stage::Full},  {103, Expect::BasinBoat, Stage::Full},
    {104, Expect::BasinBoat, Stage::Full},  {105, Expect::QuayContainer, Stage::Harbour},
    {106, Expect::QuayContainer, Stage::Harbour},  {107, Expect::QuayContainer, Stage::Harbour},
    {108, Expect::Area, Stage::Full},       {109, Expect::Street, Stage::Full},
    {110, Expect::Street, Stage::Full},     {111, Expect::RoofPad, Stage::Full},
    {112, Expect::RoofPad, Stage::Full},   {113, Expect::RoofPad, Stage::Full},
    {114, Expect::Area, Stage::Full},       {115, Expect::Area, Stage::Full},
    {116, Expect::Area, Stage::Full},       {117, Expect::Area, Stage::Full},
    {118, Expect::Area, Stage::Full},       {119, Expect::Area, Stage::Full},
    {120, Expect::Street, Stage::Full},     {121, Expect::Area, Stage::Full},
    {122, Expect::Area, Stage::Full},       {123, Expect::Area, Stage::Full},
    {124, Expect::Area, Stage::Full},       {125, Expect::Area, Stage::Full},
    {126, Expect::Area, Stage::Full},       {127, Expect::Area, Stage::Full},
    {128, Expect::Area, Stage::Full},
};

constexpr f32 kTolerance = 1.0f;  // units around a box

Node* childWithId(Node* parent, u16 id) {
  for (Node* c = parent->firstChild; c; c = c->nextSibling)
    if (c->childId == id) return c;
  return nullptr;
}

bool insideXZ(const Box& b, const f32* p, f32 margin) {
  return p[0] >= b.min[0] - margin && p[0] <= b.max[0] + margin && p[2] >= b.min[2] - margin &&
         p[2] <= b.max[2] + margin;
}

bool insideXYZ(const Box& b, const f32* p, f32 margin) {
  return insideXZ(b, p, margin) && p[1] >= b.min[1] - margin && p[1] <= b.max[1] + margin;
}

std::string boxText(const Box& b) {
  char buf[160];
  std::snprintf(buf, sizeof buf, "(%.2f %.2f %.2f)..(%.2f %.2f %.2f)", b.min[0], b.min[1], b.min[2], b.max[0], b.max[1],
                b.max[2]);
  return buf;
}

// A node seen as one of the city's units: the stand-in's kind, or the
// kind of the real class the spawn table builds (driving traffic and
// anything else is no placed unit). `where` is the world box the unit may
// stand in: its own box, or for a wanderer its roaming area grown by its
// size (the boat, truck or man stands anywhere in it when the table was made).
struct PlacedUnit {
  bool found = false;
  UnitKind kind = UnitKind::Car;
  Box where{};
};

Box roamingBox(const Node* n, const Vec3& lo, const Vec3& hi, const Box& localBox) {
  Box local;
  for (int i = 0; i < 3; ++i) {
    local.min[i] = (&lo.x)[i] + localBox.min[i];
    local.max[i] = (&hi.x)[i] + localBox.max[i];
  }
  local.valid = 1;
  Box out;
  boxTransform(&local, &out, &n->parent->world);
  return out;
}

// The real units' own extent about their origin (people have no box of their own).
Box extentOf(const Node* n, f32 half) {
  if (n->box.valid) {
    Box b = n->box;
    for (int i = 0; i < 3; ++i) {
      b.min[i] -= n->world.m[12 + i];
      b.max[i] -= n->world.m[12 + i];
    }
    return b;
  }
  return Box{{-half, 0.0f, -half}, {half, 2.5f, half}, 1};
}

PlacedUnit placedUnit(Node* n) {
  PlacedUnit u;
  if (!n) return u;
  if (StandInUnit* s = asStandInUnit(n)) {
    u.found = true;
    u.kind = s->kind;
    const bool roams = s->kind == UnitKind::ManRoaming || s->kind == UnitKind::SpeedBoat ||
                       s->kind == UnitKind::RoamingTruck || s->kind == UnitKind::RoamingCar;
    u.where = roams ? roamingBox(n, s->areaMin, s->areaMax, s->localBox) : n->box;
    return u;
  }
  u.found = true;
  if (ManRoaming* m = dynamic_cast<ManRoaming*>(n)) {
    u.kind = UnitKind::ManRoaming;
    u.where = roamingBox(n, m->areaMin, m->areaMax, extentOf(n, 2.0f));
  } else if (dynamic_cast<ManDummySquare*>(n)) {
    u.kind = UnitKind::ManDummySquare;
    u.where = n->box;
  } else if (RoamingCar* r = dynamic_cast<RoamingCar*>(n)) {
    u.kind = dynamic_cast<SpeedBoat*>(n)      ? UnitKind::SpeedBoat
             : dynamic_cast<RoamingTruck*>(n) ? UnitKind::RoamingTruck
                                              : UnitKind::RoamingCar;
    Box local;
    meshBounds(&local, r->mesh);
    u.where = roamingBox(n, r->areaMin, r->areaMax, local);
  } else if (Car* car = dynamic_cast<Car*>(n); car && !dynamic_cast<MovingCar*>(n)) {
    // A car keeps only a sphere: its model's box under its world matrix.
    u.kind = UnitKind::Car;
    Box local;
    meshBounds(&local, car->mesh);
    boxTransform(&local, &u.where, &n->world);
  } else if (dynamic_cast<Cannon*>(n)) {
    u.kind = UnitKind::Cannon;
    u.where = n->box;
  } else if (dynamic_cast<Container*>(n)) {
    u.kind = UnitKind::Container;
    u.where = n->box;
  } else {
    u.found = false;
  }
  return u;
}

class AnchorTest : public ::testing::Test {
protected:
  CityWorld city;

  void SetUp() override {
    GameGlobals::resetToStart();
    CityWorld::ensureWorld();
    spawnTableUseStandIns();
    city.create();
  }
  void TearDown() override { city.destroy(); }

  // Checks one anchor; true when everything this build owes for it holds.
  bool check(const Row& row) {
    const MissionAnchor& a = missionAnchors[row.n];
    u16 ids[32];
    int len = anchorPathIds(&a, ids, 32);
    EXPECT_LE(len, 32);
    city.streamTo(a.position[0], a.position[2]);
    city.forceLazyBuilds();

    bool ok = true;
    auto fail = [&](const std::string& what) {
      ADD_FAILURE() << "anchor " << row.n << ": " << what;
      ok = false;
    };

    // The area part.
    Node* node = city.root;
    int i = 0;
    for (; i < len && (ids[i] == 1 || ids[i] == 2); ++i) {
      Node* c = childWithId(node, ids[i]);
      if (!c || !dynamic_cast<Area*>(c)) {
        fail("area level " + std::to_string(i) + " (id " + std::to_string(ids[i]) + ") missing");
        return false;
      }
      node = c;
    }
    Area* area = static_cast<Area*>(node);
    const CellRect& r = area->rect;
    f32 cellX = a.position[0] / 10.0f, cellZ = a.position[2] / 10.0f;
    // Anything reached through the area stands on it or on its streets (quay
    // furniture across the street: up to two cells out).
    f32 margin = i == len ? 0.1f : 2.5f;
    if (cellX < r.x - margin || cellX > r.x + r.w + margin || cellZ < r.z - margin || cellZ > r.z + r.h + margin) {
      char buf[160];
      std::snprintf(buf, sizeof buf, "position cell (%.1f, %.1f) not on the area (%d %d %d %d)", cellX, cellZ, r.x,
                    r.z, r.w, r.h);
      fail(buf);
    }
    if (i == len) {
      if (row.expect != Expect::Area) fail("path ends at an area, the row expects more");
      return ok;
    }
    if (row.expect == Expect::Area) {
      fail("row expects the path to end at an area");
      return false;
    }

    // A street under the area.
    if (ids[i] >= 1000) {
      ok = checkStreet(row, area, ids[i], a.position) && ok;
      if (row.stage == Stage::Harbour && ok) ok = checkQuay(row, childWithId(area, ids[i]), ids + i + 1, len - i - 1, a.position);
      return ok;
    }
    if (row.expect == Expect::Street || row.stage == Stage::Harbour) {
      fail("row expects a street id after the areas");
      return false;
    }
    const bool onTower = row.expect == Expect::RoofPad || row.expect == Expect::RoofMachine ||
                         row.expect == Expect::RoofCar || row.expect == Expect::RoofMan || row.expect == Expect::Tower;
    if (onTower) return checkTower(row, area, ids + i, len - i, a.position) && ok;

    // An object the ground, farm, basin or yard builders put under the area.
    Node* obj = childWithId(area, ids[i]);
    if (!obj) {
      fail("object id " + std::to_string(ids[i]) + " missing under its area");
      return false;
    }
    const f32* p = a.position;
    auto meshIs = [&](MeshId m) {
      GenMesh* g = dynamic_cast<GenMesh*>(obj);
      return g && g->mesh == meshById(m);
    };
    switch (row.expect) {
      case Expect::Ground: {
        GenMesh* g = dynamic_cast<GenMesh*>(obj);
        if (!g) fail("id " + std::to_string(ids[i]) + " is a " + nodeClassName(obj) + ", not a ground piece");
        else if (g->kinds != 0) fail("ground piece collides");
        else if (!insideXZ(obj->box, p, kTolerance)) fail("tower position off the ground " + boxText(obj->box));
        break;
      }
      case Expect::Barn:
      case Expect::Silo:
        if (!meshIs(row.expect == Expect::Barn ? MeshId::Barn : MeshId::Silo))
          fail("id " + std::to_string(ids[i]) + " is a " + nodeClassName(obj) + ", not the farm building");
        else if (!insideXYZ(obj->box, p, kTolerance)) fail("position off the building " + boxText(obj->box));
        break;
      case Expect::Fence:
        if (!dynamic_cast<GenMesh*>(obj)) fail("id " + std::to_string(ids[i]) + " is a " + nodeClassName(obj));
        else if (!insideXYZ(obj->box, p, kTolerance)) fail("position off the fence " + boxText(obj->box));
        break;
      case Expect::ParkedCar: {
        const PlacedUnit u = placedUnit(obj);
        if (!u.found || u.kind != UnitKind::Car) fail("id " + std::to_string(ids[i]) + " is a " + nodeClassName(obj) + ", not a car");
        else if (!insideXYZ(u.where, p, kTolerance)) fail("position off the car " + boxText(u.where));
        break;
      }
      case Expect::BasinBoat:
      case Expect::YardUnit: {
        bool basin = row.expect == Expect::BasinBoat;
        if (basin && !dynamic_cast<Water*>(obj)) {
          fail("id " + std::to_string(ids[i]) + " is a " + nodeClassName(obj) + ", not the basin's water");
          break;
        }
        if (!basin && !dynamic_cast<GenMesh*>(obj)) {
          fail("id " + std::to_string(ids[i]) + " is a " + nodeClassName(obj) + ", not the yard ground");
          break;
        }
        if (i + 2 != len) {
          fail("path does not end one level below the water or ground");
          break;
        }
        Node* unit = childWithId(obj, ids[i + 1]);
        const PlacedUnit u = placedUnit(unit);
        if (!u.found) {
          fail(std::string("no unit at id ") + std::to_string(ids[i + 1]));
          break;
        }
        bool kindOk = basin ? u.kind == UnitKind::SpeedBoat
                            : (u.kind == UnitKind::RoamingTruck || u.kind == UnitKind::Container);
        if (!kindOk) fail(std::string("unit is a ") + unitKindName(u.kind));
        const Box where = u.where;
        if (!insideXZ(where, p, kTolerance)) fail("position off the unit's ground " + boxText(where));
        break;
      }
      default:
        break;
    }
    return ok;
  }

  // A tower anchor's path runs through its Highrise (directly under the area
  // or on a ground piece); the tower's parcel holds the anchor.
  bool checkTower(const Row& row, Area* area, const u16* ids, int len, const f32* p) {
    Node* node = area;
    for (int k = 0; k < len; ++k) {
      node = childWithId(node, ids[k]);
      if (!node) break;
      if (dynamic_cast<Highrise*>(node)) {
        if (!insideXZ(node->box, p, kTolerance) || p[1] > node->box.max[1] + kTolerance) {
          ADD_FAILURE() << "anchor " << row.n << ": position off the tower " << boxText(node->box);
          return false;
        }
        if (k + 1 == len) {
          if (row.expect == Expect::Tower) return true;
          ADD_FAILURE() << "anchor " << row.n << ": the path ends at the tower, the row expects a roof's object";
          return false;
        }
        if (row.expect == Expect::Tower) {
          ADD_FAILURE() << "anchor " << row.n << ": the path goes on past the tower";
          return false;
        }
        // Roof objects: the next id is the roof tier they stand on, at the
        // storey their height gives.
        RoofTop* tier = dynamic_cast<RoofTop*>(childWithId(node, ids[k + 1]));
        if (!tier) {
          ADD_FAILURE() << "anchor " << row.n << ": id " << ids[k + 1] << " under the tower is no roof tier";
          return false;
        }
        const f32 roofY = node->world.m[13] + 10.0f * tier->storey;
        if (!insideXZ(tier->box, p, kTolerance) || p[1] < roofY - kTolerance || p[1] > tier->box.max[1]) {
          ADD_FAILURE() << "anchor " << row.n << ": position (" << p[0] << ", " << p[1] << ", " << p[2]
                        << ") off the roof tier " << boxText(tier->box);
          return false;
        }
        if (row.expect == Expect::RoofCar || row.expect == Expect::RoofMan) {
          // The unit at the path's end, through whatever holds it on the roof.
          Node* n = tier;
          for (int q = k + 2; q < len && n; ++q) n = childWithId(n, ids[q]);
          const PlacedUnit u = placedUnit(n);
          const UnitKind want = row.expect == Expect::RoofCar ? UnitKind::Car : UnitKind::ManRoaming;
          if (!u.found || u.kind != want) {
            ADD_FAILURE() << "anchor " << row.n << ": the path ends at "
                          << (n ? nodeClassName(n) : std::string("no node")) << ", not the roof's unit";
            return false;
          }
          if (!insideXYZ(u.where, p, kTolerance)) {
            ADD_FAILURE() << "anchor " << row.n << ": position off the unit " << boxText(u.where);
            return false;
          }
          return true;
        }
        if (row.expect != Expect::RoofPad && row.expect != Expect::RoofMachine) return true;
        // The pad or machine the mission names, standing on that roof.
        if (k + 3 != len) {
          ADD_FAILURE() << "anchor " << row.n << ": the path does not end one step below the roof tier";
          return false;
        }
        Node* obj = childWithId(tier, ids[k + 2]);
        if (row.expect == Expect::RoofPad) {
          if (!dynamic_cast<Helipad*>(obj)) {
            ADD_FAILURE() << "anchor " << row.n << ": id " << ids[k + 2] << " is a "
                          << (obj ? nodeClassName(obj) : std::string("missing node")) << ", not a landing pad";
            return false;
          }
          if (!insideXZ(obj->box, p, kTolerance) || std::fabs(obj->box.max[1] - p[1]) > kTolerance) {
            ADD_FAILURE() << "anchor " << row.n << ": position off the pad " << boxText(obj->box);
            return false;
          }
        } else {
          GenMesh* g = dynamic_cast<GenMesh*>(obj);
          if (!g || g->mesh != meshById(MeshId::RoofMachine)) {
            ADD_FAILURE() << "anchor " << row.n << ": id " << ids[k + 2] << " is a "
                          << (obj ? nodeClassName(obj) : std::string("missing node")) << ", not roof machinery";
            return false;
          }
          if (!insideXYZ(obj->box, p, kTolerance)) {
            ADD_FAILURE() << "anchor " << row.n << ": position off the machinery " << boxText(obj->box);
            return false;
          }
        }
        return true;
      }
    }
    ADD_FAILURE() << "anchor " << row.n << ": no tower on the path";
    return false;
  }

  // A harbour anchor walks on from the quay's street: the quay, its ship
  // lines (split down to the ship) and the ship's pieces to the object.
  bool checkQuay(const Row& row, Node* street, const u16* ids, int len, const f32* p) {
    Node* node = street;
    std::string trail;
    for (int k = 0; k < len; ++k) {
      Node* c = childWithId(node, ids[k]);
      if (!c) {
        ADD_FAILURE() << "anchor " << row.n << ": id " << ids[k] << " missing under " << nodeClassName(node) << trail;
        return false;
      }
      node = c;
      trail += " > " + nodeClassName(node);
    }
    if (!dynamic_cast<PierDecoration*>(childWithId(street, ids[0]))) {
      ADD_FAILURE() << "anchor " << row.n << ": the street's first step is not its quay" << trail;
      return false;
    }
    // The row's unit (crew, cannon, container) or a hull piece ends the path.
    Box where = node->box;
    const PlacedUnit u = placedUnit(node);
    bool classOk = false;
    switch (row.expect) {
      case Expect::QuayContainer: classOk = u.found && u.kind == UnitKind::Container; break;
      case Expect::QuayCrew: classOk = u.found && u.kind == UnitKind::ManRoaming; break;
      case Expect::QuayCannon: classOk = u.found && u.kind == UnitKind::Cannon; break;
      case Expect::HullPiece:
        classOk = !u.found && dynamic_cast<GenMesh*>(node) && dynamic_cast<ShipLine*>(node->parent);
        break;
      default: break;
    }
    if (!classOk) {
      ADD_FAILURE() << "anchor " << row.n << ": path ends at a " << nodeClassName(node) << trail;
      return false;
    }
    if (u.found && u.kind == UnitKind::ManRoaming) where = u.where;
    // The hull piece's anchor stands above the piece, on the deck line (a
    // unit and a third over its top): only its plan is held to a unit.
    const bool inside = row.expect == Expect::HullPiece ? insideXZ(where, p, kTolerance) : insideXYZ(where, p, kTolerance);
    if (!inside) {
      ADD_FAILURE() << "anchor " << row.n << ": position (" << p[0] << ", " << p[1] << ", " << p[2] << ") off the object "
                    << boxText(where) << trail;
      return false;
    }
    return true;
  }

  // The id names the street by its start point in the area's frame and its
  // direction; the street must lie on the area's side for that direction and
  // the anchor on (or beside) the street.
  bool checkStreet(const Row& row, Area* area, u16 id, const f32* p) {
    bool ok = true;
    auto fail = [&](const std::string& what) {
      ADD_FAILURE() << "anchor " << row.n << ": street " << id << ": " << what;
      ok = false;
    };
    Node* n = childWithId(area, id);
    Road* road = n ? dynamic_cast<Road*>(n) : nullptr;
    if (!road) {
      fail(n ? "is a " + nodeClassName(n) : std::string("not laid"));
      return false;
    }
    if (Road::childIdFor(road) != id) fail("id does not match the start point");
    // The missions' placement treats a closed or water-side street as not
    // there yet; the harbour's quays and ships hang under the water side.
    if (row.stage == Stage::Full && (road->flags & (RoadFlags::WaterSide | RoadFlags::Closed)))
      fail("flags " + std::to_string(road->flags) + ": closed or on the water");
    if (row.stage == Stage::Harbour && !(road->flags & RoadFlags::WaterSide))
      fail("flags " + std::to_string(road->flags) + ": not the water side of a quay");
    u32 dir = (id - 2000u) & 3u;
    if (road->direction != dir) fail("direction " + std::to_string(road->direction));
    const f32 hw = 5.0f * area->rect.w, hh = 5.0f * area->rect.h;
    // Direction 2 runs along z0, 0 along z1, 3 along x1, 1 along x0.
    const f32 along[4] = {hh, -hw, -hh, hw};
    f32 off = (dir == 0 || dir == 2) ? road->start.z : road->start.x;
    if (std::fabs(off - along[dir]) > 0.01f) {
      char buf[120];
      std::snprintf(buf, sizeof buf, "start (%.1f, %.1f) is not on the area's side for direction %u", road->start.x,
                    road->start.z, dir);
      fail(buf);
    }
    if (row.stage == Stage::Full) {
      // The carriageway from start along dir, width to either side.
      Vec3 o{area->world.m[12] + road->start.x, 0.0f, area->world.m[14] + road->start.z};
      f32 t = (p[0] - o.x) * road->dir.x + (p[2] - o.z) * road->dir.z;
      f32 s = -(p[0] - o.x) * road->dir.z + (p[2] - o.z) * road->dir.x;
      if (t < -kTolerance || t > road->length + kTolerance || std::fabs(s) > road->width + kTolerance) {
        char buf[160];
        std::snprintf(buf, sizeof buf, "position %.1f along and %.1f across, street %u long and %.1f wide", t, s,
                      road->length, road->width);
        fail(buf);
      }
    }
    return ok;
  }
};

TEST_F(AnchorTest, EveryAnchorResolvesAsFarAsThisBuildGoes) {
  int pass = 0, full = 0, partial = 0;
  for (const Row& row : kRows) {
    SCOPED_TRACE("anchor " + std::to_string(row.n));
    bool ok = check(row);
    if (ok) {
      ++pass;
      (row.stage == Stage::Full ? full : partial) += 1;
    }
  }
  std::printf("anchors: %d of %d pass (%d on land, %d on the harbour)\n", pass,
              kMissionAnchorCount, full, partial);
  EXPECT_EQ(pass, kMissionAnchorCount);
}

// The same walk through the city the game builds: the real units at the
// ends of the paths, as the missions find them.
class AnchorRealUnitsTest : public AnchorTest {
protected:
  void SetUp() override {
    CityWorld::ensureWorld();
    registerForces();
    city.create();
  }
  void TearDown() override {
    AnchorTest::TearDown();
    spawnTableUseStandIns();
  }
};

TEST_F(AnchorRealUnitsTest, EveryAnchorReachesTheRealUnitAtItsEnd) {
  int pass = 0;
  for (const Row& row : kRows) {
    SCOPED_TRACE("anchor " + std::to_string(row.n));
    pass += check(row) ? 1 : 0;
  }
  std::printf("anchors with the real units: %d of %d pass\n", pass, kMissionAnchorCount);
  EXPECT_EQ(pass, kMissionAnchorCount);
}

// The same anchors visited in the opposite order, so each window is reached
// from a different neighbour: the answers must not depend on the way there.
TEST_F(AnchorTest, TheWayToAnAnchorDoesNotMatter) {
  int pass = 0;
  for (int n = kMissionAnchorCount - 1; n >= 0; --n) {
    SCOPED_TRACE("anchor " + std::to_string(n));
    pass += check(kRows[n]) ? 1 : 0;
  }
  EXPECT_EQ(pass, kMissionAnchorCount);
}

TEST(AnchorTable, RowsAreInOrderAndPathsDecode) {
  for (int n = 0; n < kMissionAnchorCount; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(kRows[n].n, n);
    u16 ids[32];
    int len = anchorPathIds(&missionAnchors[n], ids, 32);
    ASSERT_GT(len, 0);
    ASSERT_LE(len, 32);
    for (int i = 0; i < len; ++i) EXPECT_GT(ids[i], 0);
    EXPECT_EQ(missionAnchors[n].groundPoint[1], 0.0f);
  }
  // Spot values of the decoding: a street id above 255 and the deepest path.
  u16 ids[32];
  ASSERT_EQ(anchorPathIds(&missionAnchors[3], ids, 32), 13);
  EXPECT_EQ(ids[12], 1642);
  ASSERT_EQ(anchorPathIds(&missionAnchors[12], ids, 32), 18);
  EXPECT_EQ(ids[13], 1682);
  EXPECT_EQ(ids[17], 4);
}

}  // namespace
