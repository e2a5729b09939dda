/*
 * Gives fixed scenery its bounds, drawing and collision through a few shared helpers. When a node
 * has been transformed, the world box and sphere are derived from a model's bounds; collision
 * instead takes the query into the node's own space and tests boxes there. Moving parts have no
 * stepped state: their angle is computed from the global tick at each draw.
 */
#include "city/scenery_props.h"

#include <GL/gl.h>

#include "engine/collision.h"
#include "engine/globals.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/renderer.h"
#include "engine/mesh_data.h"

namespace {

void boundByModel(Node* node, MeshId id) {
  Box local;
  meshBounds(&local, meshById(id));
  boxTransform(&local, &node->box, &node->world);
  sphereFromBox(&node->sphere, &node->box);
}

void drawModel(const Node* node, MeshId id, TextureId texture, bool repeat) {
  gRenderer->bindTexture(texture, repeat);
  glPushMatrix();
  glMultMatrixf(node->world.m);
  meshDraw(meshById(id));
  glPopMatrix();
}

// The boxes are in the node's own space, so the query must be converted before the loop. The mask
// test first spares that work when no kind matches.
void collideBoxes(CollisionQuery* query, Node* node, const Box* boxes, int n, u32 kinds) {
  if ((query->mask & kinds) == 0) return;
  queryToLocal(query, &node->inverseWorld);
  for (int i = 0; i < n; ++i) collideQueryBox(query, &node->world, node, &boxes[i], kinds);
}

void collideModel(CollisionQuery* query, Node* node, MeshId id, u32 kinds) {
  Box local;
  meshBounds(&local, meshById(id));
  collideBoxes(query, node, &local, 1, kinds);
}

}  // namespace

// ---- Signpost ----

Signpost::Signpost(const Placement* p) : GenMesh(p, meshById(MeshId::SignpostModel), TextureId::PropsAtlas, 0x28) {
  meshBounds(&hitBox, mesh);
  // Lifts the bottom of the box so that things can pass under the board.
  hitBox.min[1] += 5.5f;
}

void Signpost::collide(CollisionQuery* query) { collideBoxes(query, this, &hitBox, 1, kinds); }

// ---- Antenna ----

Antenna::Antenna(const Placement* p) : Node(p) { enableCollide(); }
void Antenna::onTransformed() { boundByModel(this, MeshId::AntennaModel); }
void Antenna::draw() { drawModel(this, MeshId::AntennaModel, TextureId::PropsAtlas, true); }
void Antenna::collide(CollisionQuery* query) { collideModel(query, this, MeshId::AntennaModel, 0x28); }

// ---- WindTurbine ----

WindTurbine::WindTurbine(const Placement* p) : Node(p) {
  placement.y += 50.0f;  // the node sits at the hub; the tower reaches 50 down
  enableCollide();
}

void WindTurbine::onTransformed() { boundByModel(this, MeshId::TurbineTower); }

void WindTurbine::draw() {
  gRenderer->bindTexture(TextureId::PropsAtlas, false);
  glPushMatrix();
  glMultMatrixf(world.m);
  meshDraw(meshById(MeshId::TurbineTower));
  // Two degrees per tick, shifted by position so that turbines don't turn in step: at x 100, z 20
  // and tick 30 the angle is 180. It comes after the tower is drawn, so only the rotor turns,
  // about the hub at the node's origin.
  glRotatef((f32)(2.0 * (f64)GameGlobals::tick + placement.x + placement.z), 0.0f, 0.0f, 1.0f);
  meshDraw(meshById(MeshId::TurbineRotor));
  glPopMatrix();
}

void WindTurbine::collide(CollisionQuery* query) {
  // The housing at the hub and the tower below it, relative to the hub. The blades have no box.
  static const Box kBoxes[2] = {{{-3.0f, -2.25f, -1.8f}, {3.0f, 2.52f, 7.79f}, 1},
                                {{-2.0f, -50.0f, -1.5f}, {2.0f, -2.0f, 2.5f}, 1}};
  collideBoxes(query, this, kBoxes, 2, 0x2c);
}

// ---- Crane ----

Crane::Crane(const Placement* p) : Node(p) { enableCollide(); }
void Crane::onTransformed() { boundByModel(this, MeshId::CraneModel); }
void Crane::draw() { drawModel(this, MeshId::CraneModel, TextureId::PropsAtlas, true); }

void Crane::collide(CollisionQuery* query) {
  static const Box kBoxes[2] = {{{-4.0f, 0.0f, -4.0f}, {4.0f, 7.0f, 4.0f}, 1},
                                {{-2.0f, 7.0f, -2.0f}, {2.0f, 11.4f, 2.0f}, 1}};
  collideBoxes(query, this, kBoxes, 2, 0x2c);
}

// ---- ShipRadar ----

ShipRadar::ShipRadar(const Placement* p) : Node(p) { enableCollide(); }
void ShipRadar::onTransformed() { boundByModel(this, MeshId::RadarBar); }

void ShipRadar::draw() {
  placement.yaw = (f32)(3.0 * (f64)GameGlobals::tick);
  // drawModel reads the world matrix, so the new yaw must be worked into it first. One full turn
  // takes 120 ticks.
  updateTransform(true);
  drawModel(this, MeshId::RadarBar, TextureId::ShipLiveryA, false);
}

void ShipRadar::collide(CollisionQuery* query) { collideModel(query, this, MeshId::RadarBar, 0x28); }

// ---- Birds ----

Birds::Birds(const Placement* p, RandomState seed, f32 radius_) : Node(p), radius(radius_) {
  phase = randNext(&seed);
}

// Bounds a flat square around the circle. A turn can swap the two corners, so the smaller and
// larger value are picked again on each axis.
void Birds::onTransformed() {
  Vec3 a{-radius, 0.0f, -radius}, b{radius, 0.0f, radius};
  Vec3 wa, wb;
  transformPoint(&wa, &world, &a);
  transformPoint(&wb, &world, &b);
  box = Box{{wa.x < wb.x ? wa.x : wb.x, wa.y < wb.y ? wa.y : wb.y, wa.z < wb.z ? wa.z : wb.z},
            {wa.x < wb.x ? wb.x : wa.x, wa.y < wb.y ? wb.y : wa.y, wa.z < wb.z ? wb.z : wa.z},
            1};
  sphereFromBox(&sphere, &box);
}

// The radius must not be zero, since it divides the angle. With radius 20 the flock turns one
// radian in 80 ticks, about 503 ticks a lap.
void Birds::draw() {
  // A quarter unit per tick round the circle.
  f64 radians = ((f64)phase + (f64)GameGlobals::tick) / ((f64)radius * 4.0);
  gRenderer->bindTextureClamped(TextureId::BirdFlock);
  glPushMatrix();
  glMultMatrixf(world.m);
  glRotatef((f32)(radians * 180.0 / 3.14159265358979), 0.0f, 1.0f, 0.0f);
  glTranslatef(radius, 0.0f, 0.0f);
  glScalef(2.0f, 1.0f, 2.0f);
  // The scale stretches the normals too, which would upset the lighting if they were not brought
  // back to unit length.
  glEnable(GL_NORMALIZE);
  meshDraw(meshById(MeshId::SmallQuad));
  glDisable(GL_NORMALIZE);
  glPopMatrix();
}
