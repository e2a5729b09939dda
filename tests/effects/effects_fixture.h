#pragma once
// Shared set-up of the effect tests that need no window: a pool, a renderer
// without a render target (it owns the world layers and the camera angles),
// an empty actor list and, when a test asks for one, a stand-in for the
// player's helicopter (a plain node the effects read as the player).
#include <gtest/gtest.h>

#include "effects/effects.h"
#include "engine/actor.h"
#include "engine/collision.h"
#include "engine/globals.h"
#include "engine/gfx/renderer.h"
#include "engine/gfx/gl_entry_points.h"
#include "engine/platform_state.h"
#include "engine/pool.h"

// A solid provider with one local box [-half, +half] about its origin.
class SolidBox : public Node {
public:
  Box local;
  u32 kinds;

  SolidBox(f32 x, f32 y, f32 z, f32 hx, f32 hy, f32 hz, u32 kinds_) : Node(x, y, z, 0, 0, 0), kinds(kinds_) {
    local = Box{{-hx, -hy, -hz}, {hx, hy, hz}, 1};
    passFlags |= PassFlag::Collide;
  }
  void onTransformed() override {
    boxTransform(&local, &box, &world);
    sphereFromBox(&sphere, &box);
  }
  void collide(CollisionQuery* q) override { collideLocalBox(q, this, &local, kinds); }
};

class EffectsTest : public ::testing::Test {
protected:
  Node* playerStandIn = nullptr;

  void SetUp() override {
    GameGlobals::resetToStart();
    Platform::resetToStart();
    GlEntryPoints::resetToStart();
    RendererState::resetToStart();
    SpriteState::resetToStart();
    if (!gPoolTable) gPoolTable = new PoolTable;
    // A fresh renderer per test: it makes the world layers and keeps the
    // camera angles the sprites face.
    Platform::renderTargetSupported = 0;  // no GL context here
    delete gRenderer;
    gRenderer = new Renderer;
    GameGlobals::tick = 1000;
    gRenderer->eyePosition = {0, 500, 0};
  }

  void TearDown() override {
    removePlayer();
    for (Node* layer : {GameGlobals::debrisLayer, GameGlobals::effectsLayer, GameGlobals::unitsLayer})
      while (layer->firstChild) layer->firstChild->release();
    // Actors that are not nodes (trails, wind detectors) end without a player.
    tick();
    GameGlobals::actors = nullptr;
    GameGlobals::effectDensity = 1.0f;
    // The next test makes a fresh renderer with fresh roots: give these back,
    // so the sanitizer build sees no leak.
    for (Node** root : {&GameGlobals::worldRoot, &GameGlobals::screenRoot}) {
      if (*root) (*root)->release();
      *root = nullptr;
    }
    GameGlobals::debrisLayer = GameGlobals::effectsLayer = GameGlobals::unitsLayer = nullptr;
  }

  // A node at p stands in for the helicopter.
  void makePlayer(Vec3 p) {
    playerStandIn = poolNew<Node>();
    placementAt(&playerStandIn->placement, p.x, p.y, p.z);
    Node::addChild(GameGlobals::unitsLayer, playerStandIn, false, -1, true);
    GameGlobals::player = playerStandIn;
  }

  void removePlayer() {
    GameGlobals::player = nullptr;
    playerStandIn = nullptr;
  }

  static void tick() {
    ++GameGlobals::tick;
    runActors();
  }

  static int childCount(const Node* layer) {
    int n = 0;
    for (Node* c = layer->firstChild; c; c = c->nextSibling) ++n;
    return n;
  }

  static int actorCount() {
    int n = 0;
    for (Actor* a = GameGlobals::actors; a; a = a->next) ++n;
    return n;
  }

  static bool isListed(const Actor* wanted) {
    for (Actor* a = GameGlobals::actors; a; a = a->next)
      if (a == wanted) return true;
    return false;
  }

  template <class T, class... Args>
  static T* attach(Node* layer, Args&&... args) {
    T* node = poolNew<T>(std::forward<Args>(args)...);
    Node::addChild(layer, node, false, -1, true);
    return node;
  }

  // Ticks until the layer has lost one child (the effect released itself);
  // the number of acts that took, or -1 after `limit` ticks.
  static int actsUntilGone(Node* layer, int limit = 2000) {
    const int before = childCount(layer);
    for (int n = 1; n <= limit; n++) {
      tick();
      if (childCount(layer) < before) return n;
    }
    return -1;
  }
};
