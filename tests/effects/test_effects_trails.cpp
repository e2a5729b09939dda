// Line trails: the ring of 20 slots with 19 live points, the spacing bound,
// wrapping ring indices, ageing and letting go, the owner slot, the colour
// gradients, and the fire lines that explosions throw out.
#include "effects_fixture.h"

namespace {

Line3D* makeLine(Line3D** slot, f32 lifeSeconds = 1.0f, f32 minSegment = 1.0f) {
  Line3D* l = poolNew<Line3D>(slot, 3u, missileTrailGradient, 0.1f, 3.0f, 0.5f, lifeSeconds, (u8)1, 4.0f, minSegment);
  Node::addChild(GameGlobals::effectsLayer, l, false, -1, true);
  if (slot) *slot = l;
  return l;
}

Vec3 at(f32 x) { return Vec3{x, 50.0f, 0.0f}; }

}  // namespace

class LineTrails : public EffectsTest {};

TEST_F(LineTrails, RingHoldsNineteenPointsAndDropsTheOldest) {
  Line3D* owned = nullptr;
  Line3D* l = makeLine(&owned);
  for (int i = 0; i < 19; i++) {
    const Vec3 p = at((f32)i * 2);
    l->addPoint(&p);
  }
  EXPECT_EQ(l->liveCount(), 19);
  EXPECT_EQ(l->tail, 0);
  // Every further point drops the oldest, around the ring several times.
  for (int i = 19; i < 70; i++) {
    SCOPED_TRACE(i);
    const Vec3 p = at((f32)i * 2);
    l->addPoint(&p);
    ASSERT_EQ(l->liveCount(), 19);
    ASSERT_NE(l->head, l->tail);
    ASSERT_LT(l->head, kLineRing);
    // The newest sits just behind the head, across the wrap at 0 too.
    EXPECT_EQ(l->points[(l->head + kLineRing - 1) % kLineRing].position.x, p.x);
    EXPECT_EQ(l->points[l->tail].position.x, (f32)(i - 18) * 2);
  }
  EXPECT_FLOAT_EQ(l->box.max[0], 138.0f);
  EXPECT_FLOAT_EQ(l->box.min[0], 0.0f);  // the box only grows
}

TEST_F(LineTrails, PointsCloserThanTheMinimumSegmentAreIgnored) {
  Line3D* l = makeLine(nullptr, 1.0f, 2.0f);
  struct Step {
    f32 x;
    int live;
    f32 u;  // of the newest point
  };
  // approxLength of a pure x step is the step itself.
  const Step steps[] = {{0, 1, 0}, {1.5f, 1, 0}, {2, 2, 0.5f}, {3.9f, 2, 0.5f}, {4, 3, 1.0f}, {10, 4, 2.5f}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.x);
    const Vec3 p = at(s.x);
    l->addPoint(&p);
    EXPECT_EQ(l->liveCount(), s.live);
    EXPECT_FLOAT_EQ(l->points[(l->head + kLineRing - 1) % kLineRing].u, s.u);
  }
}

TEST_F(LineTrails, AgeingWideningAndDrift) {
  Line3D* l = makeLine(nullptr, 1.0f);
  const Vec3 p0 = at(0), p1 = at(5);
  l->addPoint(&p0);
  tick();
  l->addPoint(&p1);
  EXPECT_NEAR(l->points[0].age, 1.0 / 30, 1e-7);
  EXPECT_FLOAT_EQ(l->points[0].width, 0.1f + 2.9f * 0.5f);
  EXPECT_FLOAT_EQ(l->points[1].width, 0.1f);
  l->drifting = 1;
  l->drift = {0, 0.5f, 0};
  tick();
  EXPECT_FLOAT_EQ(l->points[0].position.y, 50.5f);
  EXPECT_FLOAT_EQ(l->points[1].position.y, 50.5f);
  EXPECT_FLOAT_EQ(l->box.max[1], 50.5f);
}

