// One table of effect lives: how many acts each effect makes before it
// releases itself, at full and thinned effect density, with the f32
// accumulation of ages deciding the last act. Then the colours: the fire
// ramp, the drawn opacities of smoke and splash rings, and the motion rules
// of shards, splinters, flashes and sprites.
#include <functional>

#include "effects_fixture.h"
#include "engine/gfx/mesh.h"

namespace {

const Vec3 kHigh{0, 100, 0};
const Vec3 kZero{0, 0, 0};

struct LifeCase {
  const char* name;
  f32 density;
  std::function<Node*()> make;  // attaches one effect, returns its layer
  int acts;                     // acts up to and including the releasing one
};

}  // namespace

class EffectLives : public EffectsTest {};

TEST_F(EffectLives, EachEffectActsItsLifeAndReleasesItself) {
  auto fx = [](Node* n) {
    Node::addChild(GameGlobals::effectsLayer, n, false, -1, true);
    return GameGlobals::effectsLayer;
  };
  auto debris = [](Node* n) {
    Node::addChild(GameGlobals::debrisLayer, n, false, -1, true);
    return GameGlobals::debrisLayer;
  };
  const LifeCase cases[] = {
      {"short Smoke at d 1", 1.0f, [&] { return fx(poolNew<Smoke>(&kHigh, 7u, 1.0f, 1.0f, 1.0f)); }, 90},
      {"short Smoke at d 0.25", 0.25f, [&] { return fx(poolNew<Smoke>(&kHigh, 7u, 1.0f, 1.0f, 1.0f)); }, 22},
      {"full Smoke 1 s", 1.0f,
       [&] { return fx(poolNew<Smoke>(3u, &kZero, &kHigh, 0.6f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.95f)); }, 30},
      {"full Smoke 1.01 s", 1.0f,
       [&] { return fx(poolNew<Smoke>(3u, &kZero, &kHigh, 0.6f, 1.0f, 1.01f, 1.0f, 1.0f, 1.0f, 0.95f)); }, 30},
      {"full Smoke 1 s at d 0.5", 0.5f,
       [&] { return fx(poolNew<Smoke>(3u, &kZero, &kHigh, 0.6f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.95f)); }, 15},
      {"Explo 0.4 s", 1.0f, [&] { return fx(poolNew<Explo>(5u, &kZero, &kHigh, 10.0f, 0.1f, 0.4f, 45u, 0.0f)); }, 13},
      {"Explo 0.5 s at d 0.25", 0.25f,
       [&] { return fx(poolNew<Explo>(5u, &kZero, &kHigh, 10.0f, 0.1f, 0.5f, 50u, 0.0f)); }, 4},
      {"Fireball 1 s at d 0.5", 0.5f, [&] { return fx(poolNew<Fireball>(9u, &kHigh, 1.0f, 4.0f, 1.0f)); }, 16},
      {"dome 0.5 s ignores density", 0.25f,
       [&] {
         return fx(poolNew<ScaleTransparentMesh>(&kHigh, meshById(MeshId::ExplosionDome), 46u, 1.0f, 20.0f, 0.1f,
                                                 0.5f, 1.0f, 1.0f, 1.0f, 1.0f));
       },
       15},
      {"WaterDrop 1 s ignores density", 0.5f, [&] { return fx(poolNew<WaterDrop>(&kHigh, 1.0f, 1.0f)); }, 30},
      {"Debris at d 1", 1.0f, [&] { return debris(poolNew<Debris>(&kHigh, &kZero, 11u)); }, 90},
      {"Debris at d 0.5", 0.5f, [&] { return debris(poolNew<Debris>(&kHigh, &kZero, 11u)); }, 45},
  };
  for (const LifeCase& c : cases) {
    SCOPED_TRACE(c.name);
    GameGlobals::effectDensity = c.density;
    Node* layer = c.make();
    EXPECT_EQ(actsUntilGone(layer), c.acts);
    EXPECT_EQ(layer->firstChild, nullptr);
    EXPECT_EQ(GameGlobals::actors, nullptr);  // off the actor list too
  }
}

