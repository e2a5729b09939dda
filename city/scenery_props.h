#pragma once
// The fixed scenery of streets, quays, fields and skies: sign gantries,
// radio masts, wind turbines, harbour cranes, ship radars and circling
// birds. Each is one embedded model (two for the turbine) with a fixed
// texture and collision kinds.
#include "base/math.h"
#include "engine/gfx/genmesh.h"
#include "engine/node.h"

struct Mesh;

// Road sign gantry; only the board (above 5.5) is hit.
class Signpost : public GenMesh {
public:
  Box hitBox;
  explicit Signpost(const Placement* placement);
  void collide(CollisionQuery* query) override;
};

class Antenna : public Node {
public:
  explicit Antenna(const Placement* placement);
  void onTransformed() override;
  void draw() override;
  void collide(CollisionQuery* query) override;
};

// Sits at the hub, 50 above the given placement; tower plus nacelle boxes.
class WindTurbine : public Node {
public:
  explicit WindTurbine(const Placement* placement);
  void onTransformed() override;
  void draw() override;
  void collide(CollisionQuery* query) override;
};

// Harbour crane: hit at its base and its cabin.
class Crane : public Node {
public:
  explicit Crane(const Placement* placement);
  void onTransformed() override;
  void draw() override;
  void collide(CollisionQuery* query) override;
};

// Turns a quarter turn a second, whatever yaw it was given.
class ShipRadar : public Node {
public:
  explicit ShipRadar(const Placement* placement);
  void onTransformed() override;
  void draw() override;
  void collide(CollisionQuery* query) override;
};

// A flock circling at the placement; no collision.
class Birds : public Node {
public:
  u32 phase;
  f32 radius;
  Birds(const Placement* placement, RandomState seed, f32 radius);
  void onTransformed() override;
  void draw() override;
};

QD_POOLED(Signpost);
QD_POOLED(Antenna);
QD_POOLED(WindTurbine);
QD_POOLED(Crane);
QD_POOLED(ShipRadar);
QD_POOLED(Birds);
