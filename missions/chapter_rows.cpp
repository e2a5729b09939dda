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

constexpr f32 kAirborneHeight = 100.0f;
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
      return {p.x, kAirborneHeight, p.z};
    }
    case Spot::Start:
      return start;
    case Spot::MidwayToStart: {
      Vec3 p = anchorPosition(spot.anchor);
      return {(p.x + start.x) * 0.5f, (p.y + start.y) * 0.5f, (p.z + start.z) * 0.5f};
    }
  }
  return start;
}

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
    case RowKind::LaunchMob:
      placeAtAnchor(row.anchor, poolNew<EggLaunchMob>(p.seed, row.count, row.spread, p.look, row.alarmed, row.tag,
                                                      p.hitPoints, p.speed, row.marker));
      break;
    case RowKind::PowerUp: {
      // The shared maker takes its own draw: replay it from the state before.
      MissionSeed replay(0);
      replay.s = p.seedBefore;
      scatterPowerUp(&replay, row.powerUp, &p.a, &p.b);
      break;
    }
    case RowKind::Cayuse: {
      Placement at{p.point.x, p.point.y, p.point.z, 0.0f, 0.0f, 0.0f};
      Cayuse* cayuse = poolNew<Cayuse>(RandomState{p.seed}, &at);
      if (!cayuse) break;
      if (GameGlobals::unitsLayer) Node::addChild(GameGlobals::unitsLayer, cayuse, true, -1, true);
      Marker::setKind(cayuse, MarkerKind::Hostile);
      cayuse->black = 1;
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

const MissionSetup& setupFor(i32 missionIndex) {
  i32 i = missionIndex - 1;
  if (i < 6) return kChapter1Setups[i];
  if (i < 12) return kChapter2Setups[i - 6];
  return kChapter3Setups[i - 12];
}

Vec3 startPoint(const MissionSetup& setup) {
  if (setup.landed) {
    Vec3 home = anchorPosition(0);
    return {home.x, 73.0486f, home.z};
  }
  Vec3 over = anchorPosition(setup.startAnchor);
  return {over.x, kAirborneHeight, over.z};
}

void planRows(const Row* rows, int count, f32 skillFactor, const Vec3& start, MissionSeed* seed, Planned* out) {
  for (int i = 0; i < count; ++i) {
    const Row& row = rows[i];
    Planned& p = out[i];
    p = Planned{};
    p.row = &row;
    p.seedBefore = seed->s;
    p.look = row.look;
    p.speed = row.speed.eval(skillFactor);
    p.hitPoints = row.hitPoints.eval(skillFactor);
    p.point = anchorPosition(row.anchor);
    if (row.drawnLook) {
      i8 drawn = seed->nextLook();
      p.draws[p.drawCount++] = lcgOut15(seed->s);
      p.look = static_cast<i8>(row.look + drawn);
    }
    switch (row.kind) {
      case RowKind::LaunchDriving:
      case RowKind::LaunchRoaming:
      case RowKind::LaunchMob:
      case RowKind::Fire:
        p.seed = seed->next15();
        p.draws[p.drawCount++] = p.seed;
        break;
      case RowKind::Cayuse:
        p.seed = seed->next15();
        p.draws[p.drawCount++] = p.seed;
        p.point = resolve(point(row.anchor), start);
        break;
      case RowKind::PowerUp:
        p.seed = seed->next15();
        p.draws[p.drawCount++] = p.seed;
        p.a = resolve(row.a, start);
        p.b = resolve(row.b, start);
        randomPointBetween(&p.point, &p.a, &p.b, p.seed, kPowerUpSpread);
        break;
      case RowKind::CarTarget:
      case RowKind::ContainerTarget:
      case RowKind::CannonTarget:
      case RowKind::MeshTarget:
        break;
    }
  }
}

Chopper* placeHelicopter(const MissionSetup& setup) {
  Vec3 start;
  Chopper* chopper = setup.landed ? startOnHomePad(&start) : startInAir(setup.startAnchor, &start);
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
  placeHelicopter(setup);
  runRows(setup.rows, setup.rowCount, startPoint(setup), seed);
}

i32 setUpMission(i32 missionIndex, MissionSeed* keep) {
  MissionSeed seed(static_cast<u32>(missionIndex));
  const MissionSetup& setup = setupFor(missionIndex);
  runSetup(setup, &seed);
  if (keep) *keep = seed;
  return setup.targetsLeft;
}

}  // namespace chapter_rows
