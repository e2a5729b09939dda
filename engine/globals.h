#pragma once
// The one block of global state every subsystem reads, and the persisted
// settings record. Start values are the static initialisers below (a 320 by
// 480 portrait screen until the first applied resize). Reading and writing
// the record goes through the platform: see engine/config_store.h.
#include "base/types.h"
#include "engine/budget.h"

class Node;
class Actor;
class Marker;
class Governor;
class Mission;

// 20 bytes stored as they are (a 160-bit set, least significant bit first)
// plus a dirty byte that is never stored.
struct Config {
  static constexpr u32 kBytes = 20;

  // Bit numbers.
  static constexpr u32 musicOff = 0;
  static constexpr u32 stereo3D = 1;
  static constexpr u32 cameraTiltOff = 2;
  static constexpr u32 visibleSticks = 52;  // byte 6, mask 0x10

  u8 bits[kBytes];
  u8 dirty;

  bool bit(u32 i) const { return (bits[i >> 3] >> (i & 7)) & 1u; }
  // Every writer marks the record dirty when a bit changes.
  void setBit(u32 i, bool on) {
    if (bit(i) == on) return;
    bits[i >> 3] ^= (u8)(1u << (i & 7));
    dirty = 1;
  }

  // Defined with the platform calls (engine/config_store.cpp).
  static void load(Config* c);
  static void saveIfDirty(Config* c);

  static void setStereo3D(Config* c, bool on) { c->setBit(stereo3D, on); }
};

// Decodes a stored record as read by the platform: `readOk` when the value
// existed, `length` its full size. A shorter value is padded with zeros; a
// failed read or one longer than the record leaves all zeros and returns
// false with dirty = 1 (the caller writes the default where the Config
// store's rules say so). dirty = 0 on success.
bool configFromBytes(Config* c, const u8* data, size_t length, bool readOk);

enum class Difficulty : u8 { Easy = 0, Normal = 1, Hard = 2 };
extern const char* const kDifficultyNames[3];  // "EASY", "NORMAL", "HARD"

// Progress ranges hold 49 missions each, 50 bits apart.
constexpr u32 missionProgressBit(u32 difficulty, u32 missionIndex) {
  return difficulty * 50 + missionIndex + 3;
}

// Cheat mode on: the record is put aside and every mission of every
// difficulty marked done; off: the record (and its dirty byte) comes back.
// Nothing is saved while cheat mode is on.
void toggleCheatMode();

struct GameGlobals {
  static inline u32 tick = 0;
  static inline u32 frame = 0;
  static inline Node* player = nullptr;  // the helicopter while a mission runs
  static inline Actor* actors = nullptr;
  static inline Actor* actorCursor = nullptr;
  static inline Marker* markers = nullptr;
  static inline Node* worldRoot = nullptr;
  static inline Node* debrisLayer = nullptr;
  static inline Node* effectsLayer = nullptr;
  static inline Node* unitsLayer = nullptr;
  static inline Node* screenRoot = nullptr;
  static inline Node* cityRoot = nullptr;
  static inline BudgetList bulletholeBudget{50};
  static inline BudgetList stuckDebrisBudget{25};
  static inline Config config = {};
  static inline Config configBackup = {};
  static inline u8 cheatMode = 0;
  static inline u8 difficulty = 0;
  static inline u8 bookTopRow = 2;
  static inline f32 skillFactor = 0.0f;
  static inline f32 frameLoad = 1.0f;
  static inline f32 effectDensity = 1.0f;
  static inline u32 missionIndex = 0;
  static inline Governor* governor = nullptr;
  static inline Mission* mission = nullptr;
  static inline u8 portrait = 1;
  static inline u16 screenWidth = 320;
  static inline u16 screenHeight = 480;
  static inline f32 orthoHalfWidth = 1.0f;
  static inline f32 orthoHalfHeight = 1.5f;
  static inline u16 stickInset = 48;
  static inline u16 stickHeight = 120;

  // Every field back to the value above; the objects they pointed at are
  // not released (a test's own teardown does that).
  static void resetToStart();
};
