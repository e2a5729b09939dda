#pragma once
// What the HUD and the helicopter's shadow carry from one drawn frame to the
// next. The game keeps it for the whole run (missions do not reset it);
// tests put it back with resetToStart.
#include "base/types.h"

struct PlayerGlobals {
  static inline i32 hudSlide = 0;          // the pause button's slide, 0..45
  static inline f32 reticleHalfSize = 0;   // taken on the first HUD frame
  static inline bool reticleSet = false;
  static inline f32 stickScale = 0;        // the 3-D control stick's eased scale
  static inline f32 shadowRotorAngle = 0;  // the rotor of the shadow silhouette

  static void resetToStart() {
    hudSlide = 0;
    reticleHalfSize = 0;
    reticleSet = false;
    stickScale = 0;
    shadowRotorAngle = 0;
  }
};
