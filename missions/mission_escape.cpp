/*
 * Scripts the escape from the special site. The constructor puts the player on the ground with
 * little fuel, and the site hooks add guards, police cars and pickups as the city builds its
 * parts. The first take-off alerts the police, the second pickup places the landing pad, and
 * landing there completes the mission. Site parts can be built more than once, so the hooks first
 * look for eggs left by earlier units and use flags to place each pickup once.
 */
#include "missions/mission_escape.h"

#include "effects/decals.h"
#include "effects/power_up.h"
#include "engine/egg.h"
#include "engine/globals.h"
#include "engine/marker.h"
#include "engine/message.h"
#include "engine/node.h"
#include "forces/people.h"
#include "forces/roaming_car.h"
#include "forces/vehicle.h"
#include "missions/mission_frame.h"
#include "missions/place_at_anchor.h"
#include "player/chopper.h"
#include "rules/governor.h"
#include "rules/spawn_table.h"

// The landed start stands on the special site, among its police cars (the
// take-off alert reaches 300 units). The point as first written, (-1930,
// 10.5411, -1515), lies off the site with x and z swapped; the city's site
// is where the smoking fragment of its tower 18 sits (-1485, 9, -1919).
const Vec3 kEscapeStart{-1515.0f, 10.5411f, -1930.0f};

const char* const kEscapeMessageTakeOff = "Pull back the stick to take off...";
const char* const kEscapeMessageFind = "Great! First find some \x01" "ammo\x01 & \x01" "fuel\x01!\nFollow the yellow markers on your radar.";
const char* const kEscapeMessageHome = "Good job! Just \x01take us home\x01 now!\nFollow the green marker on your radar.";

namespace {

// The spawner step of the site's own units: a plain egg waiting under the
// parent's next id rebuilds what slept there (true); otherwise *modifier is
// the record that waits for the new unit, or null.
bool siteSpawnBegin(Node* parent, Egg** modifier) {
  *modifier = nullptr;
  // The id is advanced by hand only when a plain egg hatches. If a modifier waits, or nothing
  // does, the id is left for the unit the caller adds next.
  u16 id = parent->nextChildId;
  Egg* egg = parent->takeEgg(id);
  if (!egg) return false;
  egg->nextEgg = nullptr;
  if (!egg->isModifier()) {
    parent->nextChildId += 1;
    egg->hatch(parent, id);
    return true;
  }
  *modifier = egg;
  return false;
}

void placeSiteItem(Node* building, u8 kind, u8 notify) {
  Placement p{0.0f, 10.0f, 0.0f, 0.0f, 0.0f, 0.0f};
  PowerUp* item = poolNew<PowerUp>(&p, kind, 0u, 0u);
  if (!item) return;
  // Decides whether collecting the item is reported to the mission; the ammo and the fuel are, the
  // repair is not.
  item->notifyMission = notify;
  Node::addChild(building, item, false, 0, true);
}

} // namespace

Mission_the_escape::Mission_the_escape() {
  // Without a helicopter the load-out is skipped, and the game screen then fails the mission
  // because there is no player.
  if (Chopper* chopper = startChopper(&kEscapeStart, 1)) {
    chopper->fuel = 0.25f;
    chopper->setLoadout(100, 0, 0, 0, 0, 0, 0, 0);
  }
  showMissionMessage(kEscapeMessageTakeOff, 10.0f);
}

