#pragma once
// Screen fades: a short-lived actor moves the renderer's full-screen fade
// from one value to another in equal steps per tick, then tells its target
// item (if any) through MenuItem::onTransitionDone.
#include "base/types.h"
#include "engine/actor.h"
#include "engine/pool.h"

class MenuItem;

class Fader : public Object, public virtual Actor {
public:
  f32 value;         // the fade alpha written this tick
  f32 step;          // change per tick
  MenuItem* target;  // told when the fade ends; may be null
  i32 arg;
  i32 ticksLeft;

  Fader(f32 from, f32 to, f32 seconds, MenuItem* target, i32 arg);
  void act() override;
};

// From black to clear; null when the pool gives no block (nothing fades).
Fader* fadeIn(f32 seconds);
// From clear to black, then target->onTransitionDone(arg).
Fader* fadeOut(f32 seconds, MenuItem* target, i32 arg);