TEST_F(EffectLives, ShardLivesBetween150And300TicksTimesDensity) {
  for (f32 d : {1.0f, 0.25f}) {
    SCOPED_TRACE(d);
    GameGlobals::effectDensity = d;
    int shortest = 1000, longest = 0;
    for (u32 seed = 0; seed < 40; seed++) {
      GlassDebris* g = attach<GlassDebris>(GameGlobals::debrisLayer, &kHigh, &kZero, seed * 7919u, 0.0f);
      const int life = g->life;
      EXPECT_EQ(actsUntilGone(GameGlobals::debrisLayer), life);
      if (life < shortest) shortest = life;
      if (life > longest) longest = life;
    }
    EXPECT_GE(shortest, (int)(150 * d));
    EXPECT_LE(longest, (int)(300 * d));
    EXPECT_GT(longest - shortest, (int)(50 * d));  // the draw spreads them
  }
}

TEST_F(EffectLives, FireRampStops) {
  struct Row {
    f32 t;
    Vec3 want;
  };
  const Row rows[] = {
      {-1.0f, {0, 0, 0}},          {0.0f, {0, 0, 0}},         {0.5f, {0.15f, 0.1f, 0.05f}},
      {1.0f, {0.3f, 0.2f, 0.1f}},  {1.5f, {0.65f, 0.1f, 0.05f}}, {2.5f, {1, 0.5f, 0}},
      {3.5f, {1, 1, 0.5f}},        {3.99f, {1, 1, 0.99f}},    {7.0f, {1, 1, 0.99f}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.t);
    Vec3 c;
    fireColour(&c, r.t);
    EXPECT_NEAR(c.x, r.want.x, 1e-5);
    EXPECT_NEAR(c.y, r.want.y, 1e-5);
    EXPECT_NEAR(c.z, r.want.z, 1e-5);
  }
  // Past the clamp every t is the same colour, 1 % short of white.
  Vec3 a, b;
  fireColour(&a, 7.0f);
  fireColour(&b, 3.99f);
  EXPECT_EQ(a.z, b.z);
  EXPECT_LT(a.z, 1.0f);
}

TEST_F(EffectLives, DrawnSmokeOpacityFallsLinearly) {
  // Short form: (ticks left) / 90, 89/90 after the first act.
  Smoke* s = attach<Smoke>(GameGlobals::effectsLayer, &kHigh, 1u, 1.0f, 1.0f, 1.0f);
  tick();
  EXPECT_NEAR(s->fadeRate * s->life, 89.0 / 90.0, 1e-6);
  for (int i = 0; i < 88; i++) tick();
  EXPECT_NEAR(s->fadeRate * s->life, 1.0 / 90.0, 1e-6);

  // Full form, 0.6 over 30 ticks: 0.6 before the first act, 0.02 less per
  // tick, 0.02 on the last drawn frame.
  Smoke* f = attach<Smoke>(GameGlobals::effectsLayer, 2u, &kZero, &kHigh, 0.6f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.95f);
  EXPECT_NEAR(f->fadeRate * f->life, 0.6, 1e-6);
  tick();
  EXPECT_NEAR(f->fadeRate * f->life, 0.58, 1e-6);
  for (int i = 0; i < 28; i++) tick();
  EXPECT_NEAR(f->fadeRate * f->life, 0.02, 1e-6);

  // 1.01 s: x = 30.3 ticks, life 30, so it starts a little under 0.6.
  Smoke* g = attach<Smoke>(GameGlobals::effectsLayer, 2u, &kZero, &kHigh, 0.6f, 1.0f, 1.01f, 1.0f, 1.0f, 1.0f, 0.95f);
  EXPECT_EQ(g->life, 30);
  EXPECT_NEAR(g->fadeRate * g->life, 0.6 * 30 / 30.3, 1e-6);
}

TEST_F(EffectLives, SmokeDriftsGrowsAndDampsItsVelocity) {
  const Vec3 v{0.5f, 0.2f, 0.0f};
  Smoke* s = attach<Smoke>(GameGlobals::effectsLayer, 2u, &v, &kHigh, 1.0f, 2.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.5f);
  EXPECT_FLOAT_EQ(s->size, 1.0f);  // half the size argument
  EXPECT_FLOAT_EQ(s->growth, 1.0f);
  tick();
  EXPECT_FLOAT_EQ(s->placement.x, 0.5f);
  EXPECT_FLOAT_EQ(s->placement.y, 100.2f);
  EXPECT_FLOAT_EQ(s->velocity.x, 0.25f);
  EXPECT_FLOAT_EQ(s->size, 2.0f);
  EXPECT_FLOAT_EQ(s->growth, 0.93f);
  tick();
  EXPECT_FLOAT_EQ(s->placement.x, 0.75f);
  EXPECT_FLOAT_EQ(s->size, 2.93f);
}

