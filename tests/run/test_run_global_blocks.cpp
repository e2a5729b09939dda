// The global blocks beside GameGlobals and the shell's: resetGlobalBlocks
// puts every field back to the value the program starts with, so no test
// sees what the tests before it left.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/math.h"
#include "city/sway.h"
#include "effects/effect_node.h"
#include "engine/gfx/renderer.h"
#include "menus/menu_state.h"
#include "missions/mission2.h"
#include "tests/harness/harness.h"

namespace {

struct Field {
  const char* name;
  void* at;
  size_t size;
};

#define QD_FIELD(f) Field{#f, &f, sizeof f}
const Field kFields[] = {
    QD_FIELD(RendererState::shadowBakeTick),
    QD_FIELD(RendererState::eyeModelview),
    QD_FIELD(RendererState::lensFlares),
    QD_FIELD(RendererState::lensFlareCount),
    QD_FIELD(SpriteState::saved.ambient),
    QD_FIELD(SpriteState::saved.diffuse),
    QD_FIELD(SpriteState::saved.emission),
    QD_FIELD(SpriteState::saved.viaMaterial),
    QD_FIELD(TreeChances::random),
    QD_FIELD(CrtRandom::state),
    QD_FIELD(MenuState::tapRing),
    QD_FIELD(MenuState::tapWrite),
    QD_FIELD(MenuState::bookText),
    QD_FIELD(MenuState::guideRotorAngle),
    QD_FIELD(MissionRun::roadCounter),
};
#undef QD_FIELD

std::vector<std::vector<u8>> bytesNow() {
  std::vector<std::vector<u8>> out;
  for (const Field& f : kFields) {
    const u8* p = static_cast<const u8*>(f.at);
    out.emplace_back(p, p + f.size);
  }
  return out;
}

// Taken while the program starts, before any test ran.
const std::vector<std::vector<u8>> kAtStart = bytesNow();

TEST(GlobalBlocks, ResetPutsEveryFieldBackToItsStart) {
  // Every field moved off its start, as a run or a test would leave it.
  for (const Field& f : kFields) std::memset(f.at, 0x5a, f.size);
  resetGlobalBlocks();
  const std::vector<std::vector<u8>> now = bytesNow();
  for (size_t i = 0; i < now.size(); ++i) EXPECT_EQ(now[i], kAtStart[i]) << kFields[i].name;
}

// The values the game starts from, as their users count on them.
TEST(GlobalBlocks, StartValues) {
  resetGlobalBlocks();
  EXPECT_EQ(crtRand(), 41);  // the library's first draw without a seed set
  EXPECT_EQ(MissionRun::roadCounter, 1u);
  EXPECT_EQ(RendererState::lensFlareCount, 0);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(RendererState::eyeModelview[i], i % 5 == 0 ? 1.0f : 0.0f) << i;
  EXPECT_STREQ(MenuState::bookText, "");
}

}  // namespace
