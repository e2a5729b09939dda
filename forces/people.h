#pragma once
// The city's people: a shared state, the aiming mix-in and the drawing (a
// posed model near the eye, a sprite far from it, a soft ground shadow);
// the reaction to hits, blasts, gas and alarms; and the three kinds that
// are built: walkers, the crowds walking round squares, and roaming men
// who shoot back once alarmed.

#include "base/math.h"
#include "base/types.h"
#include "engine/actor.h"
#include "engine/marker.h"
#include "engine/node.h"
#include "engine/pool.h"
#include "forces/turret.h"

enum class ManPose : u8 { Stand = 0, Walk1, Walk2, Walk3, Aim, Dead, Walk4, Walk5, Walk6 };

// What a sleeping person keeps; copied whole.
struct ManState {
  Vec3 areaMin;
  Vec3 areaMax;
  Vec3 nextPosition;
  u8 persistent;
  u8 seen;  // drawn in the last frame
  Vec3 heading;
  Vec3 steer;
  RandomState seed;
  f32 speed;  // units per second
  f32 health;
  u8 look;
  u8 pose;  // ManPose
  u8 missionTag;
  u8 alarmed;
};

class Man : public Node, public ManState, public Turret {
 public:
  static const TurretParams& turretParams;
  u32 nextDistanceCheck;
  u8 far = 1;

  void draw() override;
  void drawTranslucent() override;
  void drawSorted() override;
  const Mat4* ownerWorld() override { return &world; }
  const Mat4* ownerInverseWorld() override { return &inverseWorld; }
  virtual void currentPosition(Vec3* out);

 protected:
  Man(RandomState seed, const Placement* placement, u8 look);
  Man(const ManState* state, const Placement* placement);
  bool isFar();
  void worldOf(Vec3* out, const Vec3* local) const;  // the parent's frame to world
};

class ManMoving : public Man, public virtual Actor {
 public:
  u32 lastDrawnFrame;

  void receive(Message* msg) override;
  void onMessage(Message* msg) override;
  void release() override;
  void onTransformed() override;
  void draw() override;
  void collide(CollisionQuery* query) override;
  void act() override;

  // The walk cycle's frame at a tick: 1, 2, 3, 6, 7, 8 over 32 ticks.
  static u8 walkPose(u32 tick);

  virtual void halt() = 0;
  virtual bool isMoving() = 0;
  virtual void setSpeed(f32 s) = 0;

 protected:
  ManMoving(RandomState seed, const Placement* placement, u8 look, f32 speed);
  ManMoving(const ManState* state, const Placement* placement);

 private:
  void die(f32 yawSpread, const Vec3* wp, bool bleed);
};

class ManWalking : public ManMoving {
 public:
  Vec3 start;
  Vec3 target;
  Vec3 velocity{0.0f, 0.0f, 0.0f};       // per tick, parent frame
  Vec3 worldVelocity{0.0f, 0.0f, 0.0f};  // the same in world axes
  u32 startTick;
  u32 arrivalTick;

  ManWalking(RandomState seed, const Placement* placement, u8 look, f32 speed);
  void walkTo(const Vec3* target);

  void currentPosition(Vec3* out) override;
  void halt() override;
  bool isMoving() override;
  void setSpeed(f32 s) override;
  void act() override;
};

class ManDummySquare : public ManWalking {
 public:
  Vec3 cornerA;
  Vec3 cornerB;
  u8 step;  // bits 0-1 the next corner; bit 2 set: corners in decreasing order

  ManDummySquare(RandomState seed, const Vec3* cornerA, const Vec3* cornerB, f32 margin);
  void corner(Vec3* out, int i) const;
  void act() override;
};

class ManRoaming : public ManMoving, public Marker {
 public:
  f32 radius;

  ManRoaming(RandomState seed, const Vec3* areaMin, const Vec3* areaMax, u8 look, f32 speed);
  // Rebuilt from a kept state (the sleeping man's egg); a dead man lies in his blood again.
  ManRoaming(const ManState* state, const Placement* placement);

  void release() override;
  void currentPosition(Vec3* out) override;
  void halt() override;
  bool isMoving() override;
  void setSpeed(f32 s) override;
  void fire() override;
  void getPosition(Vec3* out) override;
  void act() override;

 private:
  void separate(const Vec3* pos);
};

QD_POOLED(ManWalking);
QD_POOLED(ManDummySquare);
QD_POOLED(ManRoaming);
