// The modifier records: what each gives the object it reaches, that a record
// reaching a node of another class leaves the node alone and is still
// released (its marker off the radar), the launch records' vehicles and
// crowds, the building part swapped under its id, and placeAtAnchor's walk,
// baskets and waiting through a stream-out.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "city/city_world.h"
#include "city/helipad.h"
#include "city/road.h"
#include "engine/gfx/genmesh.h"
#include "engine/globals.h"
#include "engine/marker.h"
#include "engine/mesh_data.h"
#include "forces/cannon.h"
#include "forces/container.h"
#include "forces/driving_car.h"
#include "forces/mesh_target.h"
#include "forces/people.h"
#include "forces/roaming_car.h"
#include "forces/tank.h"
#include "forces/vehicle.h"
#include "missions/modifiers.h"
#include "missions/place_at_anchor.h"
#include "rules/spawn_table.h"
#include "tests/city/stand_in_units.h"
#include "tests/harness/arena.h"
#include "tests/harness/harness.h"

namespace {

// Counts the whole global marker list, not just the markers under one parent, so the exact counts
// in the tests below hold only while nothing else in the arena has a marker.
int markerCount() {
  int n = 0;
  for (Marker* m = GameGlobals::markers; m; m = m->next) ++n;
  return n;
}

// Compares addresses and does not read through m, so it can be asked about a record that has
// already been released, as the barn test does with two records of which one is gone.
bool onRadar(Marker* m) {
  for (Marker* k = GameGlobals::markers; k; k = k->next)
    if (k == m) return true;
  return false;
}

// Looks at direct children only and returns the first match, or null when there is none. A second
// child with the same id would go unnoticed here, which is why the building part test also counts
// the children at its id.
Node* childWithId(Node* parent, u16 id) {
  for (Node* c = parent->firstChild; c; c = c->nextSibling)
    if (c->childId == id) return c;
  return nullptr;
}

// Gives each test a parent node under the units layer and checks at the end that the radar is
// empty. A test therefore has to take off the markers its modified objects carry before it ends,
// or the check in TearDown fails.
class Modifiers : public ::testing::Test {
protected:
  Arena arena{1.0f};
  Node* holder = nullptr;  // the parent the objects stand under

