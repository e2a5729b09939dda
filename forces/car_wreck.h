#pragma once
// The burnt remains a destroyed vehicle, container or mesh target leaves in
// the city: a darkened model, solid to projectiles and the helicopter, with
// no behaviour. It takes the destroyed object's child id and is persistent.

#include "base/math.h"
#include "base/types.h"
#include "engine/node.h"

struct Mesh;

// Paint rows of the vehicles: diffuse r, g, b, a then ambient (half, alpha 1).
extern const f32 vehicleColours[8][8];

// Everything a sleeping wreck keeps; copied whole.
struct CarWreckState {
  const Mesh* mesh;  // null: an invisible placeholder that only holds the id
  u16 textureId;
  u8 persistent;
  f32 scale;
  f32 diffuse[4];     // the object's paint x 0.35
  f32 loadColour[4];  // a truck wreck's crushed load: a second paint x 0.35
  Vec3 angles;        // pitch, yaw, roll

  CarWreckState(const Mesh* mesh, const Vec3* angles, u8 colour, u16 textureId, f32 scale,
                u8 loadColour);
};

class CarWreck : public Node, public CarWreckState {
 public:
  // Vehicles: paint rows by index.
  CarWreck(const Mesh* mesh, const Placement* placement, u8 colour, u16 textureId, f32 scale,
           u8 loadColour);
  // Containers and mesh targets: their own paint.
  CarWreck(const Mesh* mesh, u16 textureId, f32 scale, const f32* rgba, const Placement* placement);
  // Rebuilt from a kept state at a world position.
  CarWreck(const Vec3* position, const CarWreckState* saved);

  void release() override;  // always leaves an egg: a destroyed object stays destroyed
  void onTransformed() override;
  void draw() override;
  void collide(CollisionQuery* query) override;

 private:
  void finish();
};
