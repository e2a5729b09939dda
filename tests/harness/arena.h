#pragma once
// A small headless world for flying the helicopter with scripted input: a
// flat ground, boxes placed by the test, the helicopter, recording stand-ins
// for the governor and the mission, and input injected as the window
// procedure would, one tick at a time. No GL: the renderer has no render
// target and the camera is plain maths; there is no city unless a test
// makes one.
#include <gtest/gtest.h>

#include <functional>

#include "city/sway.h"
#include "effects/effects.h"
#include "engine/actor.h"
#include "engine/collision.h"
#include "engine/globals.h"
#include "engine/gfx/gl_entry_points.h"
#include "engine/gfx/renderer.h"
#include "engine/input.h"
#include "engine/message.h"
#include "engine/platform_state.h"
#include "engine/pool.h"
#include "player/chopper.h"
#include "player/player_globals.h"
#include "rules/governor.h"
#include "rules/mission.h"

// A solid box of the arena that records what it is sent.
class ArenaBox : public Node {
public:
  Box local;
  u32 kinds;
  int landedOn = 0;
  int impacts = 0;
  f32 lastImpactDamage = 0;

  ArenaBox(Vec3 min, Vec3 max, u32 k) : local{{min.x, min.y, min.z}, {max.x, max.y, max.z}, 1}, kinds(k) {
    passFlags |= PassFlag::Collide;
  }
  void collide(CollisionQuery* q) override { collideLocalBox(q, this, &local, kinds); }
  void onMessage(Message* m) override {
    if (m->type == MessageType::LandedOn) ++landedOn;
    if (m->type == MessageType::Impact) {
      ++impacts;
      lastImpactDamage = static_cast<MessageImpact*>(m)->damage;
    }
  }
};

class ArenaGovernor : public Governor {
public:
  int fails = 0, pauses = 0;
  bool fail() override {
    ++fails;
    return Governor::fail();
  }
  void pause() override { ++pauses; }
  bool isPaused() override { return false; }
  void showMessage(const char*, f32) override {}
};

class ArenaMission : public Mission {
public:
  int takeOffs = 0;
  int collected = 0;  // pooled: no destructor runs, so no owning members
  i32 lastCollected = -1;
  void onTakeOff() override { ++takeOffs; }
  void onPowerUpCollected(i32 kind) override {
    ++collected;
    lastCollected = kind;
  }
};

// Ground kinds: Downwash | Landable | Solid | Splinter.
constexpr u32 kArenaGroundKinds = 0x4b;

class Arena {
public:
  Chopper* chopper = nullptr;
  ArenaBox* ground = nullptr;
  ArenaGovernor governor;
  ArenaMission* mission = nullptr;

  // A world with its layers and a ground whose top is y = 0.
  explicit Arena(f32 skill = 1.0f) {
    // The world is global: one arena at a time.
    EXPECT_EQ(live()++, 0) << "two arenas at once";
    GameGlobals::resetToStart();
    PlayerGlobals::resetToStart();
    Platform::resetToStart();
    GlEntryPoints::resetToStart();
    RendererState::resetToStart();
    SpriteState::resetToStart();
    TreeChances::resetToStart();
    if (!gPoolTable) gPoolTable = new PoolTable;
    Platform::renderTargetSupported = 0;
    delete gRenderer;
    gRenderer = new Renderer;  // makes the world root and its layers
    gRenderer->setFocalLength(1.5f);
    delete gInput;
    gInput = new InputState;
    Platform::mouseCaptured = 1;
    gInput->relayout();
    crtSrand(7);
    GameGlobals::tick = 1000;
    GameGlobals::skillFactor = skill;
    GameGlobals::governor = &governor;
    mission = poolNew<ArenaMission>();
    GameGlobals::mission = mission;
    ground = addBox({-4000, -10, -4000}, {4000, 0, 4000}, kArenaGroundKinds);
  }

  ~Arena() {
    if (chopper) chopper->release();
    GameGlobals::player = nullptr;
    // The effects end by themselves (trails and wind detectors too).
    for (int i = 0; i < 600 && GameGlobals::actors; ++i) tickOnce();
    GameGlobals::worldRoot->release();
    GameGlobals::screenRoot->release();
    GameGlobals::screenRoot = GameGlobals::worldRoot = GameGlobals::debrisLayer = GameGlobals::effectsLayer = GameGlobals::unitsLayer = nullptr;
    GameGlobals::actors = nullptr;
    GameGlobals::governor = nullptr;
    GameGlobals::mission = nullptr;
    poolFree(mission);
    --live();
  }

  static int& live() {
    static int n = 0;
    return n;
  }

  ArenaBox* addBox(Vec3 min, Vec3 max, u32 kinds) {
    ArenaBox* b = poolNew<ArenaBox>(min, max, kinds);
    Node::addChild(GameGlobals::worldRoot, b, false, -1, true);
    b->updateTransform(true);
    return b;
  }

  // As a mission does it: the eye first (the first stream window follows
  // it), then the helicopter under the world root with its load-out.
  Chopper* spawn(Vec3 at, bool landed) {
    gRenderer->eyePosition = {at.x, at.y + 12.0f, at.z};
    Placement p = {at.x, at.y, at.z, 0, 0, 0};
    chopper = poolNew<Chopper>(&p, (u8)landed);
    Node::addChild(GameGlobals::worldRoot, chopper, false, -1, true);
    chopper->updateTransform(true);
    GameGlobals::player = chopper;
    powerUpWanted = isPowerUpWanted;
    chopper->setLoadout(100, 0, 0, 0, 0, 0, 0, 0);
    return chopper;
  }

  // Input as the window procedure gives it.
  void key(u32 code, bool down) { onKey(down ? 1 : 0, code); }
  void mouse(f32 dx, f32 dy) {  // window pixels, y down
    gInput->mouseDelta[0] += dx;
    gInput->mouseDelta[1] += -dy;
  }

  void tickOnce() {
    ++GameGlobals::tick;
    ++GameGlobals::frame;
    if (gInput) gInput->tick();
    runActors();
  }

  // n ticks; before each, perTick(i) may inject input.
  void run(int n, const std::function<void(int)>& perTick = nullptr) {
    for (int i = 0; i < n; ++i) {
      if (perTick) perTick(i);
      tickOnce();
    }
  }

  static int count(const Node* layer) {
    int n = 0;
    for (Node* c = layer->firstChild; c; c = c->nextSibling) ++n;
    return n;
  }
};
