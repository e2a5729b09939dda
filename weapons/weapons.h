#pragma once
// What other folders use of the weapons: the projectiles every shooter
// fires and the turret fire of the armed units.
#include "weapons/bomb.h"
#include "weapons/bullet.h"
#include "weapons/mine.h"
#include "weapons/missile.h"
#include "weapons/rocket.h"
#include "weapons/turret_fire.h"
