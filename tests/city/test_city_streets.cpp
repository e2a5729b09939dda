// The street graph: crossings and segment pairs stay consistent while the
// window wanders, the ids follow the start points, the quay rule does not
// depend on which side was claimed first, and the vehicles' exit rule.
#include <array>
#include <map>
#include <set>

#include "engine/egg.h"
#include "tests/city/city_tree_fixture.h"
#include "tests/city/stand_in_units.h"

namespace {

// Every crossing reachable from the city's corners.
std::set<Xing*> liveCrossings(const TestCity& city) {
  std::set<Xing*> seen;
  std::vector<Xing*> todo(city.corners, city.corners + 4);
  while (!todo.empty()) {
    Xing* x = todo.back();
    todo.pop_back();
    if (!seen.insert(x).second) continue;
    for (Road* r : x->roads)
      if (r) todo.push_back(r->to);
  }
  return seen;
}

bool inChildren(Node* parent, Node* child) {
  for (Node* c = parent->firstChild; c; c = c->nextSibling)
    if (c == child) return true;
  return false;
}

// Attached and waiting are tallied per directed segment, so an attached street adds 2, one for
// each direction, while splitStreets goes up once per split area. The flight test sums them to
// show that its checks had something to look at.
struct StreetCounts {
  int attached = 0;
  int waiting = 0;
  int splitStreets = 0;
};

// Works in two passes: the areas tell how many references a crossing should have and where split
// streets must lie, then the crossings are compared with that tally and their roads checked. An
// ASSERT that fails returns at once and leaves counts unwritten, so a caller has to look at
// HasFatalFailure.
void checkStreetInvariants(const TestCity& city, StreetCounts* counts = nullptr) {
  StreetCounts n;
  std::vector<Area*> areas = liveAreas(city.root);
  std::map<Xing*, u32> uses;
  // A city corner holds one reference of its own and each end of a split street one more. A corner
  // that is also the end of two splits must therefore count 3.
  for (Xing* c : city.corners) uses[c] += 1;
  for (Area* a : areas) {
    if (!a->splitEnds[0]) continue;
    n.splitStreets++;
    uses[a->splitEnds[0]] += 1;
    uses[a->splitEnds[1]] += 1;
    // The split street runs on the boundary between the two children.
    Xing* se0 = a->splitEnds[0];
    Xing* se1 = a->splitEnds[1];
    // Two ends with the same x mean a street along z, which divides the area's width between the
    // children; otherwise it runs along x and divides the depth.
    bool alongZ = se0->x == se1->x;
    SCOPED_TRACE(testing::Message() << "split of " << a->rect.x << "," << a->rect.z << " " << a->rect.w << "x"
                                    << a->rect.h);
    if (alongZ) {
      EXPECT_EQ(se0->z, a->rect.z);
      EXPECT_EQ(se1->z, a->rect.z + a->rect.h);
      // Either child can be null, so each side of the boundary is checked only where there is an
      // area to compare.
      if (a->children[0]) {
        EXPECT_EQ(a->children[0]->rect.x + a->children[0]->rect.w, se0->x);
      }
      if (a->children[1]) {
        EXPECT_EQ(a->children[1]->rect.x, se0->x);
      }
    } else {
      EXPECT_EQ(se0->x, a->rect.x);
      EXPECT_EQ(se1->x, a->rect.x + a->rect.w);
      EXPECT_EQ(se0->z, se1->z);
      if (a->children[0]) {
        EXPECT_EQ(a->children[0]->rect.z + a->children[0]->rect.h, se0->z);
      }
      if (a->children[1]) {
        EXPECT_EQ(a->children[1]->rect.z, se0->z);
      }
    }
  }
  for (Xing* x : liveCrossings(city)) {
    SCOPED_TRACE(testing::Message() << "crossing " << x->x << "," << x->z);
    // A crossing that no corner or split accounts for gets a fresh 0 from the map, so one that is
    // still linked but holds a stray reference fails here.
    EXPECT_EQ(x->refCount, uses[x]);
    for (u8 d = 0; d < 4; d++) {
      Road* r = x->roads[d];
      if (!r) continue;
      SCOPED_TRACE(testing::Message() << "direction " << int(d));
      ASSERT_EQ(r->from, x);
      EXPECT_EQ(r->direction, d);
      // Directions run 0 for -x, 1 for -z, 2 for +x and 3 for +z, so flipping bit 1 gives the
      // opposite: 2 ^ 2 is 0 and 3 ^ 2 is 1.
      Road* back = r->to->roads[d ^ 2];
      ASSERT_NE(back, nullptr);
      EXPECT_EQ(back->to, x);
      // Odd directions run along z. Crossings are placed in cells and lengths are in units of a
      // tenth of a cell, so crossings at x 4 and x 10 are 6 cells and 60 units apart.
      i32 cells = (d & 1) ? r->to->z - x->z : r->to->x - x->x;
      if (cells < 0) cells = -cells;
      EXPECT_EQ(r->length, 10 * cells);
      EXPECT_EQ(back->length, r->length);
      Area* frame = nullptr;
      // A segment is in one of three states: attached, with a parent and no owner; claimed and
      // waiting, with an owner and no parent; or unclaimed, with neither. In the last state there
      // is no frame to measure its start in, so the position checks are skipped.
      if (r->parent) {
        n.attached++;
        EXPECT_EQ(r->owner, nullptr);
        EXPECT_NE(back->parent, nullptr) << "the opposite is attached too";
        frame = dynamic_cast<Area*>(r->parent);
        ASSERT_NE(frame, nullptr);
        EXPECT_TRUE(inChildren(frame, r));
        EXPECT_EQ(r->childId, Road::childIdFor(r));
      } else if (r->owner) {
        n.waiting++;
        frame = r->owner;
      }
      if (frame) {
        // The start point is the crossing, seen from the claiming area.
        Vec3 w;
        // The start is stored relative to the area that laid the segment, so it has to go through
        // that area's world matrix before it can be compared with the crossing's cell times 10.
        transformPoint(&w, &frame->world, &r->start);
        EXPECT_NEAR(w.x, 10.0f * x->x, 0.01f);
        EXPECT_NEAR(w.z, 10.0f * x->z, 0.01f);
        Vec3 u = roadDirectionVector(d);
        EXPECT_EQ(r->dir.x, u.x);
        EXPECT_EQ(r->dir.z, u.z);
      }
    }
  }
  if (counts) *counts = n;
}

// Checks each populateRoad call when it is made: only attached, open
// segments get traffic.
class CheckingMission : public RecordingMission {
public:
  int bad = 0;
  void populateRoad(Road* road) override {
    // Tested during the call because a later move of the window may detach the road again. Mask 5
    // joins the closed bit, 4, with bit 1; a road that still has an owner is only waiting for its
    // other side.
    if ((road->flags & 5) != 0 || !road->parent || road->owner) bad++;
    RecordingMission::populateRoad(road);
  }
};

using CityStreets = CityTest;

TEST_F(CityStreets, InvariantsHoldAfterEachStepOfARandomFlight) {
  CheckingMission checking;
  GameGlobals::mission = &checking;
  // A fixed seed replays the same flight on each run, so a failing step number can be reached
  // again.
  RandomState walk{20261219};
  i32 cx = -15, cz = -15;
  StreetCounts total;
  for (int step = 0; step < 80; step++) {
    u32 r = randNext(&walk);
    // About one step in eight jumps, which replaces most of the window at once; the others drift
    // by at most 12 cells along each axis, so old and new streets have to be joined at the edges.
    if ((r & 7) == 0) {  // a jump somewhere else in the city
      cx = randRange(&walk, -400, 370);
      cz = randRange(&walk, -400, 370);
    } else {
      cx += randRange(&walk, -12, 12);
      cz += randRange(&walk, -12, 12);
    }
    SCOPED_TRACE(testing::Message() << "step " << step << " window " << cx << "," << cz);
    city.streamToCell(cx, cz);
    StreetCounts n;
    checkStreetInvariants(city, &n);
    total.attached += n.attached;
    total.waiting += n.waiting;
    total.splitStreets += n.splitStreets;
    // A fatal assertion inside the helper returns only from the helper, so the loop has to stop
    // itself before it streams on over a broken graph.
    if (HasFatalFailure()) return;
  }
  EXPECT_EQ(checking.bad, 0) << "traffic on a closed, water-side or unattached segment";
  // These floors keep the test from passing on an empty city, where the invariants would hold with
  // nothing to check.
  EXPECT_GT(checking.callsOf(RecordingMission::Hook::PopulateRoad).size(), 500u);
  // The checking mission is local to this test, so the global pointer goes back to the fixture's
  // before it is destroyed.
  GameGlobals::mission = &mission;
  EXPECT_GT(total.attached, 1000);
  EXPECT_GT(total.waiting, 100);
  EXPECT_GT(total.splitStreets, 500);
}

// A basin area that crosses a 32-cell band is cut at the band line with a
// street. That street must land on the cut, not where the ordinary cut of
// the same area would have put it.
TEST_F(CityStreets, BasinBandCutKeepsItsStreetOnTheCut) {
  // The limit of three is read by the loops over windows alone. The window that reaches it is
  // still searched to its end, so the final count can be above 3.
  int bandCuts = 0;
  for (i32 cz = -400; cz < 400 && bandCuts < 3; cz += 29)
    for (i32 cx = -400; cx < 400 && bandCuts < 3; cx += 29) {
      city.streamToCell(cx, cz);
      for (Area* a : liveAreas(city.root)) {
        if (!a->splitEnds[0] || areaTypeOf(a->rect, a->flags) != AreaType::Basin) continue;
        // Widened before the multiplication so that the product of two large sides is formed in 64
        // bits.
        i64 n = (i64)a->rect.w * a->rect.h;
        if (n >= 80) continue;
        bandCuts++;
        SCOPED_TRACE(testing::Message() << "basin " << a->rect.x << "," << a->rect.z << " " << a->rect.w << "x"
                                        << a->rect.h);
        // The mask rounds down to a multiple of 32, also below zero, and adding 32 gives the next
        // band line. An area starting at z -40 goes to -64 and so is cut at -32; one starting
        // exactly at 32 is cut at 64.
        i32 band = (a->rect.z & ~31) + 32;
        EXPECT_EQ(a->splitEnds[0]->z, band);
        EXPECT_EQ(a->splitEnds[1]->z, band);
        for (Area* c : a->children)
          if (c) {
            // Both halves carry a forced Block type, so their type no longer follows from their
            // own size or place.
            EXPECT_EQ(c->flags, AreaFlags::forced(AreaType::Block));
          }
      }
      checkStreetInvariants(city);
      if (HasFailure()) return;
    }
  std::printf("band cuts met: %d\n", bandCuts);
  EXPECT_GT(bandCuts, 0) << "no band cut met: the test window list needs a basin";
}

// ---- synthetic street graphs ----

class StreetGraph : public ::testing::Test {
protected:
  RecordingMission mission;
  std::vector<Xing*> xings;
  std::vector<Area*> areas;

