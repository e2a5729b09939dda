/*
 * Turns a mission number into a scene: the helicopter with its load-out, then the units and
 * power-ups of the mission's table. setUpMission makes the seed and finds the set-up; runRows
 * feeds the rows through planRows, which takes the draws and works out the values, and then
 * through buildPlanned, which makes the objects. The mission seed links the rows: planning moves
 * it on, while building works from what was stored.
 */
#include "missions/chapter_rows.h"

#include "effects/decals.h"
#include "effects/power_up.h"
#include "engine/globals.h"
#include "engine/marker.h"
#include "engine/node.h"
#include "forces/aircraft.h"
#include "missions/mission_anchors.h"
#include "missions/modifiers.h"
#include "missions/place_at_anchor.h"
#include "player/chopper.h"

namespace chapter_rows {

namespace {

constexpr f32 kPowerUpSpread = 150.0f;
constexpr f32 kFireSize = 2.0f;
constexpr u32 kFireTicks = 1800;  // a minute of smoke

Vec3 resolve(const SpotRef& spot, const Vec3& start) {
  switch (spot.form) {
    case Spot::Ground:
      return anchorGroundPoint(spot.anchor);
    case Spot::Position:
      return anchorPosition(spot.anchor);
    case Spot::Point: {
      Vec3 p = anchorPosition(spot.anchor);
      return {p.x, spot.y, p.z};
    }
    case Spot::Start:
      return start;
    case Spot::MidwayToStart: {
      Vec3 p = anchorPosition(spot.anchor);
      // An anchor at (10, 0, 30) and a start at (30, 100, 50) give (20, 50, 40).
      return {(p.x + start.x) * 0.5f, (p.y + start.y) * 0.5f, (p.z + start.z) * 0.5f};
    }
    case Spot::Fixed:
      return {spot.x, spot.y, spot.z};
  }
  return start;
}

// The extra draw of a record whose look comes from the seed (before its own).
i8 drawLook(const Row& row, MissionSeed* seed) {
  switch (row.lookRule) {
    case LookRule::PlusOneOf4:
      return static_cast<i8>(row.look + seed->nextLook());
    case LookRule::LowBits:
      return static_cast<i8>(seed->next15() & 3u);
    case LookRule::Fixed:
      break;
  }
  return row.look;
}

// An aircraft with its seed at the point, in its layer: jets fly in the
// debris layer, helicopters with the units.
Bogey* makeAircraft(AircraftKind kind, u32 seed15, const Vec3& point) {
  Placement at{point.x, point.y, point.z, 0.0f, 0.0f, 0.0f};
  // The aircraft gets a generator of its own, started from the draw, so using it does not move the
  // mission seed.
  RandomState seed{seed15};
  Bogey* b = nullptr;
  Node* layer = GameGlobals::unitsLayer;
  switch (kind) {
    case AircraftKind::F35:
      b = poolNew<F35>(seed, &at);
      layer = GameGlobals::debrisLayer;
      break;
    case AircraftKind::Apache:
      b = poolNew<Apache>(seed, &at);
      break;
    case AircraftKind::Cayuse:
      b = poolNew<Cayuse>(seed, &at);
      break;
  }
  if (b && layer) Node::addChild(layer, b, true, -1, true);
  return b;
}

// Works from the plan and takes nothing from the mission seed, so building cannot upset the draws
// of later rows. The plan points at its row, which must still exist here.
void buildOne(const Planned& p) {
  const Row& row = *p.row;
  switch (row.kind) {
    case RowKind::CarTarget:
      placeAtAnchor(row.anchor, poolNew<EggCarTarget>(row.colour, row.vehicleType, p.look));
      break;
    case RowKind::ContainerTarget:
      placeAtAnchor(row.anchor, poolNew<EggContainerTarget>(p.hitPoints));
      break;
    case RowKind::CannonTarget:
      placeAtAnchor(row.anchor, poolNew<EggCannonTarget>(p.hitPoints));
      break;
    case RowKind::ManTarget:
      placeAtAnchor(row.anchor, poolNew<EggManTarget>(p.hitPoints));
      break;
    case RowKind::MeshTarget:
      placeAtAnchor(row.anchor, poolNew<EggGenMeshShadowTargetTarget>(p.hitPoints));
      break;
    case RowKind::LaunchDriving:
      placeAtAnchor(row.anchor, poolNew<EggLaunchDrivingCar>(p.seed, row.vehicleType, p.look, row.colour, row.tag,
                                                             p.hitPoints, p.speed, row.colour2, row.marker));
      break;
    case RowKind::LaunchRoaming: {
      Vec3 at = anchorPosition(row.anchor);
      placeAtAnchor(row.anchor, poolNew<EggLaunchRoamingCar>(p.seed, row.spread, row.vehicleType, p.look, row.tag,
                                                             p.hitPoints, p.speed, row.marker, &at));
      break;
    }
    case RowKind::LaunchMob: {
      EggLaunchMob* mob = poolNew<EggLaunchMob>(p.seed, row.count, row.spread, p.look, row.alarmed, row.tag,
                                                p.hitPoints, p.speed, row.marker);
      if (mob) mob->ringRadius = row.ring;
      placeAtAnchor(row.anchor, mob);
      break;
    }
    case RowKind::PowerUp: {
      // The shared maker takes its own draw: replay it from the state before.
      MissionSeed replay(0);
      // A copy is used because planRows has already moved the real seed past this row; moving it
      // again would shift the rows that follow.
      replay.s = p.seedBefore;
      scatterPowerUp(&replay, row.powerUp, &p.a, &p.b);
      break;
    }
    case RowKind::Aircraft: {
      Bogey* b = makeAircraft(row.aircraft, p.seed, p.point);
      if (!b) break;
      Marker::setKind(b, row.marker);
      b->missionTag = static_cast<i8>(row.tag);
      if (p.hitPoints != 1.0f || row.maxRule != MaxRule::Keep) {
        // The factor comes before the maximum is derived: 100 x 1.5 gives 150, and Ratio029 then
        // sets a maximum of 150 / 0.29, about 517. Keep leaves the old maximum even when the
        // factor is not 1.
        b->hitPoints *= p.hitPoints;
        if (row.maxRule == MaxRule::Full) b->maxHitPoints = b->hitPoints;
        else if (row.maxRule == MaxRule::Ratio029) b->maxHitPoints = b->hitPoints / 0.29f;
      }
      if (row.speedMul != 1.0f) b->speed *= row.speedMul;
      // The cast holds only because the row's kind is checked first: makeAircraft made a Cayuse
      // for it.
      if (row.black && row.aircraft == AircraftKind::Cayuse) static_cast<Cayuse*>(b)->black = 1;
      break;
    }
    case RowKind::Fire: {
      StuckDebris* fire = poolNew<StuckDebris>(&p.point, p.seed, kFireSize);
      if (!fire) break;
      fire->life = kFireTicks;
      fire->attachTo(GameGlobals::worldRoot, 0.0f, 1.0f, 0.0f);
      break;
    }
  }
}

}  // namespace

// With s = 0.5, skillPlusOne(0.2) gives 1.5 x 0.2 = 0.3 and skill(2) gives 1, while a fixed value
// ignores s.
f32 Factor::eval(f32 s) const {
  switch (base) {
    case Base::One:
      return k + add;
    case Base::Skill:
      return s * k + add;
    case Base::SkillPlusOne:
      return (s + 1.0f) * k + add;
  }
  return k;
}

// The number must lie in 1 to 37. Mission 34 becomes index 33, then entry 3 of chapter 6, the one
// table with seven entries.
const MissionSetup& setupFor(i32 missionIndex) {
  i32 i = missionIndex - 1;
  if (i < 6) return kChapter1Setups[i];
  if (i < 12) return kChapter2Setups[i - 6];
  if (i < 18) return kChapter3Setups[i - 12];
  if (i < 24) return kChapter4Setups[i - 18];
  if (i < 30) return kChapter5Setups[i - 24];
  return kChapter6Setups[i - 30];
}

// Works the point out from the set-up alone, with no helicopter needed, so a hook can run more
// rows long after the start.
Vec3 startPoint(const MissionSetup& setup) {
  if (setup.landed) {
    Vec3 home = anchorPosition(0);
    return {home.x, 73.0486f, home.z};
  }
  Vec3 over = anchorPosition(setup.startAnchor);
  return {over.x, setup.startHeight, over.z};
}

void planRows(const Row* rows, int count, f32 skillFactor, const Vec3& start, MissionSeed* seed, Planned* out) {
  for (int i = 0; i < count; ++i) {
    const Row& row = rows[i];
    Planned& p = out[i];
    p = Planned{};
    p.row = &row;
    // Must be read before this row draws, as buildOne starts a power-up's replay from it.
    p.seedBefore = seed->s;
    p.speed = row.speed.eval(skillFactor);
    p.hitPoints = row.hitPoints.eval(skillFactor);
    p.point = anchorPosition(row.anchor);
    p.look = drawLook(row, seed);
    // Reads the output drawLook just took without stepping the seed. With drawSeed below, a row
    // logs two draws at most, which is what draws can hold.
    if (row.lookRule != LookRule::Fixed) p.draws[p.drawCount++] = seedOutput(seed->s);
    auto drawSeed = [&] {
      p.seed = seed->next15();
      p.draws[p.drawCount++] = p.seed;
    };
    switch (row.kind) {
      case RowKind::LaunchDriving:
      case RowKind::LaunchRoaming:
      case RowKind::LaunchMob:
      case RowKind::Fire:
        drawSeed();
        break;
      case RowKind::Aircraft:
        drawSeed();
        p.point = resolve(row.a, start);
        // The height replaces the spot's y, so a ground spot does not put the aircraft on the
        // ground.
        p.point.y = row.height;
        break;
      case RowKind::PowerUp:
        drawSeed();
        p.a = resolve(row.a, start);
        p.b = resolve(row.b, start);
        randomPointBetween(&p.point, &p.a, &p.b, p.seed, kPowerUpSpread);
        break;
      case RowKind::CarTarget:
      case RowKind::ContainerTarget:
      case RowKind::CannonTarget:
      case RowKind::ManTarget:
      case RowKind::MeshTarget:
        break;
    }
  }
}

Chopper* placeHelicopter(const MissionSetup& setup) {
  Vec3 start;
  Chopper* chopper = setup.landed ? startOnHomePad(&start) : startInAir(setup.startAnchor, &start, setup.startHeight);
  if (!chopper) return nullptr;
  const u16* n = setup.loadout.counts;
  chopper->setLoadout(n[0], n[1], n[2], n[3], n[4], n[5], n[6], n[7]);
  if (setup.loadout.weapon >= 0) chopper->weapon = static_cast<u8>(setup.loadout.weapon);
  if (!setup.loadout.rifleRegen) chopper->rifleRegen = 0;
  return chopper;
}

void buildPlanned(const Planned* plan, int count) {
  for (int i = 0; i < count; ++i) buildOne(plan[i]);
}

void runRows(const Row* rows, int count, const Vec3& start, MissionSeed* seed) {
  // Rows go in batches of up to 24: 50 rows make 24, 24 and 2. The seed runs on between batches,
  // so the draws are the same as in one pass.
  Planned plan[kMaxRows];
  while (count > 0) {
    int n = count < kMaxRows ? count : kMaxRows;
    planRows(rows, n, GameGlobals::skillFactor, start, seed, plan);
    buildPlanned(plan, n);
    rows += n;
    count -= n;
  }
}

void runSetup(const MissionSetup& setup, MissionSeed* seed) {
  // A null helicopter does not stop the rows: their start point comes from the set-up.
  placeHelicopter(setup);
  runRows(setup.rows, setup.rowCount, startPoint(setup), seed);
}

i32 setUpMission(i32 missionIndex, MissionSeed* keep) {
  MissionSeed seed(static_cast<u32>(missionIndex));
  const MissionSetup& setup = setupFor(missionIndex);
  runSetup(setup, &seed);
  // Copied after the last row, so the caller's later rows go on where these draws ended.
  if (keep) *keep = seed;
  return setup.targetsLeft;
}

}  // namespace chapter_rows
