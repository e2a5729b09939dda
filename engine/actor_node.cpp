/*
 * Unlinks the actor, then calls Node's own release, bypassing any override.
 */
#include "engine/actor_node.h"

#include "engine/actor.h"
#include "engine/node.h"

void releaseActorNode(Node* node, Actor* actor) {
  Actor::unlink(actor);
  node->Node::release();
}
