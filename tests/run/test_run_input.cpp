// The input model fed by the real window procedure.
#include <gtest/gtest.h>

#include "engine/input.h"
#include "engine/platform_state.h"
#include "tests/harness/harness.h"

// A click pressed and released between two ticks still fires during a
// mission (pointer taps are ignored there, only the button's tap counts).
TEST(RunInput, QuickClickFiresDuringAMission) {
  Harness h;
  ASSERT_TRUE(h.started());
  Platform::mouseCaptured = 1;
  h.ticks(1);
  u32 tick = gInput->ticks;
  h.click(450, 300);
  EXPECT_EQ(gInput->ticks, tick);  // no tick between press and release
  h.ticks(1);
  EXPECT_EQ(gInput->taps[0], 0);
  EXPECT_EQ(gInput->taps[1], 1);
  h.ticks(1);
  EXPECT_EQ(gInput->taps[1], 0);
  Platform::mouseCaptured = 0;
}
