/*
 * Runs a mission from rows that are carried out one at a time. The row makers fill a ScriptRow
 * with formulas and places, not results; runMissionScript puts the helicopter down and hands the
 * rows in order to runScriptRow, which draws from the seed, works out the values and builds the
 * object at once. The seed is passed by pointer and keeps moving, so a row that draws depends on
 * the rows before it.
 */
#include "missions/chapter_steps.h"

#include "engine/globals.h"
#include "engine/marker.h"
#include "engine/node.h"
#include "forces/aircraft.h"
#include "missions/modifiers.h"
#include "missions/place_at_anchor.h"
#include "player/chopper.h"

// With s = 0.5 and k = 0.2 the results are 0.1 for S, 0.3 for SPlus1, 1.3 for OnePlusSPlus1 and
// 0.2 for Const.
f32 Scaled::eval(f32 s) const {
  switch (op) {
  case S: return s * k;
  case SPlus1: return (s + 1.0f) * k;
  case OnePlusSPlus1: return 1.0f + (s + 1.0f) * k;
  case Const:
  default: return k;
  }
}

namespace {

// Zeroes the row, then sets the fields whose neutral value is not zero. A speedMul left at 0 would
// stop an aircraft, since its speed is multiplied by it.
ScriptRow blankRow(ScriptRow::Kind kind, int anchor) {
  ScriptRow r{};
  r.kind = kind;
  r.anchor = (i16)anchor;
  r.marker = MarkerKind::Target;
  r.vehicleType = -1;
  r.colour = -1;
  r.colour2 = -1;
  r.look = -1;
  r.lookRule = LookRule::Fixed;
  r.speed = constant(0.0f);
  r.hitPoints = constant(0.0f);
  r.ring = -1.0f;
  r.speedMul = 1.0f;
  r.maxRule = MaxRule::Keep;
  return r;
}

Vec3 resolve(const ScriptPoint& p, const Vec3& start) {
  switch (p.kind) {
  case ScriptPoint::Position: return anchorPosition(p.anchor);
  case ScriptPoint::Ground: return anchorGroundPoint(p.anchor);
  case ScriptPoint::Start: return start;
  case ScriptPoint::Fixed:
  default: return Vec3{p.x, p.y, p.z};
  }
}

// The extra draw of a record whose look comes from the seed (before its own seed).
i8 drawLook(const ScriptRow& row, MissionSeed* seed) {
  switch (row.lookRule) {
  case LookRule::PlusOneOf4: return (i8)(row.look + seed->nextLook());
  // The row's own look plays no part: an output of 14 gives 14 & 3 = 2.
  case LookRule::LowBits: return (i8)(seed->next15() & 3u);
  case LookRule::Fixed:
  default: return row.look;
  }
}

} // namespace

ScriptRow powerUpRow(u8 kind, ScriptPoint a, ScriptPoint b) {
  ScriptRow r = blankRow(ScriptRow::PowerUp, -1);
  r.marker = MarkerKind::None;
  r.powerUp = kind;
  r.a = a;
  r.b = b;
  return r;
}

ScriptRow carTargetRow(int anchor, i8 colour, i8 vehicleType, i8 look, LookRule rule) {
  ScriptRow r = blankRow(ScriptRow::CarTarget, anchor);
  r.colour = colour;
  r.vehicleType = vehicleType;
  r.look = look;
  r.lookRule = rule;
  return r;
}

ScriptRow containerTargetRow(int anchor, f32 hitPointFactor) {
  ScriptRow r = blankRow(ScriptRow::ContainerTarget, anchor);
  // A constant, so this factor does not change with skill; meshTargetRow takes a formula that can.
  r.hitPoints = constant(hitPointFactor);
  return r;
}

ScriptRow manTargetRow(int anchor, f32 hitPointFactor) {
  ScriptRow r = blankRow(ScriptRow::ManTarget, anchor);
  r.hitPoints = constant(hitPointFactor);
  return r;
}

ScriptRow meshTargetRow(int anchor, Scaled hitPoints) {
  ScriptRow r = blankRow(ScriptRow::MeshTarget, anchor);
  r.hitPoints = hitPoints;
  return r;
}

