// Scene graph: subtree flags, child ids, transforms, release, message delivery.
#include <algorithm>
#include <cstring>
#include <functional>
#include <random>

#include "core_test_nodes.h"
#include "engine/egg.h"

namespace {

// A node whose passes are chosen by the test, so the default operations do not
// clear them behind the test's back.
class FlagNode : public Node {
public:
  // Set before the node is attached, so addChild has to carry these bits up to the ancestors.
  explicit FlagNode(u8 flags) { passFlags = flags; }
};

// Lists a node before its children. Callers use it ahead of a release, when the links can still be
// followed.
void collectSubtree(Node* n, std::vector<Node*>* out) {
  out->push_back(n);
  for (Node* c = n->firstChild; c; c = c->nextSibling) collectSubtree(c, out);
}

// Compares the flags stored in each node with ones worked out anew from the subtree, and checks
// the sibling links at the same time. A wrong value deep down is found even if the root looks
// right.
bool flagsHoldEverywhere(Node* n) {
  if (n->subtreePassFlags != subtreeFlagsFromScratch(n)) return false;
  if (!siblingLinksSound(n)) return false;
  for (Node* c = n->firstChild; c; c = c->nextSibling) {
    if (!flagsHoldEverywhere(c)) return false;
  }
  return true;
}

using NodeTest = CoreTest;

TEST_F(NodeTest, RandomTreeEditsKeepSubtreeFlagsExact) {
  // A constant seed, so a failing step number comes up again on the next run.
  std::mt19937 rng(12345);
  // Mirrors the nodes in the tree. The root stays at index 0, because only nodes picked from index
  // 1 onwards are ever removed.
  std::vector<Node*> live{root};
  // `from` must be below the size, or the remainder would divide by zero: 0 allows the root, 1
  // leaves it out.
  auto pick = [&](size_t from) { return live[from + rng() % (live.size() - from)]; };
  for (int step = 0; step < 4000; step++) {
    int op = rng() % 8;
    // With fewer than three nodes a node is added whatever the operation drawn, so pick(1) below
    // has something to choose from.
    if (op <= 1 || live.size() < 3) {
      FlagNode* n = poolNew<FlagNode>(static_cast<u8>(rng() % 16));
      Node::addChild(pick(0), n, false, -1, op == 0);
      live.push_back(n);
    } else if (op == 2) {
      // A subtree built while detached, then attached whole.
      FlagNode* top = poolNew<FlagNode>(static_cast<u8>(rng() % 16));
      FlagNode* below = poolNew<FlagNode>(static_cast<u8>(rng() % 16));
      Node::addChild(top, below, false, -1, true);
      // The flags of both new nodes have to reach the ancestors in this one call.
      Node::addChild(pick(0), top, false, -1, true);
      live.push_back(top);
      live.push_back(below);
    } else if (op == 3) {
      Node* victim = pick(1);
      std::vector<Node*> gone;
      // Collected before the release, which takes the whole subtree with it; afterwards the
      // pointers are only compared, never followed.
      collectSubtree(victim, &gone);
      victim->release();
      live.erase(std::remove_if(live.begin(), live.end(),
                                [&](Node* n) { return std::find(gone.begin(), gone.end(), n) != gone.end(); }),
                 live.end());
    } else if (op == 4) {
      pick(1)->clearPassFlags(static_cast<u8>(rng() % 16));
    } else if (op == 5) {
      pick(1)->enableCollide();
    } else if (op == 6) {
      // Projectiles end by unlink and a plain free.
      Node* n = pick(1);
      // Only childless nodes: a plain free would leave children pointing at a parent that is gone.
      if (!n->firstChild) {
        n->unlink();
        poolFree(n);
        live.erase(std::find(live.begin(), live.end(), n));
      }
    } else {
      // The default operations drop their node out of the pass.
      Node* n = pick(1);
      // The qualified calls run the base version directly, without a walk over the tree, so each
      // clears its pass bit on one node and the ancestors must follow.
      switch (rng() % 4) {
        case 0: n->Node::draw(); break;
        case 1: n->Node::drawShadow(); break;
        case 2: n->Node::drawTranslucent(); break;
        default: n->Node::collide(nullptr); break;
      }
    }
    // Checked after every step and stopped at the first failure, so the message names the edit
    // that broke the flags.
    ASSERT_TRUE(flagsHoldEverywhere(root)) << "after step " << step << " op " << op;
  }
}

TEST_F(NodeTest, ChildIdsFromTheCounterOrGiven) {
  Node* a = poolNew<Node>();
  Node* b = poolNew<Node>();
  Node* c = poolNew<Node>();
  // An id of -1 asks for the parent's next number, which starts at 1.
  Node::addChild(root, a, false, -1, true);
  Node::addChild(root, b, false, -1, true);
  EXPECT_EQ(a->childId, 1);
  EXPECT_EQ(b->childId, 2);
  EXPECT_EQ(root->nextChildId, 3);
  // A given id is taken as it is and leaves the counter alone, so the counter may later hand out 7
  // as well.
  Node::addChild(root, c, false, 7, true);
  EXPECT_EQ(c->childId, 7);
  EXPECT_EQ(root->nextChildId, 3);
  // Newest first.
  EXPECT_EQ(childrenOf(root), (std::vector<Node*>{c, b, a}));
}

// The placement form builds what the plain form builds, with the placement
// copied in; the matrices wait for the first transform like any node's.
TEST_F(NodeTest, PlacementFormIsThePlainFormWithItsPlacement) {
  const Placement p = {1.5f, -2.0f, 3.25f, 10.0f, -20.0f, 30.0f};
  Node* plain = poolNew<Node>();
  Node* placed = poolNew<Node>(&p);
  // Compared as raw bytes, so the placement must be copied without any conversion of its angles.
  EXPECT_EQ(std::memcmp(&placed->placement, &p, sizeof p), 0);
  EXPECT_EQ(std::memcmp(&placed->world, &plain->world, sizeof plain->world), 0);
  EXPECT_EQ(std::memcmp(&placed->inverseWorld, &plain->inverseWorld, sizeof plain->inverseWorld), 0);
  EXPECT_EQ(std::memcmp(&placed->box, &plain->box, sizeof plain->box), 0);
  EXPECT_EQ(placed->passFlags, plain->passFlags);
  // Id 0 marks a node that has not been given a number yet.
  EXPECT_EQ(placed->childId, 0);
  EXPECT_EQ(placed->nextChildId, 1);
  EXPECT_EQ(placed->parent, nullptr);
  EXPECT_EQ(placed->firstChild, nullptr);
  // Attached, it stands where the six-number form puts it.
  Node* sixNumbers = poolNew<Node>(p.x, p.y, p.z, p.pitch, p.yaw, p.roll);
  Node::addChild(root, placed, false, -1, true);
  Node::addChild(root, sixNumbers, false, -1, true);
  for (int i = 0; i < 16; i++) EXPECT_EQ(placed->world.m[i], sixNumbers->world.m[i]) << i;
  // It was never attached, so no parent will release it.
  plain->release();
}

TEST_F(NodeTest, TinyOffsetsAndTurnsAreIgnoredEntirely) {
  // Placed and turned, so the child is compared with a matrix that is not the identity.
  BoxNode* parent = poolNew<BoxNode>(10.0f, 0.0f, 0.0f, 1.0f, 0, 30.0f);
  Node::addChild(root, parent, false, -1, true);
  // An offset of 0.0005 and a roll of 0.005 degrees are dropped, while 0.0011 and 0.011 below take
  // effect. The child must then equal its parent exactly, not just nearly.
  Node* n = poolNew<Node>(0.0005f, 0.0f, 0.0f, 0.0f, 0.0f, 0.005f);
  Node::addChild(parent, n, false, -1, true);
  for (int i = 0; i < 16; i++) {
    EXPECT_EQ(n->world.m[i], parent->world.m[i]) << i;
    EXPECT_EQ(n->inverseWorld.m[i], parent->inverseWorld.m[i]) << i;
  }
  // Just above the thresholds both apply.
  Node* m = poolNew<Node>(0.0011f, 0.0f, 0.0f, 0.0f, 0.0f, 0.011f);
  Node::addChild(parent, m, false, -1, true);
  // Entry 12 is the x translation; entry 4 belongs to the y column, which a roll changes.
  EXPECT_NE(m->world.m[12], parent->world.m[12]);
  EXPECT_NE(m->world.m[4], parent->world.m[4]);
}

TEST_F(NodeTest, YawThenPitchThenRollAndInverse) {
  Node* n = poolNew<Node>(1.0f, 2.0f, 3.0f, 90.0f, 90.0f, 0.0f);
  Node::addChild(root, n, false, -1, true);
  // Yaw 90 then pitch 90: local +z points down (-y); pitch first would give +x.
  Vec3 z{0.0f, 0.0f, 1.0f}, out;
  rotateVector(&out, &n->world, &z);
  EXPECT_NEAR(out.y, -1.0f, 1e-5);
  // Rebuilds the matrix by hand in the order translate, yaw, pitch. The roll is 0, so no step is
  // needed for it.
  Mat4 expect;
  matrixIdentity(&expect);
  Vec3 pos{1.0f, 2.0f, 3.0f};
  translateLocal(&expect, &pos);
  // Multiplied in double and only then cut to f32; another order of rounding could change the last
  // bit and fail the exact comparison.
  rotateY(&expect, static_cast<f32>(90.0f * 0.01745329));
  rotateX(&expect, static_cast<f32>(90.0f * 0.01745329));
  for (int i = 0; i < 16; i++) EXPECT_EQ(n->world.m[i], expect.m[i]) << i;
  Vec3 p{0.5f, -1.0f, 2.0f}, w, back;
  transformPoint(&w, &n->world, &p);
  transformPoint(&back, &n->inverseWorld, &w);
  EXPECT_NEAR(back.x, p.x, 1e-5);
  EXPECT_NEAR(back.y, p.y, 1e-5);
  EXPECT_NEAR(back.z, p.z, 1e-5);
}

TEST_F(NodeTest, PlainNodeLeavesEachPassAfterFirstVisit) {
  Node* a = poolNew<Node>();
  Node* b = poolNew<Node>();
  Node::addChild(root, a, false, -1, true);
  Node::addChild(root, b, false, -1, true);
  EXPECT_EQ(root->subtreePassFlags, 7);
  // A plain node begins with all three bits, 7. The default draw removes the Draw bit, 2, and
  // leaves 5.
  root->drawTree(nullptr, 0);
  EXPECT_EQ(a->passFlags, 5);
  EXPECT_EQ(root->subtreePassFlags, 5);
  root->drawShadowTree(nullptr);
  root->drawTranslucentTree();
  // With no bits left at the root, later passes have nothing to visit, so nodes that draw nothing
  // cost one visit per pass.
  EXPECT_EQ(root->subtreePassFlags, 0);
  EXPECT_EQ(a->passFlags, 0);
  EXPECT_EQ(b->passFlags, 0);
}

TEST_F(NodeTest, PassBitStaysWhileAnotherDescendantHasIt) {
  // Has no flags of its own, so what its subtree flags show comes from its children alone.
  Node* mid = poolNew<FlagNode>(0);
  Node::addChild(root, mid, false, -1, true);
  Node* a = poolNew<Node>();
  FlagNode* keeper = poolNew<FlagNode>(PassFlag::Draw);
  Node::addChild(mid, a, false, -1, true);
  Node::addChild(mid, keeper, false, -1, true);
  // Takes the bit from `a`, but the ancestors may lose it only if no other descendant holds it;
  // `keeper` still does.
  a->Node::draw();
  EXPECT_EQ(a->passFlags & PassFlag::Draw, 0);
  EXPECT_TRUE(mid->subtreePassFlags & PassFlag::Draw);
  EXPECT_TRUE(root->subtreePassFlags & PassFlag::Draw);
  // The last holder gives it up, so the bit now has to clear all the way to the root.
  keeper->clearPassFlags(PassFlag::Draw);
  EXPECT_FALSE(mid->subtreePassFlags & PassFlag::Draw);
  EXPECT_FALSE(root->subtreePassFlags & PassFlag::Draw);
}

TEST_F(NodeTest, CulledNodeStaysCulledWhenNotVisited) {
  // Without a Draw bit the opaque pass never reaches this node, and so never decides anew whether
  // it is culled.
  Node* n = poolNew<FlagNode>(PassFlag::Shadow | PassFlag::Translucent);
  Node::addChild(root, n, false, -1, true);
  n->culled = 1; // as a previous opaque pass left it
  root->drawTree(nullptr, 0);
  EXPECT_EQ(n->culled, 1); // no Draw bit in the subtree: not visited
}

// Counts its draws; its box is a cube of half size 1 around its position.
class DrawCounter : public BoxNode {
public:
  // The overrides do not call the base versions, so these nodes keep their pass bits and count
  // every visit.
  int draws = 0, shadows = 0;
  DrawCounter(f32 x, f32 y, f32 z) : BoxNode(x, y, z, 1.0f, 0) {}
  void draw() override { draws++; }
  void drawShadow() override { shadows++; }
};

TEST_F(NodeTest, FrustumPlanesCullAndNarrowTheMask) {
  // Only plane 0 counts (the others face away from everything here): outside when x > 0.
  Frustum f{};
  // Puts every plane at z = -1000 facing down; plane 0 is replaced afterwards by the one that
  // matters.
  for (Plane& p : f.planes) {
    Vec3 at{0, 0, 0}, n{0, 0, -1};
    at.z = -1000.0f;
    planeFromNormalPoint(&at, &p, &n);
  }
  Vec3 origin{0, 0, 0}, nx{1, 0, 0};
  planeFromNormalPoint(&origin, &f.planes[0], &nx);
  DrawCounter* inside = poolNew<DrawCounter>(-5.0f, 0.0f, 0.0f);
  DrawCounter* outside = poolNew<DrawCounter>(5.0f, 0.0f, 0.0f);
  Node::addChild(root, inside, false, -1, true);
  Node::addChild(root, outside, false, -1, true);
  // Children are not tested against a plane that wholly contains their parent.
  DrawCounter* strayBelowInside = poolNew<DrawCounter>(10.0f, 0.0f, 0.0f);
  Node::addChild(inside, strayBelowInside, false, -1, true);
  // At world x -5 it would pass by itself, but the walk does not go below a culled parent.
  DrawCounter* belowOutside = poolNew<DrawCounter>(-10.0f, 0.0f, 0.0f);
  Node::addChild(outside, belowOutside, false, -1, true);
  // Mask 0x3e asks for the five planes and leaves out bit 0, the cone, which was never set up
  // here.
  root->drawTree(&f, 0x3e);
  EXPECT_EQ(inside->draws, 1);
  EXPECT_EQ(inside->culled, 0);
  EXPECT_EQ(strayBelowInside->draws, 1);
  EXPECT_EQ(outside->draws, 0);
  EXPECT_EQ(outside->culled, 1);
  EXPECT_EQ(belowOutside->draws, 0);
  // The later passes skip what the opaque pass culled.
  root->drawShadowTree(nullptr);
  // The shadow pass ran without a volume, so only the `culled` marks left by drawTree can hide a
  // node.
  EXPECT_EQ(inside->shadows, 1);
  EXPECT_EQ(outside->shadows, 0);
  EXPECT_EQ(belowOutside->shadows, 0);
}

TEST_F(NodeTest, ShadowVolumeCullsAndStopsTestingInside) {
  // A vertical cylinder of radius 3 around the y axis, looking down.
  Cone volume{{0, 50, 0}, {0, -1, 0}, 3.0f, 0.0f, 1.0f};
  // 20 from the axis with a bounding radius of about 1.7, so it lies far outside the cylinder of
  // radius 3.
  DrawCounter* far = poolNew<DrawCounter>(20.0f, 0.0f, 0.0f);
  DrawCounter* within = poolNew<DrawCounter>(0.0f, 0.0f, 0.0f);
  Node::addChild(root, far, false, -1, true);
  Node::addChild(root, within, false, -1, true);
  // Wholly inside: its subtree is drawn without further tests.
  DrawCounter* strayBelowWithin = poolNew<DrawCounter>(20.0f, 0.0f, 0.0f);
  Node::addChild(within, strayBelowWithin, false, -1, true);
  root->drawShadowTree(&volume);
  EXPECT_EQ(far->shadows, 0);
  EXPECT_EQ(within->shadows, 1);
  EXPECT_EQ(strayBelowWithin->shadows, 1);
}

TEST_F(NodeTest, GrowBoundsClimbsUntilNothingChanges) {
  BoxNode* top = poolNew<BoxNode>(0.0f, 0.0f, 0.0f, 10.0f, 0);
  Node::addChild(root, top, false, -1, true);
  BoxNode* mid = poolNew<BoxNode>(0.0f, 0.0f, 0.0f, 1.0f, 0);
  Node::addChild(top, mid, false, -1, true);
  BoxNode* leaf = poolNew<BoxNode>(5.0f, 0.0f, 0.0f, 1.0f, 0);
  // The third argument makes the ancestors' bounds grow. The leaf covers x 4 to 6, so `mid` goes
  // from -1..1 to -1..6 and its sphere centre moves to 2.5.
  Node::addChild(mid, leaf, true, -1, true);
  EXPECT_EQ(mid->box.max[0], 6.0f);
  EXPECT_EQ(mid->sphere.centre[0], 2.5f);
  EXPECT_EQ(top->box.max[0], 10.0f); // already held it
  BoxNode* far = poolNew<BoxNode>(20.0f, 0.0f, 0.0f, 1.0f, 0);
  // Now covers x 19 to 21, beyond both ancestors, so the growth passes through `mid` into `top`
  // and ends at the root.
  Node::addChild(mid, far, true, -1, true);
  EXPECT_EQ(mid->box.max[0], 21.0f);
  EXPECT_EQ(top->box.max[0], 21.0f);
  EXPECT_FALSE(root->box.valid); // an invalid box never grows
}

// The parent does not take over the child's box. Bounds that cover only one child would claim more
// than is known about the rest of the parent.
TEST_F(NodeTest, GrowBoundsUnderInvalidParentChangesNothing) {
  Node* parent = poolNew<Node>();
  Node::addChild(root, parent, false, -1, true);
  BoxNode* child = poolNew<BoxNode>(3.0f, 0.0f, 0.0f, 1.0f, 0);
  Node::addChild(parent, child, true, -1, true);
  EXPECT_FALSE(parent->box.valid);
  EXPECT_FALSE(parent->sphere.valid);
}

TEST_F(NodeTest, ReleaseAfterUnlinkKeepsSiblingsIntact) {
  Node* a = poolNew<Node>();
  Node* b = poolNew<Node>();
  Node* c = poolNew<Node>();
  Node::addChild(root, a, false, -1, true);
  Node::addChild(root, b, false, -1, true);
  Node::addChild(root, c, false, -1, true);
  b->unlink();
  // A null link is what marks a node as out of the list; the parent pointer stays set and does not
  // tell.
  EXPECT_EQ(b->prevSiblingLink, nullptr);
  EXPECT_EQ(b->parent, root); // kept
  b->release();               // must not touch the list it left
  EXPECT_EQ(childrenOf(root), (std::vector<Node*>{c, a}));
  EXPECT_TRUE(siblingLinksSound(root));
  c->unlink();
  c->unlink(); // twice is harmless
  c->release();
  EXPECT_EQ(childrenOf(root), (std::vector<Node*>{a}));
  EXPECT_TRUE(siblingLinksSound(root));
}

TEST_F(NodeTest, ReleaseHandsSurvivingEggsToParentInBasket) {
  Node* holder = poolNew<Node>();
  Node::addChild(root, holder, false, 5, true);
  Egg* plain = poolNew<Egg>();
  // The holder's list is an empty basket followed by a plain egg, so the release has one entry to
  // drop and one to keep.
  Basket* empty = newBasket(9, nullptr);
  empty->nextEgg = plain;
  holder->eggs = empty;
  // What survives moves to the parent in a new basket that carries the holder's child id, 5, so it
  // can still be told whose eggs they were.
  holder->release();
  // Stops here if nothing was handed over, since the next lines follow the pointer.
  ASSERT_NE(root->eggs, nullptr);
  Basket* kept = root->eggs->asBasket();
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->childId, 5);
  EXPECT_EQ(kept->eggs, plain); // the empty basket died with the node
  EXPECT_EQ(plain->nextEgg, nullptr);

