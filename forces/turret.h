#pragma once
// The aim-and-fire mix-in of every armed ground unit. It only computes
// angles: owners draw their gun with yaw and pitch and shoot along them from
// their fire operation.

#include "base/math.h"
#include "base/types.h"

enum class TurretState : u8 {
  Idle = 0,
  Acquire = 1,
  TurnYaw = 2,
  TurnPitch = 3,
  TurnBoth = 4,
  Burst = 5,
};

// One shared, read-only record per owner class.
struct TurretParams {
  u16 delayMin;
  u16 delayMax;
  u16 reaimTicks;
  u16 burstTicks;
  f32 rangeSq;
  f32 dyMin;
  f32 dyMax;
  f32 yawSpeed;
  f32 pitchSpeed;
  f32 yawSpread;
  f32 pitchSpread;
  f32 pitchMin;
  f32 pitchMax;
  u8 turnTogether;
};

class Turret {
 public:
  // State Acquire with the timer due now, so the first update looks at once.
  Turret(u32 seed, const TurretParams* params);
  virtual ~Turret() = default;

  virtual void startBurst();
  virtual void rearm();
  // One update's worth of shooting along yaw and pitch; people that never
  // shoot keep this empty one.
  virtual void fire() {}
  virtual const Mat4* ownerWorld() = 0;
  virtual const Mat4* ownerInverseWorld() = 0;

  // One step of the state machine; the owner calls it at most once a tick,
  // and only while a player exists.
  void update();

  TurretState state;
  u32 timer;
  RandomState seed;
  const TurretParams* params;
  f32 yaw;    // degrees about the owner's y; 0 looks along -z, positive toward -x
  f32 pitch;  // degrees above the owner's horizontal plane
  f32 desiredYaw;
  f32 desiredPitch;
  Vec3 lastTarget;  // the player's position at the end of the previous update
};

// The tuning of people and of gun emplacements; their classes hand these to
// the mix-in as their turretParams.
extern const TurretParams kManTurretParams;
extern const TurretParams kCannonTurretParams;
