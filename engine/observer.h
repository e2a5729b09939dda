#pragma once
// A weak reference to a node: the proxy is a child of the observed node, so it
// goes with it and clears the observer's pointer.
#include "engine/node.h"

class PosObserverProxy;

class PosObserver {
public:
  PosObserverProxy* proxy = nullptr; // null when nothing is observed
};

class PosObserverProxy : public Node {
public:
  PosObserverProxy** owner; // the observer's proxy field

  explicit PosObserverProxy(PosObserverProxy** owner);
  void release() override;

  // The observed node's world position from its parent's matrix and its
  // placement, right even before its own matrices were updated this tick.
  Vec3* observedPosition(Vec3* out) const;

  static PosObserverProxy* create(PosObserverProxy** owner, Node* observed);
};

QD_POOLED(PosObserverProxy);
