#pragma once
// The 30 by 30-cell window of the city kept around the camera.
#include "city/area.h"

struct StreamWindow {
  static constexpr i32 kSize = 30;
  CellRect rect{0, 0, 0, 0};

  // The window of a camera at world (x, z).
  static StreamWindow around(f32 cameraX, f32 cameraZ);
};

// What the helicopter does when its window changes: expand from the old
// window to the new one, then prune to the new one. Returns true when the
// window changed (and the tree was streamed).
bool streamCity(Area* root, StreamWindow* current, const StreamWindow& next);