  // An anonymous node releases its eggs instead.
  Node* anon = poolNew<Node>();
  // An explicit id of 0 leaves the node anonymous; with no id to file its eggs under, nothing is
  // added to the root's list.
  Node::addChild(root, anon, false, 0, true);
  anon->eggs = poolNew<Egg>();
  anon->release();
  EXPECT_EQ(root->eggs, kept);
  EXPECT_EQ(kept->nextEgg, nullptr);
}

// ---- message delivery ----

using MessageTest = CoreTest;

TEST_F(MessageTest, InvalidAreaReachesAllAndPropagateZeroOnlyTheFirst) {
  RecordingNode* a = poolNew<RecordingNode>(0.0f, 0.0f, 0.0f, 1.0f);
  RecordingNode* b = poolNew<RecordingNode>(100.0f, 0.0f, 0.0f, 1.0f);
  RecordingNode* c = poolNew<RecordingNode>(0.0f, 100.0f, 0.0f, 1.0f);
  Node::addChild(root, a, false, -1, true);
  Node::addChild(a, b, false, -1, true);
  Node::addChild(b, c, false, -1, true);
  // No area is set, so distance does not matter: `b` and `c` get the message although they stand
  // 100 away.
  Message all(MessageType::LandedOn, nullptr, 1);
  root->receive(&all);
  EXPECT_EQ(a->types.size(), 1u);
  EXPECT_EQ(b->types.size(), 1u);
  EXPECT_EQ(c->types.size(), 1u);
  // With propagate at 0 the message stops at the node that receives it, so `b` below it still has
  // just one.
  Message one(MessageType::LandedOn, nullptr, 0);
  a->receive(&one);
  EXPECT_EQ(a->types.size(), 2u);
  EXPECT_EQ(b->types.size(), 1u);
}

