#pragma once
// The body of the main loop: runs the fixed logic ticks the clock calls for
// and draws one frame when at least one ran (every call while paused).
#include "base/ticks.h"
#include "base/types.h"

constexpr u32 kMaxTicksPerCall = 11; // backlog beyond this is dropped
constexpr i32 kClockResetMs = -165;  // a clock this far behind restarts

// True when a frame was drawn (the caller then swaps buffers).
bool frameStep(u32 nowMs);

// Length of a tick at the current time scale, in ms.
i32 currentTickMs();
