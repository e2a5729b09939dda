#pragma once
// The player's helicopter: weapons and load-out, the per-tick flight with its
// contacts, camera and city streaming, damage and crash, and its drawing
// (body, glass, rotor discs and the silhouette baked for the shadow).
#include "base/math.h"
#include "base/types.h"
#include "city/stream_window.h"
#include "engine/actor.h"
#include "engine/collision.h"
#include "engine/gfx/renderer.h"
#include "engine/node.h"
#include "engine/observer.h"
#include "engine/sound/sound.h"

struct WeaponSlot {
  static constexpr u8 Rifle = 0;
  static constexpr u8 MachineGun = 1;
  static constexpr u8 Rocket = 2;
  static constexpr u8 Mine = 3;
  static constexpr u8 HomingMissile = 4;
  static constexpr u8 GasGrenade = 5;
  static constexpr u8 Bomb = 6;
  static constexpr u8 OilCan = 7;
  static constexpr u8 Count = 8;
};

struct WeaponSpec {
  u16 startAmmo;
  u16 maxAmmo;
  u16 reloadTicks;  // ticks that must pass between shots
  u16 ammoPerPickup;
};

extern const WeaponSpec weaponSpecs[WeaponSlot::Count];
// Power-up kinds 0-7 to the weapon slot they fill (the orders differ).
extern const u8 powerUpWeaponSlot[8];

// How Chopper::onHit treats the hits of the query now running.
struct ContactMode {
  static constexpr u8 FirstHit = 0;
  static constexpr u8 LatestHit = 1;
  static constexpr u8 PushOut = 2;
  static constexpr u8 FirstNearest = 3;
  static constexpr u8 Nearest = 4;
};

// The flight model's part of the helicopter: the filtered stick rates, the
// heading and sway, the placement and the rotor sound targets they steer.
struct FlightState {
  f32 turnRate, forwardRate, strafeRate, climbRate;
  f32 heading;
  f32 sway;
  Placement placement;
  f32 rotorVolumeTarget, rotorPitchTarget;
};

// What the flight model reads and leaves alone.
struct FlightInput {
  f32 sticks[4];  // turn, forward, sideways, climb
  u8 landed;
  bool dying;     // out of fuel or health, or deep in a stall: no climb, a spin
  bool powered;   // health and fuel both left: the height band holds
};

// One tick of the sticks, heading, travel, height and attitude; a pure
// function, so a test can fly it without a world.
FlightState flightStep(FlightState s, const FlightInput& in);

// The forward and right unit vectors of a heading in degrees, and the same
// scaled by 1/64 (F and S), which most flight and camera constants are
// written against.
void headingAxesOf(f32 heading, Vec3* forward, Vec3* right);
void scaledHeadingAxes(f32 heading, Vec3* F, Vec3* S);