  void SetUp() override {
    GameGlobals::resetToStart();
    // The pool table is made by the first test that needs it and stays for the later ones;
    // TearDown does not delete it.
    if (!gPoolTable) gPoolTable = new PoolTable();
    GameGlobals::mission = &mission;
    spawnTableUseStandIns();
  }
  // The order matters. Roads leave their areas first, so that destroying an area does not release
  // them too. A road sits in the slot of just the crossing it starts from, so going over the
  // crossings afterwards releases it once.
  void TearDown() override {
    for (Area* a : areas) {
      a->roadSides = 0;
      for (Node* c = a->firstChild; c;) {  // roads are released with their crossings
        // Read before the detach, which takes the road out of the child list and with it the way
        // to the next sibling.
        Node* next = c->nextSibling;
        if (Road* r = dynamic_cast<Road*>(c)) Road::detach(r);
        c = next;
      }
      a->destroy();
    }
    for (Xing* x : xings) {
      for (Road*& r : x->roads)
        if (r) {
          r->release();
          r = nullptr;
        }
      poolFree(x);
    }
    GameGlobals::mission = nullptr;
  }
  // Crossings made here are recorded for TearDown. Those that findOrInsert creates are not, so a
  // test that inserts one must also remove it.
  Xing* xing(i32 x, i32 z, u32 refs = 1) {
    xings.push_back(poolNew<Xing>(x, z, refs));
    return xings.back();
  }
  // The placement is the centre of the rectangle: {0, -4, 6, 4} lands at x 30, z -20. The
  // transform is updated at once so that the world matrix is valid before a chain is laid in the
  // area.
  Area* area(CellRect r) {
    u32 flags = 0;
    Area* a = poolNew<Area>((f32)(10 * r.x + 5 * r.w), 0.0f, (f32)(10 * r.z + 5 * r.h), 0u, nullptr, nullptr, nullptr,
                            nullptr, &flags, &r);
    a->updateTransform(true);
    areas.push_back(a);
    return a;
  }
  // The start point of a crossing in an area's frame.
  static std::array<f32, 3> local(Area* a, const Xing* x) {
    // Plain subtraction is enough because these areas are not turned. Crossing (0, 0) seen from
    // area {0, 0, 6, 4}, whose centre is (30, 20), becomes (-30, 0, -20).
    return {(f32)(10 * x->x) - a->placement.x, 0.0f, (f32)(10 * x->z) - a->placement.z};
  }
};

TEST_F(StreetGraph, InsertingAndRemovingACrossingSplitsAndMergesBothDirections) {
  Xing* a = xing(0, 0);
  Xing* b = xing(10, 0);
  Xing::connect(a, b, true);
  // The new crossing cuts the 100 units between the ends into 40 and 60, in both directions, and
  // starts with one reference.
  Xing* m = Xing::findOrInsert(a, 4, 0, b, true);
  EXPECT_EQ(m->refCount, 1u);
  EXPECT_EQ(a->roads[2]->to, m);
  EXPECT_EQ(a->roads[2]->length, 40);
  EXPECT_EQ(m->roads[2]->to, b);
  EXPECT_EQ(m->roads[2]->length, 60);
  EXPECT_EQ(b->roads[0]->to, m);
  EXPECT_EQ(b->roads[0]->length, 60);
  EXPECT_EQ(m->roads[0]->to, a);
  EXPECT_EQ(m->roads[0]->length, 40);
  // The part beyond starts where the first part ends.
  EXPECT_FLOAT_EQ(m->roads[2]->start.x - a->roads[2]->start.x, 40.0f * a->roads[2]->dir.x);

  // The same cell a second time returns the crossing already there and only raises its count; no
  // road is cut again.
  EXPECT_EQ(Xing::findOrInsert(a, 4, 0, b, true), m);
  EXPECT_EQ(m->refCount, 2u);
  Xing* n = Xing::findOrInsert(a, 7, 0, b, true);  // beyond the first insert
  EXPECT_EQ(m->roads[2]->to, n);
  EXPECT_EQ(n->roads[2]->length, 30);

  n->roads[1] = nullptr;
  // Taking n out joins 30 and 30 back to 60 on both sides.
  Xing::remove(n, true);
  EXPECT_EQ(m->roads[2]->to, b);
  EXPECT_EQ(m->roads[2]->length, 60);
  EXPECT_EQ(b->roads[0]->to, m);
  EXPECT_EQ(b->roads[0]->length, 60);
  // The crossing was counted twice above, yet a single remove merges 40 and 60 into 100: the merge
  // does not depend on the count having run down.
  Xing::remove(m, true);
  EXPECT_EQ(a->roads[2]->to, b);
  EXPECT_EQ(a->roads[2]->length, 100);
  EXPECT_EQ(b->roads[0]->to, a);
  EXPECT_EQ(b->roads[0]->length, 100);
}

TEST_F(StreetGraph, APairIsAttachedOnlyOnceBothSidesAreClaimed) {
  Xing* a = xing(0, 0);
  Xing* b = xing(6, 0);
  Xing::connect(a, b, true);
  Area* above = area({0, 0, 6, 4});   // its z0 side runs +x
  Area* below = area({0, -4, 6, 4});  // its z1 side runs -x
  auto s1 = local(above, a);
  // The first claim only marks the segment with its owner. Nothing is attached and no traffic is
  // asked for until the opposite direction has an area as well.
  layRoadChain(s1.data(), a, above, 2, b, 7.0f, 0);
  EXPECT_EQ(a->roads[2]->parent, nullptr);
  EXPECT_EQ(a->roads[2]->owner, above);
  EXPECT_TRUE(mission.callsOf(RecordingMission::Hook::PopulateRoad).empty());
  auto s2 = local(below, b);
  layRoadChain(s2.data(), b, below, 0, a, 7.0f, 0);
  Road* up = a->roads[2];
  Road* down = b->roads[0];
  EXPECT_EQ(up->parent, above);
  EXPECT_EQ(down->parent, below);
  EXPECT_EQ(up->owner, nullptr);
  EXPECT_EQ(up->childId, Road::childIdFor(up));
  EXPECT_EQ(up->nextChildId, 1);
  auto calls = mission.callsOf(RecordingMission::Hook::PopulateRoad);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].road, up);  // the side that waited is laid first
  EXPECT_EQ(calls[1].road, down);

  // Giving up one side detaches both directions, but only the side that gave up loses its claim.
  // The other can be attached again without being laid anew.
  unlinkRoadChain(b, 0, a);
  EXPECT_EQ(up->parent, nullptr);
  EXPECT_EQ(up->owner, above) << "the other side waits on its area again";
  EXPECT_EQ(down->parent, nullptr);
  EXPECT_EQ(down->owner, nullptr);
}

