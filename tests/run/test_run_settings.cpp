// The settings file as the program meets it at start-up: any length or
// content, a folder that is missing, unwritable or not there at all, a file
// that can't be read, a FIFO or a device in its place, leftovers of killed
// writes. The game always starts. No record or an over-long one gives the
// zero record, written at once; one that is there but can't be read gives
// the zero record in memory, marked dirty, and is never written over; a
// write never leaves a torn file behind, and leftovers go at the next start.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/config_store.h"
#include "engine/globals.h"
#include "tests/harness/harness.h"

namespace {

using Bytes = std::vector<u8>;

const std::string& testRoot() {
  static const std::string root = [] {
    const char* d = std::getenv("XDG_DATA_HOME");
    std::string r = std::string(d && *d ? d : "/tmp") + "/settings-table";
    std::string cmd = "rm -rf '" + r + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    ::mkdir(r.c_str(), 0700);
    return r;
  }();
  return root;
}

bool isDirectory(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool readFile(const std::string& path, Bytes* out) {
  if (isDirectory(path)) return false;
  std::ifstream f(path, std::ios::binary);
  if (!f) return false;
  out->assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  return true;
}

void writeFile(const std::string& path, const Bytes& b) {
  std::ofstream f(path, std::ios::binary);
  f.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// Leftovers of an interrupted write would be named Config.XXXXXX.
int strayTempFiles(const std::string& folder) {
  int n = 0;
  if (DIR* d = ::opendir(folder.c_str())) {
    while (dirent* e = ::readdir(d))
      if (std::strncmp(e->d_name, "Config.", 7) == 0) ++n;
    ::closedir(d);
  }
  return n;
}

Bytes randomBytes(size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  Bytes b(n);
  for (u8& x : b) x = static_cast<u8>(rng());
  return b;
}

Bytes padded(const Bytes& b) {
  Bytes r(20, 0);
  std::copy(b.begin(), b.end(), r.begin());
  return r;
}

// Root may read any file. While one of these lives, the thread's effective
// capabilities lack the two that let it, so a file of mode 000 gives EACCES
// to root as it does to a user; they come back at the end.
class NoReadOverride {
 public:
  NoReadOverride() {
    header_.version = _LINUX_CAPABILITY_VERSION_3;
    header_.pid = 0;
    if (::syscall(SYS_capget, &header_, saved_) != 0) return;
    __user_cap_data_struct reduced[2];
    std::memcpy(reduced, saved_, sizeof reduced);
    reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
    active_ = ::syscall(SYS_capset, &header_, reduced) == 0;
  }
  ~NoReadOverride() {
    if (active_) ::syscall(SYS_capset, &header_, saved_);
  }

 private:
  __user_cap_header_struct header_;
  __user_cap_data_struct saved_[2] = {};
  bool active_ = false;
};

enum class Folder {
  Normal,
  ConfigIsDirectory,
  DataHomeIsAFile,
  NoHome,
  ReadOnly,
  Unreadable,  // the record of mode 000, read without root's override
  Fifo,        // a FIFO in the record's place
  Device,      // a link to a device in its place
  Leftovers,   // temporary files of killed writes beside the record
};

// The type of what is at a path (lstat), 0 when nothing is.
mode_t entryType(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
}

struct SettingsCase {
  const char* name;
  Folder folder;
  bool fileExists;
  Bytes content;
  // What the game holds after start-up.
  Bytes expectBits;
  u8 expectDirty;
  // What is on disk afterwards: nothing, the old file, a fresh zero record,
  // or the FIFO or link that was there.
  enum { Untouched, ZeroRecord, NoFile, SameEntry } expectFile;
  // After start-up a setting changes and is saved, as leaving the options
  // page does (only where the record must stay as it was).
  bool savePoint = false;
};

void runCase(const SettingsCase& c, int index) {
  SCOPED_TRACE(c.name);
  const std::string home = testRoot() + "/case" + std::to_string(index);
  ::mkdir(home.c_str(), 0700);
  const std::string folder = home + "/Drellmosky/QuorvelDantz";
  const std::string file = folder + "/Config";

  std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
  std::string oldData = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_DATA_HOME", home.c_str(), 1);
  switch (c.folder) {
    case Folder::Normal:
    case Folder::ReadOnly:
    case Folder::Unreadable:
    case Folder::Leftovers:
      ASSERT_EQ(std::system(("mkdir -p '" + folder + "'").c_str()), 0);
      if (c.fileExists) writeFile(file, c.content);
      if (c.folder == Folder::ReadOnly) ::chmod(folder.c_str(), 0500);
      if (c.folder == Folder::Unreadable) ::chmod(file.c_str(), 0);
      if (c.folder == Folder::Leftovers)
        for (const char* name : {"Config.a1B2c3", "Config.000000"}) writeFile(folder + "/" + name, randomBytes(20, 5));
      break;
    case Folder::Fifo:
      ASSERT_EQ(std::system(("mkdir -p '" + folder + "'").c_str()), 0);
      ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
      break;
    case Folder::Device:
      ASSERT_EQ(std::system(("mkdir -p '" + folder + "'").c_str()), 0);
      ASSERT_EQ(::symlink("/dev/zero", file.c_str()), 0);
      break;
    case Folder::ConfigIsDirectory:
      ASSERT_EQ(std::system(("mkdir -p '" + file + "'").c_str()), 0);
      break;
    case Folder::DataHomeIsAFile:
      writeFile(home + "/data", Bytes{1, 2, 3});
      setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
      break;
    case Folder::NoHome:
      unsetenv("HOME");
      unsetenv("XDG_DATA_HOME");
      break;
  }

  const mode_t typeBefore = entryType(file);
  {
    std::unique_ptr<NoReadOverride> asUser;
    if (c.folder == Folder::Unreadable) {
      asUser = std::make_unique<NoReadOverride>();
      const int probe = ::open(file.c_str(), O_RDONLY);
      ASSERT_LT(probe, 0) << "the record can still be read: the test can't make it unreadable";
      ASSERT_EQ(errno, EACCES);
    }
    Harness h;
    ASSERT_TRUE(h.started());
    EXPECT_EQ(h.ticks(3), 3u);  // the game starts and runs
    for (const Config* cfg : {&GameGlobals::config, &GameGlobals::configBackup}) {
      EXPECT_EQ(Bytes(cfg->bits, cfg->bits + 20), c.expectBits);
      EXPECT_EQ(cfg->dirty, c.expectDirty);
    }
    if (c.savePoint) {
      GameGlobals::config.setBit(Config::visibleSticks, true);
      Config::saveIfDirty(&GameGlobals::config);
      EXPECT_EQ(GameGlobals::config.dirty, 1) << "saved over the record";
    }
  }

  if (c.folder == Folder::ReadOnly) ::chmod(folder.c_str(), 0700);
  if (c.folder == Folder::Unreadable) {
    struct stat st;
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0u) << "the unreadable record was replaced";
    ::chmod(file.c_str(), 0600);
  }
  Bytes now;
  switch (c.expectFile) {
    case SettingsCase::Untouched:
      ASSERT_TRUE(readFile(file, &now));
      EXPECT_EQ(now, c.content);
      break;
    case SettingsCase::ZeroRecord:
      ASSERT_TRUE(readFile(file, &now));
      EXPECT_EQ(now, Bytes(20, 0));
      break;
    case SettingsCase::NoFile:
      EXPECT_FALSE(readFile(file, &now));
      break;
    case SettingsCase::SameEntry:
      EXPECT_EQ(entryType(file), typeBefore);
      break;
  }
  if (c.folder == Folder::ConfigIsDirectory) {
    EXPECT_TRUE(isDirectory(file));
  }
  EXPECT_EQ(strayTempFiles(folder), 0);

  setenv("HOME", oldHome.c_str(), 1);
  setenv("XDG_DATA_HOME", oldData.c_str(), 1);
}

TEST(Settings, StartUpTable) {
  const Bytes zero(20, 0);
  const Bytes ten = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  const Bytes full = randomBytes(20, 1);
  std::vector<SettingsCase> cases = {
      {"no file: the zero record is created", Folder::Normal, false, {}, zero, 0, SettingsCase::ZeroRecord},
      {"empty file reads as zeros", Folder::Normal, true, {}, zero, 0, SettingsCase::Untouched},
      {"10 bytes, the rest zero", Folder::Normal, true, ten, padded(ten), 0, SettingsCase::Untouched},
      {"exactly 20 bytes", Folder::Normal, true, full, full, 0, SettingsCase::Untouched},
      {"24 bytes count as missing", Folder::Normal, true, randomBytes(24, 2), zero, 0,
       SettingsCase::ZeroRecord},
      {"a long file counts as missing", Folder::Normal, true, randomBytes(5000, 3), zero, 0,
       SettingsCase::ZeroRecord},
      {"Config is a folder: nothing can be read or written", Folder::ConfigIsDirectory, false, {}, zero, 1,
       SettingsCase::NoFile},
      {"the data folder can't be made", Folder::DataHomeIsAFile, false, {}, zero, 1, SettingsCase::NoFile},
      {"no HOME: settings stay in memory", Folder::NoHome, false, {}, zero, 1, SettingsCase::NoFile},
  };
  // What is there but can't be read stays as it was, through a save point.
  SettingsCase unreadable = {"unreadable record: kept, defaults in memory", Folder::Unreadable, true, full, zero, 1,
                             SettingsCase::Untouched};
  SettingsCase fifo = {"a FIFO: never opened, never replaced", Folder::Fifo, false, {}, zero, 1,
                       SettingsCase::SameEntry};
  SettingsCase device = {"a link to a device: kept", Folder::Device, false, {}, zero, 1, SettingsCase::SameEntry};
  for (SettingsCase* k : {&unreadable, &fifo, &device}) {
    k->savePoint = true;
    cases.push_back(*k);
  }
  cases.push_back({"leftovers of killed writes go, the record stays", Folder::Leftovers, true, full, full, 0,
                   SettingsCase::Untouched});
  for (unsigned seed = 10; seed < 16; ++seed) {
    size_t n = 1 + (seed * 7) % 30;  // 1 to 30 bytes of noise
    Bytes b = randomBytes(n, seed);
    cases.push_back({n <= 20 ? "random bytes up to 20 are read" : "random bytes over 20 are replaced",
                     Folder::Normal, true, b, n <= 20 ? padded(b) : zero, 0,
                     n <= 20 ? SettingsCase::Untouched : SettingsCase::ZeroRecord});
  }
  // A folder we may not write to; root may write anywhere, so only as a user.
  if (::geteuid() != 0)
    cases.push_back({"unwritable folder keeps the old file", Folder::ReadOnly, true, randomBytes(24, 4), zero, 1,
                     SettingsCase::Untouched});
  for (size_t i = 0; i < cases.size(); ++i) runCase(cases[i], static_cast<int>(i));
}

TEST(Settings, SaveReplacesTheRecordWhole) {
  const std::string home = testRoot() + "/save";
  setenv("XDG_DATA_HOME", home.c_str(), 1);
  Harness h;
  ASSERT_TRUE(h.started());
  GameGlobals::config.setBit(missionProgressBit(1, 5), true);
  GameGlobals::config.setBit(Config::visibleSticks, true);
  Config::saveIfDirty(&GameGlobals::config);
  EXPECT_EQ(GameGlobals::config.dirty, 0);
  Bytes now;
  const std::string folder = home + "/Drellmosky/QuorvelDantz";
  ASSERT_TRUE(readFile(folder + "/Config", &now));
  EXPECT_EQ(now, Bytes(GameGlobals::config.bits, GameGlobals::config.bits + 20));
  EXPECT_EQ(now[7], 0x04);  // mission 5 on NORMAL is bit 58
  EXPECT_EQ(now[6], 0x10);
  EXPECT_EQ(strayTempFiles(folder), 0);
}

}  // namespace
