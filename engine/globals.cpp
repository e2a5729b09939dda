#include "engine/globals.h"

#include <cstring>

const char* const kDifficultyNames[3] = {"EASY", "NORMAL", "HARD"};

bool configFromBytes(Config* c, const u8* data, size_t length, bool readOk) {
  std::memset(c->bits, 0, sizeof c->bits);
  if (!readOk || length > Config::kBytes) {
    c->dirty = 1;
    return false;
  }
  std::memcpy(c->bits, data, length);
  c->dirty = 0;
  return true;
}

void toggleCheatMode() {
  GameGlobals::cheatMode = !GameGlobals::cheatMode;
  if (GameGlobals::cheatMode) {
    GameGlobals::configBackup = GameGlobals::config;
    for (u32 difficulty = 0; difficulty < 3; ++difficulty)
      for (u32 mission = 0; mission <= 48; ++mission)
        GameGlobals::config.setBit(missionProgressBit(difficulty, mission), true);
  } else {
    GameGlobals::config = GameGlobals::configBackup;
  }
}