TEST_F(MessageTest, AreaReachesOnlyAlongMeetingPath) {
  // root (no bounds) -> near (box around 0) -> inner (far away box)
  //                  -> far (box around 100) -> unbounded (no box)
  RecordingNode* near = poolNew<RecordingNode>(0.0f, 0.0f, 0.0f, 5.0f);
  // Covers x 99 to 101 and would meet the blast, but it hangs below `near`, whose box ends at 5.
  RecordingNode* inner = poolNew<RecordingNode>(100.0f, 0.0f, 0.0f, 1.0f);
  RecordingNode* far = poolNew<RecordingNode>(100.0f, 0.0f, 0.0f, 5.0f);
  Node::addChild(root, near, false, -1, true);
  Node::addChild(near, inner, false, -1, true);
  Node::addChild(root, far, false, -1, true);
  // Has no bounds to compare, so it is reached whenever its parent is.
  struct Unbounded : public Node {
    int got = 0;
    void onMessage(Message*) override { got++; }
  };
  Unbounded* unbounded = poolNew<Unbounded>();
  Node::addChild(far, unbounded, false, -1, true);

  Vec3 atFar{101.0f, 0.0f, 0.0f};
  MessageBlast blast(&atFar, 2.0f, 1.0f, 1.0f);
  EXPECT_EQ(blast.area.min[0], 99.0f);
  EXPECT_EQ(blast.area.max[0], 103.0f);
  EXPECT_TRUE(blast.propagate);
  root->receive(&blast);
  EXPECT_TRUE(near->types.empty());
  EXPECT_TRUE(inner->types.empty()); // its box meets, but the path through near does not
  EXPECT_EQ(far->types.size(), 1u);
  EXPECT_EQ(unbounded->got, 1);

  // Touching boxes are apart: a blast whose area ends exactly on near's face misses it.
  Vec3 touching{-7.0f, 0.0f, 0.0f};
  // The area ends at -7 + 2 = -5, which is exactly where near's box begins.
  MessageBlast edge(&touching, 2.0f, 1.0f, 1.0f);
  root->receive(&edge);
  EXPECT_TRUE(near->types.empty());
  EXPECT_EQ(unbounded->got, 1);
}

