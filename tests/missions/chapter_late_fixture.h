#pragma once
// The later chapters' missions built in an arena whose city is not built yet:
// every modifier record then waits in the root's baskets, so what a
// constructor made can be read straight off the radar list (power-ups,
// records and aircraft all carry a marker), in the order it was made.
// Expected records are written out per mission and checked against it,
// together with the mission seed's draws as an independent generator gives
// them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "city/city_world.h"
#include "effects/power_up.h"
#include "engine/gfx/renderer.h"
#include "engine/egg.h"
#include "engine/globals.h"
#include "engine/marker.h"
#include "engine/node.h"
#include "engine/pool.h"
#include "forces/aircraft.h"
#include "forces/container.h"
#include "forces/register_forces.h"
#include "forces/roaming_car.h"
#include "forces/people.h"
#include "missions/mission2.h"
#include "missions/mission_anchors.h"
#include "missions/mission_factory.h"
#include "missions/modifiers.h"
#include "player/chopper.h"
#include "rules/governor.h"
#include "tests/harness/arena.h"
#include "tests/harness/harness.h"

// A mission's seed from its index, stepped on its own (apart from the game's generator).
struct TestSeed {
  u32 s;
  explicit TestSeed(u32 index) : s(index * 12389u + 3215u) {}
  u32 next() {
    s = s * 214013u + 2531011u;
    return (s >> 16) & 0x7fffu;
  }
};

inline Vec3 anchorPos(int n) {
  const f32* p = missionAnchors[n].position;
  return {p[0], p[1], p[2]};
}
inline Vec3 anchorGround(int n) {
  const f32* p = missionAnchors[n].groundPoint;
  return {p[0], p[1], p[2]};
}
// The two start points: landed on the home pad, or 100 above an anchor.
inline Vec3 homePad() { return {anchorPos(0).x, 73.0486f, anchorPos(0).z}; }
inline Vec3 over(int n) { return {anchorPos(n).x, 100.0f, anchorPos(n).z}; }

// What one made object must be. draws: how many outputs of the mission seed
// it takes (the last one is its own seed; an earlier one gives its look).
struct Rec {
  enum What { PowerUpAt, CarTarget, ContainerTarget, ManTarget, MeshTarget, LaunchCar, LaunchRoaming, LaunchMob,
              Aircraft };
  What what;
  int anchor = -1;
  u32 marker = MarkerKind::Target;
  // power-ups
  u8 kind = 0;
  Vec3 a{}, b{};
  // records
  i32 vehicleType = -1, tag = 0, colour = -1, colour2 = -1, look = -1;
  char lookFrom = 0;  // 0 fixed; '+' look + one of 4 from a draw; '&' draw & 3
  f32 speed = 0, hp = 0;
  i32 count = 0, alarmed = 0;
  f32 spread = 0, ring = -1, halfSize = 0;
  // aircraft
  char craft = 0;  // 'F' F35, 'A' Apache, 'C' Cayuse
  Vec3 at{};
  f32 hpMul = 1, speedMul = 1;
  char maxRule = 'k';  // 'k' kept, 'f' full, 'r' ratio 0.29
  u8 black = 0;
};

