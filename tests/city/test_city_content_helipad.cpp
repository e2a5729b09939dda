// Landing pads: only landings reach them, a target pad reacts once, and a
// target pad that leaves the window comes back with its id, its radar
// marker and its hidden state.
#include <gtest/gtest.h>

#include "city/helipad.h"
#include "effects/explo.h"
#include "engine/collision.h"
#include "engine/egg.h"
#include "engine/globals.h"
#include "engine/gfx/renderer.h"
#include "engine/platform_state.h"
#include "engine/marker.h"
#include "engine/message.h"
#include "engine/pool.h"
#include "tests/city/recording_mission.h"

namespace {

// Runs helipads through landing messages, release and rebuilding, and collision queries, all
// inside a small scene made afresh for each test. The fixture hangs a roof and an effects layer
// under one world node and publishes them, with a recording mission, through GameGlobals. The
// tests then read results back from the mission's recorded calls, the effects layer's children,
// the roof's egg list and the global marker list. Since those globals are shared, each test has to
// end with its markers gone, which TearDown checks once the world is released.
int markerCount() {
  int n = 0;
  for (Marker* m = GameGlobals::markers; m; m = m->next) n++;
  return n;
}

int childCount(Node* n) {
  int k = 0;
  for (Node* c = n->firstChild; c; c = c->nextSibling) k++;
  return k;
}

// Counts hits but keeps only the kinds of the latest one, so kinds is meaningful on its own only
// when a single hit is expected.
struct HitCounter : ColCallback {
  int hits = 0;
  u32 kinds = 0;
  void onHit(const CollisionHit* hit) override {
    hits++;
    kinds = hit->kinds;
  }
};

class HelipadTest : public ::testing::Test {
protected:
  RecordingMission mission;
  Node* world = nullptr;
  Node* roof = nullptr;