  // The holder stands away from the origin so that a mix-up of world and local coordinates shows:
  // a world point (120, 0, -40) is (20, 0, 10) in its frame.
  void SetUp() override {
    holder = poolNew<Node>(100.0f, 0.0f, -50.0f, 0.0f, 0.0f, 0.0f);
    Node::addChild(GameGlobals::unitsLayer, holder, false, -1, true);
  }
  // The count is taken after the holder's release and a few steps of the arena, so objects that
  // hang under the holder have had the chance to go first.
  void TearDown() override {
    holder->release();
    arena.run(5);
    EXPECT_EQ(markerCount(), 0) << "every marker left with its object";
  }
  // Hands back the pointer it was given, with its own type, so an object can be built and attached
  // in one expression. The holder's release in TearDown takes the attached objects along.
  template <class T>
  T* attach(T* node) {
    Node::addChild(holder, node, false, -1, true);
    return node;
  }
};

TEST_F(Modifiers, CarTargetQuadruplesHitPointsAndAppliesOverrides) {
  // A value of -1 in a record leaves the car's own value alone, and a value from 0 up replaces it.
  // The first case keeps the three values and the second replaces all three.
  struct Case {
    i8 colour, type, look;
  } cases[] = {{-1, -1, -1}, {2, 1, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "colour " << (int)c.colour);
    Placement p{0, 0, 0, 0, 0, 0};
    Car* car = attach(poolNew<Car>((VehicleType)0, RandomState{77}, &p));
    // These are read before the record is applied, because the -1 case has to compare against what
    // the car was built with.
    const u8 colour = car->colour, type = car->vehicleType;
    const i8 look = car->occupantLook;
    EXPECT_FLOAT_EQ(car->maxHitPoints, 6.0f);  // skill 1: 6 x (1 + 1) / 2
    EggCarTarget* egg = poolNew<EggCarTarget>(c.colour, c.type, c.look);
    EXPECT_TRUE(onRadar(egg));
    egg->apply(car);
    // Four times the 6 points checked above. The current points are raised to the new maximum as
    // well, so the target starts undamaged.
    EXPECT_FLOAT_EQ(car->maxHitPoints, 24.0f);
    EXPECT_FLOAT_EQ(car->hitPoints, 24.0f);
    EXPECT_EQ(car->missionTag, 1);
    EXPECT_EQ(car->persistent, 1);
    EXPECT_EQ(car->kind, MarkerKind::Target);
    EXPECT_EQ(car->colour, c.colour >= 0 ? (u8)c.colour : colour);
    EXPECT_EQ(car->vehicleType, c.type >= 0 ? (u8)c.type : type);
    EXPECT_EQ(car->occupantLook, c.look >= 0 ? c.look : look);
    // The one marker left is the car's own, now a target.
    EXPECT_EQ(markerCount(), 1) << "the record's marker left with it";
    // Kind 0 takes the car off the radar. Without it the next pass would count two markers where
    // one is expected, since both cases share one arena.
    Marker::setKind(car, 0);
    car->persistent = 0;
    car->release();
  }
}

TEST_F(Modifiers, CannonManContainerAndPadTargets) {
  // Cannons wake from dormant, keep a destroyed phase, and get scaled health.
  for (u8 phase : {0, 1, 2}) {
    SCOPED_TRACE(testing::Message() << "phase " << (int)phase);
    Placement p{0, 0, 0, 0, 0, 0};
    Cannon* cannon = attach(poolNew<Cannon>(RandomState{5}, &p));
    cannon->phase = phase;
    // Read before the record is applied, since afterwards the field already holds the scaled
    // value.
    f32 max = cannon->maxHealth;
    poolNew<EggCannonTarget>(2.5f)->apply(cannon);
    // Only phase 0 moves, to 1; a cannon in phase 1 or 2 stays where it was, while the health, tag
    // and marker are set in all three phases.
    EXPECT_EQ(cannon->phase, phase == 0 ? 1 : phase);
    EXPECT_FLOAT_EQ(cannon->maxHealth, max * 2.5f);
    EXPECT_FLOAT_EQ(cannon->health, max * 2.5f);
    EXPECT_EQ(cannon->missionTag, 1);
    EXPECT_EQ(cannon->persistent, 1);
    EXPECT_EQ(cannon->kind, MarkerKind::Target);
  }

  Vec3 lo{-5, 0, -5}, hi{5, 0, 5};
  // The man is built with a random state, so his health is read first and the record is checked as
  // a ratio, here three times the starting value, not as a fixed number.
  ManRoaming* man = attach(poolNew<ManRoaming>(RandomState{9}, &lo, &hi, (u8)1, 2.0f));
  f32 health = man->health;
  poolNew<EggManTarget>(3.0f)->apply(man);
  EXPECT_FLOAT_EQ(man->health, health * 3.0f);
  EXPECT_EQ(man->alarmed, 1);
  EXPECT_EQ(man->missionTag, 1);
  EXPECT_EQ(man->persistent, 1);
  EXPECT_EQ(man->kind, MarkerKind::Target);

  // A factor of 2 doubles the hit points, while a factor of 0 means no scaling: the box keeps its
  // points and is not left with none. The tag, the marker and the persistent flag are given in
  // both cases.
  for (f32 factor : {2.0f, 0.0f}) {
    SCOPED_TRACE(testing::Message() << "container factor " << factor);
    Placement p{10, 0, 0, 0, 0, 0};
    Container* box = attach(poolNew<Container>(RandomState{3}, 4, &p));
    f32 hp = box->hitPoints;
    EggContainerTarget* egg = poolNew<EggContainerTarget>(factor);
    // The record starts with colour -1, which keeps the box's own, so the box must still have the
    // 4 it was built with after the record is applied.
    EXPECT_EQ(egg->colour, -1);
    egg->apply(box);
    EXPECT_FLOAT_EQ(box->hitPoints, factor > 0 ? hp * factor : hp);
    EXPECT_FLOAT_EQ(box->maxHitPoints, factor > 0 ? hp * factor : hp);
    EXPECT_EQ(box->colour, 4);
    EXPECT_EQ(box->missionTag, 1);
    EXPECT_EQ(box->persistent, 1);
    EXPECT_EQ(box->kind, MarkerKind::Target);
  }

  Placement pp{0, 0, 20, 0, 0, 0};
  Helipad* pad = attach(poolNew<Helipad>(&pp));
  poolNew<EggHelipadMustLand>()->apply(pad);
  EXPECT_EQ(pad->mustLand, 1);
  // The pad gets a landing marker, unlike the cannons, the man and the boxes above, which become
  // targets.
  EXPECT_EQ(pad->kind, MarkerKind::LandingPad);

  // Clean up the markers the objects now carry (TearDown checks the radar).
  pad->mustLand = 0;
  // The holder has children of several classes by now, so each one is tried against the classes
  // this test built. A cast that does not fit gives null and is passed over.
  for (Node* c = holder->firstChild; c; c = c->nextSibling) {
    if (Marker* m = dynamic_cast<Marker*>(c)) Marker::setKind(m, 0);
    if (Cannon* k = dynamic_cast<Cannon*>(c)) k->persistent = 0;
    if (ManRoaming* r = dynamic_cast<ManRoaming*>(c)) r->persistent = 0;
    if (Container* b = dynamic_cast<Container*>(c)) b->persistent = 0;
  }
}

// A target record that reaches a node of another class changes nothing and
// is released: a marker of a target that never comes must not stay on the radar.
TEST_F(Modifiers, TargetRecordOnAnotherClassIsReleased) {
  // A bare Node is none of the classes the six records look for, so each of them has to take its
  // path for a wrong target.
  Node* plain = attach(poolNew<Node>());
  std::vector<EggMod*> eggs = {
      poolNew<EggHelipadMustLand>(),       poolNew<EggCarTarget>(1, 1, 1), poolNew<EggCannonTarget>(2.0f),
      poolNew<EggManTarget>(2.0f),         poolNew<EggContainerTarget>(2.0f),
      poolNew<EggGenMeshShadowTargetTarget>(30.0f),
  };
  // A record is on the radar from its construction, before it is applied to anything, so six
  // records give six markers. The count of 0 after the loop then shows that each was released and
  // that the plain node gained no marker.
  EXPECT_EQ(markerCount(), 6);
  for (EggMod* e : eggs) e->apply(plain);
  EXPECT_EQ(markerCount(), 0);
  EXPECT_EQ(childWithId(holder, plain->childId), plain);
  EXPECT_EQ(plain->firstChild, nullptr);
}

TEST_F(Modifiers, BuildingPartIsSwappedUnderItsIdAndTheOldOneReleased) {
  // The barn has a wreck mesh to change to and the silo has none, and the two records carry
  // different kinds, so the cases cover both outcomes of the wreck and of the mission tag.
  struct Case {
    MeshId mesh;
    bool wreck;
    u32 kind;
  } cases[] = {{MeshId::Barn, true, MarkerKind::Target}, {MeshId::Silo, false, MarkerKind::Hostile}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mesh));
    // Makes the part built below get id 7, the id the record waits under. It is set again on each
    // pass because adding children moves the counter on.
    holder->nextChildId = 7;
    // Built as the farm builder builds it, through the spawner step with the
    // record waiting under the id.
    EggGenMeshShadowTargetTarget* egg = poolNew<EggGenMeshShadowTargetTarget>(55.0f);
    // The kind given here passes on to the new part and decides its tag: a Target gets mission tag
    // 1, a Hostile one keeps 0.
    Marker::setKind(egg, c.kind);
    egg->childId = 7;
    // Puts the record at the head of the holder's waiting list by hand, as it would stand if it
    // had been placed before the part was built.
    egg->nextEgg = holder->eggs;
    holder->eggs = egg;
    Placement p{3, 0, 4, 0, 90, 0};
    // The lambda builds a plain GenMeshShadow. The step adds it under the holder, finds the record
    // waiting for its id and applies it, which puts a GenMeshShadowTarget in its place, so the
    // pointer that comes back is not the one the lambda made.
    Node* built = spawnStep(holder, true, [&]() -> Node* {
      return poolNew<GenMeshShadow>(&p, meshById(c.mesh), TextureId(25), 0x4cu);
    });
    auto* part = dynamic_cast<GenMeshShadowTarget*>(built);
    ASSERT_NE(part, nullptr) << "the step hands back the new part, not the released one";
    EXPECT_EQ(childWithId(holder, 7), part);
    EXPECT_EQ(part->mesh, meshById(c.mesh));
    EXPECT_EQ(part->wreckMesh, c.wreck ? meshById(MeshId::BarnWreck) : nullptr);
    EXPECT_FLOAT_EQ(part->hitPoints, 55.0f);
    EXPECT_FLOAT_EQ(part->maxHitPoints, 55.0f);
    // Texture, collision kinds and yaw were given to the first part, so finding them here shows
    // that the swap carries them over to the new one.
    EXPECT_EQ(part->textureId, 25);
    EXPECT_EQ(part->collisionKinds, 0x4cu);
    EXPECT_EQ(part->placement.yaw, 90.0f);
    EXPECT_EQ(part->missionTag, c.kind == MarkerKind::Target ? 1 : 0);
    EXPECT_EQ(part->persistent, 1);
    EXPECT_EQ(part->kind, c.kind);
    // childWithId stops at the first match, so counting is what shows that the old part has left
    // and does not share the id.
    int at7 = 0;
    for (Node* n = holder->firstChild; n; n = n->nextSibling) at7 += n->childId == 7;
    EXPECT_EQ(at7, 1);
    Marker::setKind(part, 0);
    part->persistent = 0;
    part->release();
  }
}