inline Rec powerUp(u8 kind, Vec3 a, Vec3 b) {
  Rec r{Rec::PowerUpAt};
  r.kind = kind;
  r.a = a;
  r.b = b;
  return r;
}
// A record at an anchor, with its hit points (or factor) and look.
inline Rec rec(Rec::What what, int anchor, f32 hp = 0, i32 look = -1, char lookFrom = 0) {
  Rec r{what};
  r.anchor = anchor;
  r.hp = hp;
  r.look = look;
  r.lookFrom = lookFrom;
  return r;
}
inline Rec carTarget(int anchor, i32 colour, i32 type, i32 look, char lookFrom = 0) {
  Rec r = rec(Rec::CarTarget, anchor, 0, look, lookFrom);
  r.colour = colour;
  r.vehicleType = type;
  return r;
}
inline Rec containerTarget(int anchor, f32 hp) { return rec(Rec::ContainerTarget, anchor, hp); }
inline Rec manTarget(int anchor, f32 hp) { return rec(Rec::ManTarget, anchor, hp); }
inline Rec meshTarget(int anchor, f32 hp) { return rec(Rec::MeshTarget, anchor, hp); }
// A launch record: its marker, tag, speed and the rest as a record's.
inline Rec launch(Rec::What what, int anchor, u32 marker, i32 tag, i32 look, f32 speed, f32 hp, char lookFrom) {
  Rec r = rec(what, anchor, hp, look, lookFrom);
  r.marker = marker;
  r.tag = tag;
  r.speed = speed;
  return r;
}
inline Rec launchCar(int anchor, u32 marker, i32 type, i32 tag, i32 colour, i32 colour2, i32 look, f32 speed, f32 hp,
                     char lookFrom = 0) {
  Rec r = launch(Rec::LaunchCar, anchor, marker, tag, look, speed, hp, lookFrom);
  r.vehicleType = type;
  r.colour = colour;
  r.colour2 = colour2;
  return r;
}
inline Rec launchRoaming(int anchor, u32 marker, i32 type, i32 tag, i32 look, f32 speed, f32 hp, f32 halfSize) {
  Rec r = launch(Rec::LaunchRoaming, anchor, marker, tag, look, speed, hp, 0);
  r.vehicleType = type;
  r.halfSize = halfSize;
  return r;
}
inline Rec mob(int anchor, u32 marker, i32 count, i32 look, i32 tag, i32 alarmed, f32 spread, f32 ring, f32 speed,
               f32 hp, char lookFrom = 0) {
  Rec r = launch(Rec::LaunchMob, anchor, marker, tag, look, speed, hp, lookFrom);
  r.count = count;
  r.alarmed = alarmed;
  r.spread = spread;
  r.ring = ring;
  return r;
}
inline Rec aircraft(char craft, Vec3 at, u32 marker, i32 tag, f32 hpMul = 1, char maxRule = 'k', f32 speedMul = 1,
                    u8 black = 0) {
  Rec r{Rec::Aircraft};
  r.craft = craft;
  r.at = at;
  r.marker = marker;
  r.tag = tag;
  r.hpMul = hpMul;
  r.maxRule = maxRule;
  r.speedMul = speedMul;
  r.black = black;
  return r;
}
// Nine power-ups in the duels' order round one point.
inline void duelPowerUps(std::vector<Rec>* v, Vec3 p) {
  using K = PowerUpKind;
  for (u8 k : {K::Fuel, K::Fuel, K::Rockets, K::Repair, K::Repair, K::Missiles, K::Missiles, K::MachineGunAmmo,
               K::Rockets})
    v->push_back(powerUp(k, p, p));
}
// The eight of chapter 6: fuel, fuel, rockets, repair, repair, missiles, MG ammo, last.
inline void eightPowerUps(std::vector<Rec>* v, Vec3 p, u8 last) {
  using K = PowerUpKind;
  for (u8 k : {K::Fuel, K::Fuel, K::Rockets, K::Repair, K::Repair, K::Missiles, K::MachineGunAmmo, last})
    v->push_back(powerUp(k, p, p));
}

// Reads the count of a mission class with targetsLeft.
template <class M>
std::function<i32(Mission*)> targetsOf() {
  return [](Mission* m) { return static_cast<M*>(m)->targetsLeft; };
}

struct MissionSetUp {
  i32 index;
  Vec3 start;  // y as placed
  u8 landed;
  u16 loadout[8];
  i32 targetsLeft;  // checked when targetsOf is given
  std::function<i32(Mission*)> targetsOf;
  std::function<std::vector<Rec>(f32 s)> records;
};

// Blocks in use over every pool class.
inline u32 poolBlocksInUse() {
  u32 n = 0;
  if (!gPoolTable) return 0;
  for (u32 i = 0; i < kPoolClassCount; ++i)
    for (PoolBlock* b = gPoolTable->classes[i].usedHead; b; b = b->next) ++n;
  return n;
}

class RecordingGovernor : public Governor {
public:
  int completes = 0;
  i32 lastHow = 0;
  std::vector<std::string> messages;
  bool complete(i32 how) override {
    bool ok = Governor::complete(how);
    if (ok) {
      ++completes;
      lastHow = how;
    }
    return ok;
  }
  bool isPaused() override { return false; }
  void showMessage(const char* text, f32) override { messages.push_back(text); }
};

class LateChapterMission : public ::testing::Test {
protected:
  Arena arena;
  RecordingGovernor governor;
  CityWorld world;
  Node* city = nullptr;  // a plain node for the hooks' own site nodes
  Mission* made = nullptr;

