// The settings record as a file: one implementation for both platforms, so
// tests exercise exactly the code the shipped program runs.
//
// The file holds exactly the record's bytes. A write goes to a temporary file
// in the same folder, is synced, then renamed over the old one: a crash or a
// full disk leaves either the old record or the new one, never a torn file
// (and at worst a temporary file, removed at the next start).
#include "platform/platform.h"

#include <SDL.h>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kRecordName[] = "Config";
// mkstemp's template beside the record: the name, a dot, six characters.
constexpr char kTempSuffix[] = ".XXXXXX";

// The per-user data folder (with a trailing '/'), created on demand; empty
// when the user has none (no HOME and no XDG_DATA_HOME, or it can't be made).
std::string settingsFolder() {
  char* p = SDL_GetPrefPath("Drellmosky", "QuorvelDantz");
  if (!p) return std::string();
  std::string folder(p);
  SDL_free(p);
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

// Opens the record for reading into *fd (-1 unless Read). The type is
// checked before the open: opening a FIFO waits for a writer for ever.
SettingsRead openRecord(const std::string& path, int* fd) {
  *fd = -1;
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return errno == ENOENT ? SettingsRead::Absent : SettingsRead::Unreadable;
  if (!S_ISREG(st.st_mode)) return SettingsRead::Unreadable;
  // Non-blocking all the same, should something else have taken its place.
  int f = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (f < 0) return SettingsRead::Unreadable;
  if (::fstat(f, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(f);
    return SettingsRead::Unreadable;
  }
  *fd = f;
  return SettingsRead::Read;
}

bool writeAll(int fd, const u8* data, size_t length) {
  while (length > 0) {
    ssize_t n = ::write(fd, data, length);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    length -= static_cast<size_t>(n);
  }
  return true;
}

bool isTempName(const char* name) {
  const size_t base = sizeof kRecordName - 1, tail = sizeof kTempSuffix - 1;
  if (std::strlen(name) != base + tail || std::strncmp(name, kRecordName, base) != 0 || name[base] != '.')
    return false;
  for (size_t i = base + 1; i < base + tail; ++i)
    if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
  return true;
}

}  // namespace

SettingsRead platformReadSettings(u8* buffer, size_t capacity, size_t* length) {
  *length = 0;
  std::string folder = settingsFolder();
  if (folder.empty()) return SettingsRead::Absent;
  int fd = -1;
  const SettingsRead opened = openRecord(folder + kRecordName, &fd);
  if (opened != SettingsRead::Read) return opened;
  // Count the whole file, not just what fits: an over-long record must be
  // told apart from one that fills the buffer exactly.
  size_t total = 0;
  u8 scratch[256];
  bool ok = true;
  for (;;) {
    u8* dst = total < capacity ? buffer + total : scratch;
    size_t room = total < capacity ? capacity - total : sizeof scratch;
    ssize_t n = ::read(fd, dst, room);
    if (n < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    if (n == 0) break;
    total += static_cast<size_t>(n);
  }
  ::close(fd);
  if (!ok) return SettingsRead::Unreadable;
  *length = total;
  return SettingsRead::Read;
}

bool platformWriteSettings(const u8* data, size_t length) {
  std::string folder = settingsFolder();
  if (folder.empty()) return false;
  std::string path = folder + kRecordName;
  int existing = -1;
  if (openRecord(path, &existing) == SettingsRead::Unreadable) return false;
  if (existing >= 0) ::close(existing);
  std::string temp = path + kTempSuffix;
  int fd = ::mkstemp(&temp[0]);
  if (fd < 0) return false;
  bool ok = writeAll(fd, data, length) && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  if (ok) ok = ::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  // Make the rename itself durable; a folder that can't be synced still
  // holds the complete new file.
  int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

void platformRemoveStaleSettingsFiles() {
  std::string folder = settingsFolder();
  if (folder.empty()) return;
  DIR* d = ::opendir(folder.c_str());
  if (!d) return;
  while (dirent* e = ::readdir(d)) {
    if (!isTempName(e->d_name)) continue;
    const std::string path = folder + e->d_name;
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(path.c_str());
  }
  ::closedir(d);
}
