#pragma once
// The set-up of the later chapters' missions as data: where the helicopter
// starts, its load-out, and the rows the constructor works through in order
// (power-ups, modifier records, aircraft). The row order is the order of the
// mission seed's draws, so a table is read top to bottom exactly once.
#include "base/math.h"
#include "base/types.h"
#include "missions/mission_frame.h"

class Bogey;

// A value that follows the skill factor s, computed in f32 as the scripts
// write it.
struct Scaled {
  enum Op : u8 { Const, S, SPlus1, OnePlusSPlus1 };
  Op op;
  f32 k;
  f32 eval(f32 s) const;
};
constexpr Scaled constant(f32 k) { return {Scaled::Const, k}; }
constexpr Scaled bySkill(f32 k) { return {Scaled::S, k}; }            // s x k
constexpr Scaled bySkillPlus1(f32 k) { return {Scaled::SPlus1, k}; }  // (s + 1) x k
constexpr Scaled onePlusSkillPlus1(f32 k) { return {Scaled::OnePlusSPlus1, k}; }  // 1 + (s + 1) x k

// A point of the scripts: an anchor's position, its ground point, the start
// point, or a fixed point; height adds to the ground point's y (aircraft).
struct ScriptPoint {
  enum Kind : u8 { Position, Ground, Start, Fixed };
  Kind kind;
  i16 anchor;
  f32 x, y, z;
};
constexpr ScriptPoint atPosition(int n) { return {ScriptPoint::Position, (i16)n, 0, 0, 0}; }
constexpr ScriptPoint atGround(int n) { return {ScriptPoint::Ground, (i16)n, 0, 0, 0}; }
constexpr ScriptPoint atStart() { return {ScriptPoint::Start, -1, 0, 0, 0}; }
constexpr ScriptPoint atFixed(f32 x, f32 y, f32 z) { return {ScriptPoint::Fixed, -1, x, y, z}; }

// How a record's occupant or people look is chosen.
enum class LookRule : u8 {
  Fixed,      // the byte as given (-1 and -2 keep the object's own)
  PlusOneOf4, // base + (out15 x 4) >> 15 from one extra draw
  LowBits,    // out15 & 3 from one extra draw
};

enum class AircraftKind : u8 { F35, Apache, Cayuse };

// After an aircraft is made: its hit points times hpFactor, then its maximum
// kept, set to the new value, or set to the new value / 0.29.
enum class MaxRule : u8 { Keep, Full, Ratio029 };

struct ScriptRow {
  enum Kind : u8 { PowerUp, CarTarget, ContainerTarget, ManTarget, MeshTarget, LaunchCar, LaunchRoaming, LaunchMob,
                   Aircraft };
  Kind kind;
  i16 anchor;
  u32 marker;
  // vehicles and people
  i8 vehicleType;
  u8 tag;
  i8 colour;
  i8 colour2;
  i8 look;
  LookRule lookRule;
  Scaled speed;
  Scaled hitPoints;  // a factor, or the hit points themselves for a mesh target
  u8 count;
  u8 alarmed;
  f32 spread;
  f32 ring;      // EggLaunchMob::ringRadius, -1 none
  f32 halfSize;  // roaming box
  // power-ups
  u8 powerUp;
  ScriptPoint a, b;  // power-up ends; a is also an aircraft's point
  // aircraft
  AircraftKind aircraft;
  f32 height;    // y of the aircraft point (raised from the ground point when that is the point)
  f32 speedMul;
  MaxRule maxRule;
  u8 black;
};

ScriptRow powerUpRow(u8 kind, ScriptPoint a, ScriptPoint b);
ScriptRow carTargetRow(int anchor, i8 colour, i8 vehicleType, i8 look, LookRule rule = LookRule::Fixed);
ScriptRow containerTargetRow(int anchor, f32 hitPointFactor);
ScriptRow manTargetRow(int anchor, f32 hitPointFactor);
ScriptRow meshTargetRow(int anchor, Scaled hitPoints);
ScriptRow launchCarRow(int anchor, u32 marker, i8 vehicleType, u8 tag, i8 colour, i8 colour2, i8 look, Scaled speed,
                       Scaled hitPointFactor, LookRule rule = LookRule::Fixed);
ScriptRow launchRoamingRow(int anchor, u32 marker, i8 vehicleType, u8 tag, i8 look, Scaled speed,
                           Scaled hitPointFactor, f32 halfSize);
ScriptRow launchMobRow(int anchor, u32 marker, u8 count, i8 look, u8 tag, u8 alarmed, f32 spread, f32 ring,
                       Scaled speed, Scaled hitPointFactor, LookRule rule = LookRule::Fixed);
// tag < 0 leaves Bogey::missionTag at -1.
ScriptRow aircraftRow(AircraftKind kind, ScriptPoint at, f32 height, u32 marker, i8 tag, f32 hpFactor = 1.0f,
                      MaxRule maxRule = MaxRule::Keep, f32 speedMul = 1.0f, u8 black = 0);

struct MissionScript {
  i16 startAnchor;  // -1: the home pad, landed
  f32 startHeight;  // in the air over startAnchor
  u16 loadout[8];   // rifle, machine gun, rocket, mine, homing missile, gas grenade, bomb, oil can
  const ScriptRow* rows;
  int rowCount;
};

// The frame after Mission2: helicopter, load-out, then the rows in order,
// each drawing from seed as it says. Returns the start point.
Vec3 runMissionScript(const MissionScript& script, MissionSeed* seed);

// One row (also used by hooks that place records at run time).
void runScriptRow(const ScriptRow& row, MissionSeed* seed, const Vec3& start);

// An aircraft as the scripts make it: seed, point, layer, marker, tag.
Bogey* makeScriptAircraft(AircraftKind kind, u32 seed15, const Vec3* at, u32 marker, i8 tag);

// One step of the caller's seed: kind when the new output's low three bits
// are 0 (one chance in 8), else -1.
i32 oneInEightPowerUp(u32* seed, i32 kind);