  void SetUp() override {
    MissionRun::resetToStart();
    // The real units behind the city's table.
    registerForces();
    registerContainers();
    registerRoamingVehicles();
    GameGlobals::governor = &governor;
  }

  void TearDown() override { clear(); GameGlobals::governor = &arena.governor; GameGlobals::mission = arena.mission; }

  // A mission over a bare city root on the given difficulty.
  Mission* build(i32 index, u8 difficulty = 1) {
    clear();
    city = poolNew<Node>();
    Node::addChild(GameGlobals::worldRoot, city, false, -1, true);
    // The city as the game screen makes it, but seen from far outside, so
    // the helicopter's first window builds none of it.
    world.create();
    gRenderer->eyePosition = {100000.0f, 0.0f, 100000.0f};
    GameGlobals::missionIndex = (u32)index;
    GameGlobals::difficulty = difficulty;
    made = createMission(index);
    return made;
  }

  // Everything the mission made goes, the mission last.
  void clear() {
    if (GameGlobals::player) GameGlobals::player->release();
    GameGlobals::player = nullptr;
    for (Node* layer : {GameGlobals::unitsLayer, GameGlobals::debrisLayer})
      while (layer && layer->firstChild) layer->firstChild->release();
    if (city) city->release();
    city = nullptr;
    world.destroy();
    // The root's waiting records went to the world root's baskets and the
    // power-ups left eggs in their layer: the game screen releases them with
    // the world root.
    for (Node* w : {GameGlobals::worldRoot, GameGlobals::unitsLayer, GameGlobals::debrisLayer})
      while (Egg* e = w->eggs) {
        w->eggs = e->nextEgg;
        e->nextEgg = nullptr;
        e->release();
      }
    if (made) poolFree(made);
    made = nullptr;
    GameGlobals::mission = arena.mission;
  }

  // The radar list in the order of making (it links at its head).
  static std::vector<Marker*> madeInOrder() {
    std::vector<Marker*> v;
    for (Marker* m = GameGlobals::markers; m; m = m->next) v.push_back(m);
    std::reverse(v.begin(), v.end());
    return v;
  }

  static int countDrivingLaunches() {
    int n = 0;
    for (Marker* m : madeInOrder())
      if (dynamic_cast<EggLaunchDrivingCar*>(m)) ++n;
    return n;
  }

  // The check of one mission's set-up against its table.
  void checkSetUp(const MissionSetUp& c);

  // A fresh mission won by its kills-th tagged kill: random aircraft (tags
  // 120-122) only free their kind, first and between the kills, and nothing
  // completes before the last.
  void expectWonByKill(i32 index, int kills) {
    SCOPED_TRACE(testing::Message() << "mission " << index);
    governor.completed = governor.failed = 0;
    governor.completes = 0;
    Mission2* m = static_cast<Mission2*>(build(index));
    m->aliveX = m->aliveY = m->aliveZ = 1;
    m->onTaggedDestroyed(120);
    m->onTaggedDestroyed(121);
    m->onTaggedDestroyed(122);
    EXPECT_EQ(m->aliveX + m->aliveY + m->aliveZ, 0);
    for (int i = 0; i < kills - 1; ++i) {
      m->onTaggedDestroyed(120 + i % 3);
      m->onTaggedDestroyed(1);
    }
    EXPECT_EQ(governor.completes, 0);
    m->onTaggedDestroyed(1);
    EXPECT_EQ(governor.completes, 1);
    EXPECT_EQ(governor.lastHow, 1);
  }
};

inline void expectNear(const Vec3& got, const Vec3& want, const char* what) {
  EXPECT_FLOAT_EQ(got.x, want.x) << what;
  EXPECT_FLOAT_EQ(got.y, want.y) << what;
  EXPECT_FLOAT_EQ(got.z, want.z) << what;
}

// A fresh aircraft of the class with the seed: its own hit points and speed.
inline Bogey* referenceAircraft(char craft, u32 seed15) {
  Placement p{0, 100, 0, 0, 0, 0};
  RandomState seed{seed15};
  if (craft == 'F') return poolNew<F35>(seed, &p);
  if (craft == 'A') return poolNew<Apache>(seed, &p);
  return poolNew<Cayuse>(seed, &p);
}