TEST_F(EffectLives, SplashRingOpacityAndGrowth) {
  WaterDrop* w = attach<WaterDrop>(GameGlobals::effectsLayer, &kHigh, 1.5f, 1.0f);
  EXPECT_FLOAT_EQ(w->size, 2.0f);
  EXPECT_FLOAT_EQ(w->fade, 0.05f);
  for (int i = 0; i < 10; i++) tick();
  EXPECT_NEAR(w->alpha, 1.0f, 1e-5);  // drawn opaque until here (GL clamps)
  EXPECT_NEAR(w->size, 8.0f, 1e-5);
}

TEST_F(EffectLives, SpriteMotionRules) {
  gRenderer->baseAngles[0] = -90;
  gRenderer->baseAngles[1] = 30;
  // Still: never moved, and keeps the orientation it had when attached,
  // while its size still eases toward the target.
  Explo* still = attach<Explo>(GameGlobals::effectsLayer, 4u, &kZero, &kHigh, 10.0f, 0.5f, 1.0f, 45u, 0.0f);
  const Mat4 attached = still->world;
  gRenderer->baseAngles[1] = 80;
  for (int i = 0; i < 8; i++) tick();
  EXPECT_EQ(still->moving, 0);
  for (int i = 0; i < 16; i++) EXPECT_EQ(still->world.m[i], attached.m[i]) << i;
  EXPECT_NEAR(still->size, 10.0f * (1 - 1.0 / 256), 1e-4);

  // Rising: velocity first, then the rise; the full update on its phase.
  const Vec3 up{0, 0.3f, 0};
  Explo* rising = attach<Explo>(GameGlobals::effectsLayer, 4u, &up, &kHigh, 4.0f, 0.1f, 2.0f, 77u, -0.01f);
  EXPECT_EQ(rising->moving, 1);
  tick();
  tick();
  EXPECT_NEAR(rising->placement.y, 100 + 0.3 + 0.29, 1e-4);
  EXPECT_NEAR(rising->world.m[13], rising->placement.y, 1e-4);
  EXPECT_EQ(rising->placement.yaw, 80.0f);

  // A velocity of 0.01 counts as still unless it rises.
  const Vec3 slow{0.01f, 0, 0};
  EXPECT_EQ(attach<Explo>(GameGlobals::effectsLayer, 4u, &slow, &kHigh, 4.0f, 0.1f, 2.0f, 77u, 0.0f)->moving, 0);
  EXPECT_EQ(attach<Explo>(GameGlobals::effectsLayer, 4u, &slow, &kHigh, 4.0f, 0.1f, 2.0f, 77u, 0.001f)->moving, 1);
}

TEST_F(EffectLives, ShardsComeToRestFlatAtTheFloor) {
  // Created below its floor, it lands on the first act, lying flat with its yaw.
  const Vec3 low{0, 1, 0};
  const Vec3 dir{0, 1, 0};
  GlassDebris* g = attach<GlassDebris>(GameGlobals::debrisLayer, &low, &dir, 77u, 5.0f);
  const f32 yawBefore = g->placement.yaw;
  EXPECT_EQ(g->passFlags, PassFlag::Draw);
  tick();
  EXPECT_EQ(g->moving, 0);
  EXPECT_EQ(g->placement.y, 5.0f);
  EXPECT_EQ(g->placement.pitch, 0.0f);
  EXPECT_EQ(g->placement.roll, 0.0f);
  EXPECT_FLOAT_EQ(g->placement.yaw, yawBefore + g->spin.y);
  // Landed, it stays put even when its floor goes away.
  g->floorY = -50;
  const Placement rest = g->placement;
  for (int i = 0; i < 20; i++) tick();
  EXPECT_EQ(g->placement.y, rest.y);
  EXPECT_EQ(g->placement.x, rest.x);

  // A falling shard: velocity x 0.99, then 0.02 down.
  GlassDebris* f = attach<GlassDebris>(GameGlobals::debrisLayer, &kHigh, &kZero, 5u, 0.0f);
  EXPECT_EQ(f->velocity.x, 0.0f);  // a zero direction throws nothing sideways
  tick();
  EXPECT_FLOAT_EQ(f->velocity.y, -0.02f);
  tick();
  EXPECT_FLOAT_EQ(f->placement.y, 100 - 0.02f);
}

