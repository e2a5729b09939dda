#pragma once
// Spawner records kept in a node's egg list under a child id. The city is
// regenerated from seeds and every generated child gets its id from its
// parent's counter in a fixed order, so an egg finds its object again by id.
#include "base/math.h"
#include "base/types.h"
#include "engine/pool.h"

class Node;
class Basket;

class Egg : public Object {
public:
  Egg* nextEgg = nullptr;
  Vec3 position{0.0f, 0.0f, 0.0f};
  // 0: rebuild as soon as the holding node is attached again;
  // n > 0: stand in for the holding node's child with id n.
  u16 childId = 0;

  // Rebuild the object under parent with that id, hand over the marker, release the egg.
  virtual void hatch(Node* parent, int childId);
  virtual bool diesWithNode();
  virtual Basket* asBasket();
  virtual void release();
  virtual bool isModifier();
  virtual void apply(Node* target);
};

// Keeps the eggs for a child id whose node does not exist right now.
class Basket : public Egg {
public:
  Egg* eggs = nullptr; // may hold baskets, one level per missing level of an id path

  bool diesWithNode() override;
  Basket* asBasket() override;
  void release() override;

  Basket* addChildBasket(u16 id);
  Basket* getOrAddChildBasket(u16 id);
};

Basket* newBasket(u16 id, Egg* eggs);

// The Egg::release of egg classes that carry a Marker: take the marker off the
// radar, then return the block.
void releaseMarkedEgg(Egg* egg);

QD_POOLED(Egg);
QD_POOLED(Basket);
