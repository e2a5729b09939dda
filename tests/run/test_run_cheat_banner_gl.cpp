// The "CHEAT MODE" banner: red text at the bottom left of frames whose tick
// has bit 4 clear, none in the other frames, none while paused, none with
// cheat mode off.
#include <gtest/gtest.h>

#include "engine/globals.h"
#include "tests/harness/harness.h"
#include "ui/app.h"

namespace {

// Strongly red pixels in the bottom left quarter of the last frame.
int redPixelsBottomLeft(const Harness& h) {
  std::vector<u8> px = h.readPixels();
  int n = 0;
  for (i32 y = h.height() * 3 / 4; y < h.height(); ++y) {
    for (i32 x = 0; x < h.width() / 2; ++x) {
      const u8* p = &px[(static_cast<size_t>(y) * h.width() + x) * 4];
      if (p[0] > 160 && p[1] < 60 && p[2] < 60) ++n;
    }
  }
  return n;
}

// Runs single-tick frames, at least one, until the drawn frame's tick has
// bit 4 as asked.
void runToPhase(Harness& h, bool bit4Set) {
  h.ticks(1);
  for (int i = 0; i < 40 && ((GameGlobals::tick & 16) != 0) != bit4Set; ++i) h.ticks(1);
  ASSERT_EQ((GameGlobals::tick & 16) != 0, bit4Set);
}

TEST(CheatBanner, BlinksWithBit4OfTheTickAndNeverWhilePaused) {
  Harness h;
  ASSERT_TRUE(h.started());
  GameGlobals::cheatMode = 1;

  runToPhase(h, false);
  const int shown = redPixelsBottomLeft(h);
  h.screenshot("cheat_banner");
  EXPECT_GT(shown, 300);

  runToPhase(h, true);
  const int hidden = redPixelsBottomLeft(h);
  EXPECT_LT(hidden, shown / 10);

  // Paused in a phase where it would show: the paused frame leaves it out.
  runToPhase(h, false);
  gApp->paused = 1;
  h.pass();
  EXPECT_LT(redPixelsBottomLeft(h), shown / 10);
  gApp->paused = 0;

  GameGlobals::cheatMode = 0;
  h.ticks(32);
  runToPhase(h, false);
  EXPECT_LT(redPixelsBottomLeft(h), shown / 10);
}

}  // namespace
