#pragma once
// Draw code positions parts that have no node of their own (a rotor, a
// launch flash, a mine's countdown) by multiplying the current GL matrix
// with a placement, in the same yaw, pitch, roll order as the scene graph.
#include "base/math.h"

void multPlacementMatrix(const Placement* p);
