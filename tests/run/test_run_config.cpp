// Loading and saving the settings record through the real settings file.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "engine/config_store.h"
#include "engine/globals.h"

namespace {

// Each test gets its own data folder under the test's private one.
class ConfigStoreTest : public ::testing::Test {
 protected:
  // The environment is switched before the test body touches the store. The base folder must
  // already exist, since mkdir makes one level only.
  void SetUp() override {
    GameGlobals::resetToStart();
    const char* base = std::getenv("XDG_DATA_HOME");
    ASSERT_NE(base, nullptr);
    root = std::string(base) + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // A folder left by an earlier run would otherwise pass for stored settings and spoil the
    // first-run tests.
    std::string cmd = "rm -rf '" + root + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    ASSERT_EQ(::mkdir(root.c_str(), 0700), 0);
    savedHome = base;
    setenv("XDG_DATA_HOME", root.c_str(), 1);
    // Only the path is set here. The folder stays absent, so a test can see the store create it,
    // or block it with a plain file.
    folder = root + "/Drellmosky/QuorvelDantz";
  }
  void TearDown() override {
    // Without this the next test would nest its folder inside this one's.
    setenv("XDG_DATA_HOME", savedHome.c_str(), 1);
  }
  void writeStored(const std::vector<u8>& bytes) {
    std::string cmd = "mkdir -p '" + folder + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    // Opening without append truncates, so a shorter record fully replaces a longer one.
    std::ofstream f(folder + "/Config", std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), (std::streamsize)bytes.size());
  }
  // The stored bytes; false when there is no file.
  bool readStored(std::vector<u8>* out) {
    std::ifstream f(folder + "/Config", std::ios::binary);
    if (!f) return false;
    // An empty file yields true and no bytes, which keeps it distinct from a missing one.
    out->assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    return true;
  }
  // No settings folder can be made: its parent is a plain file.
  void blockFolder() {
    // A file in the parent's place makes folder creation fail even for root, which permission bits
    // would not. It must come before anything creates the folder.
    std::ofstream f(root + "/Drellmosky");
    f << "x";
  }
  void unblockFolder() { std::remove((root + "/Drellmosky").c_str()); }

  std::string root, folder, savedHome;
};

std::vector<u8> pattern(size_t n) {
  std::vector<u8> v(n);
  // Lengths up to 24 give distinct non-zero bytes, 0x31 to 0x48, so a shifted or zeroed byte
  // shows.
  for (size_t i = 0; i < n; ++i) v[i] = (u8)(0x31 + i);
  return v;
}

}  // namespace

TEST_F(ConfigStoreTest, FirstRunCreatesTheZeroRecord) {
  loadStartupConfig();
  for (const Config* c : {&GameGlobals::config, &GameGlobals::configBackup}) {
    for (u8 b : c->bits) EXPECT_EQ(b, 0);
    EXPECT_EQ(c->dirty, 0);
  }
  std::vector<u8> stored;
  ASSERT_TRUE(readStored(&stored));
  EXPECT_EQ(stored, std::vector<u8>(20, 0));
}

TEST_F(ConfigStoreTest, StoredLengths) {
  struct Case { size_t length; bool kept; };
  const Case cases[] = {{20, true}, {10, true}, {0, true}, {21, false}, {24, false}};
  for (const Case& k : cases) {
    std::vector<u8> bytes = pattern(k.length);
    writeStored(bytes);
    Config c;
    // The filler exposes any byte the load leaves untouched: after a 10-byte file, bytes 10 to 19
    // must read 0, not 0xee.
    std::memset(&c, 0xee, sizeof c);
    Config::load(&c);
    EXPECT_EQ(c.dirty, 0) << k.length;
    for (size_t i = 0; i < 20; ++i)
      EXPECT_EQ(c.bits[i], k.kept && i < k.length ? bytes[i] : 0) << k.length << " byte " << i;
    std::vector<u8> stored;
    ASSERT_TRUE(readStored(&stored));
    // A readable value is left alone; an over-long one is overwritten at once.
    EXPECT_EQ(stored, k.kept ? bytes : std::vector<u8>(20, 0)) << k.length;
  }
}

TEST_F(ConfigStoreTest, CheatModeWritesNothing) {
  GameGlobals::cheatMode = 1;
  Config c;
  Config::load(&c);
  EXPECT_EQ(c.dirty, 1);
  std::vector<u8> stored;
  EXPECT_FALSE(readStored(&stored));
  c.setBit(Config::musicOff, true);
  Config::saveIfDirty(&c);
  EXPECT_FALSE(readStored(&stored));
  EXPECT_EQ(c.dirty, 1);
  GameGlobals::cheatMode = 0;
  // Nothing is set again here; the dirty flag kept from cheat mode is enough to trigger the write.
  Config::saveIfDirty(&c);
  ASSERT_TRUE(readStored(&stored));
  EXPECT_EQ(stored[0], 0x01);
  EXPECT_EQ(c.dirty, 0);
}

TEST_F(ConfigStoreTest, FailedWriteStaysDirtyUntilASavePoint) {
  blockFolder();
  Config c;
  Config::load(&c);
  EXPECT_EQ(c.dirty, 1);  // the default could not be written
  for (u8 b : c.bits) EXPECT_EQ(b, 0);
  c.setBit(missionProgressBit(1, 5), true);
  Config::saveIfDirty(&c);
  EXPECT_EQ(c.dirty, 1);
  unblockFolder();
  Config::saveIfDirty(&c);
  EXPECT_EQ(c.dirty, 0);
  std::vector<u8> stored;
  ASSERT_TRUE(readStored(&stored));
  ASSERT_EQ(stored.size(), 20u);
  // 58 = 7 * 8 + 2, so byte 7 holds it under mask 1 << 2.
  EXPECT_EQ(stored[7], 0x04);  // bit 58
}

TEST_F(ConfigStoreTest, CleanRecordIsNotRewritten) {
  writeStored(pattern(20));
  Config c;
  Config::load(&c);
  // The short file is a marker: any rewrite would bring it back to 20 bytes.
  writeStored(pattern(5));  // changed behind the game's back
  Config::saveIfDirty(&c);
  std::vector<u8> stored;
  ASSERT_TRUE(readStored(&stored));
  EXPECT_EQ(stored.size(), 5u);
  // The direct write ignores the clear dirty flag and puts the loaded copy back.
  EXPECT_TRUE(writeConfigRecord(&c));
  ASSERT_TRUE(readStored(&stored));
  EXPECT_EQ(stored, pattern(20));
}