TEST_F(MessageTest, ReceiverMayReleaseItselfDuringDelivery) {
  struct SelfEnding : public RecordingNode {
    SelfEnding() : RecordingNode(0.0f, 0.0f, 0.0f, 1.0f) {}
    void receive(Message* m) override {
      // A unit that dies of the message ends at once and passes nothing on.
      onMessage(m);
      // The node is gone when this returns, so the parent's walk must have read the next sibling
      // before delivering.
      release();
    }
  };
  // Children are kept newest first, so this one comes after `middle` in the walk. That it still
  // gets the blast shows that the walk survived the release.
  RecordingNode* first = poolNew<RecordingNode>(0.0f, 0.0f, 0.0f, 1.0f);
  Node::addChild(root, first, false, -1, true);
  SelfEnding* middle = poolNew<SelfEnding>();
  Node::addChild(root, middle, false, -1, true);
  RecordingNode* last = poolNew<RecordingNode>(0.0f, 0.0f, 0.0f, 1.0f);
  Node::addChild(root, last, false, -1, true);
  Vec3 c{0.0f, 0.0f, 0.0f};
  MessageBlast blast(&c, 3.0f, 1.0f, 1.0f);
  root->receive(&blast);
  EXPECT_EQ(last->types.size(), 1u);
  EXPECT_EQ(first->types.size(), 1u);
  EXPECT_EQ(childrenOf(root), (std::vector<Node*>{last, first}));
}

