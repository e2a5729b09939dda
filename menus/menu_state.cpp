/*
 * Clears the state the menus keep between screens.
 */
#include "menus/menu_state.h"

void MenuState::resetToStart() {
  for (u8& t : tapRing) t = 0;
  tapWrite = 0;
  for (char& c : bookText) c = 0;
  guideRotorAngle = 0;
}