TEST_F(Modifiers, MobOnARingWithSpeedsAndLooks) {
  // A ring radius of -1 puts the men's areas on the point itself. A speed of -1 gives the default
  // of 2, while 0 is a real speed and is kept. A look of -1 leaves the choice to the record, and a
  // count of 0 builds nobody.
  struct Case {
    u8 count;
    f32 ring, spread, speed, wantSpeed;
    i8 look;
  } cases[] = {
      {6, 30.0f, 5.0f, -1.0f, 2.0f, 2},
      {3, -1.0f, 4.0f, 0.0f, 0.0f, -1},
      {0, -1.0f, 4.0f, 1.0f, 1.0f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "count " << (int)c.count);
    // Stands at the holder's own origin without a turn, so positions in its frame are the world
    // position less (100, 0, -50).
    Node* area = attach(poolNew<Node>(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f));
    EggLaunchMob* egg = poolNew<EggLaunchMob>(1234u, c.count, c.spread, c.look, (u8)1, (u8)3, 2.0f, c.speed,
                                              MarkerKind::Target);
    egg->ringRadius = c.ring;
    egg->position = Vec3{120.0f, 0.0f, -40.0f};  // world; the holder stands at (100, 0, -50)
    egg->apply(area);
    int n = 0;
    for (Node* m = area->firstChild; m; m = m->nextSibling) {
      ManRoaming* man = dynamic_cast<ManRoaming*>(m);
      ASSERT_NE(man, nullptr);
      ++n;
      EXPECT_EQ(man->childId, 0);
      EXPECT_FLOAT_EQ(man->areaMax.x - man->areaMin.x, 2 * c.spread);
      EXPECT_FLOAT_EQ(man->areaMax.z - man->areaMin.z, 2 * c.spread);
      // The middle of the man's area, less the record's point in the area's frame, (20, 10). What
      // is left is the offset from the point, and its length must be 30 for the ring of 30 and 0
      // without a ring.
      f32 cx = (man->areaMin.x + man->areaMax.x) / 2 - 20.0f, cz = (man->areaMin.z + man->areaMax.z) / 2 - 10.0f;
      EXPECT_NEAR(std::hypot(cx, cz), c.ring > 0 ? c.ring : 0.0f, 1e-3);
      EXPECT_FLOAT_EQ(man->speed, c.wantSpeed);
      if (c.look >= 0) {
        EXPECT_EQ(man->look, c.look);
      } else {
        EXPECT_LE(man->look, 3);
      }
      EXPECT_EQ(man->alarmed, 1);
      EXPECT_EQ(man->missionTag, 3);
      EXPECT_EQ(man->persistent, 1);
      EXPECT_EQ(man->kind, MarkerKind::Target);
      Marker::setKind(man, 0);
      man->persistent = 0;
    }
    EXPECT_EQ(n, c.count);
  }
}

