// The settings record as a file: one implementation for both platforms, so
// tests exercise exactly the code the shipped program runs.
//
// The file holds exactly the record's bytes. A write goes to a temporary file
// in the same folder, is synced, then renamed over the old one: a crash or a
// full disk leaves either the old record or the new one, never a torn file.
#include "platform/platform.h"

#include <SDL.h>
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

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

}  // namespace

bool platformReadSettings(u8* buffer, size_t capacity, size_t* length) {
  *length = 0;
  std::string folder = settingsFolder();
  if (folder.empty()) return false;
  int fd = ::open((folder + "Config").c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return false;
  }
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
  if (!ok) return false;
  *length = total;
  return true;
}

bool platformWriteSettings(const u8* data, size_t length) {
  std::string folder = settingsFolder();
  if (folder.empty()) return false;
  std::string path = folder + "Config";
  std::string temp = folder + "Config.XXXXXX";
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
