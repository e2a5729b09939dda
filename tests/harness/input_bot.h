#pragma once
// The input bot: flies a running mission with the player's controls only.
// Each step it looks at what a player sees (its own pose, the reticle's
// line and the radar markers) and answers with mouse motion, keys and
// buttons through a BotControls, which either injects them into the
// scripted platform or pushes them into the real window's event queue.
// It hovers at 30-60 units, turns to the nearest target marker, moves until
// the reticle's line runs through it and fires; aircraft it locks on with
// homing missiles.
#include "base/math.h"
#include "base/types.h"

class BotControls {
public:
  virtual ~BotControls() = default;
  virtual void moveBy(i32 dx, i32 dy) = 0;  // window pixels, y down
  virtual void key(u32 virtualKey, bool down) = 0;
  virtual void leftButton(bool down) = 0;
  virtual void rightButton(bool down) = 0;
};

struct BotStats {
  u32 steps = 0;
  u32 shots = 0;      // fire clicks
  u32 switches = 0;   // weapon changes
  Vec3 target = {};   // the last target looked at
  f32 across = 0;     // its distance beside and along the reticle's line
  f32 along = 0;
  f32 ticksPerStep = 1;  // game ticks between looks, smoothed
};

class InputBot {
public:
  explicit InputBot(BotControls& controls) : c_(controls) {}
  ~InputBot() { releaseAll(); }
  InputBot(const InputBot&) = delete;
  InputBot& operator=(const InputBot&) = delete;

  // One look and one answer; call once per tick or drawn frame.
  void step();
  // Lets go of every key and button it holds.
  void releaseAll();
  const BotStats& stats() const { return stats_; }

private:
  void hold(u32 key, bool down);
  void chooseWeapon(bool airborne);

  BotControls& c_;
  BotStats stats_;
  bool w_ = false, s_ = false, a_ = false, d_ = false;
  bool left_ = false, right_ = false;
  u32 lastSwitchTick_ = 0;
  u32 lastShotTick_ = 0;
  Vec3 lastPos_ = {};
  u32 lastTick_ = 0;
  u32 stuckSteps_ = 0;
  u32 climbUntil_ = 0;
  u32 lastStepTick_ = 0;
  f32 ticksPerStep_ = 1;
  bool aiming_ = false;  // close to a ground target
  f32 aimBias_ = 0;      // degrees
  Vec3 lastTarget_ = {};  // an aircraft's place at the last look
  bool haveLastTarget_ = false;
};
