#pragma once
// A bare mission world for the table-driven missions of chapters 1-3: the
// renderer's layers, an empty city root (so every record waits in its
// baskets), a governor that counts outcomes and messages, and the checks that
// a built mission holds exactly what its rows plan and leaves nothing behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../effects/effects_fixture.h"
#include "effects/decals.h"
#include "city/area.h"
#include "city/road.h"
#include "city/xing.h"
#include "effects/power_up.h"
#include "engine/egg.h"
#include "engine/marker.h"
#include "forces/aircraft.h"
#include "missions/chapter_rows.h"
#include "missions/mission2.h"
#include "missions/mission_anchors.h"
#include "missions/mission_factory.h"
#include "missions/modifiers.h"
#include "player/chopper.h"
#include "rules/governor.h"

class CountingGovernor : public Governor {
public:
  int completions = 0;
  i32 lastHow = 0;
  std::vector<std::string> messages;
  bool complete(i32 how) override {
    if (!Governor::complete(how)) return false;
    ++completions;
    lastHow = how;
    return true;
  }
  bool isPaused() override { return false; }
  void showMessage(const char* text, f32) override { messages.emplace_back(text); }
};

inline long chapterPoolBlocksInUse() {
#if QD_POOL_MALLOC
  return -1;
#else
  long n = 0;
  for (u32 i = 0; i < kPoolClassCount; i++)
    for (PoolBlock* b = gPoolTable->classes[i].usedHead; b; b = b->next) n++;
  return n;
#endif
}

// One mission's set-up as designed: the start, the load-out, the
// opening count, the records (class letter and anchor, in order: C car
// target, K container, N cannon, M building part, D driving launch, R
// roaming launch, P crowd), and how many draws the constructor takes.
struct SetupCase {
  i32 index;
  u8 startAnchor;
  u8 landed;
  u16 loadout[8];
  u8 weapon;  // selected after the load-out
  u8 rifleRegen;
  i32 targetsLeft;
  const char* records;
  int powerUps;
  int aircraft;
  int draws;
};

inline std::string recordSignature(const chapter_rows::MissionSetup& setup) {
  using chapter_rows::RowKind;
  std::string s;
  for (int i = 0; i < setup.rowCount; ++i) {
    const chapter_rows::Row& row = setup.rows[i];
    char letter = 0;
    switch (row.kind) {
      case RowKind::CarTarget: letter = 'C'; break;
      case RowKind::ContainerTarget: letter = 'K'; break;
      case RowKind::CannonTarget: letter = 'N'; break;
      case RowKind::MeshTarget: letter = 'M'; break;
      case RowKind::LaunchDriving: letter = 'D'; break;
      case RowKind::LaunchRoaming: letter = 'R'; break;
      case RowKind::LaunchMob: letter = 'P'; break;
      default: continue;
    }
    if (!s.empty()) s += ' ';
    s += letter + std::to_string(row.anchor);
  }
  return s;
}

class ChapterWorld : public EffectsTest {
protected:
  CountingGovernor governor;
  long poolBefore = 0;

  void SetUp() override {
    EffectsTest::SetUp();
    MissionRun::resetToStart();
    GameGlobals::difficulty = 1;
    GameGlobals::governor = &governor;
    // The first stream window lies off the city: nothing is built, so every
    // record waits at its anchor.
    gRenderer->eyePosition = {100000.0f, 500.0f, 100000.0f};
  }

  Xing* corners[4] = {};

  // The city root as the game screen makes it.
  void makeCity() {
    static const i32 cells[4][2] = {{-400, -400}, {400, -400}, {-400, 400}, {400, 400}};
    for (int i = 0; i < 4; ++i) corners[i] = poolNew<Xing>(cells[i][0], cells[i][1], 1u);
    Xing::connect(corners[0], corners[1], true);
    Xing::connect(corners[2], corners[3], true);
    Xing::connect(corners[0], corners[2], false);
    Xing::connect(corners[1], corners[3], false);
    const u32 flags = 0;
    const CellRect rect{-400, -400, 800, 800};
    Area* root =
        poolNew<Area>(0.0f, 0.0f, 0.0f, 0u, corners[0], corners[1], corners[2], corners[3], &flags, &rect);
    Node::addChild(GameGlobals::worldRoot, root, false, -1, true);
    GameGlobals::cityRoot = root;
  }