TEST_F(MessageTest, HostileAndImpactStartValues) {
  Vec3 c{1.0f, 2.0f, 3.0f};
  MessageHostile h(&c, 10.0f, 1, 0, 1);
  EXPECT_EQ(h.type, MessageType::Hostile);
  EXPECT_EQ(h.propagate, 1);
  EXPECT_EQ(h.sender, nullptr);
  EXPECT_EQ(h.policeOnly, 0);
  // The area is the centre plus and minus the range on each axis: 3 - 10 = -7 and 2 + 10 = 12.
  EXPECT_EQ(h.area.min[2], -7.0f);
  EXPECT_EQ(h.area.max[1], 12.0f);
  Node shooter;
  MessageImpact hit(&shooter);
  EXPECT_EQ(hit.type, MessageType::Impact);
  EXPECT_EQ(hit.propagate, 0);
  // An impact is meant for the one node it is handed to, so it needs neither an area nor
  // propagation.
  EXPECT_FALSE(hit.area.valid);
  EXPECT_EQ(hit.sender, &shooter); // a whole pointer, not 32 bits of it
  EXPECT_EQ(hit.source, nullptr);
}

TEST_F(MessageTest, NotifyMessagesReachOnlyTheParent) {
  RecordingNode* parent = poolNew<RecordingNode>(0.0f, 0.0f, 0.0f, 1.0f);
  Node::addChild(root, parent, false, -1, true);
  RecordingNode* sibling = poolNew<RecordingNode>(0.0f, 0.0f, 0.0f, 1.0f);
  Node::addChild(parent, sibling, false, -1, true);
  Node* child = poolNew<Node>();
  Node::addChildNotify(parent, child);
  // The sibling took 1, so the notifying form draws its ids from the same counter.
  EXPECT_EQ(child->childId, 2);
  Node::notifyAndRelease(child);
  EXPECT_EQ(parent->types, (std::vector<u8>{MessageType::ChildAttached, MessageType::ChildRemoved}));
  // The child is gone by now; its address is only compared, never followed.
  EXPECT_EQ(parent->senders, (std::vector<Node*>{child, child}));
  EXPECT_TRUE(sibling->types.empty());
  EXPECT_EQ(childrenOf(parent), (std::vector<Node*>{sibling}));
}

} // namespace
