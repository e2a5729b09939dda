// Decal budgets, oil slicks and the thrown canisters (gas grenade, oil
// can): eviction with its message, slick spreading and messages, settling,
// spilling, sinking, and a grenade without a wind detector.
#include "effects_fixture.h"

#include <vector>

#include "engine/collision.h"
#include "engine/message.h"

namespace {

// A solid box recording the messages it is given.
class Slab : public SolidBox {
public:
  // Not owned: these point at the fixture's vectors, and a slab left with nulls records nothing.
  // Several slabs can share the vectors, so a message that reaches two slabs is entered twice.
  std::vector<u8>* types = nullptr;
  std::vector<Node*>* senders = nullptr;
  std::vector<Box>* areas = nullptr;

  using SolidBox::SolidBox;
  // One message adds an entry to each vector that is set, so the same index in types, senders and
  // areas describes the same message.
  void onMessage(Message* m) override {
    if (types) types->push_back(m->type);
    if (senders) senders->push_back(m->sender);
    if (areas) areas->push_back(m->area);
  }
};

class DecalsTest : public EffectsTest {
protected:
  // The index match between the three vectors holds only while a test clears them together. A test
  // that clears just some of them can no longer look up a sender by the position of its type.
  std::vector<u8> types;
  std::vector<Node*> senders;
  std::vector<Box> areas;

  // The half height is 1 and the centre lies 1 below topY, so the top face is exactly at topY:
  // floorAt(20) is centred at 19 and spans 18 to 20. It reaches 100 to each side in x and z.
  Slab* floorAt(f32 topY, u32 kinds = CollisionKind::Solid) {
    auto* s = attach<Slab>(GameGlobals::unitsLayer, 0.0f, topY - 1.0f, 0.0f, 100.0f, 1.0f, 100.0f, kinds);
    s->types = &types;
    s->senders = &senders;
    s->areas = &areas;
    return s;
  }
  // A box around the ground level that only listens, as units standing
  // in the gas or the oil would.
  Slab* listener() {
    // No kind bits are set, and the box spans -5 to 5 in height, so it takes in messages sent just
    // above the street.
    auto* s = attach<Slab>(GameGlobals::unitsLayer, 0.0f, 0.0f, 0.0f, 50.0f, 5.0f, 50.0f, 0u);
    s->types = &types;
    s->senders = &senders;
    s->areas = &areas;
    return s;
  }
  void TearDown() override {
    removePlayer();
    for (Node* layer : {GameGlobals::debrisLayer, GameGlobals::effectsLayer, GameGlobals::unitsLayer})
      while (layer->firstChild) layer->firstChild->release();
    EffectsTest::TearDown();
  }
  static void ticks(int n) {
    for (int i = 0; i < n; i++) tick();
  }
  static Placement at(f32 x, f32 y, f32 z) {
    Placement p;
    placementAt(&p, x, y, z);
    return p;
  }
};

// Only the first letter of kind is looked at: h for Bullethole, s for StuckDebris, o for OilPool;
// another letter counts nothing. Direct children alone are counted, so pass the node that holds
// the pieces.
int countOf(Node* parent, const char* kind) {
  int n = 0;
  for (Node* c = parent->firstChild; c; c = c->nextSibling) {
    if (kind[0] == 'h' && dynamic_cast<Bullethole*>(c)) n++;
    if (kind[0] == 's' && dynamic_cast<StuckDebris*>(c)) n++;
    if (kind[0] == 'o' && dynamic_cast<OilPool*>(c)) n++;
  }
  return n;
}

}  // namespace