  void destroyCity() {
    if (Node* city = GameGlobals::cityRoot) {
      // Without a parent the waiting records go with the root, as when the
      // game screen releases the world around it.
      city->unlink();
      city->parent = nullptr;
      static_cast<Area*>(city)->destroy();
      GameGlobals::cityRoot = nullptr;
    }
    for (Xing*& c : corners) {
      if (!c) continue;
      for (Road*& r : c->roads)
        if (r) {
          r->release();
          r = nullptr;
        }
    }
    for (Xing*& c : corners) {
      if (c) poolFree(c);
      c = nullptr;
    }
  }

  void TearDown() override {
    endMission();
    GameGlobals::governor = nullptr;
    EffectsTest::TearDown();
  }

  // The mission of a book index as the game screen makes it.
  Mission2* start(i32 index) {
    poolBefore = chapterPoolBlocksInUse();
    makeCity();
    GameGlobals::missionIndex = static_cast<u32>(index);
    Mission* m = createMission(index);
    EXPECT_NE(m, nullptr);
    EXPECT_EQ(GameGlobals::mission, m);
    return dynamic_cast<Mission2*>(m);
  }

  // The game screen's tear-down of what a mission made: the helicopter, the
  // city with its waiting records, the units and the mission block.
  void endMission() {
    if (GameGlobals::player) {
      GameGlobals::player->release();
      GameGlobals::player = nullptr;
    }
    destroyCity();
    // Power-ups that never expire sleep as eggs on their layer when released.
    for (Node* layer : {GameGlobals::debrisLayer, GameGlobals::effectsLayer, GameGlobals::unitsLayer}) {
      while (layer->firstChild) layer->firstChild->release();
      releaseEggs(layer);
    }
    for (Node* c = GameGlobals::worldRoot->firstChild; c;) {
      Node* next = c->nextSibling;
      if (c != GameGlobals::cityRoot && c != GameGlobals::debrisLayer && c != GameGlobals::effectsLayer &&
          c != GameGlobals::unitsLayer)
        c->release();
      c = next;
    }
    // Actors that are not nodes end; delayed voices (the outcome's comes
    // 1.5 s late) fall due and, with no helicopter, go silently.
    for (int i = 0; i < 60; ++i) tick();
    if (GameGlobals::mission) {
      poolFree(GameGlobals::mission);
      GameGlobals::mission = nullptr;
    }
  }

  static void releaseEggs(Node* n) {
    while (Egg* e = n->eggs) {
      n->eggs = e->nextEgg;
      e->nextEgg = nullptr;
      e->release();
    }
  }

  // The invariants a mission's end must leave: no marker, no block.
  void expectCleanEnd() {
    endMission();
    EXPECT_EQ(GameGlobals::markers, nullptr);
    long now = chapterPoolBlocksInUse();
    if (now >= 0) {
      EXPECT_EQ(now, poolBefore);
    }
  }

  static std::vector<EggMod*> waitingRecords() {
    std::vector<EggMod*> out;
    for (Marker* m = GameGlobals::markers; m; m = m->next)
      if (auto* e = dynamic_cast<EggMod*>(m)) out.push_back(e);
    std::reverse(out.begin(), out.end());  // linked at the head: oldest last
    return out;
  }

  template <class T>
  static std::vector<T*> unitsOf() {
    std::vector<T*> out;
    for (Node* c = GameGlobals::unitsLayer->firstChild; c; c = c->nextSibling)
      if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    return out;
  }

  static void findAll(Node* n, std::vector<StuckDebris*>* out) {
    for (Node* c = n->firstChild; c; c = c->nextSibling) {
      if (auto* d = dynamic_cast<StuckDebris*>(c)) out->push_back(d);
      findAll(c, out);
    }
  }

