#pragma once
// The scene-graph node: base of every 3-D object and every 2-D screen element.
#include "base/math.h"
#include "base/types.h"
#include "engine/pool.h"

class Egg;
class Basket;
class Message;
struct CollisionQuery;

// Which passes a node takes part in. A default operation clears its own bit the
// first time it runs, so overriding an operation is what puts a class into a pass.
struct PassFlag {
  static constexpr u8 Shadow = 1;
  static constexpr u8 Draw = 2;
  static constexpr u8 Translucent = 4;
  static constexpr u8 Collide = 8;
};

class Node : public Object {
public:
  Egg* eggs = nullptr;
  Node* parent = nullptr;           // kept by unlink and release
  Node* firstChild = nullptr;       // newest child first
  Node* nextSibling = nullptr;
  Node** prevSiblingLink = nullptr; // null exactly while the node is not in a children list
  Mat4 world;
  Mat4 inverseWorld;
  Placement placement;
  Box box;
  Sphere sphere;
  u8 passFlags = PassFlag::Shadow | PassFlag::Draw | PassFlag::Translucent;
  // Invariant: a bit is set here exactly when some descendant has it in passFlags.
  u8 subtreePassFlags = 0;
  u16 childId = 0;     // 0 = anonymous; eggs are matched by this id
  u16 nextChildId = 1; // counter for generated children; ids must stay stable
  u8 culled = 0;

  Node();
  // The same, with the placement copied in.
  explicit Node(const Placement* placement);
  Node(f32 x, f32 y, f32 z, f32 pitch, f32 yaw, f32 roll);

  // Delivery to this subtree: dropped when the message's area misses the box
  // or sphere, then onMessage, then the children while propagate is set. The
  // next sibling is read before each call, so a receiver may release itself
  // (and only itself) from an overriding receive; from onMessage only when the
  // message does not propagate, since the children are read after it.
  virtual void receive(Message* msg);
  virtual void onMessage(Message* msg);
  virtual void release();
  virtual void onTransformed();
  virtual void draw();
  virtual void drawShadow();
  virtual void drawTranslucent();
  virtual void drawSorted();
  virtual void collide(CollisionQuery* query);

  static void addChild(Node* parent, Node* child, bool growBounds, int index, bool updateChildren);
  // addChild (no growth, next id, children updated), then ChildAttached to the parent alone.
  static void addChildNotify(Node* parent, Node* child);
  // ChildRemoved to the node's parent (which must exist), then release.
  static void notifyAndRelease(Node* node);

  void unlink();
  void enableCollide();
  void clearPassFlags(u8 bits);
  static void addSubtreeFlags(Node* node, u8 bits);
  static void recomputeSubtreeFlags(Node* node, u8 bits);

  void updateTransform(bool updateChildren);
  void updateMatrices();
  static void growBounds(Node* node, const Box* childBox);

  void collideTree(CollisionQuery* query);
  void drawTree(const Frustum* frustum, u8 testMask);
  void drawShadowTree(const Cone* volume);
  void drawTranslucentTree();

  // Egg list (see egg.h); an egg matches when its childId equals id.
  Basket* findBasket(u16 id);
  Basket* addBasket(u16 id, Egg* list);
  Basket* getOrAddBasket(u16 id);
  Egg* takeEgg(u16 id);
  Basket* takeBasket(u16 id);
  Egg* takeModifiers(u16 id);
  static void restoreEggs(Node* node, Node* parent);

protected:
  void computeMatrices();

private:
  void unlinkFromSiblings();
};

QD_POOLED(Node);
