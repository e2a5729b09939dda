// Chapter 2 played on the whole program by the oracle driver, each mission
// from a blank settings file on EASY, to success and a clean tear-down.
#include "tests/harness/harness.h"
#include "tests/missions/chapter_oracle.h"

namespace {

using chapter_oracle::OracleRun;

TEST_P(OracleRun, WinsOnEasy) { play(static_cast<u32>(GetParam()), 0, 4000); }

INSTANTIATE_TEST_SUITE_P(Chapter2, OracleRun, ::testing::Range(7, 13));

}  // namespace
