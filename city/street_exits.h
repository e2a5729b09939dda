#pragma once
// The exit rule of a vehicle at the crossing ahead, as a function over the
// street graph, so the street-following vehicles can call it.
#include "engine/types.h"

class Road;
class Xing;

// A segment vehicles may drive on: present, attached, neither water side nor closed.
bool roadUsable(const Road* road);

// The exit chosen at `ahead` for a vehicle heading `direction`: one of the
// usable segments in directions 0..3 other than the reverse, picked with one
// draw from *seed; the reverse alone when nothing else is usable; -1 (and no
// draw) when nothing is usable.
i32 chooseExitDirection(const Xing* ahead, u8 direction, u32* seed);

// The turn offset that goes with an exit: the segment's width for a turn to
// (direction + 1) & 3, else 0.
f32 exitTurnOffset(const Xing* ahead, u8 direction, i32 exit);

// The lane distance a vehicle starts the new segment at.
f32 exitStartDistance(u8 oldDirection, u8 newDirection, f32 laneOffset);

// The exit a vehicle takes: the pre-chosen one when it is set (not -1) and
// still usable, else chosen again. -1 when nothing is usable.
i32 takeExitDirection(const Xing* ahead, u8 direction, i32 nextDirection, u32* seed);
