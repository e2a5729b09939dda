#pragma once
// One-shot actors that play a sound or deliver a blast after a delay. Both do
// nothing but end when they come due without a player, so nothing from a
// finished mission reaches the menus.
#include "base/types.h"
#include "engine/actor.h"
#include "engine/message.h"
#include "engine/pool.h"

class DelayedSound : public Object, public Actor {
public:
  i32 ticksLeft;
  u32 soundId; // SoundId, used as 16 bits
  f32 volume;
  f32 pitch;
  // Plays even without a player: only the cheat signal's notes on the options
  // page set it (they are meant to sound in the menus).
  u8 evenWithoutPlayer = 0;

  DelayedSound(f32 seconds, u32 soundId, f32 volume, f32 pitch);
  void act() override;
};

// A delay of 0 or one tick plays in the next tick, n ticks in the n-th tick after.
DelayedSound* playDelayed(f32 seconds, u32 soundId, f32 volume, f32 pitch);

class DelayedMessageBlast : public Object, public Actor {
public:
  i32 ticksLeft;
  MessageBlast blast;

  DelayedMessageBlast(f32 seconds, const Vec3* centre, f32 radius, f32 force, f32 damage);
  void act() override;

  static DelayedMessageBlast* create(f32 seconds, const Vec3* centre, f32 radius, f32 force, f32 damage);
};

QD_POOLED(DelayedSound);
QD_POOLED(DelayedMessageBlast);
