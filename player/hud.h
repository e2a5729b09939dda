#pragma once
// The cockpit overlay drawn over the 3-D scene once per drawn frame.
#include "base/math.h"
#include "base/types.h"

class Chopper;

void drawHud(Chopper* player);

// A world point in the HUD frame (x toward the window top, y toward its left).
void hudProject(const Vec3* q, f32* x, f32* y);

// One marker's edge arrow, or its pulse while on screen. Reports what it drew
// (for tests and the pictures): the point where it sits, the fade and which
// of arrow/pulse it is.
struct EdgeArrow {
  f32 x, y;
  f32 size;
  f32 fade;
  u8 moved;
  u8 pulsing;
  u8 drawn;
};
EdgeArrow placeEdgeArrow(u32 kind, const Vec3* position, u32 phase, f32 pixel);

// Whether a bar of the value shows its fill this tick with the flash counter.
bool hudBarFilled(f32 value, u32 tick, u8 flash);

// The x ranges of the weapon icons at the tick: the previous icon (when
// still rolling out) and the current one.
struct WeaponRoll {
  u8 rolling;
  f32 previousFrom, previousTo;
  f32 currentFrom, currentTo;
};
WeaponRoll hudWeaponRoll(Chopper* c, u32 tick, f32 halfHeight, f32 pixel);

// The three digits shown for an ammunition count.
void hudDigits(u32 count, u8 out[3]);
