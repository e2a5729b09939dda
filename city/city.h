#pragma once
// What the other folders use of the city: the area tree and its streaming,
// the street graph and the vehicles' exit rule.
#include "city/area.h"
#include "city/road.h"
#include "city/stream_window.h"
#include "city/street_exits.h"
#include "city/xing.h"
