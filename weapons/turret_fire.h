#pragma once
// One tick of turret fire for the armed units: the roaming gunman's shot
// and the gun emplacement's volleys and its last-ditch missile. The units
// call these from their own fire operation with their turret angles and
// their state's random seed.
#include "base/math.h"

class Node;

// The gunman: one bullet from 2 above his feet along the turret's aim.
void fireManShot(Node* man, f32 turretYaw, f32 turretPitch, RandomState* seed);

struct CannonFireState {
  RandomState* seed;
  u8 gunFlag;  // > 0: twin barrels
  f32 health, maxHealth;
};

// Called on every tick of the emplacement's 32-tick burst: a volley on
// every eighth tick and, below 30 % health, sometimes a homing missile at
// the helicopter.
void fireCannon(Node* emplacement, f32 turretYaw, f32 turretPitch, const CannonFireState* state);