class Chopper : public Node, public ShadowBaker, public virtual ColCallback, public virtual Actor,
                public virtual PosObserver {
public:
  u8 contactMode;
  CollisionHit contact;
  Vec3 aimPoint;
  Vec3 aimNormal;
  u8 weapon;
  u8 repairFlash;
  u8 fuelFlash;
  u8 ammoFlash;
  u8 frozen;
  u8 dustActive;
  i32 lockCountdown;  // -2 homing missile not selected, -1 no target, 60..1 locking, 0 locked
  SoundHandle lockTone;
  Vec3 targetPosition;
  Vec3 dustPoint;
  f32 hitShake;
  f32 fuelBurn;  // fuel used per 32 ticks
  Vec3 prevTargetPosition;
  f32 fuel;
  f32 health;
  i32 rotorSpin;  // 300 = full speed
  StreamWindow streamWindow;
  i32 stallCountdown;
  u8 rifleRegen;
  u16 ammo[WeaponSlot::Count];
  u8 ownedWeapons[WeaponSlot::Count];
  u32 lastShotTick;
  u8 podSide;
  i32 burstTicks;
  Placement camera;
  Placement previous;
  f32 rotorAngle;
  f32 sway;
  f32 turnRate, forwardRate, strafeRate, climbRate;
  f32 heading;
  u32 rotorFrame;
  u32 strikeCooldown;
  SoundHandle windSound;
  Vec3 push;
  Vec3 velocity;
  u8 landed;
  f32 rotorVolumeTarget;
  f32 rotorPitchTarget;
  f32 rotorVolume;
  f32 rotorPitch;
  RandomState seed;  // the helicopter's own effects
  u8 hudPreviousWeapon;
  u8 hudWeapon;
  u32 hudWeaponTick;  // written by the HUD on its first frame

  Chopper(const Placement* spawn, u8 startsLanded);

  void receive(Message* msg) override;
  void onMessage(Message* msg) override;
  void release() override;
  void draw() override;
  void drawTranslucent() override;
  void drawSorted() override;
  void collide(CollisionQuery* query) override;
  void bakeShadow() override;
  void onHit(const CollisionHit* hit) override;
  void act() override;

  void setLoadout(u16 rifle, u16 machineGun, u16 rocket, u16 mine, u16 homingMissile, u16 gasGrenade, u16 bomb,
                  u16 oilCan);
  void resetWeapons();
  void selectWeapon(u8 slot);
  void cycleWeapon(int step);
  bool addAmmo(u8 slot);
  bool canFire();
  bool consumeShot();

  void damage(f32 amount);
  void crash();
  void updateStreamWindow();

  // Where the rifle, machine gun and rockets aim for a shot of the speed.
  Vec3 leadTarget(f32 speed);

  // The forward and right unit vectors of the present heading.
  void headingAxes(Vec3* forward, Vec3* right) const;

private:
  static SoundHandle play(SoundId id, f32 volume, f32 pitch);
  // Runs the query over the world in the mode and says whether it kept a
  // hit (FirstHit moved on to LatestHit, FirstNearest to Nearest); the mode
  // rests at FirstHit afterwards. Without a world nothing runs.
  bool queryWorld(CollisionQuery* q, u8 firstMode);

  // The act's steps, in their order.
  void decayHitShake();
  void burnFuel(u32 tick);
  void warnAndArmStall(u32 tick);
  void easeRotorSound();
  void followHighWind();
  void fly();
  void sputterStall();
  void sinkWhenSpent();
  void trailDamageSmoke();
  void wobble(u32 tick);
  void applyPush();
  void sweepBody();
  void probeDownwash(u32 tick);
  void raiseDust();
  void coolRotorStrike();
  void sweepRotor();
  void holdOnGround();
  void pushOutOfObstacles();
  void chaseCamera(f32 cameraAngles[3]);
  void turnRotor();
  void clampAndPublish(const f32 cameraAngles[3]);
  void updateListenerAndRotorLoop(u32 tick);

  // Body contacts and rotor strikes.
  void bodyContact();
  void takePowerUp(Node* node);
  void land(const CollisionHit& c, f32 speed);
  void splash(const CollisionHit& c);
  void bump(const CollisionHit& c, f32 speed);
  void rotorStrike();
  void strikeEffects(const CollisionHit& c, const Vec3& at);

  // Aiming, the missile lock, the aim assist, input and firing.
  void aimAndFire();
  void findAimPoint(const Vec3& eye, const Vec3& aimEnd);
  void searchLockTarget(const Vec3& eye, const Vec3& aimEnd);
  void countDownLock(u32 tick);
  void assistAim(const Vec3& eye, const Vec3& aimEnd, u32 tick);
  void readWeaponInput();
  void pause();
  void fireBurst(u32 tick);
  void regrowRifle(u32 tick);
  void fire();
  void impactPuff(const Vec3* at);
};

QD_POOLED(Chopper);

// GameGlobals::player as the helicopter, or null without one. The layers
// below this one see the player only as a node.
Chopper* playerChopper();

// Whether the player's helicopter can use a power-up of the kind now.
bool isPowerUpWanted(u8 kind);

// Start-up of the helicopter's folder: lets the power-ups ask whether the
// player wants them.
void registerChopperHooks();