// The record of the class, waiting at the row's anchor (null when it is not).
template <class E>
E* recordAt(Marker* got, const Rec& r, const char* what) {
  E* e = dynamic_cast<E*>(got);
  EXPECT_NE(e, nullptr) << what;
  if (e) expectNear(e->position, anchorPos(r.anchor), "anchor");
  return e;
}

// The look a record must carry, taking the draw it comes from.
inline i32 expectedLook(const Rec& r, TestSeed* seed) {
  if (r.lookFrom == '+') return r.look + (i32)((seed->next() * 4) >> 15);
  if (r.lookFrom == '&') return (i32)(seed->next() & 3u);
  return r.look;
}

// What the street and roaming launches share; the seed is drawn after the look.
template <class Launch>
void expectVehicleLaunch(const Launch& e, const Rec& r, i32 look, TestSeed* seed) {
  EXPECT_EQ(e.seed, seed->next());
  EXPECT_EQ(e.Marker::kind, r.marker);
  EXPECT_EQ(e.vehicleType, r.vehicleType);
  EXPECT_EQ(e.missionTag, r.tag);
  EXPECT_EQ(e.occupantLook, look);
  EXPECT_FLOAT_EQ(e.speedFactor, r.speed);
  EXPECT_FLOAT_EQ(e.hitPointFactor, r.hp);
}

inline void checkRecord(const Rec& r, Marker* got, TestSeed* seed) {
  const f32 s = GameGlobals::skillFactor;
  switch (r.what) {
  case Rec::PowerUpAt: {
    auto* p = dynamic_cast<PowerUp*>(got);
    ASSERT_NE(p, nullptr) << "a power-up";
    EXPECT_EQ(p->kind, r.kind);
    EXPECT_EQ(p->parent, GameGlobals::unitsLayer);
    EXPECT_EQ(p->childId, 0);
    EXPECT_EQ(p->expiryTick, 0u);
    EXPECT_EQ(p->respawnTicks, (u32)(i32)(s * 50.0f * 30.0f));
    Vec3 want;
    randomPointBetween(&want, &r.a, &r.b, seed->next(), 150.0f);
    EXPECT_FLOAT_EQ(p->placement.x, want.x);
    EXPECT_FLOAT_EQ(p->placement.z, want.z);
    return;
  }
  case Rec::CarTarget: {
    auto* e = recordAt<EggCarTarget>(got, r, "a car target");
    if (!e) return;
    EXPECT_EQ(e->colour, r.colour);
    EXPECT_EQ(e->vehicleType, r.vehicleType);
    EXPECT_EQ(e->occupantLook, expectedLook(r, seed));
    EXPECT_EQ(e->Marker::kind, MarkerKind::Target);
    return;
  }
  case Rec::ContainerTarget: {
    auto* e = recordAt<EggContainerTarget>(got, r, "a container target");
    if (!e) return;
    EXPECT_EQ(e->colour, -1);
    EXPECT_FLOAT_EQ(e->hitPointFactor, r.hp);
    return;
  }
  case Rec::ManTarget: {
    auto* e = recordAt<EggManTarget>(got, r, "a man target");
    if (!e) return;
    EXPECT_FLOAT_EQ(e->hitPointFactor, r.hp);
    return;
  }
  case Rec::MeshTarget: {
    auto* e = recordAt<EggGenMeshShadowTargetTarget>(got, r, "a building-part target");
    if (!e) return;
    EXPECT_FLOAT_EQ(e->hitPoints, r.hp);
    return;
  }
  case Rec::LaunchCar: {
    auto* e = recordAt<EggLaunchDrivingCar>(got, r, "a street launch");
    if (!e) return;
    expectVehicleLaunch(*e, r, expectedLook(r, seed), seed);
    EXPECT_EQ(e->colour, r.colour);
    EXPECT_EQ(e->colour2, r.colour2);
    EXPECT_EQ(e->oilOnly, 0);
    return;
  }
  case Rec::LaunchRoaming: {
    auto* e = recordAt<EggLaunchRoamingCar>(got, r, "a roaming launch");
    if (!e) return;
    expectNear(e->point, anchorPos(r.anchor), "roaming point");
    expectVehicleLaunch(*e, r, expectedLook(r, seed), seed);
    EXPECT_FLOAT_EQ(e->halfSize, r.halfSize);
    return;
  }
  case Rec::LaunchMob: {
    auto* e = recordAt<EggLaunchMob>(got, r, "a crowd launch");
    if (!e) return;
    const i32 look = expectedLook(r, seed);
    EXPECT_EQ(e->seed, seed->next());
    EXPECT_EQ(e->Marker::kind, r.marker);
    EXPECT_EQ(e->count, r.count);
    EXPECT_EQ(e->look, look);
    EXPECT_EQ(e->missionTag, r.tag);
    EXPECT_EQ(e->alarmed, r.alarmed);
    EXPECT_FLOAT_EQ(e->spread, r.spread);
    EXPECT_FLOAT_EQ(e->ringRadius, r.ring);
    EXPECT_FLOAT_EQ(e->speed, r.speed);
    EXPECT_FLOAT_EQ(e->hitPointFactor, r.hp);
    return;
  }
  case Rec::Aircraft: {
    auto* b = dynamic_cast<Bogey*>(got);
    ASSERT_NE(b, nullptr) << "an aircraft";
    const u32 own = seed->next();
    EXPECT_EQ(b->parent, r.craft == 'F' ? GameGlobals::debrisLayer : GameGlobals::unitsLayer);
    if (r.craft == 'F') {
      EXPECT_NE(dynamic_cast<F35*>(b), nullptr);
    }
    if (r.craft == 'A') {
      EXPECT_NE(dynamic_cast<Apache*>(b), nullptr);
    }
    if (r.craft == 'C') {
      auto* c = dynamic_cast<Cayuse*>(b);
      ASSERT_NE(c, nullptr);
      EXPECT_EQ(c->black, r.black);
    }
    EXPECT_FLOAT_EQ(b->placement.x, r.at.x);
    EXPECT_FLOAT_EQ(b->placement.y, r.at.y);
    EXPECT_FLOAT_EQ(b->placement.z, r.at.z);
    EXPECT_EQ(b->missionTag, (i8)r.tag);
    EXPECT_EQ(b->Marker::kind, r.marker);
    Bogey* ref = referenceAircraft(r.craft, own);
    ASSERT_NE(ref, nullptr);
    const f32 hp = ref->hitPoints * r.hpMul;
    EXPECT_FLOAT_EQ(b->hitPoints, hp);
    if (r.maxRule == 'k') {
      EXPECT_FLOAT_EQ(b->maxHitPoints, ref->maxHitPoints);
    }
    if (r.maxRule == 'f') {
      EXPECT_FLOAT_EQ(b->maxHitPoints, hp);
    }
    if (r.maxRule == 'r') {
      EXPECT_FLOAT_EQ(b->maxHitPoints, hp / 0.29f);
    }
    EXPECT_FLOAT_EQ(b->speed, ref->speed * r.speedMul);
    ref->release();
    return;
  }
  }
}

