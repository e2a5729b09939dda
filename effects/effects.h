#pragma once
// What other folders use of the effects: the effect classes, the shared
// effect-node rules and the receive filter of impact-and-blast receivers.
#include "effects/chimney_smoke.h"
#include "effects/cloud.h"
#include "effects/debris.h"
#include "effects/effect_node.h"
#include "effects/explo.h"
#include "effects/factory_chimney.h"
#include "effects/fireball.h"
#include "effects/fireball_trail.h"
#include "effects/glass_debris.h"
#include "effects/lens_flare_flash.h"
#include "effects/line3d.h"
#include "effects/power_up.h"
#include "effects/scale_transparent_mesh.h"
#include "effects/smoke.h"
#include "effects/smoke_wind_detector.h"
#include "effects/water_drop.h"