// The land side of a water side is a quay at least 9 wide, and it is one when
// traffic is put on it, whichever side claimed its chain first.
// What the traffic sees of a segment when it is put on it.
class LaneMission : public RecordingMission {
public:
  // Copied values instead of the road pointer, since flags, width and box could still change after
  // the call and would hide a quay that was widened too late.
  struct Seen {
    u8 flags;
    f32 width;
    Box box;
  };
  std::vector<Seen> seen;
  void populateRoad(Road* road) override {
    seen.push_back({road->flags, road->width, road->box});
    RecordingMission::populateRoad(road);
  }
};

TEST_F(StreetGraph, QuayFlagAndWidthDoNotDependOnTheClaimOrder) {
  LaneMission lanes;
  GameGlobals::mission = &lanes;
  using Seen = LaneMission::Seen;
  std::vector<Seen> seen;
  // Each pass builds its own crossings and areas over the same cells. The passes share no links,
  // so the first cannot affect the second, and both stay until TearDown.
  for (int waterFirst = 0; waterFirst < 2; waterFirst++) {
    SCOPED_TRACE(waterFirst ? "water side claimed first" : "land side claimed first");
    Xing* a = xing(0, 0);
    Xing* b = xing(6, 0);
    Xing::connect(a, b, true);
    Area* land = area({0, 0, 6, 4});
    Area* basin = area({0, -4, 6, 4});
    auto sl = local(land, a);
    auto sw = local(basin, b);
    lanes.clear();
    lanes.seen.clear();
    // Both sides ask for a width of 7 and only the basin passes a flag; the quay flag and the
    // width of 9 on the land road have to come from joining the two.
    if (waterFirst) layRoadChain(sw.data(), b, basin, 0, a, 7.0f, RoadFlags::WaterSide);
    layRoadChain(sl.data(), a, land, 2, b, 7.0f, 0);
    if (!waterFirst) layRoadChain(sw.data(), b, basin, 0, a, 7.0f, RoadFlags::WaterSide);
    Road* road = a->roads[2];
    ASSERT_EQ(road->parent, land);
    auto calls = lanes.callsOf(RecordingMission::Hook::PopulateRoad);
    ASSERT_EQ(calls.size(), 1u) << "the water side gets no traffic";
    EXPECT_EQ(calls[0].road, road);
    ASSERT_EQ(lanes.seen.size(), 1u);
    const Seen& atTraffic = lanes.seen[0];
    EXPECT_TRUE(atTraffic.flags & RoadFlags::Quay) << "a quay already when the traffic comes";
    EXPECT_FLOAT_EQ(atTraffic.width, 9.0f);
    for (int i = 0; i < 3; i++) {  // and boxed with that width
      EXPECT_EQ(atTraffic.box.min[i], road->box.min[i]);
      EXPECT_EQ(atTraffic.box.max[i], road->box.max[i]);
    }
    // The depth is the carriageway of 9 plus a margin of 10 on either side, 29 in all. A box still
    // made with the asked width of 7 would give 27.
    EXPECT_FLOAT_EQ(road->box.max[2] - road->box.min[2], 9.0f + 20.0f);
    seen.push_back(atTraffic);
    // The quay sits under the water side as its child 1, on every lay.
    Road* waterRoad = b->roads[0];
    // Each round checks for one pier, unlinks the land side, which must empty the water road, and
    // lays it again. A pier left behind would show up as a second one in the next round. The start
    // point can be reused because it is relative to the area, which has not moved.
    for (int lay = 0; lay < 2; lay++) {
      SCOPED_TRACE(lay ? "laid again" : "first lay");
      int piers = 0;
      for (Node* c = waterRoad->firstChild; c; c = c->nextSibling)
        if (dynamic_cast<PierDecoration*>(c)) {
          piers++;
          EXPECT_EQ(c->childId, 1);
        }
      EXPECT_EQ(piers, 1);
      unlinkRoadChain(a, 2, b);
      EXPECT_EQ(waterRoad->firstChild, nullptr);
      layRoadChain(sl.data(), a, land, 2, b, 7.0f, 0);
    }
  }
  GameGlobals::mission = &mission;
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].flags, seen[1].flags);
  EXPECT_EQ(seen[0].width, seen[1].width);
  for (int i = 0; i < 3; i++) {
    EXPECT_EQ(seen[0].box.min[i], seen[1].box.min[i]);
    EXPECT_EQ(seen[0].box.max[i], seen[1].box.max[i]);
  }
}