TEST_F(EffectLives, SplinterBelowTheGroundGoesBeforeMovingAgain) {
  const Vec3 p{0, 0.05f, 0};
  const Vec3 down{0, -0.1f, 0};
  Debris* d = attach<Debris>(GameGlobals::debrisLayer, &p, &down, 3u);
  const f32 vy = d->velocity.y;
  ASSERT_LT(p.y + vy, 0.0f);
  tick();  // moves below 0
  EXPECT_LT(d->placement.y, 0.0f);
  EXPECT_EQ(childCount(GameGlobals::debrisLayer), 1);
  tick();  // gone, without a further step
  EXPECT_EQ(childCount(GameGlobals::debrisLayer), 0);
}

TEST_F(EffectLives, FlashDimsWithDensityAndKeepsStillMatrices) {
  GameGlobals::effectDensity = 0.5f;
  LensFlareFlash* f = attach<LensFlareFlash>(GameGlobals::debrisLayer, &kHigh, 0.0f, 0.0f, 0.0f, 2.0f, 1.0f, 3.0f, 0.0f);
  EXPECT_FLOAT_EQ(f->brightness, 1.0f);
  EXPECT_FLOAT_EQ(f->fadeRate, 1.0f / 30);
  EXPECT_EQ(f->box.valid, 0);  // never culled
  f->world.m[13] = -1;  // a still flash never recomputes its matrices
  tick();
  EXPECT_EQ(f->world.m[13], -1);
  // A moving one recomputes them every tick and falls by its gravity.
  LensFlareFlash* m = attach<LensFlareFlash>(GameGlobals::debrisLayer, &kHigh, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 3.0f, 2.0f);
  tick();
  EXPECT_FLOAT_EQ(m->world.m[12], 1.0f);
  EXPECT_FLOAT_EQ(m->velocity.x, 0.99f);
  EXPECT_FLOAT_EQ(m->velocity.y, -0.04f);
  tick();
  EXPECT_FLOAT_EQ(m->world.m[13], 100 - 0.04f);
}

TEST_F(EffectLives, ShellEasesToItsTargetAndSortsByItsTop) {
  ScaleTransparentMesh* s = attach<ScaleTransparentMesh>(GameGlobals::effectsLayer, &kHigh,
                                                         meshById(MeshId::ExplosionDome), 46u, 1.0f, 21.0f, 0.5f,
                                                         1.0f, 1.0f, 1.0f, 1.0f, 1.0f);
  tick();
  EXPECT_FLOAT_EQ(s->scale, 11.0f);
  tick();
  EXPECT_FLOAT_EQ(s->scale, 16.0f);
  gRenderer->sortedCount = 0;
  s->drawTranslucent();
  ASSERT_EQ(gRenderer->sortedCount, 1);
  EXPECT_FLOAT_EQ(gRenderer->sorted[0].key, 100 + 0.67f * 16);
  gRenderer->sortedCount = 0;
}

TEST_F(EffectLives, CloudIsQueuedOnlyFromAboveAndBoundsItsMiddleHalf) {
  Cloud* c = attach<Cloud>(GameGlobals::effectsLayer, 10.0f, 100.0f, 20.0f, 40.0f, 20.0f, 0.0f, 0.5f, 1.0f, 1.0f,
                           1.0f);
  EXPECT_FLOAT_EQ(c->box.min[0], -10.0f);
  EXPECT_FLOAT_EQ(c->box.max[0], 30.0f);
  EXPECT_FLOAT_EQ(c->box.min[2], 10.0f);
  EXPECT_FLOAT_EQ(c->box.max[2], 30.0f);
  struct Row {
    f32 eyeY;
    int queued;
  };
  for (Row r : {Row{99.0f, 0}, Row{100.0f, 1}, Row{130.0f, 1}}) {
    SCOPED_TRACE(r.eyeY);
    gRenderer->eyePosition.y = r.eyeY;
    gRenderer->sortedCount = 0;
    c->drawTranslucent();
    EXPECT_EQ(gRenderer->sortedCount, r.queued);
  }
  gRenderer->sortedCount = 0;
}
