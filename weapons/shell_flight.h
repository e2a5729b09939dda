#pragma once
// The flight step bombs and rockets share: a shell carried by a launch
// velocity that dies away plus one of its own (the fall, or the thrust),
// smoking as it goes.
#include "base/math.h"

// Remembers where the shell was, moves it by both velocities, then lets the
// carried one keep `keep` of itself.
void advanceShell(Placement* at, Vec3* previous, Vec3* carried, const Vec3& own, f32 keep);

// About every other tick a still puff of smoke of the size where the shell
// is now (a draw decides, a second seeds the puff).
void puffShellSmoke(RandomState* seed, const Vec3& now, f32 size);
