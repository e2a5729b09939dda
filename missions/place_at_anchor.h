#pragma once
// Puts a modifier where the city will hand it its object: applied at once
// when the object exists, else waiting in the deepest existing node's egg
// list under a chain of baskets for the missing levels.
#include "missions/mission_anchors.h"
#include "missions/modifiers.h"

class Node;

void placeAtAnchor(const MissionAnchor* anchor, EggMod* egg);
// The same for missionAnchors[index]; a null egg (empty pool) is ignored.
void placeAtAnchor(int index, EggMod* egg);

// The deepest node on the anchor's path that exists now (an open street
// counts), and how many ids of the path it covers.
Node* walkAnchorPath(const MissionAnchor* anchor, int* idsWalked);
