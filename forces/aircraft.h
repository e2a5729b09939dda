#pragma once
// The three enemy aircraft: the jet, the attack helicopter and the light
// helicopter. Each fires its weapons, then flies as a Bogey.

#include "base/math.h"
#include "forces/bogey.h"
#include "engine/pool.h"

class F35 : public Bogey {
 public:
  u8 gunLoopOn = 0;
  u32 nextGunSoundTick = 0;

  F35(RandomState seed, const Placement* placement);
  void release() override;
  void onTransformed() override;
  void draw() override;
  void collide(CollisionQuery* query) override;
  void act() override;

 private:
  void stopGunLoop();
};

class Apache : public Bogey {
 public:
  Box bounds;
  u8 gunLoopOn = 0;
  u32 nextGunSoundTick = 0;

  Apache(RandomState seed, const Placement* placement);
  void release() override;
  void onTransformed() override;
  void draw() override;
  void drawTranslucent() override;
  void drawSorted() override;
  void collide(CollisionQuery* query) override;
  void act() override;

 private:
  void stopGunLoop();
};

// Shares the helicopter's box and collision rules with the Apache.
class Cayuse : public Bogey {
 public:
  Box bounds;
  u8 black = 0;  // body drawn black and unlit

  Cayuse(RandomState seed, const Placement* placement);
  void onTransformed() override;
  void draw() override;
  void drawTranslucent() override;
  void drawSorted() override;
  void collide(CollisionQuery* query) override;
  void act() override;
};

// The rotor disc's turn: creeps with the tick, jumps 45 degrees every other
// frame and jitters with one draw of the aircraft's seed.
f32 rotorFlickerAngle(RandomState* seed);

QD_POOLED(F35);
QD_POOLED(Apache);
QD_POOLED(Cayuse);
