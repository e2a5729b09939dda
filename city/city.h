#pragma once
// What the other folders use of the city: the area tree and its streaming,
// the street graph, the vehicles' exit rule, and the landing pads.
#include "city/area.h"
#include "city/helipad.h"
#include "city/road.h"
#include "city/stream_window.h"
#include "city/street_exits.h"
#include "city/xing.h"
