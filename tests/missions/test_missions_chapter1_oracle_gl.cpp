// Chapter 1 played on the whole program by the oracle driver: each mission on
// each difficulty from a settings file that has the earlier missions won, to
// success, its progress bit and a clean tear-down.
#include "tests/harness/harness.h"
#include "tests/missions/chapter_oracle.h"

namespace {

using chapter_oracle::OracleRun;

TEST_P(OracleRun, WinsOnEveryDifficulty) {
  for (u8 difficulty = 0; difficulty < 3; ++difficulty) play(static_cast<u32>(GetParam()), difficulty, 4000);
}

INSTANTIATE_TEST_SUITE_P(Chapter1, OracleRun, ::testing::Range(1, 7));

}  // namespace