TEST_F(DecalsTest, TheTwentySixthStuckPieceEvictsTheOldestWhichTellsItsNode) {
  Slab* wall = floorAt(0);
  std::vector<StuckDebris*> pieces;
  for (int i = 0; i < 26; i++) {
    const Vec3 p{(f32)i, 0.1f, 0};
    auto* piece = poolNew<StuckDebris>(&p, (u32)i, 1.0f);
    piece->attachTo(wall, 0, 1, 0);
    pieces.push_back(piece);
  }
  // The budget holds 25, so attaching pieces[25] pushes out pieces[0]. That pointer is dead from
  // here on and may only be compared, not followed.
  EXPECT_EQ(countOf(wall, "stuck"), 25);
  EXPECT_TRUE(BudgetList::contains(&GameGlobals::stuckDebrisBudget, pieces[1]));
  // 26 attachments, then one removal: the first piece's.
  const int attached = (int)std::count(types.begin(), types.end(), MessageType::ChildAttached);
  const int removed = (int)std::count(types.begin(), types.end(), MessageType::ChildRemoved);
  EXPECT_EQ(attached, 26);
  ASSERT_EQ(removed, 1);
  const auto it = std::find(types.begin(), types.end(), MessageType::ChildRemoved);
  // The position found in types can be used in senders because nothing has been cleared since the
  // wall was made.
  EXPECT_EQ(senders[it - types.begin()], (Node*)pieces[0]);
  // Its smoke line stays and fades on its own: one line per piece made.
  int lines = 0;
  for (Node* c = GameGlobals::effectsLayer->firstChild; c; c = c->nextSibling)
    if (dynamic_cast<Line3D*>(c)) lines++;
  // No tick runs in this test, so no line has had time to fade and the evicted piece's line is
  // still counted.
  EXPECT_EQ(lines, 26);
  EXPECT_EQ(GameGlobals::stuckDebrisBudget.free, 0);
  // A released piece gives its place back.
  pieces[25]->release();
  EXPECT_EQ(GameGlobals::stuckDebrisBudget.free, 1);
}

TEST_F(DecalsTest, TheFiftyFirstBulletHoleEvictsTheOldest) {
  std::vector<Bullethole*> holes;
  for (int i = 0; i < 51; i++) {
    const Vec3 p{(f32)i, 0.05f, 0};
    auto* h = poolNew<Bullethole>(&p, 0.1f);
    h->attachTo(nullptr, 0, 1, 0);
    holes.push_back(h);
  }
  // Null target: under the debris layer, in world coordinates.
  EXPECT_EQ(countOf(GameGlobals::debrisLayer, "holes"), 50);
  EXPECT_FLOAT_EQ(holes[50]->placement.x, 50.0f);
  bool oldestThere = false;
  // The search goes by address because holes[0] has been released and must not be read.
  for (Node* c = GameGlobals::debrisLayer->firstChild; c; c = c->nextSibling) oldestThere |= (c == holes[0]);
  EXPECT_FALSE(oldestThere);
  // The tail is the next to be evicted. With holes[0] gone it is holes[1], so new holes join at
  // the other end.
  EXPECT_EQ(GameGlobals::bulletholeBudget.tail, static_cast<BudgetObject*>(holes[1]));
}

TEST_F(DecalsTest, StuckPieceSmokesForItsLifeScaledByDensity) {
  const struct {
    f32 size, density;
    u32 life;
  } rows[] = {{1.0f, 1.0f, 300}, {1.0f, 0.25f, 75}, {1.0f, 0.5f, 150}, {1.4f, 1.0f, 419}, {0.7f, 0.25f, 52}};
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << "size " << r.size << " density " << r.density);
    // Set before the piece is made, since its life is compared before a tick has run. The base
    // TearDown puts the density back to 1.
    GameGlobals::effectDensity = r.density;
    const Vec3 p{0, 1, 0};
    auto* piece = poolNew<StuckDebris>(&p, 7u, r.size);
    piece->attachTo(nullptr, 0, 1, 0);
    EXPECT_EQ(piece->life, r.life);
    // This stops one tick short of the end: with a life of 300 the piece is still listed after 299
    // ticks and unlisted after the next.
    ticks((int)r.life - 1);
    EXPECT_TRUE(isListed(piece));
    tick();
    EXPECT_FALSE(isListed(piece)) << "a cold fragment stops acting";
    EXPECT_EQ(piece->smoke, nullptr);
    // A cold piece leaves the actor list but stays a node, so it has to be released by hand before
    // the next row.
    piece->release();
  }
}

