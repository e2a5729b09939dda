#pragma once
// The release of every node that also acts (menu items, effect nodes): off
// the actor list first (the tick's cursor moves past it), then the node's
// own release with its children.
class Node;
class Actor;

void releaseActorNode(Node* node, Actor* actor);
