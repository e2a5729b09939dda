#pragma once
// Registers the front-end screens of this folder with the switcher; the
// program calls it once at start-up, before the first screen is built.
void registerMenuScreens();
