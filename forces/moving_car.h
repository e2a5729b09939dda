#pragma once
// A vehicle under its own power. The subclasses supply the path (three
// virtual operations); this class does the rest: alerts, damage and pushes,
// the spin-out on oil, the knock-about physics, the dying countdown with its
// bail-outs and the wreck, the turret of an occupied vehicle, the engine loop,
// the damage smoke, police and brake lights and the occupants. A vehicle that
// was not drawn in the last frame only follows its path.
#include "base/math.h"
#include "base/types.h"
#include "engine/actor.h"
#include "engine/collision.h"
#include "engine/pool.h"
#include "forces/turret.h"
#include "forces/vehicle.h"

class SmokeEmitter;

class MovingCar : public Car, public ColCallback, public Turret, public virtual Actor {
public:
  static const TurretParams turretParams;

  u16 engineSound = 0;
  u32 nextEngineTick = 0;
  f32 enginePitch = 1.0f;
  u8 brakeLights = 0;
  u8 attachedCount = 0;
  i16 spin = 0;
  Vec3 pathTarget{0.0f, 0.0f, 0.0f};
  Vec3 velocity{0.0f, 0.0f, 0.0f};
  u8 seen = 0;
  u32 seenFrame = 0;
  SmokeEmitter* smoke = nullptr;
  u8 hitPending = 0;
  // Set by draw for this frame's translucent pass: 1 police light, 2 brake lights.
  u8 lightsPending = 0;
  u32 policeDraw = 0;  // the police light's seed draw of this frame
  CollisionHit hit{};

  // Only the subclasses build these; the most-derived one links the actor.
  MovingCar(VehicleType type, RandomState seed);
  explicit MovingCar(const CarState* state);

  void receive(Message* msg) override;
  void onMessage(Message* msg) override;
  // Stops the engine loop, leaves the radar and the actor list; no egg.
  void release() override;
  void draw() override;
  void drawTranslucent() override;
  void collide(CollisionQuery* query) override;

  // The path, supplied by the subclass: the current path point in world
  // coordinates, the next path point in the parent's frame, and the unit
  // direction of travel in the parent's frame.
  virtual void worldPosition(Vec3* out) = 0;
  virtual void pathPosition(Vec3* out) = 0;
  virtual void heading(Vec3* out) = 0;

  void getPosition(Vec3* out) override;
  void onHit(const CollisionHit* hit) override;
  void fire() override;
  const Mat4* ownerWorld() override { return &world; }
  const Mat4* ownerInverseWorld() override { return &inverseWorld; }

  // The shared end of every subclass act.
  void act() override;
  // Called first by every moving vehicle's draw.
  void noteDrawn();
  // The box a bailed-out occupant may roam in, in the parent's frame.
  static Box bailOutBox(MovingCar* vehicle, f32 r);

protected:
  // Smoke of a damaged vehicle at health fraction h (0 when negative).
  void smokeRule(f32 h);
  // The occupants of an alert or impact, by type.
  void boardOccupants();
  // Countdown done: explode (unless a speedboat) and leave the wreck.
  void becomeWreck();
};

// The engine loop of a vehicle by type, with its pitch; 0 = no sound.
u16 engineLoopFor(const Car* car, f32* pitch);
