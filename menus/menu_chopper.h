#pragma once
// The player's helicopter as the menu scenes show it (the guide pages and
// the end scene), drawn in the node's frame the caller has pushed.
class Node;

// Lighting on, the body texture clamped, the body model.
void drawMenuChopperBody();

// The cockpit glass, blended over what is drawn, then its reflection added
// at alpha 0.7: unlit on the guide pages, lit in the end scene. Leaves
// additive blending on.
void drawMenuCockpitGlass(const Node* chopper, bool unlitReflection);
