// Tower blocks built headless from their seeds: walls, roof tiers, facade
// decoration and the tier boxes the helicopter collides with.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "city/highrise.h"
#include "city/neon.h"
#include "city/props.h"
#include "city/roof_props.h"
#include "city/roof_top.h"
#include "engine/actor.h"
#include "engine/collision.h"
#include "engine/gfx/genmesh.h"
#include "engine/gfx/renderer.h"
#include "engine/globals.h"
#include "engine/platform_state.h"
#include "engine/message.h"
#include "engine/mesh_data.h"
#include "engine/pool.h"

namespace {

struct HitCounter : ColCallback {
  int hits = 0;
  void onHit(const CollisionHit*) override { hits++; }
};

int pointHits(Node* root, Vec3 p, u32 mask) {
  HitCounter cb;
  CollisionQuery q;
  makePointQuery(&q, p, Vec3{0.05f, 0.05f, 0.05f}, &cb, mask);
  root->collideTree(&q);
  return cb.hits;
}

template <class T>
std::vector<T*> childrenOf(Node* n) {
  std::vector<T*> out;
  for (Node* c = n->firstChild; c; c = c->nextSibling)
    if (T* t = dynamic_cast<T*>(c)) out.push_back(t);
  // Children are listed newest first; return them in attach order.
  return std::vector<T*>(out.rbegin(), out.rend());
}

const MeshId kTemplates[8] = {MeshId::WallsBlock,    MeshId::WallsBlock,        MeshId::WallsStep,
                              MeshId::WallsSetback,  MeshId::WallsTerraces,     MeshId::WallsTwinTerraces,
                              MeshId::WallsDoubleSetback, MeshId::WallsCrossSetback};

int shapeOf(const Highrise* h) {
  for (int s = 7; s >= 1; --s)
    if (h->wallMesh.indices == meshById(kTemplates[s])->indices) return s;
  return 0;
}

class HighriseTest : public ::testing::Test {
protected:
  Node* root = nullptr;

  void SetUp() override {
    GameGlobals::resetToStart();
    Platform::resetToStart();
    if (!gPoolTable) gPoolTable = new PoolTable();
    // The sparks face the renderer's camera; there is no GL here.
    Platform::renderTargetSupported = 0;
    if (!gRenderer) gRenderer = new Renderer;
    root = poolNew<Node>();
  }
  void TearDown() override { root->release(); }

