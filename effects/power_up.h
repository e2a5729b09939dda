#pragma once
// Pickups for the helicopter: ammunition for its eight weapons, fuel and
// repair. Found only by the helicopter's pickup sweep, and only while the
// helicopter can use them; they settle onto the surface under them while
// drawn, and a picked-up one may come back after a delay.
#include "base/math.h"
#include "engine/actor.h"
#include "engine/collision.h"
#include "engine/egg.h"
#include "engine/marker.h"
#include "engine/node.h"

struct Mesh;

struct PowerUpKind {
  static constexpr u8 RifleAmmo = 0;
  static constexpr u8 MachineGunAmmo = 1;
  static constexpr u8 Missiles = 2;
  static constexpr u8 Rockets = 3;
  static constexpr u8 Bombs = 4;
  static constexpr u8 Mines = 5;
  static constexpr u8 GasGrenades = 6;
  static constexpr u8 OilCans = 7;
  static constexpr u8 Fuel = 8;
  static constexpr u8 Repair = 9;
  static constexpr u8 Count = 10;
};

// The helicopter's folder registers whether the player wants a kind now;
// unregistered, no power-up is ever found.
extern bool (*powerUpWanted)(u8 kind);

class PowerUp : public Node, public Marker, public virtual Actor, public virtual ColCallback {
public:
  CollisionHit groundHit;
  u8 groundFound;
  u8 kind;
  u8 notifyMission;
  u16 probeTimer;    // drawn frames to the next ground probe
  u32 expiryTick;    // 0: no lifetime
  u32 respawnTicks;  // 0: no respawn
  Vec3 markerPosition;
  Vec3 centreOffset;
  f32 scale, pulse, tumbleX, tumbleZ, radius;
  const Mesh* mesh;
  u32 texture;

  PowerUp(const Placement* placement, u8 kind, u32 lifetimeTicks, u32 respawnTicks);

  void release() override;
  void onTransformed() override;
  void draw() override;
  void drawTranslucent() override;
  void drawSorted() override;
  void collide(CollisionQuery* query) override;
  void getPosition(Vec3* out) override;
  void act() override;
  void onHit(const CollisionHit* hit) override;

  // After the helicopter has applied it: sound, sparkles, respawn, the
  // mission's notice, and the power-up is gone.
  void pickUp();
};

QD_POOLED(PowerUp);

// Brings a picked-up power-up back at the same place after a delay.
class DelayedPowerUp : public Node, public virtual Actor {
public:
  u32 countdown;
  u32 respawnTicks;
  u32 kind;

  DelayedPowerUp(const Vec3* worldPosition, u32 delayTicks, u32 kind);
  void act() override;
  void release() override;
};

QD_POOLED(DelayedPowerUp);

// A sleeping power-up of a city area that is not built; still on the radar.
class EggPowerUp : public Egg, public Marker {
public:
  u32 kind;
  u32 respawnTicks;
  u8 notifyMission;

  EggPowerUp(const Vec3* position, u32 kind, u32 respawnTicks, u8 notifyMission);
  void hatch(Node* parent, int childId) override;
  bool diesWithNode() override { return false; }
  Basket* asBasket() override { return nullptr; }
  void release() override;
  bool isModifier() override { return false; }
  void apply(Node*) override {}
  void getPosition(Vec3* out) override { *out = position; }
};

QD_POOLED(EggPowerUp);