// Missions' launched vehicles wait as modifiers under a street's id; they
// reach the segment after its traffic, once per lay.
class RoadModifier : public Egg {
public:
  // Borrowed from the test and used without a null check, so it has to be set before the modifier
  // is put on an area.
  std::vector<std::string>* log = nullptr;
  bool isModifier() override { return true; }
  // Releases itself once applied, so it works a single time and the pointer is dead afterwards.
  void apply(Node* target) override {
    log->push_back("apply " + std::to_string(target->childId));
    release();
  }
};

class LoggingMission : public RecordingMission {
public:
  std::vector<std::string>* log = nullptr;
  // Does not pass the call on to RecordingMission, so this mission's record of traffic is the log
  // alone, in one sequence with the modifiers.
  void populateRoad(Road* road) override { log->push_back("populate " + std::to_string(road->childId)); }
};

TEST_F(StreetGraph, ModifiersWaitingForAStreetIdApplyAfterItsTraffic) {
  std::vector<std::string> log;
  LoggingMission logging;
  logging.log = &log;
  GameGlobals::mission = &logging;
  Xing* a = xing(0, 0);
  Xing* b = xing(6, 0);
  Xing::connect(a, b, true);
  Area* above = area({0, 0, 6, 4});
  Area* below = area({0, -4, 6, 4});
  auto s1 = local(above, a);
  layRoadChain(s1.data(), a, above, 2, b, 7.0f, 0);
  // The id follows from the start point and the direction, so it is known while the segment is
  // still waiting. Here the start (-30, -20) and direction 2 give 2000 - 200 + 2 = 1802.
  u16 id = Road::childIdFor(a->roads[2]);
  RoadModifier* m = poolNew<RoadModifier>();
  m->log = &log;
  m->childId = id;
  // Put at the head of the list of the area that waits, before the other side claims the street,
  // because the second claim is what attaches the pair and looks for modifiers.
  m->nextEgg = above->eggs;
  above->eggs = m;
  auto s2 = local(below, b);
  layRoadChain(s2.data(), b, below, 0, a, 7.0f, 0);
  u16 other = Road::childIdFor(b->roads[0]);
  std::vector<std::string> want = {"populate " + std::to_string(id), "apply " + std::to_string(id),
                                   "populate " + std::to_string(other)};
  EXPECT_EQ(log, want);
  // Laid again after a detach: traffic again, the modifier was used up.
  log.clear();
  unlinkRoadChain(b, 0, a);
  layRoadChain(s2.data(), b, below, 0, a, 7.0f, 0);
  want = {"populate " + std::to_string(id), "populate " + std::to_string(other)};
  EXPECT_EQ(log, want);
  GameGlobals::mission = &mission;
}