TEST_F(Modifiers, LaunchedPadIsUndrawnAndMustBeLandedOn) {
  // The roof stands at (100, 20, -50) in the world, so the record's point (105, 22, -45) comes out
  // as (5, 2, 5) in the roof's frame.
  Node* roof = attach(poolNew<Node>(0.0f, 20.0f, 0.0f, 0.0f, 0.0f, 0.0f));
  EggLaunchHelipad* egg = poolNew<EggLaunchHelipad>();
  // The record itself shows as a target while it waits; the pad it builds shows as a landing pad
  // instead.
  EXPECT_EQ(egg->kind, MarkerKind::Target);
  egg->position = Vec3{105.0f, 22.0f, -45.0f};
  egg->apply(roof);
  Helipad* pad = dynamic_cast<Helipad*>(roof->firstChild);
  ASSERT_NE(pad, nullptr);
  EXPECT_EQ(pad->placement.x, 5.0f);
  EXPECT_EQ(pad->placement.y, 2.0f);
  EXPECT_EQ(pad->placement.z, 5.0f);
  EXPECT_EQ(pad->passFlags & PassFlag::Draw, 0);
  EXPECT_EQ(pad->mustLand, 1);
  EXPECT_EQ(pad->kind, MarkerKind::LandingPad);
  // The pad's marker alone, so the record has gone.
  EXPECT_EQ(markerCount(), 1);
  Marker::setKind(pad, 0);
  pad->mustLand = 0;
}

