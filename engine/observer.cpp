/*
 * Ties a proxy's life to the node it observes: the owner's pointer is set at creation and nulled
 * on release.
 */
#include "engine/observer.h"

PosObserverProxy::PosObserverProxy(PosObserverProxy** owner_) : owner(owner_) {}

void PosObserverProxy::release() {
  *owner = nullptr;
  // This frees the proxy, so owner has to be used before it.
  Node::release();
}

Vec3* PosObserverProxy::observedPosition(Vec3* out) const {
  const Node* observed = parent;
  Vec3 p{observed->placement.x, observed->placement.y, observed->placement.z};
  if (observed->parent) {
    transformPoint(out, &observed->parent->world, &p);
  } else {
    *out = p;
  }
  return out;
}

PosObserverProxy* PosObserverProxy::create(PosObserverProxy** owner, Node* observed) {
  PosObserverProxy* proxy = poolNew<PosObserverProxy>(owner);
  *owner = proxy;
  Node::addChildNotify(observed, proxy);
  return proxy;
}
