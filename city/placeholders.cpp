/*
 * Draws and collides single-model props, fills a parking strip with cars, and forces deferred
 * builds across a subtree. The strip holds only its seed until its first draw or a buildLazyNow
 * walk calls fill, which spawns the cars and sets filled. The callers test that flag, not fill
 * itself, so a new caller must test it too or more cars are added.
 */
#include "city/placeholders.h"

#include <GL/gl.h>

#include <cmath>

#include "city/road.h"
#include "city/roof_top.h"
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

// ---- CarParkStrip ----

CarParkStrip::CarParkStrip(const Placement* p, u32 seed_)
    : MeshProp(p, meshById(MeshId::ParkingBays), TextureId(39), 0, true), seed{seed_} {}

// One bay in four on average gets a car, with z from 3.33 * -4 = -13.32 for bay 0 to 13.32 for bay
// 8 before the jitter.
void CarParkStrip::fill() {
  for (i32 i = 0; i < 9; ++i) {
    u32 r = randNext(&seed);
    if ((r & 3) != 0) continue;  // an empty bay draws nothing more
    Vec3 v;
    randVector(&v, &seed);
    u32 a = randNext(&seed);
    u32 b = randNext(&seed);
    // c runs from -32 to 31 and c / 5 drops the fraction, so the yaw lies between -96 and -84
    // degrees.
    i32 c = (i32)(randNext(&seed) & 63) - 32;
    Placement p{(f32)(0.3 * (f64)v.x), 0.0f, (f32)(3.33 * (i - 4) + 0.15 * (f64)v.z), 0.0f, (f32)(c / 5 - 90),
                0.0f};
    // The bay's draws are all made by now and none inside the lambda, so the sequence does not
    // hang on when or whether it runs.
    spawnStep(this, true, [&]() { return newCar((VehicleType)(a & 1), RandomState{b}, &p); });
  }
  filled = 1;
}

void CarParkStrip::draw() {
  if (!filled) fill();
  gRenderer->bindTexture(TextureId(39), true);
  glPushMatrix();
  glMultMatrixf(world.m);
  // Lifts the bays above a ground surface at the strip's own height.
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
    h->buildNow();
  } else if (RoofTop* r = dynamic_cast<RoofTop*>(root)) {
    r->buildNow();
  } else if (SuburbanEstate* e = dynamic_cast<SuburbanEstate*>(root)) {
    if (!e->built) e->buildNow();
  } else if (CarParkStrip* c = dynamic_cast<CarParkStrip*>(root)) {
    if (!c->filled) c->fill();
  } else if (ShipLine* l = dynamic_cast<ShipLine*>(root)) {
    if (!l->built) l->buildNow();
  }
  // Read after the build, so cars that fill has just added are visited as well.
  for (Node* c = root->firstChild; c; c = c->nextSibling) buildLazyNow(c);
}
