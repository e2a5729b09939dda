#include "rules/spawn_table.h"

#include "engine/collision.h"
#include "engine/egg.h"
#include "engine/mesh_data.h"

// ---- the spawner step ----

bool spawnBegin(Node* parent, Egg** modifier) {
  *modifier = nullptr;
  u16 id = parent->nextChildId;
  Egg* egg = parent->takeEgg(id);
  if (!egg) return false;
  if (!egg->isModifier()) {
    // The object slept here: its egg rebuilds it at the id the build would have taken.
    parent->nextChildId += 1;
    egg->nextEgg = nullptr;
    egg->hatch(parent, id);
    return true;
  }
  egg->nextEgg = nullptr;
  *modifier = egg;
  return false;
}

Node* spawnAttach(Node* parent, Node* object, bool growBounds, Egg* modifier) {
  Node::addChild(parent, object, growBounds, -1, true);
  if (!modifier) return object;
  u16 id = object->childId;
  modifier->apply(object);
  // The record may have put another node in the object's place.
  for (Node* c = parent->firstChild; c; c = c->nextSibling)
    if (c->childId == id) return c;
  return nullptr;
}

namespace {
SpawnTable gTable{};
}  // namespace

SpawnTable& spawnTable() { return gTable; }
