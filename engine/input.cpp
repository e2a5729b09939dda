#include "engine/input.h"

#include <cstring>

#include "engine/globals.h"
#include "engine/platform_state.h"

InputState* gInput = nullptr;

namespace {

// A click shorter than this many ticks is a tap.
constexpr u32 kTapTicks = 8;
constexpr u32 kLongAgo = 2000;

int halfOf(i16 x) { return x > GameGlobals::screenWidth / 2 ? 1 : 0; }

i16 pixelY(i32 windowY) { return (i16)(u16)(GameGlobals::screenHeight - windowY); }

void homeCentres(i16* centres) {
  centres[0] = (i16)GameGlobals::stickInset;
  centres[1] = (i16)GameGlobals::stickHeight;
  centres[2] = (i16)(GameGlobals::screenWidth - GameGlobals::stickInset);
  centres[3] = (i16)GameGlobals::stickHeight;
}

// The tap rule: a press counts shortly after a release and a release
// shortly after a press, unless the previous event of that half counted.
void countTap(InputState* in, int h, u32 sinceOther) {
  bool counted = sinceOther < kTapTicks && !in->tapLatch[h];
  if (counted) ++in->pendingTaps[h];
  in->tapLatch[h] = counted ? 1 : 0;
}

}  // namespace

InputState::InputState() {
  std::memset(this, 0, sizeof *this);
  ticks = 20;
  tapLatch[0] = tapLatch[1] = 1;
  homeCentres(stickCentre);
}

void InputState::relayout() {
  mouseDelta[0] = mouseDelta[1] = 0.0f;
  for (int i = 0; i < kEscape; ++i) keys[i] = 0;  // Escape stays for its reader
  buttonPressed[0] = buttonPressed[1] = 0;
  wheel = 0;
  leftHeld = rightHeld = 0;
  std::memset(tilt, 0, sizeof tilt);
  tapLatch[0] = tapLatch[1] = 1;
  stickReturn = 1.0f;
  homeCentres(stickCentre);
  for (int h = 0; h < 2; ++h) {
    lastRelease[h] = ticks;
    lastPress[h] = ticks - kLongAgo;
  }
}

void InputState::tick() {
  // A click that came and went between two ticks is down for this tick and
  // up from the next one, so a reader of pointerDown sees the whole click.
  if (releaseDeferred && !pressUnseen) {
    pointerDown = 0;
    releaseDeferred = 0;
  }
  pressUnseen = 0;
  ++ticks;
  sticks[0] = (f32)((sticks[0] + mouseDelta[0] / 200.0) * 0.8);
  f64 climb = (sticks[3] - mouseDelta[1] / 75.0) * 0.95;
  sticks[3] = (f32)(climb < -1.0 ? -1.0 : climb > 1.0 ? 1.0 : climb);
  f64 step = keys[kShift] ? 0.075 : 0.05;
  sticks[1] = (f32)(sticks[1] * 0.94);
  sticks[2] = (f32)(sticks[2] * 0.94);
  if (keys[kW]) sticks[1] = (f32)(sticks[1] + step);
  if (keys[kS]) sticks[1] = (f32)(sticks[1] - step);
  if (keys[kD]) sticks[2] = (f32)(sticks[2] + step);
  if (keys[kA]) sticks[2] = (f32)(sticks[2] - step);
  mouseDelta[0] = mouseDelta[1] = 0.0f;
  // During a mission the buttons fire; pointer taps do not count.
  if (Platform::mouseCaptured) pendingTaps[0] = pendingTaps[1] = 0;
  // The right button taps the left half (weapon), the left button the right
  // half (fire): one tap per press, taken here, also when the button was
  // already released again.
  if (keys[kRightButton] || buttonPressed[0]) pendingTaps[0] = 1;
  if (keys[kLeftButton] || buttonPressed[1]) pendingTaps[1] = 1;
  keys[kRightButton] = keys[kLeftButton] = 0;
  buttonPressed[0] = buttonPressed[1] = 0;
  taps[0] = pendingTaps[0];
  taps[1] = pendingTaps[1];
  pendingTaps[0] = pendingTaps[1] = 0;
  updateSticks();
}

void InputState::updateSticks() {
  u8* held[2] = {&leftHeld, &rightHeld};
  for (int h = 0; h < 2; ++h) {
    i32 dp = (i32)(ticks - lastPress[h]);
    i32 dr = (i32)(ticks - lastRelease[h]);
    if (*held[h] && dr < dp && dr > (i32)kTapTicks) *held[h] = 0;
    if (!*held[h] && dp < dr && dp > (i32)kTapTicks) *held[h] = 1;
  }
  if (leftHeld || rightHeld) {
    stickReturn = 0.0f;
    return;
  }
  if (stickReturn == 0.0f) {
    std::memcpy(stickFrom, stickCentre, sizeof stickFrom);
    stickReturn = 0.01f;
  } else if (stickReturn >= 1.0f) {
    return;
  }
  f64 f = stickReturn * 1.1;
  stickReturn = (f32)(f > 1.0 ? 1.0 : f);
  f = stickReturn;
  i16 home[4];
  homeCentres(home);
  for (int i = 0; i < 4; ++i) stickCentre[i] = (i16)(stickFrom[i] * (1.0 - f) + home[i] * f);
}

