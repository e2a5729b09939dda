/*
 * Checks the bit record that holds settings and mission progress, its decoding from stored bytes,
 * the way cheat mode replaces and restores it, and the reset of the game's globals. The bit and
 * decoding tests work on local records and depend on nothing else. The cheat tests change static
 * globals shared by the whole program, so they are reset before each one, and toggles come in
 * pairs: the first fills in the progress, the second brings the earlier record back. The last test
 * moves globals off their start values and expects one reset call to restore them.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/budget.h"
#include "engine/globals.h"
#include "engine/node.h"

namespace {

// Clears the whole object, the dirty mark and any padding included, because callers compare
// records with memcmp. This works only while Config stays plain data.
Config zeroConfig() {
  Config c;
  std::memset(&c, 0, sizeof c);
  return c;
}

// Each test starts from the globals' start: both records zero, cheat mode off.
class CheatTest : public ::testing::Test {
 protected:
  // Resetting before the test rather than after it means that nothing left by an earlier test,
  // even one that stopped early, carries over.
  void SetUp() override { GameGlobals::resetToStart(); }
};

}  // namespace

// Bit b sits in byte b / 8 under mask 1 << (b % 8). Progress bits follow 3 + 50 x difficulty +
// mission, so (2, 37) is bit 140, which is byte 17, mask 0x10. The ranges are 3 to 51, 53 to 101
// and 103 to 151, and the sticks setting uses the gap at 52.
TEST(ConfigBits, NamedBitsAndProgressPlaces) {
  struct Case { u32 bit, byte; u8 mask; };
  const Case cases[] = {
      {Config::musicOff, 0, 0x01},
      {Config::stereo3D, 0, 0x02},
      {Config::cameraTiltOff, 0, 0x04},
      {Config::visibleSticks, 6, 0x10},
      {missionProgressBit(0, 0), 0, 0x08},
      {missionProgressBit(1, 5), 7, 0x04},  // mission 5 on "NORMAL": bit 58
      {missionProgressBit(2, 37), 17, 0x10},
      {missionProgressBit(2, 48), 18, 0x80},
  };
  for (const Case& k : cases) {
    Config c = zeroConfig();
    c.setBit(k.bit, true);
    EXPECT_EQ(c.dirty, 1) << k.bit;
    // Goes through the whole record, so a write that also touches a neighbouring bit or byte
    // fails.
    for (u32 i = 0; i < Config::kBytes; ++i) EXPECT_EQ(c.bits[i], i == k.byte ? k.mask : 0) << k.bit;
    EXPECT_TRUE(c.bit(k.bit));
  }
  EXPECT_EQ(missionProgressBit(1, 5), 58u);
  EXPECT_EQ(missionProgressBit(0, 48), 51u);   // the ranges never reach the sticks bit
  EXPECT_EQ(missionProgressBit(1, 48), 101u);
  EXPECT_STREQ(kDifficultyNames[(int)Difficulty::Normal], "NORMAL");
}

TEST(ConfigBits, DirtyOnlyOnChange) {
  Config c = zeroConfig();
  Config::setStereo3D(&c, false);
  EXPECT_EQ(c.dirty, 0);
  Config::setStereo3D(&c, true);
  EXPECT_EQ(c.dirty, 1);
  EXPECT_TRUE(c.bit(Config::stereo3D));
  // Stands for a completed save, so the next call shows whether setting the same value again marks
  // the record.
  c.dirty = 0;
  Config::setStereo3D(&c, true);
  EXPECT_EQ(c.dirty, 0);
  c.setBit(Config::stereo3D, false);
  EXPECT_EQ(c.dirty, 1);
  EXPECT_EQ(c.bits[0], 0);
}

// What the platform hands back for the stored value, and the result.
TEST(ConfigBits, DecodeStoredValue) {
  // The bytes run from 0x10 to 0x27, all different and none zero, so a byte that is shifted or not
  // cleared shows up. There are 24 of them to allow lengths above the 20 that are accepted.
  u8 stored[24];
  for (int i = 0; i < 24; ++i) stored[i] = (u8)(0x10 + i);
  struct Case { size_t length; bool readOk, ok; size_t kept; };
  const Case cases[] = {
      {20, true, true, 20},
      {10, true, true, 10},   // short: the rest stays 0
      {0, true, true, 0},
      {24, true, false, 0},   // over-long counts as missing
      {21, true, false, 0},
      {0, false, false, 0},   // no value at all
  };
  for (const Case& k : cases) {
    Config c;
    // Starts from all ones so that the zeros checked below must have been written by the decoder.
    // With length 10, bytes 0 to 9 become 0x10 to 0x19 and the rest must be cleared.
    std::memset(&c, 0xff, sizeof c);
    EXPECT_EQ(configFromBytes(&c, stored, k.length, k.readOk), k.ok) << k.length;
    // A rejected value leaves a zeroed record marked as changed, while an accepted one counts as
    // saved, even at length 0.
    EXPECT_EQ(c.dirty, k.ok ? 0 : 1) << k.length;
    for (size_t i = 0; i < Config::kBytes; ++i)
      EXPECT_EQ(c.bits[i], i < k.kept ? stored[i] : 0) << k.length << " byte " << i;
  }
}

// The second toggle brings back the record as it stood before the first, so real progress returns
// and the music setting changed in between is dropped.
TEST_F(CheatTest, OptionChangeDuringCheatIsUndone) {
  GameGlobals::config.setBit(missionProgressBit(0, 3), true);
  GameGlobals::config.dirty = 0;
  toggleCheatMode();
  EXPECT_EQ(GameGlobals::cheatMode, 1);
  EXPECT_EQ(GameGlobals::config.dirty, 1);
  for (u32 d = 0; d < 3; ++d)
    for (u32 m = 0; m <= 48; ++m) EXPECT_TRUE(GameGlobals::config.bit(missionProgressBit(d, m)));
  EXPECT_FALSE(GameGlobals::config.bit(Config::musicOff));        // settings untouched
  EXPECT_FALSE(GameGlobals::config.bit(Config::visibleSticks));
  // Lies between the last bit of the second range, 101, and the first of the third, 103, so it
  // shows that the fill does not run across the gap.
  EXPECT_FALSE(GameGlobals::config.bit(102));
  GameGlobals::config.setBit(Config::musicOff, true);
  toggleCheatMode();
  EXPECT_EQ(GameGlobals::cheatMode, 0);
  Config expected = zeroConfig();
  expected.setBit(missionProgressBit(0, 3), true);
  expected.dirty = 0;
  // Compares the dirty mark too, which must be back at 0 although cheat mode had set it.
  EXPECT_EQ(std::memcmp(&GameGlobals::config, &expected, sizeof expected), 0);
}

// The dirty mark is restored along with the bits. If it came back as 0, the camera setting would
// look saved when it is not.
TEST_F(CheatTest, UnsavedChangeStaysUnsavedThroughCheatMode) {
  GameGlobals::config.setBit(Config::cameraTiltOff, true);  // dirty, not yet saved
  toggleCheatMode();
  toggleCheatMode();
  EXPECT_EQ(GameGlobals::config.dirty, 1);
  EXPECT_TRUE(GameGlobals::config.bit(Config::cameraTiltOff));
}

TEST_F(CheatTest, AllDoneAlreadyStaysClean) {
  for (u32 d = 0; d < 3; ++d)
    for (u32 m = 0; m <= 48; ++m) GameGlobals::config.setBit(missionProgressBit(d, m), true);
  GameGlobals::config.dirty = 0;
  toggleCheatMode();
  // Filling in progress that is already complete changes no bit, and a record is marked only when
  // a bit changes.
  EXPECT_EQ(GameGlobals::config.dirty, 0);
  toggleCheatMode();
}

// The start values (the static initialisers of GameGlobals).
void expectGlobalsAtStart() {
  // f64 takes both integer and float globals and holds each start value exactly, so one loop can
  // compare them all with ==.
  struct Value {
    const char* name;
    f64 now, start;
  };
  const Value values[] = {
      {"tick", f64(GameGlobals::tick), 0},
      {"frame", f64(GameGlobals::frame), 0},
      {"portrait", f64(GameGlobals::portrait), 1},
      {"screenWidth", f64(GameGlobals::screenWidth), 320},
      {"screenHeight", f64(GameGlobals::screenHeight), 480},
      {"orthoHalfWidth", GameGlobals::orthoHalfWidth, 1.0},
      {"orthoHalfHeight", GameGlobals::orthoHalfHeight, 1.5},
      {"stickInset", f64(GameGlobals::stickInset), 48},
      {"stickHeight", f64(GameGlobals::stickHeight), 120},
      {"bookTopRow", f64(GameGlobals::bookTopRow), 2},
      {"frameLoad", GameGlobals::frameLoad, 1.0},
      {"effectDensity", GameGlobals::effectDensity, 1.0},
      {"skillFactor", GameGlobals::skillFactor, 0},
      {"cheatMode", f64(GameGlobals::cheatMode), 0},
      {"difficulty", f64(GameGlobals::difficulty), 0},
      {"missionIndex", f64(GameGlobals::missionIndex), 0},
      {"bulletholeBudget.free", f64(GameGlobals::bulletholeBudget.free), 50},
      {"stuckDebrisBudget.free", f64(GameGlobals::stuckDebrisBudget.free), 25},
  };
  for (const Value& v : values) EXPECT_EQ(v.now, v.start) << v.name;
  // Failures print only the index into this array, so the order matters when reading them: 0 is
  // the governor and 12 the bullet hole list's head.
  const void* pointers[] = {GameGlobals::governor,     GameGlobals::mission,
                            GameGlobals::player,       GameGlobals::actors,
                            GameGlobals::actorCursor,  GameGlobals::markers,
                            GameGlobals::worldRoot,    GameGlobals::debrisLayer,
                            GameGlobals::effectsLayer, GameGlobals::unitsLayer,
                            GameGlobals::screenRoot,   GameGlobals::cityRoot,
                            GameGlobals::bulletholeBudget.head,
                            GameGlobals::stuckDebrisBudget.tail};
  for (size_t k = 0; k < sizeof pointers / sizeof pointers[0]; ++k) EXPECT_EQ(pointers[k], nullptr) << k;
  const Config zero = zeroConfig();
  EXPECT_EQ(std::memcmp(&GameGlobals::config, &zero, sizeof zero), 0);
  EXPECT_EQ(std::memcmp(&GameGlobals::configBackup, &zero, sizeof zero), 0);
}

TEST(GlobalsStart, ResetPutsEveryFieldBack) {
  GameGlobals::resetToStart();
  {
    // The inner block ends this label, so failures after the second reset do not carry it.
    SCOPED_TRACE("reset once");
    expectGlobalsAtStart();
  }
  // Every field moved off its start, as a test or a run would leave it.
  struct Member : BudgetObject {
    void evict() override {}
  };
  // Static, so the globals never point at objects that have gone out of scope.
  static Node dummyNode;
  static Member dummyMember;
  // The exact values do not matter as long as they differ from the start values. A new global
  // needs a row in expectGlobalsAtStart and an assignment here.
  GameGlobals::tick = 7;
  GameGlobals::frame = 3;
  GameGlobals::portrait = 0;
  GameGlobals::screenWidth = 900;
  GameGlobals::screenHeight = 600;
  GameGlobals::orthoHalfWidth = 1.5f;
  GameGlobals::orthoHalfHeight = 1.0f;
  GameGlobals::stickInset = 100;
  GameGlobals::stickHeight = 200;
  GameGlobals::bookTopRow = 9;
  GameGlobals::frameLoad = 2.0f;
  GameGlobals::effectDensity = 0.25f;
  GameGlobals::skillFactor = 0.5f;
  GameGlobals::cheatMode = 1;
  GameGlobals::difficulty = 2;
  GameGlobals::missionIndex = 12;
  GameGlobals::worldRoot = GameGlobals::debrisLayer = GameGlobals::effectsLayer = &dummyNode;
  GameGlobals::unitsLayer = GameGlobals::screenRoot = GameGlobals::cityRoot = &dummyNode;
  // Added through the list rather than by setting a field, so the reset also has to unhook a
  // linked member.
  BudgetList::add(&GameGlobals::bulletholeBudget, &dummyMember);
  GameGlobals::stuckDebrisBudget.free = 1;
  // Different bits go into the record and its backup, and each set also marks its record dirty, so
  // the reset must clear both completely.
  GameGlobals::config.setBit(7, true);
  GameGlobals::configBackup.setBit(9, true);
  GameGlobals::resetToStart();
  SCOPED_TRACE("after resetToStart");
  expectGlobalsAtStart();
}
