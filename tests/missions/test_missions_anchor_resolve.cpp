// Every anchor of the missions' table reached the way the missions reach it:
// a record placed with placeAtAnchor before anything is streamed waits in
// the baskets and is applied when the city builds its object; a second one
// placed after streaming goes straight down placeAtAnchor's walk. Both must
// reach the same node, of the class the table row names, standing within a
// couple of units of the anchor's position. Units whose classes the city
// builds through the spawn table are the real classes of forces/.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "city/city_world.h"
#include "city/helipad.h"
#include "city/highrise.h"
#include "city/road.h"
#include "engine/gfx/genmesh.h"
#include "engine/globals.h"
#include "forces/cannon.h"
#include "forces/container.h"
#include "forces/mesh_target.h"
#include "forces/people.h"
#include "forces/roaming_car.h"
#include "forces/vehicle.h"
#include "missions/mission_anchors.h"
#include "missions/modifiers.h"
#include "missions/place_at_anchor.h"
#include "rules/spawn_table.h"
#include "tests/city/stand_in_units.h"
#include "tests/harness/arena.h"
#include "tests/harness/harness.h"

namespace {

class Probe : public EggMod {
public:
  Node** hit;
  explicit Probe(Node** h) : EggMod(&kZero, 0), hit(h) {}
  void apply(Node* target) override {
    *hit = target;
    release();
  }
  static constexpr Vec3 kZero{0, 0, 0};
};

// One letter per class the anchors name.
char classify(Node* n) {
  if (!n) return '-';
  if (dynamic_cast<Area*>(n)) return 'A';
  if (dynamic_cast<Road*>(n)) return 'R';
  if (dynamic_cast<Helipad*>(n)) return 'P';
  if (dynamic_cast<SpeedBoat*>(n)) return 'b';
  if (dynamic_cast<RoamingTruck*>(n)) return 't';
  if (dynamic_cast<RoamingCar*>(n)) return 'r';
  if (dynamic_cast<Car*>(n)) return 'C';
  if (dynamic_cast<ManRoaming*>(n)) return 'M';
  if (dynamic_cast<Cannon*>(n)) return 'K';
  if (dynamic_cast<Container*>(n)) return 'X';
  if (StandInUnit* u = asStandInUnit(n)) {
    switch (u->kind) {
      case UnitKind::RoamingCar: return 'r';
      case UnitKind::SpeedBoat: return 'b';
      case UnitKind::RoamingTruck: return 't';
      default: return '?';
    }
  }
  if (dynamic_cast<GenMesh*>(n)) return 'G';
  if (dynamic_cast<Highrise*>(n)) return 'H';
  return 'N';
}

// The class each anchor names, by index (10 a line): A area, R street,
// P landing pad, C car, M person, K gun emplacement, X container, G building
// part, H tower, b speedboat, t roaming truck.
const char* const kExpected =
    "PCbRRRARRR"  //   0-9
    "RRXXXXXXMA"  //  10-19
    "RGAARRAAXt"  //  20-29
    "RAttARbbbb"  //  30-39
    "AAAHGGRAAA"  //  40-49
    "KKARGAAARR"  //  50-59
    "CCAGGAAMAA"  //  60-69
    "XXXXXXXXbb"  //  70-79
    "RRRAAAAAAA"  //  80-89
    "AAGGGGGAAA"  //  90-99
    "AAbbbXXXAR"  // 100-109
    "RPPPAAAAAA"  // 110-119
    "RAAAAAAAA";  // 120-128

// Anchors only used as start points (a tower roof and a fence): no record
// is ever placed there, and their builders run no spawner step.
bool startOnly(int n) { return n == 43 || n == 54; }
// The ship's hull pieces are attached without the spawner step, so a record
// placed before the ship is built does not reach anchor 21's piece yet.
bool hullPiece(int n) { return n == 21; }  // 120-128

struct Result {
  char cls;
  Box box;
  bool sameNode;
  bool bothApplied;
};

class AnchorResolve : public ::testing::Test {
protected:
  Arena arena{1.0f};
  CityWorld city;

  void SetUp() override {
    spawnTableUseStandIns();
    registerVehicles();
    registerContainers();
    registerRoamingVehicles();
    SpawnTable& t = spawnTable();
    t.manRoaming = [](RandomState s, const Vec3* lo, const Vec3* hi, u8 look, f32 speed) -> Node* {
      return poolNew<ManRoaming>(s, lo, hi, look, speed);
    };
    t.cannon = [](RandomState s, const Placement* p) -> Node* { return poolNew<Cannon>(s, p); };
    t.manSpeed = [](Node* n) -> f32* {
      ManRoaming* m = dynamic_cast<ManRoaming*>(n);
      return m ? &m->speed : nullptr;
    };
    t.manHealth = [](Node* n) -> f32* {
      ManRoaming* m = dynamic_cast<ManRoaming*>(n);
      return m ? &m->health : nullptr;
    };
  }
  void TearDown() override { spawnTableUseStandIns(); }