ScriptRow launchCarRow(int anchor, u32 marker, i8 vehicleType, u8 tag, i8 colour, i8 colour2, i8 look, Scaled speed,
                       Scaled hitPointFactor, LookRule rule) {
  ScriptRow r = blankRow(ScriptRow::LaunchCar, anchor);
  r.marker = marker;
  r.vehicleType = vehicleType;
  r.tag = tag;
  r.colour = colour;
  r.colour2 = colour2;
  r.look = look;
  r.lookRule = rule;
  r.speed = speed;
  r.hitPoints = hitPointFactor;
  return r;
}

// Has no look rule to set, so the row keeps Fixed and takes one draw, for the seed.
ScriptRow launchRoamingRow(int anchor, u32 marker, i8 vehicleType, u8 tag, i8 look, Scaled speed,
                           Scaled hitPointFactor, f32 halfSize) {
  ScriptRow r = blankRow(ScriptRow::LaunchRoaming, anchor);
  r.marker = marker;
  r.vehicleType = vehicleType;
  r.tag = tag;
  r.look = look;
  r.speed = speed;
  r.hitPoints = hitPointFactor;
  r.halfSize = halfSize;
  return r;
}

ScriptRow launchMobRow(int anchor, u32 marker, u8 count, i8 look, u8 tag, u8 alarmed, f32 spread, f32 ring,
                       Scaled speed, Scaled hitPointFactor, LookRule rule) {
  ScriptRow r = blankRow(ScriptRow::LaunchMob, anchor);
  r.marker = marker;
  r.count = count;
  r.look = look;
  r.lookRule = rule;
  r.tag = tag;
  r.alarmed = alarmed;
  r.spread = spread;
  r.ring = ring;
  r.speed = speed;
  r.hitPoints = hitPointFactor;
  return r;
}

ScriptRow aircraftRow(AircraftKind kind, ScriptPoint at, f32 height, u32 marker, i8 tag, f32 hpFactor,
                      MaxRule maxRule, f32 speedMul, u8 black) {
  ScriptRow r = blankRow(ScriptRow::Aircraft, -1);
  r.aircraft = kind;
  r.a = at;
  r.height = height;
  r.marker = marker;
  // A tag of -1 is stored as 255 and cast back to -1 when the row runs.
  r.tag = (u8)tag;
  // Held as a plain constant, because the runner reads its k directly without eval.
  r.hitPoints = constant(hpFactor);
  r.maxRule = maxRule;
  r.speedMul = speedMul;
  r.black = black;
  return r;
}

// Takes the draw from its caller and does not touch the mission seed. When the pool gives nothing
// it returns null before the marker and tag are set.
Bogey* makeScriptAircraft(AircraftKind kind, u32 seed15, const Vec3* at, u32 marker, i8 tag) {
  Placement p{at->x, at->y, at->z, 0.0f, 0.0f, 0.0f};
  RandomState seed{seed15};
  Bogey* b = nullptr;
  Node* layer = GameGlobals::unitsLayer;
  switch (kind) {
  case AircraftKind::F35:
    b = poolNew<F35>(seed, &p);
    layer = GameGlobals::debrisLayer;
    break;
  case AircraftKind::Apache: b = poolNew<Apache>(seed, &p); break;
  case AircraftKind::Cayuse: b = poolNew<Cayuse>(seed, &p); break;
  }
  if (!b) return nullptr;
  if (layer) Node::addChild(layer, b, true, -1, true);
  Marker::setKind(b, marker);
  b->missionTag = tag;
  return b;
}