TEST_F(LineTrails, DetachedLineEndsOnTheTickItsLastPointExpires) {
  Line3D* slot = nullptr;
  Line3D* l = makeLine(&slot, 1.0f);
  const Vec3 p0 = at(0), p1 = at(5);
  l->addPoint(&p0);
  tick();
  l->addPoint(&p1);  // one tick younger
  l->letGo();
  slot = nullptr;
  // f32 ages of 1/30 per tick: count the acts until the younger point is
  // past 1, as the line itself must.
  f32 age = 0;
  int acts = 0;
  while (age <= 1) {
    age += l->agePerTick;
    acts++;
  }
  for (int i = 1; i < acts; i++) {
    SCOPED_TRACE(i);
    tick();
    ASSERT_EQ(childCount(GameGlobals::effectsLayer), 1);
  }
  EXPECT_EQ(l->liveCount(), 1);  // the older point went a tick earlier
  tick();
  EXPECT_EQ(childCount(GameGlobals::effectsLayer), 0);
  EXPECT_EQ(actorCount(), 0);

  // An owned line with no points left stays: its owner may feed it again.
  Line3D* kept = makeLine(&slot, 0.1f);
  const Vec3 p = at(0);
  kept->addPoint(&p);
  for (int i = 0; i < 10; i++) tick();
  EXPECT_EQ(kept->liveCount(), 0);
  EXPECT_EQ(childCount(GameGlobals::effectsLayer), 1);
  EXPECT_EQ(slot, kept);
}

TEST_F(LineTrails, ReleasedWithItsParentItClearsTheOwnersSlot) {
  Line3D* slot = nullptr;
  makeLine(&slot);
  ASSERT_NE(slot, nullptr);
  while (GameGlobals::effectsLayer->firstChild) GameGlobals::effectsLayer->firstChild->release();
  EXPECT_EQ(slot, nullptr);
  EXPECT_EQ(actorCount(), 0);
}

TEST_F(LineTrails, OnlyLinesOfTwoPointsOrMoreAreQueued) {
  Line3D* l = makeLine(nullptr);
  gRenderer->sortedCount = 0;
  l->drawTranslucent();
  EXPECT_EQ(gRenderer->sortedCount, 0);
  const Vec3 a{0, 10, 0}, b{0, 30, 0};
  l->addPoint(&a);
  l->drawTranslucent();
  EXPECT_EQ(gRenderer->sortedCount, 0);
  EXPECT_NE(l->passFlags & PassFlag::Translucent, 0);  // still in the pass
  l->addPoint(&b);
  l->drawTranslucent();
  ASSERT_EQ(gRenderer->sortedCount, 1);
  EXPECT_FLOAT_EQ(gRenderer->sorted[0].key, 20.0f);  // between its ends
  gRenderer->sortedCount = 0;
}