TEST_F(DecalsTest, OilSlickSpreadsSendsOilAndFadesAway) {
  Slab* street = listener();
  const Vec3 p{0, 0.3f, 0};
  auto* slick = poolNew<OilPool>(&p, 99u, 0.5f, 0.3f, 0.1f, 8.0f);
  Node::addChild(GameGlobals::unitsLayer, slick, false, -1, true);
  (void)street;
  std::vector<std::pair<u32, f32>> messages;  // age, half width
  // The bound lies beyond the expected end near 1200. A slick that never goes away leaves the loop
  // normally and fails the last check.
  for (u32 age = 1; age <= 1300; age++) {
    tick();
    if (!areas.empty()) {
      const Box b = areas.back();
      EXPECT_EQ(types.back(), MessageType::Oil);
      EXPECT_FLOAT_EQ(b.min[1], b.max[1]);  // flat
      messages.push_back({age, (b.max[0] - b.min[0]) / 2});
      // Emptied after each message, so that a non-empty vector means a message from the current
      // tick and age is its true time.
      areas.clear();
      types.clear();
    }
    if (countOf(GameGlobals::unitsLayer, "oil") == 0) {
      EXPECT_NEAR((f64)age, 1200.0, 1.0);
      break;
    }
  }
  ASSERT_FALSE(messages.empty());
  for (const auto& m : messages) {
    SCOPED_TRACE(m.first);
    // The half width grows evenly to 8 over 60 ticks, but the message area is at least 3: age 15
    // gives 2, raised to 3; age 30 gives 4; from age 60 it stays 8.
    const f32 grown = m.first < 60 ? 8.0f * m.first / 60.0f : 8.0f;
    EXPECT_NEAR(m.second, grown > 3 ? grown : 3.0f, 1e-3);
    EXPECT_LT(m.first, 901u) << "no message once alpha is down to 0.2";
  }
  EXPECT_EQ(countOf(GameGlobals::unitsLayer, "oil"), 0);
}

TEST_F(DecalsTest, GrenadeBouncesAndSettlesOnFlatGroundAndGasses) {
  floorAt(0);
  listener();
  const Placement p = at(0, 5, 0);
  const Vec3 throwV{0.3f, 0.2f, 0};
  auto* g = poolNew<GasBomb>(&p, &throwV);
  Node::addChild(GameGlobals::debrisLayer, g, false, -1, true);
  int i = 0;
  while (!g->settled && i < 400) {
    tick();
    i++;
  }
  EXPECT_TRUE(g->settled);
  EXPECT_GE(g->placement.y, 0.0f);
  // Gas sent while the grenade was still moving is subtracted, so only the 80 ticks below count.
  // Floor and listener share the vector, so a message heard by both counts twice: roughly 10 sends
  // may show as 20.
  const int gasBefore = (int)std::count(types.begin(), types.end(), MessageType::Gas);
  ticks(80);
  const int gas = (int)std::count(types.begin(), types.end(), MessageType::Gas) - gasBefore;
  EXPECT_GT(gas, 2);   // about one tick in eight
  EXPECT_LT(gas, 25);
  // Silent and gas-free for its last 150 ticks, gone at 750.
  while (g->life > 150) tick();
  types.clear();
  // With life at 150, 149 ticks leave the grenade present and the next one releases it. After that
  // g is only compared by address.
  ticks(149);
  EXPECT_EQ(std::count(types.begin(), types.end(), MessageType::Gas), 0);
  tick();
  bool there = false;
  for (Node* c = GameGlobals::debrisLayer->firstChild; c; c = c->nextSibling) there |= (c == g);
  EXPECT_FALSE(there);
}

