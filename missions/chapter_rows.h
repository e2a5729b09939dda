#pragma once
// Mission set-ups of every mission as rows. A constructor runs its rows in
// order; every row that draws takes the next output of the mission seed, so
// the order of the rows decides where each power-up lies and how each
// launched unit behaves. Planning (the draws and the values) is kept apart
// from building (the records and objects) so the numbers can be checked
// without a world.
#include "base/math.h"
#include "base/types.h"
#include "effects/power_up.h"
#include "engine/marker.h"
#include "missions/mission_frame.h"
#include "rules/vehicle_type.h"

class Chopper;

namespace chapter_rows {

// A value that may scale with the skill factor s: base x k + add.
enum class Base : u8 { One, Skill, SkillPlusOne };
struct Factor {
  Base base;
  f32 k;
  f32 add;
  f32 eval(f32 s) const;
};
constexpr Factor fixed(f32 k) { return {Base::One, k, 0.0f}; }
constexpr Factor skill(f32 k) { return {Base::Skill, k, 0.0f}; }
constexpr Factor skillPlusOne(f32 k, f32 add = 0.0f) { return {Base::SkillPlusOne, k, add}; }

// The points a table names: an anchor's ground point, its position, its x
// and z at a height (100 unless said), the start point, halfway between an
// anchor's position and the start point, or a fixed point of the world.
enum class Spot : u8 { Ground, Position, Point, Start, MidwayToStart, Fixed };
struct SpotRef {
  Spot form;
  u8 anchor;
  f32 x, y, z;  // Point: y is the height; Fixed: the point
};
constexpr SpotRef ground(u8 n) { return {Spot::Ground, n, 0.0f, 0.0f, 0.0f}; }
constexpr SpotRef position(u8 n) { return {Spot::Position, n, 0.0f, 0.0f, 0.0f}; }
constexpr SpotRef point(u8 n, f32 height = 100.0f) { return {Spot::Point, n, 0.0f, height, 0.0f}; }
constexpr SpotRef midway(u8 n) { return {Spot::MidwayToStart, n, 0.0f, 0.0f, 0.0f}; }
constexpr SpotRef at(f32 x, f32 y, f32 z) { return {Spot::Fixed, 0, x, y, z}; }
constexpr SpotRef kStart = {Spot::Start, 0, 0.0f, 0.0f, 0.0f};

enum class RowKind : u8 {
  CarTarget,        // draws only when its look is drawn
  ContainerTarget,  // no draw
  CannonTarget,     // no draw
  ManTarget,        // no draw
  MeshTarget,       // no draw
  LaunchDriving,    // one draw for the seed (a drawn look first)
  LaunchRoaming,    // one draw for the seed
  LaunchMob,        // one draw for the seed (a drawn look first)
  PowerUp,          // one draw for its point
  Aircraft,         // one draw for the seed
  Fire,             // one draw for the seed of a smoking fragment
};

// How a record's occupant or crowd look is chosen.
enum class LookRule : u8 {
  Fixed,       // the byte as given (-1 and -2 keep the object's own)
  PlusOneOf4,  // base + (out15 x 4) >> 15 from a draw of its own
  LowBits,     // out15 & 3 from a draw of its own
};

constexpr LookRule kDrawnLook = LookRule::PlusOneOf4;

enum class AircraftKind : u8 { F35, Apache, Cayuse };

// After an aircraft is made: its hit points times the row's factor, then its
// maximum kept, set to the new value, or set to the new value / 0.29.
enum class MaxRule : u8 { Keep, Full, Ratio029 };

// The names the tables are written in.
using K = PowerUpKind;
using V = VehicleType;
constexpr u32 kTarget = MarkerKind::Target;
constexpr u32 kHostile = MarkerKind::Hostile;
constexpr i8 kKeep = -1;

struct Row {
  RowKind kind = RowKind::PowerUp;
  u8 anchor = 0;     // records, and the fire (its position)
  u32 marker = kTarget;  // MarkerKind of records and aircraft
  i8 vehicleType = kKeep;  // a VehicleType, or kKeep
  u8 tag = 0;        // an aircraft's is read as i8 (255: none)
  i8 colour = kKeep;
  i8 colour2 = kKeep;
  i8 look = kKeep;   // occupant or crowd look; with a drawn look the base added to the draw
  LookRule lookRule = LookRule::Fixed;
  Factor speed = fixed(0);
  Factor hitPoints = fixed(0);  // a factor, the hit points of a mesh target, an aircraft's multiplier
  u8 count = 0;
  u8 alarmed = 0;
  f32 spread = 0.0f;  // crowd box half size, or the roaming box half size
  f32 ring = -1.0f;   // a crowd's ring radius, -1 none
  u8 powerUp = 0;     // PowerUpKind
  SpotRef a = kStart, b = kStart;  // power-up segment; a is an aircraft's point
  AircraftKind aircraft = AircraftKind::F35;
  f32 height = 100.0f;  // y of an aircraft's point
  f32 speedMul = 1.0f;
  MaxRule maxRule = MaxRule::Keep;
  u8 black = 0;
};

constexpr Row record(RowKind kind, u8 anchor) {
  Row r{};
  r.kind = kind;
  r.anchor = anchor;
  return r;
}
constexpr Row carTarget(u8 anchor, i8 colour, i8 type, i8 look, LookRule rule = LookRule::Fixed) {
  Row r = record(RowKind::CarTarget, anchor);
  r.tag = 1;
  r.colour = colour;
  r.vehicleType = type;
  r.look = look;
  r.lookRule = rule;
  return r;
}
constexpr Row carTarget(u8 anchor, i8 colour, VehicleType type, i8 look, LookRule rule = LookRule::Fixed) {
  return carTarget(anchor, colour, (i8)type, look, rule);
}
constexpr Row withHitPoints(Row r, Factor hitPoints) {
  r.tag = 1;
  r.hitPoints = hitPoints;
  return r;
}
constexpr Row containerTarget(u8 anchor, f32 hitPointFactor) {
  return withHitPoints(record(RowKind::ContainerTarget, anchor), fixed(hitPointFactor));
}
constexpr Row cannonTarget(u8 anchor, Factor hitPointFactor) {
  return withHitPoints(record(RowKind::CannonTarget, anchor), hitPointFactor);
}
constexpr Row manTarget(u8 anchor, f32 hitPointFactor) {
  return withHitPoints(record(RowKind::ManTarget, anchor), fixed(hitPointFactor));
}
constexpr Row meshTarget(u8 anchor, Factor hitPoints) {
  return withHitPoints(record(RowKind::MeshTarget, anchor), hitPoints);
}
constexpr Row launch(RowKind kind, u8 anchor, u32 marker, u8 tag, i8 look, Factor speed, Factor hitPoints) {
  Row r = record(kind, anchor);
  r.marker = marker;
  r.tag = tag;
  r.look = look;
  r.speed = speed;
  r.hitPoints = hitPoints;
  return r;
}
constexpr Row drive(u8 anchor, u32 marker, VehicleType type, u8 tag, i8 colour, i8 colour2, i8 look, Factor speed,
                    Factor hitPoints, LookRule rule = LookRule::Fixed) {
  Row r = launch(RowKind::LaunchDriving, anchor, marker, tag, look, speed, hitPoints);
  r.vehicleType = (i8)type;
  r.colour = colour;
  r.colour2 = colour2;
  r.lookRule = rule;
  return r;
}
constexpr Row roam(u8 anchor, u32 marker, VehicleType type, u8 tag, i8 look, Factor speed, Factor hitPoints,
                   f32 halfSize) {
  Row r = launch(RowKind::LaunchRoaming, anchor, marker, tag, look, speed, hitPoints);
  r.vehicleType = (i8)type;
  r.spread = halfSize;
  return r;
}
constexpr Row mob(u8 anchor, u32 marker, u8 count, i8 look, u8 tag, u8 alarmed, f32 spread, Factor speed,
                  Factor hitPoints, LookRule rule = LookRule::Fixed, f32 ring = -1.0f) {
  Row r = launch(RowKind::LaunchMob, anchor, marker, tag, look, speed, hitPoints);
  r.count = count;
  r.alarmed = alarmed;
  r.spread = spread;
  r.lookRule = rule;
  r.ring = ring;
  return r;
}
constexpr Row powerUp(u8 kind, SpotRef a, SpotRef b) {
  Row r{};
  r.marker = 0;
  r.powerUp = kind;
  r.a = a;
  r.b = b;
  return r;
}
// tag -1 leaves Bogey::missionTag at -1.
constexpr Row aircraft(AircraftKind kind, SpotRef at, f32 height, u32 marker, i8 tag, f32 hitPointFactor = 1.0f,
                       MaxRule maxRule = MaxRule::Keep, f32 speedMul = 1.0f, u8 black = 0) {
  Row r{};
  r.kind = RowKind::Aircraft;
  r.aircraft = kind;
  r.a = at;
  r.height = height;
  r.marker = marker;
  r.tag = static_cast<u8>(tag);
  r.hitPoints = fixed(hitPointFactor);
  r.maxRule = maxRule;
  r.speedMul = speedMul;
  r.black = black;
  return r;
}
// The black, hostile, untagged light helicopter over an anchor.
constexpr Row cayuse(u8 anchor) {
  return aircraft(AircraftKind::Cayuse, position(anchor), 100.0f, kHostile, -1, 1.0f, MaxRule::Keep, 1.0f, 1);
}
constexpr Row fire(u8 anchor) {
  Row r = record(RowKind::Fire, anchor);
  r.marker = 0;
  r.tag = 0;
  return r;
}

// The power-ups the later chapters scatter between two points: the nine of
// the duels, and eight with the last kind given.
#define QD_NINE_POWER_UPS(A, B)                                                                    \
  powerUp(K::Fuel, A, B), powerUp(K::Fuel, A, B), powerUp(K::Rockets, A, B), powerUp(K::Repair, A, B),     \
      powerUp(K::Repair, A, B), powerUp(K::Missiles, A, B), powerUp(K::Missiles, A, B),                    \
      powerUp(K::MachineGunAmmo, A, B), powerUp(K::Rockets, A, B)
#define QD_EIGHT_POWER_UPS(A, B, LAST)                                                                     \
  powerUp(K::Fuel, A, B), powerUp(K::Fuel, A, B), powerUp(K::Rockets, A, B), powerUp(K::Repair, A, B),     \
      powerUp(K::Repair, A, B), powerUp(K::Missiles, A, B), powerUp(K::MachineGunAmmo, A, B),              \
      powerUp(LAST, A, B)

struct Loadout {
  u16 counts[8];  // WeaponSlot order
  i8 weapon;      // slot selected after the load-out, -1: as the load-out leaves it
  u8 rifleRegen;  // 0 clears the rifle's refill
};

struct MissionSetup {
  u8 startAnchor;
  u8 landed;  // 1: on the home pad (anchor 0); 0: in the air over startAnchor
  Loadout loadout;
  const Row* rows;
  u8 rowCount;
  i32 targetsLeft;
  f32 startHeight = 100.0f;  // in the air
};

// One row with its draws done and its values worked out.
struct Planned {
  const Row* row;
  u32 seedBefore; // the mission seed before the row's first draw
  u32 draws[2];   // the outputs this row took, in order
  u8 drawCount;
  u32 seed;       // launch and aircraft seed (out15), or the power-up's draw
  i8 look;        // worked-out look
  f32 speed;
  f32 hitPoints;
  Vec3 a, b;      // power-up segment ends
  Vec3 point;     // power-up point, aircraft point, or the record's anchor position
};

constexpr int kMaxRows = 24;

template <int N>
constexpr u8 countOf(const Row (&)[N]) {
  static_assert(N <= kMaxRows, "a set-up is planned in one go");
  return N;
}

// The set-up of missions 1-37 (index 1 is [0] of chapter 1; the epilogue,
// 37, is the last of chapter 6).
extern const MissionSetup kChapter1Setups[6];
extern const MissionSetup kChapter2Setups[6];
extern const MissionSetup kChapter3Setups[6];
extern const MissionSetup kChapter4Setups[6];
extern const MissionSetup kChapter5Setups[6];
extern const MissionSetup kChapter6Setups[7];
const MissionSetup& setupFor(i32 missionIndex);

// Rows the hooks of missions 7, 8 and 34 run from the mission's kept seed.
extern const Row kSicilianGetaway[1];
extern const Row kTragicWitnessPowerUps[3];
extern const Row kFallFromPowerSecondWave[3];

// The start point (x, height, z) of a set-up.
Vec3 startPoint(const MissionSetup& setup);

// Draws and values for rows [0, count); the seed moves on past them.
void planRows(const Row* rows, int count, f32 skillFactor, const Vec3& start, MissionSeed* seed, Planned* out);

// The helicopter at the start point with the load-out (null when the pool
// gives nothing).
Chopper* placeHelicopter(const MissionSetup& setup);

// The records placed at their anchors, the power-ups and aircraft made.
void buildPlanned(const Planned* plan, int count);

// Plans and builds rows in one go from the running seed.
void runRows(const Row* rows, int count, const Vec3& start, MissionSeed* seed);
// The same for a hook's rows, from its mission's start point.
template <int N>
void runRows(const Row (&rows)[N], i32 missionIndex, MissionSeed* seed) {
  runRows(rows, N, startPoint(setupFor(missionIndex)), seed);
}

// The whole frame: helicopter and load-out, then every row from the mission
// seed; the seed is left after the last draw.
void runSetup(const MissionSetup& setup, MissionSeed* seed);

// The frame of book index 1-37 from its own seed (index x 12389 + 3215),
// left in *keep when given; returns the mission's starting target count.
i32 setUpMission(i32 missionIndex, MissionSeed* keep = nullptr);

}  // namespace chapter_rows
