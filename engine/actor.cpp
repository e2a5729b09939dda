/*
 * Keeps the intrusive actor list and walks it once per tick, saving the successor in a shared
 * cursor before each act, since an actor may free itself there.
 */
#include "engine/actor.h"

#include "engine/globals.h"
#include "engine/node.h"

void Actor::link(Actor* a) {
  if (a->prev) return;
  a->next = GameGlobals::actors;
  // prev holds the address of the link itself, so removing the head needs no special case.
  if (a->next) a->next->prev = &a->next;
  GameGlobals::actors = a;
  a->prev = &GameGlobals::actors;
}

void Actor::unlink(Actor* a) {
  if (GameGlobals::actorCursor == a) GameGlobals::actorCursor = a->next;
  if (!a->prev) return;
  *a->prev = a->next;
  if (a->next) a->next->prev = a->prev;
  a->prev = nullptr;
  a->next = nullptr;
}

void releaseActorNode(Node* node, Actor* actor) {
  Actor::unlink(actor);
  node->Node::release();
}

void runActors() {
  Actor* a = GameGlobals::actors;
  while (a) {
    GameGlobals::actorCursor = a->next;
    a->act();
    a = GameGlobals::actorCursor;
  }
  GameGlobals::actorCursor = nullptr;
}
