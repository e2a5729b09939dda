#pragma once
// One tick of the gun emplacement's turret fire: its volleys and its
// last-ditch missile. The emplacement calls it from its own fire operation
// with its turret angles and its state's random seed.
#include "base/math.h"

class Node;

struct CannonFireState {
  RandomState* seed;
  u8 gunFlag;  // > 0: twin barrels
  f32 health, maxHealth;
};

// Called on every tick of the emplacement's 32-tick burst: a volley on
// every eighth tick and, below 30 % health, sometimes a homing missile at
// the helicopter.
void fireCannon(Node* emplacement, f32 turretYaw, f32 turretPitch, const CannonFireState* state);