  // A tower on a w x d parcel centred at (x, 0, z), turned by yaw, built.
  Highrise* tower(u32 style, u16 lo, u16 hi, i32 w, i32 d, u32 seed, f32 yaw = 0.0f, i16 ground = -1,
                  u16 kind = 2, f32 x = 0.0f, f32 z = 0.0f) {
    HighriseSpec spec{style, lo, hi, 9, 0xff};
    Highrise* h = poolNew<Highrise>(&spec, d, RandomState{seed}, w, ground, kind);
    h->placement = Placement{x, 0.0f, z, 0.0f, yaw, 0.0f};
    Node::addChild(root, h, false, -1, true);
    return h;
  }
};

// Every allowed style and parcel size: the walls stand exactly on the parcel,
// the tiers share out the ground floor without overlap (leaving only the
// shape's free corners), and each tier box is solid up to its roof and open
// above it.
TEST_F(HighriseTest, WallsCoverTheParcelAndTierBoxesAnswerAtTheirHeights) {
  const u32 styles[] = {0, HighriseStyle::Step, HighriseStyle::Step | HighriseStyle::Setback,
                        HighriseStyle::Terraces, HighriseStyle::Terraces | HighriseStyle::Setback, 0x3f};
  const int freeCells[8] = {0, 0, 0, 2, 0, 0, 6, 6};
  int shapesSeen = 0;
  RandomState pick{12345};
  for (i32 w = 2; w <= 7; ++w)
    for (i32 d = 2; d <= 7; ++d)
      for (u32 style : styles)
        for (u32 seed = 1; seed <= 6; ++seed) {
          SCOPED_TRACE("w " + std::to_string(w) + " d " + std::to_string(d) + " style " + std::to_string(style) +
                       " seed " + std::to_string(seed));
          const f32 yaw = 90.0f * (f32)(seed % 4);
          const u32 hi = randNext(&pick);
          const u32 towerSeed = (hi << 15) | randNext(&pick);
          Highrise* h = tower(style, 3, 9, w, d, towerSeed, yaw, -1, 2, 1000.0f, -500.0f);
          const Box parcel = h->box;  // before the build: the parcel up to 140
          h->buildNow();
          const int shape = shapeOf(h);
          ASSERT_GE(shape, 1);
          shapesSeen |= 1 << shape;

          auto walls = childrenOf<HighriseWalls>(h);
          ASSERT_EQ(walls.size(), 1u);
          EXPECT_EQ(walls[0]->childId, 1);
          for (int k : {0, 2}) {
            EXPECT_NEAR(walls[0]->box.min[k], parcel.min[k], 1e-2f);
            EXPECT_NEAR(walls[0]->box.max[k], parcel.max[k], 1e-2f);
          }
          EXPECT_NEAR(walls[0]->box.min[1], 0.0f, 1e-3f);
          const f32 top = walls[0]->box.max[1];
          EXPECT_NEAR(h->heightBound, top + 30.0f, 1e-3f);
          for (int k : {0, 2}) {
            EXPECT_NEAR(h->box.min[k], parcel.min[k], 1e-2f);
            EXPECT_NEAR(h->box.max[k], parcel.max[k], 1e-2f);
          }

          // Cells of the built (possibly swapped) grid covered by tier boxes.
          auto tiers = childrenOf<RoofTop>(h);
          ASSERT_EQ((int)tiers.size(), h->boxCount);
          std::vector<int> cover(h->width * h->depth, 0);
          f32 highest = 0.0f;
          for (int t = 0; t < h->boxCount; ++t) {
            const Box& b = h->boxes[t];
            EXPECT_NEAR(b.max[1], 10.0f * tiers[t]->storey, 1e-3f);
            highest = std::fmax(highest, b.max[1]);
            for (f32 x = b.min[0] + 5.0f; x < b.max[0]; x += 10.0f)
              for (f32 z = b.min[2] + 5.0f; z < b.max[2]; z += 10.0f) {
                int cx = (int)std::floor((x + 5.0f * h->width) / 10.0f);
                int cz = (int)std::floor((z + 5.0f * h->depth) / 10.0f);
                ASSERT_TRUE(cx >= 0 && cx < h->width && cz >= 0 && cz < h->depth);
                cover[cz * h->width + cx]++;
              }
          }
          EXPECT_NEAR(highest, top, 1e-3f);
          int uncovered = 0;
          for (int cz = 0; cz < h->depth; ++cz)
            for (int cx = 0; cx < h->width; ++cx) {
              const int c = cover[cz * h->width + cx];
              EXPECT_LE(c, 1) << "cell " << cx << " " << cz << " in two tiers";
              if (c == 0) {
                ++uncovered;
                const bool lowCorner = cx < 2 && cz < 2, highCorner = cx >= h->width - 2 && cz >= h->depth - 2;
                EXPECT_TRUE(lowCorner || highCorner) << "free cell " << cx << " " << cz << " shape " << shape;
              }
            }
          EXPECT_EQ(uncovered, freeCells[shape]) << "shape " << shape;

          // The walls rise to each tier's roof: every corner of the tier that
          // lies on the building's outside has a wall vertex at the roof.
          {
            const Mesh* m = walls[0]->mesh;
            const int vc = meshVertexCount(m);
            const f32 hw = 5.0f * h->width, hd = 5.0f * h->depth;
            for (int t = 0; t < h->boxCount; ++t) {
              const Box& b = h->boxes[t];
              for (f32 cx : {b.min[0], b.max[0]})
                for (f32 cz : {b.min[2], b.max[2]}) {
                  const bool outside = std::fabs(std::fabs(cx) - hw) < 1e-3f || std::fabs(std::fabs(cz) - hd) < 1e-3f;
                  if (!outside) continue;
                  // A vertex there, or a straight top edge at that height
                  // running through it (two tiers of one height meet).
                  bool lowX = false, highX = false, lowZ = false, highZ = false, at = false;
                  for (int v = 0; v < vc; ++v) {
                    const f32* q = &m->positions[3 * v];
                    if (std::fabs(q[1] + walls[0]->placement.y - b.max[1]) > 1e-2f) continue;
                    const bool sameX = std::fabs(q[0] - cx) < 1e-3f, sameZ = std::fabs(q[2] - cz) < 1e-3f;
                    at |= sameX && sameZ;
                    if (sameZ) (q[0] < cx ? lowX : highX) = true;
                    if (sameX) (q[2] < cz ? lowZ : highZ) = true;
                  }
                  const bool found = at || (lowX && highX) || (lowZ && highZ);
                  EXPECT_TRUE(found) << "shape " << shape << " tier " << t << " corner " << cx << " " << cz;
                }
            }
          }
          // Each tier box, queried in the world at its cells' centre.
          for (int t = 0; t < h->boxCount; ++t) {
            const Box& b = h->boxes[t];
            Vec3 local{(b.min[0] + b.max[0]) / 2, 0.0f, (b.min[2] + b.max[2]) / 2};
            Vec3 p;
            transformPoint(&p, &h->world, &local);
            if (b.max[1] > 1.0f) {
              EXPECT_EQ(pointHits(root, Vec3{p.x, b.max[1] - 0.5f, p.z}, 0x08), 1) << "tier " << t;
            }
            EXPECT_EQ(pointHits(root, Vec3{p.x, b.max[1] + 0.5f, p.z}, 0x08), 0) << "tier " << t;
          }
          h->release();
        }
  // Every shape came up somewhere in the sweep.
  EXPECT_EQ(shapesSeen, 0xfe);
}

// The edge cases of the orientation, shape and storey rules.
TEST_F(HighriseTest, ShapeOrientationAndStoreyRules) {
  struct Case {
    const char* what;
    i32 w, d;
    u32 style;
    u16 lo, hi;
    u32 allowedShapes;   // bit per shape
    bool swapped;
    int storeys[3];      // H, H1, H2 for the shapes that have them (0: not checked)
  };
  const u32 all = 0x3f;
  const Case cases[] = {
      {"2x2 plain whatever the style", 2, 2, all, 3, 9, 1 << 1, false, {0, 0, 0}},
      {"3x3: no terraces", 3, 3, all, 3, 9, (1 << 1) | (1 << 2) | (1 << 3), false, {0, 0, 0}},
      {"3 deep: no double setback", 7, 3, all, 3, 9, 0x3e, false, {0, 0, 0}},
      {"deeper than wide swaps", 2, 5, all, 3, 9, 0xfe, true, {0, 0, 0}},
      {"4x4 swaps", 4, 4, all, 3, 9, 0xfe, true, {0, 0, 0}},
      {"6x5 swaps", 6, 5, all, 3, 9, 0xfe, true, {0, 0, 0}},
      {"5x3 keeps", 5, 3, all, 3, 9, 0x3e, false, {0, 0, 0}},
      {"3 storeys", 6, 6, HighriseStyle::Terraces, 3, 3, (1 << 1) | (1 << 4) | (1 << 5), true, {3, 2, 1}},
      {"6 storeys", 6, 6, HighriseStyle::Terraces | HighriseStyle::Setback, 6, 6, 0xf2, true, {6, 4, 3}},
      {"2 storeys, one-storey bay", 5, 2, HighriseStyle::Step, 2, 2, (1 << 1) | (1 << 2), false, {2, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (u32 seed = 1; seed <= 40; ++seed) {
      Highrise* h = tower(c.style, c.lo, c.hi, c.w, c.d, seed * 104729u);
      h->buildNow();
      const int shape = shapeOf(h);
      EXPECT_TRUE(c.allowedShapes & (1u << shape)) << "shape " << shape << " seed " << seed;
      EXPECT_EQ(h->width, c.swapped ? c.d : c.w);
      EXPECT_EQ(h->depth, c.swapped ? c.w : c.d);
      if (c.storeys[0] && shape != 1) {
        auto tiers = childrenOf<RoofTop>(h);
        EXPECT_EQ(tiers.back()->storey, c.storeys[0]);  // the top tier comes last
        if (shape == 2) {
          EXPECT_EQ(tiers[0]->storey, c.storeys[1]);
        }
        if (shape >= 4) {
          EXPECT_EQ(tiers[0]->storey, c.storeys[2]);
          EXPECT_EQ(tiers[shape >= 6 ? 2 : 1]->storey, c.storeys[1]);
        }
      }
      h->release();
    }
  }
}

// Roof kind promotions: a tower roof turns special on one draw in 16, a
// 6 x 6 three-storey block gets the plain roof on one in 4.
TEST_F(HighriseTest, RoofKindPromotions) {
  int towers7 = 0, blocks1 = 0;
  const int n = 3200;
  for (int s = 0; s < n; ++s) {
    HighriseSpec spec{0, 3, 3, 9, 0xff};
    Highrise a(&spec, 5, RandomState{(u32)s * 2654435761u}, 5, -1, 6);
    if (a.roofKind == 7) {
      ++towers7;
      EXPECT_EQ(a.roofVariant, 0u);
    } else {
      EXPECT_EQ(a.roofKind, 6);
      EXPECT_EQ(a.roofVariant, 2u);
    }
    Highrise b(&spec, 6, RandomState{(u32)s * 40503u + 7u}, 6, -1, 4);
    if (b.roofKind == 1) {
      ++blocks1;
      EXPECT_EQ(b.roofVariant, 1u);
    }
    Highrise c(&spec, 5, RandomState{(u32)s}, 6, -1, 4);  // 5 deep: never promoted
    EXPECT_EQ(c.roofKind, 4);
  }
  EXPECT_NEAR(towers7, n / 16, n / 40);
  EXPECT_NEAR(blocks1, n / 4, n / 20);
}

// Free corners get the parcel's ground when there is one; the facade walk
// never puts a sign or awning on them, and every piece sits on the facade.
TEST_F(HighriseTest, FreeCornersGroundAndFacadeWalk) {
  int setbacks = 0, signs = 0, awnings = 0;
  for (u32 seed = 1; seed <= 300; ++seed) {
    const u32 style = 0x3f;
    Highrise* h = tower(style, 4, 8, 6, 6, seed * 31u, 0.0f, (i16)86, 3);
    h->buildNow();
    const int shape = shapeOf(h);
    Node* newest = h->firstChild;  // the last attached
    GenMeshShadow* ground = dynamic_cast<GenMeshShadow*>(newest);
    const bool free = shape == 3 || shape >= 6;
    if (free) {
      ++setbacks;
      ASSERT_TRUE(ground && !dynamic_cast<GenMeshShadowLOD*>(ground));
      EXPECT_EQ(ground->texture, 86);
      EXPECT_EQ(ground->mesh, Roof::get(6.0f, 6.0f));
    } else {
      EXPECT_FALSE(ground && ground->mesh == Roof::get(6.0f, 6.0f));
    }
    const int skip = shape == 3 ? 1 : (shape >= 6 ? 2 : 0);
    for (Node* c = h->firstChild; c; c = c->nextSibling) {
      const bool sign = dynamic_cast<WallNeon1*>(c) != nullptr;
      const bool awning = dynamic_cast<Awning*>(c) != nullptr;
      if (!sign && !awning) continue;
      signs += sign;
      awnings += awning;
      const f32 x = c->placement.x, z = c->placement.z;
      const bool onX = std::fabs(std::fabs(x) - 30.0f) < 1e-3f, onZ = std::fabs(std::fabs(z) - 30.0f) < 1e-3f;
      EXPECT_TRUE(onX != onZ) << x << " " << z;
      // The cell along the side, from its low end.
      const int cell = (int)std::floor(((onX ? z : x) + 30.0f) / 10.0f);
      if (skip) {
        const bool lowCorner = (onZ ? z < 0 : x < 0) && cell < skip;
        const bool highCorner = (onZ ? z > 0 : x > 0) && cell >= 6 - skip;
        EXPECT_FALSE(lowCorner || highCorner) << "shape " << shape << " at " << x << " " << z;
      }
    }
    h->release();
  }
  EXPECT_GT(setbacks, 0);
  EXPECT_GT(signs, 0);
  EXPECT_GT(awnings, 0);
}

TEST_F(HighriseTest, SmallRoofTower) {
  Node* parent = poolNew<Node>();
  Node::addChild(root, parent, false, -1, true);
  RandomState g{99};
  placeSmallTower(&g, parent);
  Highrise* h = dynamic_cast<Highrise*>(parent->firstChild);
  ASSERT_NE(h, nullptr);
  h->buildNow();
  EXPECT_EQ(h->width, 3);
  EXPECT_EQ(h->depth, 3);
  EXPECT_EQ(h->roofKind, 0);
  EXPECT_EQ(h->roofVariant, 2u);
  EXPECT_EQ(shapeOf(h), 1);
  auto tiers = childrenOf<RoofTop>(h);
  ASSERT_EQ(tiers.size(), 1u);
  EXPECT_EQ(tiers[0]->storey, 1);
}

// The tower keeps its remapped walls inside its own pool block, which on
// 64-bit only just fits the largest class; the walls of a released tower go
// with it (a late read shows under the sanitizer configuration).
TEST_F(HighriseTest, WallArraysFitTheLargestPoolClass) {
  static_assert(sizeof(Highrise) <= kPoolMaxBlock, "the tower outgrew the largest pool class");
  EXPECT_LT(sizeClassIndex((u32)sizeof(Highrise)), kPoolClassCount);
  for (int k = 0; k < 8; ++k)
    EXPECT_LE(meshVertexCount(meshById(kTemplates[k])), kHighriseWallVertices) << k;
  for (u32 seed = 1; seed <= 50; ++seed) {
    Highrise* h = tower(0x3f, 5, 9, 7, 7, seed);
    h->buildNow();
    auto walls = childrenOf<HighriseWalls>(h);
    ASSERT_EQ(walls.size(), 1u);
    EXPECT_EQ(walls[0]->mesh->positions, h->wallPositions);
    EXPECT_EQ(meshVertexCount(walls[0]->mesh), meshVertexCount(meshById(kTemplates[shapeOf(h)])));
    h->release();
  }
}

// ---- neon signs ----

class NeonTest : public HighriseTest {
protected:
  Node* effects = nullptr;
  Node* debris = nullptr;
  void SetUp() override {
    HighriseTest::SetUp();
    effects = poolNew<Node>();
    debris = poolNew<Node>();
    GameGlobals::effectsLayer = effects;
    GameGlobals::debrisLayer = debris;
  }
  void TearDown() override {
    GameGlobals::effectsLayer = nullptr;
    GameGlobals::debrisLayer = nullptr;
    effects->release();
    debris->release();
    HighriseTest::TearDown();
  }
  int childCount(Node* n) {
    int k = 0;
    for (Node* c = n->firstChild; c; c = c->nextSibling) ++k;
    return k;
  }
};

// A blast reaching a facade sign among its siblings: the sign breaks and
// leaves, and the delivery goes on to the siblings. The sign used to release
// itself inside onMessage, and the delivery then read its freed children.
TEST_F(NeonTest, BlastsBreakAndRemoveWallSignsSafely) {
  struct Case {
    const char* what;
    f32 distance, radius, damage;
    bool breaks;
  };
  const Case cases[] = {
      {"at the centre", 0.0f, 10.0f, 2.0f, true},
      {"six out", 6.0f, 10.0f, 2.0f, false},
      {"weak blast at the centre", 0.0f, 10.0f, 0.99f, false},
      {"outside the radius", 12.0f, 10.0f, 50.0f, false},
  };
  for (const Case& c : cases) {
    for (int blade = 0; blade < 2; ++blade) {
      SCOPED_TRACE(std::string(c.what) + (blade ? " blade" : " flat"));
      Node* facade = poolNew<Node>();
      Node::addChild(root, facade, false, -1, true);
      Placement at{100.0f, 10.0f, 0.0f, 0.0f, 0.0f, 0.0f};
      Neon* sign = blade ? (Neon*)poolNew<WallNeon2>(RandomState{7}, &at) : (Neon*)poolNew<WallNeon1>(RandomState{7}, &at);
      Node::addChild(facade, sign, true, -1, true);
      Placement at2{101.0f, 10.0f, 0.0f, 0.0f, 0.0f, 0.0f};
      NeonFrame* frame = poolNew<NeonFrame>(RandomState{9}, 1, &at2, nullptr);
      Node::addChild(facade, frame, true, -1, true);
      Node::addChild(facade, poolNew<WallNeon1>(RandomState{5}, &at2), true, -1, true);  // attached last: reached first

      Vec3 centre{100.0f + c.distance, 10.0f, 0.0f};
      MessageBlast blast(&centre, c.radius, 1.0f, c.damage);
      facade->receive(&blast);
      const std::vector<Neon*> left = childrenOf<Neon>(facade);
      const bool signLeft = std::find(left.begin(), left.end(), sign) != left.end();
      EXPECT_EQ(signLeft, !c.breaks);
      if (c.breaks) {
        EXPECT_GT(childCount(debris), 0);
      }
      // The frame sign in the same blast area breaks on any blast that reaches it, and stays.
      EXPECT_NE(std::find(left.begin(), left.end(), (Neon*)frame), left.end());
      if (c.distance < 11.0f) {
        EXPECT_EQ(frame->intact, 0);
      }
      facade->release();
      debris->release();
      debris = poolNew<Node>();
      GameGlobals::debrisLayer = debris;
    }
  }
}

TEST_F(NeonTest, ImpactsBreakSignsOnceAndFramesKeepColliding) {
  Placement at{0.0f, 20.0f, 0.0f, 0.0f, 0.0f, 0.0f};
  NeonFrame* frame = poolNew<NeonFrame>(RandomState{3}, 2, &at, nullptr);
  Node::addChild(root, frame, false, -1, true);
  EXPECT_EQ(frame->style, 2);
  MessageImpact hit(nullptr);
  frame->receive(&hit);
  EXPECT_EQ(frame->intact, 0);
  const int shards = childCount(debris), puffs = childCount(effects);
  EXPECT_EQ(shards, 8);
  EXPECT_EQ(puffs, 6);  // smoke and five sparks
  frame->receive(&hit);  // a second impact: nothing
  EXPECT_EQ(childCount(debris), shards);
  EXPECT_EQ(childCount(effects), puffs);
  EXPECT_EQ(pointHits(root, Vec3{0.0f, 21.5f, 0.0f}, 0x10), 1);

  // Other messages never break a sign.
  Placement at2{50.0f, 20.0f, 0.0f, 0.0f, 0.0f, 0.0f};
  WallNeon1* wall = poolNew<WallNeon1>(RandomState{3}, &at2);
  Node::addChild(root, wall, false, -1, true);
  Message gas(MessageType::Gas, nullptr, 1);
  wall->receive(&gas);
  EXPECT_EQ(wall->intact, 1);
  EXPECT_EQ(wall->parent, root);
}

// Warning lights and neon glow go to the sorted queue only while lit, and
// never from above the eye.
TEST_F(NeonTest, LightsQueueOnlyWhileLitAndBelowTheEye) {
  gRenderer->eyePosition = Vec3{0.0f, 100.0f, 0.0f};
  Placement at{0.0f, 40.0f, 0.0f, 0.0f, 0.0f, 0.0f};
  Pole* pole = poolNew<Pole>(&at, RandomState{77});
  Node::addChild(root, pole, false, -1, true);
  int lit = 0;
  for (u32 t = 0; t < 64; ++t) {
    GameGlobals::tick = t;
    gRenderer->sortedCount = 0;
    pole->drawTranslucent();
    const bool on = ((pole->phase + t) & 31) >= 16;
    EXPECT_EQ(gRenderer->sortedCount, on ? 1 : 0) << t;
    lit += gRenderer->sortedCount;
  }
  EXPECT_EQ(lit, 32);
  Placement high{0.0f, 120.0f, 0.0f, 0.0f, 0.0f, 0.0f};
  NeonFrame* sign = poolNew<NeonFrame>(RandomState{3}, 1, &high, nullptr);
  Node::addChild(root, sign, false, -1, true);
  gRenderer->sortedCount = 0;
  sign->drawTranslucent();
  EXPECT_EQ(gRenderer->sortedCount, 0);
  gRenderer->sortedCount = 0;
  GameGlobals::tick = 0;
  gRenderer->eyePosition = Vec3{0.0f, 0.0f, 0.0f};
}

// A fan turns while seen and falls asleep, keeping its angle, once it has
// not been drawn for more than a frame; awake or asleep it leaves the actor
// list when released.
TEST_F(HighriseTest, VentilatorSleepsOutOfSight) {
  GameGlobals::actors = nullptr;
  GameGlobals::actorCursor = nullptr;
  GameGlobals::frame = 10;
  Placement at{0.0f, 30.0f, 0.0f, 0.0f, 0.0f, 0.0f};
  Ventilator* fan = poolNew<Ventilator>(&at, RandomState{42});
  Node::addChild(root, fan, false, -1, true);
  Ventilator* other = poolNew<Ventilator>(&at, RandomState{43});
  Node::addChild(root, other, false, -1, true);
  EXPECT_EQ(fan->awake, 1);
  EXPECT_TRUE(fan->isLinked());
  const f32 a0 = fan->angle;
  fan->act();
  GameGlobals::frame = 11;
  fan->act();
  EXPECT_NE(fan->angle, a0);
  const f32 a1 = fan->angle;
  GameGlobals::frame = 12;  // two frames unseen
  runActors();
  EXPECT_EQ(fan->awake, 0);
  EXPECT_FALSE(fan->isLinked());
  EXPECT_FALSE(other->isLinked());
  EXPECT_EQ(fan->angle, a1);
  EXPECT_EQ(GameGlobals::actors, nullptr);
  // One awake, one asleep: both released cleanly.
  Actor::link(other);
  other->awake = 1;
  other->release();
  fan->release();
  EXPECT_EQ(GameGlobals::actors, nullptr);
  GameGlobals::frame = 0;
}

TEST(NeonColour, SevenPureColoursNeverBlack) {
  int seen = 0;
  for (u32 s = 0; s < 2000; ++s) {
    RandomState g{s * 2246822519u};
    Vec3 c;
    randomNeonColour(&c, &g);
    for (f32 v : {c.x, c.y, c.z}) EXPECT_TRUE(v == 0.0f || v == 1.0f);
    const int k = (c.x > 0.5f ? 4 : 0) | (c.y > 0.5f ? 2 : 0) | (c.z > 0.5f ? 1 : 0);
    EXPECT_NE(k, 0);
    seen |= 1 << k;
  }
  EXPECT_EQ(seen, 0xfe);
}

}  // namespace
