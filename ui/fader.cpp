#include "ui/fader.h"

#include "base/ticks.h"
#include "engine/gfx/renderer.h"
#include "ui/menu_item.h"

Fader::Fader(f32 from, f32 to, f32 seconds, MenuItem* target, i32 arg)
    : Actor(kLinkAtBirth), value(from), target(target), arg(arg) {
  const f32 ticks = secondsToTicksF32(seconds);
  if (ticks < 1) {
    // Shorter than one tick (zero and negative included): one act reaches
    // the end value; dividing by the tick count would give inf or NaN.
    step = to - from;
    ticksLeft = 1;
  } else {
    step = (to - from) / ticks;
    ticksLeft = (i32)ticks;
  }
}

void Fader::act() {
  value += step;
  if (value < 0) value = 0;
  if (value > 1) value = 1;
  gRenderer->fadeAlpha = value;
  if (--ticksLeft > 0) return;
  // Gone before the target runs: the target may release itself and build
  // the next screen, which must not find this fader still listed.
  MenuItem* const t = target;
  const i32 a = arg;
  Actor::unlink(this);
  poolFree(this);
  if (t) t->onTransitionDone(a);
}

static Fader* startFade(f32 from, f32 to, f32 seconds, MenuItem* target, i32 arg) {
  gRenderer->fadeColour[0] = 0;
  gRenderer->fadeColour[1] = 0;
  gRenderer->fadeColour[2] = 0;
  return poolNew<Fader>(from, to, seconds, target, arg);
}

Fader* fadeIn(f32 seconds) { return startFade(1, 0, seconds, nullptr, 0); }

Fader* fadeOut(f32 seconds, MenuItem* target, i32 arg) { return startFade(0, 1, seconds, target, arg); }
