#pragma once
// Small node classes and a fixture shared by the game-object core tests.
#include <gtest/gtest.h>

#include <vector>

#include "engine/actor.h"
#include "engine/collision.h"
#include "engine/globals.h"
#include "engine/marker.h"
#include "engine/message.h"
#include "engine/node.h"

// A node with a local box [-half, +half] around its origin: its world box is
// the box transformed, and it answers queries with the box (a provider).
class BoxNode : public Node {
public:
  Box local;
  u32 kinds;
  int collideCalls = 0;

  BoxNode(f32 x, f32 y, f32 z, f32 half, u32 kinds_ = CollisionKind::Solid, f32 yaw = 0.0f)
      : Node(x, y, z, 0.0f, yaw, 0.0f), kinds(kinds_) {
    for (int i = 0; i < 3; i++) {
      local.min[i] = -half;
      local.max[i] = half;
    }
    local.valid = 1;
    passFlags |= PassFlag::Collide;
  }
  void onTransformed() override {
    boxTransform(&local, &box, &world);
    sphereFromBox(&sphere, &box);
  }
  void collide(CollisionQuery* q) override {
    collideCalls++;
    collideLocalBox(q, this, &local, kinds);
  }
};

// Records the messages it is given, and the ticks at which they came.
class RecordingNode : public BoxNode {
public:
  std::vector<u8> types;
  std::vector<u32> ticks;
  std::vector<Node*> senders;

  RecordingNode(f32 x, f32 y, f32 z, f32 half) : BoxNode(x, y, z, half, 0) {}
  void onMessage(Message* m) override {
    types.push_back(m->type);
    ticks.push_back(GameGlobals::tick);
    senders.push_back(m->sender);
  }
  // Pooled objects have no destructors: give the vectors' memory back first.
  void release() override {
    std::vector<u8>().swap(types);
    std::vector<u32>().swap(ticks);
    std::vector<Node*>().swap(senders);
    Node::release();
  }
};

class CollectHits : public ColCallback {
public:
  std::vector<CollisionHit> hits;
  void onHit(const CollisionHit* h) override { hits.push_back(*h); }
};

// Every test starts from empty global lists and a fresh world root.
class CoreTest : public ::testing::Test {
protected:
  Node* root = nullptr;

  void SetUp() override {
    if (!gPoolTable) gPoolTable = new PoolTable();
    GameGlobals::resetToStart();
    root = poolNew<Node>();
    GameGlobals::worldRoot = root;
  }
  void TearDown() override {
    root->release();
    GameGlobals::worldRoot = nullptr;
  }

  // Runs one tick of the actor walk.
  void tick() {
    GameGlobals::tick += 1;
    runActors();
  }
};

inline u8 subtreeFlagsFromScratch(const Node* n) {
  u8 f = 0;
  for (const Node* c = n->firstChild; c; c = c->nextSibling) f |= c->passFlags | subtreeFlagsFromScratch(c);
  return f;
}

inline std::vector<Node*> childrenOf(const Node* n) {
  std::vector<Node*> out;
  for (Node* c = n->firstChild; c; c = c->nextSibling) out.push_back(c);
  return out;
}

// Every child's back link points at the link that holds it.
inline bool siblingLinksSound(const Node* n) {
  Node* const* link = &n->firstChild;
  for (Node* c = n->firstChild; c; c = c->nextSibling) {
    if (c->prevSiblingLink != link || c->parent != n) return false;
    link = &c->nextSibling;
  }
  return true;
}
