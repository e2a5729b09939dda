#pragma once
// A small arena for the projectile tests: a flat ground, boxes to shoot at
// and a target that records every impact and blast it is sent, with the
// tick it came in. A plain node stands in for the helicopter, since blasts
// are delivered only while a player exists.
#include <gtest/gtest.h>

#include <vector>

#include "../effects/effects_fixture.h"
#include "engine/collision.h"
#include "engine/message.h"

// The arena's boxes are the effects fixture's solid boxes (other suites
// know them by this name).
using ArenaBox = SolidBox;

struct ImpactRecord {
  u32 tick;
  f32 damage, impulse;
  Vec3 direction;
  Node* sender;
  Node* source;
};
struct BlastRecord {
  u32 tick;
  Vec3 centre;
  f32 radius, force, damage;
};

class RecordingTarget : public SolidBox {
public:
  std::vector<ImpactRecord> impacts;
  std::vector<BlastRecord> blasts;
  std::vector<u8> others;
  // Runs at each impact, while the sender still exists.
  void (*onImpact)(RecordingTarget*, MessageImpact*) = nullptr;
  f32 expectedImpulse = 0;
  bool releasing = false;

  RecordingTarget(f32 x, f32 y, f32 z, f32 half)
      : SolidBox(x, y, z, half, half, half,
                 CollisionKind::Solid | CollisionKind::Hostile | CollisionKind::Unit | CollisionKind::Metal) {}
  void onMessage(Message* m) override {
    if (releasing) return;  // its children's goodbyes during its own release
    if (m->type == MessageType::Impact) {
      auto* i = static_cast<MessageImpact*>(m);
      impacts.push_back({GameGlobals::tick, i->damage, i->impulse, i->direction, i->sender, i->source});
      if (onImpact) onImpact(this, i);
    } else if (m->type == MessageType::Blast) {
      auto* b = static_cast<MessageBlast*>(m);
      blasts.push_back({GameGlobals::tick, b->centre, b->radius, b->force, b->damage});
    } else {
      others.push_back(m->type);
    }
  }
  void release() override {
    releasing = true;
    std::vector<ImpactRecord>().swap(impacts);
    std::vector<BlastRecord>().swap(blasts);
    std::vector<u8>().swap(others);
    Node::release();
  }
};

class WeaponsTest : public EffectsTest {
protected:
  SolidBox* ground = nullptr;

  void SetUp() override {
    EffectsTest::SetUp();
    makePlayer({0, 400, 0});
    // The ground's top face at y 0.
    ground = attach<SolidBox>(GameGlobals::unitsLayer, 0.0f, -1.0f, 0.0f, 200.0f, 1.0f, 200.0f,
                              CollisionKind::Solid | CollisionKind::Landable);
  }
  void TearDown() override {
    removePlayer();
    for (Node* layer : {GameGlobals::debrisLayer, GameGlobals::effectsLayer, GameGlobals::unitsLayer})
      while (layer->firstChild) layer->firstChild->release();
    // Delayed blasts and fire lines end by themselves without a player.
    for (int i = 0; i < 20; i++) tick();
    EffectsTest::TearDown();
  }

  static void ticks(int n) {
    for (int i = 0; i < n; i++) tick();
  }
};
