// Moving vehicles: alerts and damage, oil, the dying countdown with its
// bail-outs and wreck; driving cars on a synthetic street graph (exits,
// passing, queueing, the stuck creep); tank bursts; each class linked once;
// the sleep and wake of parked, driving and tank vehicles.
#include <gtest/gtest.h>

#include <vector>

#include "../effects/effects_fixture.h"
#include "car_state_checks.h"
#include "city/road.h"
#include "city/xing.h"
#include "effects/decals.h"
#include "engine/egg.h"
#include "engine/message.h"
#include "engine/mesh_data.h"
#include "forces/car_wreck.h"
#include "forces/driving_car.h"
#include "forces/people.h"
#include "forces/tank.h"
#include "rules/mission.h"
#include "weapons/bullet.h"
#include "weapons/missile.h"
#include "weapons/rocket.h"

namespace {

// Stands in for the real mission so the tests can read back what vehicles report. pickPowerUp
// returns -1 without touching the seed it is given, so the pick costs no random draw and the seeds
// in these tests are spent by the vehicles alone.
class CountingMission : public Mission {
public:
  i32 targets = 0;
  std::vector<i32> destroyed;
  // Adds up the announced amounts instead of counting calls, which lets a test compare the sum
  // with one vehicle plus its bailed-out crew.
  void addTargets(i32 n) override { targets += n; }
  void onTaggedDestroyed(i32 tag) override { destroyed.push_back(tag); }
  i32 pickPowerUp(u32*) override { return -1; }
};

// Looks at direct children, not deeper levels. The dynamic_cast also matches derived classes, so
// countIn<DrivingCar> would count a Tank as well.
template <class T>
int countIn(const Node* parent) {
  int n = 0;
  for (Node* c = parent->firstChild; c; c = c->nextSibling)
    if (dynamic_cast<T*>(c)) ++n;
  return n;
}

// Walks the global marker list from its head. The sleep tests take this count before and after a
// release: a vehicle's marker that passes to its egg leaves the number unchanged, while a lost or
// doubled marker would shift it by one.
int markerCount() {
  int n = 0;
  for (Marker* m = GameGlobals::markers; m; m = m->next) ++n;
  return n;
}

// A square loop of one-way streets, clockwise seen from above, with side
// `side` units, under one area node at the origin; or a single dead end.
class Streets {
public:
  Node* area = nullptr;
  // Allocated from the pool and kept outside the node tree, so the destructor has to free them
  // itself.
  std::vector<Xing*> xings;
  // In order of creation; tests rely on this, for example roads[1] is the second road made.
  std::vector<Road*> roads;

  explicit Streets(Node* parent) {
    area = poolNew<Node>();
    Node::addChild(parent, area, false, -1, true);
  }
  // The roads were built with pointers to the crossings, so the area goes first and the crossings
  // after it. As a local of the test body, this object is destroyed before TearDown releases the
  // ground node that the area hangs under.
  ~Streets() {
    area->release();
    for (Xing* x : xings) poolFree(x);
  }
  Xing* xing(i32 cx, i32 cz) {
    xings.push_back(poolNew<Xing>(cx, cz, 1u));
    return xings.back();
  }
  // Converts crossing cells to world units at ten units a cell, so crossings (0, 0) and (10, 0)
  // give a road of about 100 units along +x. The length must be measured before normalize turns d
  // into a unit vector.
  Road* road(Xing* from, Xing* to, f32 width = 5.0f, u8 flags = 0) {
    Vec3 start{from->x * 10.0f, 0.0f, from->z * 10.0f};
    Vec3 d{(f32)(to->x - from->x), 0.0f, (f32)(to->z - from->z)};
    const f32 len = approxLength(&d);
    normalize(&d);
    Road* r = poolNew<Road>(&start, &d, from, to, (u16)(len * 10.0f), width, flags);
    // Registers the road at its starting crossing alone, which makes the street one-way: the far
    // crossing learns of no way back. A second road leaving in the same direction would overwrite
    // this slot.
    from->roads[r->direction] = r;
    Node::addChild(area, r, false, -1, true);
    roads.push_back(r);
    return r;
  }
  // Sides run along +x, +z, -x and -z in turn, so roads[0] to roads[3] follow the order of travel
  // and each crossing has exactly one exit. A car on the loop therefore has one possible next road
  // at every corner.
  void loop(i32 cells) {
    Xing* a = xing(0, 0);
    Xing* b = xing(cells, 0);
    Xing* c = xing(cells, cells);
    Xing* d = xing(0, cells);
    road(a, b);
    road(b, c);
    road(c, d);
    road(d, a);
  }
};

class MovingTest : public EffectsTest {
protected:
  CountingMission mission;
  Node* ground = nullptr;

  // The base fixture must come first, since the ground node is hung under its world root. The
  // player stands 40 units above the origin, and skill 1 is what the expected hit points and
  // armour assume.
  void SetUp() override {
    EffectsTest::SetUp();
    GameGlobals::mission = &mission;
    GameGlobals::skillFactor = 1.0f;
    ground = poolNew<Node>();
    Node::addChild(GameGlobals::worldRoot, ground, false, -1, true);
    makePlayer(Vec3{0.0f, 40.0f, 0.0f});
  }
  // The ground is released while the mission pointer and the base fixture's world are still in
  // place; then the pointer is cleared, because the mission is a member that dies with this
  // fixture.
  void TearDown() override {
    ground->release();
    GameGlobals::mission = nullptr;
    GameGlobals::skillFactor = 0.0f;
    EffectsTest::TearDown();
  }

