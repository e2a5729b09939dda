// Effects ending during the actor walk: themselves, their neighbours on the
// actor list, or the whole layer at once; the rotor-wind detector and its
// reference count; the impacts-and-blasts receive filter; the chimneys.
#include <cmath>

#include "effects_fixture.h"
#include "engine/collision.h"
#include "engine/gfx/mesh.h"
#include "engine/message.h"

namespace {

const Vec3 kHigh{0, 100, 0};
const Vec3 kZero{0, 0, 0};

// An actor that releases every child of a layer when it acts.
class LayerReaper : public Object, public virtual Actor {
public:
  Node* layer;
  explicit LayerReaper(Node* l) : Actor(Actor::kLinkAtBirth), layer(l) {}
  void act() override {
    while (layer->firstChild) layer->firstChild->release();
  }
  void end() {
    Actor::unlink(this);
    poolFree(this);
  }
};

}  // namespace

class EffectRelease : public EffectsTest {};

TEST_F(EffectRelease, ManyEffectsEndingOnTheSameTick) {
  // Neighbours on the actor list all release themselves in one walk.
  for (int i = 0; i < 50; i++) attach<Explo>(GameGlobals::effectsLayer, (u32)i, &kZero, &kHigh, 5.0f, 0.1f, 0.4f, 45u, 0.0f);
  for (int i = 0; i < 30; i++) attach<Smoke>(GameGlobals::effectsLayer, &kHigh, (u32)i, 1.0f, 1.0f, 1.0f);
  for (int i = 0; i < 12; i++) tick();
  EXPECT_EQ(childCount(GameGlobals::effectsLayer), 80);
  tick();  // the 13th act of every sprite
  EXPECT_EQ(childCount(GameGlobals::effectsLayer), 30);
  EXPECT_EQ(actorCount(), 30);
  for (int i = 0; i < 77; i++) tick();
  EXPECT_EQ(childCount(GameGlobals::effectsLayer), 0);
  EXPECT_EQ(GameGlobals::actors, nullptr);
}

TEST_F(EffectRelease, AnActorReleasingTheLayerMidWalk) {
  // Older effects act after the reaper, newer ones before it: both kinds
  // are released under the walk, which must carry on past them.
  for (int i = 0; i < 10; i++) attach<Fireball>(GameGlobals::effectsLayer, (u32)i, &kHigh, 2.0f, 3.0f, 1.0f);
  Line3D* slot = nullptr;
  Line3D* line = attach<Line3D>(GameGlobals::effectsLayer, &slot, 3u, missileTrailGradient, 0.1f, 1.0f, 0.1f, 1.0f,
                                (u8)1, 4.0f, 1.0f);
  slot = line;
  LayerReaper* reaper = poolNew<LayerReaper>(GameGlobals::effectsLayer);
  for (int i = 0; i < 10; i++) {
    attach<Explo>(GameGlobals::effectsLayer, (u32)i, &kZero, &kHigh, 5.0f, 0.1f, 1.0f, 50u, 0.1f);
    attach<GlassDebris>(GameGlobals::effectsLayer, &kHigh, &kHigh, (u32)i, 0.0f);
  }
  tick();
  EXPECT_EQ(childCount(GameGlobals::effectsLayer), 0);
  EXPECT_EQ(actorCount(), 1);
  EXPECT_EQ(slot, nullptr);
  reaper->end();
}

TEST_F(EffectRelease, WindDetectorOutlivesTheLossOfThePlayer) {
  // A grenade's detector with one puff holding a second reference. The
  // player goes: the detector stops acting but must stay valid for its
  // holders, and the last one to let go frees it.
  makePlayer({0, 50, 0});
  const Vec3 p{5, 50, 0};
  SmokeWindDetector* w = poolNew<SmokeWindDetector>(&p);
  Smoke* puff = attach<Smoke>(GameGlobals::effectsLayer, &p, 3u, 1.0f, 1.0f, 1.0f);
  puff->windDetector = w;
  w->refCount++;
  tick();
  EXPECT_GT(w->wind.x, 0.0f);
  removePlayer();
  tick();
  EXPECT_FALSE(isListed(w));
  EXPECT_EQ(w->refCount, 2u);
  EXPECT_GT(w->wind.x, 0.0f);  // still readable by the puff, which keeps drifting in it
  const f32 x = puff->placement.x;
  tick();
  EXPECT_NE(puff->placement.x, x);
  puff->release();  // drops the puff's reference
  EXPECT_EQ(w->refCount, 1u);
  w->release();     // the grenade's, the last: freed (a use after this is ASan's to catch)
  EXPECT_EQ(actorCount(), 0);
}