void Mission_the_escape::onSiteBuilding(u32 random15, Node* building, i32 ordinal) {
  u32 s = nextSeed(random15);
  // About one building in four gets guards, and building 18 gets them in any case, with their box
  // moved 13 units towards -x.
  if (((s >> 16) & 3) == 0 || ordinal == 18) {
    f32 dx = ordinal == 18 ? -13.0f : 0.0f;
    s = nextSeed(s);
    // Gives 2 to 5 guards: an output of 20000 makes 80000 >> 15 = 2, plus 2, so 4.
    u32 count = ((seedOutput(s) * 4) >> 15) + 2;
    for (u32 i = 0; i < count; i++) {
      s = nextSeed(s);
      // Drawn before the egg check, so a guard that hatches uses up a draw as a new one does and
      // the later guards keep their seeds.
      RandomState seed{seedOutput(s)};
      Egg* modifier = nullptr;
      if (siteSpawnBegin(building, &modifier)) continue;
      Vec3 lo{dx - 8.0f, 10.0f, -8.0f};
      Vec3 hi{dx + 8.0f, 10.0f, 8.0f};
      ManRoaming* guard = poolNew<ManRoaming>(seed, &lo, &hi, (u8)5, 2.0f);
      if (!guard) {
        // The record has already been taken from the building, so it must be released here when no
        // guard can be made.
        if (modifier) modifier->release();
        continue;
      }
      Node::addChild(building, guard, false, -1, true);
      guard->persistent = 1;
      Marker::setKind(guard, MarkerKind::Hostile);
      // Applied after the defaults are set, so what the record changes isn't overwritten by them.
      if (modifier) modifier->apply(guard);
    }
  }
  // The flags hold for the whole mission: a building laid again doesn't bring back a pickup that
  // was already placed.
  if (ordinal == 4 && !ammoPlaced) {
    placeSiteItem(building, PowerUpKind::MachineGunAmmo, 1);
    ammoPlaced = 1;
  } else if (ordinal == 6 && !fuelPlaced) {
    placeSiteItem(building, PowerUpKind::Fuel, 1);
    fuelPlaced = 1;
  } else if (ordinal == 8 && !repairPlaced) {
    placeSiteItem(building, PowerUpKind::Repair, 0);
    repairPlaced = 1;
  } else if (ordinal == 18) {
    Vec3 at{-1485.0f, 9.0f, -1919.0f};
    if (StuckDebris* debris = poolNew<StuckDebris>(&at, random15, 2.0f)) {
      debris->life = 1800;
      debris->attachTo(building, 0.0f, 0.0f, 1.0f);
    }
  }
}

void Mission_the_escape::onSiteArea(u32 random15, Node* node, i32 index) {
  u32 s = random15;
  for (int i = 0; i < 5; i++) {
    s = nextSeed(s);
    RandomState seed{seedOutput(s)};
    Egg* modifier = nullptr;
    if (siteSpawnBegin(node, &modifier)) continue;
    Vec3 lo, hi;
    if (i < 4) {
      // Cars 0 to 3 get one quarter each of a 100 x 100 square: bit 0 of i picks the x half and
      // bit 1 the z half, so car 1 roams x 0 to 50 and z -50 to 0.
      lo = Vec3{(i & 1) ? 0.0f : -50.0f, 0.0f, (i & 2) ? 0.0f : -50.0f};
      hi = Vec3{(i & 1) ? 50.0f : 0.0f, 0.0f, (i & 2) ? 50.0f : 0.0f};
    } else {
      // Corners as given: below index 14 the z bounds run from larger to smaller.
      lo = Vec3{-20.0f, 0.0f, (f32)(5 * (4 - index))};
      hi = Vec3{20.0f, 0.0f, -50.0f};
    }
    Node* car = poolNew<RoamingCar>(VehicleType::RoamingPoliceCar, seed, &lo, &hi);
    if (!car) {
      if (modifier) modifier->release();
      continue;
    }
    Node::addChild(node, car, false, -1, true);
    if (Car* c = dynamic_cast<Car*>(car)) {
      if (i == 4) c->occupantLook = 5;
      c->persistent = 1;
      // A marker the car already has is kept; only a car without one becomes hostile.
      if (c->kind == MarkerKind::None) Marker::setKind(c, MarkerKind::Hostile);
    }
    if (modifier) modifier->apply(car);
  }
}

void Mission_the_escape::onTakeOff() {
  if (tookOff) return;
  // Set before the checks below, so later take-offs repeat neither the message nor the alert, even
  // if there was no player to centre it on.
  tookOff = 1;
  showMissionMessage(kEscapeMessageFind, 10.0f);
  if (!GameGlobals::player || !GameGlobals::worldRoot) return;
  Vec3 centre{GameGlobals::player->placement.x, GameGlobals::player->placement.y, GameGlobals::player->placement.z};
  MessageHostile alert(&centre, 300.0f, 1, 0, 0);
  alert.policeOnly = 1;
  GameGlobals::worldRoot->receive(&alert);
}

void Mission_the_escape::onMustLandLanding() {
  // The 1 goes through the governor to the end of the fade, where it leads to the book and not the
  // end scene.
  if (GameGlobals::governor) GameGlobals::governor->complete(1);
}

void Mission_the_escape::onPowerUpCollected(i32 kind) {
  pickups += 1;
  // Counts reported pickups whatever their kind. Testing for exactly 2 keeps a third one from
  // placing a second pad.
  if (pickups != 2) return;
  showMissionMessage(kEscapeMessageHome, 10.0f);
  placeAtAnchor(0, poolNew<EggHelipadMustLand>());
}
