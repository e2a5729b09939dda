/*
 * Draws the bays as one unlit textured mesh under the strip's own transform and hangs the parked
 * cars below the strip as nodes. draw() calls fill() while filled is 0, and each car's values are
 * drawn from seed in a fixed order.
 */
#include "city/car_park_strip.h"

#include <GL/gl.h>

#include "engine/globals.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/renderer.h"
#include "engine/mesh_data.h"
#include "rules/spawn_table.h"

CarParkStrip::CarParkStrip(const Placement* p, u32 seed_)
    : MeshProp(p, meshById(MeshId::ParkingBays), TextureId::ParkingBays, 0, true), seed{seed_} {}

void CarParkStrip::fill() {
  for (i32 i = 0; i < 9; ++i) {
    u32 r = randNext(&seed);
    if ((r & 3) != 0) continue;  // an empty bay draws nothing more
    Vec3 v;
    randVector(&v, &seed);
    u32 a = randNext(&seed);
    u32 b = randNext(&seed);
    i32 c = (i32)(randNext(&seed) & 63) - 32;
    // Bay centres run from -13.32 to 13.32; c / 5 truncates to -6..6, so the yaw stays between -96
    // and -84.
    Placement p{(f32)(0.3 * (f64)v.x), 0.0f, (f32)(3.33 * (i - 4) + 0.15 * (f64)v.z), 0.0f, (f32)(c / 5 - 90),
                0.0f};
    spawnStep(this, true, [&]() { return newCar((VehicleType)(a & 1), RandomState{b}, &p); });
  }
  filled = 1;
}

void CarParkStrip::draw() {
  if (!filled) fill();
  gRenderer->bindTexture(TextureId::ParkingBays, true);
  glPushMatrix();
  glMultMatrixf(world.m);
  glTranslatef(0.0f, 0.2f, 0.0f);
  glDisable(GL_LIGHTING);
  glColor4f(0.8f, 0.8f, 0.8f, 1.0f);
  meshDraw(mesh);
  glEnable(GL_LIGHTING);
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  glPopMatrix();
}
