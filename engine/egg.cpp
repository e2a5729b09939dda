#include "engine/egg.h"

#include "engine/marker.h"
#include "engine/node.h"

void Egg::hatch(Node*, int) {}
bool Egg::diesWithNode() { return false; }
Basket* Egg::asBasket() { return nullptr; }
void Egg::release() { poolFree(this); }
bool Egg::isModifier() { return false; }
void Egg::apply(Node*) {}

bool Basket::diesWithNode() { return eggs == nullptr; }
Basket* Basket::asBasket() { return this; }

void Basket::release() {
  while (Egg* e = eggs) {
    eggs = e->nextEgg;
    e->nextEgg = nullptr;
    e->release();
  }
  poolFree(this);
}

Basket* newBasket(u16 id, Egg* eggs) {
  Basket* b = poolNew<Basket>();
  b->childId = id;
  b->eggs = eggs;
  return b;
}

static Egg* firstSpawner(Egg* list, u16 id) {
  for (Egg* e = list; e; e = e->nextEgg) {
    if (e->childId == id && !e->isModifier()) return e;
  }
  return nullptr;
}

Basket* Basket::addChildBasket(u16 id) {
  Basket* b = newBasket(id, nullptr);
  b->nextEgg = eggs;
  eggs = b;
  return b;
}

Basket* Basket::getOrAddChildBasket(u16 id) {
  Egg* e = firstSpawner(eggs, id);
  Basket* b = e ? e->asBasket() : nullptr;
  return b ? b : addChildBasket(id);
}

void releaseMarkedEgg(Egg* egg) {
  Marker* m = dynamic_cast<Marker*>(egg);
  if (m && m->kind != 0) Marker::setKind(m, 0);
  poolFree(egg);
}

// ---- the egg list of a node ----

Basket* Node::findBasket(u16 id) {
  Egg* e = firstSpawner(eggs, id);
  return e ? e->asBasket() : nullptr;
}

Basket* Node::addBasket(u16 id, Egg* list) {
  Basket* b = newBasket(id, list);
  b->nextEgg = eggs;
  eggs = b;
  return b;
}

Basket* Node::getOrAddBasket(u16 id) {
  Basket* b = findBasket(id);
  return b ? b : addBasket(id, nullptr);
}

Egg* Node::takeEgg(u16 id) {
  for (Egg** link = &eggs; *link; link = &(*link)->nextEgg) {
    Egg* e = *link;
    if (e->childId == id) {
      *link = e->nextEgg;
      return e;
    }
  }
  return nullptr;
}

Basket* Node::takeBasket(u16 id) {
  for (Egg** link = &eggs; *link; link = &(*link)->nextEgg) {
    Egg* e = *link;
    if (e->childId != id || e->isModifier()) continue;
    // A plain egg in first place stays where it is: unlinking it here would
    // leave it held nowhere (a sleeping unit would vanish).
    Basket* b = e->asBasket();
    if (b) *link = e->nextEgg;
    return b;
  }
  return nullptr;
}

Egg* Node::takeModifiers(u16 id) {
  Egg* taken = nullptr;
  Egg** link = &eggs;
  while (Egg* e = *link) {
    if (e->childId == id && e->isModifier()) {
      *link = e->nextEgg;
      e->nextEgg = taken; // the last one found comes first
      taken = e;
    } else {
      link = &e->nextEgg;
    }
  }
  return taken;
}

void Node::restoreEggs(Node* node, Node* parent) {
  if (node->childId == 0) return; // an anonymous node neither receives nor hatches eggs
  if (Basket* b = parent->takeBasket(node->childId)) {
    Egg** tail = &node->eggs;
    while (*tail) tail = &(*tail)->nextEgg;
    *tail = b->eggs;
    b->eggs = nullptr;
    b->release();
  }
  // Baskets kept under this node reach the children its constructor already attached.
  for (Node* c = node->firstChild; c; c = c->nextSibling) restoreEggs(c, node);
  for (;;) {
    Egg** link = &node->eggs;
    // A modifier with id 0 has nothing to hatch into; taking it here would lose it.
    while (*link && ((*link)->childId != 0 || (*link)->isModifier())) link = &(*link)->nextEgg;
    Egg* e = *link;
    if (!e) return;
    *link = e->nextEgg;
    e->nextEgg = nullptr;
    e->hatch(node, 0);
  }
}