TEST_F(DecalsTest, GrenadeWithoutWindDetectorStillGassesAndReleases) {
  // The detector could not be made: the wind is taken as zero, its
  // reference steps are skipped, and the release does not touch it.
  floorAt(0);
  listener();
  const Placement p = at(0, 0.5f, 0);
  const Vec3 still{0, 0, 0};
  auto* g = poolNew<GasBomb>(&p, &still);
  // Released and set to null together, before the first tick, so the grenade never acts with a
  // pointer to a released detector.
  g->windDetector->release();
  g->windDetector = nullptr;
  Node::addChild(GameGlobals::debrisLayer, g, false, -1, true);
  ticks(40);
  ASSERT_FALSE(areas.empty());
  const Box b = areas.back();
  // With no wind to shift it, the gas area stays centred on the grenade.
  EXPECT_NEAR((b.min[0] + b.max[0]) / 2, g->placement.x, 1e-4);
  EXPECT_NEAR((b.min[2] + b.max[2]) / 2, g->placement.z, 1e-4);
  g->release();
  ticks(100);  // its puffs end without a detector to drop
}

TEST_F(DecalsTest, CanistersFallingIntoWaterSinkAtOnce) {
  // The water surface: the canister is gone on the tick it strikes, and no
  // bounce runs after that (it would read a released block).
  for (int kind = 0; kind < 2; kind++) {
    SCOPED_TRACE(kind ? "oil can" : "gas grenade");
    Slab* pond = floorAt(0, CollisionKind::Solid | CollisionKind::Water);
    const Placement p = at(0, 2, 0);
    const Vec3 down{0, -0.5f, 0};
    // Both branches are cast to Node* because the conditional needs one common type.
    Node* can = kind ? (Node*)poolNew<OilBomb>(&p, &down) : (Node*)poolNew<GasBomb>(&p, &down);
    Node::addChild(GameGlobals::debrisLayer, can, false, -1, true);
    int acts = 0;
    bool there = true;
    while (there && acts < 20) {
      tick();
      acts++;
      there = false;
      for (Node* c = GameGlobals::debrisLayer->firstChild; c; c = c->nextSibling) there |= (c == can);
    }
    EXPECT_FALSE(there);
    // From height 2 at 0.5 per tick, the surface is about four ticks away.
    EXPECT_LE(acts, 5);
    // A second impact would mean that a bounce ran after the strike.
    EXPECT_EQ(std::count(types.begin(), types.end(), MessageType::Impact), 1);
    types.clear();
    senders.clear();
    areas.clear();
    ticks(100);  // the splash and the puffs run out
    // Otherwise the second round would have two ponds writing to the same vectors, and its impact
    // could be counted twice.
    pond->release();
  }
}

TEST_F(DecalsTest, OilCanSpillsEverSmallerSlicksOnTheStreet) {
  floorAt(0);
  const Placement p = at(0, 20, 0);
  const Vec3 v{0.2f, 0, 0};
  auto* can = poolNew<OilBomb>(&p, &v);
  Node::addChild(GameGlobals::debrisLayer, can, false, -1, true);
  std::vector<f32> radii;
  for (int i = 0; i < 400 && !can->settled; i++) {
    const int before = countOf(GameGlobals::debrisLayer, "oil");
    tick();
    // A higher count shows that a slick was made this tick. The cast is unchecked and relies on a
    // new slick being placed first in the layer.
    if (countOf(GameGlobals::debrisLayer, "oil") > before) radii.push_back(static_cast<OilPool*>(GameGlobals::debrisLayer->firstChild)->radius);
  }
  ASSERT_FALSE(radii.empty());
  EXPECT_GE(radii[0], 6.0f);
  EXPECT_LE(radii[0], 8.4f);
  for (size_t i = 1; i < radii.size(); i++) EXPECT_LT(radii[i], radii[i - 1]);
  EXPECT_LE(can->oil, 8.0f);
}

