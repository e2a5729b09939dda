/*
 * Sets up, draws and collides the remains of something destroyed, and passes them on to an egg
 * when the node is released. The three constructors fill the same state, from a paint row, a given
 * colour or a saved copy, and each ends in finish, which enables collision if there is a mesh and
 * otherwise turns drawing off. onTransformed derives the bounds from the world matrix, which draw
 * also uses. release copies the state whole, so a wreck rebuilt from it needs only a position.
 */
#include "forces/car_wreck.h"

#include <GL/gl.h>

#include "assets/mesh_data.h"
#include "engine/collision.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/renderer.h"
#include "engine/mesh_data.h"
#include "forces/unit_eggs.h"

const f32 vehicleColours[8][8] = {
    {1.0f, 1.0f, 1.0f, 1.0f, 0.5f, 0.5f, 0.5f, 1.0f},
    {0.8f, 0.0f, 0.0f, 1.0f, 0.4f, 0.0f, 0.0f, 1.0f},
    {0.1f, 0.2f, 0.8f, 1.0f, 0.05f, 0.1f, 0.4f, 1.0f},
    {1.0f, 0.5f, 0.0f, 1.0f, 0.5f, 0.25f, 0.0f, 1.0f},
    {0.2f, 0.55f, 0.1f, 1.0f, 0.1f, 0.275f, 0.05f, 1.0f},
    {0.8f, 0.8f, 0.2f, 1.0f, 0.4f, 0.4f, 0.1f, 1.0f},
    {0.4f, 0.5f, 0.6f, 1.0f, 0.2f, 0.25f, 0.3f, 1.0f},
    {0.1f, 0.1f, 0.1f, 1.0f, 0.05f, 0.05f, 0.05f, 1.0f},
};

namespace {

constexpr u32 kWreckKinds = CollisionKind::Solid | CollisionKind::Metal;
constexpr f64 kBurnt = 0.35;

// Alpha is scaled along with the colour: the row 0.8, 0, 0, 1 becomes 0.28, 0, 0, 0.35.
void darken(f32* out, const f32* rgba) {
  for (int i = 0; i < 4; ++i) out[i] = static_cast<f32>(rgba[i] * kBurnt);
}

}  // namespace

CarWreckState::CarWreckState(const Mesh* m, const Vec3* a, u8 colour, u16 texture, f32 s, u8 load)
    : mesh(m), textureId(texture), persistent(1), scale(s), angles(*a) {
  // Paint indices come from a byte; keep them inside the table.
  darken(diffuse, vehicleColours[colour & 7]);
  darken(loadColour, vehicleColours[load & 7]);
}

namespace {
Vec3 anglesOf(const Placement* p) { return Vec3{p->pitch, p->yaw, p->roll}; }
}  // namespace

CarWreck::CarWreck(const Mesh* m, const Placement* p, u8 colour, u16 texture, f32 s, u8 load)
    : Node(p), CarWreckState(m, &(const Vec3&)anglesOf(p), colour, texture, s, load) {
  finish();
}

CarWreck::CarWreck(const Mesh* m, u16 texture, f32 s, const f32* rgba, const Placement* p)
    : Node(p), CarWreckState(m, &(const Vec3&)anglesOf(p), 0, texture, s, 0) {
  // Replaces the darkened row 0 that the state's constructor has just put in diffuse; loadColour
  // keeps that row.
  darken(diffuse, rgba);
  finish();
}

CarWreck::CarWreck(const Vec3* position, const CarWreckState* saved) : Node(), CarWreckState(*saved) {
  placementFrom(&placement, position, &saved->angles);
  finish();
}

// The egg is made before Node::release, while the parent, child id and world matrix can still be
// read. If the pool returns null, no egg is kept but the node is still released.
void CarWreck::release() {
  if (persistent && parent) {
    const Vec3 at{world.m[12], world.m[13], world.m[14]};
    if (EggCarWreck* egg = poolNew<EggCarWreck>(&at, static_cast<CarWreckState*>(this))) keepEgg(parent, egg, childId);
  }
  Node::release();
}

void CarWreck::finish() {
  if (mesh) {
    enableCollide();
  } else {
    clearPassFlags(PassFlag::Draw);
  }
}

void CarWreck::onTransformed() {
  // Without a mesh the box shrinks to the node's own position, so the sphere below still gets a
  // filled box.
  if (!mesh) {
    const Vec3 at{world.m[12], world.m[13], world.m[14]};
    for (int i = 0; i < 3; ++i) box.min[i] = box.max[i] = (&at.x)[i];
    box.valid = 1;
  } else {
    Box local;
    meshBounds(&local, mesh);
    boxTransform(&local, &box, &world);
    box.max[1] += 1.0f;
  }
  sphereFromBox(&sphere, &box);
}

void CarWreck::draw() {
  if (!mesh) return;
  static const f32 burntAmbient[4] = {0.2f, 0.1f, 0.0f, 1.0f};
  static const f32 plainAmbient[4] = {0.5f, 0.5f, 0.5f, 1.0f};
  static const f32 plainDiffuse[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  gRenderer->bindTexture(TextureId(textureId), false);
  glPushMatrix();
  glMultMatrixf(world.m);
  glMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
  glMaterialfv(GL_FRONT, GL_AMBIENT, burntAmbient);
  if (scale != 1.0f) glScalef(scale, scale, scale);
  meshDraw(mesh);
  // The load is placed on top of the wreck's matrix and scale, so it has to be drawn before
  // glPopMatrix.
  if (mesh == meshById(MeshId::BurntTruck)) {
    glMaterialfv(GL_FRONT, GL_DIFFUSE, loadColour);
    gRenderer->bindTexture(TextureId::Container, false);
    glTranslatef(0.0f, 0.5f, 1.0f);
    glRotatef(90.0f, 0.0f, 1.0f, 0.0f);
    meshDraw(meshById(MeshId::CrushedContainer));
  }
  // glPopMatrix does not restore materials, so the plain values are set again for whatever is
  // drawn next.
  glMaterialfv(GL_FRONT, GL_AMBIENT, plainAmbient);
  glMaterialfv(GL_FRONT, GL_DIFFUSE, plainDiffuse);
  glPopMatrix();
}

void CarWreck::collide(CollisionQuery* query) {
  if (!mesh) return;
  Box local;
  meshBounds(&local, mesh);
  collideLocalBox(query, this, &local, kWreckKinds);
}