TEST_F(LineTrails, GradientColours) {
  const ColourGradient fire{8, fireTrailGradient};
  const ColourGradient missile{3, missileTrailGradient};
  const ColourGradient rocket{3, rocketTrailGradient};
  const ColourGradient mine{3, mineTrailGradient};
  const ColourGradient smoke{6, stuckDebrisSmokeGradient};
  struct Row {
    const char* name;
    const ColourGradient* g;
    f32 t;
    u8 want[4];
  };
  const Row rows[] = {
      {"missile at 0.5 is exactly its middle stop", &missile, 0.5f, {255, 255, 255, 255}},
      {"missile at 1 is within one weight step of the last", &missile, 1.0f, {255, 255, 255, 0}},
      {"rocket past 1", &rocket, 3.0f, {128, 128, 128, 0}},
      {"rocket below 0", &rocket, -0.5f, {128, 128, 128, 255}},
      {"mine a quarter in", &mine, 0.25f, {48, 32, 0, 112}},
      {"fire half way: weights of 128", &fire, 0.5f, {28, 22, 16, 223}},
      {"fire at 0", &fire, 0.0f, {255, 255, 128, 255}},
      {"fire weights truncate: w = 179", &fire, 0.1f, {255, 188, 38, 255}},
      {"smoke one fifth in lands on a stop", &smoke, 0.2f, {0, 0, 0, 192}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    u8 out[4];
    gradientColour(out, r.g, r.t);
    for (int c = 0; c < 4; c++) EXPECT_EQ(out[c], r.want[c]) << c;
  }
}

TEST_F(LineTrails, StripIndicesPairEachSegment) {
  for (int k = 0; k < 20; k++) {
    SCOPED_TRACE(k);
    const u16* s = lineStripIndices + 6 * k;
    const u16 want[6] = {(u16)(2 * k), (u16)(2 * k + 1), (u16)(2 * k + 2), (u16)(2 * k + 1), (u16)(2 * k + 3),
                         (u16)(2 * k + 2)};
    for (int i = 0; i < 6; i++) EXPECT_EQ(s[i], want[i]);
  }
}

TEST_F(LineTrails, FireballTrailFliesFeedsItsLineAndLetsGo) {
  makePlayer({0, 0, 0});
  const Placement start{0, 40, 0, 0, 0, 0};
  const Vec3 still{0, 0, 0};
  const f32 g = -0.5f;
  FireballTrail* t = poolNew<FireballTrail>(&start, &still, 123u, g, 0.5f);
  ASSERT_NE(t->line, nullptr);
  Line3D* line = t->line;
  EXPECT_EQ(line->ownerSlot, &t->line);
  EXPECT_EQ(line->blendPasses, 3);
  EXPECT_EQ(line->gradient.count, 8u);
  EXPECT_GE(line->targetWidth, 5.0f);
  EXPECT_LE(line->targetWidth, 20.0f);
  EXPECT_EQ(line->parent, GameGlobals::effectsLayer);
  // The head moves by 0, 0.8 g, 1.44 g, 1.952 g on its first ticks.
  const f64 steps[] = {0, 0.8, 1.44, 1.952};
  f64 y = 40;
  for (f64 s : steps) {
    SCOPED_TRACE(s);
    tick();
    y += s * g;
    EXPECT_NEAR(t->placement.y, y, 1e-5);
  }
  // Points 1.5 apart at least: 40, then 37.904 (39.6 and 38.88 were too close).
  EXPECT_EQ(line->liveCount(), 2);
  // 0.5 s at full density: 15 ticks, gone on the 16th act or so; it lets go.
  const Actor* asActor = t;  // taken while it lives: the base's place is read from the object
  int acts = 4;
  while (isListed(asActor) && acts < 40) {
    tick();
    acts++;
  }
  EXPECT_FALSE(isListed(asActor));
  EXPECT_GE(acts, 15);
  EXPECT_LE(acts, 16);
  EXPECT_EQ(line->detached, 1);
  EXPECT_EQ(line->ownerSlot, nullptr);
  // The line fades out by itself.
  for (int i = 0; i < 60 && GameGlobals::effectsLayer->firstChild; i++) tick();
  EXPECT_EQ(GameGlobals::effectsLayer->firstChild, nullptr);
}

TEST_F(LineTrails, FireballTrailEndsAtOnceWithoutAPlayer) {
  const Placement start{0, 40, 0, 0, 0, 0};
  const Vec3 v{1, 0, 0};
  FireballTrail* t = poolNew<FireballTrail>(&start, &v, 5u, 0.0f, 1.0f);
  Line3D* line = t->line;
  tick();
  EXPECT_EQ(actorCount(), 1);  // only the line is left
  EXPECT_EQ(line->detached, 1);
  EXPECT_EQ(line->liveCount(), 0);
  tick();  // an empty detached line goes on its next act
  EXPECT_EQ(GameGlobals::effectsLayer->firstChild, nullptr);
}

TEST_F(LineTrails, TrailOutlivedByNothingWhenTheWorldGoesFirst) {
  // The world is released under a live trail: the line clears the trail's
  // slot, and the trail carries on without a line until it ends.
  makePlayer({0, 0, 0});
  const Placement start{0, 40, 0, 0, 0, 0};
  const Vec3 v{2, 0, 0};
  FireballTrail* t = poolNew<FireballTrail>(&start, &v, 9u, 0.0f, 1.0f);
  tick();
  while (GameGlobals::effectsLayer->firstChild) GameGlobals::effectsLayer->firstChild->release();
  EXPECT_EQ(t->line, nullptr);
  for (int i = 0; i < 5; i++) tick();
  EXPECT_TRUE(isListed(t));
  EXPECT_NEAR(t->placement.x, 2 * (1 + 0.8 + 0.64 + 0.512 + 0.4096 + 0.32768), 1e-4);
}