// A segment's box holds its carriageway (to its right), 11 up, and 10 of
// margin around it, whatever its direction.
TEST_F(StreetGraph, SegmentBoxHoldsItsCarriagewayInEveryDirection) {
  // For direction 2 and a length of 50, x runs from -10 to 60 and z from -10 to 17, which is the
  // width of 7 plus the margin. Heading +z the right-hand side is -x, so there the 17 falls on the
  // low x end.
  struct Case {
    u8 direction;
    f32 min[3], max[3];
  } cases[] = {
      {2, {-10, 0, -10}, {60, 11, 17}},
      {0, {-60, 0, -17}, {10, 11, 10}},
      {3, {-17, 0, -10}, {10, 11, 60}},
      {1, {-10, 0, -60}, {17, 11, 10}},
  };
  Node* holder = poolNew<Node>();
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.direction));
    Vec3 start{0.0f, 0.0f, 0.0f};
    Vec3 dir = roadDirectionVector(c.direction);
    Xing* a = xing(0, 0);
    Xing* b = xing((c.direction & 1) ? 0 : (c.direction == 2 ? 5 : -5), (c.direction & 1) ? (c.direction == 3 ? 5 : -5) : 0);
    Road* r = poolNew<Road>(&start, &dir, a, b, 50, 7.0f, 0);
    EXPECT_EQ(r->direction, c.direction);
    Node::addChild(holder, r, false, -1, true);
    for (int i = 0; i < 3; i++) {
      EXPECT_FLOAT_EQ(r->box.min[i], c.min[i]) << i;
      EXPECT_FLOAT_EQ(r->box.max[i], c.max[i]) << i;
    }
    EXPECT_FLOAT_EQ(r->worldDir.x, dir.x);
    EXPECT_FLOAT_EQ(r->worldDir.z, dir.z);
  }
  // Releases the roads as its children. They were not entered in their crossings' slots, so
  // TearDown does not release them a second time.
  holder->release();
}

