// The first mission: its landed start on the special site, the take-off
// hint and police alert (once), the site's guards and power-ups by tower
// ordinal (once per mission, eggs and records honoured), the five police
// cars, the home pad marked after the second notifying pickup, and the
// landing that completes the mission.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "city/city_world.h"
#include "effects/decals.h"
#include "effects/power_up.h"
#include "engine/globals.h"
#include "engine/marker.h"
#include "engine/message.h"
#include "forces/people.h"
#include "forces/roaming_car.h"
#include "missions/mission_anchors.h"
#include "missions/mission_escape.h"
#include "missions/mission_frame.h"
#include "missions/modifiers.h"
#include "player/chopper.h"
#include "rules/spawn_table.h"
#include "tests/city/stand_in_units.h"
#include "tests/harness/arena.h"
#include "tests/harness/harness.h"

namespace {

// Takes the governor's place for the escape so that each shown text and its duration can be read
// back. The two vectors grow together, so texts[i] belongs to seconds[i]. Only the text pointers
// are kept, not copies, which suits string literals but not a buffer that is reused.
class EscapeGovernor : public Governor {
public:
  std::vector<const char*> texts;
  std::vector<f32> seconds;
  bool isPaused() override { return false; }
  void showMessage(const char* text, f32 s) override {
    texts.push_back(text);
    seconds.push_back(s);
  }
};

// Records the alerts that reach the world.
class AlertListener : public Node {
public:
  int alerts = 0;
  f32 radius = 0;
  u8 policeOnly = 0, activate = 0, makeTarget = 0;
  // The type test must come before the cast, since only a Hostile message is a MessageHostile. The
  // count adds up over all alerts, while the other fields are overwritten and describe the last
  // one.
  void onMessage(Message* m) override {
    if (m->type != MessageType::Hostile) return;
    auto* h = static_cast<MessageHostile*>(m);
    ++alerts;
    radius = h->radius;
    policeOnly = h->policeOnly;
    activate = h->activate;
    makeTarget = h->makeTarget;
  }
};

// The escape with the site's call recorded.
class RecordingEscape : public Mission_the_escape {
public:
  Node* siteNode = nullptr;
  i32 siteIndex = -1;
  int buildings = 0;
  // Notes the node and index, then runs the real hook, so the site is still populated as in the
  // game. A second call replaces the noted node.
  void onSiteArea(u32 r, Node* node, i32 index) override {
    siteNode = node;
    siteIndex = index;
    Mission_the_escape::onSiteArea(r, node, index);
  }
  void onSiteBuilding(u32 r, Node* b, i32 ordinal) override {
    ++buildings;
    Mission_the_escape::onSiteBuilding(r, b, ordinal);
  }
};

// Walks the global marker list and adds 1 for each match. An empty list gives 0.
int markerCount(u32 kind) {
  int n = 0;
  for (Marker* m = GameGlobals::markers; m; m = m->next) n += m->kind == kind;
  return n;
}

// Each test gets a fresh escape mission inside an arena that already has its own mission and
// governor. SetUp swaps both out and TearDown swaps them back, so the arena is destroyed with the
// globals it started with.
class Escape : public ::testing::Test {
protected:
  Arena arena{0.66f};
  EscapeGovernor governor;
  Mission* arenaMission = nullptr;
  RecordingEscape* mission = nullptr;