// Roaming records build their class in a flat square around the point, in
// the node's frame, and give it the record's overrides.
TEST_F(Modifiers, RoamingRecordsBuildTheirClassInASquareAroundThePoint) {
  struct Case {
    i8 type;
    int cls;  // 0 boat, 1 car, 2 truck
  } cases[] = {{7, 0}, {8, 1}, {10, 1}, {13, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << (int)c.type);
    Node* area = attach(poolNew<Node>(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f));
    Vec3 point{130.0f, 0.0f, -20.0f};  // world: (30, 0, 30) in the holder's frame
    poolNew<EggLaunchRoamingCar>(77u, 25.0f, c.type, (i8)5, (u8)2, 3.0f, 1.25f, MarkerKind::Target, &point)
        ->apply(area);
    Node* v = area->firstChild;
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->childId, 0);
    // Boat, car and truck must all pass as RoamingCar further down. These two checks tell them
    // apart: exactly one holds for a boat or a truck, and neither for types 8 and 10.
    EXPECT_EQ(dynamic_cast<SpeedBoat*>(v) != nullptr, c.cls == 0);
    EXPECT_EQ(dynamic_cast<RoamingTruck*>(v) != nullptr, c.cls == 2);
    RoamingCar* car = dynamic_cast<RoamingCar*>(v);
    ASSERT_NE(car, nullptr);
    // The point is (30, 0, 30) in the area's frame and the half size is 25, so both axes run from
    // 30 - 25 = 5 to 30 + 25 = 55.
    EXPECT_EQ(car->areaMin.x, 5.0f);
    EXPECT_EQ(car->areaMax.x, 55.0f);
    EXPECT_EQ(car->areaMin.z, 5.0f);
    EXPECT_EQ(car->areaMax.z, 55.0f);
    EXPECT_EQ(car->areaMin.y, car->areaMax.y);
    EXPECT_EQ(car->occupantLook, 5);
    EXPECT_EQ(car->missionTag, 2);
    EXPECT_EQ(car->persistent, 1);
    EXPECT_FLOAT_EQ(car->speedFactor, 1.25f);
    // Shows that the factor of 3 leaves the vehicle at full health, with maximum and current
    // points equal; the value itself is not checked.
    EXPECT_FLOAT_EQ(car->maxHitPoints, car->hitPoints);
    EXPECT_EQ(car->kind, MarkerKind::Target);
    Marker::setKind(car, 0);
    car->persistent = 0;
    // The area goes with its vehicle, once the marker and the persistent flag are cleared.
    area->release();
  }
}

// Records that build nothing: a vehicle type without a class, and a
// street record on a node that is no street.
TEST_F(Modifiers, LaunchRecordsThatBuildNothingAreReleased) {
  Node* area = attach(poolNew<Node>());
  Vec3 at{0, 0, 0};
  poolNew<EggLaunchRoamingCar>(5u, 20.0f, (i8)11, (i8)-1, (u8)1, 0.0f, 0.0f, MarkerKind::Target, &at)->apply(area);
  poolNew<EggLaunchRoamingCar>(5u, 20.0f, (i8)12, (i8)-1, (u8)1, 0.0f, 0.0f, MarkerKind::Target, &at)->apply(area);
  // Type 0 does have a class, as the street test below shows; here it is the plain node, not a
  // street, that stops the launch.
  poolNew<EggLaunchDrivingCar>(5u, (i8)0, (i8)-1, (i8)-1, (u8)1, 0.0f, 0.0f, (i8)-1, MarkerKind::Target)->apply(area);
  EXPECT_EQ(area->firstChild, nullptr);
  EXPECT_EQ(markerCount(), 0);
}

