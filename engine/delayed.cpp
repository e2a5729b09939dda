#include "engine/delayed.h"

#include "base/ticks.h"
#include "engine/globals.h"
#include "engine/node.h"
#include "engine/sound/sound.h"

// The delay is widened before it meets the tick rate: 0.7 s is 20 ticks, not 21.
static i32 delayTicks(f32 seconds) { return secondsToTicksF64(seconds); }

DelayedSound::DelayedSound(f32 seconds, u32 soundId_, f32 volume_, f32 pitch_)
    : Actor(kLinkAtBirth), ticksLeft(delayTicks(seconds)), soundId(soundId_), volume(volume_), pitch(pitch_) {}

void DelayedSound::act() {
  ticksLeft -= 1;
  if (ticksLeft > 0) return;
  // gSound is null only in tests of the core that run without a sound system.
  if ((GameGlobals::player || evenWithoutPlayer) && gSound) gSound->play(static_cast<u16>(soundId), volume, pitch);
  Actor::unlink(this);
  poolFree(this);
}

DelayedSound* playDelayed(f32 seconds, u32 soundId, f32 volume, f32 pitch) {
  return poolNew<DelayedSound>(seconds, soundId, volume, pitch);
}

DelayedMessageBlast::DelayedMessageBlast(f32 seconds, const Vec3* centre, f32 radius, f32 force, f32 damage)
    : Actor(kLinkAtBirth), ticksLeft(delayTicks(seconds)), blast(centre, radius, force, damage) {}

void DelayedMessageBlast::act() {
  ticksLeft -= 1;
  if (ticksLeft > 0) return;
  if (GameGlobals::player) GameGlobals::worldRoot->receive(&blast);
  Actor::unlink(this);
  poolFree(this);
}

DelayedMessageBlast* DelayedMessageBlast::create(f32 seconds, const Vec3* centre, f32 radius, f32 force, f32 damage) {
  return poolNew<DelayedMessageBlast>(seconds, centre, radius, force, damage);
}