  // Places the car at a distance along the road and attaches it to that road with child id 0. A
  // test that needs a recognisable id has to attach the car again.
  DrivingCar* driving(Road* road, VehicleType type, u32 seed, f32 distance) {
    DrivingCar* car = poolNew<DrivingCar>(type, RandomState{seed}, road, road->direction, distance);
    Node::addChild(road, car, false, 0, true);
    return car;
  }
  // Pushes along +x. With the default impulse of zero the message costs hit points without a push,
  // so tests of damage are not disturbed by movement.
  static void impact(MovingCar* v, f32 damage, f32 impulse = 0.0f) {
    MessageImpact m(nullptr);
    m.direction = Vec3{1.0f, 0.0f, 0.0f};
    m.impulse = impulse;
    m.damage = damage;
    v->receive(&m);
  }
  // Centres the alert on the vehicle's own world position, so distance cannot be the reason that a
  // vehicle fails to react. policeOnly is set after construction because the constructor call does
  // not take it.
  static void alert(MovingCar* v, u8 activate, u8 persistent, u8 makeTarget, u8 policeOnly = 0) {
    Vec3 c{v->world.m[12], v->world.m[13], v->world.m[14]};
    MessageHostile m(&c, 50.0f, activate, persistent, makeTarget);
    m.policeOnly = policeOnly;
    v->receive(&m);
  }
  static void oil(MovingCar* v) {
    MessageOil m(nullptr);
    v->receive(&m);
  }
  // A draw as the scene pass would make it, without GL.
  static void seeNow(MovingCar* v) { v->noteDrawn(); }
};

TEST_F(MovingTest, EveryClassLinksItsActorOnceAndCarsNone) {
  Streets s(ground);
  s.loop(10);
  Road* r = s.roads[0];
  struct Case {
    const char* name;
    Node* (*make)(Road*);
    int actors;
  } cases[] = {
      {"parked car",
       [](Road*) -> Node* {
         Placement p{0, 0, 0, 0, 0, 0};
         return poolNew<Car>((VehicleType)0, RandomState{5}, &p);
       },
       0},
      {"driving car", [](Road* rd) -> Node* { return poolNew<DrivingCar>((VehicleType)1, RandomState{5}, rd, rd->direction, 10.0f); }, 1},
      {"tank variant 0", [](Road* rd) -> Node* { return poolNew<Tank>(RandomState{5}, rd, rd->direction, 0.0f, 0u); }, 1},
      {"tank variant 1", [](Road* rd) -> Node* { return poolNew<Tank>(RandomState{5}, rd, rd->direction, 0.0f, 1u); }, 1},
      {"driving car rebuilt",
       [](Road* rd) -> Node* {
         DrivingCar* c = poolNew<DrivingCar>((VehicleType)2, RandomState{5}, rd, rd->direction, 10.0f);
         // Copies just the CarState part out of the car before releasing it. The rebuilt vehicle
         // then depends on this local copy and not on memory that has gone back to the pool.
         CarState st = *c;
         c->release();
         return poolNew<DrivingCar>(rd, &st);
       },
       1},
      {"tank rebuilt",
       [](Road* rd) -> Node* {
         Tank* t = poolNew<Tank>(RandomState{5}, rd, rd->direction, 0.0f, 1u);
         CarState st = *t;
         t->release();
         return poolNew<Tank>(rd, &st);
       },
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Counts are compared as differences, so actors the fixture already has do not matter. After
    // the release the count must be back at this value, which shows that the vehicle also took
    // itself off the list.
    const int before = actorCount();
    Node* n = c.make(r);
    Node::addChild(r, n, false, 0, true);
    EXPECT_EQ(actorCount() - before, c.actors);
    // The walk ends: a doubly linked actor would loop here.
    for (int i = 0; i < 3; i++) tick();
    n->release();
    EXPECT_EQ(actorCount(), before);
  }
}

// The messages build on each other, so their order matters. For a large car the blast and the
// police-only alert both leave the look at -1 and the full alert then gives 0 to 3; a police car
// already has 5 after the second message and keeps it.
TEST_F(MovingTest, AlertsBoardOccupantsByTypeAndMakeATargetOnce) {
  Streets s(ground);
  s.loop(10);
  struct Case {
    VehicleType type;
    i32 lookMin, lookMax;
  } cases[] = {{VehicleType::SmallCar, -1, -1}, {VehicleType::LargeCar, 0, 3}, {VehicleType::PoliceCar, 5, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << (int)c.type);
    mission.targets = 0;
    DrivingCar* car = driving(s.roads[0], c.type, 77, 30.0f);
    // A blast never boards anyone.
    Vec3 far{car->world.m[12] + 5.0f, 0.0f, car->world.m[14]};
    MessageBlast b(&far, 8.0f, 0.1f, 0.0f);
    car->receive(&b);
    EXPECT_EQ(car->occupantLook, -1);
    // Police-only alerts reach only police cars.
    alert(car, 1, 0, 0, 1);
    EXPECT_EQ(car->occupantLook, c.type == 2 ? 5 : -1);
    alert(car, 1, 1, 1);
    EXPECT_GE(car->occupantLook, c.lookMin);
    EXPECT_LE(car->occupantLook, c.lookMax);
    EXPECT_EQ(car->persistent, 1);
    EXPECT_EQ(car->missionTag, 1);
    EXPECT_EQ(car->kind, MarkerKind::Target);  // activate does not overwrite a target
    alert(car, 1, 1, 1);
    // Two identical target alerts have been sent by now, yet the mission was told of one target,
    // not two.
    EXPECT_EQ(mission.targets, 1);
    EXPECT_EQ(car->hitPoints, car->maxHitPoints);  // alerts do no harm
    car->release();
  }
}

TEST_F(MovingTest, DamageCountdownsAndSmoke) {
  Streets s(ground);
  s.loop(10);
  // Impact damage below the armour heals; exactly zero does not start dying.
  DrivingCar* car = driving(s.roads[0], VehicleType::LargeCar, 3, 30.0f);
  const f32 maxHp = car->maxHitPoints;
  // The armour of 0.2 is subtracted from the damage without a floor at zero: 0.1 - 0.2 = -0.1, so
  // the car gains 0.1, even above its maximum.
  impact(car, 0.1f);
  EXPECT_FLOAT_EQ(car->hitPoints, maxHp + 0.1f);
  EXPECT_EQ(car->kind, MarkerKind::Hostile);
  EXPECT_GE(car->occupantLook, 0);  // an impact boards a large car
  car->hitPoints = 0.2f;
  impact(car, 0.4f);  // 0.4 - 0.2 armour: exactly 0
  EXPECT_FLOAT_EQ(car->hitPoints, 0.0f);
  EXPECT_EQ(car->dyingCountdown, 0);
  car->release();

  // The smoke darkens with the damage: 74 % gives (188, 188, 188, 66), chance 0.26.
  car = driving(s.roads[0], VehicleType::SmallCar, 4, 30.0f);
  // The extra 0.2 is what the next hit takes away (0.4 less 0.2 armour), leaving exactly 74
  // percent. The colour follows as 0.74 * 255 = 188.7, cut to 188, and the opacity as 0.26 * 255 =
  // 66.3, cut to 66.
  car->hitPoints = 0.74f * car->maxHitPoints + 0.2f;
  impact(car, 0.4f);
  ASSERT_NE(car->smoke, nullptr);
  EXPECT_EQ(car->smoke->colours[0][0], 188);
  EXPECT_EQ(car->smoke->colours[0][3], 66);
  EXPECT_NEAR(car->smoke->sparkRate, 0.26f, 1e-5f);
  // Dying: black opaque smoke and a countdown of 19 to 39 ticks at mass 1000.
  impact(car, 100.0f);
  // The hit went far below zero and the stored value is brought back to 0. Zero alone therefore
  // does not tell a dying vehicle from one that landed exactly on zero; the countdown does.
  EXPECT_FLOAT_EQ(car->hitPoints, 0.0f);
  EXPECT_GE(car->dyingCountdown, 19);
  EXPECT_LE(car->dyingCountdown, 39);
  EXPECT_EQ(car->smoke->colours[0][0], 0);
  EXPECT_EQ(car->smoke->colours[0][3], 255);
  car->release();

  // Countdowns over many seeds stay in range; a police car with occupants sometimes radios (84).
  int radioed = 0;
  // The alert comes before the hit so that the police car has occupants when it starts dying. The
  // value 84 lies outside the usual 19 to 39, so it identifies the radio case. Over 199 seeds the
  // bounds allow roughly 6 to 30 percent of them.
  for (u32 seed = 1; seed < 200; seed++) {
    DrivingCar* c = driving(s.roads[1], VehicleType::PoliceCar, seed, 30.0f);
    alert(c, 1, 0, 0);
    impact(c, 100.0f);
    if (c->dyingCountdown == 84)
      radioed++;
    else {
      EXPECT_GE(c->dyingCountdown, 19);
      EXPECT_LE(c->dyingCountdown, 39);
    }
    c->release();
  }
  EXPECT_GT(radioed, 10);
  EXPECT_LT(radioed, 60);
}

TEST_F(MovingTest, OilSpinsOnceAndOilOnlyVehiclesCountHitsOnlyWhileSpinning) {
  Streets s(ground);
  s.loop(10);
  for (u32 seed = 10; seed < 40; seed++) {
    SCOPED_TRACE(seed);
    DrivingCar* car = driving(s.roads[0], VehicleType::LargeCar, seed, 30.0f);
    // Odd seeds make the vehicle oil-only and even seeds leave it ordinary, so the 30 seeds test
    // each sort 15 times.
    car->oilOnly = (seed & 1);
    const f32 hp = car->hitPoints;
    impact(car, 2.0f);
    EXPECT_FLOAT_EQ(car->hitPoints, car->oilOnly ? hp : hp - 1.8f);
    oil(car);
    // The spin may go either way round, so its size is compared. Oil-only vehicles spin twice as
    // long: 60 to 180 instead of 30 to 90.
    const int spin = car->spin < 0 ? -car->spin : car->spin;
    EXPECT_GE(spin, car->oilOnly ? 60 : 30);
    EXPECT_LE(spin, car->oilOnly ? 180 : 90);
    const Vec3 v = car->velocity;
    const i16 before = car->spin;
    // An unchanged seed proves that the second slick made no random draw at all, which an
    // unchanged spin alone would not show.
    const u32 seedBefore = car->CarState::seed.seed;
    oil(car);  // a second slick while spinning: no push, no new spin, no draws
    EXPECT_EQ(car->spin, before);
    EXPECT_EQ(car->velocity.x, v.x);
    EXPECT_EQ(car->CarState::seed.seed, seedBefore);
    const f32 now = car->hitPoints;
    // No tick has run since the oil, so the spin is still on and even an oil-only vehicle loses
    // 2.0 - 0.2 = 1.8.
    impact(car, 2.0f);  // counts in full while spinning
    EXPECT_FLOAT_EQ(car->hitPoints, now - 1.8f);
    car->release();
  }
}

TEST_F(MovingTest, UnseenVehiclesAreNeverHitAndFollowTheirPath) {
  Streets s(ground);
  s.loop(10);
  DrivingCar* car = driving(s.roads[0], VehicleType::SmallCar, 8, 30.0f);
  tick();
  CollisionQuery q;
  struct Hits : ColCallback {
    int n = 0;
    void onHit(const CollisionHit*) override { ++n; }
  } hits;
  Vec3 p;
  car->worldPosition(&p);
  // The sweep goes straight down through the car from five units above to five below, so a car
  // that answers collisions could not be missed. Zero hits at this point means that it did not
  // answer, because no draw has been noted yet.
  makeSweepQuery(&q, Vec3{p.x, p.y + 5.0f, p.z}, Vec3{p.x, p.y - 5.0f, p.z}, Vec3{0.1f, 0.1f, 0.1f}, &hits,
                 CollisionKind::Solid);
  GameGlobals::worldRoot->collideTree(&q);
  EXPECT_EQ(hits.n, 0);
  seeNow(car);
  tick();
  car->worldPosition(&p);
  // The query is built afresh because the car has moved on in the tick and a used query may have
  // been shortened by its hits. The counter carries on from the zero checked above.
  makeSweepQuery(&q, Vec3{p.x, p.y + 5.0f, p.z}, Vec3{p.x, p.y - 5.0f, p.z}, Vec3{0.1f, 0.1f, 0.1f}, &hits,
                 CollisionKind::Solid);
  GameGlobals::worldRoot->collideTree(&q);
  EXPECT_GE(hits.n, 1);
  car->release();
}

TEST_F(MovingTest, ASpinningCarThatHitsSomethingSolidBouncesBackAndBothTakeTheKnock) {
  // A solid box that records the impacts it receives instead of reacting to them, so the test can
  // see both how often it was struck and how hard.
  struct Wall : SolidBox {
    int impacts = 0;
    f32 damage = 0.0f;
    using SolidBox::SolidBox;
    void receive(Message* m) override {
      if (m->type == MessageType::Impact) {
        impacts++;
        damage = static_cast<MessageImpact*>(m)->damage;
      }
    }
  };
  Streets s(ground);
  s.loop(10);
  DrivingCar* car = driving(s.roads[0], VehicleType::LargeCar, 5, 30.0f);
  // With no driving speed, the velocity set below is the only thing that moves the car, and its
  // position can be checked exactly.
  car->speedFactor = 0.0f;
  seeNow(car);
  tick();
  const f32 z = car->placement.z;
  // The wall stands two units ahead along +x, and the velocity of 2 carries the car into it within
  // one tick. It hangs under the world root instead of the ground node, so the test releases it
  // itself.
  Wall* wall = poolNew<Wall>(car->placement.x + 2.0f, 0.5f, z, 0.5f, 2.0f, 3.0f, CollisionKind::Solid);
  Node::addChild(GameGlobals::worldRoot, wall, false, -1, true);
  const Vec3 before{car->placement.x, car->placement.y, car->placement.z};
  const f32 hp = car->hitPoints;
  car->spin = 40;
  car->velocity = Vec3{2.0f, 0.0f, 0.0f};
  GameGlobals::frame++;
  seeNow(car);
  tick();
  EXPECT_EQ(wall->impacts, 1);
  EXPECT_FLOAT_EQ(wall->damage, 1.5f);
  // Both sides are dealt 1.5, but the car's armour takes off its share: 1.5 - 0.2 = 1.3 hit points
  // lost.
  EXPECT_FLOAT_EQ(car->hitPoints, hp - (1.5f - car->armour));
  EXPECT_EQ(car->spin, -19);  // 40 stepped to 39, then halved and turned round
  EXPECT_NEAR(car->placement.x, before.x, 1e-4f);  // back where it was
  // Not spinning, the same move passes through: no sweep runs.
  car->spin = 0;
  car->velocity = Vec3{2.0f, 0.0f, 0.0f};
  GameGlobals::frame++;
  seeNow(car);
  tick();
  EXPECT_EQ(wall->impacts, 1);
  EXPECT_GT(car->placement.x, before.x + 1.0f);
  wall->release();
  car->release();
}

TEST_F(MovingTest, DyingVehicleBailsOutItsTaggedCrewAndLeavesItsWreckUnderItsId) {
  Streets s(ground);
  s.loop(10);
  Road* r = s.roads[1];
  int bailed = 0, runs = 0;
  for (u32 seed = 1; seed <= 20; seed++) {
    SCOPED_TRACE(seed);
    mission.targets = 0;
    mission.destroyed.clear();
    DrivingCar* car = driving(r, VehicleType::LargeCar, seed, 40.0f);
    // The helper attached the car with child id 0. Attaching it again with id 7 gives the wreck
    // something distinct to inherit.
    car->Node::unlink();
    Node::addChild(r, car, false, 7, true);
    alert(car, 1, 1, 1);
    ASSERT_GE(car->occupantLook, 0);
    impact(car, 100.0f);
    ASSERT_GT(car->dyingCountdown, 0);
    const int menBefore = countIn<ManRoaming>(r);
    // The guard ends the wait after 300 ticks if no wreck appears. Once the wreck is there the
    // vehicle has released itself, so the car pointer must not be used any more.
    int guard = 0;
    while (countIn<CarWreck>(r) == 0 && guard++ < 300) tick();
    ASSERT_EQ(countIn<CarWreck>(r), 1);
    EXPECT_EQ(countIn<DrivingCar>(r), 0);  // the vehicle released itself
    EXPECT_EQ(mission.destroyed, std::vector<i32>{1});
    CarWreck* wreck = nullptr;
    for (Node* n = r->firstChild; n; n = n->nextSibling)
      if (auto* w = dynamic_cast<CarWreck*>(n)) wreck = w;
    EXPECT_EQ(wreck->childId, 7);
    const int men = countIn<ManRoaming>(r) - menBefore;
    bailed += men;
    runs++;
    // One target is the vehicle itself, made by the alert; each man who bails out adds one more,
    // so the mission's total stays in step with the tagged crew.
    EXPECT_EQ(mission.targets, 1 + men);
    for (Node* n = r->firstChild; n; n = n->nextSibling)
      if (auto* m = dynamic_cast<ManRoaming*>(n)) {
        EXPECT_EQ(m->missionTag, 1);
        EXPECT_EQ(m->kind, MarkerKind::Target);
        EXPECT_EQ(m->alarmed, 1);
        EXPECT_EQ(m->persistent, 1);
      }
    while (r->firstChild) r->firstChild->release();
  }
  // Whether anyone gets out depends on the seed, so single runs accept no men at all and just the
  // sum over 20 seeds must be positive.
  EXPECT_GT(bailed, 0);
}

TEST_F(MovingTest, BailOutBoxIsValidForEveryRoadDirectionAndParent) {
  // Roads in all four directions: the carriageway box is ordered per
  // component and the man's box lies inside it around the vehicle.
  Streets s(ground);
  Xing* a = s.xing(0, 0);
  Xing* e = s.xing(10, 0);
  Xing* n = s.xing(0, 10);
  Xing* w = s.xing(-10, 0);
  Xing* so = s.xing(0, -10);
  // Four roads leave the same crossing toward -x, -z, +x and +z. On the two negative ones the
  // start lies at the larger coordinate, which is where a box built from start to end would get
  // its minimum and maximum swapped.
  Road* roads[4] = {s.road(a, w), s.road(a, so), s.road(a, e), s.road(a, n)};
  for (Road* rd : roads) {
    SCOPED_TRACE(testing::Message() << "direction " << (int)rd->direction);
    DrivingCar* car = driving(rd, VehicleType::LargeCar, 3, 50.0f);
    seeNow(car);
    Box b = MovingCar::bailOutBox(car, 10.0f);
    Vec3 p{car->placement.x, car->placement.y, car->placement.z};
    for (int i = 0; i < 3; i++) EXPECT_LE(b.min[i], b.max[i]);
    EXPECT_GE(p.x, b.min[0] - 1e-3f);
    EXPECT_LE(p.x, b.max[0] + 1e-3f);
    EXPECT_GE(p.z, b.min[2] - 1e-3f);
    EXPECT_LE(p.z, b.max[2] + 1e-3f);
    // The cut keeps the man on the carriageway: never wider than it.
    const f32 across = rd->dir.x != 0.0f ? b.max[2] - b.min[2] : b.max[0] - b.min[0];
    // The carriageway's width is measured along z for a road that runs along x, and along x
    // otherwise.
    EXPECT_LE(across, rd->width + 1e-3f);
    car->release();
  }
  // A parent without a valid box limits nothing: the box is 2r around the vehicle.
  DrivingCar* car = driving(roads[2], VehicleType::LargeCar, 3, 50.0f);
  Node* holder = poolNew<Node>();
  placementAt(&holder->placement, 30.0f, 0.0f, 0.0f);
  Node::addChild(ground, holder, false, -1, true);
  holder->box.valid = 0;
  car->Node::unlink();
  Node::addChild(holder, car, false, -1, true);
  car->placement.x = 2.0f;
  car->placement.z = 3.0f;
  // The placement was written by hand, so the world matrix has to be refreshed before anything
  // reads it.
  car->updateTransform(true);
  Box b = MovingCar::bailOutBox(car, 10.0f);
  // The vehicle sits at x = 2, z = 3 and r is 10, which gives -8 to 12 and -7 to 13. The holder
  // stands at x = 30 in its parent, and that does not show up here: the box is in the holder's own
  // coordinates.
  EXPECT_NEAR(b.min[0], -8.0f, 1e-4f);
  EXPECT_NEAR(b.max[0], 12.0f, 1e-4f);
  EXPECT_NEAR(b.min[2], -7.0f, 1e-4f);
  EXPECT_NEAR(b.max[2], 13.0f, 1e-4f);
  holder->release();
}

TEST_F(MovingTest, DrivingCarsFollowTheLoopAndStartTurnsAtTheirLaneOffset) {
  Streets s(ground);
  s.loop(10);
  DrivingCar* car = driving(s.roads[0], VehicleType::LargeCar, 21, 0.0f);
  u8 lastDirection = car->direction;
  int turns = 0;
  for (int i = 0; i < 3000; i++) {
    tick();
    if (car->direction != lastDirection) {
      // A right-hand turn onto the next side starts at +laneOffset.
      EXPECT_EQ(car->direction, (u8)((lastDirection + 1) & 3));
      // The tolerance of three ticks' travel allows for the car having already moved a little by
      // the time the test notices the new direction.
      EXPECT_NEAR(car->distance, car->laneOffset + car->speedFactor * 0.0f, car->speedFactor * 3.0f + 1e-3f);
      EXPECT_EQ(car->parent, car->road);
      EXPECT_EQ(car->childId, 0);
      lastDirection = car->direction;
      turns++;
    }
    ASSERT_LE(car->distance, (f32)car->road->length + 1.0f);
  }
  // More than eight turns on four sides means over two full rounds, so each corner is taken at
  // least twice.
  EXPECT_GT(turns, 8);
  car->release();
}

TEST_F(MovingTest, AtADeadEndACarVanishesUnlessPersistentWhichCreepsAndRetries) {
  Streets s(ground);
  Xing* a = s.xing(0, 0);
  Xing* b = s.xing(10, 0);
  Road* r = s.road(a, b);  // nothing leaves b, not even the way back
  DrivingCar* gone = driving(r, VehicleType::SmallCar, 1, 70.0f);
  DrivingCar* kept = driving(r, VehicleType::SmallCar, 2, 70.0f);
  kept->persistent = 1;
  const int before = actorCount();
  f32 lowest = 1e9f;
  int resets = 0;
  f32 last = kept->distance;
  // One car disappears during this loop, so its pointer is not followed again. The lowest distance
  // is recorded after 150 ticks, since the approach from 70 would otherwise count as the minimum;
  // on a road of about 100 units the creeping car should fall back to about 95.
  for (int i = 0; i < 400; i++) {
    tick();
    if (kept->distance < last) resets++;
    last = kept->distance;
    if (i > 150) lowest = kept->distance < lowest ? kept->distance : lowest;
  }
  EXPECT_EQ(countIn<DrivingCar>(r), 1);
  EXPECT_EQ(actorCount(), before - 1);
  EXPECT_EQ(r->firstChild, kept);
  EXPECT_NEAR(lowest, (f32)r->length - 5.0f, kept->speedFactor + 1e-3f);
  EXPECT_GT(resets, 10);
  // The way ahead opens: the creeping car moves on.
  Xing* c = s.xing(10, 10);
  // Fills an exit slot of crossing b while the car is waiting there. That it gets onto the new
  // road shows that the exits are looked up again on each retry, not once on arrival.
  s.road(b, c);
  for (int i = 0; i < 60; i++) tick();
  EXPECT_EQ(kept->road, s.roads[1]);
  (void)gone;
}

TEST_F(MovingTest, PassingTakesTheInnerLaneOnlyForASlowerCarItWouldReach) {
  struct Case {
    const char* name;
    f32 otherSpeed, mySpeed;
    f32 otherDistance, myDistance;
    u8 flags;
    bool inner;
  } cases[] = {
      {"slower, close ahead", 0.3f, 0.6f, 40.0f, 30.0f, 0, true},
      {"same speed", 0.5f, 0.5f, 40.0f, 30.0f, 0, false},
      {"far behind", 0.3f, 0.6f, 10.0f, 30.0f, 0, false},
      {"out of reach before the end", 0.6f, 0.65f, 80.0f, 5.0f, 0, false},
      {"quay side", 0.3f, 0.6f, 40.0f, 30.0f, RoadFlags::Quay, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Built anew for each case and destroyed at the end of the pass, so no car of an earlier case
    // is left on the road to affect the choice.
    Streets s(ground);
    Xing* a = s.xing(0, 0);
    Xing* b = s.xing(10, 0);
    Road* r = s.road(a, b, 8.0f, c.flags);
    DrivingCar* slow = driving(r, VehicleType::LargeCar, 1, c.otherDistance);
    slow->speedFactor = c.otherSpeed;
    DrivingCar* fast = driving(r, VehicleType::LargeCar, 2, c.myDistance);
    fast->speedFactor = c.mySpeed;
    // The speeds were overwritten after construction, so the lane is chosen again by hand. In the
    // first case the gap of 10 closes after 10 * 0.6 / 0.3 = 20 units, well before the end. In the
    // fourth, 75 * 0.65 / 0.05 = 975 units would be needed with about 95 left.
    fast->chooseLane();
    const f32 outer = r->width - fast->width / 2.0f;
    if (c.inner)
      EXPECT_FLOAT_EQ(fast->laneOffset, slow->laneOffset - (slow->width + fast->width) / 2.0f);
    else
      EXPECT_FLOAT_EQ(fast->laneOffset, outer);
  }
}

TEST_F(MovingTest, QueueingRunsOnlyWhileSeenAndLeavesEqualDistancesAlone) {
  struct Case {
    const char* name;
    f32 front, back;
    bool seen;
  } cases[] = {{"close pair, unseen", 50.0f, 47.0f, false},
               {"close pair, seen", 50.0f, 47.0f, true},
               {"level pair, seen", 50.0f, 50.0f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Streets s(ground);
    Xing* a = s.xing(0, 0);
    Xing* b = s.xing(30, 0);
    Road* r = s.road(a, b);
    DrivingCar* front = driving(r, VehicleType::LargeCar, 1, c.front);
    DrivingCar* back = driving(r, VehicleType::LargeCar, 2, c.back);
    for (DrivingCar* v : {front, back}) {
      v->speedFactor = 0.0f;  // only queueing moves them
      // Both cars get the same lane offset so that the rear one is directly behind the other and
      // sideways clearance cannot explain a lack of braking.
      v->laneOffset = front->laneOffset;
    }
    int braked = 0;
    for (int i = 0; i < 60; i++) {
      GameGlobals::frame++;
      if (c.seen)
        for (DrivingCar* v : {front, back}) seeNow(v);
      tick();
      // As the speed is zero, braking does not change the distance, and the brake lights are the
      // visible sign that queueing acted.
      if (back->brakeLights == 10) braked++;
    }
    if (c.seen && c.front != c.back) {
      EXPECT_GT(braked, 0);
      EXPECT_FLOAT_EQ(back->distance, c.back);  // speed 0: it falls back by nothing
    } else {
      EXPECT_EQ(braked, 0);
      EXPECT_FLOAT_EQ(front->distance, c.front);
      EXPECT_FLOAT_EQ(back->distance, c.back);
    }
  }
}

TEST_F(MovingTest, TankBurstsFollowTheVariantsArmament) {
  Streets s(ground);
  s.loop(10);
  struct Case {
    u32 variant;
    int bulletsMin, bulletsMax, rocketsMin, rocketsMax;
    f32 hp, armour;
  } cases[] = {{0, 11, 12, 0, 12, 18.0f, 0.8f}, {1, 0, 0, 5, 6, 22.5f, 1.0f}};
  for (const Case& c : cases) {
    // Eight successive start ticks shift the burst against the tick counter. The bounds fit one
    // shot in four ticks for the bullets (45 / 4 = 11.25, so 11 or 12) and one in eight for the
    // rockets of variant 1 (45 / 8 = 5.6, so 5 or 6).
    for (u32 startTick = 1000; startTick < 1008; startTick++) {
      SCOPED_TRACE(testing::Message() << "variant " << c.variant << " tick " << startTick);
      Tank* t = poolNew<Tank>(RandomState{startTick}, s.roads[0], s.roads[0]->direction, 0.0f, c.variant);
      Node::addChild(s.roads[0], t, false, 0, true);
      EXPECT_FLOAT_EQ(t->hitPoints, c.hp);
      EXPECT_FLOAT_EQ(t->armour, c.armour);
      EXPECT_EQ(t->kind, MarkerKind::Hostile);
      EXPECT_TRUE(t->collisionKinds & CollisionKind::Hostile);
      int bullets = 0, rockets = 0;
      for (u32 k = 0; k < 45; k++) {
        // The tick is set directly and fire is called without running the world, so the
        // projectiles neither move nor expire before they are counted.
        GameGlobals::tick = startTick + k;
        t->fire();
      }
      bullets = countIn<Bullet>(GameGlobals::effectsLayer);
      rockets = countIn<Rocket>(GameGlobals::unitsLayer);
      EXPECT_LE(countIn<Missile>(GameGlobals::unitsLayer), c.variant == 1 ? 2 : 0);
      EXPECT_GE(bullets, c.bulletsMin);
      EXPECT_LE(bullets, c.bulletsMax);
      EXPECT_GE(rockets, c.rocketsMin);
      EXPECT_LE(rockets, c.rocketsMax);
      for (Node* layer : {GameGlobals::effectsLayer, GameGlobals::unitsLayer})
        for (Node* n = layer->firstChild; n;) {
          Node* next = n->nextSibling;
          if (n != playerStandIn) n->release();
          n = next;
        }
      t->release();
    }
  }
}

// Detaches the first egg from the holder and clears its link, so that it can be hatched on its
// own. Returns null if the holder has none.
Egg* takeEgg(Node* holder) {
  Egg* e = holder->eggs;
  if (e) holder->eggs = e->nextEgg;
  if (e) e->nextEgg = nullptr;
  return e;
}

TEST_F(MovingTest, DrivingCarsAndTanksSleepAndWakeAsThemselves) {
  Streets s(ground);
  s.loop(10);
  Road* r = s.roads[2];
  struct Case {
    const char* name;
    int make;        // 0 car, 1 police, 2 tank 0, 3 tank 1
    u8 retype;       // a mission's new type byte; 0xff keeps it
    bool tank;
  } cases[] = {{"car", 0, 0xff, false},
               {"police", 1, 0xff, false},
               {"tank", 2, 0xff, true},
               {"heavy tank re-typed as a car", 3, 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DrivingCar* v = nullptr;
    if (c.make < 2)
      v = poolNew<DrivingCar>((VehicleType)(c.make ? 2 : 1), RandomState{42}, r, r->direction, 20.0f);
    else
      v = poolNew<Tank>(RandomState{42}, r, r->direction, 0.0f, (u32)(c.make - 2));
    Node::addChild(r, v, false, 0, true);
    for (int i = 0; i < 5; i++) tick();
    alert(v, 1, 1, 1);
    impact(v, 1.5f);
    // Changes the type byte but not the class. The vehicle must still wake as a Tank, so the egg
    // cannot decide what to build from this byte.
    if (c.retype != 0xff) v->vehicleType = (VehicleType)c.retype;
    // State, counts and position are all taken before the release, after which the vehicle may not
    // be read.
    const CarState before = *v;
    const int actors = actorCount();
    const int markers = markerCount();
    Vec3 at;
    v->getPosition(&at);
    v->release();
    EXPECT_EQ(actorCount(), actors - 1);
    // Asleep: the egg holds the target's marker at its last position.
    ASSERT_NE(r->eggs, nullptr);
    EggDrivingCar* egg = dynamic_cast<EggDrivingCar*>(r->eggs);
    ASSERT_NE(egg, nullptr);
    EXPECT_EQ(egg->kind, MarkerKind::Target);
    EXPECT_EQ(markerCount(), markers);
    Vec3 marked;
    egg->getPosition(&marked);
    EXPECT_EQ(marked.x, at.x);
    EXPECT_EQ(marked.z, at.z);
    EXPECT_EQ(egg->childId, 0);
    takeEgg(r)->hatch(r, 0);
    DrivingCar* back = dynamic_cast<DrivingCar*>(r->firstChild);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(dynamic_cast<Tank*>(back) != nullptr, c.tank);
    EXPECT_EQ(back->kind, MarkerKind::Target);
    EXPECT_EQ(markerCount(), markers);
    EXPECT_EQ(actorCount(), actors);
    EXPECT_EQ(back->childId, 0);
    expectSameCarState(before, *back);
    // The lane is chosen again on the road, with the width the vehicle has now.
    if (!c.tank) {
      EXPECT_EQ(before.laneOffset, back->laneOffset);
    }
    // Without this the release would lay another egg, and the next case would begin with a
    // leftover on the road.
    back->persistent = 0;
    back->release();
    EXPECT_EQ(r->eggs, nullptr);
  }
}

TEST_F(MovingTest, AnEggUnderANodeThatIsNotARoadBuildsNothing) {
  Streets s(ground);
  s.loop(10);
  DrivingCar* v = driving(s.roads[0], VehicleType::LargeCar, 9, 20.0f);
  // Being persistent is what makes the release leave an egg to test with.
  v->persistent = 1;
  v->release();
  Egg* egg = takeEgg(s.roads[0]);
  ASSERT_NE(egg, nullptr);
  Node* plain = poolNew<Node>();
  Node::addChild(ground, plain, false, -1, true);
  const int actors = actorCount();
  egg->hatch(plain, 3);
  EXPECT_EQ(plain->firstChild, nullptr);
  EXPECT_EQ(actorCount(), actors);
  plain->release();
}

TEST_F(MovingTest, ParkedCarsSleepWithTheirDamageAndWreckedOnesComeBackAsWrecks) {
  Node* plot = poolNew<Node>();
  placementAt(&plot->placement, 20.0f, 0.0f, 5.0f);
  Node::addChild(ground, plot, false, -1, true);
  Placement p{1.0f, 0.0f, 2.0f, 0.0f, 30.0f, 0.0f};
  Car* car = poolNew<Car>((VehicleType)1, RandomState{11}, &p);
  Node::addChild(plot, car, false, 4, true);
  MessageImpact m(nullptr);
  m.damage = 2.0f;
  // Costs 2.0 - 0.2 = 1.8 hit points, so the state that sleeps differs from that of a new car and
  // a rebuild from defaults would be noticed.
  car->onMessage(&m);
  car->persistent = 1;
  Marker::setKind(car, MarkerKind::Target);
  const CarState before = *car;
  const int markers = markerCount();
  car->release();
  EggCar* egg = dynamic_cast<EggCar*>(plot->eggs);
  ASSERT_NE(egg, nullptr);
  EXPECT_EQ(egg->childId, 4);
  EXPECT_EQ(egg->kind, MarkerKind::Target);
  EXPECT_EQ(markerCount(), markers);
  takeEgg(plot)->hatch(plot, 4);
  Car* back = dynamic_cast<Car*>(plot->firstChild);
  ASSERT_NE(back, nullptr);
  expectSameCarState(before, *back);
  EXPECT_EQ(back->childId, 4);
  EXPECT_FLOAT_EQ(back->placement.yaw, 30.0f);
  // The position is relative to the plot: it comes back as 1 and 2, not as the world position 21
  // and 7.
  EXPECT_NEAR(back->placement.x, 1.0f, 1e-4f);
  EXPECT_NEAR(back->placement.z, 2.0f, 1e-4f);
  EXPECT_EQ(back->kind, MarkerKind::Target);
  // An undamaged car leaves nothing; a destroyed one leaves its wreck under the id.
  m.damage = 100.0f;
  back->onMessage(&m);
  // Unlike a moving vehicle, a parked car has no countdown: the wreck is there as soon as the
  // message returns, without a tick.
  EXPECT_EQ(countIn<CarWreck>(plot), 1);
  back->release();
  EXPECT_EQ(plot->eggs, nullptr);
  plot->release();
}

}  // namespace
