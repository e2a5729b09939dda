// The mine: its countdown and beeps, the proximity rule that shortens the
// count, how it bounces and settles, and the pushes of blasts.
#include "weapons_fixture.h"
#include "weapons/mine.h"

#include <vector>

namespace {

// A hostile unit that reports a chosen point to any query for hostiles.
class HostileAt : public Node {
public:
  Vec3 report;
  explicit HostileAt(Vec3 p) : report(p) { passFlags |= PassFlag::Collide; }
  void collide(CollisionQuery* q) override {
    if (!(q->mask & CollisionKind::Hostile)) return;
    CollisionHit h{};
    h.point = report;
    h.kinds = CollisionKind::Hostile;
    h.node = this;
    h.query = q;
    q->callback->onHit(&h);
  }
};

Mine* dropMine(Vec3 p, Vec3 v) {
  Placement pl;
  placementAt(&pl, p.x, p.y, p.z);
  auto* m = poolNew<Mine>(&pl, &v);
  Node::addChild(GameGlobals::unitsLayer, m, false, -1, true);
  return m;
}

}  // namespace

TEST_F(WeaponsTest, MineLeftAloneDetonatesAfter920TicksWithItsBeepsAndDisplay) {
  auto* witness = attach<RecordingTarget>(GameGlobals::unitsLayer, 0.0f, 0.0f, 0.0f, 1.0f);
  witness->kinds = 0;
  Mine* m = dropMine({0, 3, 0}, {0, 0, 0});
  EXPECT_EQ(m->secondsShown(), 31u);
  std::vector<int> lastBeeps;  // ticks left at the start of each beeping act
  int acts = 0;
  // The mine is read only while it still counts; its 920th act sets it off.
  for (u16 c = m->countdown; acts < 920; acts++) {
    ASSERT_EQ(m->countdown, 920 - acts);
    c = m->countdown;
    if (Mine::beepsAt(c) && c < 40) lastBeeps.push_back(c);
    tick();
    if (c == 1) break;
  }
  EXPECT_EQ(acts, 919);  // counted from 0: the 920th act
  const u32 detonated = GameGlobals::tick;
  ticks(10);
  EXPECT_EQ(lastBeeps, (std::vector<int>{39, 24, 16, 9, 8}));
  ASSERT_EQ(witness->blasts.size(), 1u);
  EXPECT_EQ(witness->blasts[0].tick - detonated, 6u);  // 0.2 s
  ASSERT_EQ(witness->blasts.size(), 1u);
  EXPECT_FLOAT_EQ(witness->blasts[0].radius, 50.0f);
  EXPECT_FLOAT_EQ(witness->blasts[0].force, 30.0f);
  EXPECT_FLOAT_EQ(witness->blasts[0].damage, 40.0f);
}

TEST_F(WeaponsTest, MineCountsOneBeepPerSecondOverItsWholeCount) {
  int regular = 0, extra = 0;
  for (int c = 920; c >= 1; c--) {
    const bool beat = (c + 20) / 30 != (c + 21) / 30;
    if (beat) regular++;
    if (Mine::beepsAt((u16)c) && !beat) extra++;
  }
  EXPECT_EQ(regular, 31);
  EXPECT_EQ(extra, 3);  // 24, 16 and 8 ticks left
}

TEST_F(WeaponsTest, HostileUnitsNearTheMineShortenItsCount) {
  // The first beat with more than 30 ticks left comes at 909 ticks left.
  const struct {
    const char* what;
    Vec3 offset;
    bool hostile;
    u16 after;  // ticks left after that act
  } rows[] = {
      {"unit on the mine", {0, 0, 0}, true, 909 - 28 - 1},
      {"unit at 20 units", {20, 0, 0}, true, 909 - 7 - 1},
      {"unit at 5 units", {5, 0, 0}, true, 909 - 28 - 1},
      {"far unit still counts at least 5", {22, 0, 0}, true, 909 - 5 - 1},
      {"no hostile", {0, 0, 0}, false, 909 - 1},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    Mine* m = dropMine({0, 0.5f, 0}, {0, 0, 0});
    HostileAt* unit = nullptr;
    if (r.hostile) unit = attach<HostileAt>(GameGlobals::unitsLayer, Vec3{r.offset.x, 0.5f + r.offset.y, r.offset.z});
    while (m->countdown > 909) tick();
    ASSERT_EQ(m->countdown, 909);
    tick();
    EXPECT_EQ(m->countdown, r.after);
    m->release();
    if (unit) unit->release();
  }
}

TEST_F(WeaponsTest, MineBouncesOnTheGroundUntilItSettles) {
  auto* ground = this->ground;
  (void)ground;
  Mine* m = dropMine({0, 10, 0}, {0.3f, 0, 0});
  int bounces = 0;
  f32 lastSpeedUp = 0;
  for (int i = 0; i < 300 && !m->settled; i++) {
    const f32 vyBefore = m->velocity.y;
    tick();
    if (vyBefore < 0 && m->velocity.y > 0) {
      bounces++;
      // 20 % to 30 % of the reflected speed.
      EXPECT_LE(m->velocity.y, -vyBefore * 0.3f + 1e-4f);
      EXPECT_GE(m->velocity.y, -vyBefore * 0.2f - 1e-4f);
      lastSpeedUp = m->velocity.y;
    }
  }
  EXPECT_TRUE(m->settled);
  EXPECT_GE(bounces, 1);
  EXPECT_LT(lastSpeedUp, 0.2f);
  EXPECT_GE(m->placement.y, 0.0f) << "it rests on the ground, not under it";
  const f32 restY = m->placement.y;
  ticks(30);
  EXPECT_FLOAT_EQ(m->placement.y, restY);
}

TEST_F(WeaponsTest, BlastsPushTheMineOnlyWithinTheirRadius) {
  Mine* m = dropMine({10, 0.5f, 0}, {0, 0, 0});
  m->settled = 1;
  m->velocity = {0, 0, 0};
  const Vec3 far{100, 0.5f, 0};
  MessageBlast outOfReach(&far, 30.0f, 15.0f, 8.0f);
  GameGlobals::worldRoot->receive(&outOfReach);
  EXPECT_EQ(m->settled, 1);
  EXPECT_FLOAT_EQ(m->velocity.y, 0.0f);

  // 10 units from a blast of radius 30 and force 15: 15 x (2/3) x 128 / 4000.
  const Vec3 centre{0, 0.5f, 0};
  MessageBlast near(&centre, 30.0f, 15.0f, 8.0f);
  GameGlobals::worldRoot->receive(&near);
  EXPECT_EQ(m->settled, 0);
  EXPECT_NEAR(m->velocity.x, 0.32f, 1e-5);
  EXPECT_FLOAT_EQ(m->velocity.y, 0.2f);
  EXPECT_FLOAT_EQ(m->velocity.z, 0.0f);
}