  void SetUp() override {
    MissionRun::resetToStart();
    spawnTableUseStandIns();
    // Saved before the escape is created, because TearDown needs it to restore the global.
    arenaMission = GameGlobals::mission;
    // The governor, index and difficulty must be set before the mission is created: the opening
    // text is shown during its construction, and the first test expects to find it recorded with
    // no further call.
    GameGlobals::governor = &governor;
    GameGlobals::missionIndex = 0;
    GameGlobals::difficulty = 0;
    mission = poolNew<RecordingEscape>();
    arena.chopper = playerChopper();
  }
  void TearDown() override {
    // The fixture's governor is a member that dies with the fixture, so the global must stop
    // pointing at it first.
    GameGlobals::governor = &arena.governor;
    poolFree(mission);
    GameGlobals::mission = arenaMission;
  }
  // Stands in for a site tower. The id -1 takes the parent's next free one. The caller releases
  // the node, and whatever the mission hung on it goes too.
  Node* building() {
    Node* b = poolNew<Node>(50.0f, 0.0f, 50.0f, 0.0f, 0.0f, 0.0f);
    Node::addChild(GameGlobals::unitsLayer, b, false, -1, true);
    return b;
  }
  // A random15 whose first step does (or does not) call for guards.
  static u32 random15(bool guards) {
    for (u32 r = 1;; ++r) {
      // Tries 1, 2, 3 and so on until bits 16 and 17 of the next seed give the wanted answer. A
      // next seed of 0x00040000 shifts to 4, and 4 & 3 is 0, so guards are called for; 0x00050000
      // gives 1, so they are not.
      u32 s = nextSeed(r);
      if ((((s >> 16) & 3) == 0) == guards) return r;
    }
  }
};

TEST_F(Escape, StartsLandedOnTheSiteWithAQuarterTankAndARifle) {
  Chopper* c = playerChopper();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->parent, GameGlobals::worldRoot);
  EXPECT_EQ(c->placement.x, kEscapeStart.x);
  EXPECT_EQ(c->placement.y, 10.5411f);
  EXPECT_EQ(c->placement.z, kEscapeStart.z);
  EXPECT_EQ(c->landed, 1);
  EXPECT_FLOAT_EQ(c->fuel, 0.25f);
  EXPECT_EQ(c->ammo[0], 100);
  for (int k = 1; k < WeaponSlot::Count; ++k) EXPECT_EQ(c->ammo[k], 0) << "slot " << k;
  ASSERT_EQ(governor.texts.size(), 1u);
  EXPECT_STREQ(governor.texts[0], "Pull back the stick to take off...");
  EXPECT_EQ(governor.seconds[0], 10.0f);
  EXPECT_EQ(mission->ammoPlaced + mission->repairPlaced + mission->fuelPlaced + mission->tookOff, 0);
  EXPECT_EQ(mission->pickups, 0u);
  EXPECT_FLOAT_EQ(GameGlobals::skillFactor, 0.66f);
}

TEST_F(Escape, FirstTakeOffShowsTheHintAndAlertsThePoliceOnce) {
  // The listener hangs under the world root so that an alert sent through the world reaches it.
  AlertListener* ear = poolNew<AlertListener>();
  Node::addChild(GameGlobals::worldRoot, ear, false, -1, true);
  mission->onTakeOff();
  mission->onTakeOff();
  ASSERT_EQ(governor.texts.size(), 2u);
  // The literal is split after \x01 because a hex escape swallows every hex digit that follows:
  // the a of ammo or the f of fuel would become part of the character code. Two texts are
  // expected, the opening one and a single hint for two take-offs.
  EXPECT_STREQ(governor.texts[1],
               "Great! First find some \x01" "ammo\x01 & \x01" "fuel\x01!\nFollow the yellow markers on your radar.");
  EXPECT_EQ(ear->alerts, 1);
  EXPECT_EQ(ear->radius, 300.0f);
  EXPECT_EQ(ear->policeOnly, 1);
  EXPECT_EQ(ear->activate, 1);
  EXPECT_EQ(ear->makeTarget, 0);
  ear->release();
}

TEST_F(Escape, SecondNotifyingPickupMarksTheHomePadAndLandingCompletes) {
  mission->onMustLandLanding();  // the pad is not must-land yet: no pad calls this; the hook alone completes
  EXPECT_EQ(governor.completed, 1);
  // A second governor starts its counts at zero, so the completion above does not blur the checks
  // below.
  EscapeGovernor fresh;
  GameGlobals::governor = &fresh;
  CityWorld city;  // nothing streamed: the pad's record waits for it
  city.create();

  mission->onPowerUpCollected(PowerUpKind::MachineGunAmmo);
  EXPECT_TRUE(fresh.texts.empty());
  EXPECT_EQ(markerCount(MarkerKind::LandingPad), 0);
  mission->onPowerUpCollected(PowerUpKind::Fuel);
  ASSERT_EQ(fresh.texts.size(), 1u);
  EXPECT_STREQ(fresh.texts[0], "Good job! Just \x01take us home\x01 now!\nFollow the green marker on your radar.");
  ASSERT_EQ(markerCount(MarkerKind::LandingPad), 1);
  Vec3 at;
  // Reads the head of the marker list, so the pad's marker must be the newest one there.
  GameGlobals::markers->getPosition(&at);
  EXPECT_EQ(at.x, missionAnchors[0].position[0]);
  EXPECT_EQ(at.z, missionAnchors[0].position[2]);
  // A third pickup must change nothing: no second text and no second pad marker.
  mission->onPowerUpCollected(PowerUpKind::Fuel);
  EXPECT_EQ(fresh.texts.size(), 1u);
  EXPECT_EQ(markerCount(MarkerKind::LandingPad), 1);
  mission->onMustLandLanding();
  EXPECT_EQ(fresh.completed, 1);
  GameGlobals::governor = &governor;
  city.destroy();
}

