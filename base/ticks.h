#pragma once
// The game's clock: 30 logic ticks a second, each nominally 33 ms.
//
// Seconds become ticks by one of two roundings, both on purpose and not
// interchangeable; every timer calls the helper of the rule it follows:
//  - in f32: the product stays a float (a fade divides its step by it and
//    truncates it for its tick counter): 0.7 s gives 21.0;
//  - in double: the seconds are widened before the product and the result
//    truncated: 0.7 s gives 20 ticks.
#include "base/types.h"

constexpr i32 kTickMs = 33;
constexpr i32 kTicksPerSecond = 30;
constexpr f32 kTickSeconds = 1.0f / 30.0f;

constexpr f32 secondsToTicksF32(f32 seconds) { return seconds * 30.0f; }
constexpr i32 secondsToTicksF64(f64 seconds) { return static_cast<i32>(seconds * 30.0); }