inline void LateChapterMission::checkSetUp(const MissionSetUp& c) {
  SCOPED_TRACE(testing::Message() << "mission " << c.index);
  const u32 blocksBefore = poolBlocksInUse();
  Mission* m = build(c.index);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(GameGlobals::mission, m);
  Chopper* ch = playerChopper();
  ASSERT_NE(ch, nullptr);
  EXPECT_EQ(ch->parent, GameGlobals::worldRoot);
  EXPECT_FLOAT_EQ(ch->placement.x, c.start.x);
  EXPECT_FLOAT_EQ(ch->placement.y, c.start.y);
  EXPECT_FLOAT_EQ(ch->placement.z, c.start.z);
  EXPECT_EQ(ch->landed, c.landed);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(ch->ammo[i], c.loadout[i]) << "weapon slot " << i;

  const std::vector<Rec> recs = c.records(GameGlobals::skillFactor);
  const std::vector<Marker*> got = madeInOrder();
  ASSERT_EQ(got.size(), recs.size()) << "objects on the radar";
  TestSeed seed((u32)c.index);
  for (size_t k = 0; k < recs.size(); ++k) {
    SCOPED_TRACE(testing::Message() << "made object " << k);
    checkRecord(recs[k], got[k], &seed);
  }
  if (c.targetsOf) {
    EXPECT_EQ(c.targetsOf(m), c.targetsLeft);
  }
  clear();
  EXPECT_EQ(GameGlobals::markers, nullptr) << "the radar list empties with the mission";
  EXPECT_EQ(poolBlocksInUse(), blocksBefore) << "every block back";
}
