#pragma once
// Every prop class the city builders place: the roof props, the harbour and
// garden scenery, the swaying plants and parasols, and pools and fountains.
#include "city/car_park_strip.h"
#include "city/mesh_prop.h"
#include "city/roof_props.h"
#include "city/scenery_props.h"
#include "city/sway.h"
#include "city/water.h"
