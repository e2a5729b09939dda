// Cost of a sweep query and of a blast message against scene trees of growing
// size. The world grows with the node count at constant density (as the city
// does), so with box culling the cost per query should follow the depth of the
// tree, not its size.
#include <chrono>
#include <cstdio>
#include <random>

#include "engine/collision.h"
#include "engine/globals.h"
#include "engine/message.h"
#include "engine/node.h"
#include "engine/pool.h"

namespace {

constexpr f32 kCell = 10.0f;
constexpr int kLeavesPerGroup = 8;

// A container over a rectangle of cells, like a city area: its box is its extent.
class Group : public Node {
public:
  f32 x0, z0, x1, z1;
  Group(f32 ax0, f32 az0, f32 ax1, f32 az1) : x0(ax0), z0(az0), x1(ax1), z1(az1) { passFlags = 0; }
  void onTransformed() override {
    box = Box{{x0, 0.0f, z0}, {x1, 30.0f, z1}, 1};
    sphereFromBox(&sphere, &box);
  }
};

class Block : public Node {
public:
  Box local;
  int* hits;
  Block(f32 x, f32 z, f32 height, int* hits_) : Node(x, 0.0f, z, 0.0f, 0.0f, 0.0f), hits(hits_) {
    local = Box{{-4.0f, 0.0f, -4.0f}, {4.0f, height, 4.0f}, 1};
    passFlags = PassFlag::Collide;
  }
  void onTransformed() override {
    boxTransform(&local, &box, &world);
    sphereFromBox(&sphere, &box);
  }
  void collide(CollisionQuery* q) override { collideLocalBox(q, this, &local, CollisionKind::Solid); }
  void onMessage(Message*) override { ++*hits; }
};

struct Counter : public ColCallback {
  int hits = 0;
  void onHit(const CollisionHit*) override { hits++; }
};

int gNodes = 0;

// Splits the cell range into quarters until a group holds a few blocks.
void build(Node* parent, int cx0, int cz0, int cx1, int cz1, std::mt19937* rng, int* hits) {
  Group* g = poolNew<Group>(cx0 * kCell, cz0 * kCell, cx1 * kCell, cz1 * kCell);
  Node::addChild(parent, g, false, -1, true);
  gNodes++;
  int w = cx1 - cx0, h = cz1 - cz0;
  if (w * h <= kLeavesPerGroup) {
    for (int x = cx0; x < cx1; x++) {
      for (int z = cz0; z < cz1; z++) {
        f32 height = 5.0f + static_cast<f32>((*rng)() % 20);
        Node::addChild(g, poolNew<Block>((x + 0.5f) * kCell, (z + 0.5f) * kCell, height, hits), false, -1, true);
        gNodes++;
      }
    }
    return;
  }
  int mx = cx0 + (w + 1) / 2, mz = cz0 + (h + 1) / 2;
  if (w > 1 && h > 1) {
    build(g, cx0, cz0, mx, mz, rng, hits);
    build(g, mx, cz0, cx1, mz, rng, hits);
    build(g, cx0, mz, mx, cz1, rng, hits);
    build(g, mx, mz, cx1, cz1, rng, hits);
  } else if (w > 1) {
    build(g, cx0, cz0, mx, cz1, rng, hits);
    build(g, mx, cz0, cx1, cz1, rng, hits);
  } else {
    build(g, cx0, cz0, cx1, mz, rng, hits);
    build(g, cx0, mz, cx1, cz1, rng, hits);
  }
}

double nowSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void run(int targetNodes) {
  Node* root = poolNew<Node>();
  GameGlobals::worldRoot = root;
  std::mt19937 rng(1234);
  int blastHits = 0;
  // About 1.2 nodes per block (groups included).
  int side = 1;
  while (side * side * 6 / 5 < targetNodes) side++;
  gNodes = 1;
  build(root, 0, 0, side, side, &rng, &blastHits);
  f32 extent = side * kCell;
  std::uniform_real_distribution<f32> pos(0.0f, extent), dir(-1.0f, 1.0f);

  const int queries = 20000;
  Counter cb;
  double t0 = nowSeconds();
  for (int i = 0; i < queries; i++) {
    Vec3 s{pos(rng), 12.0f, pos(rng)};
    Vec3 e{s.x + 15.0f * dir(rng), s.y - 10.0f, s.z + 15.0f * dir(rng)};
    CollisionQuery q;
    makeSweepQuery(&q, s, e, Vec3{0.1f, 0.1f, 0.1f}, &cb, CollisionKind::Solid);
    root->collideTree(&q);
  }
  double sweepUs = (nowSeconds() - t0) / queries * 1e6;

  const int blasts = 20000;
  t0 = nowSeconds();
  for (int i = 0; i < blasts; i++) {
    Vec3 c{pos(rng), 3.0f, pos(rng)};
    MessageBlast blast(&c, 12.0f, 1.0f, 1.0f);
    root->receive(&blast);
  }
  double blastUs = (nowSeconds() - t0) / blasts * 1e6;
  std::printf("%8d nodes  %6.0f x %-6.0f units  sweep %7.3f us (%.2f hits)  blast %7.3f us (%.2f receivers)\n",
              gNodes, extent, extent, sweepUs, static_cast<double>(cb.hits) / queries, blastUs,
              static_cast<double>(blastHits) / blasts);
  root->release();
  GameGlobals::worldRoot = nullptr;
}

} // namespace

int main() {
  if (!gPoolTable) gPoolTable = new PoolTable();
  std::printf("scene tree: time per sweep query and per blast message (box culling)\n");
  for (int n : {1000, 10000, 100000}) run(n);
  return 0;
}
