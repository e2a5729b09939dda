#include "tests/harness/oracle.h"

#include "city/helipad.h"
#include "effects/power_up.h"
#include "engine/globals.h"
#include "engine/marker.h"
#include "engine/message.h"
#include "engine/node.h"
#include "forces/bogey.h"
#include "forces/cannon.h"
#include "forces/container.h"
#include "forces/mesh_target.h"
#include "forces/people.h"
#include "forces/vehicle.h"
#include "player/chopper.h"
#include "rules/governor.h"
#include "tests/harness/harness.h"

namespace {

constexpr u32 kTaggedCapacity = 256;

bool hasTag(Node* n) {
  if (auto* m = dynamic_cast<ManState*>(n)) return m->missionTag != 0;
  if (auto* c = dynamic_cast<CarState*>(n)) return c->missionTag != 0;
  if (auto* c = dynamic_cast<CannonState*>(n)) return c->missionTag != 0;
  if (auto* b = dynamic_cast<Bogey*>(n)) return b->missionTag >= 0 && b->missionTag != 0;
  if (auto* k = dynamic_cast<ContainerState*>(n)) return k->missionTag != 0;
  if (auto* g = dynamic_cast<GenMeshShadowTargetState*>(n)) return g->missionTag != 0;
  return false;
}

// Still on the radar list (a must-land pad leaves it when landed on or
// released); compares addresses only, so a released one is never touched.
bool onRadar(const Marker* marker) {
  for (Marker* m = GameGlobals::markers; m; m = m->next)
    if (m == marker) return true;
  return false;
}

f32 distanceXZ(const Vec3& a, const Vec3& b) {
  const f32 dx = a.x - b.x, dz = a.z - b.z;
  return dx * dx + dz * dz;
}

}  // namespace

Vec3 OracleDriver::worldPosition(const Node* node) {
  return {node->world.m[12], node->world.m[13], node->world.m[14]};
}

void OracleDriver::placePlayer(const Vec3& p) {
  Chopper* c = playerChopper();
  if (!c) return;
  c->placement.x = p.x;
  c->placement.y = p.y;
  c->placement.z = p.z;
  c->previous = c->placement;
  c->velocity = {0, 0, 0};
  c->push = {0, 0, 0};
}

void OracleDriver::collectTagged(Node* node, Node** out, u32* count, u32 capacity) {
  for (Node* c = node->firstChild; c; c = c->nextSibling) {
    if (*count < capacity && hasTag(c)) out[(*count)++] = c;
    collectTagged(c, out, count, capacity);
  }
}

bool OracleDriver::decided() const {
  const Governor* g = GameGlobals::governor;
  return !g || g->completed || g->failed;
}

void OracleDriver::step(OracleResult* r) {
  Chopper* c = playerChopper();
  if (!c) {
    r->ticks += h_.ticks(1);
    return;
  }
  // Keep it flying: the oracle plays the rules, not the flying. Kept below
  // full, so fuel and repair power-ups are still wanted and can be taken.
  if (c->fuel < 0.2f) c->fuel = 0.2f;
  if (c->health < 0.5f) c->health = 0.5f;

  // Standing: lift off (the landed hold reads a rise as a take-off).
  if (c->landed) {
    c->placement.y += 3.0f;
    r->ticks += h_.ticks(2);
    return;
  }

  // Strong blasts at every tagged object in the world.
  Node* tagged[kTaggedCapacity];
  u32 n = 0;
  collectTagged(GameGlobals::worldRoot, tagged, &n, kTaggedCapacity);
  for (u32 i = 0; i < n; ++i) {
    const Vec3 at = worldPosition(tagged[i]);
    MessageBlast blast(&at, 6.0f, 20.0f, 1000.0f);
    GameGlobals::worldRoot->receive(&blast);
    ++r->blasts;
  }
  if (n) {
    r->ticks += h_.ticks(2);
    return;
  }

  // The nearest marker of the kinds the oracle acts on: power-ups the
  // mission watches first, then pads to land on, then targets to fly near,
  // and other power-ups only when nothing else shows (a mission's own ones
  // come back after each pickup and would hold the oracle for ever; but they
  // lie where the mission happens, and the city builds round them).
  const Vec3 here = {c->placement.x, c->placement.y, c->placement.z};
  Marker* best = nullptr;
  int bestRank = 99;
  f32 bestDist = 0;
  Vec3 bestAt = {};
  for (Marker* m = GameGlobals::markers; m; m = m->next) {
    int rank;
    if (m->kind == MarkerKind::Ammo || m->kind == MarkerKind::Fuel) {
      PowerUp* up = dynamic_cast<PowerUp*>(m);
      rank = up && !up->notifyMission ? 3 : 0;
    } else if (m->kind == MarkerKind::LandingPad) {
      rank = 1;
    } else if (m->kind == MarkerKind::Target) {
      rank = 2;
    } else {
      continue;
    }
    Vec3 at;
    m->getPosition(&at);
    const f32 d = distanceXZ(at, here);
    if (rank < bestRank || (rank == bestRank && d < bestDist)) {
      best = m;
      bestRank = rank;
      bestDist = d;
      bestAt = at;
    }
  }
  if (!best) {
    r->ticks += h_.ticks(4);
    return;
  }

  if (bestRank == 1) {
    // Set down on the pad: a sweep from just above onto its surface.
    // Known before the ticks: the marker may be a record that is used up
    // (or a pad that is streamed out) while they run.
    Helipad* pad = dynamic_cast<Helipad*>(best);
    placePlayer({bestAt.x, bestAt.y + 0.3f, bestAt.z});
    c->previous.y = bestAt.y + 6.0f;
    ++r->landings;
    r->ticks += h_.ticks(2);
    // A pad the quick set-down did not reach (the epilogue's pad lies at
    // street level): come down onto it a tenth of a unit per tick.
    if (pad && onRadar(pad) && pad->mustLand && !decided() && GameGlobals::player == c) {
      ++r->slowLandings;
      for (int i = 0; i < 60 && onRadar(pad) && !c->landed && GameGlobals::player == c; ++i) {
        const f32 y = bestAt.y + 3.0f - 0.1f * (f32)i;
        placePlayer({bestAt.x, y, bestAt.z});
        c->previous.y = y + 0.1f;
        r->ticks += h_.ticks(1);
      }
    }
    return;
  }
  if (bestRank == 0) {
    // Hover above it a moment so the ground under it is built, then drop
    // through it.
    if (bestDist > 1.0f || pickupTries_ == 0) {
      placePlayer({bestAt.x, bestAt.y + 12.0f, bestAt.z});
      pickupTries_ = 1;
      r->ticks += h_.ticks(4);
      return;
    }
    placePlayer({bestAt.x, bestAt.y - 0.5f, bestAt.z});
    c->previous.y = bestAt.y + 8.0f;
    pickupTries_ = 0;
    ++r->pickups;
    r->ticks += h_.ticks(2);
    // Clear of the roof again.
    placePlayer({c->placement.x, bestAt.y + 12.0f, c->placement.z});
    c->landed = 0;
    return;
  }
  // A target: hover near it so the city builds it and its tag shows.
  placePlayer({bestAt.x + 20.0f, bestAt.y + 40.0f, bestAt.z});
  r->ticks += h_.ticks(4);
}

OracleResult OracleDriver::play(u32 maxTicks) {
  OracleResult r;
  while (!decided() && r.ticks < maxTicks) step(&r);
  const Governor* g = GameGlobals::governor;
  r.completed = g && g->completed;
  r.failed = g && g->failed;
  return r;
}