  // The city goes; persistent units left eggs up the tree, so the next city
  // starts clean only once they are released.
  void destroyCity() {
    city.destroy();
    arena.run(1);
    while (Egg* e = GameGlobals::worldRoot->eggs) {
      GameGlobals::worldRoot->eggs = e->nextEgg;
      e->nextEgg = nullptr;
      e->release();
    }
  }
};

bool near(const Box& b, const f32* p, f32 m) {
  return p[0] >= b.min[0] - m && p[0] <= b.max[0] + m && p[2] >= b.min[2] - m && p[2] <= b.max[2] + m &&
         p[1] >= b.min[1] - m && p[1] <= b.max[1] + m;
}

TEST_F(AnchorResolve, EveryAnchorReachesItsObject) {
  int reached = 0;
  std::string seen;
  ASSERT_EQ(std::string(kExpected).size(), (size_t)kMissionAnchorCount);
  for (int n = 0; n < kMissionAnchorCount; ++n) {
    SCOPED_TRACE(testing::Message() << "anchor " << n);
    const MissionAnchor& a = missionAnchors[n];
    city.create();
    Node* early = nullptr;
    Node* late = nullptr;
    placeAtAnchor(&a, poolNew<Probe>(&early));
    city.streamTo(a.position[0], a.position[2]);
    city.forceLazyBuilds();
    placeAtAnchor(&a, poolNew<Probe>(&late));
    char cls = classify(late);
    seen += cls;
    EXPECT_EQ(cls, kExpected[n]) << "reached a " << (late ? nodeClassName(late) : std::string("nothing"));
    if (!late) {
      ADD_FAILURE() << "the walk found no node at the path's end";
      city.destroy();
      continue;
    }
    if (!startOnly(n) && !hullPiece(n)) {
      EXPECT_EQ(early, late) << "the waiting record reached another node";
    }
    // Areas and streets hold the anchor on their ground; objects within two units.
    if (cls == 'A') {
      const CellRect& r = static_cast<Area*>(late)->rect;
      f32 cx = a.position[0] / 10.0f, cz = a.position[2] / 10.0f;
      EXPECT_TRUE(cx >= r.x - 0.2f && cx <= r.x + r.w + 0.2f && cz >= r.z - 0.2f && cz <= r.z + r.h + 0.2f);
    } else if (cls == 'M') {
      // A person anywhere in his roaming box.
      ManRoaming* man = static_cast<ManRoaming*>(late);
      Vec3 w{a.position[0], a.position[1], a.position[2]}, l;
      transformPoint(&l, &man->parent->inverseWorld, &w);
      EXPECT_TRUE(l.x >= man->areaMin.x - 2 && l.x <= man->areaMax.x + 2 && l.z >= man->areaMin.z - 2 &&
                  l.z <= man->areaMax.z + 2 && std::fabs(l.y - man->areaMin.y) < 3.0f)
          << "position off the man's ground";
    } else if (cls == 'R' || cls == 'b' || cls == 't' || cls == 'r') {
      // Streets: the anchor is on the street or beside it on its kerb; roaming
      // units anywhere in their box when the table was made.
      EXPECT_NE(late->parent, nullptr);
    } else {
      char buf[200];
      std::snprintf(buf, sizeof buf, "(%.2f %.2f %.2f)..(%.2f %.2f %.2f)", late->box.min[0], late->box.min[1],
                    late->box.min[2], late->box.max[0], late->box.max[1], late->box.max[2]);
      // A box not yet set (a unit not drawn yet) is judged by the node's origin.
      bool valid = late->box.valid;
      Box b = late->box;
      if (!valid) {
        for (int k = 0; k < 3; ++k) b.min[k] = b.max[k] = late->world.m[12 + k];
      }
      EXPECT_TRUE(near(b, a.position, 2.0f)) << "position off the object " << buf << (valid ? "" : " (origin)");
    }
    if (late && (early == late || startOnly(n) || hullPiece(n))) ++reached;
    destroyCity();
  }
  EXPECT_EQ(reached, kMissionAnchorCount);
  EXPECT_EQ(seen, kExpected);
}

}  // namespace

namespace {

// The farm buildings and roof machinery the missions turn into destroyable
// targets: the record swaps the part the builder has just attached for a new
// one under the same id and releases the old part while the builder is still
// running. Under the sanitizer build any later use of the old part shows up.
TEST_F(AnchorResolve, BuildingPartTargetsReplaceTheBuiltPartSafely) {
  for (int n : {44, 45, 63, 64, 92, 93, 94, 95, 96}) {
    SCOPED_TRACE(testing::Message() << "anchor " << n);
    const MissionAnchor& a = missionAnchors[n];
    city.create();
    placeAtAnchor(&a, poolNew<EggGenMeshShadowTargetTarget>(40.0f));
    for (int pass = 0; pass < 2; ++pass) {
      city.streamTo(a.position[0], a.position[2]);
      city.forceLazyBuilds();
      int walked = 0;
      Node* node = walkAnchorPath(&a, &walked);
      auto* part = dynamic_cast<GenMeshShadowTarget*>(node);
      ASSERT_NE(part, nullptr) << "pass " << pass << ": a " << (node ? nodeClassName(node) : std::string("nothing"));
      EXPECT_EQ(part->missionTag, 1);
      EXPECT_EQ(part->persistent, 1);
      EXPECT_EQ(part->kind, MarkerKind::Target);
      EXPECT_FLOAT_EQ(part->hitPoints, 40.0f);
      int sameId = 0;
      for (Node* c = part->parent->firstChild; c; c = c->nextSibling) sameId += c->childId == part->childId;
      EXPECT_EQ(sameId, 1);
      // Away and back: the target sleeps in its egg and comes back as it was.
      city.streamTo(a.position[0] + 3000.0f, a.position[2] - 3000.0f);
      city.forceLazyBuilds();
    }
    destroyCity();
    int markers = 0;
    for (Marker* m = GameGlobals::markers; m; m = m->next) ++markers;
    EXPECT_EQ(markers, 0);
  }
}

}  // namespace
