// Collision kernels and the collide walk.
#include <cmath>

#include "core_test_nodes.h"

namespace {

// One row of the kernel table. `end` is read only by sweep rows, and `point` and `normal` are
// compared only when `hit` is true, which is why rows that miss leave both as {}.
struct KernelCase {
  // Becomes the suffix of the test's name, where each character that is not a letter or digit
  // turns into an underscore. Two names that differ only in a sign, such as "+x" and "-x", would
  // therefore clash.
  const char* name;
  bool sweep;
  Vec3 start, end, halfExtent; // the unit cube [-1, 1]^3 is the provider box
  bool hit;
  Vec3 point, normal;
};

// The expected points follow from where the path meets the face plane. The diagonal sweep from
// (-3, 1) to (3, -1) reaches x = -1 after 2/6 of its length, so y = 1 - 2/3 = 0.3333. The sweep
// past a corner gets there after 2/3.5, where z is already about 1.93 and outside the face. Half
// extents grow the box, so 0.5 moves its faces out to 1.5, and the reported point lies on the
// grown face.
const KernelCase kKernelCases[] = {
    {"point at exact centre pushes out +x", false, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, true, {1, 0, 0}, {1, 0, 0}},
    {"point near top pushes out +y", false, {0, 0.9f, 0}, {0, 0, 0}, {0, 0, 0}, true, {0, 1, 0}, {0, 1, 0}},
    {"point tie +y/-x keeps +y", false, {-0.5f, 0.5f, 0}, {0, 0, 0}, {0, 0, 0}, true, {-0.5f, 1, 0}, {0, 1, 0}},
    {"point near -z pushes out -z", false, {0.2f, 0, -0.8f}, {0, 0, 0}, {0, 0, 0}, true, {0.2f, 0, -1}, {0, 0, -1}},
    {"point on grown face misses", false, {1.5f, 0, 0}, {0, 0, 0}, {0.5f, 0.5f, 0.5f}, false, {}, {}},
    {"point inside grown box hits", false, {1.4f, 0, 0}, {0, 0, 0}, {0.5f, 0.5f, 0.5f}, true, {1.5f, 0, 0}, {1, 0, 0}},
    {"sweep through -x face", true, {-3, 0, 0}, {3, 0, 0}, {0, 0, 0}, true, {-1, 0, 0}, {-1, 0, 0}},
    {"sweep down onto +y face", true, {0.5f, 4, 0.25f}, {0.5f, -4, 0.25f}, {0, 0, 0}, true, {0.5f, 1, 0.25f}, {0, 1, 0}},
    {"sweep grown by half extent", true, {-3, 1.4f, 0}, {3, 1.4f, 0}, {0.5f, 0.5f, 0.5f}, true, {-1.5f, 1.4f, 0}, {-1, 0, 0}},
    {"sweep starting inside reports push-out at the start", true, {0, 0, -0.9f}, {0, 0, 5}, {0, 0, 0}, true, {0, 0, -1}, {0, 0, -1}},
    {"sweep starting inside, away from its way out", true, {0.8f, 0, 0}, {-5, 0, 0}, {0, 0, 0}, true, {1, 0, 0}, {1, 0, 0}},
    {"sweep ending exactly on the face misses", true, {3, 0, 0}, {1, 0, 0}, {0, 0, 0}, false, {}, {}},
    {"sweep starting exactly on the face moving in hits", true, {1, 0, 0}, {0, 0, 0}, {0, 0, 0}, true, {1, 0, 0}, {1, 0, 0}},
    {"sweep starting on the face moving out misses", true, {1, 0, 0}, {3, 0, 0}, {0, 0, 0}, false, {}, {}},
    {"sweep grazing the -x face across y misses", true, {-1, 3, 0}, {-1, -3, 0}, {0, 0, 0}, false, {}, {}},
    {"sweep starting exactly on the -y face moving in hits", true, {0.5f, -1, 0}, {0.5f, 0, 0}, {0, 0, 0}, true, {0.5f, -1, 0}, {0, -1, 0}},
    {"point on the grown -z face misses", false, {0, 0, -1.5f}, {0, 0, 0}, {0.5f, 0.5f, 0.5f}, false, {}, {}},
    {"sweep grazing the top face misses", true, {-3, 1, 0}, {3, 1, 0}, {0, 0, 0}, false, {}, {}},
    {"sweep grazing the grown face misses", true, {-3, 0, 1.5f}, {3, 0, 1.5f}, {0.5f, 0.5f, 0.5f}, false, {}, {}},
    {"diagonal sweep enters the -x face", true, {-3, 1, 0}, {3, -1, 0}, {0, 0, 0}, true, {-1, 0.333333f, 0}, {-1, 0, 0}},
    {"sweep meeting the face at its edge hits (inclusive)", true, {-3, 0, 0}, {1, 2, 0}, {0, 0, 0}, true, {-1, 1, 0}, {-1, 0, 0}},
    {"sweep past a corner misses", true, {-3, 0, 0.5f}, {0.5f, 0, 3}, {0, 0, 0}, false, {}, {}},
    {"sweep passing above misses", true, {-3, 2, 0}, {3, 2, 0}, {0, 0, 0}, false, {}, {}},
    {"sweep of zero length inside is a push-out", true, {0, -0.7f, 0}, {0, -0.7f, 0}, {0, 0, 0}, true, {0, -1, 0}, {0, -1, 0}},
    {"sweep of zero length outside misses", true, {0, 3, 0}, {0, 3, 0}, {0, 0, 0}, false, {}, {}},
};

// Needs no node tree, because the kernels work on a plain Box held on the stack.
class KernelTable : public ::testing::TestWithParam<KernelCase> {};

TEST_P(KernelTable, MatchesExpectedContact) {
  const KernelCase& k = GetParam();
  Box unit{{-1, -1, -1}, {1, 1, 1}, 1};
  CollisionHit out{};
  bool hit = k.sweep ? sweepBoxHit(&unit, k.start, k.end, k.halfExtent, &out)
                     : pointBoxHit(&unit, k.start, k.halfExtent, &out);
  // Stops the case when the hit result is wrong, so the contact of an unexpected miss or hit is
  // not compared as well.
  ASSERT_EQ(hit, k.hit);
  if (!hit) return;
  // The point is computed and the table holds rounded decimals such as 0.333333, hence the
  // tolerance. Normals are whole axis directions and must match exactly.
  EXPECT_NEAR(out.point.x, k.point.x, 1e-5);
  EXPECT_NEAR(out.point.y, k.point.y, 1e-5);
  EXPECT_NEAR(out.point.z, k.point.z, 1e-5);
  EXPECT_EQ(out.normal.x, k.normal.x);
  EXPECT_EQ(out.normal.y, k.normal.y);
  EXPECT_EQ(out.normal.z, k.normal.z);
}

// GoogleTest accepts only letters, digits and underscores in parameter names and requires them to
// be unique, so the readable row names are converted here.
INSTANTIATE_TEST_SUITE_P(Kernels, KernelTable, ::testing::ValuesIn(kKernelCases),
                         [](const ::testing::TestParamInfo<KernelCase>& info) {
                           std::string s;
                           for (const char* c = info.param.name; *c; c++) s += std::isalnum(*c) ? *c : '_';
                           return s;
                         });

using WalkTest = CoreTest;

// The world point (1.2, 0, 0) becomes about (0.849, 0, 0.849) in the box's own axes, which is
// inside the cube. It is pushed out to local (1, 0, 0.849), and turning that back to world axes
// gives x = 0.7071 + 0.6 and z = -0.7071 + 0.6.
TEST_F(WalkTest, RotatedProviderSeesQueryInItsOwnAxes) {
  BoxNode* turned = poolNew<BoxNode>(0.0f, 0.0f, 0.0f, 1.0f, CollisionKind::Solid, 45.0f);
  Node::addChild(root, turned, false, -1, true);
  CollectHits cb;
  CollisionQuery q;
  // 1.2 along world x lies inside the turned cube (its corner points that way),
  // and outside an unturned one.
  makePointQuery(&q, Vec3{1.2f, 0.0f, 0.0f}, Vec3{0.0f, 0.0f, 0.0f}, &cb, CollisionKind::Solid);
  root->collideTree(&q);
  ASSERT_EQ(cb.hits.size(), 1u);
  // Refers into the vector, so all checks through it have to come before `hits` is cleared.
  const CollisionHit& h = cb.hits[0];
  // Local +x (ties with +z keep +x) turned to world: (cos 45, 0, -sin 45).
  EXPECT_NEAR(h.normal.x, 0.7071068f, 1e-5);
  EXPECT_NEAR(h.normal.z, -0.7071068f, 1e-5);
  EXPECT_NEAR(h.point.x, 0.7071068f + 0.6f, 1e-4);
  EXPECT_NEAR(h.point.z, -0.7071068f + 0.6f, 1e-4);
  EXPECT_EQ(h.node, turned);
  EXPECT_EQ(h.kinds, CollisionKind::Solid);

  // The query box is not turned: its half extent applies along the provider's own axes.
  cb.hits.clear();
  // Lies 1.2 from the centre along the box's own +x. A half extent of 0.3 in x moves that face to
  // 1.3 and the point is inside; the same 0.3 in z leaves the face at 1 and the point outside. Had
  // the query box been turned by 45 degrees, either one would add about 0.212 in x and both
  // queries would hit.
  Vec3 onLocalX{0.7071068f * 1.2f, 0.0f, -0.7071068f * 1.2f};
  makePointQuery(&q, onLocalX, Vec3{0.3f, 0.0f, 0.0f}, &cb, CollisionKind::Solid);
  root->collideTree(&q);
  EXPECT_EQ(cb.hits.size(), 1u);
  cb.hits.clear();
  makePointQuery(&q, onLocalX, Vec3{0.0f, 0.0f, 0.3f}, &cb, CollisionKind::Solid);
  root->collideTree(&q);
  EXPECT_EQ(cb.hits.size(), 0u);
}

// The near box has its face at x = 4 and the far one at x = 9. Visited first, the far box clips
// the sweep to 9 and the near one is still in reach, giving two hits. Visited first, the near box
// clips it to 4 and the far one is never reached.
TEST_F(WalkTest, ClippingSweepReportsOnlyNearerHitsInTreeOrder) {
  for (int farFirst = 0; farFirst < 2; farFirst++) {
    Node* group = poolNew<Node>();
    Node::addChild(root, group, false, -1, true);
    BoxNode* nearBox = poolNew<BoxNode>(5.0f, 0.0f, 0.0f, 1.0f);
    BoxNode* farBox = poolNew<BoxNode>(10.0f, 0.0f, 0.0f, 1.0f);
    // Children are visited newest first.
    if (farFirst) {
      Node::addChild(group, nearBox, false, -1, true);
      Node::addChild(group, farBox, false, -1, true);
    } else {
      Node::addChild(group, farBox, false, -1, true);
      Node::addChild(group, nearBox, false, -1, true);
    }
    CollectHits cb;
    CollisionQuery q;
    makeSweepQuery(&q, Vec3{0, 0, 0}, Vec3{20, 0, 0}, Vec3{0, 0, 0}, &cb, CollisionKind::Solid);
    root->collideTree(&q);
    if (farFirst) {
      ASSERT_EQ(cb.hits.size(), 2u);
      EXPECT_EQ(cb.hits[0].node, farBox);
      EXPECT_EQ(cb.hits[1].node, nearBox);
    } else {
      ASSERT_EQ(cb.hits.size(), 1u);
      EXPECT_EQ(cb.hits[0].node, nearBox);
    }
    EXPECT_EQ(q.end.x, 4.0f); // clipped to the nearest hit
    EXPECT_EQ(q.bounds.max[0], 20.0f); // the bounds box is not shrunk
    // Drops this pass's boxes, so the next pass sweeps only through its own pair.
    group->release();
  }
}

// The reported distance runs sideways from the sweep's line to the box centre, not along the
// sweep: the centre at y = 0.5 gives 0.5 and the one on the line gives 0.
TEST_F(WalkTest, UnclippedSweepReportsDistanceFromLine) {
  BoxNode* box = poolNew<BoxNode>(10.0f, 0.5f, 0.0f, 1.0f);
  Node::addChild(root, box, false, -1, true);
  BoxNode* box2 = poolNew<BoxNode>(14.0f, 0.0f, 0.0f, 1.0f);
  Node::addChild(root, box2, false, -1, true);
  CollectHits cb;
  CollisionQuery q;
  makeSweepQuery(&q, Vec3{0, 0, 0}, Vec3{20, 0, 0}, Vec3{0, 0, 0}, &cb, CollisionKind::Solid);
  // Has to follow makeSweepQuery, which sets the query up with clipping on.
  q.clipToHit = 0;
  root->collideTree(&q);
  ASSERT_EQ(cb.hits.size(), 2u); // both, nothing clipped
  EXPECT_EQ(cb.hits[0].node, box2);
  EXPECT_FLOAT_EQ(cb.hits[0].distance, 0.0f);
  EXPECT_FLOAT_EQ(cb.hits[1].distance, 0.5f);
  // This is the check that shows clipping was off. Both boxes would be hit either way, since box2
  // is visited first with its face at 13 and the other face, at 9, is nearer.
  EXPECT_EQ(q.end.x, 20.0f);
}

// With equal start and end the line has no direction to measure against, and dividing by its zero
// length would not give a finite number. The expected value is the approximate length from the box
// centre to the point; the exact one would be about 0.539.
TEST_F(WalkTest, ZeroLengthUnclippedSweepHasFiniteDistance) {
  BoxNode* box = poolNew<BoxNode>(10.0f, 0.0f, 0.0f, 1.0f);
  Node::addChild(root, box, false, -1, true);
  CollectHits cb;
  CollisionQuery q;
  Vec3 p{10.2f, 0.5f, 0.0f};
  makeSweepQuery(&q, p, p, Vec3{0, 0, 0}, &cb, CollisionKind::Solid);
  q.clipToHit = 0;
  root->collideTree(&q);
  ASSERT_EQ(cb.hits.size(), 1u);
  EXPECT_TRUE(std::isfinite(cb.hits[0].distance));
  // approxLength(0.2, 0.5, 0): 0.5 + 0.34375 x 0.2
  EXPECT_NEAR(cb.hits[0].distance, 0.56875f, 1e-5);
}

TEST_F(WalkTest, MaskAndPassFlagsPruneTheWalk) {
  BoxNode* glass = poolNew<BoxNode>(0.0f, 0.0f, 0.0f, 1.0f, CollisionKind::Glass);
  Node::addChild(root, glass, false, -1, true);
  CollectHits cb;
  CollisionQuery q;
  makePointQuery(&q, Vec3{0, 0, 0}, Vec3{0, 0, 0}, &cb, CollisionKind::Solid);
  root->collideTree(&q);
  // The kinds are not compared by the walk itself: the node's collide is still called, and only
  // the hit is withheld.
  EXPECT_EQ(glass->collideCalls, 1);
  EXPECT_TRUE(cb.hits.empty()); // no shared kind

  // A subtree without Collide is never entered.
  Node* quiet = poolNew<Node>();
  Node::addChild(root, quiet, false, -1, true);
  BoxNode* inside = poolNew<BoxNode>(0.0f, 0.0f, 0.0f, 1.0f);
  // Cleared before the box is attached, so that `quiet` does not pick up the flag from its new
  // child.
  inside->passFlags &= ~PassFlag::Collide;
  Node::addChild(quiet, inside, false, -1, true);
  root->collideTree(&q);
  EXPECT_EQ(inside->collideCalls, 0);
  // Has to reach the ancestors as well as the node, since the walk gets to `inside` only through
  // `quiet`.
  inside->enableCollide();
  root->collideTree(&q);
  EXPECT_EQ(inside->collideCalls, 1);

  // A group whose box lies apart from the query (grown by the half extent) is skipped.
  BoxNode* group = poolNew<BoxNode>(50.0f, 0.0f, 0.0f, 2.0f, 0);
  group->passFlags &= ~PassFlag::Collide;
  Node::addChild(root, group, false, -1, true);
  BoxNode* member = poolNew<BoxNode>(-2.0f, 0.0f, 0.0f, 1.0f);
  Node::addChild(group, member, false, -1, true);
  makePointQuery(&q, Vec3{47.0f, 0, 0}, Vec3{0.5f, 0.5f, 0.5f}, &cb, CollisionKind::Solid);
  root->collideTree(&q);
  EXPECT_EQ(member->collideCalls, 0);
  makePointQuery(&q, Vec3{47.0f, 0, 0}, Vec3{1.5f, 0.5f, 0.5f}, &cb, CollisionKind::Solid);
  root->collideTree(&q);
  EXPECT_EQ(member->collideCalls, 1);

  // A node that does not override collide leaves the walk after its first query.
  Node* plain = poolNew<Node>();
  Node::addChild(root, plain, false, -1, true);
  plain->enableCollide();
  root->collideTree(&q);
  EXPECT_EQ(plain->passFlags & PassFlag::Collide, 0);
  EXPECT_TRUE(root->subtreePassFlags & PassFlag::Collide); // the boxes still have it
}

} // namespace