TEST_F(EffectRelease, PuffFreeingItsDetectorWhileTheWalkPointsAtIt) {
  // The detector is the puff's neighbour on the actor list and next in the
  // walk; the puff's last act drops the last reference and frees it.
  makePlayer({0, 50, 0});
  const Vec3 p{5, 50, 0};
  SmokeWindDetector* w = poolNew<SmokeWindDetector>(&p);
  Smoke* puff = attach<Smoke>(GameGlobals::effectsLayer, &p, 3u, 1.0f, 1.0f, 1.0f);
  puff->windDetector = w;  // the puff holds the only reference
  ASSERT_EQ(GameGlobals::actors, static_cast<Actor*>(puff));
  ASSERT_EQ(GameGlobals::actors->next, static_cast<Actor*>(w));
  for (int i = 0; i < 90; i++) tick();
  EXPECT_EQ(childCount(GameGlobals::effectsLayer), 0);
  EXPECT_EQ(actorCount(), 0);
}

TEST_F(EffectRelease, WindAwayFromTheRotor) {
  struct Row {
    const char* name;
    Vec3 offset;  // detector minus helicopter
    f32 windX, windZ;  // after one act from calm
  };
  const Row rows[] = {
      // dist 10: f = 0.8, push 0.8 x 0.75 = 0.6, a fifth of it.
      {"level, 10 to the side", {10, 0, 0}, 0.12f, 0},
      // dist 4 (f would be above 1, not applied): push 0.75.
      {"level, 4 behind", {0, 0, -4}, 0, -0.15f},
      // 16 straight below measures 2, straight above 16; both push nothing.
      {"16 straight below", {0, -16, 0}, 0, 0},
      {"16 straight above", {0, 16, 0}, 0, 0},
      {"at the rotor itself", {0, 0, 0}, 0, 0},
      {"beyond 30", {31, 0, 0}, 0, 0},
      // Below, y counts an eighth: d = (20, -2, 0), approximate length
      // 20 + 0.34375 x 2; the push is d.x over that length.
      {"20 aside, 16 below", {20, -16, 0}, (f32)(0.2 * 0.75 * (20 / 20.6875) * (30 - 20.6875) / 25), 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    makePlayer({100, 60, 100});
    const Vec3 p{100 + r.offset.x, 60 + r.offset.y, 100 + r.offset.z};
    SmokeWindDetector* w = poolNew<SmokeWindDetector>(&p);
    tick();
    EXPECT_NEAR(w->wind.x, r.windX, 1e-6);
    EXPECT_EQ(w->wind.y, 0.0f);
    EXPECT_NEAR(w->wind.z, r.windZ, 1e-6);
    EXPECT_FALSE(std::isnan(w->wind.x));
    w->release();
    removePlayer();
    while (GameGlobals::unitsLayer->firstChild) GameGlobals::unitsLayer->firstChild->release();
  }
  // Far from the helicopter the wind dies away by 0.8 a tick.
  makePlayer({0, 60, 0});
  const Vec3 near{10, 60, 0};
  SmokeWindDetector* w = poolNew<SmokeWindDetector>(&near);
  tick();
  w->position = {100, 60, 0};
  tick();
  EXPECT_NEAR(w->wind.x, 0.12 * 0.8, 1e-6);
  w->release();
}

namespace {

class Recorder : public Node {
public:
  int seen = 0;
  bool filtered;
  explicit Recorder(bool filtered_) : filtered(filtered_) {}
  void receive(Message* msg) override {
    if (filtered) {
      receiveImpactsAndBlasts(this, msg);
    } else {
      Node::receive(msg);
    }
  }
  void onMessage(Message*) override { seen++; }
};

}  // namespace

TEST_F(EffectRelease, OnlyImpactsAndBlastsPassTheReceiveFilter) {
  Recorder* top = attach<Recorder>(GameGlobals::unitsLayer, true);
  Recorder* child = poolNew<Recorder>(false);
  Node::addChild(top, child, false, -1, true);
  const Vec3 c{0, 0, 0};
  struct Row {
    u8 type;
    int reaches;
  };
  const Row rows[] = {{MessageType::Impact, 1}, {MessageType::ChildAttached, 0}, {MessageType::ChildRemoved, 0},
                      {MessageType::Blast, 1},  {MessageType::Gas, 0},           {MessageType::Oil, 0},
                      {MessageType::Hostile, 0}, {MessageType::LandedOn, 0}};
  for (const Row& r : rows) {
    SCOPED_TRACE((int)r.type);
    top->seen = child->seen = 0;
    Message m(r.type, nullptr, 1);
    GameGlobals::worldRoot->receive(&m);
    EXPECT_EQ(top->seen, r.reaches);
    EXPECT_EQ(child->seen, r.reaches);
  }
  // An impact or blast whose area misses the node is dropped like any other.
  top->seen = 0;
  MessageBlast far(&c, 1.0f, 1.0f, 1.0f);
  top->placement.x = 50;
  top->updateTransform(true);
  top->box = Box{{49, -1, -1}, {51, 1, 1}, 1};
  sphereFromBox(&top->sphere, &top->box);
  GameGlobals::worldRoot->receive(&far);
  EXPECT_EQ(top->seen, 0);
  // The notices a proxy sends its parent are dropped too.
  Node* proxy = poolNew<Node>();
  Node::addChildNotify(top, proxy);
  EXPECT_EQ(top->seen, 0);
}

TEST_F(EffectRelease, ChimneySmokeRisesFromItsWorldPosition) {
  Node* funnel = attach<Node>(GameGlobals::unitsLayer);
  funnel->placement = Placement{10, 20, 30, 0, 90, 0};
  funnel->updateTransform(true);
  const Placement onTop{0, 5.5f, 0, 0, 0, 0};
  ChimneySmoke* cs = poolNew<ChimneySmoke>(&onTop, 1234u);
  Node::addChild(funnel, cs, false, -1, true);
  EXPECT_FLOAT_EQ(cs->worldPosition.x, 10);
  EXPECT_FLOAT_EQ(cs->worldPosition.y, 25.5f);
  EXPECT_FLOAT_EQ(cs->worldPosition.z, 30);
  EXPECT_EQ(cs->box.valid, 1);
  EXPECT_FLOAT_EQ(cs->box.min[1], 25.5f);
  EXPECT_FLOAT_EQ(cs->box.max[1], 25.5f);
  int puffs = 0;
  for (int i = 0; i < 400; i++) {
    Node* before = GameGlobals::effectsLayer->firstChild;
    tick();
    Node* newest = GameGlobals::effectsLayer->firstChild;
    if (newest && newest != before) {
      Smoke* s = static_cast<Smoke*>(newest);
      if (s->life == 30) {
        puffs++;
        EXPECT_FLOAT_EQ(s->placement.y, 25.5f);
        EXPECT_FLOAT_EQ(s->velocity.x, 0.3f);
        EXPECT_FLOAT_EQ(s->size, 0.25f);
        EXPECT_NEAR(s->fadeRate * s->life, 0.7, 1e-6);
        EXPECT_FLOAT_EQ(s->damping, 1.02f);
      }
    }
  }
  // One tick in four on average.
  EXPECT_GT(puffs, 60);
  EXPECT_LT(puffs, 140);
  // Released with its funnel, it leaves the actor list.
  funnel->release();
  for (Actor* a = GameGlobals::actors; a; a = a->next) EXPECT_EQ(dynamic_cast<ChimneySmoke*>(a), nullptr);
}

TEST_F(EffectRelease, FactoryChimneySmokesFromTheTopOfItsStack) {
  const Placement at{0, 10, 0, 0, 0, 0};
  FactoryChimney* fc = poolNew<FactoryChimney>(&at, 99u);
  Node::addChild(GameGlobals::unitsLayer, fc, false, -1, true);
  EXPECT_EQ(fc->kinds, 0x2cu);
  EXPECT_NE(fc->passFlags & PassFlag::Collide, 0);
  EXPECT_EQ(fc->texture, 24);
  const f32 top = fc->box.max[1];
  EXPECT_GT(top, 40.0f);  // a tall stack
  int puffs = 0;
  for (int i = 0; i < 400; i++) {
    Node* before = GameGlobals::effectsLayer->firstChild;
    tick();
    Node* newest = GameGlobals::effectsLayer->firstChild;
    if (newest && newest != before) {
      puffs++;
      Smoke* s = static_cast<Smoke*>(newest);
      EXPECT_FLOAT_EQ(s->placement.y, top);
      EXPECT_NEAR(s->placement.x, (fc->box.min[0] + fc->box.max[0]) / 2, 1e-5);
      EXPECT_EQ(s->life, 90);
      EXPECT_FLOAT_EQ(s->size, 0.5f);
    }
  }
  EXPECT_GT(puffs, 25);  // one tick in eight on average
  EXPECT_LT(puffs, 80);
  const Actor* asActor = fc;  // taken while it lives: the base's place is read from the object
  fc->release();
  EXPECT_FALSE(isListed(asActor));
}
