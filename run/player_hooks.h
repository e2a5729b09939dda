#pragma once
// The frame step's call into the cockpit HUD, which is not built yet. When
// the HUD has its header, the frame step calls drawHud directly and this
// file goes.
#include "base/types.h"

class Chopper;

void hookDrawHud(Chopper* player);