// ---- on the generated city ----

class CityModifiers : public ::testing::Test {
protected:
  Arena arena{1.0f};
  CityWorld city;
  void SetUp() override {
    spawnTableUseStandIns();
    registerVehicles();
    city.create();
  }
  void TearDown() override {
    city.destroy();
    arena.run(5);
    EXPECT_EQ(markerCount(), 0);
  }
  // Streams the city to the anchor's x and z, builds what is still put off and then follows the
  // anchor's path down from the city. Gives null when the node reached is no Road, so a caller has
  // to check the result.
  Road* openStreet(const MissionAnchor& a) {
    city.streamTo(a.position[0], a.position[2]);
    city.forceLazyBuilds();
    int walked = 0;
    Node* n = walkAnchorPath(&a, &walked);
    return dynamic_cast<Road*>(n);
  }
};

// A record that only counts what reaches it.
class Probe : public EggMod {
public:
  // Belongs to the test, not to the probe, so the list has to outlive the moment when the probe
  // can still be applied.
  std::vector<Node*>* hits;
  explicit Probe(std::vector<Node*>* h) : EggMod(&kZero, MarkerKind::Target), hits(h) {}
  // Notes the target and then releases the probe, so a test must not read through a probe once it
  // has been applied.
  void apply(Node* target) override {
    hits->push_back(target);
    release();
  }
  static constexpr Vec3 kZero{0, 0, 0};
};

TEST_F(CityModifiers, PlaceAtAnchorWaitsInBasketsAndReachesTheObjectWhenBuilt) {
  // A barn of the farms (built through the spawner step, which takes one
  // record per build) and a street (laid with every record waiting for it).
  struct Case {
    int anchor;
    size_t appliedAtBuild;
  } cases[] = {{44, 1}, {3, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "anchor " << c.anchor);
    // Starts each case from a city with nothing streamed in, since the previous case left its area
    // built and a record placed there would be applied at once.
    city.destroy();
    city.create();
    const MissionAnchor& a = missionAnchors[c.anchor];
    u16 ids[32];
    int len = anchorPathIds(&a, ids, 32);
    std::vector<Node*> hits;
    // Nothing streamed yet: a chain of len - 1 baskets from the city root.
    Probe* first = poolNew<Probe>(&hits);
    Probe* second = poolNew<Probe>(&hits);
    placeAtAnchor(&a, first);
    placeAtAnchor(&a, second);
    EXPECT_EQ(first->position.x, a.position[0]);
    EXPECT_EQ(first->position.z, a.position[2]);
    EXPECT_TRUE(onRadar(first));
    // Follows the chain of baskets from the root, looking at each level for the one with the next
    // id of the path. With a path of three ids, baskets for the first two are found, the depth
    // ends at 2, and the list then in hand is the one where the records wait under the third id.
    int depth = 0;
    Egg* list = city.root->eggs;
    u16 want = ids[0];
    for (;;) {
      Egg* b = list;
      while (b && !(b->childId == want && b->asBasket())) b = b->nextEgg;
      if (!b) break;
      ++depth;
      list = b->asBasket()->eggs;
      want = ids[depth];
    }
    EXPECT_EQ(depth, len - 1);
    int waiting = 0;
    for (Egg* e = list; e; e = e->nextEgg) waiting += e->isModifier() && e->childId == ids[len - 1];
    // Both records share one chain of baskets and end up in the same list; the second placing does
    // not build a chain of its own.
    EXPECT_EQ(waiting, 2);

    city.streamTo(a.position[0], a.position[2]);
    city.forceLazyBuilds();
    ASSERT_EQ(hits.size(), c.appliedAtBuild);
    EXPECT_EQ(hits[0]->childId, ids[len - 1]);
    if (c.appliedAtBuild == 2) {
      EXPECT_EQ(hits[0], hits[1]);
    }

    // Once built, a record is applied at once.
    placeAtAnchor(&a, poolNew<Probe>(&hits));
    ASSERT_EQ(hits.size(), c.appliedAtBuild + 1);
    EXPECT_EQ(hits.back(), hits[0]);
    if (c.appliedAtBuild == 1) {
      // The other record waits for the next build of the barn.
      EXPECT_TRUE(onRadar(first) || onRadar(second));
      // Moving 3000 away on both axes lets the barn go, and coming back builds it anew, which uses
      // up the second record and brings the hits to three.
      city.streamTo(a.position[0] + 3000.0f, a.position[2] - 3000.0f);
      city.streamTo(a.position[0], a.position[2]);
      city.forceLazyBuilds();
      ASSERT_EQ(hits.size(), 3u);
      // Compared by id, because the rebuilt barn is another node than hits[0], which has been
      // released.
      EXPECT_EQ(hits.back()->childId, ids[len - 1]);
    }
  }
}