  void SetUp() override {
    GameGlobals::resetToStart();
    Platform::resetToStart();
    if (!gPoolTable) gPoolTable = new PoolTable();
    GameGlobals::mission = &mission;
    // The pad's blast faces the camera, so a renderer (without a render
    // target: there is no GL here) must exist.
    Platform::renderTargetSupported = 0;
    // Created once and kept for later tests, like the pool table. The render target setting above
    // comes after the platform reset and before this first construction.
    if (!gRenderer) gRenderer = new Renderer;
    world = poolNew<Node>();
    GameGlobals::worldRoot = world;
    GameGlobals::effectsLayer = poolNew<Node>();
    Node::addChild(world, GameGlobals::effectsLayer, false, -1, true);
    roof = poolNew<Node>(100.0f, 40.0f, -60.0f, 0.0f, 90.0f, 0.0f);
    Node::addChild(world, roof, false, -1, true);
  }
  void TearDown() override {
    // The roof and effects layer hang below the world and get no release of their own here. The
    // globals are cleared afterwards because they would otherwise point at released nodes, and at
    // a mission that dies with the fixture.
    world->release();
    GameGlobals::worldRoot = nullptr;
    GameGlobals::effectsLayer = nullptr;
    GameGlobals::mission = nullptr;
    EXPECT_EQ(GameGlobals::markers, nullptr);
    GameGlobals::actors = nullptr;
  }
  // Builds a pad under the roof with the given child id, then makes it a target by setting
  // mustLand and giving it a landing marker. A pad made without this helper stays ordinary.
  Helipad* targetPad(int id) {
    Placement p{5.0f, 0.0f, 3.0f, 0.0f, 0.0f, 0.0f};
    Helipad* pad = poolNew<Helipad>(&p);
    Node::addChild(roof, pad, false, id, true);
    pad->mustLand = 1;
    Marker::setKind(pad, MarkerKind::LandingPad);
    return pad;
  }
};

TEST_F(HelipadTest, OnlyALandingOnATargetPadCountsAndOnlyOnce) {
  Placement p{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
  Helipad* plain = poolNew<Helipad>(&p);
  Node::addChild(roof, plain, false, -1, true);
  Message landed(MessageType::LandedOn, nullptr, 1);
  plain->receive(&landed);
  EXPECT_TRUE(mission.calls.empty());
  EXPECT_EQ(childCount(GameGlobals::effectsLayer), 0);

  Helipad* pad = targetPad(7);
  // Blasts and impacts never reach a pad.
  for (u8 type : {MessageType::Blast, MessageType::Impact}) {
    Message m(type, nullptr, 1);
    pad->receive(&m);
  }
  EXPECT_EQ(pad->mustLand, 1);
  pad->receive(&landed);
  EXPECT_EQ(pad->mustLand, 0);
  EXPECT_EQ(pad->kind, MarkerKind::None);
  EXPECT_EQ(markerCount(), 0);
  ASSERT_EQ(mission.callsOf(RecordingMission::Hook::MustLandLanding).size(), 1u);
  EXPECT_EQ(childCount(GameGlobals::effectsLayer), 11);  // ten sparkles and a flash
  // The same message again: mustLand is already 0, so the mission still has one recorded call and
  // the layer still has 11 children.
  pad->receive(&landed);
  EXPECT_EQ(mission.callsOf(RecordingMission::Hook::MustLandLanding).size(), 1u);
  EXPECT_EQ(childCount(GameGlobals::effectsLayer), 11);
}

TEST_F(HelipadTest, TargetPadComesBackFromItsEgg) {
  const struct {
    const char* name;
    bool hidden;
  } cases[] = {{"shown", false}, {"hidden", true}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    Helipad* pad = targetPad(12);
    if (k.hidden) pad->clearPassFlags(PassFlag::Draw);
    Vec3 at;
    // Read before the release, since the pad must not be touched afterwards.
    pad->getPosition(&at);
    pad->release();
    // The egg keeps the pad on the radar while it is gone.
    ASSERT_NE(roof->eggs, nullptr);
    EXPECT_EQ(roof->eggs->childId, 12);
    EXPECT_EQ(markerCount(), 1);
    Egg* egg = roof->takeEgg(12);
    egg->hatch(roof, 12);
    EXPECT_EQ(roof->eggs, nullptr);
    // The old pad is gone, so the rebuilt one is expected as the roof's first child.
    Helipad* back = dynamic_cast<Helipad*>(roof->firstChild);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->childId, 12);
    EXPECT_EQ(back->mustLand, 1);
    EXPECT_EQ(back->kind, MarkerKind::LandingPad);
    EXPECT_EQ(markerCount(), 1);
    EXPECT_EQ((back->passFlags & PassFlag::Draw) == 0, k.hidden);
    Vec3 now;
    back->getPosition(&now);
    EXPECT_NEAR(now.x, at.x, 1e-3f);
    EXPECT_NEAR(now.y, at.y, 1e-3f);
    EXPECT_NEAR(now.z, at.z, 1e-3f);
    back->release();
    // The rebuilt pad is a target again, so it leaves an egg again.
    ASSERT_NE(roof->eggs, nullptr);
    egg = roof->takeEgg(12);
    // Releasing the egg without hatching it drops the marker too, so the next case starts with no
    // egg and no marker.
    egg->release();
    EXPECT_EQ(markerCount(), 0);
  }
  // An ordinary pad leaves nothing.
  Placement p{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
  Helipad* plain = poolNew<Helipad>(&p);
  // It has an id, 3, as target pads do, but neither mustLand nor a marker kind is set.
  Node::addChild(roof, plain, false, 3, true);
  plain->release();
  EXPECT_EQ(roof->eggs, nullptr);
}

TEST_F(HelipadTest, PadIsLandableAtItsSurfaceOnly) {
  Placement p{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
  Helipad* pad = poolNew<Helipad>(&p);
  Node::addChild(roof, pad, false, -1, true);
  EXPECT_NEAR(pad->box.max[1], pad->box.min[1], 1e-4f);
  const struct {
    f32 y;
    u32 mask;
    int hits;
  } cases[] = {{0.06f, CollisionKind::Landable, 1}, {0.06f, CollisionKind::Metal, 1}, {0.06f, CollisionKind::Glass, 0},
               {0.4f, CollisionKind::Solid, 0}};
  for (const auto& k : cases) {
    SCOPED_TRACE("y " + std::to_string(k.y) + " mask " + std::to_string(k.mask));
    HitCounter cb;
    CollisionQuery q;
    // The pad sits at the roof's origin, so y 0.06 queries at height 40.06 and 0.4 at 40.4. The
    // Glass row shares its height with the two hits, so only its mask can make it miss.
    makePointQuery(&q, Vec3{100.0f, 40.0f + k.y, -60.0f}, Vec3{0.05f, 0.05f, 0.05f}, &cb, k.mask);
    world->collideTree(&q);
    EXPECT_EQ(cb.hits, k.hits);
    if (k.hits) {
      // The same value is expected for the Landable and the Metal mask, so the hit reports the
      // surface's kinds and not just the bit asked for.
      EXPECT_EQ(cb.kinds, 0x2au);
    }
  }
}

}  // namespace