void runScriptRow(const ScriptRow& row, MissionSeed* seed, const Vec3& start) {
  // Read for each row as it runs, so the formulas follow the skill factor of that moment.
  const f32 s = GameGlobals::skillFactor;
  switch (row.kind) {
  case ScriptRow::PowerUp: {
    Vec3 a = resolve(row.a, start), b = resolve(row.b, start);
    // The seed itself is handed on for the power-up's draw; taking one here as well would shift
    // the rows that follow.
    scatterPowerUp(seed, row.powerUp, &a, &b);
    return;
  }
  case ScriptRow::CarTarget: {
    i8 look = drawLook(row, seed);
    placeAtAnchor(row.anchor, poolNew<EggCarTarget>(row.colour, row.vehicleType, look));
    return;
  }
  case ScriptRow::ContainerTarget:
    placeAtAnchor(row.anchor, poolNew<EggContainerTarget>(row.hitPoints.eval(s)));
    return;
  case ScriptRow::ManTarget: placeAtAnchor(row.anchor, poolNew<EggManTarget>(row.hitPoints.eval(s))); return;
  case ScriptRow::MeshTarget:
    placeAtAnchor(row.anchor, poolNew<EggGenMeshShadowTargetTarget>(row.hitPoints.eval(s)));
    return;
  case ScriptRow::LaunchCar: {
    i8 look = drawLook(row, seed);
    // Must follow drawLook: with a drawn look, swapping the two would make look and seed trade
    // outputs, and the car would come out different.
    u32 own = seed->next15();
    placeAtAnchor(row.anchor, poolNew<EggLaunchDrivingCar>(own, row.vehicleType, look, row.colour, row.tag,
                                                           row.hitPoints.eval(s), row.speed.eval(s), row.colour2,
                                                           row.marker));
    return;
  }
  case ScriptRow::LaunchRoaming: {
    u32 own = seed->next15();
    Vec3 point = anchorPosition(row.anchor);
    placeAtAnchor(row.anchor, poolNew<EggLaunchRoamingCar>(own, row.halfSize, row.vehicleType, row.look, row.tag,
                                                           row.hitPoints.eval(s), row.speed.eval(s), row.marker,
                                                           &point));
    return;
  }
  case ScriptRow::LaunchMob: {
    i8 look = drawLook(row, seed);
    u32 own = seed->next15();
    EggLaunchMob* mob = poolNew<EggLaunchMob>(own, row.count, row.spread, look, row.alarmed, row.tag,
                                              row.hitPoints.eval(s), row.speed.eval(s), row.marker);
    if (mob) mob->ringRadius = row.ring;
    placeAtAnchor(row.anchor, mob);
    return;
  }
  case ScriptRow::Aircraft: {
    Vec3 p = resolve(row.a, start);
    // The row's height wins over the y of the resolved point.
    p.y = row.height;
    Bogey* b = makeScriptAircraft(row.aircraft, seed->next15(), &p, row.marker, (i8)row.tag);
    if (!b) return;
    if (row.hitPoints.k != 1.0f || row.maxRule != MaxRule::Keep) {
      // First the factor, then the maximum: 200 x 0.5 with Full ends at 100 of 100, with Keep at
      // 100 and the old maximum.
      b->hitPoints *= row.hitPoints.k;
      if (row.maxRule == MaxRule::Full) b->maxHitPoints = b->hitPoints;
      else if (row.maxRule == MaxRule::Ratio029) b->maxHitPoints = b->hitPoints / 0.29f;
    }
    if (row.speedMul != 1.0f) b->speed *= row.speedMul;
    // The cast gives null for another aircraft, so black has no effect there.
    if (row.black)
      if (Cayuse* c = dynamic_cast<Cayuse*>(b)) c->black = 1;
    return;
  }
  }
}

Vec3 runMissionScript(const MissionScript& script, MissionSeed* seed) {
  Vec3 start;
  // A negative anchor means the home pad, where startHeight is not used. Either call is given
  // start to fill in, and the rows below need it, so this comes first.
  Chopper* chopper = script.startAnchor < 0 ? startOnHomePad(&start)
                                            : startInAir(script.startAnchor, &start, script.startHeight);
  const u16* l = script.loadout;
  if (chopper) chopper->setLoadout(l[0], l[1], l[2], l[3], l[4], l[5], l[6], l[7]);
  for (int i = 0; i < script.rowCount; ++i) runScriptRow(script.rows[i], seed, start);
  // Handed back so that the caller can run further rows from the same start point.
  return start;
}

i32 oneInEightPowerUp(u32* seed, i32 kind) {
  *seed = lcgStep(*seed);
  // The seed has stepped whether this hits or misses, so later draws do not depend on the outcome.
  // An output of 16 has its low three bits clear and gives kind; 17 gives -1.
  return (lcgOut15(*seed) & 7u) == 0 ? kind : -1;
}
