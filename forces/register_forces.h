#pragma once
// Fills the city's spawn table with the real ground units. Called once at
// start-up, and by every tool or test that builds a city with its units.
void registerForces();
