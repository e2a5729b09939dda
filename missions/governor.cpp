/*
 * Settles a mission's outcome once: the first call sets its flag and queues a voice for 1.5
 * seconds later, while later calls return false.
 */
#include "missions/governor.h"

#include "engine/delayed.h"

namespace {
// Voices of the outcome (SoundId::MissionComplete and ::MissionFailed).
constexpr u32 kVoiceComplete = 41;
constexpr u32 kVoiceFailed = 42;
}  // namespace

bool Governor::complete(i32 how) {
  if (decided()) return false;
  completed = 1;
  playDelayed(1.5f, kVoiceComplete, 1.0f, 1.0f);
  return true;
}

bool Governor::fail() {
  if (decided()) return false;
  failed = 1;
  playDelayed(1.5f, kVoiceFailed, 1.0f, 1.0f);
  return true;
}