TEST_F(CityModifiers, WaitingRecordSurvivesItsAreaLeavingTheStream) {
  const MissionAnchor& a = missionAnchors[64];  // a silo
  city.streamTo(a.position[0] + 3000.0f, a.position[2] - 3000.0f);
  city.forceLazyBuilds();
  std::vector<Node*> hits;
  Probe* probe = poolNew<Probe>(&hits);
  placeAtAnchor(&a, probe);
  EXPECT_TRUE(hits.empty());
  city.streamTo(a.position[0], a.position[2]);
  city.forceLazyBuilds();
  // Placed now while the object exists, then streamed away and back.
  ASSERT_EQ(hits.size(), 1u);
  const u16 id = hits[0]->childId;  // the silo itself goes with the stream-out
  std::vector<Node*> later;
  city.streamTo(a.position[0] + 3000.0f, a.position[2] - 3000.0f);
  Probe* waiting = poolNew<Probe>(&later);
  placeAtAnchor(&a, waiting);
  // Moves the stream on while the record waits, without coming near the silo. The record must
  // neither be lost with what streams out nor be applied to something else.
  city.streamTo(a.position[0] - 3000.0f, a.position[2] + 3000.0f);  // further away still
  EXPECT_TRUE(later.empty());
  EXPECT_TRUE(onRadar(waiting));
  city.streamTo(a.position[0], a.position[2]);
  city.forceLazyBuilds();
  ASSERT_EQ(later.size(), 1u);
  EXPECT_EQ(later[0]->childId, id);
}

TEST_F(CityModifiers, StreetRecordsLaunchVehiclesOnOpenStreets) {
  Road* road = openStreet(missionAnchors[3]);
  ASSERT_NE(road, nullptr);
  for (Node* c = road->firstChild; c;) {  // street traffic is not this test's
    // The next sibling is read before the release, which may take c out of the list.
    Node* next = c->nextSibling;
    if (dynamic_cast<Car*>(c)) c->release();
    c = next;
  }
  struct Case {
    i8 type;
    u32 kind;
    i8 colour, colour2;
  } cases[] = {{0, MarkerKind::Target, 2, 1}, {2, MarkerKind::Target, -1, -1}, {3, 0, -1, -1},
               {4, MarkerKind::Hostile, -1, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << (int)c.type);
    EggLaunchDrivingCar* egg =
        poolNew<EggLaunchDrivingCar>(99u, c.type, (i8)-1, c.colour, (u8)4, 2.0f, 1.5f, c.colour2, c.kind);
    placeAtAnchor(&missionAnchors[3], egg);
    // The vehicle is looked for as the first child, so the street's own cars were cleared
    // beforehand, and each launched one is released before the next case.
    Car* car = dynamic_cast<Car*>(road->firstChild);
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->childId, 0);
    EXPECT_EQ(car->kind, c.kind) << "a tank launched with kind 0 loses its own hostile marker";
    EXPECT_EQ(car->missionTag, 4);
    EXPECT_EQ(car->persistent, 1);
    EXPECT_FLOAT_EQ(car->speedFactor, 1.5f);
    EXPECT_FLOAT_EQ(car->maxHitPoints, car->hitPoints);
    if (c.type >= 3) {
      EXPECT_NE(dynamic_cast<Tank*>(car), nullptr);
    } else {
      EXPECT_NE(dynamic_cast<DrivingCar*>(car), nullptr);
    }
    if (c.colour >= 0) {
      EXPECT_EQ(car->colour, (u8)c.colour);
      EXPECT_EQ(car->colour2, (u8)c.colour2);
    }
    Marker::setKind(car, 0);
    car->persistent = 0;
    car->release();
  }
}

}  // namespace
