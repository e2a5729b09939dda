#pragma once
// Mission set-ups of chapters 1-3 as rows. A constructor runs its rows in
// order; every row that draws takes the next output of the mission seed, so
// the order of the rows decides where each power-up lies and how each
// launched unit behaves. Planning (the draws and the values) is kept apart
// from building (the records and objects) so the numbers can be checked
// without a world.
#include "base/math.h"
#include "base/types.h"
#include "missions/mission_frame.h"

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

// The points a script names: an anchor's ground point, its position, its
// x and z at height 100, the start point, or halfway between an anchor's
// position and the start point.
enum class Spot : u8 { Ground, Position, Point, Start, MidwayToStart };
struct SpotRef {
  Spot form;
  u8 anchor;
};
constexpr SpotRef ground(u8 n) { return {Spot::Ground, n}; }
constexpr SpotRef position(u8 n) { return {Spot::Position, n}; }
constexpr SpotRef point(u8 n) { return {Spot::Point, n}; }
constexpr SpotRef midway(u8 n) { return {Spot::MidwayToStart, n}; }
constexpr SpotRef kStart = {Spot::Start, 0};

enum class RowKind : u8 {
  CarTarget,        // draws only when its look is drawn
  ContainerTarget,  // no draw
  CannonTarget,     // no draw
  MeshTarget,       // no draw
  LaunchDriving,    // one draw for the seed (a drawn look first)
  LaunchRoaming,    // one draw for the seed
  LaunchMob,        // one draw for the seed
  PowerUp,          // one draw for its point
  Cayuse,           // one draw for the seed; black, hostile, untagged
  Fire,             // one draw for the seed of a smoking fragment
};

constexpr i8 kKeep = -1;

struct Row {
  RowKind kind;
  u8 anchor;    // records, aircraft (its point) and the fire (its position)
  u32 marker;   // MarkerKind of launch records
  i8 vehicleType;
  u8 tag;
  i8 colour;
  i8 colour2;
  i8 look;      // occupant or crowd look; with drawnLook the base added to the draw
  u8 drawnLook; // 1: look = base + (out15 x 4) >> 15 from a draw of its own
  Factor speed;
  Factor hitPoints;
  u8 count;
  u8 alarmed;
  f32 spread;   // crowd box half size, or the roaming box half size
  u8 powerUp;   // PowerUpKind
  SpotRef a, b; // power-up segment
};

constexpr Row carTarget(u8 anchor, i8 colour, i8 type, i8 look, u8 drawnLook = 0) {
  return {RowKind::CarTarget, anchor, 4, type, 1, colour, kKeep, look, drawnLook, fixed(0), fixed(0), 0, 0, 0, 0,
          kStart, kStart};
}
constexpr Row containerTarget(u8 anchor, f32 hitPointFactor) {
  return {RowKind::ContainerTarget, anchor, 4, kKeep, 1, kKeep, kKeep, kKeep, 0, fixed(0), fixed(hitPointFactor),
          0, 0, 0, 0, kStart, kStart};
}
constexpr Row cannonTarget(u8 anchor, Factor hitPointFactor) {
  return {RowKind::CannonTarget, anchor, 4, kKeep, 1, kKeep, kKeep, kKeep, 0, fixed(0), hitPointFactor, 0, 0, 0, 0,
          kStart, kStart};
}
constexpr Row meshTarget(u8 anchor, Factor hitPoints) {
  return {RowKind::MeshTarget, anchor, 4, kKeep, 1, kKeep, kKeep, kKeep, 0, fixed(0), hitPoints, 0, 0, 0, 0, kStart,
          kStart};
}
constexpr Row drive(u8 anchor, u32 marker, i8 type, u8 tag, i8 colour, i8 colour2, i8 look, Factor speed,
                    Factor hitPoints, u8 drawnLook = 0) {
  return {RowKind::LaunchDriving, anchor, marker, type, tag, colour, colour2, look, drawnLook, speed, hitPoints, 0,
          0, 0, 0, kStart, kStart};
}
constexpr Row roam(u8 anchor, u32 marker, i8 type, u8 tag, i8 look, Factor speed, Factor hitPoints, f32 halfSize) {
  return {RowKind::LaunchRoaming, anchor, marker, type, tag, kKeep, kKeep, look, 0, speed, hitPoints, 0, 0,
          halfSize, 0, kStart, kStart};
}
constexpr Row mob(u8 anchor, u32 marker, u8 count, i8 look, u8 tag, u8 alarmed, f32 spread, Factor speed,
                  Factor hitPoints) {
  return {RowKind::LaunchMob, anchor, marker, kKeep, tag, kKeep, kKeep, look, 0, speed, hitPoints, count, alarmed,
          spread, 0, kStart, kStart};
}
constexpr Row powerUp(u8 kind, SpotRef a, SpotRef b) {
  return {RowKind::PowerUp, 0, 0, kKeep, 0, kKeep, kKeep, kKeep, 0, fixed(0), fixed(0), 0, 0, 0, kind, a, b};
}
constexpr Row cayuse(u8 anchor) {
  return {RowKind::Cayuse, anchor, 6, kKeep, 0, kKeep, kKeep, kKeep, 0, fixed(0), fixed(0), 0, 0, 0, 0, kStart,
          kStart};
}
constexpr Row fire(u8 anchor) {
  return {RowKind::Fire, anchor, 0, kKeep, 0, kKeep, kKeep, kKeep, 0, fixed(0), fixed(0), 0, 0, 0, 0, kStart,
          kStart};
}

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

// The set-up of missions 1-18 (index 1 is [0] of chapter 1).
extern const MissionSetup kChapter1Setups[6];
extern const MissionSetup kChapter2Setups[6];
extern const MissionSetup kChapter3Setups[6];
const MissionSetup& setupFor(i32 missionIndex);

// Rows the hooks of missions 7 and 8 run from the mission's kept seed.
extern const Row kSicilianGetaway;
extern const Row kTragicWitnessPowerUps[3];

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

// The whole frame: helicopter and load-out, then every row from the mission
// seed; the seed is left after the last draw.
void runSetup(const MissionSetup& setup, MissionSeed* seed);

// The frame of book index 1-18 from its own seed (index x 12389 + 3215),
// left in *keep when given; returns the mission's starting target count.
i32 setUpMission(i32 missionIndex, MissionSeed* keep = nullptr);

}  // namespace chapter_rows
