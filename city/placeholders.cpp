#include "city/placeholders.h"

#include <GL/gl.h>

#include <cmath>

#include "city/road.h"
#include "city/ship_line.h"
#include "engine/collision.h"
#include "engine/globals.h"
#include "engine/gfx/mesh.h"
#include "engine/mesh_data.h"
#include "rules/spawn_table.h"
#include "engine/gfx/renderer.h"

namespace {

void drawMeshAt(const Mat4* world, const Mesh* mesh, TextureId texture, bool repeat, bool nearest) {
  glPushMatrix();
  glMultMatrixf(world->m);
  if (nearest) {
    gRenderer->bindTextureNearest(texture);
  } else {
    gRenderer->bindTexture(texture, repeat);
  }
  meshDraw(mesh);
  glPopMatrix();
}

Box makeBox(f32 x0, f32 y0, f32 z0, f32 x1, f32 y1, f32 z1) {
  Box b;
  b.min[0] = x0;
  b.min[1] = y0;
  b.min[2] = z0;
  b.max[0] = x1;
  b.max[1] = y1;
  b.max[2] = z1;
  b.valid = 1;
  return b;
}

void setLocalBox(Node* node, const Box* local) {
  boxTransform(local, &node->box, &node->world);
  sphereFromBox(&node->sphere, &node->box);
}

}  // namespace

// ---- MeshProp ----

MeshProp::MeshProp(const Placement* p, const Mesh* mesh_, TextureId texture_, u32 kinds_, bool repeat_)
    : Node(p->x, p->y, p->z, p->pitch, p->yaw, p->roll),
      mesh(mesh_),
      kinds(kinds_),
      texture((u16)texture_),
      repeat(repeat_ ? 1 : 0) {
  if (kinds & CollisionKind::Solid) enableCollide();
}

void MeshProp::onTransformed() {
  Box local;
  meshBounds(&local, mesh);
  setLocalBox(this, &local);
}

void MeshProp::draw() { drawMeshAt(&world, mesh, (TextureId)texture, repeat != 0, nearest != 0); }

void MeshProp::collide(CollisionQuery* query) {
  if (kinds == 0) {
    Node::collide(query);
    return;
  }
  Box local;
  meshBounds(&local, mesh);
  collideLocalBox(query, this, &local, kinds);
}

// ---- Highrise ----

Highrise::Highrise(const HighriseSpec* spec_, i32 depth_, RandomState seed_, i32 width_, i16 groundTexture_,
                   u16 kind_)
    : Node(), seed(seed_), width(width_), depth(depth_), groundTexture(groundTexture_), kind(kind_),
      spec(*spec_) {
  for (Box& b : boxes) b = Box{{0, 0, 0}, {0, 0, 0}, 0};
}

void Highrise::onTransformed() {
  Box local = makeBox(-5.0f * width, 0.0f, -5.0f * depth, 5.0f * width, heightBound, 5.0f * depth);
  setLocalBox(this, &local);
}

void Highrise::draw() {
  if (!built) buildNow();
  // Until the towers come, the parcel's own ground shows where one stands.
  if (groundTexture < 0) {
    clearPassFlags(PassFlag::Draw);
    return;
  }
  drawMeshAt(&world, Roof::get((f32)width, (f32)depth), TextureId(groundTexture), true, false);
}

void Highrise::collide(CollisionQuery* query) {
  if ((query->mask & 0x5f) == 0 || boxCount == 0) return;
  queryToLocal(query, &inverseWorld);
  for (i32 i = 0; i < boxCount; ++i) collideQueryBox(query, &world, this, &boxes[i], 0x5f);
}

void Highrise::buildNow() { built = 1; }

// ---- CarParkStrip ----

CarParkStrip::CarParkStrip(const Placement* p, u32 seed_)
    : MeshProp(p, meshById(MeshId::ParkingBays), TextureId(39), 0, true), seed{seed_} {}

void CarParkStrip::fill() {
  for (i32 i = 0; i < 9; ++i) {
    u32 r = randNext(&seed);
    if ((r & 3) != 0) continue;  // an empty bay draws nothing more
    Vec3 v;
    randVector(&v, &seed);
    u32 a = randNext(&seed);
    u32 b = randNext(&seed);
    i32 c = (i32)(randNext(&seed) & 63) - 32;
    Placement p{(f32)(0.3 * (f64)v.x), 0.0f, (f32)(3.33 * (i - 4) + 0.15 * (f64)v.z), 0.0f, (f32)(c / 5 - 90),
                0.0f};
    spawnStep(this, true, [&]() { return newCar((VehicleType)(a & 1), RandomState{b}, &p); });
  }
  filled = 1;
}

void CarParkStrip::draw() {
  if (!filled) fill();
  gRenderer->bindTexture(TextureId(39), true);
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

// ---- forcing lazy builders ----

void buildLazyNow(Node* root) {
  if (Highrise* h = dynamic_cast<Highrise*>(root)) {
    if (!h->built) h->buildNow();
  } else if (SuburbanEstate* e = dynamic_cast<SuburbanEstate*>(root)) {
    if (!e->built) e->buildNow();
  } else if (CarParkStrip* c = dynamic_cast<CarParkStrip*>(root)) {
    if (!c->filled) c->fill();
  } else if (ShipLine* l = dynamic_cast<ShipLine*>(root)) {
    if (!l->built) l->buildNow();
  }
  for (Node* c = root->firstChild; c; c = c->nextSibling) buildLazyNow(c);
}
