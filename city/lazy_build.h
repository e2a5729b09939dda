#pragma once
// Lazy builders (Highrise, RoofTop, SuburbanEstate, CarParkStrip, ShipLine)
// keep only their seed and size until their first draw. buildNow() (fill()
// for the strip) is their build entry without GL: the draw calls it once, and
// tests and tools call it to force the build.
class Node;

// Forces every lazy builder in the subtree (no GL).
void buildLazyNow(Node* root);