  // Everything the rows of a set-up plan, found in the world as planned.
  void expectBuiltAsPlanned(i32 index) {
    using namespace chapter_rows;
    const MissionSetup& setup = setupFor(index);
    Planned plan[kMaxRows];
    MissionSeed seed(static_cast<u32>(index));
    planRows(setup.rows, setup.rowCount, GameGlobals::skillFactor, startPoint(setup), &seed, plan);

    std::vector<EggMod*> records = waitingRecords();
    std::vector<PowerUp*> powerUps = unitsOf<PowerUp>();
    std::vector<Cayuse*> cayuses = unitsOf<Cayuse>();
    std::reverse(cayuses.begin(), cayuses.end());  // index -1 appends: first made first
    std::vector<StuckDebris*> fires;
    findAll(GameGlobals::worldRoot, &fires);
    size_t r = 0, c = 0, f = 0, p = 0;
    const u32 respawn = static_cast<u32>(static_cast<i32>(GameGlobals::skillFactor * 50.0f * 30.0f));
    for (int i = 0; i < setup.rowCount; ++i) {
      const Planned& want = plan[i];
      const Row& row = *want.row;
      SCOPED_TRACE("row " + std::to_string(i));
      if (row.kind == RowKind::PowerUp) {
        ++p;
        auto at = std::find_if(powerUps.begin(), powerUps.end(), [&](PowerUp* u) {
          return u->kind == row.powerUp && u->placement.x == want.point.x && u->placement.z == want.point.z;
        });
        ASSERT_NE(at, powerUps.end()) << "power-up kind " << int(row.powerUp) << " at " << want.point.x << ", "
                                      << want.point.z;
        EXPECT_EQ((*at)->respawnTicks, respawn);
        EXPECT_EQ((*at)->expiryTick, 0u);
        continue;
      }
      if (row.kind == RowKind::Aircraft) {
        ASSERT_LT(c, cayuses.size());
        Cayuse* a = cayuses[c++];
        EXPECT_EQ(a->black, 1);
        EXPECT_EQ(a->kind, MarkerKind::Hostile);
        EXPECT_EQ(a->missionTag, -1);
        EXPECT_FLOAT_EQ(a->placement.x, want.point.x);
        EXPECT_FLOAT_EQ(a->placement.y, 100.0f);
        EXPECT_FLOAT_EQ(a->placement.z, want.point.z);
        continue;
      }
      if (row.kind == RowKind::Fire) {
        ASSERT_LT(f, fires.size());
        StuckDebris* d = fires[f++];
        EXPECT_EQ(d->life, 1800u);
        EXPECT_FLOAT_EQ(d->placement.x, want.point.x);  // its seed moves as it smokes
        EXPECT_FLOAT_EQ(d->placement.z, want.point.z);
        EXPECT_FLOAT_EQ(d->size, 2.0f);
        continue;
      }
      ASSERT_LT(r, records.size());
      EggMod* e = records[r++];
      EXPECT_FLOAT_EQ(e->position.x, missionAnchors[row.anchor].position[0]);
      EXPECT_FLOAT_EQ(e->position.z, missionAnchors[row.anchor].position[2]);
      EXPECT_EQ(e->kind, row.marker);
      expectRecord(e, want);
    }
    EXPECT_EQ(r, records.size());
    EXPECT_EQ(c, cayuses.size());
    EXPECT_EQ(f, fires.size());
    EXPECT_EQ(p, powerUps.size());
  }

