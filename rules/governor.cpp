/*
 * Latches a mission's first outcome and queues its sound; later calls change nothing.
 */
#include "rules/governor.h"

#include "engine/delayed.h"
#include "engine/sound/sound.h"

bool Governor::complete(i32 how) {
  if (decided()) return false;
  completed = 1;
  playDelayed(1.5f, SoundId::MissionComplete, 1.0f, 1.0f);
  return true;
}

bool Governor::fail() {
  // Test before setting failed, which decided() also reads.
  if (decided()) return false;
  failed = 1;
  playDelayed(1.5f, SoundId::MissionFailed, 1.0f, 1.0f);
  return true;
}
