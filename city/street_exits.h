#pragma once
// The exit rule of a vehicle at the crossing ahead, as functions over the
// street graph: the street-following vehicles call chooseExit and takeExit
// with their own state fields.
#include "base/math.h"
#include "base/types.h"

class Node;
class Road;
class Xing;

// A segment vehicles may drive on: present, attached, neither water side nor closed.
bool roadUsable(const Road* road);

// The exit at `ahead` for a vehicle heading `direction`: one of the usable
// segments in directions 0..3 other than the reverse, picked with one draw
// from seed; the reverse alone when nothing else is usable; -1 (and no draw)
// when nothing is usable.
i32 chooseExitDirection(const Xing* ahead, u8 direction, RandomState* seed);

// The turn offset that goes with an exit: the segment's width for a turn to
// (direction + 1) & 3, else 0.
f32 exitTurnOffset(const Xing* ahead, u8 direction, i32 exit);

// The lane distance a vehicle starts the new segment at.
f32 exitStartDistance(u8 oldDirection, u8 newDirection, f32 laneOffset);

// The exit a vehicle takes: the pre-chosen one when it is set (not -1) and
// still usable, else chosen again. -1 when nothing is usable.
i32 takeExitDirection(const Xing* ahead, u8 direction, i32 nextDirection, RandomState* seed);

// Pre-chooses the exit at the end of road (nothing changes when no exit is usable).
void chooseExit(const Road* road, u8 direction, RandomState* seed, i8* nextDirection, f32* turnOffset);

// Moves the vehicle onto its exit at the end of *road. False, with nothing
// changed, when no exit is usable. Otherwise the state is updated, the
// vehicle is attached under the new segment with id 0 and, when it was seen
// and the segment's area changes, keeps its world pose (position and
// velocity turned into the new segment's frame). The caller then picks its lane.
bool takeExit(Node* vehicle, Road** road, u8* direction, i8* nextDirection, f32* turnOffset, f32* distance,
              f32 laneOffset, RandomState* seed, bool seen, Vec3* velocity);
