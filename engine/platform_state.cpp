/*
 * Puts the platform state back to its start values, with creating set again.
 */
#include "engine/platform_state.h"

void Platform::resetToStart() {
  active = 1;
  creating = 1;
  pendingResize = 0;
  pendingWidth = 0;
  pendingHeight = 0;
  pointerX = 0;
  pointerY = 0;
  centreX = 0;
  centreY = 0;
  mouseCaptured = 0;
  renderTargetSupported = 1;
  timerFrequency = 0;
}