// Medians only on wide pairs of at least 50 units, built by the +x or +z
// segment; the lamps or palms fill the places between its ends.
TEST_F(StreetGraph, MedianNeedsAWideLongSegmentRunningUp) {
  // The rows stand on either side of the limits: width 9 against 10, length 40 against 50, and the
  // two downward directions against the two upward ones.
  struct Case {
    u8 direction;
    f32 width;
    u16 length;
    bool may;
  } cases[] = {
      {2, 17.0f, 120, true}, {3, 17.0f, 120, true}, {0, 17.0f, 120, false}, {1, 17.0f, 120, false},
      {2, 9.0f, 120, false}, {2, 17.0f, 40, false}, {2, 17.0f, 50, true},  {3, 10.0f, 300, true},
  };
  Node* holder = poolNew<Node>();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "d" << int(c.direction) << " w" << c.width << " l" << c.length);
    Vec3 dir = roadDirectionVector(c.direction);
    int built = 0;
    // Whether a median appears varies with its seed, so one start point proves little. Out of 40,
    // an allowed case must build at least one and a forbidden case none.
    for (int k = 0; k < 40; k++) {  // start points give the median its seed
      Vec3 start{10.0f * k - 200.0f, 0.0f, 30.0f * k - 600.0f};
      Xing* a = xing(0, 0);
      // The end crossing is one cell away and serves only to give the direction; the length is
      // handed to the road separately.
      Xing* b = xing(dir.x != 0 ? (i32)dir.x : 0, dir.z != 0 ? (i32)dir.z : 0);
      Road* r = poolNew<Road>(&start, &dir, a, b, c.length, c.width, 0);
      Node::addChild(holder, r, false, -1, true);
      Road::decorate(r);
      int medians = 0;
      // Each child of the road is counted as a median, so the limit of one also fails if decorate
      // adds anything else directly to the road.
      for (Node* m = r->firstChild; m; m = m->nextSibling) {
        medians++;
        int places = 0, signs = 0;
        for (Node* p = m->firstChild; p; p = p->nextSibling) {
          if (dynamic_cast<Signpost*>(p)) signs++;
          else places++;
        }
        // Leaves 7 places on a length of 120, 25 on 300 and none on 50, where a median may stand
        // without lamps or palms.
        EXPECT_LE(places, c.length / 10 - 5) << "at most n - 1 places";
        EXPECT_LE(signs, 2);
        EXPECT_GE(m->box.max[1], 11.0f) << "the median's box reaches up over the lamps";
      }
      EXPECT_LE(medians, 1);
      built += medians;
      r->release();
    }
    if (c.may) EXPECT_GT(built, 0);
    else EXPECT_EQ(built, 0);
  }
  holder->release();
}

// The expected ids fit 2000 + 4 * (floor(x + 0.1) + floor(z + 0.1)) + direction, kept to 16 bits.
// The start (-5, -5) with direction 2 gives 2000 - 40 + 2 = 1962, and -6000 wraps to 59536.
// Different starts can share an id when their x and z have the same sum.
TEST(StreetIds, FollowTheStartPointAndWrap) {
  struct Case {
    Vec3 start;
    u8 direction;
    u16 id;
  } cases[] = {
      {{-5.0f, 0.0f, -5.0f}, 2, 1962},
      {{0.0f, 0.0f, 0.0f}, 3, 2003},
      {{0.95f, 0.0f, -0.05f}, 1, 2005},          // floor(x + 0.1) rounds the near-integers up
      {{-1000.0f, 0.0f, -1000.0f}, 0, 59536},   // 2000 - 8000 wraps at 2^16
      {{8000.0f, 0.0f, 8000.0f}, 2, (u16)(2000 + 64000 + 2 - 65536)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start.x << "," << c.start.z << " d" << int(c.direction));
    Xing a(0, 0, 1), b(1, 0, 1);
    // The start also fills the direction argument, which has no bearing here because the direction
    // is overwritten on the next line.
    Road r(&c.start, &c.start, &a, &b, 10, 7.0f, 0);
    r.direction = c.direction;
    EXPECT_EQ(Road::childIdFor(&r), c.id);
  }
}

