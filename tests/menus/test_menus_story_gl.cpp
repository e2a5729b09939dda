// A skipped wait through the real frame step: the rest of the wait runs
// back to back within one frame, every other actor included.
#include <gtest/gtest.h>

#include "engine/globals.h"
#include "ui/app.h"
#include "ui/screens.h"
#include "menus/story.h"
#include "tests/ui/ui_fixture.h"
#include "platform/scripted/scripted.h"
#include "tests/harness/harness.h"

namespace {

using namespace story;

TEST(StoryFrameStep, SkippedWaitEndsWithinOneFrame) {
  HarnessOptions o;
  o.firstPass = false;
  Harness h(o);
  ASSERT_TRUE(h.started());
  ScreenSwitcher::resetToStart();  // no front-end screen beside the story
  h.pass();

  static const StoryCommand script[] = {
      line("page one", 0), waitFor(600, true), line("page two", 1), waitFor(5), end(),
  };
  ProbeItem owner;
  Story* s = poolNew<Story>(script, gApp, &owner, (u8)1, (u8)0, (u8)0, (u8)0);
  ASSERT_NE(s, nullptr);
  // Something else that acts: it must keep pace with the skipped ticks.
  MenuItemSprite* other = poolNew<MenuItemSprite>(18u, (u8)0);
  other->attachToScreen();
  other->startTween(10.0f);  // 300 ticks
  other->to.x = 1;

  ASSERT_EQ(h.ticks(1), 1u);
  EXPECT_STREQ(s->line(0)->text, "page one");
  EXPECT_EQ(s->waitSkippable, 1);
  EXPECT_EQ(s->waitTicks, 600);

  // The player skips in the wait's first tick.
  s->skipRequested = 1;
  const u32 swaps = scriptedSwapCount();
  const u32 tick = GameGlobals::tick;
  ASSERT_TRUE(h.advanceMs(33));
  EXPECT_EQ(scriptedSwapCount(), swaps + 1) << "one frame";
  EXPECT_EQ(GameGlobals::tick, tick + 601) << "the ticks are not saved, only run at once";
  EXPECT_STREQ(s->line(1)->text, "page two");
  EXPECT_EQ(s->waitSkippable, 0);
  EXPECT_EQ(s->skipRequested, 0) << "the request ends with its wait";
  EXPECT_EQ(other->current.x, 1.0f) << "the other actor ran every tick";

  // The next wait is not skipped.
  h.ticks(6);
  EXPECT_EQ(owner.transitions, 1);
  EXPECT_EQ(owner.transitionTick, tick + 601 + 6);
  other->release();
}

}  // namespace
