// The mission and governor interfaces: default hooks and the one-decision rule.
#include <vector>

#include "engine/delayed.h"
#include "rules/mission.h"
#include "tests/ui/ui_fixture.h"

namespace {

// The voices the governor has scheduled, oldest last.
std::vector<DelayedSound*> delayedSounds() {
  std::vector<DelayedSound*> out;
  // Pending voices sit in the same linked list as every other actor, so the cast picks them out.
  // The pointers returned are borrowed: the entries stay linked until the caller removes them.
  for (Actor* a = GameGlobals::actors; a; a = a->next)
    if (DelayedSound* d = dynamic_cast<DelayedSound*>(a)) out.push_back(d);
  return out;
}

enum class Call { Complete1, Complete2, Fail };

// Passes on the governor's own answer: true when the decision was taken, false when it was
// refused.
bool run(Governor& g, Call c) {
  switch (c) {
    case Call::Complete1: return g.complete(1);
    case Call::Complete2: return g.complete(2);
    // Fail goes through default so that every path returns a value.
    default: return g.fail();
  }
}

// One pair of calls, with the two flags and the single sound id expected once both have been made.
struct DecisionCase {
  const char* what;
  Call first, second;
  u8 completed, failed;
  u32 voice;
};

class GovernorDecisionTest : public MenusTest, public ::testing::WithParamInterface<DecisionCase> {};

TEST_P(GovernorDecisionTest, FirstDecisionStands) {
  const DecisionCase c = GetParam();
  TestGovernor g;
  EXPECT_TRUE(run(g, c.first)) << c.what;
  EXPECT_FALSE(run(g, c.second)) << c.what;
  // Both kinds of call are tried again after the pair, so a refusal has to last beyond the second
  // call.
  EXPECT_FALSE(g.complete(1));
  EXPECT_FALSE(g.fail());
  EXPECT_EQ(g.completed, c.completed);
  EXPECT_EQ(g.failed, c.failed);
  // One voice, 1.5 s later, whatever was refused afterwards.
  const std::vector<DelayedSound*> voices = delayedSounds();
  // Must be an ASSERT: the lines below index voices[0], which an empty list does not have.
  ASSERT_EQ(voices.size(), 1u) << c.what;
  EXPECT_EQ(voices[0]->soundId, c.voice);
  // At 30 ticks a second, 1.5 s is 45 ticks; no tick has run yet, so the count is still full.
  EXPECT_EQ(voices[0]->ticksLeft, 45);
  EXPECT_EQ(voices[0]->volume, 1.0f);
  EXPECT_EQ(voices[0]->pitch, 1.0f);
  // Unlink before freeing, or the actor list would keep a pointer to freed memory.
  Actor::unlink(voices[0]);
  poolFree(voices[0]);
}

// The first call alone picks the voice: 41 for a completion, 42 for a failure. Completing with 2
// still expects completed == 1, so the field is a flag and not a copy of the argument.
INSTANTIATE_TEST_SUITE_P(
    Pairs, GovernorDecisionTest,
    ::testing::Values(DecisionCase{"complete twice", Call::Complete1, Call::Complete1, 1, 0, 41},
                      DecisionCase{"complete then fail", Call::Complete1, Call::Fail, 1, 0, 41},
                      DecisionCase{"last mission then complete", Call::Complete2, Call::Complete1, 1, 0, 41},
                      DecisionCase{"fail twice", Call::Fail, Call::Fail, 0, 1, 42},
                      DecisionCase{"fail then complete", Call::Fail, Call::Complete2, 0, 1, 42}));

TEST_F(MenusTest, BaseGovernorOverlayAndPauseDoNothing) {
  TestGovernor g;
  g.pause();
  g.drawOverlay();
  g.drawPauseMenu();
  EXPECT_EQ(g.completed, 0);
  EXPECT_EQ(g.failed, 0);
  EXPECT_EQ(g.owner, nullptr);
  EXPECT_EQ(actorCount(), 0);
}

// The hooks and the governor's operations in their stated order.
TEST(MenusInterfaceSlots, MissionHooksAndGovernorOperationsInOrder) {
  // Numbering starts at 1 because Object's empty slot takes 0. Inserting or reordering a virtual
  // method shifts the numbers after it and fails here.
  EXPECT_EQ(slotOf(&Mission::onSiteBuilding), 1);
  EXPECT_EQ(slotOf(&Mission::onSiteArea), 2);
  EXPECT_EQ(slotOf(&Mission::onTakeOff), 3);
  EXPECT_EQ(slotOf(&Mission::onMustLandLanding), 4);
  EXPECT_EQ(slotOf(&Mission::onPowerUpCollected), 5);
  EXPECT_EQ(slotOf(&Mission::addTargets), 6);
  EXPECT_EQ(slotOf(&Mission::onTaggedDestroyed), 7);
  EXPECT_EQ(slotOf(&Mission::populateRoad), 8);
  EXPECT_EQ(slotOf(&Mission::pickPowerUp), 9);
  // The governor has no Object header: its first operation is slot 0.
  EXPECT_EQ(slotOf(&Governor::complete), 0);
  EXPECT_EQ(slotOf(&Governor::fail), 1);
  EXPECT_EQ(slotOf(&Governor::pause), 2);
  EXPECT_EQ(slotOf(&Governor::drawPauseMenu), 3);
  EXPECT_EQ(slotOf(&Governor::drawOverlay), 4);
  EXPECT_EQ(slotOf(&Governor::isPaused), 5);
  EXPECT_EQ(slotOf(&Governor::showMessage), 6);
}

// A mission that overrides no hook: every report is ignored, and it drops
// nothing without touching the caller's seed.
class BareMission : public Mission {};

TEST_F(MenusTest, MissionDefaultHooksIgnoreEveryReport) {
  BareMission* m = poolNew<BareMission>();
  ASSERT_NE(m, nullptr);
  Mission* base = m;
  u32 seed = 12345;
  EXPECT_EQ(base->pickPowerUp(&seed), -1);
  EXPECT_EQ(seed, 12345u);
  // Null pointers are passed on purpose: the default hooks must not dereference their arguments.
  base->onSiteBuilding(77, nullptr, 0);
  base->onSiteArea(77, nullptr, 3);
  base->onTakeOff();
  base->onMustLandLanding();
  base->onPowerUpCollected(8);
  base->addTargets(2);
  base->onTaggedDestroyed(MissionTag::Target);
  base->populateRoad(nullptr);
  // The mission is still allocated here yet the count is 0, so it is not an actor itself and needs
  // no unlinking before poolFree.
  EXPECT_EQ(actorCount(), 0);
  poolFree(m);
}

}  // namespace
