#pragma once
// The 2-D screen metrics that follow the client size: the half extents of
// the 2-D drawing units and the on-screen sticks' layout.
#include "base/types.h"

// Reads GameGlobals::portrait (set by the caller for this size) and lays
// the input's sticks out anew when the input model exists.
void setScreenSize(i32 width, i32 height);
