#include "run/player_hooks.h"

// drawHud(player) (cockpit HUD).
void hookDrawHud(Chopper*) {}
