#pragma once
// The hit-point rule every destroyable unit shares (vehicles, containers,
// the enemy aircraft): the class's base scaled by the skill.
#include "base/types.h"
#include "engine/globals.h"

// (skillFactor + 1) * 0.5 * base, worked in double and stored as f32. An f32
// base widens exactly, so the vehicles' f32 bases give the same bits.
inline f32 scaledHitPoints(f64 base) { return (f32)(((f64)GameGlobals::skillFactor + 1.0) * 0.5 * base); }
