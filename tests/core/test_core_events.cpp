// Delayed sounds and blasts, and the weak node reference.
#include "core_test_nodes.h"
#include "engine/delayed.h"
#include "engine/observer.h"
#include "engine/sound/sound.h"
#include "sound_test_support.h"

namespace {

// Compares addresses and never reads through `a`, so it can be asked about an actor that has
// already ended.
bool actorListed(Actor* a) {
  for (Actor* x = GameGlobals::actors; x; x = x->next) {
    if (x == a) return true;
  }
  return false;
}

// Ticks until the actor leaves the list; returns how many ticks after its creation it acted last.
int ticksUntilDone(Actor* a, void (*tick)(void*), void* ctx) {
  // Counting starts at 1, so an actor that leaves during the first tick gives 1. The longest delay
  // tested is 45 ticks; an actor still listed after 100 gives -1, which matches no expected value.
  for (int n = 1; n <= 100; n++) {
    tick(ctx);
    if (!actorListed(a)) return n;
  }
  return -1;
}

class EventTest : public CoreTest {
protected:
  // Static, because ticksUntilDone takes a plain function pointer; the fixture itself travels as
  // the void pointer.
  static void tickThunk(void* self) { static_cast<EventTest*>(self)->tick(); }
  int due(Actor* a) { return ticksUntilDone(a, &EventTest::tickThunk, this); }
};

TEST_F(EventTest, DelayedSoundComesDueOnTheRightTick) {
  struct Case {
    f32 seconds;
    int tick;
  };
  // The delay is seconds times 30, cut to a whole number, with at least one tick: 0.5 gives 15 and
  // 0 gives 1. The 0.7 case needs the cut to come before any rounding to f32, which would turn the
  // product into 21.
  const Case cases[] = {{0.5f, 15}, {0.0f, 1}, {1.0f / 30.0f, 1}, {0.1f, 3}, {0.3f, 9}, {1.5f, 45},
                        {0.7f, 20}}; // 0.7f x 30 is 20.9999996 before rounding to f32
  for (const Case& c : cases) {
    DelayedSound* s = playDelayed(c.seconds, 40, 1.0f, 1.0f);
    // Read before due(), which runs the actor to its end; `s` is not used after that.
    EXPECT_EQ(s->soundId, 40u);
    EXPECT_EQ(due(s), c.tick) << c.seconds;
  }
}

TEST_F(EventTest, DelayedSoundPlaysOnlyWithAPlayerUnlessMeantForTheMenus) {
  soundtest::FakeOutput::reset();
  Sound sound(soundtest::FakeOutput::get());
  // gSound points at a local object, so it must be cleared again before this test returns.
  gSound = &sound;
  const u16 id = 2; // the cheat signal's note
  u16 before = sound.slots[id].sequence;
  due(playDelayed(0.1f, id, 1.0f, 0.5f));
  EXPECT_EQ(sound.slots[id].sequence, before); // no mission: dropped
  DelayedSound* note = playDelayed(0.1f, id, 1.0f, 1.0f);
  // Set before the first tick runs, while the sound still has three ticks to wait.
  note->evenWithoutPlayer = 1;
  due(note);
  EXPECT_NE(sound.slots[id].sequence, before);
  // Taken afresh, because the note just played has already changed the slot's sequence.
  before = sound.slots[id].sequence;
  Node player;
  GameGlobals::player = &player;
  due(playDelayed(0.5f, id, 1.0f, 2.0f));
  EXPECT_NE(sound.slots[id].sequence, before);
  GameGlobals::player = nullptr;
  gSound = nullptr;
}

TEST_F(EventTest, DelayedBlastReachesTheWorldOnlyWithAPlayer) {
  // The box spans x 4 to 6, and the blast at x 4 with radius 3 covers 1 to 7, so they meet.
  RecordingNode* target = poolNew<RecordingNode>(5.0f, 0.0f, 0.0f, 1.0f);
  Node::addChild(root, target, false, -1, true);
  Node player;
  // Only whether a player exists matters here.
  GameGlobals::player = &player;
  Vec3 centre{4.0f, 0.0f, 0.0f};
  u32 created = GameGlobals::tick;
  DelayedMessageBlast* b = DelayedMessageBlast::create(0.5f, &centre, 3.0f, 10.0f, 2.0f);
  EXPECT_EQ(b->ticksLeft, 15);
  EXPECT_EQ(due(b), 15);
  // Stops the test if nothing arrived, since the lines below index the first record.
  ASSERT_EQ(target->types.size(), 1u);
  EXPECT_EQ(target->types[0], MessageType::Blast);
  // The blast is delivered on the tick it comes due, not on the tick it was created.
  EXPECT_EQ(target->ticks[0], created + 15);
  EXPECT_EQ(target->senders[0], nullptr);

  // Outside the area: nothing.
  Vec3 away{40.0f, 0.0f, 0.0f};
  // This blast covers x 37 to 43, well clear of the target, yet its delay runs out just the same.
  EXPECT_EQ(due(DelayedMessageBlast::create(0.0f, &away, 3.0f, 10.0f, 2.0f)), 1);
  EXPECT_EQ(due(DelayedMessageBlast::create(0.7f, &away, 3.0f, 10.0f, 2.0f)), 20);
  EXPECT_EQ(target->types.size(), 1u);

  // Coming due without a player, it only ends.
  GameGlobals::player = nullptr;
  // The same centre that hit before, so the unchanged count comes from the missing player alone.
  EXPECT_EQ(due(DelayedMessageBlast::create(0.1f, &centre, 3.0f, 10.0f, 2.0f)), 3);
  EXPECT_EQ(target->types.size(), 1u);
}

class Follower : public PosObserver {};

TEST_F(EventTest, ProxyIsClearedWhenTheObservedNodeGoes) {
  RecordingNode* observed = poolNew<RecordingNode>(3.0f, 0.0f, 0.0f, 1.0f);
  Node::addChild(root, observed, false, -1, true);
  Follower f;
  // The proxy stores itself through the given address and becomes a child of the observed node.
  // That is how it goes when the node is released, clearing the follower's pointer on its way.
  PosObserverProxy* p = PosObserverProxy::create(&f.proxy, observed);
  EXPECT_EQ(f.proxy, p);
  EXPECT_EQ(p->parent, observed);
  EXPECT_EQ(observed->types, (std::vector<u8>{MessageType::ChildAttached}));
  observed->release();
  EXPECT_EQ(f.proxy, nullptr);
}

TEST_F(EventTest, ObserverDropsItsTarget) {
  RecordingNode* observed = poolNew<RecordingNode>(3.0f, 0.0f, 0.0f, 1.0f);
  Node::addChild(root, observed, false, -1, true);
  Follower f;
  PosObserverProxy::create(&f.proxy, observed);
  // Ends the link from the follower's side: the observed node lives on and is told that a child
  // was removed.
  Node::notifyAndRelease(f.proxy);
  EXPECT_EQ(f.proxy, nullptr);
  EXPECT_EQ(observed->types, (std::vector<u8>{MessageType::ChildAttached, MessageType::ChildRemoved}));
  EXPECT_EQ(observed->firstChild, nullptr);
}

// The observed node starts at world x 105 and is then moved to 110; an answer taken from its old
// matrix would still be 105.
TEST_F(EventTest, ObservedPositionIsCurrentBeforeTheMatricesAre) {
  BoxNode* base = poolNew<BoxNode>(100.0f, 0.0f, 0.0f, 1.0f, 0, 90.0f);
  Node::addChild(root, base, false, -1, true);
  Node* observed = poolNew<Node>(0.0f, 0.0f, 5.0f, 0.0f, 0.0f, 0.0f);
  Node::addChild(base, observed, false, -1, true);
  Follower f;
  PosObserverProxy::create(&f.proxy, observed);
  observed->placement.z = 10.0f; // moved this tick, matrices not yet updated
  Vec3 at;
  f.proxy->observedPosition(&at);
  // The base is turned 90 degrees: its local +z is world +x.
  EXPECT_NEAR(at.x, 110.0f, 1e-4);
  EXPECT_NEAR(at.z, 0.0f, 1e-4);
  base->release(); // before the follower goes out of scope
  EXPECT_EQ(f.proxy, nullptr);
}

} // namespace