// ---- the exit rule ----

class ExitRule : public StreetGraph {
protected:
  Xing* centre = nullptr;
  Node* holder = nullptr;

  void SetUp() override {
    StreetGraph::SetUp();
    centre = xing(0, 0);
    // The order of the ends is the order of the direction numbers, so the index is also the slot
    // at the centre.
    Xing* ends[4] = {xing(-3, 0), xing(0, -3), xing(3, 0), xing(0, 3)};
    for (u8 d = 0; d < 4; d++) {
      centre->roads[d] = poolNew<Road>(centre, ends[d]);
      // The widths are 7, 8, 9 and 10, so a returned width tells which exit it came from.
      centre->roads[d]->width = 7.0f + d;
    }
    holder = poolNew<Node>();
    for (Road* r : centre->roads) Node::addChild(holder, r, false, -1, true);
  }
  void TearDown() override {
    // Taken off the holder first, because releasing the holder would release its children and the
    // base TearDown releases the same roads again through the centre's slots.
    for (Road* r : centre->roads) r->unlink();
    holder->release();
    StreetGraph::TearDown();
  }
};

TEST_F(ExitRule, PicksAmongTheUsableExitsOtherThanTheReverse) {
  struct Case {
    const char* what;
    // Bits follow the direction numbers: 0b1110 detaches all but direction 0, which is the reverse
    // when heading +x. It is chosen only then, and closing it too leaves no exit.
    u8 closed;       // bit d: segment d is closed (flags 4)
    u8 waterSide;    // bit d: segment d borders water
    u8 detached;     // bit d: segment d is not attached
    u8 direction;
    std::set<i32> expected;
  } cases[] = {
      {"all open, heading +x", 0, 0, 0, 2, {1, 2, 3}},
      {"all open, heading -z", 0, 0, 0, 1, {0, 1, 2}},
      {"closed ahead", 1 << 2, 0, 0, 2, {1, 3}},
      {"water side left", 0, 1 << 3, 0, 2, {1, 2}},
      {"detached right", 0, 0, 1 << 1, 2, {2, 3}},
      {"dead end: the reverse", 0, 0, 0b1110, 2, {0}},
      {"nothing usable", 0b0001, 0, 0b1110, 2, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The roads are shared by all cases, so each case sets the flags afresh and attaches again
    // what an earlier one had taken off.
    for (u8 d = 0; d < 4; d++) {
      Road* r = centre->roads[d];
      r->flags = (u8)(((c.closed >> d) & 1) ? RoadFlags::Closed : 0) |
                 (u8)(((c.waterSide >> d) & 1) ? RoadFlags::WaterSide : 0);
      // The parent is cleared by hand so that the next case can tell from it that the road has to
      // be attached again.
      if (((c.detached >> d) & 1) && r->parent) r->unlink(), r->parent = nullptr;
      if (!((c.detached >> d) & 1) && !r->parent) Node::addChild(holder, r, false, -1, true);
    }
    std::map<i32, int> picks;
    for (u32 s = 1; s <= 3000; s++) {
      RandomState seed{s * 7919u};
      u32 before = seed.seed;
      i32 exit = chooseExitDirection(centre, c.direction, &seed);
      picks[exit]++;
      if (exit < 0) {
        EXPECT_EQ(seed.seed, before) << "no draw when nothing is usable";
      } else {
        EXPECT_NE(seed.seed, before);
      }
    }
    std::set<i32> got;
    for (auto& p : picks) got.insert(p.first);
    if (c.expected.empty()) {
      EXPECT_EQ(got, std::set<i32>{-1});
    } else {
      EXPECT_EQ(got, c.expected);
      // The floor is three quarters of an even share: 750 of 3000 for three exits, 1125 for two
      // and 2250 for one.
      for (auto& p : picks)  // one draw, (out x count) >> 15: roughly even
        EXPECT_GT(p.second, 3000 / (int)c.expected.size() * 3 / 4) << "exit " << p.first;
    }
  }
}

TEST_F(ExitRule, TurnOffsetStartDistanceAndThePreChosenExit) {
  EXPECT_EQ(exitTurnOffset(centre, 2, 3), centre->roads[3]->width);  // (2 + 1) & 3
  EXPECT_EQ(exitTurnOffset(centre, 2, 1), 0.0f);
  EXPECT_EQ(exitTurnOffset(centre, 3, 0), centre->roads[0]->width);  // wraps
  EXPECT_EQ(exitTurnOffset(centre, 2, -1), 0.0f);

  // Signed by the side of the turn: positive for exit (direction + 1) & 3, negative for (direction
  // + 3) & 3, and 0 when going straight on or back. Heading 0, exit 3 is the negative side because
  // 0 + 3 is 3.
  EXPECT_EQ(exitStartDistance(2, 3, 1.5f), 1.5f);
  EXPECT_EQ(exitStartDistance(2, 1, 1.5f), -1.5f);
  EXPECT_EQ(exitStartDistance(0, 3, 1.5f), -1.5f);
  EXPECT_EQ(exitStartDistance(2, 2, 1.5f), 0.0f);
  EXPECT_EQ(exitStartDistance(2, 0, 1.5f), 0.0f);

  RandomState seed{99};
  EXPECT_EQ(takeExitDirection(centre, 2, 3, &seed), 3);
  EXPECT_EQ(seed.seed, 99u) << "a still-usable pre-chosen exit takes no draw";
  // Closing the chosen exit after the choice forces a new draw. With 3 closed and 0 the reverse,
  // only 1 and 2 are left.
  centre->roads[3]->flags = RoadFlags::Closed;
  i32 again = takeExitDirection(centre, 2, 3, &seed);
  EXPECT_TRUE(again == 1 || again == 2);
  EXPECT_NE(seed.seed, 99u);
  EXPECT_TRUE(takeExitDirection(centre, 2, -1, &seed) == 1 || takeExitDirection(centre, 2, -1, &seed) == 2);
}

// A vehicle turning onto a segment of another area keeps its world pose
// when it is seen; unseen it only changes parents.
TEST_F(StreetGraph, TakingAnExitMovesTheVehicleOntoTheNewSegment) {
  for (int seen = 0; seen < 2; seen++) {
    SCOPED_TRACE(seen ? "seen" : "not seen");
    Node* world = poolNew<Node>();
    // The areas differ in place and the second is turned by 90 degrees, so both the car's position
    // and its velocity need converting to keep their world values.
    Node* areaA = poolNew<Node>(-15.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    Node* areaB = poolNew<Node>(0.0f, 0.0f, 15.0f, 0.0f, 90.0f, 0.0f);
    Node::addChild(world, areaA, false, -1, true);
    Node::addChild(world, areaB, false, -1, true);
    Xing* in = xing(-3, 0);
    Xing* c = xing(0, 0);
    Xing* out = xing(0, 3);
    in->roads[2] = poolNew<Road>(in, c);
    // The only road out of the middle crossing, so the exit is 3 whatever the seed draws.
    c->roads[3] = poolNew<Road>(c, out);
    c->roads[3]->width = 7.0f;
    Node::addChild(areaA, in->roads[2], false, 1000, true);
    Node::addChild(areaB, c->roads[3], false, 1001, true);
    Node* car = poolNew<Node>(12.0f, 0.5f, 3.0f, 0.0f, 0.0f, 0.0f);
    Node::addChild(in->roads[2], car, false, 0, true);
    Vec3 before{car->world.m[12], car->world.m[13], car->world.m[14]};
    Vec3 velocity{2.0f, 0.0f, 1.0f};

    Road* road = in->roads[2];
    u8 direction = 2;
    i8 next = -1;
    f32 turn = 0.0f, distance = 33.0f;
    RandomState seed{5};
    // The choice only fills in the exit and the turn offset; takeExit later uses both up and
    // resets them to -1 and 0.
    chooseExit(road, direction, &seed, &next, &turn);
    EXPECT_EQ(next, 3);
    EXPECT_EQ(turn, 7.0f) << "a turn to (direction + 1) & 3 waits for the segment's width";
    ASSERT_TRUE(takeExit(car, &road, &direction, &next, &turn, &distance, 1.5f, &seed, seen != 0, &velocity));
    EXPECT_EQ(road, c->roads[3]);
    EXPECT_EQ(direction, 3);
    EXPECT_EQ(next, -1);
    EXPECT_EQ(turn, 0.0f);
    // The old distance of 33 is not carried over: the new segment starts at the gap of 1.5,
    // positive because 3 is (2 + 1) & 3.
    EXPECT_EQ(distance, 1.5f);
    EXPECT_EQ(car->parent, road);
    EXPECT_EQ(car->childId, 0);
    EXPECT_EQ(in->roads[2]->firstChild, nullptr);
    if (seen) {
      EXPECT_NEAR(car->world.m[12], before.x, 1e-3f);
      EXPECT_NEAR(car->world.m[14], before.z, 1e-3f);
      Vec3 w;
      // The velocity is now held in the new road's frame, so turning it by the road's matrix must
      // give back the original (2, 0, 1).
      rotateVector(&w, &road->world, &velocity);
      EXPECT_NEAR(w.x, 2.0f, 1e-4f);
      EXPECT_NEAR(w.z, 1.0f, 1e-4f);
    } else {
      // The local numbers stay as they were, so under the turned area the car's world position
      // does change.
      EXPECT_EQ(car->placement.x, 12.0f);
      EXPECT_EQ(car->placement.z, 3.0f);
      EXPECT_EQ(velocity.x, 2.0f);
    }
    // At the end of the new segment nothing is usable: nothing changes.
    u32 s0 = seed.seed;
    EXPECT_FALSE(takeExit(car, &road, &direction, &next, &turn, &distance, 1.5f, &seed, true, &velocity));
    EXPECT_EQ(road, c->roads[3]);
    EXPECT_EQ(car->parent, road);
    EXPECT_EQ(seed.seed, s0);

    world->release();
    // Releasing the world has already released both roads, so the slots are cleared to keep
    // TearDown from releasing them again.
    in->roads[2] = nullptr;  // released with their areas
    c->roads[3] = nullptr;
  }
}

}  // namespace