TEST_F(Escape, SiteTowersGetTheirItemsOncePerMission) {
  struct Case {
    i32 ordinal;
    int kind;  // -1: none
    u8 notify;
  } cases[] = {{4, PowerUpKind::MachineGunAmmo, 1}, {6, PowerUpKind::Fuel, 1}, {8, PowerUpKind::Repair, 0},
               {5, -1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "ordinal " << c.ordinal);
    for (int round = 0; round < 2; ++round) {
      Node* b = building();
      // The roll without guards keeps men off the tower, so the first child can be taken for the
      // item. Round 1 uses a new building with the same ordinal and must stay empty, as the
      // mission remembers what it has placed.
      mission->onSiteBuilding(random15(false), b, c.ordinal);
      PowerUp* item = dynamic_cast<PowerUp*>(b->firstChild);
      if (c.kind < 0 || round == 1) {
        EXPECT_EQ(item, nullptr) << "round " << round;
      } else {
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->kind, c.kind);
        EXPECT_EQ(item->notifyMission, c.notify);
        EXPECT_EQ(item->expiryTick, 0u);
        EXPECT_EQ(item->respawnTicks, 0u);
        EXPECT_EQ(item->childId, 0);
        EXPECT_EQ(item->placement.y, 10.0f);
      }
      b->release();
    }
  }
  // Eight buildings were offered, two for each ordinal, yet only three items exist.
  EXPECT_EQ(mission->ammoPlaced + mission->fuelPlaced + mission->repairPlaced, 3);
}

TEST_F(Escape, GuardsStandOnTowersAndEggsAndRecordsAreHonoured) {
  // No guards on a roll of 1-3, 2 to 5 on a roll of 0 and always on tower 18.
  Node* quiet = building();
  mission->onSiteBuilding(random15(false), quiet, 3);
  EXPECT_EQ(quiet->firstChild, nullptr);
  quiet->release();

  for (i32 ordinal : {3, 18}) {
    SCOPED_TRACE(ordinal);
    Node* b = building();
    // A record waits for the first guard.
    EggManTarget* role = poolNew<EggManTarget>(2.0f);
    // The record waits under the id that the next child will get, so the first guard placed is the
    // one that picks it up.
    role->childId = b->nextChildId;
    role->nextEgg = b->eggs;
    b->eggs = role;
    mission->onSiteBuilding(random15(true), b, ordinal);
    int guards = 0;
    // Tower 18 shifts its guards' area by -13, so x runs from -21 to -5 instead of -8 to 8.
    f32 dx = ordinal == 18 ? -13.0f : 0.0f;
    bool debris = false;
    for (Node* n = b->firstChild; n; n = n->nextSibling) {
      if (dynamic_cast<StuckDebris*>(n)) debris = true;
      ManRoaming* man = dynamic_cast<ManRoaming*>(n);
      if (!man) continue;
      ++guards;
      EXPECT_NE(man->childId, 0);
      EXPECT_EQ(man->areaMin.x, dx - 8.0f);
      EXPECT_EQ(man->areaMax.x, dx + 8.0f);
      EXPECT_EQ(man->areaMin.y, 10.0f);
      EXPECT_EQ(man->areaMin.z, -8.0f);
      EXPECT_EQ(man->look, 5);
      EXPECT_EQ(man->persistent, 1);
      EXPECT_TRUE(man->kind == MarkerKind::Hostile || man->kind == MarkerKind::Target);
      EXPECT_EQ(man->alarmed, man->missionTag);  // only the one the record reached
      // Marker and persistence are cleared before the building goes, so no guard is left on the
      // radar or put to sleep as a record for later.
      Marker::setKind(man, 0);
      man->persistent = 0;
    }
    EXPECT_GE(guards, 2);
    EXPECT_LE(guards, 5);
    EXPECT_EQ(debris, ordinal == 18);
    b->release();
  }
}