  static void expectRecord(EggMod* e, const chapter_rows::Planned& want) {
    using chapter_rows::RowKind;
    const chapter_rows::Row& row = *want.row;
    switch (row.kind) {
      case RowKind::CarTarget: {
        auto* t = dynamic_cast<EggCarTarget*>(e);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->colour, row.colour);
        EXPECT_EQ(t->vehicleType, row.vehicleType);
        EXPECT_EQ(t->occupantLook, want.look);
        break;
      }
      case RowKind::ContainerTarget: {
        auto* t = dynamic_cast<EggContainerTarget*>(e);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->colour, -1);
        EXPECT_EQ(t->hitPointFactor, want.hitPoints);
        break;
      }
      case RowKind::CannonTarget: {
        auto* t = dynamic_cast<EggCannonTarget*>(e);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->hitPointFactor, want.hitPoints);
        break;
      }
      case RowKind::MeshTarget: {
        auto* t = dynamic_cast<EggGenMeshShadowTargetTarget*>(e);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->hitPoints, want.hitPoints);
        break;
      }
      case RowKind::LaunchDriving: {
        auto* t = dynamic_cast<EggLaunchDrivingCar*>(e);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->seed, want.seed);
        EXPECT_EQ(t->vehicleType, row.vehicleType);
        EXPECT_EQ(t->occupantLook, want.look);
        EXPECT_EQ(t->colour, row.colour);
        EXPECT_EQ(t->colour2, row.colour2);
        EXPECT_EQ(t->missionTag, row.tag);
        EXPECT_EQ(t->speedFactor, want.speed);
        EXPECT_EQ(t->hitPointFactor, want.hitPoints);
        EXPECT_EQ(t->oilOnly, 0);
        break;
      }
      case RowKind::LaunchRoaming: {
        auto* t = dynamic_cast<EggLaunchRoamingCar*>(e);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->seed, want.seed);
        EXPECT_EQ(t->vehicleType, row.vehicleType);
        EXPECT_EQ(t->occupantLook, want.look);
        EXPECT_EQ(t->missionTag, row.tag);
        EXPECT_EQ(t->speedFactor, want.speed);
        EXPECT_EQ(t->hitPointFactor, want.hitPoints);
        EXPECT_EQ(t->halfSize, row.spread);
        EXPECT_FLOAT_EQ(t->point.x, missionAnchors[row.anchor].position[0]);
        EXPECT_FLOAT_EQ(t->point.z, missionAnchors[row.anchor].position[2]);
        break;
      }
      case RowKind::LaunchMob: {
        auto* t = dynamic_cast<EggLaunchMob*>(e);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->seed, want.seed);
        EXPECT_EQ(t->count, row.count);
        EXPECT_EQ(t->look, row.look);
        EXPECT_EQ(t->missionTag, row.tag);
        EXPECT_EQ(t->alarmed, row.alarmed);
        EXPECT_EQ(t->spread, row.spread);
        EXPECT_EQ(t->speed, want.speed);
        EXPECT_EQ(t->hitPointFactor, want.hitPoints);
        EXPECT_EQ(t->ringRadius, -1.0f);
        break;
      }
      default:
        ADD_FAILURE() << "not a record";
    }
  }

  // The table check of one mission, then the live build against its plan
  // and the tear-down. targetsOf reads the mission's own count.
  void checkSetup(const SetupCase& c, i32 (*targetsOf)(Mission*)) {
    using namespace chapter_rows;
    SCOPED_TRACE("mission " + std::to_string(c.index));
    const MissionSetup& setup = setupFor(c.index);
    EXPECT_EQ(recordSignature(setup), c.records);

    GameGlobals::skillFactor = skillFactorFor(static_cast<u32>(c.index), GameGlobals::difficulty);
    Planned plan[kMaxRows];
    MissionSeed seed(static_cast<u32>(c.index));
    planRows(setup.rows, setup.rowCount, GameGlobals::skillFactor, startPoint(setup), &seed, plan);
    int draws = 0, powerUps = 0, aircraft = 0;
    for (int i = 0; i < setup.rowCount; ++i) {
      draws += plan[i].drawCount;
      powerUps += plan[i].row->kind == RowKind::PowerUp;
      aircraft += plan[i].row->kind == RowKind::Aircraft;
    }
    EXPECT_EQ(draws, c.draws);
    EXPECT_EQ(powerUps, c.powerUps);
    EXPECT_EQ(aircraft, c.aircraft);

    Mission2* m = start(c.index);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(targetsOf(m), c.targetsLeft);
    Chopper* ch = playerChopper();
    ASSERT_NE(ch, nullptr);
    const f32* over = missionAnchors[c.landed ? 0 : c.startAnchor].position;
    EXPECT_FLOAT_EQ(ch->placement.x, over[0]);
    EXPECT_FLOAT_EQ(ch->placement.y, c.landed ? 73.0486f : 100.0f);
    EXPECT_FLOAT_EQ(ch->placement.z, over[2]);
    EXPECT_EQ(ch->landed, c.landed);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(ch->ammo[i], c.loadout[i]) << "slot " << i;
    EXPECT_EQ(ch->weapon, c.weapon);
    EXPECT_EQ(ch->rifleRegen != 0, c.rifleRegen != 0);
    expectBuiltAsPlanned(c.index);
    expectCleanEnd();
  }
};
