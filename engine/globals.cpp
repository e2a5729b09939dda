/*
 * Resets the global state, decodes the stored settings record and switches cheat mode by swapping
 * that record with a backup.
 */
#include "engine/globals.h"

// Repeats the initialisers in globals.h, so a changed start value must be changed in both places.
void GameGlobals::resetToStart() {
  tick = 0;
  frame = 0;
  player = nullptr;
  actors = nullptr;
  actorCursor = nullptr;
  markers = nullptr;
  worldRoot = nullptr;
  debrisLayer = nullptr;
  effectsLayer = nullptr;
  unitsLayer = nullptr;
  screenRoot = nullptr;
  cityRoot = nullptr;
  bulletholeBudget = BudgetList{50};
  stuckDebrisBudget = BudgetList{25};
  config = {};
  configBackup = {};
  cheatMode = 0;
  difficulty = 0;
  bookTopRow = 2;
  skillFactor = 0.0f;
  frameLoad = 1.0f;
  effectDensity = 1.0f;
  missionIndex = 0;
  governor = nullptr;
  mission = nullptr;
  portrait = 1;
  screenWidth = 320;
  screenHeight = 480;
  orthoHalfWidth = 1.0f;
  orthoHalfHeight = 1.5f;
  stickInset = 48;
  stickHeight = 120;
}

#include <cstring>

const char* const kDifficultyNames[3] = {"EASY", "NORMAL", "HARD"};

bool configFromBytes(Config* c, const u8* data, size_t length, bool readOk) {
  // Cleared first, so a short record ends in zeros and a rejected one is all zeros.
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