TEST_F(DecalsTest, OilCanOnAHighRoofSpillsOnlyWhenTheRoofIsLandable) {
  const struct {
    u32 kinds;
    bool spills;
  } rows[] = {{CollisionKind::Solid, false}, {CollisionKind::Solid | CollisionKind::Landable, true}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.spills ? "landable roof" : "plain roof");
    Slab* roof = floorAt(20, r.kinds);
    const Placement p = at(0, 25, 0);
    const Vec3 v{0, 0, 0};
    auto* can = poolNew<OilBomb>(&p, &v);
    Node::addChild(GameGlobals::debrisLayer, can, false, -1, true);
    ticks(60);
    // A plain solid floor at height 0 does take oil in the test above, so at height 20 the
    // Landable bit makes the difference.
    EXPECT_EQ(countOf(GameGlobals::debrisLayer, "oil") > 0, r.spills);
    can->release();
    while (GameGlobals::debrisLayer->firstChild) GameGlobals::debrisLayer->firstChild->release();
    roof->release();
  }
}

TEST_F(DecalsTest, KickedCanisterFliesAgainOnlyWithinTheBlastRadius) {
  const Placement p = at(10, 0.5f, 0);
  const Vec3 still{0, 0, 0};
  auto* g = poolNew<OilBomb>(&p, &still);
  Node::addChild(GameGlobals::debrisLayer, g, false, -1, true);
  // Set by hand, as no tick runs here: both blasts act on the canister directly while the message
  // is delivered.
  g->settled = 1;
  const Vec3 far{50, 0.5f, 0};
  // The canister is at x = 10, so this blast is 40 away, outside its radius of 30. The second one
  // is 10 away, and its push points along +x, away from the centre.
  MessageBlast miss(&far, 30.0f, 15.0f, 8.0f);
  GameGlobals::worldRoot->receive(&miss);
  EXPECT_EQ(g->settled, 1);
  const Vec3 centre{0, 0.5f, 0};
  MessageBlast hit(&centre, 30.0f, 15.0f, 8.0f);
  GameGlobals::worldRoot->receive(&hit);
  EXPECT_EQ(g->settled, 0);
  EXPECT_NEAR(g->velocity.x, 0.32f, 1e-5);
  EXPECT_FLOAT_EQ(g->velocity.y, 0.2f);
}

TEST_F(DecalsTest, SmokeEmitterChecksForSparksLessOftenFarFromTheHelicopter) {
  // sparkRate 2 makes a spark at every check, 0 never. Beyond 100 units a
  // check is followed by (distance - 100) / 5 skipped ticks, at most 60.
  const struct {
    f32 distance, sparkRate;
    // The first check falls on tick 1. At 400 the skip is 60, so checks come every 61 ticks: 610 /
    // 61 = 10. At 150 the skip is 10, giving ticks 1, 12 and so on to 606, which is 56 checks.
    int sparks;  // over 610 ticks
  } rows[] = {{400, 2, 10}, {100, 2, 610}, {50, 2, 610}, {50, 0, 0}, {150, 2, 56}};
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << "distance " << r.distance << " rate " << r.sparkRate);
    makePlayer({r.distance, 0, 0});
    const Vec3 p{0, 0, 0};
    auto* e = poolNew<SmokeEmitter>(&p, 11u);
    e->attachTo(nullptr, 0, 1, 0);
    e->sparkRate = r.sparkRate;
    e->setColour(80, 80, 80, 200);
    int sparks = 0;
    for (int i = 0; i < 610; i++) {
      tick();
      for (Node* c = GameGlobals::effectsLayer->firstChild; c; c = c->nextSibling)
        if (auto* x = dynamic_cast<Explo*>(c)) {
          // Sparks from earlier ticks have acted and moved past age 0, so each spark is counted
          // once although the whole layer is walked every tick.
          if (x->age == 0) sparks++;  // made this tick, not yet acted
        }
    }
    EXPECT_EQ(sparks, r.sparks);
    e->release();
    while (GameGlobals::effectsLayer->firstChild) GameGlobals::effectsLayer->firstChild->release();
    // removePlayer only clears the pointers, so the node must be released first, while
    // playerStandIn still points to it. No tick runs in between to read the stale player.
    playerStandIn->release();
    removePlayer();
  }
}