void onPointerDown(i16 x, i16 windowY) {
  InputState* in = gInput;
  if (!in) return;
  i16 y = pixelY(windowY);
  int h = halfOf(x);
  u32 now = in->ticks;
  in->pointer[0] = in->pressPosition[0] = x;
  in->pointer[1] = in->pressPosition[1] = y;
  in->pointerDown = 1;
  in->pressUnseen = 1;
  in->releaseDeferred = 0;  // pressed again before the last release was seen: one long press
  in->buttonPressed[1] = 1;
  if ((in->tapRingWrite + 1) % 4 != in->tapRingRead) {
    in->tapRing.x[in->tapRingWrite] = x;
    in->tapRing.y[in->tapRingWrite] = y;
    in->tapRingWrite = (u8)((in->tapRingWrite + 1) % 4);
  }
  countTap(in, h, now - in->lastRelease[h]);
  in->lastRelease[h] = now - kLongAgo;
  in->lastPress[h] = now;
}

void onPointerUp(i16 x, i16 windowY) {
  InputState* in = gInput;
  if (!in) return;
  i16 y = pixelY(windowY);
  int h = halfOf(x);
  u32 now = in->ticks;
  in->releasePosition[0] = x;
  in->releasePosition[1] = y;
  if (in->pressUnseen)
    in->releaseDeferred = 1;
  else
    in->pointerDown = 0;
  countTap(in, h, now - in->lastPress[h]);
  in->lastPress[h] = now - kLongAgo;
  in->lastRelease[h] = now;
}

void onPointerDrag() {
  InputState* in = gInput;
  if (!in) return;
  i16 x = (i16)Platform::pointerX, y = pixelY(Platform::pointerY);
  in->pointer[0] = x;
  in->pointer[1] = y;
  in->stickReturn = 0.0f;
  int h = halfOf(x);
  in->stickCentre[2 * h] = x;
  in->stickCentre[2 * h + 1] = y;
}

void onKey(u8 down, u32 key) {
  InputState* in = gInput;
  if (!in) return;
  int index;
  switch (key) {
    case 16: index = InputState::kShift; break;
    case 87: index = InputState::kW; break;
    case 83: index = InputState::kS; break;
    case 68: index = InputState::kD; break;
    case 65: index = InputState::kA; break;
    case 1: index = InputState::kRightButton; break;
    case 0: index = InputState::kLeftButton; break;
    case 27: index = InputState::kEscape; break;
    default: return;
  }
  // Escape's readers clear it: a press released before they ran still counts.
  if (index == InputState::kEscape && !down) return;
  in->keys[index] = down;
  if (down && index == InputState::kRightButton) in->buttonPressed[0] = 1;
  if (down && index == InputState::kLeftButton) in->buttonPressed[1] = 1;
}

bool popTap(f32* x, f32* y) {
  InputState* in = gInput;
  if (!in || in->tapRingRead == in->tapRingWrite) return false;
  u8 r = in->tapRingRead;
  *x = (f32)((2.0 * in->tapRing.x[r] / GameGlobals::screenWidth - 1.0) * GameGlobals::orthoHalfWidth);
  *y = (f32)((2.0 * in->tapRing.y[r] / GameGlobals::screenHeight - 1.0) * GameGlobals::orthoHalfHeight);
  in->tapRingRead = (u8)((r + 1) % 4);
  return true;
}

void tiltDelta(Vec3* out) {
  InputState* in = gInput;
  if (!in) {
    *out = Vec3{0, 0, 0};
    return;
  }
  Vec3& raw = in->tilt[0];
  Vec3& slow = in->tilt[1];
  Vec3& fast = in->tilt[2];
  slow.x = (f32)(slow.x * 0.95 + raw.x * 0.05);
  slow.y = (f32)(slow.y * 0.95 + raw.y * 0.05);
  slow.z = (f32)(slow.z * 0.95 + raw.z * 0.05);
  fast.x = (f32)(fast.x * 0.8 + raw.x * 0.2);
  fast.y = (f32)(fast.y * 0.8 + raw.y * 0.2);
  fast.z = (f32)(fast.z * 0.8 + raw.z * 0.2);
  *out = Vec3{fast.y - slow.y, fast.x - slow.x, 0.0f};
}
