#pragma once
// The base of every ground vehicle and boat, and the parked car itself.
// A parked car has no actor: it waits for impacts and blasts, is pushed,
// and on destruction leaves its child id to a wreck so the wreck is what
// comes back when its part of the city is rebuilt.
#include "base/math.h"
#include "base/types.h"
#include "engine/egg.h"
#include "engine/marker.h"
#include "engine/pool.h"
#include "engine/node.h"
#include "forces/hit_points.h"
#include "rules/vehicle_type.h"

struct Mesh;

// Plain record: the vehicle eggs copy it whole, so no virtual table here.
struct CarState {
  RandomState seed{0};
  const Mesh* mesh = nullptr;
  u32 textureId = 0;
  u32 collisionKinds = 0;
  Vec3 areaMin{0.0f, 0.0f, 0.0f};
  Vec3 areaMax{0.0f, 0.0f, 0.0f};
  f32 speedFactor = 0.0f;
  f32 width = 0.0f;
  f32 mass = 1000.0f;
  f32 maxHitPoints = 0.0f;
  f32 hitPoints = 0.0f;
  f32 armour = 0.2f;
  f32 distance = 0.0f;
  f32 lean = 0.0f;
  f32 laneOffset = 0.0f;
  f32 turnOffset = 0.0f;
  Vec3 laneOrigin{0.0f, 0.0f, 0.0f};
  Vec3 laneOriginOuter{0.0f, 0.0f, 0.0f};
  u8 colour = 0;
  u8 colour2 = 0;
  VehicleType vehicleType = VehicleType::SmallCar;
  u8 dyingCountdown = 0;
  i8 occupantLook = -1;
  i8 powerUpKind = -1;
  u8 direction = 0;
  i8 nextDirection = -1;
  u8 missionTag = 0;
  u8 riderThrown = 0;
  u8 persistent = 0;
  u8 oilOnly = 0;
};

// Model, texture and whether the paint is fixed (police), by vehicle type.
struct VehicleLook {
  const Mesh* mesh;
  u32 textureId;
  bool fixedColour;
};
VehicleLook vehicleLook(VehicleType type);

// What a destroyed vehicle's wreck is built from; makeCarWreck builds the
// CarWreck (tests may point it elsewhere).
struct CarWreckSpec {
  Placement placement;
  const Mesh* mesh;
  u8 colour;
  u8 colour2;
  u32 textureId;
  f32 scale;
};
extern Node* (*makeCarWreck)(const CarWreckSpec* spec);

class Car : public Node, public CarState, public Marker {
public:
  u8 far = 1;

  Car(VehicleType type, RandomState seed, const Placement* placement);
  explicit Car(const CarState* state);

  void receive(Message* msg) override;
  void onMessage(Message* msg) override;
  // A persistent car leaves an EggCar under its child id.
  void release() override;
  void onTransformed() override;
  void draw() override;
  void drawShadow() override;
  void collide(CollisionQuery* query) override;
  void getPosition(Vec3* out) override;

  // Destruction effects of any vehicle; neither hides it nor builds the wreck.
  static void explode(Car* vehicle);

protected:
  // The vehicle's world position: the parent's world matrix on the placement.
  void placedPosition(Vec3* out) const;
  void drawBody();
};
QD_POOLED(Car);

// A parked car asleep: its state, angles and marker kind.
class EggCar : public Egg, public Marker {
public:
  CarState state;
  f32 angles[3] = {0.0f, 0.0f, 0.0f};  // pitch, yaw, roll
  u32 markerKind = 0;

  explicit EggCar(const Placement* placement);

  void hatch(Node* parent, int childId) override;
  bool diesWithNode() override { return false; }
  bool isModifier() override { return false; }
  void release() override;
  void getPosition(Vec3* out) override { *out = position; }
};
QD_POOLED(EggCar);

// The additive glassy sheen over a vehicle body, drawn at the node's world
// matrix with the given alpha.
void drawSheen(Node* node, const Mesh* mesh, f32 alpha);

// Fills the spawn table's parked-car entry with the real class.
void registerVehicles();