TEST_F(Escape, FivePoliceCarsAroundTheSiteNode) {
  for (i32 index : {10, 14}) {
    SCOPED_TRACE(index);
    Node* node = building();
    mission->onSiteArea(4321u, node, index);
    std::vector<RoamingCar*> cars;
    for (Node* n = node->firstChild; n; n = n->nextSibling)
      if (RoamingCar* u = dynamic_cast<RoamingCar*>(n)) cars.insert(cars.begin(), u);  // newest first in the list
    ASSERT_EQ(cars.size(), 5u);
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(cars[i]->vehicleType, 10);
      EXPECT_EQ(cars[i]->occupantLook, -1) << "the four in the quarters are empty";
      // Bit 0 of i picks the half in x and bit 1 the half in z. Car 2, for example, has x from -50
      // to 0 and z from 0 to 50.
      EXPECT_EQ(cars[i]->areaMin.x, (i & 1) ? 0.0f : -50.0f);
      EXPECT_EQ(cars[i]->areaMax.x, (i & 1) ? 50.0f : 0.0f);
      EXPECT_EQ(cars[i]->areaMin.z, (i & 2) ? 0.0f : -50.0f);
      EXPECT_EQ(cars[i]->areaMax.z, (i & 2) ? 50.0f : 0.0f);
    }
    // The fifth has a driver; its corners as given, the z bounds reversed below index 14.
    EXPECT_EQ(cars[4]->occupantLook, 5);
    EXPECT_EQ(cars[4]->areaMin.x, -20.0f);
    // Index 10 gives 5 * (4 - 10) = -30, and index 14 gives -50, which equals the other bound.
    EXPECT_EQ(cars[4]->areaMin.z, (f32)(5 * (4 - index)));
    EXPECT_EQ(cars[4]->areaMax.z, -50.0f);
    for (RoamingCar* u : cars) {
      EXPECT_NE(u->childId, 0);
      EXPECT_EQ(u->persistent, 1);
      EXPECT_EQ(u->kind, MarkerKind::Hostile);
      Marker::setKind(u, 0);
      u->persistent = 0;
    }
    node->release();
  }
}

// The start point as it stands in the mission lies on the special site,
// within the police alert's reach; the point with x and z the other way
// round (as first written down) is off it.
TEST_F(Escape, StartPointLiesOnTheSpecialSite) {
  CityWorld city;
  city.create();
  // Streaming to the start and then forcing the lazy builds makes the city call the mission's site
  // hooks, which fill in siteNode and the building count.
  city.streamTo(kEscapeStart.x, kEscapeStart.z);
  city.forceLazyBuilds();
  ASSERT_NE(mission->siteNode, nullptr) << "the site is built around the start";
  Node* site = mission->siteNode;
  while (site && !dynamic_cast<Area*>(site)) site = site->parent;
  ASSERT_NE(site, nullptr);
  // The rect is in cells of 10 units, hence the factor: x = 3 with w = 2 covers 30 to 50 in the
  // world.
  const CellRect& r = static_cast<Area*>(site)->rect;
  auto onSite = [&](f32 x, f32 z) {
    return x >= 10.0f * r.x && x <= 10.0f * (r.x + r.w) && z >= 10.0f * r.z && z <= 10.0f * (r.z + r.h);
  };
  EXPECT_TRUE(onSite(kEscapeStart.x, kEscapeStart.z));
  EXPECT_FALSE(onSite(kEscapeStart.z, kEscapeStart.x));
  EXPECT_TRUE(onSite(-1485.0f, -1919.0f)) << "the smoking fragment of tower 18";
  Vec3 node{site->world.m[12], 0, site->world.m[14]};
  // Elements 12 and 14 of the world matrix are its x and z translation. Height is left out, and
  // 300 is the alert radius checked in the take-off test.
  Vec3 police{mission->siteNode->world.m[12], 0, mission->siteNode->world.m[14]};
  EXPECT_LT(std::hypot(police.x - kEscapeStart.x, police.z - kEscapeStart.z), 300.0) << "police within the alert";
  (void)node;
  EXPECT_GT(mission->buildings, 0);
  EXPECT_EQ(mission->ammoPlaced + mission->fuelPlaced, 2) << "the two notifying items are on the site";
  city.destroy();
}

}  // namespace
