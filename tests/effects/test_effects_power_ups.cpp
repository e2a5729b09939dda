// Power-ups: lifetime, respawn after a pickup, the egg they leave when their
// area goes, and the pickup query that only finds them while wanted.
#include "tests/effects/effects_fixture.h"

#include "engine/marker.h"
#include "rules/mission.h"

namespace {

class CountingMission : public Mission {
public:
  int collected = 0;
  void onPowerUpCollected(i32) override { ++collected; }
};

// Two fixed answers for the powerUpWanted hook, which takes a power-up kind; both ignore it, so a
// test switches every kind on or off at once.
bool wantAll(u8) { return true; }
bool wantNone(u8) { return false; }

class PowerUpTest : public EffectsTest {
protected:
  CountingMission* mission = nullptr;
  void SetUp() override {
    EffectsTest::SetUp();
    mission = poolNew<CountingMission>();
    GameGlobals::mission = mission;
    powerUpWanted = wantAll;
  }
  // The base teardown runs first, while the mission and the hook are still installed. The mission
  // is freed only after the global stops pointing at it, and the marker list is emptied so that
  // the next test counts from zero.
  void TearDown() override {
    EffectsTest::TearDown();
    powerUpWanted = nullptr;
    GameGlobals::mission = nullptr;
    poolFree(mission);
    GameGlobals::markers = nullptr;
  }
  // Attaches before updating the transform, so the parent is already in place when it is computed.
  // Tests rely on the fixed position (10, 5, 20).
  PowerUp* make(Node* parent, u8 kind, u32 life, u32 respawn) {
    const Placement at = {10, 5, 20, 0, 0, 0};
    PowerUp* p = poolNew<PowerUp>(&at, kind, life, respawn);
    Node::addChild(parent, p, false, -1, true);
    p->updateTransform(true);
    return p;
  }
  static int markerCount() {
    int n = 0;
    for (Marker* m = GameGlobals::markers; m; m = m->next) ++n;
    return n;
  }
};

struct Recorder : ColCallback {
  int hits = 0;
  void onHit(const CollisionHit*) override { ++hits; }
};

TEST_F(PowerUpTest, ALifetimeEndsAtTheFirstActAfterItAndLeavesNoEgg) {
  GameGlobals::tick = 1000;
  make(GameGlobals::unitsLayer, PowerUpKind::Fuel, 450, 0);
  EXPECT_EQ(markerCount(), 1);
  int ticks = 0;
  // Born at tick 1000 with 450 to live, it is still there at 1450 and goes at 1451, after 451
  // passes. The bound of 600 ends the loop if it never goes.
  while (childCount(GameGlobals::unitsLayer) && ticks < 600) {
    tick();
    ++ticks;
  }
  EXPECT_EQ(GameGlobals::tick, 1451u);
  EXPECT_EQ(GameGlobals::unitsLayer->eggs, nullptr);
  EXPECT_EQ(markerCount(), 0);
}

TEST_F(PowerUpTest, PickUpSparklesRespawnsUnwatchedAndTellsTheMissionOnce) {
  makePlayer({0, 50, 0});
  PowerUp* p = make(GameGlobals::unitsLayer, PowerUpKind::Rockets, 0, 90);
  p->notifyMission = 1;
  tick();  // it leaves the actor list on its first turn
  EXPECT_FALSE(p->isLinked());
  // Counted just before the pickup, so the difference of 11 is what pickUp alone adds to the
  // layer.
  const int effects = childCount(GameGlobals::effectsLayer);
  p->pickUp();
  EXPECT_EQ(childCount(GameGlobals::effectsLayer) - effects, 11);
  EXPECT_EQ(mission->collected, 1);
  EXPECT_EQ(GameGlobals::unitsLayer->eggs, nullptr) << "a picked-up power-up leaves no egg";
  // Ninety ticks match the respawn delay given to make. The search below then looks for a new
  // object, as p is not used after its pickup.
  for (int i = 0; i < 90; ++i) tick();
  PowerUp* back = nullptr;
  for (Node* n = GameGlobals::unitsLayer->firstChild; n; n = n->nextSibling)
    if (PowerUp* q = dynamic_cast<PowerUp*>(n)) back = q;
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->kind, PowerUpKind::Rockets);
  EXPECT_EQ(back->notifyMission, 0);
  EXPECT_EQ(back->respawnTicks, 90u);
  EXPECT_FLOAT_EQ(back->placement.x, 10.0f);
  back->pickUp();
  EXPECT_EQ(mission->collected, 1) << "the respawned one is not watched";
}

TEST_F(PowerUpTest, ReleasedWithItsAreaItSleepsAsAnEggAndHatchesBack) {
  Node* area = attach<Node>(GameGlobals::unitsLayer);
  PowerUp* p = make(area, PowerUpKind::Repair, 0, 30);
  p->notifyMission = 1;
  // Read before release, since p must not be touched afterwards; the egg has to carry the same id.
  const u16 id = p->childId;
  p->release();
  EggPowerUp* egg = dynamic_cast<EggPowerUp*>(area->eggs);
  ASSERT_NE(egg, nullptr);
  EXPECT_EQ(egg->childId, id);
  EXPECT_EQ(egg->Marker::kind, MarkerKind::Repair) << "still on the radar";
  EXPECT_EQ(markerCount(), 1);
  // Takes the egg off its area's list by hand, then hatches it directly with the id it was stored
  // under.
  area->eggs = nullptr;
  egg->hatch(area, id);
  PowerUp* again = dynamic_cast<PowerUp*>(area->firstChild);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->kind, PowerUpKind::Repair);
  EXPECT_EQ(again->notifyMission, 1);
  EXPECT_EQ(again->respawnTicks, 30u);
  EXPECT_EQ(markerCount(), 1) << "the marker moved from the egg to the power-up";
}

TEST_F(PowerUpTest, OnlyPickupQueriesFindItAndOnlyWhileWanted) {
  PowerUp* p = make(GameGlobals::unitsLayer, PowerUpKind::Fuel, 0, 0);
  struct Case {
    const char* name;
    u32 mask;
    bool (*wanted)(u8);
    int hits;
  } cases[] = {
      {"pickup, wanted", CollisionKind::Pickup, wantAll, 1},
      {"pickup, not wanted", CollisionKind::Pickup, wantNone, 0},
      {"solid", CollisionKind::Solid, wantAll, 0},
  };
  // The sweep is the same in each case and has the power-up's position as one of its points, so
  // only the mask and the hook can change the result. A new Recorder each time keeps hits from
  // adding up.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    powerUpWanted = k.wanted;
    Recorder r;
    CollisionQuery q;
    makeSweepQuery(&q, {10, 20, 30}, {10, 5, 20}, {1, 1, 1}, &r, k.mask);
    p->collide(&q);
    EXPECT_EQ(r.hits, k.hits);
  }
}

}  // namespace
