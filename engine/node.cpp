/*
 * Runs the scene tree: attaching and releasing nodes, passing transforms down, growing bounds
 * upwards, delivering messages and walking the tree for collision and drawing. The collision and
 * drawing walks enter children only where subtreePassFlags shows a participant, so changes to
 * links or passFlags have to be carried up to the ancestors. drawTree has to run before the shadow
 * and translucent walks, which rely on the culled mark it leaves.
 */
#include "engine/node.h"

#include "engine/collision.h"
#include "engine/egg.h"
#include "engine/message.h"

static void invalidateBounds(Box* box, Sphere* sphere) {
  for (int i = 0; i < 3; i++) {
    box->min[i] = 0.0f;
    box->max[i] = 0.0f;
    sphere->centre[i] = 0.0f;
  }
  box->valid = 0;
  sphere->radius = 0.0f;
  sphere->valid = 0;
}

Node::Node() {
  matrixIdentity(&world);
  matrixIdentity(&inverseWorld);
  placement = Placement{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
  invalidateBounds(&box, &sphere);
}

Node::Node(const Placement* p) : Node() { placement = *p; }

Node::Node(f32 x, f32 y, f32 z, f32 pitch, f32 yaw, f32 roll) : Node() {
  placement = Placement{x, y, z, pitch, yaw, roll};
}

void Node::onMessage(Message*) {}
void Node::onTransformed() {}
void Node::drawSorted() {}
void Node::draw() { clearPassFlags(PassFlag::Draw); }
void Node::drawShadow() { clearPassFlags(PassFlag::Shadow); }
void Node::drawTranslucent() { clearPassFlags(PassFlag::Translucent); }
void Node::collide(CollisionQuery*) { clearPassFlags(PassFlag::Collide); }

// ---- pass flags ----

void Node::addSubtreeFlags(Node* node, u8 bits) {
  for (; node; node = node->parent) {
    // By the invariant, the ancestors of a node that has the bits have them too, so the climb can
    // end here.
    if ((node->subtreePassFlags & bits) == bits) return;
    node->subtreePassFlags |= bits;
  }
}

// bits are those that may have vanished below node. A child that still has one strikes it out, and
// with none left the ancestors are unaffected. Otherwise all children have been seen and found is
// the complete new value: for bits 3 and one remaining child with flags 2, node gets 2 and the
// climb goes on with bits 1.
void Node::recomputeSubtreeFlags(Node* node, u8 bits) {
  while (node) {
    u8 found = 0;
    for (Node* c = node->firstChild; c; c = c->nextSibling) {
      u8 f = c->passFlags | c->subtreePassFlags;
      bits &= ~f;
      if (!bits) return; // every bit that may have vanished is still present below
      found |= f;
    }
    node->subtreePassFlags = found;
    node = node->parent;
  }
}

void Node::clearPassFlags(u8 bits) {
  if (!(passFlags & bits)) return;
  passFlags &= ~bits;
  if (!parent) return;
  // A bit that some descendant still has stays visible to the parent through subtreePassFlags, so
  // only the others need a recount.
  bits &= ~subtreePassFlags;
  if (bits) recomputeSubtreeFlags(parent, bits);
}

void Node::enableCollide() {
  if (passFlags & PassFlag::Collide) return;
  passFlags |= PassFlag::Collide;
  if (parent) addSubtreeFlags(parent, PassFlag::Collide);
}

// ---- links ----

void Node::unlinkFromSiblings() {
  *prevSiblingLink = nextSibling;
  if (nextSibling) nextSibling->prevSiblingLink = prevSiblingLink;
  nextSibling = nullptr;
  prevSiblingLink = nullptr; // "not linked": a later release must not unlink again
}

void Node::unlink() {
  if (!prevSiblingLink) return;
  unlinkFromSiblings();
  // The recount has to follow the unlinking, or this node's own flags would still be found among
  // the children.
  if (parent) recomputeSubtreeFlags(parent, passFlags | subtreePassFlags);
}

// The child must not be in a children list already, because its links are overwritten without
// unlinking it first.
void Node::addChild(Node* parent, Node* child, bool growBounds, int index, bool updateChildren) {
  child->parent = parent;
  u8 bits = child->passFlags | child->subtreePassFlags;
  if ((parent->subtreePassFlags & bits) != bits) {
    parent->subtreePassFlags |= bits;
    if (parent->parent) addSubtreeFlags(parent->parent, bits);
  }
  child->nextSibling = parent->firstChild;
  if (parent->firstChild) parent->firstChild->prevSiblingLink = &child->nextSibling;
  parent->firstChild = child;
  child->prevSiblingLink = &parent->firstChild;

  // Kept to see whether onTransformed changes the child's box during the update; only then do the
  // parent's bounds grow.
  Box before = child->box;
  child->updateTransform(updateChildren); // onTransformed runs before the id is set
  if (index >= 0) {
    child->childId = static_cast<u16>(index);
  } else {
    child->childId = parent->nextChildId;
    parent->nextChildId += 1;
  }
  restoreEggs(child, parent);
  if (growBounds && !boxEqual(&child->box, &before)) Node::growBounds(parent, &child->box);
}

void Node::addChildNotify(Node* parent, Node* child) {
  addChild(parent, child, false, -1, true);
  Message msg(MessageType::ChildAttached, child, 0);
  parent->receive(&msg);
}

void Node::notifyAndRelease(Node* node) {
  Message msg(MessageType::ChildRemoved, node, 0);
  // Sent while the node is still linked and alive, so the parent's handler can inspect it.
  node->parent->receive(&msg);
  node->release();
}

// ---- transforms and bounds ----

void Node::computeMatrices() {
  // The parent's matrices must be current already, which is why updates run from the top down.
  if (parent) {
    world = parent->world;
  } else {
    matrixIdentity(&world);
  }
  Vec3 pos{placement.x, placement.y, placement.z};
  Vec3 ang{placement.pitch, placement.yaw, placement.roll};
  // Tiny offsets and angles (in degrees) count as zero, so a shift of 0.0005 is dropped. A node
  // with neither simply takes over its parent's inverse.
  bool translate = approxLength(&pos) > 0.001;
  bool rotate = approxLength(&ang) > 0.01;
  if (translate) translateLocal(&world, &pos);
  if (rotate) {
    rotateY(&world, static_cast<f32>(placement.yaw * kDegToRad));
    rotateX(&world, static_cast<f32>(placement.pitch * kDegToRad));
    rotateZ(&world, static_cast<f32>(placement.roll * kDegToRad));
  }
  if (translate || rotate) {
    rigidInverse(&inverseWorld, &world);
  } else if (parent) {
    inverseWorld = parent->inverseWorld;
  } else {
    matrixIdentity(&inverseWorld);
  }
}

void Node::updateTransform(bool updateChildren) {
  computeMatrices();
  onTransformed();
  if (updateChildren) {
    for (Node* c = firstChild; c; c = c->nextSibling) c->updateTransform(true);
  }
}

// Refreshes the matrices of the subtree without calling onTransformed, so anything an override
// derives there is left as it was.
void Node::updateMatrices() {
  computeMatrices();
  for (Node* c = firstChild; c; c = c->nextSibling) c->updateMatrices();
}

// Merges the box upwards until an ancestor does not change. A range of 0 to 10 joined with 2 to 12
// becomes 0 to 12 and the climb continues; joined with 2 to 8 it stays and the climb ends. Nothing
// shrinks here when a child leaves.
void Node::growBounds(Node* node, const Box* childBox) {
  Box old = node->box;
  boxUnion(childBox, &node->box);
  for (;;) {
    if (boxEqual(&node->box, &old)) return;
    sphereFromBox(&node->sphere, &node->box);
    Node* grown = node;
    node = node->parent;
    if (!node) return;
    old = node->box;
    boxUnion(&grown->box, &node->box);
  }
}

// ---- release and delivery ----

void Node::release() {
  if (parent && prevSiblingLink) {
    unlinkFromSiblings();
    recomputeSubtreeFlags(parent, passFlags | subtreePassFlags);
  }
  // Children go before the eggs, because a child with an id may leave a basket on this node, which
  // the code below then has to deal with.
  for (Node* c = firstChild; c;) {
    Node* next = c->nextSibling; // the child unlinks itself
    c->release();
    c = next;
  }
  Egg** link = &eggs;
  while (Egg* e = *link) {
    if (e->diesWithNode()) {
      *link = e->nextEgg;
      e->nextEgg = nullptr;
      e->release();
    } else {
      link = &e->nextEgg;
    }
  }
  if (eggs) {
    if (childId != 0 && parent) {
      // Kept for the day a child with this id is attached again.
      parent->addBasket(childId, eggs);
      eggs = nullptr;
    } else {
      while (Egg* e = eggs) {
        eggs = e->nextEgg;
        e->nextEgg = nullptr;
        e->release();
      }
    }
  }
  // Frees the node itself, so an override has to finish its own work before calling Node::release.
  poolFree(this);
}

void Node::receive(Message* msg) {
  if (msg->area.valid) {
    const Vec3 zero{0.0f, 0.0f, 0.0f};
    if (boxesApart(&box, &msg->area, &zero) || sphereApartFromBox(&sphere, &zero, &msg->area)) return;
  }
  onMessage(msg);
  // propagate is read before the children are touched, so a receiver of a
  // message that does not propagate may release itself in onMessage.
  if (!msg->propagate) return;
  for (Node* c = firstChild; c;) {
    Node* next = c->nextSibling; // the receiver may release itself
    c->receive(msg);
    c = next;
    // A receiver can stop delivery by clearing propagate; as the message is shared, the loops of
    // the ancestors end as well.
    if (!msg->propagate) return;
  }
}

// ---- walks ----

void Node::collideTree(CollisionQuery* query) {
  if (!((passFlags | subtreePassFlags) & PassFlag::Collide)) return;
  if (boxesApart(&box, &query->bounds, &query->halfExtent)) return;
  if (passFlags & PassFlag::Collide) collide(query);
  if (subtreePassFlags & PassFlag::Collide) {
    for (Node* c = firstChild; c; c = c->nextSibling) c->collideTree(query);
  }
}

// mask holds the frustum tests still to be done, 0 meaning none. The tests receive its address,
// and the children inherit whatever bits are left.
void Node::drawTree(const Frustum* frustum, u8 mask) {
  culled = 0;
  if (mask) {
    if (!frustumTestSphere(frustum, &mask, &sphere)) {
      // Marks only the top of the culled subtree; the later walks turn back here, so older marks
      // below are not read.
      culled = 1;
      return;
    }
    if (mask && !frustumTestBox(&box, frustum, &mask)) {
      culled = 1;
      return;
    }
  }
  if (passFlags & PassFlag::Draw) draw();
  if (subtreePassFlags & PassFlag::Draw) {
    for (Node* c = firstChild; c; c = c->nextSibling) c->drawTree(frustum, mask);
  }
}

// A null volume means no tests. For a sphere of radius 5, a distance of 5 or more ends the walk,
// -5 or less drops the tests for the whole subtree, and 3 goes on to the box test.
void Node::drawShadowTree(const Cone* volume) {
  if (culled) return;
  if (volume) {
    if (sphere.valid) {
      f32 d = coneDistance(volume, sphere.centre[0], sphere.centre[1], sphere.centre[2]);
      if (d >= sphere.radius) return;
      if (d <= -sphere.radius) volume = nullptr; // wholly inside: no more tests below
    }
    if (volume && box.valid) {
      Vec3 half{volume->radius, volume->radius, volume->radius};
      if (!boxMeetsShadowPrism(&box, volume->origin, volume->axis, half)) return;
    }
  }
  if (passFlags & PassFlag::Shadow) drawShadow();
  if (subtreePassFlags & PassFlag::Shadow) {
    for (Node* c = firstChild; c; c = c->nextSibling) c->drawShadowTree(volume);
  }
}

void Node::drawTranslucentTree() {
  if (culled) return;
  if (passFlags & PassFlag::Translucent) drawTranslucent();
  if (subtreePassFlags & PassFlag::Translucent) {
    for (Node* c = firstChild; c; c = c->nextSibling) c->drawTranslucentTree();
  }
}
